// A window in the save game: its record, strings, transitions and the
// references to other windows.
#include <cstring>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "gui/GuiSaveStream.h"
#include "gui/SimpleWindow.h"
#include "gui/Window.h"

namespace {

// Rows 2 to 19 of a window's record: the fields between its command and
// its name.
constexpr int WINDOW_FIXED_BYTES = 112;

// Saves before this version lack the window's hideCursor.
constexpr int SAVEGAME_VERSION_HIDECURSOR = 17;

// With no session the version counts as 17, so ReadRecord expects hideCursor in the stream just as
// it does for a current save.
int SaveGameVersion() {
	return session ? session->GetSaveGameVersion() : SAVEGAME_VERSION_HIDECURSOR;
}

// The name of the window or simple window the pointer is, searched from
// the desktop down; null when the tree holds no such window.
const char *OwnerName(axWindow *win, const void *owner) {
	// Only the address is compared: owner is never read through, so it may be a window or a simple
	// window without the caller saying which. The walk goes depth first and the first match ends
	// it.
	if (win == owner) {
		return win->GetName();
	}
	for (int i = 0; i < win->drawWindows.Num(); i++) {
		const axDrawEntry &entry = win->drawWindows[i];
		if (entry.simp && entry.simp == owner) {
			return entry.simp->name.Text();
		}
		if (entry.win) {
			if (const char *name = OwnerName(entry.win, owner)) {
				return name;
			}
		}
	}
	return nullptr;
}

// A null reference is written as -1. RestoreChildReference changes a reference only when a child
// has the saved id.
int ChildReference(const axWindow *w) {
	return w ? w->childID : -1;
}

// The child with the saved id; the reference stays as it was for none.
void RestoreChildReference(axWindow *win, int32_t id, axWindow *&ref) {
	// The ids compared are those the built tree gave the children: the windows in drawWindows read
	// their own records later, at the end of ReadRecord.
	for (int i = 0; i < win->children.Num(); i++) {
		if (win->children[i]->childID == id) {
			ref = win->children[i];
			return;
		}
	}
}

// The order of these writes is the format. RestoreInterpolation reads the same fields in the same
// order, so a field added, dropped or moved here must change there too.
void SaveInterpolation(axFile *file, const axWindowTransition &t) {
	const axExtrapolation &e = t.extrapolation;
	const float times[4] = { t.startTime, t.accelTime, t.linearTime, t.decelTime };
	GuiSaveFloats(file, times, 4);
	GuiSaveVec4(file, t.startValue);
	GuiSaveVec4(file, t.endValue);
	GuiSaveInt(file, e.type);
	GuiSaveFloat(file, e.startTime);
	GuiSaveFloat(file, e.duration);
	GuiSaveVec4(file, e.startValue);
	GuiSaveVec4(file, e.baseSpeed);
	GuiSaveVec4(file, e.speed);
	GuiSaveFloat(file, e.currentTime);
	GuiSaveVec4(file, e.currentValue);
}

// Reading stops at the first field that fails, which leaves t partly overwritten. The caller must
// drop the transition then, as ReadRecord does by returning before it appends.
bool RestoreInterpolation(axFile *file, axWindowTransition &t) {
	axExtrapolation &e = t.extrapolation;
	int32_t type;
	if (!GuiRestoreFloat(file, t.startTime) || !GuiRestoreFloat(file, t.accelTime) ||
		!GuiRestoreFloat(file, t.linearTime) || !GuiRestoreFloat(file, t.decelTime) ||
		!GuiRestoreVec4(file, t.startValue) || !GuiRestoreVec4(file, t.endValue) || !GuiRestoreInt(file, type) ||
		!GuiRestoreFloat(file, e.startTime) || !GuiRestoreFloat(file, e.duration) ||
		!GuiRestoreVec4(file, e.startValue) || !GuiRestoreVec4(file, e.baseSpeed) ||
		!GuiRestoreVec4(file, e.speed) || !GuiRestoreFloat(file, e.currentTime) ||
		!GuiRestoreVec4(file, e.currentValue)) {
		return false;
	}
	e.type = type;
	return true;
}

// A restored transition's target until the fix-up: the owner's name and
// the code of its variable.
class axTransitionPlaceholder : public axWinStr {
public:
	// The type derives from axWinStr so that it fits in a transition's data pointer. A
	// dynamic_cast later tells it from a real target, and the string part carries the owner's
	// name.
	axTransitionPlaceholder(const char *owner, int targetCode) : code(targetCode) { data = owner; }
	const int code;
};

} // namespace

