// Material expressions compiled into registers and ops.
#ifndef VORN3_RENDERER_MATERIAL_MATERIALEXPRESSION_H
#define VORN3_RENDERER_MATERIAL_MATERIALEXPRESSION_H

#include <cstdint>

#include "renderer/RenderWorld.h"

class axLexer;
class axSoundEmitter;

// Material expressions: every number of a material that may change while
// the game runs is compiled into registers and ops, evaluated once per
// drawn surface.

constexpr int MAX_EXPRESSION_REGISTERS = 4096;
constexpr int MAX_EXPRESSION_OPS = 4096;

// Registers filled in before every evaluation; constants and temporaries follow.
enum expRegister_t {
	EXP_REG_TIME = 0,
	EXP_REG_PARM0 = 1,
	EXP_REG_GLOBAL0 = 13,
	EXP_REG_NUM_PREDEFINED = 21
};

enum expOpType_t {
	OP_TYPE_ADD,
	OP_TYPE_SUBTRACT,
	OP_TYPE_MULTIPLY,
	OP_TYPE_DIVIDE,
	OP_TYPE_MOD,
	OP_TYPE_TABLE,
	OP_TYPE_GT,
	OP_TYPE_GE,
	OP_TYPE_LT,
	OP_TYPE_LE,
	OP_TYPE_EQ,
	OP_TYPE_NE,
	OP_TYPE_AND,
	OP_TYPE_OR,
	OP_TYPE_SOUND
};

// c = a op b; a table op's a is the table declaration's number.
struct expOp_t {
	int32_t opType;
	int32_t a;
	int32_t b;
	int32_t c;
};

// The expression part of a material's parse: registers with their
// temporary flags, ops, and whether everything read so far is constant.
class axExpressionCompiler {
public:
	explicit axExpressionCompiler(const char *materialName);

	// The register of one parsed expression.
	int ParseExpression(axLexer &src);

	int GetExpressionConstant(float f);
	int GetExpressionTemporary();
	expOp_t *GetExpressionOp();
	// Folds additions and multiplications with constants; otherwise a new op.
	int EmitOp(int a, int b, expOpType_t opType);

	// Set by every error; the material then falls back to its default.
	bool defaulted = false;
	// Cleared by every term that reads time, parameters, globals or sound.
	bool registersAreConstant = true;

	int numRegisters = EXP_REG_NUM_PREDEFINED;
	float registers[MAX_EXPRESSION_REGISTERS] = {};
	bool registerIsTemporary[MAX_EXPRESSION_REGISTERS] = {};
	int numOps = 0;
	expOp_t ops[MAX_EXPRESSION_OPS] = {};

private:
	int ParseOperatorLevel(axLexer &src, int priority);
	int ParseTerm(axLexer &src);

	const char *materialName;
};

// Fills registers (numRegisters floats) from the parse-time values and runs
// the ops. view and emitter may be null (an all-zero view, no sound).
void R_EvaluateExpression(const expOp_t *ops, int numOps, const float *expressionRegisters, int numRegisters,
	float *registers, const float shaderParms[MAX_ENTITY_SHADER_PARMS], const renderView_t *view,
	axSoundEmitter *emitter);

#endif
