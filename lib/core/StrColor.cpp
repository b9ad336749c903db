// The colours of the "^0" to "^9" escapes of a text.
#include "lib/core/Str.h"

#include "lib/core/Color.h"

namespace {

// The colours of the escapes "^0" to "^9"; entries 9 to 15 are black.
constexpr axVec4 axStrColorTable[16] = {
	kColorBlack, kColorRed, kColorGreen, kColorYellow, kColorBlue, kColorCyan, kColorMagenta, kColorWhite,
	kColorMediumGrey, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack, kColorBlack,
};

}

const axVec4 &axStr::ColorForIndex(int i) {
	return axStrColorTable[i & 15];
}
