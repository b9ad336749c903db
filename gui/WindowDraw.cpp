// Drawing a window: its transform, background, border, text and children,
// and the debug overlay.
#include "framework/CVarSystem.h"
#include "gui/GuiDrawContext.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "gui/WindowShared.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"

void axWindow::DrawOverlayText(const char *overlay, float scale, const axRectangle &r) {
	dc->DrawTextInRect(overlay, scale, 0, axGuiDrawContext::colorWhite, r, false, -1);
}

// r_skipGuiShaders cuts the work in steps: 1 does nothing at all, 2 runs the desktop's timed
// events but draws nothing, 3 draws without running them, and above 4 only the Draw call is left
// out, so backgrounds, borders and children still appear. x and y are the place of the parent's
// client area.
void axWindow::Redraw(float x, float y) {
	const int skip = cvarSystem->GetCVarInteger("r_skipGuiShaders");
	if (skip == 1 || !dc) {
		return;
	}
	const int time = gui->GetTime();
	bool fixupFor43 = false;
	if (flags & WINDOW_DESKTOP) {
		// A gap of 15 ms since lastTimeRun is still too short, 16 runs the events. HandleEvent
		// makes the same test.
		if (skip != 3 && Elapsed(time, lastTimeRun) > 15) {
			RunTimeEvents(time);
		}
		if (skip == 2) {
			return;
		}
		const int scaleMenus = cvarSystem->GetCVarInteger("r_scaleMenusTo43");
		// A negative r_scaleMenusTo43 corrects every desktop, a positive one only those with
		// WINDOW_MENUGUI, and 0 leaves the choice to WINDOW_SCALETO43. fixupFor43 remembers the
		// choice, as each later exit has to switch the correction off again.
		if ((flags & WINDOW_SCALETO43) || scaleMenus < 0 || ((flags & WINDOW_MENUGUI) && scaleMenus != 0)) {
			fixupFor43 = true;
			dc->SetAspectCorrection(true);
		}
	} else if (skip == 2) {
		return;
	}

	if (flags & WINDOW_SHOWTIME) {
		const float seconds = static_cast<float>(Elapsed(time, timeLine)) * 0.001f;
		DrawOverlayText(axStr::FormatRotating(" %0.1f seconds\n%s", seconds, gui->State().GetString("name", "")), 0.35f,
			axRectangle(100, 0, 80, 80));
	}
	if (flags & WINDOW_SHOWCOORDS) {
		dc->clippingEnabled = false;
		DrawOverlayText(axStr::FormatRotating("x: %i y: %i  cursorx: %i cursory: %i",
							axMath::TruncateToInt(rect.Value().x), axMath::TruncateToInt(rect.Value().y),
							axMath::TruncateToInt(gui->CursorX()), axMath::TruncateToInt(gui->CursorY())),
			0.25f, axRectangle(0, 0, 100, 20));
		dc->clippingEnabled = true;
	}
	// A hidden window has still run its timed events and drawn the two overlays above, but its
	// children are not reached.
	if (!visible) {
		if (fixupFor43) {
			dc->SetAspectCorrection(false);
		}
		return;
	}

	CalcClientRect(0, 0);
	SelectOwnFont();
	dc->SetSize(forceAspectWidth, forceAspectHeight);
	// The rectangles sit at their screen place only while drawing and are moved back at the end.
	// actualX and actualY keep the screen position afterwards.
	drawRect.Offset(x, y);
	clientRect.Offset(x, y);
	textRect.Offset(x, y);
	actualX = drawRect.x;
	actualY = drawRect.y;

	axVec3 oldOrigin;
	axMat3 oldMatrix;
	// Saved before SetupTransform, so that a rotation or shear also turns the children drawn below
	// but not the siblings drawn after this window.
	dc->GetTransform(oldOrigin, oldMatrix);
	SetupTransform(x, y);
	DrawBackground(drawRect);
	DrawBorder(drawRect);
	if (!(flags & WINDOW_NOCLIP)) {
		// Pushed after the background and border, which may reach beyond the client area. Text and
		// children are cut to it.
		dc->PushClip(clientRect);
	}
	if (skip <= 4) {
		Draw(time, x, y);
	}
	if (gui_debug.GetInteger()) {
		DebugDraw(time, x, y);
	}
	// List order is drawing order, so a later entry covers an earlier one. With clientRect.x at
	// 100 and offsetX at 5, a child is drawn from x = 105.
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win) {
			drawWindows[i].win->Redraw(clientRect.x + offsetX, clientRect.y + offsetY);
		} else {
			drawWindows[i].simp->Redraw(clientRect.x + offsetX, clientRect.y + offsetY);
		}
	}
	dc->SetTransform(oldOrigin, oldMatrix);
	if (!(flags & WINDOW_NOCLIP)) {
		dc->PopClip();
	}
	// Drawn after the children, without this window's clip and with an identity transform, so the
	// cursor lies on top and is not turned with a window.
	if (gui_edit.GetInteger() ||
		((flags & WINDOW_DESKTOP) && !(flags & WINDOW_NOCURSOR) && !hideCursor &&
			(gui->IsActive() || (flags & WINDOW_MENUGUI)))) {
		axMat3 identity;
		identity.Identity();
		dc->SetTransform(axVec3(0, 0, 0), identity);
		gui->DrawCursor();
	}
	if (gui_debug.GetInteger() && (flags & WINDOW_DESKTOP)) {
		dc->clippingEnabled = false;
		DrawOverlayText(axStr::FormatRotating("x: %1.f y: %1.f", gui->CursorX(), gui->CursorY()), 0.25f,
			axRectangle(0, 0, 100, 20));
		DrawOverlayText(gui->GetSourceFile(), 0.25f, axRectangle(0, 20, 300, 20));
		dc->clippingEnabled = true;
	}
	if (fixupFor43) {
		dc->SetAspectCorrection(false);
	}
	drawRect.Offset(-x, -y);
	clientRect.Offset(-x, -y);
	textRect.Offset(-x, -y);
}

