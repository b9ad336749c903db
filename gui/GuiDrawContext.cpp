// The GUI's drawing context: the clip stack, transforms, aspect correction,
// rectangles, materials and the cursor as quads for the render system.
#include "gui/GuiDrawContext.h"

#include <cmath>

#include "gui/WindowShared.h"
#include "lib/geometry/DrawVert.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"

// Turns rectangles, materials and the cursor into quads of four vertices for the render system. A
// shape usually goes through ClipToStack in the GUI's own units, then ScaleToScreen into the
// virtual screen, then DrawQuad, which applies the matrix and hands the vertices over. Init has to
// come first: it loads the fonts and materials and fills these colours, which are static and so
// shared by all contexts. SetSize, SetAspectCorrection, SetTransform and the clip stack are state
// that later draws use until it is changed.
axVec4 axGuiDrawContext::colorPurple;
axVec4 axGuiDrawContext::colorYellow;
axVec4 axGuiDrawContext::colorCyan;
axVec4 axGuiDrawContext::colorGreen;
axVec4 axGuiDrawContext::colorBlue;
axVec4 axGuiDrawContext::colorRed;
axVec4 axGuiDrawContext::colorWhite;
axVec4 axGuiDrawContext::colorBlack;
axVec4 axGuiDrawContext::colorNone;

namespace {

// A name's position here is its slot in scrollBarMaterials, so the order must match the slots
// callers ask for.
const char *const scrollBarNames[axGuiDrawContext::SCROLLBAR_COUNT] = {
	"ui/assets/scrollbarh.tga",
	"ui/assets/scrollbarv.tga",
	"ui/assets/scrollbar_thumb.tga",
	"ui/assets/scrollbar_right.tga",
	"ui/assets/scrollbar_left.tga",
	"ui/assets/scrollbar_up.tga",
	"ui/assets/scrollbar_down.tga",
};

} // namespace

axGuiDrawContext::axGuiDrawContext() : clipRects(16), origin(0.0f, 0.0f, 0.0f) { matrix.Identity(); }

void axGuiDrawContext::Init() {
	virtualWidth = SCREEN_WIDTH;
	virtualHeight = SCREEN_HEIGHT;
	xScale = 1.0f;
	yScale = 1.0f;
	whiteMaterial = GUI_FindMaterial("guis/assets/white.tga");
	LoadFonts();
	// Needs the fonts loaded just before. Without any font both pointers are null.
	activeFont = fonts.Num() ? fonts[0] : nullptr;
	sizeFont = activeFont ? &activeFont->small : nullptr;
	colorPurple = axVec4(1, 0, 1, 1);
	colorYellow = axVec4(1, 1, 0, 1);
	colorCyan = axVec4(0, 1, 1, 1);
	colorGreen = axVec4(0, 1, 0, 1);
	colorBlue = axVec4(0, 0, 1, 1);
	colorRed = axVec4(1, 0, 0, 1);
	colorWhite = axVec4(1, 1, 1, 1);
	colorBlack = axVec4(0, 0, 0, 1);
	colorNone = axVec4(0, 0, 0, 0);
	cursorMaterials[CURSOR_ARROW] = GUI_FindMaterial("ui/assets/guicursor_arrow.tga");
	cursorMaterials[CURSOR_HAND] = GUI_FindMaterial("ui/assets/guicursor_hand.tga");
	for (int i = 0; i < SCROLLBAR_COUNT; i++) {
		scrollBarMaterials[i] = GUI_FindMaterial(scrollBarNames[i]);
	}
	cursor = CURSOR_ARROW;
	clippingEnabled = true;
	// Edit windows start out typing over the text; the Insert key switches this.
	overstrike = true;
	matrix.Identity();
	origin.Zero();
	aspectScaleX = 1.0f;
	aspectScaleY = 1.0f;
	aspectOffsetX = 0.0f;
	aspectOffsetY = 0.0f;
	initialized = true;
}

// activeFont and sizeFont point at fonts that FreeFonts has released, so both are dropped.
void axGuiDrawContext::Shutdown() {
	clipRects.Clear();
	FreeFonts();
	activeFont = nullptr;
	sizeFont = nullptr;
	initialized = false;
}

