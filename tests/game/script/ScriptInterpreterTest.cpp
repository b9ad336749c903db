// The script interpreter: arithmetic, strings, hostile scripts and limits.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/script/Script_Opcodes.h"
#include "tests/game/script/ScriptRunTest.h"

namespace {

using axScriptInterpreterTest = axScriptRunTest;

// Runs compiled scripts as threads and checks what they leave behind: globals, warnings and the
// text of a caught error. RunError gives an empty string when the run ends without one. The table
// tests go through the same round for every row: BeginCompile, Compile, set the globals, run,
// compare, then axThread::Restart before the next row. Later tests pass over that round to patch
// statements, place entities or move time on frame by frame.
struct NumberCase {
	const char *body;
	float result;
	const char *warning;
};

// Operands come from globals set at run time, so nothing is folded.
TEST_F(axScriptInterpreterTest, ArithmeticEdgesGiveTheirResultsAndWarnings) {
	// Dividing by zero gives 1e30. Operands of % are cut to whole numbers, so half becomes 0: the
	// plain form keeps the left value 7, while %= gives 0. Huge values stop at the int limits, so
	// huge & one sees 2147483647 and gives 1. Negative zero counts as true in an if, yet as zero
	// for ! and ==.
	const NumberCase cases[] = {
		{"r = seven / zero;", 1e30f, "Divide by zero"},
		{"r = seven % half;", 7.0f, "Divide by zero"},
		{"r = sevenNine % two;", 1.0f, nullptr},
		{"r = -seven % two;", -1.0f, nullptr},
		{"r = intMin % minusOne;", 0.0f, nullptr},
		{"r = huge & one;", 1.0f, nullptr},
		{"r = -huge | zero;", -2147483648.0f, nullptr},
		{"r = seven; r /= zero;", 1e30f, "Divide by zero"},
		{"r = seven; r %= zero;", 0.0f, "Divide by zero"},
		{"r = sevenNine; r %= two;", 1.0f, nullptr},
		{"r = int(-sevenNine);", -7.0f, nullptr},
		{"r = ~two;", -3.0f, nullptr},
		{"if (negZero) { r = 1; } else { r = 2; }", 1.0f, nullptr},
		{"r = !negZero;", 1.0f, nullptr},
		{"r = negZero == zero;", 1.0f, nullptr},
	};
	for (const NumberCase &c : cases) {
		SCOPED_TRACE(c.body);
		program.BeginCompile();
		Compile(std::string("float r, seven, zero, half, sevenNine, two, intMin, minusOne, huge, one, negZero;\n"
							"void main() {\n") +
			c.body + "\n}\n");
		// The globals exist only after the compile, so they are set here. The one named zero is
		// left alone and relies on starting at 0.
		SetFloat("seven", 7.0f);
		SetFloat("half", 0.5f);
		SetFloat("sevenNine", 7.9f);
		SetFloat("two", 2.0f);
		SetFloat("intMin", -2147483648.0f);
		SetFloat("minusOne", -1.0f);
		SetFloat("huge", 1e30f);
		SetFloat("one", 1.0f);
		SetFloat("negZero", -0.0f);
		EXPECT_EQ(RunError("main"), "");
		EXPECT_EQ(Float("r"), c.result);
		if (c.warning) {
			ASSERT_EQ(common->warnings.size(), 1u);
			EXPECT_EQ(common->warnings[0], File() + "(3): Thread 'main': " + c.warning);
		} else {
			EXPECT_TRUE(common->warnings.empty());
		}
		axThread::Restart();
	}
}

// The result is a std::string because some rows are joined from the long texts when the table is
// built.
struct TextCase {
	const char *body;
	std::string result;
};

TEST_F(axScriptInterpreterTest, StringsTakeNumbersInTheirShortestFormAndStopAt127) {
	const std::string long120(120, 'a');
	const std::string long20(20, 'b');
	const std::string long126(126, 'c');
	// Whole numbers print without a fraction, others with six decimals. A value holds 127
	// characters, so 120 + 20 is cut to 127 and 126 + 3 keeps one of the three. strMid takes a
	// start of -2 as 0 without shortening the length, cuts 2.9 and 1.9 to 2 and 1, and must not
	// overflow when 2147483647 is asked for from position 1.
	const TextCase cases[] = {
		{"s = x + onePointFive;", "x1.500000"},
		{"s = x + two;", "x2"},
		{"s = onePointFive + x;", "1.500000x"},
		{"s = x + v;", "x1 2.5 -3"},
		// Vector texts too long for the string's own buffer.
		{"v = '1000.5 -2000.25 -3000.75'; s = x + v;", "x1000.5 -2000.25 -3000.75"},
		{"v = '1000.5 -2000.25 -3000.75'; s = sys.strLeft(v, 40);", "1000.5 -2000.25 -3000.75"},
		{"s = long120 + long20;", (long120 + long20).substr(0, 127)},
		{"s = flag;", "true"},
		{"s = sys.strLeft(abc, 5);", "abc"},
		{"s = sys.strLeft(abc, -1);", ""},
		{"s = sys.strRight(abc, 2);", "bc"},
		{"s = sys.strSkip(abc, 4);", ""},
		{"s = sys.strSkip(abc, -1);", "abc"},
		{"s = sys.strMid(abc, 2, 5);", "c"},
		{"s = sys.strMid(abcdef, -2, 3);", "abc"},
		{"s = sys.strMid(abc, 1, 2147483647);", "bc"},
		{"s = sys.strMid(abc, 2.9, 1.9);", "c"},
		{"s = sys.strLength(abcdef);", "6"},
		{"s = sys.strToFloat(\"12.5kg\");", "12.500000"},
		{"s = sys.strToFloat(\" -7e2 m\");", "-700"},
		{"s = sys.strToFloat(\".5\");", "0.500000"},
		// Only the decimal form counts: no hexadecimal, infinity or NaN.
		{"s = sys.strToFloat(\"0x10\");", "0"},
		{"s = sys.strToFloat(\"inf\");", "0"},
		{"s = sys.strToFloat(\"nan\");", "0"},
		{"s = sys.strToFloat(\"-.e5\");", "0"},
		{"s = sys.strToFloat(\"3e\");", "3"},
		// A value left shorter than it was keeps no byte of what it held.
		{"s = long120; s = x + abc;", "xabc"},
		{"s = long120; s = abc;", "abc"},
		{"s = long120; s = s + abc;", long120 + "abc"},
		{"s = long126 + abc;", long126 + "a"},
		{"s = long126 + x; s = s + abc;", long126 + "x"},
		{"s = long120; s = empty + empty;", ""},
		{"s = long120; s = text(abc);", "abc"},
		{"s = long120; s = sys.strLeft(long120 + abc, 122);", long120 + "ab"},
	};
	for (const TextCase &c : cases) {
		SCOPED_TRACE(c.body);
		program.BeginCompile();
		// The texts are assigned inside main and not written into the tested line, so the joins
		// happen at run time and are not folded. The cast to std::string lets the following parts
		// be joined with +.
		Compile(std::string("string s, x, abc, abcdef, empty, long120, long20, long126; float onePointFive, two; vector v;\n"
							"boolean flag;\n"
							"string text(string t) { return t; }\n"
							"void main() {\n"
							"x = \"x\"; abc = \"abc\"; abcdef = \"abcdef\"; onePointFive = 1.5; two = 2; v = '1 2.5 -3';\n"
							"long120 = \"") +
			long120 + "\"; long20 = \"" + long20 + "\"; long126 = \"" + long126 + "\"; flag = two;\n" + c.body + "\n}\n");
		EXPECT_EQ(RunError("main"), "");
		// Every byte of the value after its text is zero.
		const axVarDef *def = program.GetDef(&type_string, "s", &def_namespace);
		ASSERT_NE(def, nullptr);
		// Padded with zeros to the full size and compared by length, since a comparison of C
		// strings would stop at the first zero and miss bytes left from a longer value.
		std::string wanted = c.result;
		wanted.resize(MAX_STRING_LEN_SCRIPT, '\0');
		EXPECT_EQ(std::string(def->value.stringPtr, MAX_STRING_LEN_SCRIPT), wanted);
		axThread::Restart();
	}
}

// The error is given without the file name, which is added when the row is checked; an empty one
// means the script must end normally.
struct ErrorCase {
	const char *script;
	std::string error;
};

// Hostile scripts end in the error the interpreter names, at the statement
// that meets the limit.
TEST_F(axScriptInterpreterTest, HostileScriptsEndInTheirErrors) {
	// The size of a frame decides which limit is met. f has no locals and runs out of frames. h
	// takes two strings, 256 bytes, and fills the 12288 bytes after 48 frames. The three string
	// arguments of p take 384 bytes, so 32 frames fill the stack and the next push fails. In the
	// float version 4 + 128 + 120 + 4 makes 256 again. The text "%s%n" must come out as written
	// and not be read as a format.
	const ErrorCase cases[] = {
		{"float i, n;\nvoid main() {\nwhile (1) {}\n}\n", "(3): Thread 'main': runaway loop error\n"},
		{"void f() {\nf();\n}\nvoid main() { f(); }\n", "(2): Thread 'main': call stack overflow\n"},
		{"void h() {\nstring a; string b; h();\n}\nvoid main() { h(); }\n",
			"(0): Thread 'main': EnterFuncton: locals stack overflow\n\n"},
		{"void p(string s, string t, string u) {\np(s, t, u);\n}\nvoid main() { p(\"\", \"\", \"\"); }\n",
			"(2): Thread 'main': PushString: locals stack overflow\n\n"},
		// 48 frames of 256 bytes fill the stack; the next argument does not fit.
		{"void p(float x) {\nstring s; vector v0, v1, v2, v3, v4, v5, v6, v7, v8, v9; float f;\np(x);\n}\n"
		 "void main() { p(1); }\n",
			"(3): Thread 'main': Push: locals stack overflow\n\n"},
		{"void main() {\nsys.getEntity(\"*4096\");\n}\n", "(2): Thread 'main': Entity number in string out of range.\n"},
		{"void main() {\nsys.setShaderParm(12, 1);\n}\n", "(2): Thread 'main': shader parm index (12) out of range\n"},
		{"void main() {\nsys.onSignal(10, $nobody, \"main\");\n}\n", ""},
		{"void main() {\nsys.error(\"%s%n\");\n}\n", "(2): Thread 'main': %s%n\n"},
	};
	for (const ErrorCase &c : cases) {
		SCOPED_TRACE(c.script);
		program.BeginCompile();
		Compile(c.script);
		const std::string error = RunError("main");
		EXPECT_EQ(error, c.error.empty() ? "" : File() + c.error);
		axThread::Restart();
	}
}

TEST_F(axScriptInterpreterTest, TheRunawayLimitFallsOnThe5000000thStatement) {
	// LT, IFNOT, UINC_F and GOTO per round, the last test and RETURN: 4n + 3.
	Compile("float i, n;\nvoid main() {\nwhile (i < n) { i++; }\n}\n");
	// 4 * 1249999 + 3 is 4999999 statements, one below the limit. One round more would need
	// 5000003 and is stopped at the GOTO of its last round. A float holds these counts exactly, so
	// i++ never loses a step.
	SetFloat("n", 1249999.0f);
	EXPECT_EQ(RunError("main"), "");
	EXPECT_EQ(Float("i"), 1249999.0f);
	// Globals keep their values from one run to the next, so i has to go back to 0.
	SetFloat("i", 0.0f);
	SetFloat("n", 1250000.0f);
	EXPECT_EQ(RunError("main"), File() + "(3): Thread 'main': runaway loop error\n");
}

TEST_F(axScriptInterpreterTest, SixtyFourFramesAndTwelveKilobytesAreTheLimits) {
	// main is the first frame; f nests until the depth is given.
	Compile("float depth, limit;\nvoid f() {\ndepth++;\nif (depth < limit) { f(); }\n}\nvoid main() { f(); }\n");
	// f calls itself until depth reaches the limit: 63 frames of f and the one of main make 64.
	// With a limit of 64 the last call would need a 65th frame.
	SetFloat("limit", 63.0f);
	EXPECT_EQ(RunError("main"), "");
	SetFloat("depth", 0.0f);
	SetFloat("limit", 64.0f);
	EXPECT_EQ(RunError("main"), File() + "(4): Thread 'main': call stack overflow\n");

	// 96 strings fill the stack exactly; main takes nothing.
	program.BeginCompile();
	std::string locals;
	// 96 * 128 bytes are 12288, all of the stack, so the 4 bytes of one more float are too many.
	for (int i = 0; i < 96; i++) {
		locals += "string s" + std::to_string(i) + ";\n";
	}
	Compile("void full() {\n" + locals + "}\nvoid over() {\n" + locals + "float one;\n}\n");
	EXPECT_EQ(RunError("full"), "");
	EXPECT_EQ(RunError("over"), File() + "(98): Thread 'over': EnterFuncton: locals stack overflow\n\n");
}

TEST_F(axScriptInterpreterTest, AnErrorPrintsTheCallStackNewestFirst) {
	Compile("void b() {\nsys.error(\"deep\");\n}\nvoid main() {\nb();\n}\n");
	EXPECT_EQ(RunError("main"), File() + "(2): Thread 'main': deep\n");
	// Call-stack lines put the file name right-aligned in 12 characters; the
	// error then drops the level.
	const std::string file = std::string(12 - File().size(), ' ') + File();
	// The message itself travels in the error, so the printed text holds only the call stack and
	// what follows from dropping the level.
	EXPECT_EQ(common->printed, file + " : b\n" + file + " : main\n<NO FUNCTION>\n----- Game Map Shutdown -----\n");
}

TEST_F(axScriptInterpreterTest, OpcodesTheCompilerReplacesAreBad) {
	Compile("float r;\nvoid main() {\nr = 1;\n}\n");
	const axScriptFunction *func = program.FindFunction("main");
	for (int op : {BREAK, CONTINUE}) {
		program.GetStatement(func->firstStatement).op = static_cast<uint16_t>(op);
		EXPECT_EQ(RunError("main"), File() + "(3): Thread 'main': Bad opcode " + std::to_string(op) + "\n");
	}
}

TEST_F(axScriptInterpreterTest, AStartFunctionWithParametersIsRefused) {
	Compile("void main(float x) {\nx = 1;\n}\n");
	const axScriptFunction *func = program.FindFunction("main");
	try {
		// When a constructor throws, new gives the memory back by itself. What remains to be
		// checked is that the half-made thread has also left the thread list.
		new axThread(func);
		ADD_FAILURE() << "entered";
	} catch (const axException &err) {
		EXPECT_EQ(std::string(err.GetError()), File() + "(0): Thread 'main': function 'main' entered without its parameters\n");
	}
	EXPECT_EQ(axThread::GetThreads().Num(), 0);
}

TEST_F(axScriptInterpreterTest, EventsOnMissingEntitiesGiveNeutralResults) {
	Compile("float r; entity e; string s;\nvoid main() {\nr = 5; r = e.value();\n}\n"
			"void onNone() {\nsys.copySpawnArgs(e);\nr = 9;\n}\n");
	EXPECT_EQ(RunError("main"), "");
	// r held 5 before the call, so 0 shows that the call on the unset entity stored a neutral
	// result and was not just passed over.
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_TRUE(common->warnings.empty());

	// A missing 'e' argument ends the thread before the handler runs.
	EXPECT_EQ(RunError("onNone"), "");
	// Still 0 from the run before, because the thread ended ahead of r = 9.
	EXPECT_EQ(Float("r"), 0.0f);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], File() + "(6): Thread 'onNone': Entity not found for event 'copySpawnArgs'. Terminating thread.");
}

