// A window's events: hits, mouse enter and exit, keys and tab focus,
// activation, triggers and the time line, and the commands they return.
#include "framework/CVarSystem.h"
#include "framework/KeyInput.h"
#include "gui/GuiDrawContext.h"
#include "gui/SimpleWindow.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"
#include "platform/Input.h"

namespace {

// The command text a child returns for the event, or null when it is empty.
const char *ChildResult(axWindow *child, const sysEvent_t *event, bool *updateVisuals) {
	const char *result = child->HandleEvent(event, updateVisuals);
	return result && *result ? result : nullptr;
}

} // namespace

bool axWindow::Hit(float x, float y) const { return visible && RectContains(drawRect, x, y) && !noEvents; }

// Needs a capturing child; the callers test for one first.
void axWindow::EndCapture() {
	capturingChild->LoseCapture();
	capturingChild = nullptr;
}

// Joins this window's commands with those queued on the gui: "a" and a pending "b" give "a ; b".
// The text is kept in the gui because cmd is emptied here, and it lasts until the next EndEvent of
// any window in the same gui. A child's call takes the pending commands too.
const char *axWindow::EndEvent() {
	axStr &returned = gui->ReturnedCommands();
	axStr &pending = gui->PendingCommands();
	returned = cmd;
	if (pending.Length()) {
		returned += " ; ";
		returned += pending;
		pending.Empty();
	}
	cmd.Empty();
	return returned.Text();
}

void axWindow::AddCommand(const char *command) {
	if (cmd.Length()) {
		cmd += " ; ";
	}
	cmd += command;
}

void axWindow::MouseEnter() {
	if (!noEvents) {
		RunEventScript(ON_MOUSEENTER);
	}
}

void axWindow::MouseExit() {
	if (!noEvents) {
		RunEventScript(ON_MOUSEEXIT);
	}
}

void axWindow::Activate(bool activate, axStr &act) {
	// Updated before the script runs, so the script works with the variables' current values.
	// Children follow after their parent.
	for (int i = 0; i < updateVars.Num(); i++) {
		updateVars[i]->Update();
	}
	RunEventScript(activate ? ON_ACTIVATE : ON_DEACTIVATE);
	for (int i = 0; i < children.Num(); i++) {
		children[i]->Activate(activate, act);
	}
	if (act.Length()) {
		act += " ; ";
	}
}

void axWindow::Trigger() {
	RunEventScript(ON_TRIGGER);
	for (int i = 0; i < children.Num(); i++) {
		children[i]->Trigger();
	}
}

void axWindow::RunTimeLine() {
	cmd.Empty();
	// Taken once, so a script that moves timeLine does not change which later entries of this pass
	// are due. After a long frame several can run together: at 300 ms, pending scripts for 100 and
	// 250 both run, in list order.
	const int64_t elapsed = Elapsed(gui->GetTime(), timeLine);
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		axTimedScript *ev = timeLineEvents[i];
		if (ev->pending && elapsed >= ev->time) {
			// Cleared before the script runs, so that a script which makes its own entry pending
			// again is not undone.
			ev->pending = false;
			RunScriptList(ev->event);
		}
	}
	// Queued once: the desktop's end step would return the text it kept
	// beside the queued copy, and the command would run twice.
	if (gui->IsActive()) {
		gui->PendingCommands() += cmd;
		cmd.Empty();
	}
}

const char *axWindow::RouteMouseCoords(float xd, float yd) {
	axWindow *desktop = GetDesktop();
	// Captured mouse movement goes straight to the capturing child, wherever the cursor is. This
	// comes before the -2000 test, so the child receives those events as well.
	if ((flags & WINDOW_DESKTOP) && capturingChild) {
		return capturingChild->RouteMouseCoords(xd, yd);
	}
	if (xd == -2000 || yd == -2000) {
		return "";
	}
	const float cx = gui->CursorX();
	const float cy = gui->CursorY();
	// From the topmost child down. The first one that is visible, takes events and contains the
	// cursor gets the mouse, and those beneath it see nothing.
	for (int i = children.Num() - 1; i >= 0; i--) {
		axWindow *child = children[i];
		if (!child->visible || child->noEvents || !child->Contains(cx, cy)) {
			continue;
		}
		dc->SetCursor(child->cursorKind);
		child->hovered = true;
		// Movement is passed deeper only while the cursor stays on the same child. The event that
		// first enters a child stops there, and the child's own children are looked at from the
		// next one on.
		if (hoverChild == child) {
			if (!(child->flags & WINDOW_HOLDCAPTURE)) {
				child->RouteMouseCoords(xd, yd);
			}
			return "";
		}
		// The old child exits before the new one enters, so their commands keep that order: "a"
		// from the exit and "b" from the enter become "a ; b". They are moved to the desktop,
		// whose EndEvent returns them; left in the child's cmd they would not be part of its
		// result.
		if (hoverChild) {
			hoverChild->MouseExit();
			if (hoverChild->cmd.Length()) {
				desktop->AddCommand(hoverChild->cmd.Text());
				hoverChild->cmd.Empty();
			}
		}
		hoverChild = child;
		child->MouseEnter();
		if (child->cmd.Length()) {
			desktop->AddCommand(child->cmd.Text());
			child->cmd.Empty();
		}
		return "";
	}
	if (hoverChild) {
		hoverChild->MouseExit();
		if (hoverChild->cmd.Length()) {
			desktop->AddCommand(hoverChild->cmd.Text());
			hoverChild->cmd.Empty();
		}
		// Cleared so that coming back to the same child counts as entering it again.
		hoverChild = nullptr;
	}
	return "";
}

