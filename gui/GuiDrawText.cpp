// The GUI's text: fonts by size, measures, wrapped and aligned lines,
// colour escapes and the blinking cursor.
#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "gui/GuiDrawContext.h"
#include "lib/math/Math.h"
#include "framework/services/RenderSystem.h"

// Turns text into textured glyph quads and into integer measures in virtual units. Drawing and
// measuring alike first clamp the scale, then let SelectFontSize point sizeFont at the active
// font's small, medium or large glyphs, so both need an active font. DrawTextInRect splits text
// into lines and hands each one to DrawTextAt, which clips, scales and draws it glyph by glyph.
// The font records are shared by all contexts, and selecting a size rewrites the maximum measures
// kept in them.
axCVar gui_smallFontLimit("gui_smallFontLimit", "0.30", CVAR_GUI | CVAR_ARCHIVE, "");
axCVar gui_mediumFontLimit("gui_mediumFontLimit", "0.60", CVAR_GUI | CVAR_ARCHIVE, "");

axList<axGuiFont *> axGuiDrawContext::fonts(16);
axGuiDrawContext::fontOwner_t axGuiDrawContext::fontOwner;

axGuiDrawContext::fontOwner_t::~fontOwner_t() { FreeFonts(); }

namespace {

// A "^" before anything but the end, a blank or character 0x20's twins.
bool IsColorEscape(const char *text) { return text[0] == '^' && (text[1] & ~0x20) != 0; }

// Cursors blink on for 16 tics and off for 16.
bool CursorBlinksOn() { return (com_ticNumber & 16) == 0; }

// NaN fails both comparisons and so reaches the last line, where it becomes 0; infinities are
// caught by the limits.
float TextScale(float scale) {
	if (scale > MAX_TEXT_SCALE) {
		return MAX_TEXT_SCALE;
	}
	if (scale < -MAX_TEXT_SCALE) {
		return -MAX_TEXT_SCALE;
	}
	return std::isnan(scale) ? 0.0f : scale;
}

// A measure in virtual units as an integer, held far enough inside the int
// range that callers may add a line's worth of them (a font's own glyph
// sizes are not bounded).
constexpr int MAX_TEXT_MEASURE = 1 << 20;

// Fractions are cut toward zero, so 7.9 units measure 7. The range is tested on the float, because
// converting one beyond int's range is undefined.
int MeasureToInt(float units) {
	if (units > static_cast<float>(MAX_TEXT_MEASURE)) {
		return MAX_TEXT_MEASURE;
	}
	if (units < -static_cast<float>(MAX_TEXT_MEASURE)) {
		return -MAX_TEXT_MEASURE;
	}
	return axMath::TruncateToInt(units);
}

} // namespace

void axGuiDrawContext::FreeFonts() {
	for (int i = 0; i < fonts.Num(); i++) {
		delete fonts[i];
	}
	// Emptying the list means a second call, such as the one at static destruction, finds nothing
	// left to delete.
	fonts.Clear();
}

void axGuiDrawContext::LoadFonts() {
	fonts.SetGranularity(1);
	fontLanguage = cvarSystem->GetCVarString("sys_lang");
	// These four languages share the English font directory; any other value of sys_lang is used
	// as the directory name itself.
	if (fontLanguage == "french" || fontLanguage == "german" || fontLanguage == "spanish" ||
		fontLanguage == "italian") {
		fontLanguage = "english";
	}
	// In an empty list this font gets index 0, the one SelectFont falls back to.
	FindOrRegisterFont("fonts");
}

// Fonts are matched by the name passed in, ignoring case, so asking again returns the old index
// without loading. A new font needs fontLanguage, which LoadFonts sets first; failure returns -1.
int axGuiDrawContext::FindOrRegisterFont(const char *name) {
	for (int i = 0; i < fonts.Num(); i++) {
		if (!axStr::CompareNoCase(fonts[i]->name, name)) {
			return i;
		}
	}
	axStr directory(name);
	// With the language "english", the name "fonts" becomes the directory "fonts/english". The
	// record keeps the plain name, which is what the search above compares.
	directory.Replace("fonts", axStr::FormatRotating("fonts/%s", fontLanguage.Text()));
	axGuiFont *font = new axGuiFont();
	const int index = fonts.Append(font);
	if (renderSystem->RegisterFont(directory.Text(), *font)) {
		axStr::Copynz(font->name, name, sizeof(font->name));
		return index;
	}
	axLib::common->Printf("Could not register font %s [%s]\n", name, directory.Text());
	return -1;
}