// Turns a saved code back into this window's own variable. A code outside the list gives null, and
// FixupTransitions then removes the transition.
axWinVar *axWindow::VariableOfCode(int code) {
	switch (code) {
	case TRANSITION_TARGET_RECT: return &rect;
	case TRANSITION_TARGET_BACKCOLOR: return &backColor;
	case TRANSITION_TARGET_MATCOLOR: return &matColor;
	case TRANSITION_TARGET_FORECOLOR: return &foreColor;
	case TRANSITION_TARGET_HOVERCOLOR: return &hoverColor;
	case TRANSITION_TARGET_BORDERCOLOR: return &borderColor;
	case TRANSITION_TARGET_TEXTSCALE: return &textScale;
	case TRANSITION_TARGET_ROTATE: return &rotate;
	default: return nullptr;
	}
}

// The length goes first and the terminator is not counted, so ReadSaveGameString can take an int
// and then that many characters. The string must not be null, since strlen reads it.
void axWindow::WriteSaveGameString(const char *string, axFile *savefile) {
	GuiSaveText(savefile, string, static_cast<int32_t>(std::strlen(string)));
}

bool axWindow::ReadSaveGameString(axStr &string, axFile *savefile) {
	int32_t len;
	if (!GuiRestoreInt(savefile, len)) {
		return false;
	}
	if (len < 0) {
		// The stream is out of step from here on: the restore ends.
		axLib::common->Warning("axWindow::ReadSaveGameString: invalid length");
		return false;
	}
	return GuiRestoreChars(savefile, string, len);
}

// Variables are stored as an owner's name and a code, since a pointer means nothing in a later
// run. A transition whose target can't be named that way is written as a lone -1.
void axWindow::WriteSaveGameTransition(const axWindowTransition &trans, axFile *savefile) {
	axWindow *desktop = GetDesktop();
	void *owner = nullptr;
	const int code = trans.data ? desktop->FindVariableOwner(trans.data, &owner) : -1;
	const char *ownerName = code != -1 ? OwnerName(desktop, owner) : nullptr;
	// The name must find the owner again when the game is restored.
	if (ownerName && axStr::CompareNoCase(ownerName, desktop->GetName()) != 0) {
		// When two windows share a name, the lookup may return the other one. The transition is
		// then given up, because after a restore it would move the wrong window.
		const axDrawEntry *entry = desktop->FindChildByName(ownerName);
		if (!entry || (entry->win != owner && entry->simp != owner)) {
			ownerName = nullptr;
		}
	}
	if (!ownerName) {
		// The -1 is still needed for a dropped transition: WriteToSaveGame has already written the
		// full count, and the reader expects one record for each.
		GuiSaveInt(savefile, -1);
		return;
	}
	GuiSaveInt(savefile, code);
	WriteSaveGameString(ownerName, savefile);
	SaveInterpolation(savefile, trans);
}

