// The script compiler: loops, returns, folding, members, calls and classes.
#include "tests/game/script/ScriptTest.h"

#include "game/script/Script_Opcodes.h"

namespace {

using Lines = std::vector<std::string>;

// Compiles short scripts and compares the statements of each function with an expected listing. A
// listing line holds the opcode and three operands, with "-" for an unused one. In it ->n is a
// jump to statement n counted from the function's start, and R@n is a temporary n bytes into the
// function's locals, after its parameters. A RETURN closes every function, even behind a return
// written in the script. The global program is looked at directly where a listing cannot show the
// point, such as shared constants.
class axScriptCompilerTest : public axScriptTest {};

TEST_F(axScriptCompilerTest, LoopsCompileToTheirJumpPatterns) {
	ASSERT_TRUE(Compile("float a, b, x;\n"
						"void f() { while (1) { a = a + 1; } }\n"
						"void z() { while (0) { a = 2; } }\n"
						"void g() { while (a) { while (b) { break; } break; } }\n"
						"void h() { for (x = 0; x < 3; x++) { continue; } }\n"
						"void n() { for (; x < 3;) { continue; } }\n"
						"void k() { do { continue; } while (a); }\n"
						"void i() { if (a) x = 1; else x = 2; if (b) x = 3; }\n"));
	// A condition that is a true constant drops its test, while the constant 0 below keeps its
	// IFNOT.
	EXPECT_EQ(Listing("f"), (Lines{"ADD_F a 1 R@0", "STORE_F R@0 a -", "GOTO ->0 - -", "RETURN - - -"}));
	EXPECT_EQ(Listing("z"), (Lines{"IFNOT 0 ->3 -", "STORE_F 2 a -", "GOTO ->0 - -", "RETURN - - -"}));
	// The inner break at 2 leaves for 4, just past the inner loop's jump back at 3. The outer
	// break at 4 leaves for 6.
	EXPECT_EQ(Listing("g"), (Lines{"IFNOT a ->6 -", "IFNOT b ->4 -", "GOTO ->4 - -", "GOTO ->1 - -", "GOTO ->6 - -",
								"GOTO ->0 - -", "RETURN - - -"}));
	// The step x++ is placed ahead of the body, at 4, and the IF at 3 jumps over it into the body
	// at 6. Both the continue and the body's end go to 4, which steps and returns to the test at
	// 1.
	EXPECT_EQ(Listing("h"), (Lines{"STORE_F 0 x -", "LT x 3 R@0", "IFNOT R@0 ->8 -", "IF R@0 ->6 -", "UINC_F x - -",
								"GOTO ->1 - -", "GOTO ->4 - -", "GOTO ->4 - -", "RETURN - - -"}));
	EXPECT_EQ(Listing("n"), (Lines{"LT x 3 R@0", "IFNOT R@0 ->4 -", "GOTO ->0 - -", "GOTO ->0 - -", "RETURN - - -"}));
	// A continue in a do loop goes to the start of the body, 0, and not to the test at 1.
	EXPECT_EQ(Listing("k"), (Lines{"GOTO ->0 - -", "IF a ->0 -", "RETURN - - -"}));
	EXPECT_EQ(Listing("i"), (Lines{"IFNOT a ->3 -", "STORE_F 1 x -", "GOTO ->4 - -", "STORE_F 2 x -", "IFNOT b ->6 -",
								"STORE_F 3 x -", "RETURN - - -"}));
	// BREAK and CONTINUE only stand in until the loop's end is known and they become GOTO. The
	// interpreter refuses them as bad opcodes, so none may remain.
	for (int i = 0; i < program->NumStatements(); i++) {
		EXPECT_NE(program->GetStatement(i).op, BREAK);
		EXPECT_NE(program->GetStatement(i).op, CONTINUE);
	}
	// Equal offsets share one jump constant.
	const axScriptFunction *g = program->FindFunction("g");
	// Jump operands are relative to their own statement: 2 goes to 4 and 4 goes to 6, both an
	// offset of 2, hence the same constant.
	EXPECT_EQ(program->GetStatement(g->firstStatement + 2).a, program->GetStatement(g->firstStatement + 4).a);
}

TEST_F(axScriptCompilerTest, ReturnsConvertToTheReturnType) {
	ASSERT_TRUE(Compile("float r1() { boolean t; return t; }\n"
						"string r2() { return 2; }\n"
						"float r3(float p) { return p; }\n"
						"void r4() { return; }\n"));
	// A value of another type is first converted into <RETURN>, and the RETURN then carries no
	// operand. A value of the right type, as in r3, is the operand itself.
	EXPECT_EQ(Listing("r1"), (Lines{"STORE_BOOLTOF t <RETURN> -", "RETURN - - -", "RETURN - - -"}));
	EXPECT_EQ(Listing("r2"), (Lines{"STORE_FTOS 2 <RETURN> -", "RETURN - - -", "RETURN - - -"}));
	EXPECT_EQ(Listing("r3"), (Lines{"RETURN p - -", "RETURN - - -"}));
	EXPECT_EQ(Listing("r4"), (Lines{"RETURN - - -", "RETURN - - -"}));
}

TEST_F(axScriptCompilerTest, ExpressionsGroupAndFold) {
	ASSERT_TRUE(Compile("float a, b, x, y;\n"
						"void e1() { x = -a + b; y = -3 + b; x = 5++; x = 2.5; y = 2.5; x = !0; x = 7 % 0; }\n"
						"void e2() { x = (y += 2); x = y = 3; a = b = 1 && x; x = a / 0; }\n"));
	// The minus before a name covers the sum, so -a + b is -(a + b), but before a number it
	// belongs to the constant. 5++ folds to 6, while 7 % 0 is left for run time.
	EXPECT_EQ(Listing("e1"),
		(Lines{"ADD_F a b R@0", "NEG_F R@0 - R@4", "STORE_F R@4 x -", "ADD_F -3 b R@4", "STORE_F R@4 y -",
			"STORE_F 6 x -", "STORE_F 2.5 x -", "STORE_F 2.5 y -", "STORE_F 1 x -", "MOD_F 7 0 R@4", "STORE_F R@4 x -",
			"RETURN - - -"}));
	// An assignment's value is its right side: x = (y += 2) stores 2 in x, not the new y. In a = b
	// = 1 && x both stores come first and && then takes 1 as its left side.
	EXPECT_EQ(Listing("e2"), (Lines{"UADD_F 2 y -", "STORE_F 2 x -", "STORE_F 3 y -", "STORE_F 3 x -", "STORE_F 1 b -",
								 "STORE_F 1 a -", "AND 1 x R@0", "DIV a 0 R@4", "STORE_F R@4 x -", "RETURN - - -"}));
	const axScriptFunction *e1 = program->FindFunction("e1");
	// Statements 6 and 7 store 2.5 into x and y, and equal number constants are shared.
	EXPECT_EQ(program->GetStatement(e1->firstStatement + 6).a, program->GetStatement(e1->firstStatement + 7).a);
}

TEST_F(axScriptCompilerTest, FoldingComputesAsTheInterpreter) {
	ASSERT_TRUE(Compile("float x;\n"
						"void f() { x = 7.9 % 2; x = -7.9 % 2; x = 5e10 % -1; x = -5e10 % -1; x = 3 / 2; "
						"x = int(-2.5); x = 6 & 3; x = ~0; }\n"));
	// % works on whole numbers cut toward zero, so 7.9 % 2 is 7 % 2 = 1 and -7.9 % 2 is -1. 5e10
	// does not fit an int, and the smallest int divided by -1 overflows in C++; both must still
	// fold to 0.
	EXPECT_EQ(Listing("f"), (Lines{"STORE_F 1 x -", "STORE_F -1 x -", "STORE_F 0 x -", "STORE_F 0 x -",
								"STORE_F 1.5 x -", "STORE_F -2 x -", "STORE_F 2 x -", "STORE_F -1 x -", "RETURN - - -"}));
}

TEST_F(axScriptCompilerTest, MembersAreStoredThroughTheirOwnReferences) {
	ASSERT_TRUE(Compile("float x;\n"
						"object o { string s; float f; void m(float p); };\n"
						"void o::m(float p) { f++; }\n"
						"void e3(o v) { v.s = v.f = 5; v.m(x); }\n"));
	// Each member store has its own reference, so 5 goes to f as a float and to s converted to a
	// string. The call's 8 bytes are the object and one float, 4 each.
	EXPECT_EQ(Listing("e3"), (Lines{"ADDRESS v s R@4", "ADDRESS v f R@132", "STOREP_F 5 R@132 -", "STOREP_FTOS 5 R@4 -",
								 "PUSH_OBJ v - -", "PUSH_F x - -", "OBJECTCALL v vf:0 args:8", "RETURN - - -"}));
	EXPECT_EQ(Listing("o::m"), (Lines{"UINCP_F self f -", "RETURN - - -"}));
	// A float converts to a string in a store, but not a string to a float.
	EXPECT_EQ(CompileError("void bad(o v) { v.f = v.s = \"x\"; }"), "Error: type mismatch for '='\n\n");
}

TEST_F(axScriptCompilerTest, CallsCopyTheirResultsIntoTemporaries) {
	ASSERT_TRUE(Compile("float x; entity e;\n"
						"float c(float p, vector q) { return p; }\n"
						"void e4() { x = c(1, '1 2 3') + c(2, '0 0 0'); }\n"
						"void e5() { x = thread e4(); sys.print(\"a\"); e = sys.getEntity(\"b\"); }\n"));
	// <RETURN> is one place for all calls. The first result must be copied to R@0 before the
	// second call overwrites it.
	EXPECT_EQ(Listing("e4"),
		(Lines{"PUSH_F 1 - -", "PUSH_V '1 2 3' - -", "CALL c - -", "STORE_F <RETURN> R@0 -", "PUSH_F 2 - -",
			"PUSH_V '0 0 0' - -", "CALL c - -", "STORE_F <RETURN> R@4 -", "ADD_F R@0 R@4 R@8", "STORE_F R@8 x -",
			"RETURN - - -"}));
	// A thread call gives a number through <RETURN> as well. A string argument takes 128 bytes
	// whatever its length.
	EXPECT_EQ(Listing("e5"), (Lines{"THREAD e4 args:0 -", "STORE_F <RETURN> x -", "PUSH_S \"a\" - -",
								 "SYSCALL print args:128 -", "PUSH_S \"b\" - -", "SYSCALL getEntity args:128 -",
								 "STORE_ENT <RETURN> R@0 -", "STORE_ENT R@0 e -", "RETURN - - -"}));
}

} // namespace

