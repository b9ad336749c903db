// The simple window: its variables copied from the full window, its
// transform and its drawing.
#include "gui/SimpleWindow.h"

#include "framework/decl/DeclManager.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowShared.h"
#include "lib/core/Dict.h"
#include "lib/math/Mat3.h"
#include "renderer/material/Material.h"

namespace {

// Takes the binding and value of the full window's variable.
template <class T> void CopyVar(T &to, const T &from) {
	// The copy reads the same state entry as the original when that is bound. The overloads below
	// take precedence over this template for the types that are read by conversion or as text.
	to.Bind(from.StateDict(), from.GetName());
	to.Assign(from.Value());
}

void CopyVar(axWinBool &to, const axWinBool &from) {
	to.Bind(from.StateDict(), from.GetName());
	to.Assign(static_cast<bool>(from));
}

void CopyVar(axWinFloat &to, const axWinFloat &from) {
	to.Bind(from.StateDict(), from.GetName());
	to.Assign(static_cast<float>(from));
}

void CopyVar(axWinStr &to, const axWinStr &from) {
	to.Bind(from.StateDict(), from.GetName());
	to.Set(from.Text());
}

} // namespace

// Takes over a full window's look and bindings so that it can be drawn without that window. The
// dc, gui and parent pointers are shared, not owned, and must stay valid for as long as this
// object is used.
axSimpleWindow::axSimpleWindow(axWindow *win)
	: name(win->name), gui(win->gui), dc(win->dc), flags(win->flags), drawRect(win->drawRect),
	  clientRect(win->clientRect), textRect(win->textRect), drawOrigin(win->drawOrigin), fontNum(win->fontNum),
	  matScalex(win->matScalex), matScaley(win->matScaley), borderSize(win->borderSize),
	  textAlign(win->textAlign), textAlignx(win->textAlignx), textAligny(win->textAligny),
	  textShadow(win->textShadow), backgroundMaterial(win->backgroundMaterial), parent(win->parent) {
	CopyVar(text, win->text);
	CopyVar(visible, win->visible);
	CopyVar(rect, win->rect);
	CopyVar(backColor, win->backColor);
	CopyVar(matColor, win->matColor);
	CopyVar(foreColor, win->foreColor);
	CopyVar(borderColor, win->borderColor);
	CopyVar(textScale, win->textScale);
	CopyVar(rotate, win->rotate);
	CopyVar(hideCursor, win->hideCursor);
	// Shear is taken as a value only, with no binding to the state.
	shear.Assign(win->shear);

	backGroundName.Bind(win->backGroundName.StateDict(), win->backGroundName.GetName());
	backGroundName.Set(win->backGroundName.Text());
	if (backGroundName.IsBound()) {
		backGroundName.Update();
		// A bound name whose key is missing from the state counts as no background name, so no
		// material is looked up for it.
		if (!backGroundName.StateDict()->FindKey(backGroundName.StateKey())) {
			backGroundName.Set("");
		}
	}
	// With an empty name the lookup is skipped and the material pointer copied from the full
	// window stays in place.
	if (backGroundName.Length()) {
		backgroundMaterial = declManager->FindMaterial(backGroundName.Text(), true);
		if (backgroundMaterial) {
			backgroundMaterial->SetSort(SS_GUI);
			backgroundMaterial->SetImageClassifications(1);
		}
	}
	// The variable is handed the address of this object's own member, and the parent below is
	// handed addresses of the variables, so the object must not be moved in memory.
	backGroundName.SetMaterialPtr(&backgroundMaterial);

	if (parent) {
		axWinVar *const vars[] = {&text, &visible, &rect, &backColor, &matColor, &foreColor, &borderColor,
			&textScale, &rotate, &shear, &backGroundName};
		for (axWinVar *var : vars) {
			// Unbound variables have no state entry to follow, so the parent is not asked to
			// update them.
			if (var->IsBound()) {
				parent->AddUpdateVar(var);
			}
		}
	}
}

void axSimpleWindow::CalcClientRect(float xofs, float yofs) {
	const axRectangle &r = rect.Value();
	drawRect = r;
	// With this flag the rectangle's x and y name its bottom right corner: 100, 80 with size 40 by
	// 20 gives a top left of 60, 60.
	if (flags & WINDOW_INVERTRECT) {
		drawRect.x = r.x - r.w;
		drawRect.y = r.y - r.h;
	}
	drawRect.x += xofs;
	drawRect.y += yofs;
	// Comes last because the client and text rectangles and the origin are worked out from the
	// finished drawRect.
	GUI_ClientRects(r, flags, borderSize, textAlignx, textAligny, drawRect, clientRect, textRect, drawOrigin);
}