// Sets the factors from the GUI's own size to the virtual screen: a GUI twice as wide gets xScale
// 0.5. If either size is 0 there is no division and both factors stay 0, which shrinks what is
// scaled by them to nothing.
void axGuiDrawContext::SetSize(float width, float height) {
	virtualWidth = SCREEN_WIDTH;
	virtualHeight = SCREEN_HEIGHT;
	xScale = 0.0f;
	yScale = 0.0f;
	if (width != 0.0f && height != 0.0f) {
		xScale = virtualWidth / width;
		yScale = virtualHeight / height;
	}
}

void axGuiDrawContext::SetAspectCorrection(bool enable) {
	if (!enable) {
		aspectScaleX = 1.0f;
		aspectScaleY = 1.0f;
		aspectOffsetX = 0.0f;
		aspectOffsetY = 0.0f;
		return;
	}
	const float aspect =
		static_cast<float>(renderSystem->GetScreenWidth()) / static_cast<float>(renderSystem->GetScreenHeight());
	// On a wide screen the GUI is squeezed sideways and centred. At 1920 by 1080 the aspect is
	// 1.778, the scale 0.75 and the offset 80, so x from 0 to 640 lands on 80 to 560 and 320 stays
	// where it is.
	if (aspect > 1.4f) {
		aspectScaleX = 1.3333334f / aspect;
		aspectScaleY = 1.0f;
		aspectOffsetX = (1.0f - aspectScaleX) * 320.0f;
		aspectOffsetY = 0.0f;
	} else if (aspect < 1.24f) {
		// The same for a narrow screen, with bars above and below: aspect 1.0 gives the scale 0.75
		// and the offset 60, so y from 0 to 480 lands on 60 to 420.
		aspectScaleX = 1.0f;
		aspectScaleY = aspect * 0.75f;
		aspectOffsetX = 0.0f;
		aspectOffsetY = (1.0f - aspectScaleY) * 240.0f;
	}
}

// The matrix turns about this origin, and it is applied after scaling, so the origin is in units
// of the virtual screen.
void axGuiDrawContext::SetTransform(const axVec3 &newOrigin, const axMat3 &newMatrix) {
	origin = newOrigin;
	matrix = newMatrix;
}

void axGuiDrawContext::GetTransform(axVec3 &outOrigin, axMat3 &outMatrix) const {
	outOrigin = origin;
	outMatrix = matrix;
}

// Popping an empty stack does nothing.
void axGuiDrawContext::PopClip() {
	if (clipRects.Num()) {
		clipRects.RemoveIndex(clipRects.Num() - 1);
	}
}

void axGuiDrawContext::SetCursor(int kind) {
	// As unsigned a negative kind becomes a huge one, so a single comparison catches both ends and
	// gives the arrow. ScrollBarMaterial does the same and falls back to slot 0.
	cursor = static_cast<unsigned>(kind) > CURSOR_HAND ? CURSOR_ARROW : kind;
}

const axMaterial *axGuiDrawContext::ScrollBarMaterial(int slot) const {
	return scrollBarMaterials[static_cast<unsigned>(slot) >= SCROLLBAR_COUNT ? 0 : slot];
}

// Positions get scale and offset, sizes just the scale. With xScale 1, aspect scale 0.75 and
// offset 80, x 100 becomes 155 and a width of 100 becomes 75. Null pointers are skipped.
void axGuiDrawContext::ScaleToScreen(float *x, float *y, float *w, float *h) const {
	if (x) {
		*x = *x * xScale * aspectScaleX + aspectOffsetX;
	}
	if (y) {
		*y = *y * yScale * aspectScaleY + aspectOffsetY;
	}
	if (w) {
		*w = *w * xScale * aspectScaleX;
	}
	if (h) {
		*h = *h * yScale * aspectScaleY;
	}
}

// Leaves the aspect correction out.
void axGuiDrawContext::ScaleToScreenPlain(float *x, float *y, float *w, float *h) const {
	if (x) {
		*x *= xScale;
	}
	if (y) {
		*y *= yScale;
	}
	if (w) {
		*w *= xScale;
	}
	if (h) {
		*h *= yScale;
	}
}

