#include "gui/GuiSaveStream.h"
#include "gui/WinVar.h"

namespace {

// A variable text's save form: a length of 0 or less keeps the current text.
bool RestoreVarText(axFile *file, axStr &text) {
	int32_t len;
	if (!GuiRestoreInt(file, len)) {
		return false;
	}
	return len <= 0 || GuiRestoreChars(file, text, len);
}

} // namespace

void axWinBool::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveByte(savefile, data);
}
bool axWinBool::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && GuiRestoreBool(savefile, data);
}

void axWinInt::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveInt(savefile, data);
}
bool axWinInt::ReadFromSaveGame(axFile *savefile) {
	int32_t v;
	if (!GuiRestoreBool(savefile, evaluate) || !GuiRestoreInt(savefile, v)) {
		return false;
	}
	data = v;
	return true;
}

void axWinFloat::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveFloat(savefile, data);
}
bool axWinFloat::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && GuiRestoreFloat(savefile, data);
}

void axWinVec2::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveVec2(savefile, data);
}
bool axWinVec2::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && GuiRestoreVec2(savefile, data);
}

void axWinVec4::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveVec4(savefile, data);
}
bool axWinVec4::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && GuiRestoreVec4(savefile, data);
}

void axWinRectangle::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveRect(savefile, data);
}
bool axWinRectangle::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && GuiRestoreRect(savefile, data);
}

void axWinStr::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveText(savefile, data.Text(), data.Length());
}
bool axWinStr::ReadFromSaveGame(axFile *savefile) {
	return GuiRestoreBool(savefile, evaluate) && RestoreVarText(savefile, data);
}

void axWinBackground::WriteToSaveGame(axFile *savefile) const {
	GuiSaveByte(savefile, evaluate);
	GuiSaveText(savefile, own.Text(), own.Length());
}
bool axWinBackground::ReadFromSaveGame(axFile *savefile) {
	if (!GuiRestoreBool(savefile, evaluate) || !RestoreVarText(savefile, own)) {
		return false;
	}
	UpdateMaterial();
	return true;
}