// An index out of range selects font 0, and an empty list leaves the selection as it was. sizeFont
// still points into the previous font until SelectFontSize runs, which the text methods do before
// using it.
void axGuiDrawContext::SelectFont(int index) {
	if (index < 0 || index >= fonts.Num()) {
		index = 0;
	}
	if (index < fonts.Num()) {
		activeFont = fonts[index];
	}
}

// Both limits are exclusive: with 0.30 and 0.60, a scale of 0.30 takes the small glyphs, 0.60 the
// medium and 0.61 the large. The chosen size's maxima are copied into the font for MaxGlyphWidth
// and MaxGlyphHeight, so those select a size before reading them.
void axGuiDrawContext::SelectFontSize(float scale) {
	if (!activeFont) {
		return;
	}
	const float small = gui_smallFontLimit.GetFloat();
	const float medium = gui_mediumFontLimit.GetFloat();
	if (scale > small && scale > medium) {
		sizeFont = &activeFont->large;
		activeFont->maxHeight = activeFont->maxHeightLarge;
		activeFont->maxWidth = activeFont->maxWidthLarge;
	} else if (scale > small) {
		sizeFont = &activeFont->medium;
		activeFont->maxHeight = activeFont->maxHeightMedium;
		activeFont->maxWidth = activeFont->maxWidthMedium;
	} else {
		sizeFont = &activeFont->small;
		activeFont->maxHeight = activeFont->maxHeightSmall;
		activeFont->maxWidth = activeFont->maxWidthSmall;
	}
}

void axGuiDrawContext::DrawTextCursor(float x, float y, float scale) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!sizeFont) {
		return;
	}
	// Character 95 is the underscore, 124 the vertical bar. The cursor is drawn in whatever colour
	// the render system holds, so callers set it beforehand.
	const axGuiGlyph &glyph = sizeFont->glyphs[overstrike ? 95 : 124];
	const float s = scale * sizeFont->glyphScale;
	float gx = x;
	float gy = y - glyph.top * s;
	float w = glyph.imageWidth * s;
	float h = glyph.imageHeight * s;
	float s1 = glyph.s1, t1 = glyph.t1, s2 = glyph.s2, t2 = glyph.t2;
	if (ClipToStack(&gx, &gy, &w, &h, &s1, &t1, &s2, &t2)) {
		return;
	}
	ScaleToScreen(&gx, &gy, &w, &h);
	DrawQuad(gx, gy, w, h, s1, t1, s2, t2, glyph.material);
}

void axGuiDrawContext::DrawTextCursorBlinking(float x, float y, float scale) {
	if (CursorBlinksOn()) {
		DrawTextCursor(x, y, scale);
	}
}