// Cuts the rectangle by each clip entry from the top of the stack down, and returns true when
// nothing is left to draw. The values are changed in place, in the same units as the clip entries,
// so this has to come before scaling. With clipping off or an empty stack it returns false and
// changes nothing.
bool axGuiDrawContext::ClipToStack(float *x, float *y, float *w, float *h, float *s1, float *t1, float *s2,
	float *t2) const {
	if (!clippingEnabled || clipRects.Num() == 0) {
		return false;
	}
	// The bottom entry is the whole screen; it never cuts.
	for (int c = clipRects.Num() - 1; c > 0; c--) {
		const axRectangle &r = clipRects[c];
		if (*w <= 0.0f || *h <= 0.0f) {
			break;
		}
		// The rectangle before this entry's cut, against which the texture fractions below are
		// taken.
		const float x0 = *x;
		const float y0 = *y;
		const float w0 = *w;
		const float h0 = *h;
		if (r.x > *x) {
			*w -= r.x - *x;
			*x = r.x;
		} else if (r.x + r.w < *x) {
			*x = *y = *w = *h = 0.0f;
		}
		if (r.y > *y) {
			*h -= r.y - *y;
			*y = r.y;
		} else if (r.y + r.h < *y) {
			*x = *y = *w = *h = 0.0f;
		}
		if (*w > r.w || *x + *w > r.x + r.w) {
			*w = r.Right() - *x;
		}
		if (*h > r.h || *y + *h > r.y + r.h) {
			*h = r.Bottom() - *y;
		}
		// Cuts the texture by the same share, so the picture is cropped and not squeezed. A quad
		// at -10, 20 wide, cut at 0 has a = 0.5 and b = 1, so texture 0 to 1 becomes 0.5 to 1.
		// Plain rectangles pass no texture pointers and skip this.
		if (s1 && s2 && t1 && t2 && w0 > 0.0f && h0 > 0.0f) {
			const float a = (*x - x0) / w0;
			const float b = (*x - x0 + *w) / w0;
			const float cc = (*y - y0) / h0;
			const float d = (*y - y0 + *h) / h0;
			// Both old ends are needed for both new ones, so they are saved before either is
			// overwritten.
			const float os1 = *s1;
			const float os2 = *s2;
			const float ot1 = *t1;
			const float ot2 = *t2;
			*s1 = os1 * (1.0f - a) + os2 * a;
			*s2 = os1 * (1.0f - b) + os2 * b;
			*t1 = ot1 * (1.0f - cc) + ot2 * cc;
			*t2 = ot1 * (1.0f - d) + ot2 * d;
		}
	}
	return *w <= 0.0f || *h <= 0.0f;
}

namespace {

void QuadVerts(axDrawVert verts[4], float x, float y, float w, float h, float s1, float t1, float s2, float t2) {
	// The corners run from (x, y) along the top edge and back along the bottom; quadIndexes relies
	// on this order.
	const float xs[4] = {x, x + w, x + w, x};
	const float ys[4] = {y, y, y + h, y + h};
	const float ss[4] = {s1, s2, s2, s1};
	const float ts[4] = {t1, t1, t2, t2};
	for (int i = 0; i < 4; i++) {
		verts[i] = axDrawVert();
		verts[i].xyz = axVec3(xs[i], ys[i], 0.0f);
		verts[i].st = axVec2(ss[i], ts[i]);
		verts[i].normal = axVec3(0.0f, 0.0f, 1.0f);
		verts[i].tangents[0] = axVec3(1.0f, 0.0f, 0.0f);
		verts[i].tangents[1] = axVec3(0.0f, 1.0f, 0.0f);
	}
}

// Two triangles that share the diagonal between corners 0 and 2.
const int quadIndexes[6] = {3, 0, 2, 2, 0, 1};

} // namespace