bool axWindow::ReadSaveGameTransition(axWindowTransition &trans, axFile *savefile) {
	int32_t code;
	if (!GuiRestoreInt(savefile, code)) {
		return false;
	}
	// Nothing follows a -1 in the stream. The read counts as a success, and trans.data is left
	// untouched.
	if (code == -1) {
		return true;
	}
	axStr ownerName;
	if (!ReadSaveGameString(ownerName, savefile) || !RestoreInterpolation(savefile, trans)) {
		return false;
	}
	// By now the name and the interpolation are both consumed, so the stream stays in step even
	// when an empty name means no target is set.
	if (ownerName.Length()) {
		// The placeholder belongs to the transition until FixupTransitions or ReleaseTransitions
		// deletes it.
		trans.data = new axTransitionPlaceholder(ownerName.Text(), code);
	}
	return true;
}

// Swaps placeholders for real variables by name. It has to wait until the whole tree is read:
// names are part of the records, and a transition may point to a window whose record comes later
// than its own.
void axWindow::FixupTransitions() {
	axWindow *desktop = GetDesktop();
	for (int i = 0; i < transitions.Num(); i++) {
		axWindowTransition &trans = transitions[i];
		const axTransitionPlaceholder *placeholder = dynamic_cast<const axTransitionPlaceholder *>(trans.data);
		if (!placeholder) {
			continue;
		}
		const char *ownerName = placeholder->Text();
		axWinVar *target = nullptr;
		// The desktop is tested by name first because the lookup after it searches for children.
		if (axStr::CompareNoCase(ownerName, desktop->GetName()) == 0) {
			target = desktop->VariableOfCode(placeholder->code);
		} else if (axDrawEntry *entry = desktop->FindChildByName(ownerName)) {
			if (entry->win) {
				target = entry->win->VariableOfCode(placeholder->code);
			} else if (entry->simp) {
				target = entry->simp->VariableOfCode(placeholder->code);
			}
		}
		// The placeholder goes only after the lookups, as ownerName is text it holds.
		delete placeholder;
		trans.data = target;
		if (!target) {
			transitions.RemoveIndex(i);
			// Removal moves the next transition into this index, so the step back keeps it from
			// being skipped.
			i--;
		}
	}
	for (int i = 0; i < children.Num(); i++) {
		children[i]->FixupTransitions();
	}
}

