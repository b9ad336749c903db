// The slider window: its range and thumb, dragging and keys, and the value
// kept in step with its console variable or its buddy window.
#include "gui/SliderWindow.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "gui/CvarGroupEvent.h"
#include "gui/GuiDrawContext.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/WindowShared.h"
#include "lib/text/Parser.h"
#include "platform/Input.h"
#include "renderer/material/Material.h"

// Runs a slider whose value lives in up to three places: the window itself, the GUI state key
// named by its cvar string, and the console variable. User input changes the value, then
// NotifyChange hands it to the buddy window or through the state key to the console variable.
// Drawing goes the other way, reading the console variable before it places the thumb. A scroll
// bar has a buddy, and with one the console variable is left alone.
axSliderWindow::axSliderWindow(axUserInterfaceLocal *ui) : axWindow(ui) { ResetState(); }

axSliderWindow::axSliderWindow(axGuiDrawContext *context, axUserInterfaceLocal *ui) : axWindow(context, ui) {
	ResetState();
}

void axSliderWindow::ResetState() {
	value.Assign(0.0f);
	low = 0.0f;
	high = 100.0f;
	stepSize = 1.0f;
	thumbMaterial = declManager->FindMaterial("_default", true);
	buddy = nullptr;
	boundCvar = nullptr;
	liveUpdate.Assign(true);
	vertical = false;
	verticalFlip = false;
	scrollbar = false;
}

bool axSliderWindow::ParseInternalVar(const char *varName, axParser *src) {
	if (!axStr::CompareNoCase(varName, "stepsize") || !axStr::CompareNoCase(varName, "step")) {
		stepSize = src->ParseFloat();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "low")) {
		low = src->ParseFloat();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "high")) {
		high = src->ParseFloat();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "vertical")) {
		vertical = src->ParseBool();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "verticalflip")) {
		verticalFlip = src->ParseBool();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "scrollbar")) {
		scrollbar = src->ParseBool();
		return true;
	}
	if (!axStr::CompareNoCase(varName, "thumbshader")) {
		ParseString(src, thumbShader);
		// Looked up at once so the material is registered while the GUI loads.
		declManager->FindMaterial(thumbShader.Text(), true);
		return true;
	}
	return axWindow::ParseInternalVar(varName, src);
}

// The slider's own names are tried first and so hide equal names in axWindow. For them owner is
// left unwritten.
axWinVar *axSliderWindow::GetWinVarByName(const char *varName, bool fixup, axDrawEntry **owner) {
	struct {
		const char *name;
		axWinVar *var;
	} const own[] = {{"value", &value}, {"cvar", &cvar}, {"liveUpdate", &liveUpdate}, {"cvarGroup", &cvarGroup}};
	for (const auto &entry : own) {
		if (!axStr::CompareNoCase(varName, entry.name)) {
			return entry.var;
		}
	}
	return axWindow::GetWinVarByName(varName, fixup, owner);
}

void axSliderWindow::TakeThumbSize() {
	thumbWidth = thumbMaterial ? static_cast<float>(thumbMaterial->GetImageWidth()) : 0.0f;
	thumbHeight = thumbMaterial ? static_cast<float>(thumbMaterial->GetImageHeight()) : 0.0f;
}

// Parsing has only filled strings by now, so the thumb material and the console variable can be
// looked up here and not earlier.
void axSliderWindow::PostParse() {
	axWindow::PostParse();
	value.Assign(0.0f);
	thumbMaterial = GUI_FindMaterial(thumbShader.Text());
	TakeThumbSize();
	flags |= WINDOW_CANFOCUS | WINDOW_HOLDCAPTURE;
	InitCvar();
}

// This path makes no InitCvar call, so the window binds no console variable here and needs
// SetBuddy before Draw shows anything.
void axSliderWindow::SetupScrollbar(const char *windowName, const axRectangle &r, const axVec4 &fore,
	const axVec4 &mat, const char *background, const char *thumb, bool isVertical, bool isScrollbar) {
	BeginDefinition(windowName);
	rect.Assign(r);
	foreColor.Assign(fore);
	matColor.Assign(mat);
	thumbMaterial = GUI_FindMaterial(thumb);
	TakeThumbSize();
	backgroundMaterial = GUI_FindMaterial(background);
	vertical = isVertical;
	scrollbar = isScrollbar;
	flags |= WINDOW_HOLDCAPTURE;
}

