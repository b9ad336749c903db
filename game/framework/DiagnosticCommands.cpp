// reloadScript, testSave and testId, with the placeholder filling that
// keeps a localised string from being read as a format.
#include "game/framework/DiagnosticCommands.h"

#include <string>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameLocal.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"

namespace {

constexpr int MAX_TEXT_PLACEHOLDERS = 3;

// The text with its first three "%s" filled with "<nothing>"; the text is
// never a format, so no other "%" sequence reads an argument.
std::string FillPlaceholders(const char *text) {
	std::string out;
	int filled = 0;
	for (const char *s = text; *s; s++) {
		if (s[0] == '%' && s[1] == 's' && filled < MAX_TEXT_PLACEHOLDERS) {
			out += "<nothing>";
			filled++;
			s++;
		} else {
			out += *s;
		}
	}
	return out;
}

}

// Shuts the map down, compiles every script again and leaves the game
// through its error path, back to the engine's main loop.
void Cmd_ReloadScript_f(const axCmdArgs &) {
	gameLocalObject.MapShutdown();
	gameLocal.program.Startup("script/vorn_main.script");
	gameLocal.Error("Exiting map to reload scripts");
}

void Cmd_TestSave_f(const axCmdArgs &) {
	axFile *file = axLib::fileSystem->OpenFileWrite("test.sav", "fs_savepath");
	if (!file) {
		return;
	}
	gameLocalObject.SaveGame(file);
	axLib::fileSystem->CloseFile(file);
}

void Cmd_TestId_f(const axCmdArgs &args) {
	if (args.Argc() == 1) {
		axLib::common->Printf("usage: testid <string id>\n");
		return;
	}
	std::string id;
	for (int i = 1; i < args.Argc(); i++) {
		id += args.Argv(i);
	}
	if (id.compare(0, 5, "#str_") != 0) {
		id = "#str_" + id;
	}
	const std::string text = FillPlaceholders(axLib::common->GetLanguageDict()->GetString(id.c_str()));
	gameLocal.mpGame.AddChatLine("%s", text.c_str());
}