void axWindow::TabFocus(bool backwards) {
	axWindow *focused = focusChild;
	if (!focused || !focused->parent) {
		return;
	}
	const int d = backwards ? -1 : 1;
	axWindow *list = focused->parent;
	axWindow *from = focused;
	// Not among the entries: forwards starts at the first, backwards goes up.
	int index = list->IndexOfChild(from);
	index = index < 0 ? (backwards ? -2 : 0) : index + d;
	// Bounded by the tree: every step enters or leaves one entry list.
	for (int guard = 0; guard < 1 << 20; guard++) {
		if (index < 0 || index >= list->drawWindows.Num()) {
			// The walk ends at the edge of a window directly below the desktop or this window. It
			// does not wrap round or go on into the next such window.
			if (!list->parent || list->parent == this || (list->parent->flags & WINDOW_DESKTOP)) {
				return;
			}
			from = list;
			list = list->parent;
			// Goes on in the parent's list beside the window just left: leaving entry 3 forwards
			// continues at 4, backwards at 2.
			index = list->IndexOfChild(from) + d;
			continue;
		}
		axWindow *w = list->drawWindows[index].win;
		if (w == focused) {
			return;
		}
		// Simple windows have no `win` and cannot take focus, so they are stepped over. A hidden
		// window is skipped with all it contains.
		if (!w || w->noEvents || !w->visible) {
			index += d;
			continue;
		}
		// A window that can take focus is chosen before its contents are looked at. Only one that
		// cannot is entered, from its last entry when going backwards.
		if (w->flags & WINDOW_CANFOCUS) {
			SetFocus(w);
			return;
		}
		if (w->drawWindows.Num()) {
			list = w;
			index = backwards ? w->drawWindows.Num() - 1 : 0;
			continue;
		}
		index += d;
	}
}