void axSliderWindow::SetRange(float newLow, float newHigh, float step) {
	low = newLow;
	high = newHigh;
	stepSize = step;
}

void axSliderWindow::InitCvar() {
	if (!cvar.Length()) {
		// A scroll bar rightly has no cvar name, so the warning is for sliders without a buddy.
		if (!buddy) {
			axLib::common->Warning("axSliderWindow::InitCvar: gui '%s' window '%s' has an empty cvar string",
				gui->GetSourceFile(), GetName());
		}
		boundCvar = nullptr;
		return;
	}
	boundCvar = cvarSystem->Find(cvar.Text());
	if (!boundCvar) {
		axLib::common->Warning("axSliderWindow::InitCvar: gui '%s' window '%s' references undefined cvar '%s'",
			gui->GetSourceFile(), GetName(), cvar.Text());
	}
}

// Settles a difference between the console variable and the state key. With read set the console
// variable wins, otherwise the state key does. For a console variable of 3 and a state of 5,
// reading makes the state 3, while writing makes both value and console variable 5. Without force,
// nothing happens while liveUpdate is off.
void axSliderWindow::SyncCvar(bool read, bool force) {
	if (buddy || !boundCvar || (!force && !liveUpdate)) {
		return;
	}
	// This overwrites value even when writing, so a new value must already be in the state key
	// before the call, as NotifyChange arranges.
	value.Assign(boundCvar->GetFloat());
	const float s = gui->GetStateFloat(cvar.Text());
	if (s == value) {
		return;
	}
	if (read) {
		gui->SetStateFloat(cvar.Text(), value);
	} else {
		value.Assign(s);
		boundCvar->SetFloat(s);
	}
}

void axSliderWindow::Activate(bool activate, axStr &act) {
	axWindow::Activate(activate, act);
	if (activate) {
		SyncCvar(true, true);
	}
}

void axSliderWindow::NotifyChange() {
	if (buddy) {
		buddy->BuddyNotify(this);
	} else {
		gui->SetStateFloat(cvar.Text(), value);
	}
	// With liveUpdate off this returns at once, and the change waits in the state key until
	// RunNamedEvent forces a write.
	SyncCvar(false, false);
}

const char *axSliderWindow::HandleEvent(const sysEvent_t *event, bool *) {
	if (event->type != SE_KEY || !event->value2) {
		return "";
	}
	switch (event->value) {
	case K_MOUSE1:
		// Capture comes first because RouteMouseCoords ignores the mouse without WINDOW_CAPTURE.
		// The call then moves the value to the cursor at once and does its own NotifyChange.
		SetCapture(this);
		RouteMouseCoords(0.0f, 0.0f);
		return "";
	case K_RIGHTARROW:
	case K_KP_RIGHTARROW:
		value.Assign(value + stepSize);
		break;
	case K_MOUSE2: {
		const float cy = gui->CursorY();
		// The comparison uses the thumb position left by the last Draw.
		if (cy > thumbRect.y) {
			value.Assign(value + stepSize);
		} else if (cy < thumbRect.y) {
			value.Assign(value - stepSize);
		}
		break;
	}
	case K_LEFTARROW:
	case K_KP_LEFTARROW:
		value.Assign(value - stepSize);
		break;
	default:
		break;
	}
	NotifyChange();
	return "";
}

