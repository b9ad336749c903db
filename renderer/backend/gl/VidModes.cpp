// The video modes in size order, the menu's choices of them, and
// "listModes".
#include "renderer/backend/gl/VidModes.h"

#include <cstdlib>

#include "framework/Common.h"
#include "lib/core/Str.h"

// Holds the table of video modes and derives from it a list in size order and two
// semicolon-separated strings for the menu. The list sorts pairs of row and index, so a mode keeps
// its table number wherever it lands. Both strings walk that list with the same filter, which
// makes their entries match by position. List and strings are built on first request in static
// storage, and callers get pointers into it.
const axVidMode r_vidModes[NUM_VID_MODES] = {
	{"Mode  0: 320x240", 320, 240},
	{"Mode  1: 400x300", 400, 300},
	{"Mode  2: 512x384", 512, 384},
	{"Mode  3: 640x480", 640, 480},
	{"Mode  4: 720x405", 720, 405},
	{"Mode  5: 720x480", 720, 480},
	{"Mode  6: 720x576", 720, 576},
	{"Mode  7: 800x600", 800, 600},
	{"Mode  8: 960x540", 960, 540},
	{"Mode  9: 960x600", 960, 600},
	{"Mode  10: 960x720", 960, 720},
	{"Mode  11: 1024x576", 1024, 576},
	{"Mode  12: 1024x640", 1024, 640},
	{"Mode  13: 1024x768", 1024, 768},
	{"Mode  14: 1152x864", 1152, 864},
	{"Mode  15: 1280x720", 1280, 720},
	{"Mode  16: 1280x768", 1280, 768},
	{"Mode  17: 1280x960", 1280, 960},
	{"Mode  18: 1280x1024", 1280, 1024},
	{"Mode  19: 1366x768", 1366, 768},
	{"Mode  20: 1440x810", 1440, 810},
	{"Mode  21: 1440x900", 1440, 900},
	{"Mode  22: 1400x1050", 1400, 1050},
	{"Mode  23: 1440x1080", 1440, 1080},
	{"Mode  24: 1600x900", 1600, 900},
	{"Mode  25: 1600x1000", 1600, 1000},
	{"Mode  26: 1680x1050", 1680, 1050},
	{"Mode  27: 1600x1200", 1600, 1200},
	{"Mode  28: 1920x1080", 1920, 1080},
	{"Mode  29: 1920x1200", 1920, 1200},
	{"Mode  30: 1920x1440", 1920, 1440},
	{"Mode  31: 2048x1152", 2048, 1152},
	{"Mode  32: 2560x1600", 2560, 1600},
	{"Mode  33: 3200x2400", 3200, 2400},
	{"Mode  34: 3840x2160", 3840, 2160},
	{"Mode  35: 4096x2304", 4096, 2304},
	{"Mode  36: 2880x1800", 2880, 1800},
	{"Mode  37: 2560x1440", 2560, 1440},
};

int R_SortModeBySize(const void *a, const void *b) {
	// The elements are pairs, not table rows, so sizes are read through the mode pointer: row 22
	// (1400x1050) sorts before row 20 (1440x810).
	const axVidMode *ma = static_cast<const vidModeOrder_t *>(a)->mode;
	const axVidMode *mb = static_cast<const vidModeOrder_t *>(b)->mode;
	if (ma->width != mb->width) {
		return ma->width < mb->width ? -1 : 1;
	}
	return ma->height < mb->height ? -1 : ma->height > mb->height ? 1 : 0;
}

const vidModeOrder_t *R_ModeOrder() {
	static vidModeOrder_t order[NUM_VID_MODES] = {};
	// A null first pointer means the list is not built yet.
	if (!order[0].mode) {
		for (int i = 0; i < NUM_VID_MODES; i++) {
			order[i] = {&r_vidModes[i], i};
		}
		qsort(order, NUM_VID_MODES, sizeof(order[0]), R_SortModeBySize);
	}
	return order;
}

namespace {

// "first" and then one entry per mode above row 2 in size order.
void BuildChoiceList(char *list, int size, const char *first, bool labels) {
	list[0] = '\0';
	axStr::Append(list, size, first);
	const vidModeOrder_t *order = R_ModeOrder();
	for (int i = 0; i < NUM_VID_MODES; i++) {
		// The test is on the table row, not the place in the list: rows 0 to 2, up to 512x384, are
		// left out and 35 entries remain.
		if (order[i].index > 2) {
			axStr::Append(list, size,
				labels ? axStr::FormatRotating(";%dx%d", order[i].mode->width, order[i].mode->height)
					   : axStr::FormatRotating(";%d", order[i].index));
		}
	}
}

}

const char *R_ModeChoiceLabels() {
	static char labels[1024];
	if (!labels[0]) {
		// Gives "r_custom*;640x480;720x405" and so on; 9 characters plus 35 entries of at most 10
		// stay well below 1024.
		BuildChoiceList(labels, sizeof(labels), "r_custom*", true);
	}
	return labels;
}

const char *R_ModeChoiceValues() {
	static char values[512];
	if (!values[0]) {
		// The -1 pairs with the "r_custom*" label; the size order shows at the end,
		// ";37;32;36;33;34;35".
		BuildChoiceList(values, sizeof(values), "-1", false);
	}
	return values;
}

void R_ListModes_f(const axCmdArgs &) {
	axLib::common->Printf("\n");
	// Prints in table order, not size order, and includes the three small modes the menu omits.
	for (const axVidMode &mode : r_vidModes) {
		axLib::common->Printf("%s\n", mode.description);
	}
	axLib::common->Printf("\n");
}
