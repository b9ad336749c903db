// The script tests' fixture: a program of its own over files in memory.
#ifndef VORN3_TESTS_GAME_SCRIPT_SCRIPTTEST_H
#define VORN3_TESTS_GAME_SCRIPT_SCRIPTTEST_H

#include <memory>
#include <string>
#include <vector>

#include "game/script/Script_Compiler.h"
#include "game/script/Script_Program.h"
#include "tests/game/GameTest.h"
#include "tests/support/MemoryFileSystem.h"

// A few built-in functions of threads, declared as the game's definitions
// file declares them.
extern const char *const testScriptDefs;

// A program of its own over a memory file system that holds the default
// definitions file; compiles texts and lists what they became.
class axScriptTest : public axGameTest {
protected:
	void SetUp() override;

	// Compiles a console text; the message printed when it fails.
	std::string CompileError(const std::string &text);
	// Compiles a start-up text; the game error it raises, "" when it compiles.
	std::string CompileFileError(const std::string &text);
	bool Compile(const std::string &text);

	// The statements of a function, one line each: the opcode's display name
	// and the operands (see Operand).
	std::vector<std::string> Listing(const char *function) const;
	// "-" for none; constants by value ("3", "'a b c'", "\"x\"", "->N" as the
	// target's index from the function's first statement, "args:N",
	// "vf:N"); temporaries as "R@offset"; other definitions by name.
	std::string Operand(const axVarDef *def, int statement, int first) const;

	axMemoryFileSystem fs;
	std::unique_ptr<axProgram> program = std::make_unique<axProgram>();
};

#endif
