// The script tests' fixture: a program that compiles texts.
#include "tests/game/script/ScriptTest.h"

#include <cstring>

#include "game/script/Script_Opcodes.h"

// Compiles script texts into the fixture's program and turns the outcome into strings that tests
// can compare. SetUp adds these definitions to the memory file system before it begins the
// compile. A failed console text yields false and a printed message, while a failed start-up text
// throws, so the two error helpers collect their message differently. Listing walks a compiled
// function's statements and has Operand render the operands of each.
const char *const testScriptDefs = "scriptEvent void wait(float time);\n"
								   "scriptEvent void print(string text);\n"
								   "scriptEvent string getcvar(string name);\n"
								   "scriptEvent float random(float range);\n"
								   "scriptEvent entity getEntity(string name);\n";

void axScriptTest::SetUp() {
	axGameTest::SetUp();
	fs.AddFile("script/vorn_defs.script", testScriptDefs);
	program->BeginCompile();
}

std::string axScriptTest::CompileError(const std::string &text) {
	// Drops earlier output so that the returned message belongs to this compile alone.
	common->Clear();
	if (program->CompileText("console", text.c_str(), true)) {
		return "";
	}
	return common->printed;
}

std::string axScriptTest::CompileFileError(const std::string &text) {
	try {
		program->CompileText("test.script", text.c_str(), false);
	} catch (const axException &err) {
		return err.GetError();
	}
	return "";
}

bool axScriptTest::Compile(const std::string &text) {
	return CompileFileError(text).empty();
}

std::string axScriptTest::Operand(const axVarDef *def, int statement, int first) const {
	if (!def) {
		return "-";
	}
	char text[256];
	// Both conditions are needed: a constant that has a name of its own fails the second and is
	// listed by that name.
	if (def->initialized == axVarDef::initializedConstant && std::strcmp(def->Name(), "<IMMEDIATE>") == 0) {
		switch (def->Kind()) {
		case ev_float: {
			float f;
			std::memcpy(&f, def->value.floatPtr, sizeof(f));
			snprintf(text, sizeof(text), "%g", f);
			return text;
		}
		case ev_vector:
			snprintf(text, sizeof(text), "'%g %g %g'", def->value.vectorPtr[0], def->value.vectorPtr[1],
				def->value.vectorPtr[2]);
			return text;
		case ev_string: return std::string("\"") + def->value.stringPtr + "\"";
		// Jump offsets count from the jumping statement; rebasing them keeps listings independent
		// of where the function lies. Statement 12 with offset 3, in a function starting at 10,
		// gives "->5".
		case ev_jumpoffset: return "->" + std::to_string(statement + def->value.jumpOffset - first);
		case ev_argsize: return "args:" + std::to_string(def->value.argSize);
		case ev_virtualfunction: return "vf:" + std::to_string(def->value.virtualFunction);
		default: return "?";
		}
	}
	if (std::strcmp(def->Name(), "<RESULT>") == 0) {
		return "R@" + std::to_string(def->value.stackOffset);
	}
	return def->Name();
}

std::vector<std::string> axScriptTest::Listing(const char *function) const {
	std::vector<std::string> lines;
	const axScriptFunction *func = program->FindFunction(function);
	if (!func) {
		lines.push_back(std::string("no function ") + function);
		return lines;
	}
	for (int i = func->firstStatement; i < func->firstStatement + func->numStatements; i++) {
		const axScriptStatement &st = program->GetStatement(i);
		lines.push_back(std::string(scriptOpcodes[st.op].opname) + " " + Operand(st.a, i, func->firstStatement) + " " +
			Operand(st.b, i, func->firstStatement) + " " + Operand(st.c, i, func->firstStatement));
	}
	return lines;
}
