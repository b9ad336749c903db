// GLUT's game mode over full-screen mode, from its mode string.
#include <cstdio>

#include "port/vitreo/Glues.h"
#include "port/vitreo/NativeWindow.h"

namespace vitreo {

namespace {

// glutEnterGameMode's own record: no callbacks reach it.
LibContext gameModeRecord;

}

// Parses size, depth and refresh rate and stores them for glutEnterGameMode. "800x600:32@60" sets
// all four, while "800x600" fails the first three patterns, matches the fourth and keeps depth 16
// and refresh 72.
void glutGameModeString(const char *text) {
	gluDebugLine("W/glutGameModeString\n");
	// %i also reads hexadecimal and octal, so a leading 0 changes a number: "010" is 8.
	const char *string = text ? text : "";
	int width = 640, height = 480, depth = 16, refresh = 72;
	// The first pattern that fills all its fields is taken; a pattern that
	// fails keeps what it filled.
	const bool parsed = std::sscanf(string, "%ix%i:%i@%i", &width, &height, &depth, &refresh) == 4 ||
		std::sscanf(string, "%ix%i:%i", &width, &height, &depth) == 3 ||
		std::sscanf(string, "%ix%i@%i", &width, &height, &refresh) == 3 ||
		std::sscanf(string, "%ix%i", &width, &height) == 2 || std::sscanf(string, ":%i@%i", &depth, &refresh) == 2 ||
		std::sscanf(string, ":%i", &depth) == 1 || std::sscanf(string, "@%i", &refresh) == 1;
	// A failed parse only prints; the values are still stored below. "800" gives width 800 with
	// the default height 480.
	if (!parsed) {
		gluDebugLine("unable to parse game mode string `%s'\n", string);
	}
	// The position variables carry the size from here to glutEnterGameMode, which copies them into
	// gluWindowWidth and gluWindowHeight.
	gluWinPositionX = width;
	gluDebugLine("W/gluWinPositionX == %d\n", gluWinPositionX);
	gluWinPositionY = height;
	gluDebugLine("W/gluWinPositionY == %d\n", gluWinPositionY);
	gluGameModeDepth = depth;
	gluDebugLine("W/gluGameModeDepth == %d\n", gluGameModeDepth);
	gluGameModeRefresh = refresh;
	gluDebugLine("W/gluGameModeRefresh == %d\n", gluGameModeRefresh);
}

int glutEnterGameMode() {
	// Depths 16, 24 and 32 become 0, 1 and 2; another depth leaves libSettings.bpp as it was.
	switch (gluGameModeDepth) {
	case 16:
		libSettings.bpp = 0;
		gluDebugLine("W/glutEnterGameMode Depth is 16 bits\n");
		break;
	case 24:
		libSettings.bpp = 1;
		gluDebugLine("W/glutEnterGameMode Depth is 24 bits\n");
		break;
	case 32:
		libSettings.bpp = 2;
		gluDebugLine("W/glutEnterGameMode Depth is 32 bits\n");
		break;
	default:
		break;
	}
	gluGameModeEntered = 1;
	gluGameModeFullScreen = 1;
	fullScreenFromCall = 1;
	libSettings.fullscreen = 1;
	FullScreenActivated = 1;
	gluDebugLine("W/glutFullScreen activated!!\n");
	gluWindowSizeSet = 1;
	gluWindowWidth = gluWinPositionX;
	gluWindowHeight = gluWinPositionY;
	// Cleared on each entry so that nothing from an earlier game mode window remains in the
	// record.
	gameModeRecord = LibContext{};
	createNativeWindow(&gameModeRecord, "Glues for Vitreo AmigaOS4 window", gluWindowWidth, gluWindowHeight,
		gluDisplayMode);
	return 1;
}

// Clears flags only: window, size and full-screen settings stay untouched. gluGameModeActive is
// set by glutGameModeGet with code 0, not by glutEnterGameMode.
void glutLeaveGameMode() {
	gluDebugLine("W/glutLeaveGameMode\n");
	gluGameModeEntered = 0;
	gluGameModeFullScreen = 0;
	gluGameModeActive = 0;
	gluDebugLine("W/glutLeaveGameMode restore State !\n");
}

}
