// axCompiler, the single-pass compiler of script text into the program.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_COMPILER_H
#define VORN3_GAME_SCRIPT_SCRIPT_COMPILER_H

#include "game/script/Script_Opcodes.h"
#include "game/script/Script_Program.h"
#include "lib/core/Lib.h"
#include "lib/text/Parser.h"

// Turns one script text into records of the program in a single pass. The
// first error ends the compile as an axCompileError.
class axCompiler {
public:
	// Deeper nesting of parentheses, unary operators, assignments, blocks,
	// statements or namespaces stops the compile: a level's script must not
	// overflow the stack.
	static const int MAX_NESTING = 256;

	explicit axCompiler(axProgram *program);
	axCompiler(const axCompiler &) = delete;
	axCompiler &operator=(const axCompiler &) = delete;

	void CompileSource(const char *text, const char *filename, bool console);

private:
	// Counts one level of nesting for as long as it lives.
	class nestingGuard_t {
	public:
		explicit nestingGuard_t(axCompiler &compiler);
		~nestingGuard_t() { compiler.nesting--; }

	private:
		axCompiler &compiler;
	};

	static bool validPunctuation[256];

	axProgram *program;
	axParser parser;
	axToken token;
	axTypeDef *immediateType = nullptr;
	eval_t immediate;
	bool eof = false;
	bool console = false;
	bool callthread = false;
	int braceDepth = 0;
	int loopDepth = 0;
	int currentLineNumber = 0;
	int currentFileNumber = 0;
	int nesting = 0;
	axVarDef *scope;
	const axVarDef *basetype = nullptr;

	// Tokens and errors.
	[[noreturn]] void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	[[noreturn]] void ErrorExpected(const char *text);
	[[noreturn]] void ErrorNotAName();
	// Ends the compile with the error as the program reports it: with the
	// file and line, unless console text.
	[[noreturn]] void Fail(const char *error, const char *file, int line);
	void Advance();
	void ReadVectorLiteral();
	bool CheckToken(const char *text) const { return token.type != TOKEN_STRING && axStr::Compare(token.Text(), text) == 0; }
	void Expect(const char *text);
	axStr ReadName();
	axTypeDef *PeekType() const;
	axTypeDef *ReadType();
	static int Kind(const axVarDef *def) { return def ? def->Kind() : ev_void; }
	static int RowKind(const axVarDef *def) { return def && def->Type() ? def->Type()->Kind() : ev_void; }

	// Declarations.
	void CompileDeclaration();
	void CompileNamespace(axTypeDef *type, const char *name);
	void CompileVariable(axTypeDef *type, const char *name);
	axTypeDef *ParseSignature(axTypeDef *returnType, const char *name);
	void CompileFunction(axTypeDef *returnType, const char *name);
	void CompileObject(const char *name);
	void CompileEventDeclaration(axTypeDef *returnType, const char *name);
	static axTypeDef *EventLetterType(int letter);
	int ParmSize(const axTypeDef *type) const;
	axVarDef *FindChainedFunction(const char *functionName) const;

	// Expressions.
	axVarDef *ParseExpression(int priority);
	axVarDef *ParseBinary(int priority, axVarDef *e);
	axVarDef *ParseTerm();
	axVarDef *ParseOperand();
	axVarDef *ParseConstant();
	axVarDef *ResolveName(const char *name, const axVarDef *context);
	axVarDef *Emit(axScriptOpcode op, axVarDef *a, axVarDef *b = nullptr);
	axVarDef *FoldConstants(axScriptOpcode op, axVarDef *a, axVarDef *b);
	axVarDef *FindConstant(const axTypeDef *type, const eval_t &value, const char *text) const;
	axVarDef *MakeConstant(axTypeDef *type, const eval_t &value, const char *text);
	axVarDef *JumpConstant(int offset);
	void ConsumeConstant(axVarDef *def);
	bool EmitArgument(axVarDef *e, const axTypeDef *parmType);
	axVarDef *EmitCall(axScriptOpcode op, axVarDef *func, int firstArg, int firstSize, axVarDef *object);
	axVarDef *ParseCall(axVarDef *func);
	axVarDef *ParseEventCall(axVarDef *object, axVarDef *func);
	axVarDef *ParseSysCall(axVarDef *func);
	axTypeDef *PointerTo(axTypeDef *type);

	// Statements.
	void CompileStatement();
	void CompileIf();
	void CompileWhile();
	void CompileFor();
	void CompileDo();
	void CompileReturn();
	void ResolveLoopJumps(int start, int continueTarget);
	int JumpTo(int target) const { return target - program->NumStatements(); }
	int JumpFrom(int index) const { return program->NumStatements() - index; }
};

#endif
