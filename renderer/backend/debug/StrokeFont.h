// The vector font of the debug text.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_STROKEFONT_H
#define VORN3_RENDERER_BACKEND_DEBUG_STROKEFONT_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// The debug text's vector font, characters 32 to 127 of the Roman simplex
// Hershey font: per glyph its points as (x, y) pairs from the pen's place,
// y up from the baseline, a pair of -1 lifting the pen, and its advance.
constexpr int STROKE_FONT_FIRST = 32;
constexpr int STROKE_FONT_CHARS = 96;
// A newline moves down this many units.
constexpr float STROKE_FONT_LINE_HEIGHT = 36.0f;

struct strokeGlyph_t {
	int numPoints;
	int width;
	int firstPoint;
};

extern const strokeGlyph_t strokeFontGlyphs[STROKE_FONT_CHARS];
extern const signed char strokeFontPoints[];

// The segments of the text drawn from the origin facing the view axis
// (its second row the text's left, its third up), scale world units a
// font unit; align 0 left, 1 centred, 2 right, line by line. Characters
// outside the font take no room.
typedef void (*strokeSegment_t)(const axVec3 &start, const axVec3 &end, void *context);
void R_StrokeText(const char *text, const axVec3 &origin, float scale, const axMat3 &viewAxis, int align,
	strokeSegment_t segment, void *context);

#endif
