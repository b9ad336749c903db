// What full and simple windows share.
#ifndef VORN3_GUI_WINDOWSHARED_H
#define VORN3_GUI_WINDOWSHARED_H

#include <cstdint>

#include "gui/GuiRect.h"
#include "lib/math/Vector.h"

class axGuiDrawContext;
class axMat3;
class axMaterial;

// What full and simple windows do alike.

// The rotation (degrees) and shear of a window as a matrix; false when it
// is the identity, so nothing need be set.
bool GUI_WindowTransform(float rotate, const axVec2 &shear, axMat3 &out);

// From the drawn rectangle: the client rectangle inside the border, the
// text rectangle inside that (kept when the window has no size), and the
// pivot at the centre of rect.
void GUI_ClientRects(const axRectangle &rect, uint32_t flags, float borderSize, float textAlignx, float textAligny,
	const axRectangle &drawRect, axRectangle &clientRect, axRectangle &textRect, axVec2 &drawOrigin);

// The back colour, then the material at its scales (the image's own with
// natural scale).
void GUI_DrawBackground(axGuiDrawContext *dc, const axRectangle &r, uint32_t flags, const axVec4 &backColor,
	const axMaterial *material, const axVec4 &matColor, float matScalex, float matScaley);

// The material of the name (a default one when it is missing), sorted as
// the GUIs' 2-D drawing is.
const axMaterial *GUI_FindMaterial(const char *name);

// The text, under its black shadow (colour escapes removed) when it has one.
void GUI_DrawWindowText(axGuiDrawContext *dc, const char *text, float scale, int align, const axVec4 &color,
	const axRectangle &textRect, int shadow, bool wrap);

#endif
