// The console command tests' fixture: a level with the game's commands.
#ifndef VORN3_TESTS_GAME_FRAMEWORK_COMMANDSTEST_H
#define VORN3_TESTS_GAME_FRAMEWORK_COMMANDSTEST_H

#include <string>

#include "framework/CmdSystem.h"
#include "game/framework/GameCommands.h"

// A level fixture with the game's console commands registered; Run
// executes a command line at once and gives what it printed.
template <class Level> class axCommandsTest : public Level {
protected:
	void SetUp() override {
		Level::SetUp();
		InitGameConsoleCommands();
	}
	void TearDown() override {
		ShutdownGameConsoleCommands();
		Level::TearDown();
	}
	std::string Run(const char *line) {
		this->common->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
		return this->common->printed;
	}
};

#endif
