// The script compiler's errors, their messages and what a failure takes back.
#include <string>
#include <vector>

#include "tests/game/script/ScriptTest.h"

namespace {

// Compiles small faulty texts and compares the complete error string, so wording, spelling, prefix
// and trailing line feeds all count. An empty string stands for a compile that succeeded. Console
// texts go through CompileError, while CompileFileError compiles a file, whose messages also carry
// the file name and line. The two differ in what a failure leaves: a console text is taken back
// whole, but a failed file keeps what it had declared, which the last test uses to get a prototype
// without a body.
class axScriptCompilerErrorsTest : public axScriptTest {};

// The message is the bare core; the loop that walks the table adds the prefix and the two line
// feeds.
struct errorCase_t {
	const char *text;
	const char *message;
};

TEST_F(axScriptCompilerErrorsTest, MalformedTextsGiveTheirMessages) {
	// Some rows hold rules that are easy to miss. An inner block opens no scope, so a second a
	// inside it is a redeclaration. The middle part of a for may not be empty, though the first
	// and last may. The operator ++ is taken after a name but not before one.
	const errorCase_t cases[] = {
		{"float x; float x;", "x redeclared"},
		{"float x; vector x;", "Type mismatch on redeclaration of x"},
		{"}", "\"}\" is not a type"},
		{"foo x;", "\"foo\" is not a type"},
		{"vector v = -'1 2 3';", "wrong immediate type for '-' on variable 'v'"},
		{"string s = 3;", "wrong immediate type for 's'"},
		{"float f = \"a\";", "wrong immediate type for 'f'"},
		{"void f() { break; }", "cannot break outside of a loop"},
		{"void f() { { continue; } }", "cannot contine outside of a loop"},
		{"float f() { return; }", "expecting return value"},
		{"void f() { return 1; }", "type mismatch for return value"},
		{"void f() { float y; for (y = 0; ; y++) {} }", "';' is not a name"},
		{"void f() { float a; { float a; } }", "a redeclared"},
		{"void f() { float x; x = 3 / 0; }", "Divide by zero"},
		{"void f() { float x; x++; ++x; }", "'++' is not a name"},
		{"void f() { float x; x = y; }", "Unknown value \"y\""},
		{"void f() { float x; x = \"a\"; }", "type mismatch for '='"},
		{"void f() { entity e; e = !f; }", "Invalid type for !"},
		{"void f() { vector v; v = ~v; }", "type mismatch for ~"},
		{"void f() { string s; s = -s; }", "type mismatch for -"},
		{"void f() { float x; x = int(\"a\"); }", "type mismatch for int()"},
		{"void g(float a) {} void f() { g(1, 2); }", "too many parameters"},
		{"void g(float a) {} void f() { g(); }", "too few parameters for function 'g'"},
		{"void g(float a) {} void f() { g(\"s\"); }", "type mismatch on parm 1 of call to 'g'"},
		{"void f() { float x; thread x; }", "Invalid thread call"},
		{"object o { float f; }; void f(o v) { thread v.f; }", "Expecting function call after 'thread'"},
		{"void f() { thread print(\"a\"); }", "Built-in functions cannot be called as threads"},
		{"void f() { print(\"a\"); }", "Built-in functions cannot be called without an object"},
		{"void f() { float x; x(); }", "'x' is not a function"},
		{"object o { float f; }; void f(o v) { v.f += 1; }", "type mismatch for '+='"},
		{"object o { float f; }; void f(o v) { v.g = 1; }", "g is not a member of o"},
		{"void f() { void g() {} }", "Functions may not be defined within other functions"},
		{"void f() { object p {}; }", "Objects cannot be defined within functions or other objects"},
		{"object o {}; object o {};", "'o' : redefinition; different basic types"},
		{"object o : float {};", "Objects may only inherit from objects."},
		{"void f(float a, float a) {}", "'a' defined more than once in function parameters"},
		{"void f() {} void f() {}", "f redeclared"},
		{"namespace n { void f() {} } void n::f() {}", "n::f redeclared"},
		{"void q::f() {}", "Unknown object name 'q'"},
		{"void f() { namespace m {} }", "A namespace may only be defined globally, or within another namespace"},
		{"namespace n { scriptEvent void wait(float t); }", "scriptEvents can only defined in the global namespace"},
		{"scriptEvent void nosuchevent();", "Unknown event 'nosuchevent'"},
		{"scriptEvent float wait(float t);", "Return type doesn't match internal return type 'void'"},
		{"scriptEvent void wait(string t);",
			"The type of parm 1 ('t') does not match the internal type 'float' in definition of 'wait' event."},
		{"scriptEvent void wait();", "\")\" is not a type"},
		{"scriptEvent void setcvar(string a);",
			"Too few parameters for event definition.  Internal definition has 2 parameters."},
		{"scriptEvent void wait(float t, float u);",
			"Too many parameters for event definition.  Internal definition has 1 parameters."},
		{"void f() { float x; x = x ^ 1; }", "Unknown punctuation '^'"},
		{"void f() { float x; x = x @ 1; }", "unknown punctuation @"},
		{"vector v = '1 - a';", "expected a number following '-' but found 'a' in vector '1 - a'"},
		{"vector v = '1 a 3';", "vector '1 a 3' is not in the form of 'x y z'.  expected float value, found 'a'"},
		{"vector v = '1 2';", "Couldn't read vector. '1 2' is not in the form of 'x y z'"},
		{"void f() { float x; x = sys.nosuch(); }", "Unknown value \"nosuch\""},
		{"void f() { float x; while (x) x = 1 }", "expected ';', found '}'"},
		{"void f() { float x; do x = 1; (x); }", "expected 'while', found '('"},
		{"void f() {", "'' is not a name"},
	};
	// The rows run against one program and reuse names such as x, f and o. A failure that left a
	// definition behind would turn a later row's message into one about a redeclaration.
	for (const errorCase_t &c : cases) {
		EXPECT_EQ(CompileError(c.text), std::string("Error: ") + c.message + "\n\n") << c.text;
	}
}

TEST_F(axScriptCompilerErrorsTest, AFileErrorNamesFileAndLine) {
	const std::string error = CompileFileError("float x;\n\nvoid f() {\n x = y;\n}\n");
	EXPECT_EQ(error, "Error: file test.script, line 4: Unknown value \"y\"\n\n");
}

TEST_F(axScriptCompilerErrorsTest, ErrorsOfTheLexerAndTheCompilerNameTheGamePath) {
	EXPECT_EQ(CompileFileError("float x;\nvoid f() {\n x = 1 @ 2;\n}\n"),
		"Error: file test.script, line 3: unknown punctuation @\n\n");
	// The script itself sees a backslash followed by q, on its third line.
	EXPECT_EQ(CompileFileError("float y;\n\nstring s = \"a\\q\";\n"),
		"Error: file test.script, line 3: unknown escape char\n\n");
	// A console line has no folder to look beside for the definitions file.
	fs.gameOpens.clear();
	EXPECT_EQ(CompileError("void h() {}"), "");
	// The entire list is compared, so this also proves that the definitions file was opened just
	// once and nothing else was tried.
	EXPECT_EQ(fs.gameOpens, std::vector<std::string>{"script/vorn_defs.script"});
}

TEST_F(axScriptCompilerErrorsTest, APrototypeWithoutBodyFailsTheCompile) {
	// A missing body can only be known at the end of the text, and this message has no "Error: "
	// in front. A scriptEvent needs no body, so the second text passes.
	EXPECT_EQ(CompileError("namespace n { void g(); }"), "function n::g was not defined\n\n");
	EXPECT_EQ(CompileError("scriptEvent void wait(float t);"), "");
}

// Nesting is cut off at 256 levels, so that a text cannot use up the compiler's own stack. Each
// text goes 300 deep through a different construct, since each must count its levels; the brackets
// are balanced to leave depth as the only fault.
TEST_F(axScriptCompilerErrorsTest, DeepNestingEndsWithAnError) {
	const std::string parens = "void f() { float x; x = " + std::string(300, '(') + "1" + std::string(300, ')') + "; }";
	EXPECT_EQ(CompileError(parens), "Error: nesting deeper than 256\n\n");
	std::string unary = "void f() { float x; x = ";
	// Makes "-!-x + -!-x + " and so on. A prefix operator takes the sum that follows as its
	// operand, as the listing of -a + b shows in the compiler tests, so every group nests inside
	// the one before. The alternation keeps two minus signs from standing side by side.
	for (int i = 0; i < 300; i++) {
		unary += "-";
		unary += i % 2 ? "x + " : "!";
	}
	unary += "x; }";
	EXPECT_EQ(CompileError(unary), "Error: nesting deeper than 256\n\n");
	std::string chain = "void f() { float x; ";
	// Assignments group to the right, so each further "=" opens a level inside the last one.
	for (int i = 0; i < 300; i++) {
		chain += "x = ";
	}
	chain += "1; }";
	EXPECT_EQ(CompileError(chain), "Error: nesting deeper than 256\n\n");
	const std::string blocks = "void f() " + std::string(300, '{') + std::string(300, '}');
	EXPECT_EQ(CompileError(blocks), "Error: nesting deeper than 256\n\n");
	std::string ifs = "void f() { float x; ";
	// Without braces, each if is the body of the one before it.
	for (int i = 0; i < 300; i++) {
		ifs += "if (x) ";
	}
	ifs += "x = 1; }";
	EXPECT_EQ(CompileError(ifs), "Error: nesting deeper than 256\n\n");
	std::string spaces;
	for (int i = 0; i < 300; i++) {
		spaces += "namespace n" + std::to_string(i) + " { ";
	}
	spaces += std::string(300, '}');
	EXPECT_EQ(CompileError(spaces), "Error: nesting deeper than 256\n\n");
}

TEST_F(axScriptCompilerErrorsTest, AFailedConsoleTextIsTakenBackWhole) {
	ASSERT_TRUE(Compile("float x; object o { void m(); }; void o::m() { x = 1; }"));
	const axTypeDef *o = program->FindType("o");
	ASSERT_NE(o, nullptr);
	// These totals are taken before the failing text and must be met exactly afterwards.
	const int functions = program->NumFunctions();
	const int statements = program->NumStatements();
	const int types = program->NumTypes();
	const int defs = program->NumDefs();
	const int globals = program->GlobalSize();
	// The fault comes last on purpose: by then the text has made a global, a type, a new method on
	// the older object o, and most of g, and all of that has to go again.
	const std::string error = CompileError("float y = 2; object p {}; void o::n() { x = 2; } void g() { x = z; }");
	EXPECT_EQ(error, "Error: Unknown value \"z\"\n\n");
	EXPECT_EQ(program->NumFunctions(), functions);
	EXPECT_EQ(program->NumStatements(), statements);
	EXPECT_EQ(program->NumTypes(), types);
	EXPECT_EQ(program->NumDefs(), defs);
	EXPECT_EQ(program->GlobalSize(), globals);
	// The object o is older than the failed text, so its method list must shrink back in place,
	// from two to the one it had.
	EXPECT_EQ(o->FunctionCount(), 1);
	EXPECT_EQ(program->FindFunction("o::n"), nullptr);
	EXPECT_EQ(program->GetDef(nullptr, "y", &def_namespace), nullptr);
	// The same text without its fault compiles afterwards.
	EXPECT_EQ(CompileError("float y = 2; object p {}; void o::n() { x = 2; }"), "");
	EXPECT_EQ(o->FunctionCount(), 2);

	// A prototype a failed file left behind, defined by a failed console text,
	// is a prototype again.
	EXPECT_NE(CompileFileError("void q(float a);"), "");
	const axScriptFunction *q = program->GetDef(nullptr, "q", &def_namespace)->value.functionPtr;
	EXPECT_NE(CompileError("void q(float a) { x = a; } void g() { x = z; }"), "");
	// The failed text had given q a body before g met the unknown z. First statement 0, no
	// parameter sizes and no locals are the marks of a function still without one.
	EXPECT_EQ(q->firstStatement, 0);
	EXPECT_EQ(q->parmSize.Num(), 0);
	EXPECT_EQ(q->locals, 0);
	EXPECT_EQ(CompileError("void q(float a) { x = a; }"), "");
	// The definition fills the same function object, so pointers taken from the prototype stay
	// good.
	EXPECT_EQ(program->FindFunction("q"), q);
	EXPECT_EQ(q->parmSize.Num(), 1);
}

} // namespace