// Writes the window's state in the exact order ReadRecord takes it, then the windows drawn inside
// it. The stream holds no field tags, so any change of order or type must be made on both sides.
void axWindow::WriteToSaveGame(axFile *savefile) {
	WriteSaveGameString(cmd.Text(), savefile);
	// The puts must add up to WINDOW_FIXED_BYTES: 18 floats and ints make 52 for the 13 floats and
	// 16 for the 4 ints, with 32 for two rectangles, 16 for two vectors and 4 for the single
	// bytes.
	axGuiSaveBlock block;
	block.PutFloat(actualX);
	block.PutFloat(actualY);
	block.PutInt(childID);
	block.PutInt(static_cast<int32_t>(flags));
	block.PutInt(lastTimeRun);
	block.PutRect(drawRect);
	block.PutRect(clientRect);
	block.PutVec2(drawOrigin);
	block.PutByte(fontNum);
	block.PutInt(timeLine);
	block.PutFloat(offsetX);
	block.PutFloat(offsetY);
	block.PutByte(cursorKind);
	block.PutFloat(forceAspectWidth);
	block.PutFloat(forceAspectHeight);
	block.PutFloat(matScalex);
	block.PutFloat(matScaley);
	block.PutFloat(borderSize);
	block.PutByte(static_cast<uint8_t>(textAlign));
	block.PutFloat(textAlignx);
	block.PutFloat(textAligny);
	block.PutByte(static_cast<uint8_t>(textShadow));
	block.PutVec2(shear);
	block.Write(savefile);
	WriteSaveGameString(name.Text(), savefile);
	WriteSaveGameString(comment.Text(), savefile);

	// hideCursor stands last so that ReadRecord can read the others in one loop and then take or
	// skip it by the save's version.
	const axWinVar *builtIns[] = { &noTime, &visible, &rect, &backColor, &matColor, &foreColor, &hoverColor,
		&borderColor, &textScale, &noEvents, &rotate, &text, &backGroundName, &hideCursor };
	for (const axWinVar *var : builtIns) {
		var->WriteToSaveGame(savefile);
	}
	// No count is written. The restore relies on a tree built with the same variables in the same
	// order, including those that axWindowScript::ResolveParameters appends.
	for (int i = 0; i < definedVars.Num(); i++) {
		definedVars[i]->WriteToSaveGame(savefile);
	}
	GuiSaveRect(savefile, textRect);
	GuiSaveInt(savefile, ChildReference(focusChild));
	GuiSaveInt(savefile, ChildReference(capturingChild));
	GuiSaveInt(savefile, ChildReference(hoverChild));

	// Missing scripts leave no mark in the stream. The reader skips the same slots because its own
	// tree lacks them too.
	for (int i = 0; i < SCRIPT_COUNT; i++) {
		if (scripts[i]) {
			scripts[i]->WriteToSaveGame(savefile);
		}
	}
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		const axTimedScript *timed = timeLineEvents[i];
		if (!timed) {
			continue;
		}
		GuiSaveByte(savefile, timed->pending);
		GuiSaveInt(savefile, timed->time);
		if (timed->event) {
			timed->event->WriteToSaveGame(savefile);
		}
	}
	// Transitions come and go while scripts run, so unlike the variables and events around them
	// they need a count.
	GuiSaveInt(savefile, transitions.Num());
	for (int i = 0; i < transitions.Num(); i++) {
		WriteSaveGameTransition(transitions[i], savefile);
	}
	for (int i = 0; i < namedEvents.Num(); i++) {
		const axNamedScript *named = namedEvents[i];
		if (!named) {
			continue;
		}
		WriteSaveGameString(named->name.Text(), savefile);
		if (named->event) {
			named->event->WriteToSaveGame(savefile);
		}
	}
	regList.WriteToSaveGame(savefile);
	for (int i = 0; i < drawWindows.Num(); i++) {
		const axDrawEntry &entry = drawWindows[i];
		if (entry.simp) {
			entry.simp->WriteToSaveGame(savefile);
		} else if (entry.win) {
			entry.win->WriteToSaveGame(savefile);
		}
	}
}

namespace {

void ReleaseTransitions(axList<axWindowTransition> &transitions) {
	for (int i = 0; i < transitions.Num(); i++) {
		// Only placeholders are deleted. A real target is a window's variable, which the cast
		// turns into null, and deleting null does nothing.
		delete dynamic_cast<axTransitionPlaceholder *>(transitions[i].data);
	}
	transitions.Clear();
}

} // namespace

// Nested windows come through here as well, but only the one with the desktop flag fixes targets
// up, once the records of the whole tree have been read.
bool axWindow::ReadFromSaveGame(axFile *savefile) {
	const bool ok = ReadRecord(savefile);
	if (flags & WINDOW_DESKTOP) {
		// Also after a failed read: no placeholder may stay a target.
		FixupTransitions();
	}
	return ok;
}