// y is the baseline, and each glyph's quad starts its own top above it. The result counts the
// bytes consumed, colour escapes included; limit counts bytes too, and 0 or less means no limit.
int axGuiDrawContext::DrawTextAt(float x, float y, float scale, const axVec4 &color, const char *text, float adjust,
	int limit, int cursorPos) {
	if (!text || color.w == 0.0f) {
		return 0;
	}
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!sizeFont) {
		return 0;
	}
	const float s = scale * sizeFont->glyphScale;
	renderSystem->SetColor(color);
	int n = static_cast<int>(strlen(text));
	if (limit > 0 && limit < n) {
		n = limit;
	}
	int i = 0;
	while (text[i] && i < n) {
		if (IsColorEscape(text + i)) {
			// "^0" returns to the caller's colour. The caller's alpha is kept in either case, so
			// faded text stays evenly faded across colour changes.
			axVec4 newColor = text[i + 1] == '0' ? color : axStr::ColorForIndex(text[i + 1]);
			newColor.w = color.w;
			// An escape does not advance x, so a cursor inside it is set back by part of a caret's
			// width to show which byte it is on: 0.4 for the caret, 0.2 for the character after
			// it.
			const float caretStep = sizeFont->glyphs['^'].advance * s + adjust;
			if (cursorPos == i) {
				DrawTextCursorBlinking(x - 0.4f * caretStep, y, scale);
				renderSystem->SetColor(newColor);
			} else if (cursorPos == i + 1) {
				renderSystem->SetColor(newColor);
				DrawTextCursorBlinking(x - 0.2f * caretStep, y, scale);
			} else {
				renderSystem->SetColor(newColor);
			}
			i += 2;
			continue;
		}
		const axGuiGlyph &glyph = sizeFont->glyphs[static_cast<unsigned char>(text[i])];
		float gx = x;
		float gy = y - glyph.top * s;
		float w = glyph.imageWidth * s;
		float h = glyph.imageHeight * s;
		float s1 = glyph.s1, t1 = glyph.t1, s2 = glyph.s2, t2 = glyph.t2;
		// A glyph that is clipped away entirely is not drawn but still advances x, so the glyphs
		// after it keep their places.
		if (!ClipToStack(&gx, &gy, &w, &h, &s1, &t1, &s2, &t2)) {
			ScaleToScreen(&gx, &gy, &w, &h);
			DrawQuad(gx, gy, w, h, s1, t1, s2, t2, glyph.material);
		}
		if (cursorPos == i) {
			DrawTextCursorBlinking(x, y, scale);
		}
		x += glyph.advance * s + adjust;
		i++;
	}
	// The loop draws the cursor only at characters it visits; this covers the position after the
	// last one.
	if (cursorPos == n) {
		DrawTextCursorBlinking(x, y, scale);
	}
	return i;
}

// The result is not what was drawn but how many of the widest glyphs, each with one unit of
// spacing, fit the width: 200 units with a widest glyph of 9 give 20.
int axGuiDrawContext::DrawTextInRect(const char *text, float scale, int align, const axVec4 &color,
	const axRectangle &rect, bool wrap, int cursorPos, bool measureOnly, axList<int> *lineStarts, int limit) {
	scale = TextScale(scale);
	// These two calls also select the size that sizeFont refers to below.
	const int step = MaxGlyphWidth(scale) + 1;
	const int lineHeight = MaxGlyphHeight(scale);
	if (!measureOnly && (!text || !text[0])) {
		if (cursorPos == 0) {
			renderSystem->SetColor(color);
			DrawTextCursorBlinking(rect.x, rect.y + lineHeight, scale);
		}
		return step > 0 ? axMath::TruncateToInt(rect.w / static_cast<float>(step)) : 0;
	}
	float y = rect.y + lineHeight;
	// Entries are byte offsets into text, appended without clearing the list. Measuring records
	// the first line even for empty text, while drawing empty text has already returned.
	if (lineStarts) {
		lineStarts->Append(0);
	}
	if (!text || !sizeFont) {
		return step > 0 ? axMath::TruncateToInt(rect.w / static_cast<float>(step)) : 0;
	}
	const float glyphScale = scale * sizeFont->glyphScale;
	char buffer[TEXT_LINE_BUFFER];
	const char *p = text;
	const char *resume = text;
	int drawnCount = 0;
	while (true) {
		int n = 0;
		float width = 0.0f;
		int breakIndex = 0;
		int breakWidth = 0;
		bool overflow = false;
		p = resume;
		const char *read = p;
		while (true) {
			const char c = *read;
			if (c == '\0' || c == '\n' || c == '\r') {
				const char *after = read;
				if (c != '\0') {
					after++;
					if ((c == '\n' && *after == '\r') || (c == '\r' && *after == '\n')) {
						after++;
					}
				}
				breakWidth = MeasureToInt(width);
				resume = after;
				breakIndex = n;
				break;
			}
			// The line buffer ends a line at its capacity, as a rectangle edge would.
			if (width > rect.w || n >= TEXT_LINE_BUFFER - 1) {
				// With no blank to break at, the line is cut before the current character, which
				// starts the next line.
				if (n > 0 && breakIndex == 0) {
					breakIndex = n;
					breakWidth = MeasureToInt(width);
					resume = read;
				}
				overflow = true;
				break;
			}
			// The latest blank is remembered as the break. It belongs to neither line, and the
			// width noted here leaves it out of the alignment.
			if (wrap && (c == ' ' || c == '\t')) {
				breakIndex = n;
				resume = read + 1;
				breakWidth = MeasureToInt(width);
			}
			buffer[n] = c;
			const bool escapePart = c == '^' || (n > 0 && buffer[n - 1] == '^');
			n++;
			if (!escapePart) {
				width += sizeFont->glyphs[static_cast<unsigned char>(c)].advance * glyphScale;
			}
			read++;
		}
		float x;
		if (align == 2) {
			x = rect.x + rect.w - breakWidth;
		} else if (align == 1) {
			x = rect.x + (rect.w - breakWidth) * 0.5f;
		} else {
			x = rect.x;
		}
		if (!(!wrap && breakIndex == 0)) {
			n = breakIndex;
		}
		buffer[n] = '\0';
		int lineCursor;
		int nextCursor;
		// cursorPos is relative to the current line and is rebased for the next. In "abc\ndef"
		// position 5 becomes 5 - (3 + 1) = 1, the "e"; position 3 is drawn at the end of "abc".
		if (breakIndex > cursorPos) {
			lineCursor = cursorPos;
			nextCursor = -1;
		} else if (overflow && breakIndex == n) {
			lineCursor = cursorPos + 1;
			nextCursor = cursorPos - breakIndex;
		} else {
			lineCursor = cursorPos;
			nextCursor = cursorPos - (breakIndex + 1);
		}
		if (!measureOnly) {
			drawnCount += DrawTextAt(x, y, scale, color, buffer, 0.0f, 0, lineCursor);
		}
		cursorPos = nextCursor;
		// A line that consumed nothing (a rectangle narrower than nothing)
		// would repeat for ever.
		if (!wrap || (limit != 0 && limit < drawnCount) || *resume == '\0' || resume == p) {
			break;
		}
		y += lineHeight + 5;
		// Drawing stops once the next baseline lies below the rectangle; measuring goes on, so
		// lineStarts covers the whole text.
		if (!measureOnly && y > rect.y + rect.h) {
			break;
		}
		if (lineStarts) {
			lineStarts->Append(static_cast<int>(resume - text));
		}
	}
	return step > 0 ? axMath::TruncateToInt(rect.w / static_cast<float>(step)) : 0;
}

