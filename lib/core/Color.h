// The named colours and the packing of a colour into one 32-bit value.
#ifndef VORN3_LIB_CORE_COLOR_H
#define VORN3_LIB_CORE_COLOR_H

#include <cstdint>

#include "lib/math/Vector.h"

// Named colours (red, green, blue, alpha) that the console, the GUI, the
// renderer and the game draw with. Compile-time values, so they are ready
// before any static object that uses them.
inline constexpr axVec4 kColorBlack(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr axVec4 kColorWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr axVec4 kColorRed(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr axVec4 kColorGreen(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr axVec4 kColorBlue(0.0f, 0.0f, 1.0f, 1.0f);
inline constexpr axVec4 kColorYellow(1.0f, 1.0f, 0.0f, 1.0f);
inline constexpr axVec4 kColorMagenta(1.0f, 0.0f, 1.0f, 1.0f);
inline constexpr axVec4 kColorCyan(0.0f, 1.0f, 1.0f, 1.0f);
inline constexpr axVec4 kColorOrange(1.0f, 0.5f, 0.0f, 1.0f);
inline constexpr axVec4 kColorPurple(0.6f, 0.0f, 0.6f, 1.0f);
inline constexpr axVec4 kColorPink(0.73f, 0.4f, 0.48f, 1.0f);
inline constexpr axVec4 kColorBrown(0.4f, 0.35f, 0.08f, 1.0f);
inline constexpr axVec4 kColorLightGrey(0.75f, 0.75f, 0.75f, 1.0f);
inline constexpr axVec4 kColorMediumGrey(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr axVec4 kColorDarkGrey(0.25f, 0.25f, 0.25f, 1.0f);

// One byte per component: red in the top byte, alpha in the lowest. Each
// component is scaled by 255 and truncated; negative ones give 0 and ones
// above 1 are not clamped (only the low byte is kept).
uint32_t PackColor(const axVec4 &color);
void UnpackColor(uint32_t color, axVec4 &out);
// Red in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
uint32_t PackColor(const axVec3 &color);
void UnpackColor(uint32_t color, axVec3 &out);

#endif
