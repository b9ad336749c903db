// The compiler of material expressions into registers and ops, and their
// evaluation.
#include "renderer/material/MaterialExpression.h"

#include <cstdio>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclTable.h"
#include "lib/core/List.h"
#include "lib/math/Math.h"
#include "lib/text/Lexer.h"
#include "lib/text/ParseDepth.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

// Turns expression text into register numbers plus a list of ops, then runs those ops over an
// array of floats. ParseExpression descends through the priority levels to ParseTerm, and EmitOp
// either folds the result into an existing or constant register or appends an op that writes a
// fresh temporary. An op is appended after the ones that produce its operands, so
// R_EvaluateExpression can run the list once, front to back. On failure a method sets defaulted
// and returns register 0, which is also a valid register, so callers must test the flag and not
// the number.
axExpressionCompiler::axExpressionCompiler(const char *materialName) : materialName(materialName) {
	for (int i = 0; i < EXP_REG_NUM_PREDEFINED; i++) {
		registerIsTemporary[i] = true;
	}
}

int axExpressionCompiler::GetExpressionConstant(float f) {
	for (int i = EXP_REG_NUM_PREDEFINED; i < numRegisters; i++) {
		// Equal constants share a register. Temporaries are passed over because the 0 they hold
		// during the parse is a placeholder, not a value.
		if (!registerIsTemporary[i] && registers[i] == f) {
			return i;
		}
	}
	if (numRegisters == MAX_EXPRESSION_REGISTERS) {
		axLib::common->Warning("GetExpressionConstant: material '%s' hit MAX_EXPRESSION_REGISTERS", materialName);
		defaulted = true;
		// Register 0 is a legal index, so the caller can go on using the result until it looks at
		// defaulted.
		return 0;
	}
	registerIsTemporary[numRegisters] = false;
	registers[numRegisters] = f;
	return numRegisters++;
}

int axExpressionCompiler::GetExpressionTemporary() {
	if (numRegisters == MAX_EXPRESSION_REGISTERS) {
		axLib::common->Warning("GetExpressionTemporary: material '%s' hit MAX_EXPRESSION_REGISTERS", materialName);
		defaulted = true;
		return 0;
	}
	registerIsTemporary[numRegisters] = true;
	registers[numRegisters] = 0.0f;
	return numRegisters++;
}

expOp_t *axExpressionCompiler::GetExpressionOp() {
	if (numOps == MAX_EXPRESSION_OPS) {
		axLib::common->Warning("GetExpressionOp: material '%s' hit MAX_EXPRESSION_OPS", materialName);
		defaulted = true;
		// Op 0 is handed out again and overwritten, which spares callers a null test; its old
		// meaning no longer matters once the material is defaulted.
		return &ops[0];
	}
	return &ops[numOps++];
}

int axExpressionCompiler::EmitOp(int a, int b, expOpType_t opType) {
	// Predefined registers count as temporary, so they are not folded. Otherwise time + 5 would
	// become plain 5, because the time register holds 0 during the parse.
	const bool aConstant = !registerIsTemporary[a];
	const bool bConstant = !registerIsTemporary[b];
	if (opType == OP_TYPE_ADD) {
		if (aConstant && registers[a] == 0.0f) {
			return b;
		}
		if (bConstant && registers[b] == 0.0f) {
			return a;
		}
		// 2 + 3 ends up as one constant register holding 5, with no op. Subtraction and division
		// have no such folding, so 0.5 - 0.25 still costs an op at evaluation.
		if (aConstant && bConstant) {
			return GetExpressionConstant(registers[a] + registers[b]);
		}
	}
	if (opType == OP_TYPE_MULTIPLY) {
		if (aConstant && registers[a] == 1.0f) {
			return b;
		}
		// Zero times anything is the zero register itself, whatever the other side would hold at
		// run time.
		if (aConstant && registers[a] == 0.0f) {
			return a;
		}
		if (bConstant && registers[b] == 1.0f) {
			return a;
		}
		if (bConstant && registers[b] == 0.0f) {
			return b;
		}
		if (aConstant && bConstant) {
			return GetExpressionConstant(registers[a] * registers[b]);
		}
	}
	expOp_t *op = GetExpressionOp();
	op->opType = opType;
	op->a = a;
	op->b = b;
	op->c = GetExpressionTemporary();
	return op->c;
}

int axExpressionCompiler::ParseExpression(axLexer &src) {
	// Parentheses and table indexes nest through here.
	const axParseDepth nesting(src);
	if (nesting.Refused()) {
		defaulted = true;
		return 0;
	}
	// Level 4 binds loosest, so starting there takes in a whole expression; each level reads its
	// operands from the level below it.
	return ParseOperatorLevel(src, 4);
}

