// The type tables' console commands: the class listing, game state files and
// a level saved and loaded again with its state compared.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/framework/TypeInfo.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"

namespace {

// The state file's name: the argument's extension, or that of the default
// name, becomes "gameState.txt". Empty when the name would leave the game's
// folders.
std::string StateFileName(const axCmdArgs &args, const char *command) {
	axStr name = args.Argc() > 1 ? args.Argv(1) : "GameState.txt";
	name.StripFileExtension();
	name += ".gameState.txt";
	if (!IsSafeRelativePath(name.Text())) {
		axLib::common->Printf("%s: '%s' is not a file name below the game folder\n", command, args.Argv(1));
		return "";
	}
	return name.Text();
}

}

void Cmd_ListTypeInfo_f(const axCmdArgs &args) {
	std::vector<const classTypeInfo_t *> classes;
	for (const classTypeInfo_t *info = classTypeInfo; info->typeName; info++) {
		classes.push_back(info);
	}
	if (!axStr::CompareNoCase(args.Argv(1), "size")) {
		std::stable_sort(classes.begin(), classes.end(),
			[](const classTypeInfo_t *a, const classTypeInfo_t *b) { return a->size < b->size; });
	} else {
		std::stable_sort(classes.begin(), classes.end(), [](const classTypeInfo_t *a, const classTypeInfo_t *b) {
			return axStr::CompareNoCase(a->typeName, b->typeName) < 0;
		});
	}
	axLib::common->Printf("%-32s : %-32s size (B)\n", "type name", "super type name");
	for (const classTypeInfo_t *info : classes) {
		axLib::common->Printf("%-32s : %-32s %d\n", info->typeName, info->superType, info->size);
	}
}

void Cmd_WriteGameState_f(const axCmdArgs &args) {
	const std::string name = StateFileName(args, "writeGameState");
	if (!name.empty()) {
		axTypeInfoTools::WriteGameState(name.c_str());
	}
}

void Cmd_CompareGameState_f(const axCmdArgs &args) {
	const std::string name = StateFileName(args, "compareGameState");
	if (!name.empty()) {
		axTypeInfoTools::CompareGameState(name.c_str());
	}
}

// Loads the level, writes its state, saves it, loads the save and compares
// the state loaded with the one written: each difference is a member that
// the save loses. Then the program ends.
void Cmd_TestSaveGame_f(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		gameLocal.Printf("testSaveGame <mapName>\n");
		return;
	}
	const char *map = args.Argv(1);
	// The name goes into command lines: nothing that ends or quotes one.
	if (!IsSafeRelativePath(map) || std::strpbrk(map, ";\"\n\r")) {
		gameLocal.Printf("testSaveGame: '%s' is not a map name\n", map);
		return;
	}
	axStr saveName = axStr("test_") + map;
	saveName.Replace("\\", "_");
	saveName.Replace("/", "_");
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("map %s", map));
	const axStr stateName = saveName + ".gameState.txt";
	axTypeInfoTools::WriteGameState(stateName.Text());
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("saveGame %s", saveName.Text()));
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("loadGame %s", saveName.Text()));
	axTypeInfoTools::CompareGameState(stateName.Text());
	axLib::common->Printf("testSaveGame: %d entities differ after the reload\n", axTypeInfoTools::NumStateDifferences());
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "quit");
}
