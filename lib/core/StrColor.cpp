#include "lib/core/Str.h"

#include "lib/math/Vector.h"

namespace {

// The colours of the escapes "^0" to "^9"; entries 9 to 15 are black.
constexpr axVec4 axStrColorTable[16] = {
	axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(1.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 1.0f, 0.0f, 1.0f),
	axVec4(1.0f, 1.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 1.0f, 1.0f), axVec4(0.0f, 1.0f, 1.0f, 1.0f),
	axVec4(1.0f, 0.0f, 1.0f, 1.0f), axVec4(1.0f, 1.0f, 1.0f, 1.0f), axVec4(0.5f, 0.5f, 0.5f, 1.0f),
	axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 0.0f, 1.0f),
	axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 0.0f, 1.0f), axVec4(0.0f, 0.0f, 0.0f, 1.0f),
	axVec4(0.0f, 0.0f, 0.0f, 1.0f),
};

}

const axVec4 &axStr::ColorForIndex(int i) {
	return axStrColorTable[i & 15];
}
