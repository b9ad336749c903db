// Debug text drawn as line segments of the stroke font.
#include "renderer/backend/debug/StrokeFont.h"

#include <cstring>

namespace {

// Turns text into line segments and passes each to the caller's callback, drawing nothing itself.
// R_StrokeText takes the text line by line, measures a line with LineWidth when it must be
// shifted, then walks its glyphs with a pen. This lookup returns null outside the table, and both
// walks skip such characters, so width and drawing agree.
const strokeGlyph_t *Glyph(char c) {
	const int index = static_cast<unsigned char>(c) - STROKE_FONT_FIRST;
	return index >= 0 && index < STROKE_FONT_CHARS ? &strokeFontGlyphs[index] : nullptr;
}

// The advance of the line up to its end or newline.
float LineWidth(const char *text, size_t length) {
	int width = 0;
	for (size_t i = 0; i < length; i++) {
		if (const strokeGlyph_t *glyph = Glyph(text[i])) {
			width += glyph->width;
		}
	}
	return static_cast<float>(width);
}

}  // namespace

void R_StrokeText(const char *text, const axVec3 &origin, float scale, const axMat3 &viewAxis, int align,
	strokeSegment_t segment, void *context) {
	const axVec3 left = viewAxis[1] * scale;
	const axVec3 up = viewAxis[2] * scale;
	axVec3 lineOrigin = origin;
	for (const char *line = text; line != nullptr;) {
		const char *newline = std::strchr(line, '\n');
		const size_t length = newline != nullptr ? static_cast<size_t>(newline - line) : std::strlen(line);
		axVec3 pen = lineOrigin;
		if (align == 1) {
			// The pen starts further left by half the line: 40 units at scale 0.5 move it 10 world
			// units.
			pen += left * (LineWidth(line, length) * 0.5f);
		} else if (align == 2) {
			pen += left * LineWidth(line, length);
		}
		for (size_t i = 0; i < length; i++) {
			const strokeGlyph_t *glyph = Glyph(line[i]);
			if (glyph == nullptr) {
				continue;
			}
			const signed char *points = strokeFontPoints + glyph->firstPoint * 2;
			for (int p = 0; p + 1 < glyph->numPoints; p++) {
				const signed char *a = points + p * 2;
				const signed char *b = a + 2;
				// A lift breaks both the segment ending at it and the one starting from it.
				if (a[0] == -1 || b[0] == -1) {
					continue;
				}
				// Font x grows to the right, hence the minus on left.
				const axVec3 start = pen - static_cast<float>(a[0]) * left + static_cast<float>(a[1]) * up;
				const axVec3 end = pen - static_cast<float>(b[0]) * left + static_cast<float>(b[1]) * up;
				segment(start, end, context);
			}
			pen -= left * static_cast<float>(glyph->width);
		}
		lineOrigin -= viewAxis[2] * (STROKE_FONT_LINE_HEIGHT * scale);
		// A null line ends the loop, so null text draws nothing.
		line = newline != nullptr ? newline + 1 : nullptr;
	}
}