const char *axSliderWindow::RouteMouseCoords(float, float) {
	if (!(flags & WINDOW_CAPTURE)) {
		return "";
	}
	float cursor, start, length;
	if (vertical) {
		cursor = gui->CursorY();
		// The track runs between the thumb's centre positions. With a height of 120 and a thumb of
		// 20 it starts 10 below the top and is 100 long, so a cursor 35 below the top gives t =
		// 0.25.
		start = actualY + thumbHeight / 2.0f;
		length = drawRect.h - thumbHeight;
	} else {
		cursor = gui->CursorX();
		start = actualX + thumbWidth;
		length = drawRect.w - 2.0f * thumbWidth;
	}
	const bool flip = vertical && verticalFlip;
	float t;
	if (cursor < start) {
		t = 0.0f;
	} else if (cursor > start + length) {
		t = 1.0f;
	} else {
		// A track without length holds one place only: the low end.
		t = length > 0.0f ? (cursor - start) / length : (flip ? 1.0f : 0.0f);
	}
	if (flip) {
		t = 1.0f - t;
	}
	// Both ends are assigned directly, so low and high are reached exactly, free of rounding in
	// the interpolation.
	value.Assign(t == 0.0f ? low : (t == 1.0f ? high : low + t * (high - low)));
	NotifyChange();
	return "";
}

void axSliderWindow::Draw(int, float, float) {
	axVec4 color = foreColor.Value();
	if (!boundCvar && !buddy) {
		return;
	}
	// A size that was zero when last taken is asked for again, since the thumb's placement depends
	// on it.
	if (thumbWidth == 0.0f || thumbHeight == 0.0f) {
		TakeThumbSize();
	}
	SyncCvar(true, false);
	if (value > high) {
		value.Assign(high);
	} else if (value < low) {
		value.Assign(low);
	}
	const float range = high - low;
	// An empty or reversed range has no thumb position, and leaving here also keeps the division
	// below from a zero divisor.
	if (range <= 0.0f) {
		return;
	}
	float t = (value - low) / range;
	if (vertical) {
		if (verticalFlip) {
			t = 1.0f - t;
		}
		// The thumb's top edge travels the height less one thumb: with 120, a thumb of 20 and t =
		// 0.25 it sits 25 below the top.
		thumbRect = axRectangle(drawRect.x, drawRect.y + (drawRect.h - thumbHeight) * t, thumbWidth, thumbHeight);
	} else {
		thumbRect = axRectangle(drawRect.x + (drawRect.w - thumbWidth) * t, drawRect.y, thumbWidth, thumbHeight);
	}
	if (hovered && !noEvents && Contains(gui->CursorX(), gui->CursorY())) {
		color = hoverColor.Value();
	} else {
		hovered = false;
	}
	// A captured thumb keeps the hover color even when the drag takes the cursor outside the
	// window.
	if (flags & WINDOW_CAPTURE) {
		color = hoverColor.Value();
		hovered = true;
	}
	dc->DrawMaterial(thumbRect.x, thumbRect.y, thumbRect.w, thumbRect.h, thumbMaterial, color, 1.0f, 1.0f);
	if (flags & WINDOW_FOCUS) {
		dc->DrawRect(thumbRect.x + 1.0f, thumbRect.y + 1.0f, thumbRect.w - 2.0f, thumbRect.h - 2.0f, 1.0f, color);
	}
}

void axSliderWindow::DrawBackground(const axRectangle &r) {
	if ((!boundCvar && !buddy) || high - low <= 0.0f) {
		return;
	}
	axRectangle track = r;
	// A plain slider's track is drawn half a thumb shorter at each end, so it ends where the
	// thumb's centre stops: width 140 with a thumb of 20 gives a track from 10 to 130. A scroll
	// bar fills the whole rectangle.
	if (!scrollbar) {
		if (vertical) {
			track.y += thumbHeight / 2.0f;
			track.h -= thumbHeight;
		} else {
			track.x += thumbWidth / 2.0f;
			track.w -= thumbWidth;
		}
	}
	axWindow::DrawBackground(track);
}

void axSliderWindow::RunNamedEvent(const char *eventName) {
	const cvarGroupEvent_t event = GUI_CvarGroupEvent(eventName, cvarGroup.Text());
	if (event != CVAR_EVENT_NONE) {
		// The sync is forced, so a group event moves the value even for sliders with liveUpdate
		// off.
		SyncCvar(event == CVAR_EVENT_READ, true);
	}
}
