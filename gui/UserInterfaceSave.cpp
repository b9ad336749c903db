// A GUI's state and window tree in the save game.
#include "gui/GuiSaveStream.h"
#include "gui/UserInterfaceLocal.h"
#include "gui/Window.h"

namespace {

// Writes a GUI as a bare sequence of fields and reads it back in the same order: the state pairs
// behind their count, the flags, time, command texts and cursor, then the window tree. No field
// carries a tag, so a change to one side must be made at the same place on the other.
void SaveString(axFile *file, const axStr &text) {
	GuiSaveText(file, text.Text(), text.Length());
}

bool RestoreString(axFile *file, axStr &text) {
	int32_t len;
	return GuiRestoreInt(file, len) && GuiRestoreChars(file, text, len);
}

} // namespace

bool axUserInterfaceLocal::WriteToSaveGame(axFile *savefile) const {
	GuiSaveInt(savefile, state.GetNumKeyVals());
	for (int i = 0; i < state.GetNumKeyVals(); i++) {
		const axKeyValue *kv = state.GetKeyVal(i);
		SaveString(savefile, kv->GetKey());
		SaveString(savefile, kv->GetValue());
	}
	GuiSaveByte(savefile, active);
	GuiSaveByte(savefile, interactive);
	GuiSaveByte(savefile, uniqued);
	GuiSaveInt(savefile, time);
	SaveString(savefile, activationText);
	SaveString(savefile, pendingCommands);
	SaveString(savefile, returnedCommands);
	GuiSaveFloat(savefile, cursorX);
	GuiSaveFloat(savefile, cursorY);
	// No byte records whether a desktop follows, so the reading GUI must have one exactly when the
	// written one did.
	if (desktop) {
		desktop->WriteToSaveGame(savefile);
	}
	return true;
}

bool axUserInterfaceLocal::ReadFromSaveGame(axFile *savefile) {
	state.Clear();
	int32_t num;
	if (!GuiRestoreInt(savefile, num) || num < 0) {
		return false;
	}
	axStr key, value;
	for (int i = 0; i < num; i++) {
		// A failure here leaves state with the pairs read so far, so the caller must treat the GUI
		// as half loaded.
		if (!RestoreString(savefile, key) || !RestoreString(savefile, value)) {
			return false;
		}
		state.Set(key.Text(), value.Text());
	}
	int32_t t;
	if (!GuiRestoreBool(savefile, active) || !GuiRestoreBool(savefile, interactive) ||
		!GuiRestoreBool(savefile, uniqued) || !GuiRestoreInt(savefile, t) ||
		!RestoreString(savefile, activationText) || !RestoreString(savefile, pendingCommands) ||
		!RestoreString(savefile, returnedCommands) || !GuiRestoreFloat(savefile, cursorX) ||
		!GuiRestoreFloat(savefile, cursorY)) {
		return false;
	}
	time = t;
	return !desktop || desktop->ReadFromSaveGame(savefile);
}