void axSimpleWindow::SetupTransform(float x, float y) {
	axMat3 matrix;
	// The offset is added here because Redraw shifts the three rectangles but not drawOrigin. When
	// the helper answers false, the context's transform is left alone.
	if (GUI_WindowTransform(rotate, shear.Value(), matrix)) {
		dc->SetTransform(axVec3(drawOrigin.x + x, drawOrigin.y + y, 0.0f), matrix);
	}
}

void axSimpleWindow::Redraw(float x, float y) {
	if (!visible) {
		return;
	}
	// Recalculated at each draw, so a rectangle changed by the state or a transition takes effect
	// without further notice.
	CalcClientRect(0, 0);
	dc->SelectFont(fontNum);
	drawRect.Offset(x, y);
	clientRect.Offset(x, y);
	textRect.Offset(x, y);
	SetupTransform(x, y);
	if (flags & WINDOW_NOCLIP) {
		dc->clippingEnabled = false;
	}
	// Background, border and text are drawn in this order so that each lies over the one before.
	GUI_DrawBackground(dc, drawRect, flags, backColor.Value(), backgroundMaterial, matColor.Value(), matScalex,
		matScaley);
	if ((flags & WINDOW_BORDER) && borderSize != 0.0f) {
		dc->DrawRect(drawRect.x, drawRect.y, drawRect.w, drawRect.h, borderSize, borderColor.Value());
	}
	GUI_DrawWindowText(dc, text.Text(), textScale, textAlign, foreColor.Value(), textRect, textShadow,
		!(flags & WINDOW_NOWRAP));
	axMat3 identity;
	identity.Identity();
	// The context is shared with other windows, so the transform is put back to identity and
	// clipping is turned on again below; otherwise the next window would inherit both.
	dc->SetTransform(axVec3(0, 0, 0), identity);
	if (flags & WINDOW_NOCLIP) {
		dc->clippingEnabled = true;
	}
	// Undoes the shift by the parent's position, leaving the rectangles relative to the parent
	// between draws.
	drawRect.Offset(-x, -y);
	clientRect.Offset(-x, -y);
	textRect.Offset(-x, -y);
}

void axSimpleWindow::StateChanged(bool redraw) {
	// Only a material with a running length has frames to advance; still backgrounds need nothing
	// here.
	if (redraw && backgroundMaterial && backgroundMaterial->CinematicLength()) {
		backgroundMaterial->UpdateCinematic(gui->GetTime());
	}
}

axWinVar *axSimpleWindow::GetWinVarByName(const char *varName) {
	struct {
		const char *name;
		axWinVar *var;
	} const vars[] = {{"background", &backGroundName}, {"visible", &visible}, {"rect", &rect},
		{"backColor", &backColor}, {"matColor", &matColor}, {"foreColor", &foreColor},
		{"borderColor", &borderColor}, {"textScale", &textScale}, {"rotate", &rotate}, {"shear", &shear},
		{"text", &text}};
	for (const auto &entry : vars) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			return entry.var;
		}
	}
	return nullptr;
}

// Finds the variable by address and gives a code which, together with the owning window, can stand
// in for the pointer. For a variable without a code it answers -1 and leaves *owner untouched.
int axSimpleWindow::TargetCode(const axWinVar *var, void **owner) {
	int code = -1;
	if (var == &rect) {
		code = TRANSITION_TARGET_RECT;
	} else if (var == &backColor) {
		code = TRANSITION_TARGET_BACKCOLOR;
	} else if (var == &matColor) {
		code = TRANSITION_TARGET_MATCOLOR;
	} else if (var == &foreColor) {
		code = TRANSITION_TARGET_FORECOLOR;
	} else if (var == &borderColor) {
		code = TRANSITION_TARGET_BORDERCOLOR;
	} else if (var == &textScale) {
		code = TRANSITION_TARGET_TEXTSCALE;
	} else if (var == &rotate) {
		code = TRANSITION_TARGET_ROTATE;
	}
	if (code != -1) {
		*owner = this;
	}
	return code;
}

size_t axSimpleWindow::Size() const {
	// sizeof already counts the string objects themselves, so the name adds only its heap part.
	return sizeof(*this) + static_cast<size_t>(name.HeapAllocated()) + text.Size() + backGroundName.Size();
}
