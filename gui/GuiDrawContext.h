// The GUI's immediate-mode drawing on its virtual screen.
#ifndef VORN3_GUI_GUIDRAWCONTEXT_H
#define VORN3_GUI_GUIDRAWCONTEXT_H

#include "gui/GuiRect.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/Font.h"

class axCVar;
class axDrawVert;
class axMaterial;

extern axCVar gui_smallFontLimit;
extern axCVar gui_mediumFontLimit;

// Text at this scale already stands far taller than the virtual screen;
// larger scales from a GUI are held to it before glyph measures become
// integers.
constexpr float MAX_TEXT_SCALE = 64.0f;

// The GUI's immediate-mode drawing in a virtual 640 x 480 screen: rectangles,
// materials, text and the cursor become textured quads for the render system,
// clipped by a stack of rectangles and optionally transformed.
class axGuiDrawContext {
public:
	static constexpr int CURSOR_ARROW = 0;
	static constexpr int CURSOR_HAND = 1;
	static constexpr int SCROLLBAR_COUNT = 7;
	static constexpr int TEXT_LINE_BUFFER = 1024;

	axGuiDrawContext();
	axGuiDrawContext(const axGuiDrawContext &) = delete;
	axGuiDrawContext &operator=(const axGuiDrawContext &) = delete;

	void Init();
	void Shutdown();
	bool IsInitialized() const { return initialized; }
	void SetSize(float width, float height);
	void SetAspectCorrection(bool enable);
	void SetTransform(const axVec3 &origin, const axMat3 &matrix);
	void GetTransform(axVec3 &origin, axMat3 &matrix) const;
	void PushClip(const axRectangle &rect) { clipRects.Append(rect); }
	void PushClip(float x, float y, float w, float h) { PushClip(axRectangle(x, y, w, h)); }
	void PopClip();
	void SetCursor(int kind);
	int Cursor() const { return cursor; }
	const axMaterial *ScrollBarMaterial(int slot) const;

	void ScaleToScreen(float *x, float *y, float *w, float *h) const;
	void ScaleToScreenPlain(float *x, float *y, float *w, float *h) const;
	// Cuts the rectangle (and its texture rectangle) to the clip stack; true
	// when nothing is left.
	bool ClipToStack(float *x, float *y, float *w, float *h, float *s1 = nullptr, float *t1 = nullptr,
		float *s2 = nullptr, float *t2 = nullptr) const;

	void DrawQuad(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *material);
	void DrawQuadRotated(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
		const axMaterial *material, float angle);
	void DrawClippedQuad(float x, float y, float width, float height, float scale, float s1, float t1, float s2,
		float t2, const axMaterial *material);
	void DrawMaterial(float x, float y, float w, float h, const axMaterial *material, const axVec4 &color,
		float scalex = 1.0f, float scaley = 1.0f);
	void DrawMaterialRotated(float x, float y, float w, float h, const axMaterial *material, const axVec4 &color,
		float scalex, float scaley, float angle);
	void DrawFilledRect(float x, float y, float w, float h, const axVec4 &color);
	void DrawRect(float x, float y, float w, float h, float size, const axVec4 &color);
	void DrawMaterialFrame(float x, float y, float w, float h, float size, const axMaterial *material,
		const axVec4 &color);
	// Clamps the position to the virtual screen and writes it back.
	void DrawCursor(float *x, float *y, float size);

	// Fonts and text.
	void LoadFonts();
	int FindOrRegisterFont(const char *name);
	void SelectFont(int index);
	void SelectFontSize(float scale);
	void DrawTextCursor(float x, float y, float scale);
	void DrawTextCursorBlinking(float x, float y, float scale);
	int DrawTextAt(float x, float y, float scale, const axVec4 &color, const char *text, float adjust, int limit,
		int cursorPos);
	int DrawTextInRect(const char *text, float scale, int align, const axVec4 &color, const axRectangle &rect,
		bool wrap, int cursorPos = -1, bool measureOnly = false, axList<int> *lineStarts = nullptr, int limit = 0);
	// One character's advance at the scale, in the font the scale selects.
	int GlyphWidth(int c, float scale);
	int TextWidth(const char *text, float scale, int limit);
	int TextHeight(const char *text, float scale, int limit);
	int MaxGlyphWidth(float scale);
	int MaxGlyphHeight(float scale);
	float AspectOffsetX() const { return aspectOffsetX; }
	float AspectOffsetY() const { return aspectOffsetY; }
	static int NumFonts() { return fonts.Num(); }
	static const axGuiFont *FontAt(int index) { return fonts[index]; }

	bool clippingEnabled = false;
	bool overstrike = false;

	static axVec4 colorPurple, colorYellow, colorCyan, colorGreen, colorBlue, colorRed, colorWhite, colorBlack,
		colorNone;

private:
	static void FreeFonts();
	// Sets the colour and clips and scales the rectangle; false when
	// nothing of it is to be drawn.
	bool PlaceRect(float &x, float &y, float &w, float &h, const axVec4 &color);
	// Applies the transform unless it is the identity; true when it did.
	bool TransformVerts(axDrawVert verts[4]) const;

	const axMaterial *cursorMaterials[2] = {};
	const axMaterial *scrollBarMaterials[SCROLLBAR_COUNT] = {};
	const axMaterial *whiteMaterial = nullptr;
	// Records of the font list; held by pointer, so they stay where they are
	// while the list grows.
	axGuiFont *activeFont = nullptr;
	axGuiFontSize *sizeFont = nullptr;
	float xScale = 0.0f;
	float yScale = 0.0f;
	float virtualHeight = 0.0f;
	float virtualWidth = 0.0f;
	int cursor = 0;
	axList<axRectangle> clipRects;
	axStr fontLanguage;
	axMat3 matrix;
	axVec3 origin;
	bool initialized = false;
	float aspectScaleX = 1.0f;
	float aspectScaleY = 1.0f;
	float aspectOffsetX = 0.0f;
	float aspectOffsetY = 0.0f;

	// Every context draws with the same fonts: the manager's Shutdown frees
	// them, and a run that ends without it (an error during start-up) frees
	// them through the owner defined after the list, which static
	// destruction ends before the list.
	struct fontOwner_t {
		~fontOwner_t();
	};
	static axList<axGuiFont *> fonts;
	static fontOwner_t fontOwner;
};

#endif
