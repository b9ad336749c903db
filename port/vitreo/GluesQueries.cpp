// GLUT's option, state and device queries by their numeric codes.
#include "port/vitreo/Glues.h"
#include "port/vitreo/NativeWindow.h"

namespace vitreo {

// Maps numeric codes to the emulation's globals: glutSetOption writes them, and the get functions
// return either a stored value or a fixed answer. Values set here are the ones that window
// creation, the close handling and game mode use later. Unknown codes change nothing, and
// glutSetOption ends in an assertion if the emulation wasn't initialised.
void glutSetOption(int32_t code, int32_t value) {
	gluesAssertInitialised();
	switch (code) {
	case 500:
		gluWinPositionX = value;
		break;
	case 501:
		gluWinPositionY = value;
		break;
	case 502:
		gluWindowWidth = value;
		break;
	case 503:
		gluWindowHeight = value;
		break;
	case 504:
		gluDisplayMode = value;
		break;
	case 505:
		gluCloseAction = value;
		break;
	case 509:
		// Only 1 switches it on; setting 2 reads back as 0.
		gluContextOption = value == 1 ? 1 : 0;
		break;
	default:
		gluDebugLine("glutSetOption(): missing enum handle %i\n", code);
		break;
	}
}

int32_t gluesGet(int32_t code) {
	switch (code) {
	case 104:
	case 115:
	case 116:
		return 1;
	case 106:
		return 24;
	case 114:
		return 8;
	case 124:
		return gluesLoopActive != 0 ? 1 : 0;
	case 505:
		return gluCloseAction;
	case 508:
		return 20503;
	case 509:
		return gluContextOption != 0 ? 1 : 0;
	case 700:
		// Keeps the low 32 bits of the elapsed time, so the result turns negative after 2147483647
		// ms, about 24.8 days.
		return static_cast<int32_t>(static_cast<uint32_t>(gluElapsedMillis()));
	default:
		return 0;
	}
}

int32_t glutDeviceGet(int32_t code) {
	switch (code) {
	case 600:
	case 601:
	case 611:
	case 612:
	case 613:
	case 615:
		return 1;
	case 605:
		return 3;
	case 614:
		return 8;
	default:
		// Codes from 600 to 616 without a case, such as 603, give 0 silently; 620 gives 0 and a
		// debug line.
		if (code < 600 || code > 616) {
			gluDebugLine("glutDeviceGet(): missing enum handle %d\n", code);
		}
		return 0;
	}
}

int32_t glutGameModeGet(int32_t code) {
	gluDebugLine("W/glutGameModeGet\n");
	switch (code) {
	case 0:
		// This query changes state: the flag stays set until glutLeaveGameMode or gluesInitContext
		// clears it.
		gluGameModeActive = 1;
		return 1;
	case 1:
	case 6:
		return 1;
	case 2:
		return gluWindowWidth;
	case 3:
		return gluWindowHeight;
	case 4:
		return gluGameModeDepth;
	case 5:
		return gluGameModeRefresh;
	default:
		gluDebugLine("glutGameModeGet() Unknown gamemode get: %d\n", code);
		// Unknown codes give -1 here, not the 0 of the other queries.
		return -1;
	}
}

int gluesWindowValid() {
	return 1;
}

void gluesMarkRequest() {
	gluesAssertInitialised();
	gluRequestMarked = 1;
}

void gluesIgnoreKeyRepeat(int32_t flag) {
	gluKeyRepeatIgnored = flag != 0 ? 1 : 0;
}

}