namespace {

struct operator_t {
	int priority;
	const char *text;
	expOpType_t opType;
};

// A lower number binds tighter. && and || share a level, and with grouping from the right a && b
// || c means a && (b || c).
const operator_t operators[] = {
	{1, "*", OP_TYPE_MULTIPLY}, {1, "/", OP_TYPE_DIVIDE}, {1, "%", OP_TYPE_MOD},
	{2, "+", OP_TYPE_ADD}, {2, "-", OP_TYPE_SUBTRACT},
	{3, ">", OP_TYPE_GT}, {3, ">=", OP_TYPE_GE}, {3, "<", OP_TYPE_LT}, {3, "<=", OP_TYPE_LE},
	{3, "==", OP_TYPE_EQ}, {3, "!=", OP_TYPE_NE},
	{4, "&&", OP_TYPE_AND}, {4, "||", OP_TYPE_OR},
};

const operator_t *FindOperator(const axToken &token, int priority) {
	for (const operator_t &op : operators) {
		if (op.priority == priority && token == op.text) {
			return &op;
		}
	}
	// Null tells the caller that the token belongs to another level or ends the expression.
	return nullptr;
}

} // namespace

// A run of operators of one priority groups from the right (a - b - c is
// a - (b - c)): its operands are read in a loop and the ops emitted from the
// last one back, so a long run takes no stack.
int axExpressionCompiler::ParseOperatorLevel(axLexer &src, int priority) {
	if (priority == 0) {
		return ParseTerm(src);
	}
	struct pending_t {
		int a;
		expOpType_t opType;
	};
	axList<pending_t> pending;
	int b = ParseOperatorLevel(src, priority - 1);
	if (defaulted) {
		return 0;
	}
	axToken token;
	while (src.ReadToken(&token)) {
		const operator_t *op = FindOperator(token, priority);
		if (!op) {
			// The token goes back so that an outer level, or the code waiting for a bracket or
			// comma, can read it.
			src.unreadToken(&token);
			break;
		}
		pending.Append({b, op->opType});
		b = ParseOperatorLevel(src, priority - 1);
		if (defaulted) {
			return 0;
		}
	}
	// For 10 - 4 - 3 pending holds 10 and 4 and b is 3: the loop emits 4 - 3 = 1 first, then 10 -
	// 1 = 9. In the same way 8 / 4 * 2 gives 8 / (4 * 2) = 1.
	for (int i = pending.Num() - 1; i >= 0; i--) {
		b = EmitOp(pending[i].a, b, pending[i].opType);
	}
	return b;
}

int axExpressionCompiler::ParseTerm(axLexer &src) {
	axToken token;
	src.ReadToken(&token);
	const char *text = token.Text();

	if (token == "(") {
		const int a = ParseExpression(src);
		if (!src.ExpectTokenString(")")) {
			defaulted = true;
		}
		return a;
	}
	if (!axStr::CompareNoCase(text, "time")) {
		// The flag is cleared as soon as the word is read, so time * 0 marks the registers as
		// changing even though it folds to a constant.
		registersAreConstant = false;
		return EXP_REG_TIME;
	}
	for (int i = 0; i < MAX_ENTITY_SHADER_PARMS; i++) {
		char name[16];
		std::snprintf(name, sizeof(name), "parm%i", i);
		if (!axStr::CompareNoCase(text, name)) {
			registersAreConstant = false;
			// parm3 gives register 1 + 3 = 4.
			return EXP_REG_PARM0 + i;
		}
	}
	// The range is 21 - 13 = 8, so global0 to global7 map to registers 13 to 20.
	for (int i = 0; i < EXP_REG_NUM_PREDEFINED - EXP_REG_GLOBAL0; i++) {
		char name[16];
		std::snprintf(name, sizeof(name), "global%i", i);
		if (!axStr::CompareNoCase(text, name)) {
			registersAreConstant = false;
			return EXP_REG_GLOBAL0 + i;
		}
	}
	if (!axStr::CompareNoCase(text, "fragmentPrograms")) {
		// Settled during the parse: the answer is stored as a plain 1 or 0 and can be folded like
		// any other number.
		return GetExpressionConstant(glConfig.ARBFragmentProgramAvailable ? 1.0f : 0.0f);
	}
	if (!axStr::CompareNoCase(text, "sound")) {
		registersAreConstant = false;
		// The two zeros are fillers; the evaluator reads no operands for a sound op.
		return EmitOp(0, 0, OP_TYPE_SOUND);
	}
	if (token == "-") {
		// A leading minus is accepted before a literal number only. -2 becomes one constant, while
		// -time is an error and has to be written 0 - time.
		src.ReadToken(&token);
		if (token.type == TOKEN_NUMBER || token == ".") {
			return GetExpressionConstant(-static_cast<float>(token.FloatValue()));
		}
		src.Warning("Bad negative number '%s'", token.Text());
		defaulted = true;
		return 0;
	}
	if (token.type == TOKEN_NUMBER || token == ".") {
		return GetExpressionConstant(static_cast<float>(token.FloatValue()));
	}

	// A table, indexed in brackets.
	const axDecl *table = declManager->FindType(DECL_TABLE, text, false);
	if (!table) {
		src.Warning("Bad term '%s'", text);
		defaulted = true;
		return 0;
	}
	if (!src.ExpectTokenString("[")) {
		defaulted = true;
		return 0;
	}
	// The index is a full expression, so tables can be nested in one another's brackets.
	const int index = ParseExpression(src);
	if (!src.ExpectTokenString("]")) {
		defaulted = true;
		return 0;
	}
	return EmitOp(table->Index(), index, OP_TYPE_TABLE);
}

