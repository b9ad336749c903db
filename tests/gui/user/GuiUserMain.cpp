// The program as a user runs it, with a hand on the mouse and the keyboard:
// the engine starts with the arguments given, its first frames run, and
// then the hand acts, each event pushed into the media library's queue as
// the window would deliver it; "quit" ends the process the way the console
// command does.
//   vorn3_gui_user <dx> <dy> <engine arguments...>
// pushes the mouse into the top left corner (wherever the window's start
// put it), moves it by dx, dy and clicks the left button.
//   vorn3_gui_user --script <file> <engine arguments...>
// runs the file's lines instead, one action each:
//   frames <n>                  runs n frames
//   move <x> <y>                puts the mouse at a point of the virtual screen
//   motion <dx> <dy>            moves the mouse by so many counts (a screen
//                               that follows the game's commands, such as
//                               the PDA, takes a frame's motion as one)
//   button <n> down|up          a mouse button (1 left, 3 right)
//   key <sym> down|up           a key by its SDL symbol number
//   type <text>                 the text's characters, each key pressed and
//                               let go in a frame of its own
//   console <line>              a console line, run in the next frame
//   screenshot                  "screenshot" in the next frame
//   state <gui>                 prints "cursor <x> <y>" and "state <key>=<value>"
//                               for every state key of the loaded GUI
// The same hand answers the console commands "userClick <x> <y>" and
// "userKey <sym> [down|up]" at once, for a click that a frame waits on (a
// modal message box) or a key the console cannot type (Escape) or hold
// (the scores key): their events are read in order by the next frame the
// engine runs, wherever it runs it.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/text/CmdArgs.h"
#include "platform/Paths.h"
#include "tests/support/SdlEvents.h"

namespace {

constexpr int SETTLE_FRAMES = 30;
// Farther than any screen: the GUI's cursor stops at its edge.
constexpr int HOME_MOTION = 8000;

void Frames(int count) {
	for (int i = 0; i < count; i++) {
		common->Frame();
	}
}

void MoveTo(int x, int y) {
	axSdlEvents::MouseMotion(-HOME_MOTION, -HOME_MOTION);
	axSdlEvents::MouseMotion(x, y);
}

void UserClick_f(const axCmdArgs &args) {
	if (args.Argc() != 3) {
		common->Printf("usage: userClick <x> <y>\n");
		return;
	}
	MoveTo(atoi(args.Argv(1)), atoi(args.Argv(2)));
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, true);
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, false);
}

// A press and a release, or with "down" or "up" only that: a key held over
// the frames between (the scores key).
void UserKey_f(const axCmdArgs &args) {
	const bool down = args.Argc() == 3 && !strcmp(args.Argv(2), "down");
	const bool up = args.Argc() == 3 && !strcmp(args.Argv(2), "up");
	if (args.Argc() != 2 && !down && !up) {
		common->Printf("usage: userKey <sym> [down|up]\n");
		return;
	}
	if (!up) {
		axSdlEvents::Key(atoi(args.Argv(1)), true);
	}
	if (!down) {
		axSdlEvents::Key(atoi(args.Argv(1)), false);
	}
}

void PrintState(const char *name) {
	axUserInterface *gui = uiManager->FindGui(name, false, false, true);
	if (!gui) {
		std::printf("state: no gui %s\n", name);
		return;
	}
	std::printf("cursor %g %g\n", gui->CursorX(), gui->CursorY());
	const axDict &state = gui->State();
	for (int i = 0; i < state.GetNumKeyVals(); i++) {
		const axKeyValue *kv = state.GetKeyVal(i);
		std::printf("state %s=%s\n", kv->GetKey().Text(), kv->GetValue().Text());
	}
	std::fflush(stdout);
}

// One line of a script; false for one it does not know.
bool RunLine(const std::string &line) {
	std::istringstream in(line);
	std::string action;
	in >> action;
	if (action.empty() || action[0] == '#') {
		return true;
	}
	if (action == "frames") {
		int n = 0;
		in >> n;
		Frames(n);
	} else if (action == "move" || action == "motion") {
		int x = 0, y = 0;
		in >> x >> y;
		if (action == "move") {
			MoveTo(x, y);
		} else {
			axSdlEvents::MouseMotion(x, y);
		}
	} else if (action == "button" || action == "key") {
		int n = 0;
		std::string how;
		in >> n >> how;
		if (action == "button") {
			axSdlEvents::MouseButton(n, how == "down");
		} else {
			axSdlEvents::Key(n, how == "down");
		}
	} else if (action == "type") {
		std::string text;
		std::getline(in >> std::ws, text);
		for (const char c : text) {
			axSdlEvents::Key(c, true, c);
			Frames(1);
			axSdlEvents::Key(c, false, c);
			Frames(1);
		}
	} else if (action == "console") {
		std::string rest;
		std::getline(in, rest);
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, (rest + "\n").c_str());
	} else if (action == "screenshot") {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "screenshot\n");
	} else if (action == "state") {
		std::string name;
		in >> name;
		PrintState(name.c_str());
	} else {
		return false;
	}
	return true;
}

} // namespace

int main(int argc, char **argv) {
	const bool scripted = argc >= 3 && !std::strcmp(argv[1], "--script");
	if (argc < 3) {
		std::fprintf(stderr, "usage: vorn3_gui_user <dx> <dy> | --script <file>, then the engine arguments\n");
		return 2;
	}
	std::ifstream script;
	if (scripted) {
		script.open(argv[2]);
		if (!script) {
			std::fprintf(stderr, "vorn3_gui_user: cannot read %s\n", argv[2]);
			return 2;
		}
	}
	Sys_SetExecutablePath(argv[0]);
	setenv("LC_ALL", "C", 1);
	common->Init(argc - 3, argv + 3);
	// The command line's commands run from the first frame on.
	cmdSystem->AddCommand("userClick", UserClick_f, CMD_FL_SYSTEM, "clicks the left mouse button at a point of the screen");
	cmdSystem->AddCommand("userKey", UserKey_f, CMD_FL_SYSTEM, "presses and lets go a key by its SDL symbol number, or only presses or lets it go");
	Frames(SETTLE_FRAMES);
	if (scripted) {
		std::string line;
		while (std::getline(script, line)) {
			if (!RunLine(line)) {
				std::fprintf(stderr, "vorn3_gui_user: unknown action: %s\n", line.c_str());
				return 2;
			}
		}
	} else {
		MoveTo(0, 0);
		Frames(2);
		axSdlEvents::MouseMotion(atoi(argv[1]), atoi(argv[2]));
		Frames(2);
		axSdlEvents::MouseButton(SDL_BUTTON_LEFT, true);
		Frames(2);
		axSdlEvents::MouseButton(SDL_BUTTON_LEFT, false);
		Frames(2);
	}
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
	// "quit" ends the process from within a frame.
	while (true) {
		common->Frame();
	}
}