// A failure returns at once and undoes nothing: fields read so far keep their restored values, and
// the rest keep what they had.
bool axWindow::ReadRecord(axFile *savefile) {
	// The stream brings its own transitions, so the running ones are dropped before anything can
	// fail.
	ReleaseTransitions(transitions);

	axGuiSaveBlock block;
	// The block is fetched whole, so the gets that follow need no check of their own. They must
	// mirror the puts of WriteToSaveGame in order and type.
	if (!ReadSaveGameString(cmd, savefile) || !block.Read(savefile, WINDOW_FIXED_BYTES)) {
		return false;
	}
	actualX = block.GetFloat();
	actualY = block.GetFloat();
	childID = block.GetInt();
	// The desktop flag says which window fixes transitions up; the tree
	// decides it, not the stream.
	flags = (static_cast<uint32_t>(block.GetInt()) & ~WINDOW_DESKTOP) | (flags & WINDOW_DESKTOP);
	lastTimeRun = block.GetInt();
	drawRect = block.GetRect();
	clientRect = block.GetRect();
	drawOrigin = block.GetVec2();
	fontNum = block.GetByte();
	timeLine = block.GetInt();
	offsetX = block.GetFloat();
	offsetY = block.GetFloat();
	cursorKind = block.GetByte();
	forceAspectWidth = block.GetFloat();
	forceAspectHeight = block.GetFloat();
	matScalex = block.GetFloat();
	matScaley = block.GetFloat();
	borderSize = block.GetFloat();
	// The cast brings the sign back: a -1 was written as the byte 255 and becomes -1 again here.
	textAlign = static_cast<signed char>(block.GetByte());
	textAlignx = block.GetFloat();
	textAligny = block.GetFloat();
	textShadow = static_cast<signed char>(block.GetByte());
	shear = block.GetVec2();
	if (!ReadSaveGameString(name, savefile) || !ReadSaveGameString(comment, savefile)) {
		return false;
	}

	axWinVar *builtIns[] = { &noTime, &visible, &rect, &backColor, &matColor, &foreColor, &hoverColor,
		&borderColor, &textScale, &noEvents, &rotate, &text, &backGroundName };
	for (axWinVar *var : builtIns) {
		if (!var->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	if (SaveGameVersion() >= SAVEGAME_VERSION_HIDECURSOR) {
		if (!hideCursor.ReadFromSaveGame(savefile)) {
			return false;
		}
	} else {
		// A save of version 16, say, has no bytes for this field. Reading it anyway would shift
		// everything after it.
		hideCursor.Assign(false);
	}
	for (int i = 0; i < definedVars.Num(); i++) {
		if (!definedVars[i]->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	int32_t focus, capture, hover;
	if (!GuiRestoreRect(savefile, textRect) || !GuiRestoreInt(savefile, focus) ||
		!GuiRestoreInt(savefile, capture) || !GuiRestoreInt(savefile, hover)) {
		return false;
	}
	RestoreChildReference(this, focus, focusChild);
	RestoreChildReference(this, capture, capturingChild);
	RestoreChildReference(this, hover, hoverChild);

	for (int i = 0; i < SCRIPT_COUNT; i++) {
		if (scripts[i] && !scripts[i]->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	for (int i = 0; i < timeLineEvents.Num(); i++) {
		axTimedScript *timed = timeLineEvents[i];
		if (!timed) {
			continue;
		}
		int32_t at;
		if (!GuiRestoreBool(savefile, timed->pending) || !GuiRestoreInt(savefile, at)) {
			return false;
		}
		timed->time = at;
		if (timed->event && !timed->event->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	int32_t numTransitions;
	if (!GuiRestoreInt(savefile, numTransitions) || numTransitions < 0) {
		return false;
	}
	for (int i = 0; i < numTransitions; i++) {
		axWindowTransition trans;
		if (!ReadSaveGameTransition(trans, savefile)) {
			return false;
		}
		// A record of -1 or one with an empty owner name has set no target, so it is consumed but
		// not kept.
		if (trans.data) {
			transitions.Append(trans);
		}
	}
	for (int i = 0; i < namedEvents.Num(); i++) {
		axNamedScript *named = namedEvents[i];
		if (!named) {
			continue;
		}
		if (!ReadSaveGameString(named->name, savefile) || (named->event && !named->event->ReadFromSaveGame(savefile))) {
			return false;
		}
	}
	if (!regList.ReadFromSaveGame(savefile)) {
		return false;
	}
	// The nested windows come last, as in the writer. One that fails ends the restore for its
	// parents too.
	for (int i = 0; i < drawWindows.Num(); i++) {
		const axDrawEntry &entry = drawWindows[i];
		if (entry.simp) {
			if (!entry.simp->ReadFromSaveGame(savefile)) {
				return false;
			}
		} else if (entry.win && !entry.win->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	return true;
}