// Null lets HandleEvent finish with EndEvent. Any other result, even "", is returned at once,
// which leaves pending commands queued for a later event.
const char *axWindow::HandleKey(const sysEvent_t *event, bool *) {
	const bool pressed = event->value2 != 0;
	const bool isDesktop = (flags & WINDOW_DESKTOP) != 0;
	const float cx = gui->CursorX();
	const float cy = gui->CursorY();
	switch (event->value) {
	case K_MOUSE1:
		// The release that ends a capture is used up here, and no release script runs for it.
		if (!pressed && isDesktop && capturingChild) {
			EndCapture();
			return "";
		}
		for (int i = children.Num() - 1; i >= 0; i--) {
			axWindow *child = children[i];
			if (!child->Hit(cx, cy)) {
				continue;
			}
			if (pressed) {
				BringToTop(child);
				SetFocus(child);
				if (child->flags & WINDOW_HOLDCAPTURE) {
					SetCapture(child);
				}
			}
			// Inside the client area the child handles the event itself. If it returns no
			// commands, the search goes on to children beneath it, unless it is modal.
			if (child->RectContains(child->clientRect, cx, cy)) {
				SetFocus(child);
				if (const char *childRet = ChildResult(child, event, nullptr)) {
					return childRet;
				}
				if (child->flags & WINDOW_MODAL) {
					return "";
				}
			} else if (pressed) {
				SetFocus(child);
				if ((child->flags & WINDOW_MOVABLE) || gui_edit.GetInteger()) {
					SetCapture(child);
				}
				return "";
			}
		}
		// The flags are shared by all windows and reset by the desktop at each event. Children
		// come first, so the innermost window whose script runs wins, and its ancestors then leave
		// theirs alone. If a child has no such script, its parent gets the chance.
		if (pressed && !actionDownRun) {
			actionDownRun = RunEventScript(ON_ACTION);
		} else if (!pressed && !actionUpRun) {
			actionUpRun = RunEventScript(ON_ACTIONRELEASE);
		}
		break;
	case K_MOUSE2:
		if (!pressed && isDesktop && capturingChild) {
			EndCapture();
			return "";
		}
		for (int i = children.Num() - 1; i >= 0; i--) {
			axWindow *child = children[i];
			if (!child->Hit(cx, cy)) {
				continue;
			}
			if (pressed) {
				BringToTop(child);
				SetFocus(child);
			}
			if (child->RectContains(child->clientRect, cx, cy) || (isDesktop && capturingChild == child)) {
				// In edit mode the selected child is captured, otherwise a movable one.
				if ((gui_edit.GetInteger() && (child->flags & WINDOW_SELECTED)) ||
					(!gui_edit.GetInteger() && (child->flags & WINDOW_MOVABLE))) {
					SetCapture(child);
				}
				if (const char *childRet = ChildResult(child, event, nullptr)) {
					return childRet;
				}
				if (child->flags & WINDOW_MODAL) {
					return "";
				}
			}
		}
		break;
	case K_MOUSE3:
		if (!gui_edit.GetInteger()) {
			break;
		}
		for (int i = 0; i < children.Num(); i++) {
			axWindow *child = children[i];
			if (child->drawRect.Contains(cx, cy) && pressed) {
				// Toggles the child. Selecting it deselects this window and ends the event, while
				// deselecting lets the loop go on to the other children.
				child->flags ^= WINDOW_SELECTED;
				if (child->flags & WINDOW_SELECTED) {
					flags &= ~WINDOW_SELECTED;
					return "childsel";
				}
			}
		}
		break;
	case K_TAB:
		if (!pressed) {
			return ToFocusedChild(event);
		}
		if (isDesktop && focusChild) {
			// The focused window may use TAB itself; focus moves on only when it returns no
			// commands.
			if (const char *childRet = ChildResult(focusChild, event, nullptr)) {
				return childRet;
			}
			TabFocus(axKeyInput::IsDown(K_SHIFT));
		}
		break;
	case K_ESCAPE:
		if (!pressed) {
			return ToFocusedChild(event);
		}
		// The desktop's own script runs only if the focused window gave no commands for the key.
		if (const char *childRet = ToFocusedChild(event)) {
			return childRet;
		}
		RunEventScript(ON_ESC);
		break;
	case K_ENTER:
		if (const char *childRet = ToFocusedChild(event)) {
			return childRet;
		}
		if (flags & WINDOW_WANTENTER) {
			RunEventScript(pressed ? ON_ACTION : ON_ACTIONRELEASE);
		}
		break;
	default:
		return ToFocusedChild(event);
	}
	return nullptr;
}

// A key without a rule of its own, a released TAB or ESCAPE among them: the
// desktop hands it to the focused window.
const char *axWindow::ToFocusedChild(const sysEvent_t *event) {
	if ((flags & WINDOW_DESKTOP) && focusChild) {
		return ChildResult(focusChild, event, nullptr);
	}
	return nullptr;
}

const char *axWindow::HandleEvent(const sysEvent_t *event, bool *updateVisuals) {
	cmd.Empty();
	if (flags & WINDOW_DESKTOP) {
		// Reset once per event, at the top of the tree, so the action scripts can run again for
		// this one.
		actionDownRun = false;
		actionUpRun = false;
		if (expressionRegisters.Num() && ops.Num()) {
			RefreshRegisters(-1, false);
		}
		if (Elapsed(gui->GetTime(), lastTimeRun) > 15) {
			RunTimeEvents(gui->GetTime());
		}
		// Rectangles are brought up to date before any hit test. The cursor returns to the arrow
		// first, and a child under the mouse then sets its own kind.
		CalcRects(0, 0);
		dc->SetCursor(axGuiDrawContext::CURSOR_ARROW);
	}
	if (visible && !noEvents) {
		if (event->type == SE_KEY) {
			RefreshRegisters(-1, true);
			// Null for a child reached through HandleKey; the caller that started the event has
			// had its flag set by then.
			if (updateVisuals) {
				*updateVisuals = true;
			}
			if (const char *ret = HandleKey(event, updateVisuals)) {
				return ret;
			}
		} else if (event->type == SE_MOUSE || event->type == 4) {
			if (updateVisuals) {
				*updateVisuals = true;
			}
			const char *mouseRet = RouteMouseCoords(static_cast<float>(event->value), static_cast<float>(event->value2));
			if (mouseRet && *mouseRet) {
				return mouseRet;
			}
		} else if (event->type == SE_CHAR) {
			if ((flags & WINDOW_DESKTOP) && focusChild) {
				if (const char *childRet = ChildResult(focusChild, event, updateVisuals)) {
					return childRet;
				}
			}
		}
	}
	// Reached by a hidden window or one that takes no events too, so queued commands still get
	// out.
	return EndEvent();
}