int axGuiDrawContext::GlyphWidth(int c, float scale) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!sizeFont) {
		return 0;
	}
	// The mask turns a negative char into its table index: -28 becomes 228.
	return MeasureToInt(sizeFont->glyphs[c & 255].advance * scale * sizeFont->glyphScale);
}

int axGuiDrawContext::TextWidth(const char *text, float scale, int limit) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!text || !sizeFont) {
		return 0;
	}
	int n = static_cast<int>(strlen(text));
	if (limit > 0 && limit < n) {
		n = limit;
	}
	float width = 0.0f;
	for (int i = 0; i < n; i++) {
		if (IsColorEscape(text + i)) {
			i++;
			continue;
		}
		width += sizeFont->glyphs[static_cast<unsigned char>(text[i])].advance;
	}
	// Scaling the sum once truncates only once: three glyphs of 7.6 units measure 22, where adding
	// GlyphWidth results gives 21.
	return MeasureToInt(width * scale * sizeFont->glyphScale);
}

// Here limit counts visible characters only, unlike TextWidth, where the bytes of an escape count
// too.
int axGuiDrawContext::TextHeight(const char *text, float scale, int limit) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!text || !text[0] || !sizeFont) {
		return 0;
	}
	float height = 0.0f;
	int counted = 0;
	for (const char *p = text; *p; p++) {
		if (IsColorEscape(p)) {
			p++;
			continue;
		}
		if (limit > 0 && counted >= limit) {
			break;
		}
		const float h = static_cast<float>(sizeFont->glyphs[static_cast<unsigned char>(*p)].height);
		if (h > height) {
			height = h;
		}
		counted++;
	}
	return MeasureToInt(height * scale * sizeFont->glyphScale);
}

int axGuiDrawContext::MaxGlyphWidth(float scale) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!activeFont || !sizeFont) {
		return 0;
	}
	return MeasureToInt(activeFont->maxWidth * scale * sizeFont->glyphScale);
}

int axGuiDrawContext::MaxGlyphHeight(float scale) {
	scale = TextScale(scale);
	SelectFontSize(scale);
	if (!activeFont || !sizeFont) {
		return 0;
	}
	return MeasureToInt(activeFont->maxHeight * scale * sizeFont->glyphScale);
}
