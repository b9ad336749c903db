// Compiling statements: blocks, if, while, for, do, return and the loop
// jumps that break and continue resolve to.
#include "game/script/Script_Compiler.h"

// Emits program statements by recursive descent: CompileStatement picks a construct from the
// current token, and the methods for if and the loops call it back for their bodies. A forward
// jump goes out with an empty operand while its index is kept, and the operand is filled once the
// code it skips has been emitted. Jump offsets count from the jump's own index. Inside loops,
// BREAK and CONTINUE are placeholders that ResolveLoopJumps turns into GOTO after the loop's last
// statement is out.
void axCompiler::CompileStatement() {
	nestingGuard_t guard(*this);
	if (CheckToken(";")) {
		Advance();
		return;
	}
	if (CheckToken("{")) {
		Advance();
		while (!CheckToken("}")) {
			CompileStatement();
		}
		Advance();
		return;
	}
	if (token.type == TOKEN_NAME) {
		if (CheckToken("return")) {
			Advance();
			CompileReturn();
			return;
		}
		if (CheckToken("while")) {
			Advance();
			CompileWhile();
			return;
		}
		if (CheckToken("for")) {
			Advance();
			CompileFor();
			return;
		}
		if (CheckToken("do")) {
			Advance();
			CompileDo();
			return;
		}
		if (CheckToken("break")) {
			Advance();
			Expect(";");
			// Outside a loop no ResolveLoopJumps call would follow to rewrite the placeholder,
			// hence the test of loopDepth.
			if (!loopDepth) {
				Error("cannot break outside of a loop");
			}
			Emit(BREAK, nullptr);
			return;
		}
		if (CheckToken("continue")) {
			Advance();
			Expect(";");
			if (!loopDepth) {
				Error("cannot contine outside of a loop");
			}
			Emit(CONTINUE, nullptr);
			return;
		}
		if (PeekType()) {
			CompileDeclaration();
			return;
		}
		if (CheckToken("if")) {
			Advance();
			CompileIf();
			return;
		}
	}
	ParseExpression(7);
	Expect(";");
}

void axCompiler::CompileIf() {
	Expect("(");
	axVarDef *e = ParseExpression(7);
	Expect(")");
	const int patch1 = program->NumStatements();
	Emit(IFNOT, e);
	CompileStatement();
	if (CheckToken("else")) {
		Advance();
		const int patch2 = program->NumStatements();
		Emit(GOTO, nullptr);
		// The false case must land behind the GOTO that ends the true branch, so patch1 is filled
		// only after that GOTO is out. With IFNOT at 5, a body at 6 and 7 and the GOTO at 8, b
		// becomes +4, which is statement 9.
		program->GetStatement(patch1).b = JumpConstant(JumpFrom(patch1));
		CompileStatement();
		program->GetStatement(patch2).a = JumpConstant(JumpFrom(patch2));
	} else {
		program->GetStatement(patch1).b = JumpConstant(JumpFrom(patch1));
	}
}

void axCompiler::CompileWhile() {
	loopDepth++;
	Expect("(");
	// Taken before the condition is compiled, so the backward GOTO evaluates it again on every
	// pass.
	const int patch1 = program->NumStatements();
	axVarDef *e = ParseExpression(7);
	Expect(")");
	int32_t word = 0;
	if (e->initialized == axVarDef::initializedConstant) {
		std::memcpy(&word, e->value.intPtr, sizeof(word));
	}
	// A constant with a nonzero word needs no test: just the body and the backward GOTO are
	// emitted. A constant zero still gets its IFNOT.
	if (word != 0) {
		CompileStatement();
		Emit(GOTO, JumpConstant(JumpTo(patch1)));
	} else {
		const int patch2 = program->NumStatements();
		Emit(IFNOT, e);
		CompileStatement();
		Emit(GOTO, JumpConstant(JumpTo(patch1)));
		program->GetStatement(patch2).b = JumpConstant(JumpFrom(patch2));
	}
	ResolveLoopJumps(patch1, patch1);
	loopDepth--;
}

