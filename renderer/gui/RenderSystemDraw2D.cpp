// The render system's 2-D calls: colour, stretched pictures and triangles,
// and the small and big console fonts with their colour escapes.
#include <cstdint>

#include "lib/core/Str.h"
#include "renderer/GLConfig.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/scene/RenderDemo.h"

namespace {

// Colours, pictures and triangles are handed on to guiDrawModel, which collects them for later
// drawing. Text takes the same path: DrawStringExt walks a string, turns colour escapes into
// SetColor4 calls and sends each other character through DrawChar, which draws it as one stretched
// picture. The font is a grid of 16 by 16 characters, so a cell is 1/16 of the texture. Demo
// recording writes guiDrawModel, while playback draws a separate model, demoGuiDrawModel.
constexpr float CHAR_CELL = 0.0625f;

// One 16 x 16 cell of the font drawn width wide and 16 high.
void DrawChar(axRenderSystem *renderer, int x, int y, int ch, int width, const axMaterial *material) {
	// Keeps the cell inside the font for a negative or large code: -1 becomes 255.
	ch &= 255;
	// At y -16 the character's lower edge just touches the top of the screen, so anything higher
	// cannot show.
	if (ch == ' ' || y < -16) {
		return;
	}
	// The low four bits pick the column and the high four the row: 'A' is 65, column 1 and row 4,
	// so its cell starts at 0.0625, 0.25.
	const float column = (ch & 15) * CHAR_CELL;
	const float row = (ch >> 4) * CHAR_CELL;
	renderer->DrawStretchPic(x, y, width, 16, column, row, column + CHAR_CELL, row + CHAR_CELL, material);
}

// A text of one character size; colour escapes change the colour unless
// forceColor.
void DrawStringExt(int x, int y, const char *text, const float *setColor, bool forceColor, int advance,
	void (axRenderSystemLocal::*drawChar)(int, int, int, const axMaterial *), const axMaterial *material) {
	renderSystemLocal.SetColor4(setColor[0], setColor[1], setColor[2], setColor[3]);
	for (const char *s = text; *s;) {
		if (axStr::IsColor(s)) {
			if (!forceColor) {
				// '0' goes back to the caller's colour. Other codes replace red, green and blue
				// but keep the caller's alpha, so a fading text fades as a whole.
				if (s[1] == '0') {
					renderSystemLocal.SetColor4(setColor[0], setColor[1], setColor[2], setColor[3]);
				} else {
					const axVec4 &color = axStr::ColorForIndex(s[1]);
					renderSystemLocal.SetColor4(color.x, color.y, color.z, setColor[3]);
				}
			}
			// An escape is two characters that take no room on screen, and it is skipped under
			// forceColor too, or it would be drawn as text.
			s += 2;
			continue;
		}
		(renderSystemLocal.*drawChar)(x, y, static_cast<unsigned char>(*s), material);
		x += advance;
		s++;
	}
	// The colour is left white, not as it was before the call, so a caller with its own colour
	// must set it again.
	renderSystemLocal.SetColor4(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void axRenderSystemLocal::SetColor(const axVec4 &rgba) {
	guiDrawModel->SetColor(rgba.x, rgba.y, rgba.z, rgba.w);
}

void axRenderSystemLocal::SetColor4(float r, float g, float b, float a) {
	guiDrawModel->SetColor(r, g, b, a);
}

void axRenderSystemLocal::DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
	const axMaterial *material) {
	guiDrawModel->DrawStretchPic(x, y, w, h, s1, t1, s2, t2, material);
}

void axRenderSystemLocal::DrawStretchPicVerts(const axDrawVert *verts, int numVerts, const int *indexes,
	int numIndexes, const axMaterial *material, bool clip, float minX, float minY, float maxX, float maxY) {
	// The cast below reads the caller's ints in place, which needs both types to be the same size.
	static_assert(sizeof(int) == sizeof(int32_t), "GUI indexes are 32 bits");
	guiDrawModel->DrawStretchPicVerts(verts, numVerts, reinterpret_cast<const int32_t *>(indexes), numIndexes,
		material, clip, minX, minY, maxX, maxY);
}

void axRenderSystemLocal::DrawStretchTri(const axVec2 &p1, const axVec2 &p2, const axVec2 &p3, const axVec2 &t1,
	const axVec2 &t2, const axVec2 &t3, const axMaterial *material) {
	guiDrawModel->DrawStretchTri(p1, p2, p3, t1, t2, t3, material);
}

void axRenderSystemLocal::DrawSmallChar(int x, int y, int ch, const axMaterial *material) {
	DrawChar(this, x, y, ch, 8, material);
}

void axRenderSystemLocal::DrawBigChar(int x, int y, int ch, const axMaterial *material) {
	DrawChar(this, x, y, ch, 16, material);
}

// The advance equals the character width, 8 here and 16 for the big font. A newline gets no
// special treatment: it goes to the character drawing like any other code.
void axRenderSystemLocal::DrawSmallStringExt(int x, int y, const char *text, const float *color, bool forceColor,
	const axMaterial *material) {
	DrawStringExt(x, y, text, color, forceColor, 8, &axRenderSystemLocal::DrawSmallChar, material);
}

void axRenderSystemLocal::DrawBigStringExt(int x, int y, const char *text, const float *color, bool forceColor,
	const axMaterial *material) {
	DrawStringExt(x, y, text, color, forceColor, 16, &axRenderSystemLocal::DrawBigChar, material);
}

void axRenderSystemLocal::WriteDemoPics() {
	// A null demo means there is nothing to record to, and the model is left unwritten.
	if (axDemoFile *demo = R_BeginDemoRecord(DC_GUI_MODEL)) {
		guiDrawModel->WriteToDemo(demo);
	}
}

void axRenderSystemLocal::DrawDemoPics() {
	if (!glConfig.isInitialized) {
		return;
	}
	demoGuiDrawModel->EmitFullScreen();
}
