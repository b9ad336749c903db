// The program as a user runs it, with a hand on the mouse: the engine
// starts with the arguments given, and once its first frames have run, the
// mouse is pushed into the top left corner (wherever the window's start put
// it), moved by dx, dy and its left button clicked, each event pushed into
// the media library's queue as the window would deliver it; then "quit"
// ends the process the way the console command does. The same hand answers
// the console command "userClick <x> <y>" at once, for a click that a frame
// waits on (a modal message box): its events are read in order by the next
// frame the engine runs, wherever it runs it.
//   vorn3_gui_user <dx> <dy> <engine arguments...>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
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

void UserClick_f(const axCmdArgs &args) {
	if (args.Argc() != 3) {
		common->Printf("usage: userClick <x> <y>\n");
		return;
	}
	axSdlEvents::MouseMotion(-HOME_MOTION, -HOME_MOTION);
	axSdlEvents::MouseMotion(atoi(args.Argv(1)), atoi(args.Argv(2)));
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, true);
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, false);
}

} // namespace

int main(int argc, char **argv) {
	if (argc < 3) {
		std::fprintf(stderr, "usage: vorn3_gui_user <dx> <dy> <engine arguments...>\n");
		return 2;
	}
	Sys_SetExecutablePath(argv[0]);
	setenv("LC_ALL", "C", 1);
	common->Init(argc - 3, argv + 3);
	// The command line's commands run from the first frame on.
	cmdSystem->AddCommand("userClick", UserClick_f, CMD_FL_SYSTEM, "clicks the left mouse button at a point of the screen");
	Frames(SETTLE_FRAMES);
	axSdlEvents::MouseMotion(-HOME_MOTION, -HOME_MOTION);
	Frames(2);
	axSdlEvents::MouseMotion(atoi(argv[1]), atoi(argv[2]));
	Frames(2);
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, true);
	Frames(2);
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, false);
	Frames(2);
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
	// "quit" ends the process from within a frame.
	while (true) {
		common->Frame();
	}
}