namespace {

TEST_F(axScriptCompilerTest, ConstructorsAndDestructorsChainToTheirSuperClasses) {
	ASSERT_TRUE(Compile("object a { void init(); void destroy(); };\n"
						"void a::init() {} void a::destroy() {}\n"
						"object b : a { float f; };\n"
						"object c : b { void INIT(); void destroy(); };\n"
						"void c::INIT() { f = 1; }\n"
						"void c::destroy() { if (f) return; f = 2; }\n"));
	// The super class runs first here. Since b has no init of its own, the call reaches the one of
	// a, and INIT counts as a constructor in spite of its capitals.
	EXPECT_EQ(Listing("c::INIT"), (Lines{"PUSH_OBJ self - -", "CALL init - -", "ADDRESS self f R@4", "STOREP_F 1 R@4 -", "RETURN - - -"}))
		<< "the member store goes through a reference";
	// Here the super class runs last, so the early return becomes a jump to 5, where the chained
	// call begins, instead of a RETURN that would skip it.
	EXPECT_EQ(Listing("c::destroy"),
		(Lines{"INDIRECT_F self f R@4", "IFNOT R@4 ->3 -", "GOTO ->5 - -", "ADDRESS self f R@4", "STOREP_F 2 R@4 -",
			"PUSH_OBJ self - -", "CALL destroy - -", "RETURN - - -"}));
}

TEST_F(axScriptCompilerTest, APrototypeSetsTheParameterTotalAlone) {
	// A failed file compile leaves what it made, so the prototype can be seen.
	ASSERT_NE(CompileFileError("void p(float a, vector b);\n}"), "");
	const axVarDef *def = program->GetDef(nullptr, "p", &def_namespace);
	ASSERT_NE(def, nullptr);
	EXPECT_EQ(def->value.functionPtr->parmTotal, 16);
	EXPECT_EQ(def->value.functionPtr->parmSize.Num(), 0);
	program->BeginCompile();
	// q calls p before p has a body, so the call can rely only on the prototype's total.
	ASSERT_TRUE(Compile("void p(float a, vector b);\nvoid q() { p(1, '0 0 0'); }\nvoid p(float a, vector b) {}\n"));
	EXPECT_EQ(program->FindFunction("p")->parmTotal, 16);
	EXPECT_EQ(program->FindFunction("p")->parmSize.Num(), 2);
}

TEST_F(axScriptCompilerTest, GlobalsTakeTheirInitialisers) {
	ASSERT_TRUE(Compile("float f = -2.5; string s; entity e = $named; vector v = '1 2 3';\n"));
	EXPECT_EQ(*program->GetDef(nullptr, "f", &def_namespace)->value.floatPtr, -2.5f);
	EXPECT_STREQ(program->GetDef(nullptr, "s", &def_namespace)->value.stringPtr, "");
	EXPECT_EQ(*program->GetDef(nullptr, "e", &def_namespace)->value.intPtr, 0);
	// A vector's parts have definitions of their own, so v_z points at the third float.
	EXPECT_EQ(program->GetDef(nullptr, "v_z", &def_namespace)->value.floatPtr[0], 3.0f);
}

TEST_F(axScriptCompilerTest, AFileEndingInsideBracesIsNamed) {
	fs.AddFile("script/open.script", "void f() {\n\tfloat y;\n");
	// The included file ends with f still open, and the outer text goes on with another
	// declaration. The compiler must stop at the file's end instead of reading that as part of f.
	EXPECT_EQ(CompileError("#include \"script/open.script\"\nfloat x;\n"),
		"Error: Unexpected end of file inside function 'f'.  Missing closing braces.\n\n");
}

} // namespace
