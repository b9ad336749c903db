// Pre-rendered bitmap fonts, their sizes and glyphs.
#ifndef VORN3_RENDERER_FONT_H
#define VORN3_RENDERER_FONT_H

#include <cstdint>

class axMaterial;

// One glyph of a pre-rendered bitmap font.
struct axGuiGlyph {
	int32_t height;
	// Rise above the baseline.
	int32_t top;
	int32_t bottom;
	int32_t pitch;
	// Horizontal step to the next glyph.
	int32_t advance;
	int32_t imageWidth;
	int32_t imageHeight;
	float s1, t1, s2, t2;
	const axMaterial *material;
	char imageName[32];
};

// One point size of a font: a glyph per byte value.
struct axGuiFontSize {
	axGuiGlyph glyphs[256];
	// Multiplies every glyph measure of this size.
	float glyphScale;
	// The glyph file it was loaded from.
	char name[64];
};

// A font in its three sizes (12, 24 and 48 point), filled by the render
// system's RegisterFont and owned by the GUI's font list.
struct axGuiFont {
	axGuiFontSize small;
	axGuiFontSize medium;
	axGuiFontSize large;
	// The selected size's maximums.
	int32_t maxHeight;
	int32_t maxWidth;
	int32_t maxHeightSmall;
	int32_t maxWidthSmall;
	int32_t maxHeightMedium;
	int32_t maxWidthMedium;
	int32_t maxHeightLarge;
	int32_t maxWidthLarge;
	// The name the font was asked for; empty from the loader.
	char name[64];
};

// A glyph file: 256 records of 80 bytes, the float glyph scale and a 64-byte
// name, all little-endian.
constexpr int FONT_GLYPH_RECORD_BYTES = 80;
constexpr int FONT_GLYPH_FILE_BYTES = 256 * FONT_GLYPH_RECORD_BYTES + 4 + 64;
static_assert(FONT_GLYPH_FILE_BYTES == 20548, "a glyph file is 20548 bytes");

// Loads "<fontName>/fontImage_12.dat", "_24" and "_48" into the record and
// finds every glyph's material; false (with a warning) at the first file
// that is missing or not of the exact size, the sizes before it kept.
bool R_RegisterFont(const char *fontName, axGuiFont &out);

#endif
