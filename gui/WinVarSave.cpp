// Window variables in the save game.
#include "framework/filesystem/File.h"
#include "gui/GuiSaveStream.h"
#include "gui/WinVar.h"

// Each form goes in one write: the evaluate byte and the value (for texts,
// the length; the characters follow).

namespace {

// Saves each window variable as its evaluate flag and its value, and reads the pair back. The
// sizes given to Read must equal what the matching writer put: one flag byte plus four bytes for
// each integer, float or vector component. The fixed-size readers store nothing until the whole
// block has arrived, so a short file leaves such a variable as it was. Restored values go straight
// into the fields, past WriteState, so the GUI's state has to be restored on its own.
void SaveVarText(axFile *file, bool evaluate, const axStr &text) {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutInt(text.Length());
	block.Write(file);
	file->Write(text.Text(), text.Length());
}

// A length of 0 or less keeps the current text.
bool RestoreVarText(axFile *file, bool &evaluate, axStr &text) {
	axGuiSaveBlock block;
	// One flag byte and a four-byte length; the characters are read apart because their number is
	// known only after this.
	if (!block.Read(file, 5)) {
		return false;
	}
	// Set before the characters are read, so a file that ends inside the text still changes the
	// flag.
	evaluate = block.GetByte() != 0;
	const int32_t len = block.GetInt();
	return len <= 0 || GuiRestoreChars(file, text, len);
}

} // namespace

void axWinBool::WriteToSaveGame(axFile *savefile) const {
	const uint8_t bytes[2] = { evaluate, data };
	savefile->Write(bytes, 2);
}
bool axWinBool::ReadFromSaveGame(axFile *savefile) {
	uint8_t bytes[2];
	if (savefile->Read(bytes, 2) != 2) {
		return false;
	}
	evaluate = bytes[0] != 0;
	data = bytes[1] != 0;
	return true;
}

void axWinInt::WriteToSaveGame(axFile *savefile) const {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutInt(data);
	block.Write(savefile);
}
bool axWinInt::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	if (!block.Read(savefile, 5)) {
		return false;
	}
	evaluate = block.GetByte() != 0;
	data = block.GetInt();
	return true;
}

void axWinFloat::WriteToSaveGame(axFile *savefile) const {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutFloat(data);
	block.Write(savefile);
}
bool axWinFloat::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	if (!block.Read(savefile, 5)) {
		return false;
	}
	evaluate = block.GetByte() != 0;
	data = block.GetFloat();
	return true;
}

void axWinVec2::WriteToSaveGame(axFile *savefile) const {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutVec2(data);
	block.Write(savefile);
}
bool axWinVec2::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	// 1 + 2 * 4 bytes: the flag and two floats.
	if (!block.Read(savefile, 9)) {
		return false;
	}
	evaluate = block.GetByte() != 0;
	data = block.GetVec2();
	return true;
}

void axWinVec4::WriteToSaveGame(axFile *savefile) const {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutVec4(data);
	block.Write(savefile);
}
bool axWinVec4::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	// 1 + 4 * 4 bytes: the flag and four floats.
	if (!block.Read(savefile, 17)) {
		return false;
	}
	evaluate = block.GetByte() != 0;
	data = block.GetVec4();
	return true;
}

void axWinRectangle::WriteToSaveGame(axFile *savefile) const {
	axGuiSaveBlock block;
	block.PutByte(evaluate);
	block.PutRect(data);
	block.Write(savefile);
}
bool axWinRectangle::ReadFromSaveGame(axFile *savefile) {
	axGuiSaveBlock block;
	if (!block.Read(savefile, 17)) {
		return false;
	}
	evaluate = block.GetByte() != 0;
	data = block.GetRect();
	return true;
}

void axWinStr::WriteToSaveGame(axFile *savefile) const {
	SaveVarText(savefile, evaluate, data);
}
bool axWinStr::ReadFromSaveGame(axFile *savefile) {
	return RestoreVarText(savefile, evaluate, data);
}

void axWinBackground::WriteToSaveGame(axFile *savefile) const {
	// own is the text saved, since Set and Update change it and leave the inherited data alone.
	SaveVarText(savefile, evaluate, own);
}
bool axWinBackground::ReadFromSaveGame(axFile *savefile) {
	if (!RestoreVarText(savefile, evaluate, own)) {
		return false;
	}
	// The file holds only the name, so the material pointer must be found again from it.
	UpdateMaterial();
	return true;
}