void axWindow::SetupTransform(float x, float y) {
	axMat3 matrix;
	// When there is no transform to apply, the one inherited from the parent stays in force.
	if (GUI_WindowTransform(rotate, shear, matrix)) {
		dc->SetTransform(axVec3(drawOrigin.x + x, drawOrigin.y + y, 0.0f), matrix);
	}
}

void axWindow::DrawBackground(const axRectangle &r) {
	GUI_DrawBackground(dc, r, flags, backColor.Value(), backgroundMaterial, matColor.Value(), matScalex, matScaley);
}

void axWindow::DrawBorder(const axRectangle &r) {
	if ((flags & WINDOW_BORDER) && borderSize != 0.0f && borderColor.w() != 0.0f) {
		dc->DrawRect(r.x, r.y, r.w, r.h, borderSize, borderColor.Value());
	}
}

void axWindow::Draw(int, float, float) {
	// Bound text is fetched before the length test, since the update may fill or empty it.
	if (text.IsBound()) {
		text.Update();
	}
	if (text.Length() == 0) {
		return;
	}
	GUI_DrawWindowText(dc, text.Text(), textScale, textAlign, foreColor.Value(), textRect, textShadow,
		!(flags & WINDOW_NOWRAP));
	if (gui_edit.GetInteger()) {
		const axRectangle &r = rect.Value();
		// Both labels lie outside the window and would be clipped. For a rect of 10, 50, 200, 30
		// the position is written at 10, 35 and the size at 210, 85.
		dc->clippingEnabled = false;
		DrawOverlayText(axStr::FormatRotating("x: %i  y: %i", axMath::TruncateToInt(r.x), axMath::TruncateToInt(r.y)),
			0.25f, axRectangle(r.x, r.y - 15, 100, 20));
		DrawOverlayText(axStr::FormatRotating("w: %i  h: %i", axMath::TruncateToInt(r.w), axMath::TruncateToInt(r.h)),
			0.25f, axRectangle(r.x + r.w, r.y + r.h + 5, 100, 20));
		dc->clippingEnabled = true;
	}
}

void axWindow::DebugDraw(int, float, float) {
	if (!dc) {
		return;
	}
	dc->clippingEnabled = false;
	// Only the value 1 outlines windows. Other nonzero values still give the cursor position and
	// source file that Redraw writes for the desktop.
	if (gui_debug.GetInteger() == 1) {
		dc->DrawRect(drawRect.x, drawRect.y, drawRect.w, drawRect.h, 1, axGuiDrawContext::colorRed);
	}
	dc->clippingEnabled = true;
}

// Places the subtree as Redraw does but draws nothing, so HandleEvent can bring positions up to
// date before it looks for the window under the cursor. Simple windows are passed over, and hidden
// windows are placed too.
void axWindow::CalcRects(float x, float y) {
	CalcClientRect(0, 0);
	drawRect.Offset(x, y);
	clientRect.Offset(x, y);
	actualX = drawRect.x;
	actualY = drawRect.y;
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win) {
			drawWindows[i].win->CalcRects(clientRect.x + offsetX, clientRect.y + offsetY);
		}
	}
	drawRect.Offset(-x, -y);
	clientRect.Offset(-x, -y);
}