TEST_F(axScriptInterpreterTest, EntityEventsReturnThroughTheReturnDefinition) {
	Compile("float r;\nvoid main() {\nr = $box.value();\n}\n");
	// Placed after the compile, so $box must find its entity although none existed when the script
	// was compiled.
	Place(7, "box");
	EXPECT_EQ(RunError("main"), "");
	EXPECT_EQ(Float("r"), 7.5f);
}

TEST_F(axScriptInterpreterTest, AThreadDeletedInItsOwnRunStopsAndWakesItsWaiters) {
	Compile("float r, w, victimNum;\nvoid victim() {\n$box.deleteCurrentThread();\nr = 1;\n}\n"
			"void waiter() {\nsys.waitForThread(victimNum);\nw = 1;\n}\n");
	Place(3, "box");
	const axScriptFunction *victimFunc = program.FindFunction("victim");
	axThread *victim = new axThread(victimFunc);
	victim->ManualDelete();
	// Script numbers are floats, so the thread's number is handed to the waiter as one.
	SetFloat("victimNum", static_cast<float>(victim->GetThreadNum()));
	Start("waiter");
	// The victim has not run yet and the waiter is waiting for it.
	ASSERT_EQ(axThread::GetThreads().Num(), 2);
	// The thread is deleted inside this call, so victim must not be used afterwards; the checks go
	// through the globals and the thread list instead.
	EXPECT_TRUE(victim->ExecuteNow());
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_EQ(axThread::GetThreads().Num(), 1);
	EXPECT_EQ(axThread::CurrentThread(), nullptr);
	// The waiter does not run within the victim's deletion but in a later frame.
	RunUntil(16);
	EXPECT_EQ(Float("w"), 1.0f);
}

TEST_F(axScriptInterpreterTest, AMultiFrameEventRunsAgainEveryFrameWithItsArguments) {
	Compile("float r;\nvoid main() {\n$box.frames(3);\nr = 1;\n}\n");
	axScriptTestEntity *box = Place(2, "box");
	gameLocal.time = 1000;
	// The first of the three frames runs at once, at time 1000, and the thread then stays on the
	// same statement.
	Start("main");
	EXPECT_EQ(box->framesRun, 1);
	RunUntil(1016);
	EXPECT_EQ(box->framesRun, 2);
	// Two frames are done and r is untouched: the script goes on only after the third, at 1032, so
	// the argument 3 has to last over the frames between.
	EXPECT_EQ(Float("r"), 0.0f);
	RunUntil(1032);
	EXPECT_EQ(box->framesRun, 3);
	EXPECT_EQ(Float("r"), 1.0f);
}

} // namespace