// The increment is parsed before the body but runs after it, so jumps link the parts. With one
// statement each: init 10, condition 11, IFNOT 12 to 18, IF 13 to 16, increment 14, GOTO 15 to 11,
// body 16, GOTO 17 to 14.
void axCompiler::CompileFor() {
	loopDepth++;
	const int start = program->NumStatements();
	Expect("(");
	if (!CheckToken(";")) {
		for (;;) {
			ParseExpression(7);
			if (!CheckToken(",")) {
				break;
			}
			Advance();
		}
		if (!CheckToken(";")) {
			ErrorExpected(";");
		}
	}
	Advance();

	const int patch2 = program->NumStatements();
	axVarDef *e = ParseExpression(7);
	Expect(";");
	const int patch1 = program->NumStatements();
	Emit(IFNOT, e);

	if (!CheckToken(")")) {
		const int patch3 = program->NumStatements();
		// Reached only when IFNOT fell through, so e is true here and the jump over the increment
		// is taken.
		Emit(IF, e);
		const int increment = program->NumStatements();
		for (;;) {
			ParseExpression(7);
			if (!CheckToken(",")) {
				break;
			}
			Advance();
		}
		Expect(")");
		Emit(GOTO, JumpConstant(JumpTo(patch2)));
		program->GetStatement(patch3).b = JumpConstant(JumpFrom(patch3));
		CompileStatement();
		Emit(GOTO, JumpConstant(JumpTo(increment)));
		program->GetStatement(patch1).b = JumpConstant(JumpFrom(patch1));
		ResolveLoopJumps(start, increment);
	} else {
		Advance();
		CompileStatement();
		Emit(GOTO, JumpConstant(JumpTo(patch2)));
		program->GetStatement(patch1).b = JumpConstant(JumpFrom(patch1));
		ResolveLoopJumps(start, patch2);
	}
	loopDepth--;
}

void axCompiler::CompileDo() {
	loopDepth++;
	const int patch1 = program->NumStatements();
	CompileStatement();
	Expect("while");
	Expect("(");
	axVarDef *e = ParseExpression(7);
	Expect(")");
	Expect(";");
	// Emitted before ResolveLoopJumps runs, so that a break lands behind this test.
	Emit(IF, e, JumpConstant(JumpTo(patch1)));
	ResolveLoopJumps(patch1, patch1);
	loopDepth--;
}

// Inner loops finish first and their placeholders are GOTO by then, so an outer scan over the same
// range leaves them alone.
void axCompiler::ResolveLoopJumps(int start, int continueTarget) {
	for (int i = start; i < program->NumStatements(); i++) {
		axScriptStatement &statement = program->GetStatement(i);
		if (statement.op == BREAK) {
			statement.op = GOTO;
			statement.a = JumpConstant(JumpFrom(i));
		} else if (statement.op == CONTINUE) {
			statement.op = GOTO;
			statement.a = JumpConstant(continueTarget - i);
		}
	}
}

void axCompiler::CompileReturn() {
	axTypeDef *returnType = scope->Type()->ReturnType();
	if (CheckToken(";")) {
		Advance();
		if (returnType->Kind() != ev_void) {
			Error("expecting return value");
		}
		Emit(RETURN, nullptr);
		return;
	}
	axVarDef *e = ParseExpression(7);
	Expect(";");
	if (Kind(e) == returnType->Kind()) {
		Emit(RETURN, e);
		return;
	}
	// Finds the assignment that converts the value to the return type. The "=" rows must be
	// adjacent in scriptOpcodes, and a row's index must equal its opcode, because op is cast
	// directly. The row names the target kind first, while the statement takes the source first.
	int op = 0;
	while (scriptOpcodes[op].name && axStr::Compare(scriptOpcodes[op].name, "=") != 0) {
		op++;
	}
	for (; scriptOpcodes[op].name && axStr::Compare(scriptOpcodes[op].name, "=") == 0; op++) {
		if (RowKind(scriptOpcodes[op].type_a) == returnType->Kind() && RowKind(scriptOpcodes[op].type_b) == Kind(e)) {
			break;
		}
	}
	if (!scriptOpcodes[op].name || axStr::Compare(scriptOpcodes[op].name, "=") != 0) {
		Error("type mismatch for return value");
	}
	axVarDef *target;
	if (returnType->Kind() == ev_string) {
		target = program->returnStringDef;
	} else {
		target = program->returnDef;
		target->Retype(returnType);
	}
	Emit(static_cast<axScriptOpcode>(op), e, target);
	Emit(RETURN, nullptr);
}