void R_EvaluateExpression(const expOp_t *ops, int numOps, const float *expressionRegisters, int numRegisters,
	float *registers, const float shaderParms[MAX_ENTITY_SHADER_PARMS], const renderView_t *view,
	axSoundEmitter *emitter) {
	// The copy starts above the predefined registers, which are filled below from the view and the
	// parameters. It needs numRegisters to be at least EXP_REG_NUM_PREDEFINED.
	std::memcpy(registers + EXP_REG_NUM_PREDEFINED, expressionRegisters + EXP_REG_NUM_PREDEFINED,
		(numRegisters - EXP_REG_NUM_PREDEFINED) * sizeof(float));
	// A view time of 2500 reads as 2.5 in an expression.
	registers[EXP_REG_TIME] = view ? view->time * 0.001f : 0.0f;
	for (int i = 0; i < MAX_ENTITY_SHADER_PARMS; i++) {
		registers[EXP_REG_PARM0 + i] = shaderParms ? shaderParms[i] : 0.0f;
	}
	for (int i = 0; i < EXP_REG_NUM_PREDEFINED - EXP_REG_GLOBAL0; i++) {
		registers[EXP_REG_GLOBAL0 + i] = view ? view->shaderParms[i] : 0.0f;
	}

	for (int i = 0; i < numOps; i++) {
		const expOp_t &op = ops[i];
		// A table op's a is a declaration number, which must not be used as an index into
		// registers.
		const float a = op.opType == OP_TYPE_TABLE || op.opType == OP_TYPE_SOUND ? 0.0f : registers[op.a];
		const float b = op.opType == OP_TYPE_SOUND ? 0.0f : registers[op.b];
		float &c = registers[op.c];
		switch (op.opType) {
		case OP_TYPE_ADD: c = a + b; break;
		case OP_TYPE_SUBTRACT: c = a - b; break;
		case OP_TYPE_MULTIPLY: c = a * b; break;
		case OP_TYPE_DIVIDE: c = a / b; break;
		case OP_TYPE_MOD: {
			// Truncated operands, the dividend's sign; 0 counts as 1, and the
			// one quotient that overflows (INT32_MIN by -1) has remainder 0.
			const int32_t dividend = axMath::TruncateToInt(a);
			int32_t divisor = axMath::TruncateToInt(b);
			if (divisor == 0) {
				divisor = 1;
			}
			// 7.9 % 3.2 is computed as 7 % 3 = 1, and -7 % 3 gives -1.
			c = divisor == -1 ? 0.0f : static_cast<float>(dividend % divisor);
			break;
		}
		case OP_TYPE_TABLE: {
			const axDeclTable *table =
				static_cast<const axDeclTable *>(declManager->DeclByIndex(DECL_TABLE, op.a));
			c = table->Lookup(b);
			break;
		}
		// Comparisons and logic store 1 or 0 as a float, so their result can be used in
		// arithmetic: (time > 5) * 0.5 switches from 0 to 0.5.
		case OP_TYPE_GT: c = a > b; break;
		case OP_TYPE_GE: c = a >= b; break;
		case OP_TYPE_LT: c = a < b; break;
		case OP_TYPE_LE: c = a <= b; break;
		case OP_TYPE_EQ: c = a == b; break;
		case OP_TYPE_NE: c = a != b; break;
		case OP_TYPE_AND: c = a != 0.0f && b != 0.0f; break;
		case OP_TYPE_OR: c = a != 0.0f || b != 0.0f; break;
		case OP_TYPE_SOUND: c = emitter ? emitter->CurrentAmplitude() : 0.0f; break;
		default: axLib::common->FatalError("R_EvaluateExpression: bad opcode");
		}
	}
}