// Returns false and leaves the vertices alone when the matrix is the identity within the
// tolerance. Normals and tangents are not turned.
bool axGuiDrawContext::TransformVerts(axDrawVert verts[4]) const {
	if (matrix.IsIdentity(0.000001f)) {
		return false;
	}
	for (int i = 0; i < 4; i++) {
		// The position as a row vector times the matrix, about the origin.
		const axVec3 p = verts[i].xyz - origin;
		verts[i].xyz = axVec3(p.x * matrix[0][0] + p.y * matrix[1][0] + p.z * matrix[2][0],
						   p.x * matrix[0][1] + p.y * matrix[1][1] + p.z * matrix[2][1],
						   p.x * matrix[0][2] + p.y * matrix[1][2] + p.z * matrix[2][2]) +
			origin;
	}
	return true;
}

// Takes coordinates of the virtual screen and neither clips nor scales: callers do that first.
void axGuiDrawContext::DrawQuad(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
	const axMaterial *material) {
	axDrawVert verts[4];
	QuadVerts(verts, x, y, w, h, s1, t1, s2, t2);
	const bool transformed = TransformVerts(verts);
	renderSystem->DrawStretchPicVerts(verts, 4, quadIndexes, 6, material, transformed, 0.0f, 0.0f, SCREEN_WIDTH,
		SCREEN_HEIGHT);
}

void axGuiDrawContext::DrawQuadRotated(float x, float y, float w, float h, float s1, float t1, float s2, float t2,
	const axMaterial *material, float angle) {
	axDrawVert verts[4];
	QuadVerts(verts, x, y, w, h, s1, t1, s2, t2);
	TransformVerts(verts);
	// The angle is in radians and turns the quad about the centre of the rectangle passed in,
	// after the matrix has been applied.
	const float cx = x + w * 0.5f;
	const float cy = y + h * 0.5f;
	const float c = cosf(angle);
	const float s = sinf(angle);
	for (int i = 0; i < 4; i++) {
		const float px = verts[i].xyz.x - cx;
		const float py = verts[i].xyz.y - cy;
		verts[i].xyz.x = cx + c * px + s * py;
		verts[i].xyz.y = cy - s * px + c * py;
	}
	renderSystem->DrawStretchPicVerts(verts, 4, quadIndexes, 6, material, angle != 0.0f, 0.0f, 0.0f, SCREEN_WIDTH,
		SCREEN_HEIGHT);
}

void axGuiDrawContext::DrawClippedQuad(float x, float y, float width, float height, float scale, float s1, float t1,
	float s2, float t2, const axMaterial *material) {
	// The scale changes the size, not the position. No colour is set here, so the one set last in
	// the render system holds.
	float w = width * scale;
	float h = height * scale;
	if (ClipToStack(&x, &y, &w, &h, &s1, &t1, &s2, &t2)) {
		return;
	}
	ScaleToScreen(&x, &y, &w, &h);
	DrawQuad(x, y, w, h, s1, t1, s2, t2, material);
}

namespace {

// Texture rectangle of a material drawn at the scales; negative sizes mirror it.
void MirroredTexture(float &w, float &scalex, float &s1, float &s2) {
	// A negative scale turns the sign of the size, so two negatives cancel out. Size -50 with
	// scale 2 gives size 50 and texture 2 to 0, which is mirrored; the position does not move.
	if (scalex < 0.0f) {
		w = -w;
		scalex = -scalex;
	}
	s1 = 0.0f;
	s2 = scalex;
	if (w < 0.0f) {
		w = -w;
		s1 = scalex;
		s2 = 0.0f;
	}
}

} // namespace

void axGuiDrawContext::DrawMaterial(float x, float y, float w, float h, const axMaterial *material,
	const axVec4 &color, float scalex, float scaley) {
	renderSystem->SetColor(color);
	float s1, s2, t1, t2;
	// Comes before the clipping, which would take a negative size for an empty rectangle.
	MirroredTexture(w, scalex, s1, s2);
	MirroredTexture(h, scaley, t1, t2);
	if (ClipToStack(&x, &y, &w, &h, &s1, &t1, &s2, &t2)) {
		return;
	}
	ScaleToScreen(&x, &y, &w, &h);
	DrawQuad(x, y, w, h, s1, t1, s2, t2, material);
}

