// What full and simple windows do alike: transforms, client rectangles,
// background, text and materials.
#include "gui/WindowShared.h"

#include "framework/decl/DeclManager.h"
#include "gui/GuiDrawContext.h"
#include "gui/Window.h"
#include "lib/math/Mat3.h"
#include "lib/math/Rotation.h"
#include "renderer/material/Material.h"

// Holds stateless helpers for window geometry, drawing and material lookup. The callers pass in
// all window state and receive results through references or draw calls, so different kinds of
// window can use the same code.
bool GUI_WindowTransform(float rotate, const axVec2 &shear, axMat3 &out) {
	out.Identity();
	if (rotate != 0.0f) {
		axRotation rotation(axVec3(0, 0, 0), axVec3(0, 0, 1), rotate);
		out = rotation.ToMat3();
	}
	if (shear.x != 0.0f || shear.y != 0.0f) {
		axMat3 s;
		s.Identity();
		s[0][1] = shear.x;
		s[1][0] = shear.y;
		out = out * s;
	}
	// The tolerance makes a tiny rotation or shear count as none: a shear of 0.0000005 alone still
	// answers false.
	return !out.IsIdentity(0.000001f);
}

void GUI_ClientRects(const axRectangle &rect, uint32_t flags, float borderSize, float textAlignx, float textAligny,
	const axRectangle &drawRect, axRectangle &clientRect, axRectangle &textRect, axVec2 &drawOrigin) {
	clientRect = drawRect;
	// An empty rect still gets a client rectangle and a pivot, but textRect keeps whatever the
	// caller had in it.
	if (rect.h > 0.0f && rect.w > 0.0f) {
		if ((flags & WINDOW_BORDER) && borderSize != 0.0f) {
			// The origin moves in while the right and bottom edges stay put: x 10, width 100 and
			// border 2 give x 12 and width 98, still ending at 110.
			clientRect.x += borderSize;
			clientRect.y += borderSize;
			clientRect.w -= borderSize;
			clientRect.h -= borderSize;
		}
		textRect = clientRect;
		textRect.x += 2.0f + textAlignx;
		textRect.y += 2.0f + textAligny;
		textRect.w -= 2.0f;
		textRect.h -= 2.0f;
	}
	// The pivot is taken from rect and not drawRect, so the two may lie in different coordinate
	// spaces.
	drawOrigin = axVec2(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
}

void GUI_DrawBackground(axGuiDrawContext *dc, const axRectangle &r, uint32_t flags, const axVec4 &backColor,
	const axMaterial *material, const axVec4 &matColor, float matScalex, float matScaley) {
	if (backColor.w != 0.0f) {
		dc->DrawFilledRect(r.x, r.y, r.w, r.h, backColor);
	}
	if (material && matColor.w != 0.0f) {
		float scalex = matScalex;
		float scaley = matScaley;
		if (flags & WINDOW_NATURALMATSCALE) {
			// Natural scale replaces the scales passed in: a rectangle 128 wide with an image 64
			// wide gives 2.
			scalex = r.w / static_cast<float>(material->GetImageWidth());
			scaley = r.h / static_cast<float>(material->GetImageHeight());
		}
		dc->DrawMaterial(r.x, r.y, r.w, r.h, material, matColor, scalex, scaley);
	}
}

void GUI_DrawWindowText(axGuiDrawContext *dc, const char *text, float scale, int align, const axVec4 &color,
	const axRectangle &textRect, int shadow, bool wrap) {
	if (shadow) {
		// The escapes are stripped in place, hence the copy; left in, they could recolour the
		// shadow. It is drawn first so that the text covers it.
		axStr shadowText(text);
		axStr::RemoveColors(&shadowText[0]);
		axRectangle shadowRect = textRect;
		shadowRect.Offset(shadow, shadow);
		dc->DrawTextInRect(shadowText.Text(), scale, align, axGuiDrawContext::colorBlack, shadowRect, wrap, -1);
	}
	dc->DrawTextInRect(text, scale, align, color, textRect, wrap, -1);
}

const axMaterial *GUI_FindMaterial(const char *name) {
	const axMaterial *material = declManager->FindMaterial(name, true);
	if (material) {
		material->SetSort(SS_GUI);
	}
	return material;
}
