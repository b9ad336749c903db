// The game as a player plays it, hands on the keyboard and the mouse: the
// engine starts with the arguments given, its first frames run, then the
// script's lines act, one each, every event pushed into the media library's
// queue as the window would deliver it.
//   vorn3_play_user <engine arguments...> <script>
// Lines:
//   frames <n>            runs n frames
//   tics <n>              runs frames until n tics of real time have passed
//                         (a network client, paced by the clock, walks as far
//                         however slow its frames)
//   key <sym> down|up     a key by its SDL symbol number
//   motion <dx> <dy>      the mouse moved by so many counts
//   button <n> down|up    a mouse button, 1 the left
//   console <line>        a console line, run in the next frame
// The script's end runs "quit", which ends the process from within a frame.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/Paths.h"
#include "tests/support/SdlEvents.h"

namespace {

constexpr int SETTLE_FRAMES = 30;

// One line of the script; false for one it does not know.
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
		for (int i = 0; i < n; i++) {
			common->Frame();
		}
	} else if (action == "tics") {
		int n = 0;
		in >> n;
		const int32_t end = com_ticNumber + n;
		while (com_ticNumber - end < 0) {
			common->Frame();
		}
	} else if (action == "key") {
		int sym = 0;
		std::string how;
		in >> sym >> how;
		axSdlEvents::Key(sym, how == "down");
	} else if (action == "motion") {
		int dx = 0, dy = 0;
		in >> dx >> dy;
		axSdlEvents::MouseMotion(dx, dy);
	} else if (action == "button") {
		int button = 0;
		std::string how;
		in >> button >> how;
		axSdlEvents::MouseButton(button, how == "down");
	} else if (action == "console") {
		std::string rest;
		std::getline(in, rest);
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, (rest + "\n").c_str());
	} else {
		return false;
	}
	return true;
}

} // namespace

int main(int argc, char **argv) {
	if (argc < 2) {
		std::fprintf(stderr, "usage: vorn3_play_user <engine arguments...> <script>\n");
		return 2;
	}
	std::ifstream script(argv[argc - 1]);
	if (!script) {
		std::fprintf(stderr, "vorn3_play_user: cannot read %s\n", argv[argc - 1]);
		return 2;
	}
	Sys_SetExecutablePath(argv[0]);
	setenv("LC_ALL", "C", 1);
	common->Init(argc - 2, argv + 1);
	for (int i = 0; i < SETTLE_FRAMES; i++) {
		common->Frame();
	}
	std::string line;
	while (std::getline(script, line)) {
		if (!RunLine(line)) {
			std::fprintf(stderr, "vorn3_play_user: unknown action: %s\n", line.c_str());
			return 2;
		}
	}
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
	while (true) {
		common->Frame();
	}
}