void axGuiDrawContext::DrawMaterialRotated(float x, float y, float w, float h, const axMaterial *material,
	const axVec4 &color, float scalex, float scaley, float angle) {
	renderSystem->SetColor(color);
	float s1, s2, t1, t2;
	MirroredTexture(w, scalex, s1, s2);
	MirroredTexture(h, scaley, t1, t2);
	// The clip entries are upright rectangles, and cutting by them before the turn would cut the
	// wrong parts, so a turned material is not clipped.
	if (angle == 0.0f && ClipToStack(&x, &y, &w, &h, &s1, &t1, &s2, &t2)) {
		return;
	}
	ScaleToScreen(&x, &y, &w, &h);
	DrawQuadRotated(x, y, w, h, s1, t1, s2, t2, material, angle);
}

// Readies a plain rectangle for DrawQuad: sets the colour, clips and scales in place. False means
// nothing to draw, as with a colour whose alpha is 0.
bool axGuiDrawContext::PlaceRect(float &x, float &y, float &w, float &h, const axVec4 &color) {
	if (color.w == 0.0f) {
		return false;
	}
	renderSystem->SetColor(color);
	if (ClipToStack(&x, &y, &w, &h)) {
		return false;
	}
	ScaleToScreen(&x, &y, &w, &h);
	return true;
}

void axGuiDrawContext::DrawFilledRect(float x, float y, float w, float h, const axVec4 &color) {
	if (!PlaceRect(x, y, w, h, color)) {
		return;
	}
	// All four corners use the same texture point, so the fill is even and takes its colour from
	// SetColor.
	DrawQuad(x, y, w, h, 0.0f, 0.0f, 0.0f, 0.0f, whiteMaterial);
}

// The rectangle is clipped and scaled as a whole before the four edges are drawn inside it. So
// size is a thickness in units of the virtual screen, and a rectangle cut by the clip stack still
// shows an edge along the cut.
void axGuiDrawContext::DrawRect(float x, float y, float w, float h, float size, const axVec4 &color) {
	if (!PlaceRect(x, y, w, h, color)) {
		return;
	}
	DrawQuad(x, y, size, h, 0, 0, 0, 0, whiteMaterial);
	DrawQuad(x + w - size, y, size, h, 0, 0, 0, 0, whiteMaterial);
	DrawQuad(x, y, w, size, 0, 0, 0, 0, whiteMaterial);
	DrawQuad(x, y + h - size, w, size, 0, 0, 0, 0, whiteMaterial);
}

void axGuiDrawContext::DrawMaterialFrame(float x, float y, float w, float h, float size, const axMaterial *material,
	const axVec4 &color) {
	if (color.w == 0.0f) {
		return;
	}
	// Unlike in DrawRect, each strip is clipped and scaled by itself: the thickness scales with
	// the GUI, and a side outside the clip rectangle is not drawn.
	DrawMaterial(x, y, size, h, material, color);
	DrawMaterial(x + w - size, y, size, h, material, color);
	DrawMaterial(x, y, w, size, material, color);
	DrawMaterial(x, y + h - size, w, size, material, color);
}

void axGuiDrawContext::DrawCursor(float *x, float *y, float size) {
	// Holds the caller's position to the virtual screen, right and bottom edges included.
	if (*x < 0.0f) {
		*x = 0.0f;
	}
	if (*x >= virtualWidth) {
		*x = virtualWidth;
	}
	if (*y < 0.0f) {
		*y = 0.0f;
	}
	if (*y >= virtualHeight) {
		*y = virtualHeight;
	}
	renderSystem->SetColor(colorWhite);
	// Only the clamped position goes back to the caller: scaling it here
	// would compound every frame under a forced aspect size.
	const float sx = *x * xScale;
	const float sy = *y * yScale;
	// One size for both axes, so the cursor is square before the aspect correction. It goes
	// straight to DrawQuad, and the clip stack never cuts it.
	const float scaledSize = size * xScale * yScale;
	DrawQuad(sx * aspectScaleX + aspectOffsetX, sy * aspectScaleY + aspectOffsetY, scaledSize * aspectScaleX,
		scaledSize * aspectScaleY, 0.0f, 0.0f, 1.0f, 1.0f, cursorMaterials[cursor]);
}
