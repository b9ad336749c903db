// A window's registers in the save game.
#include "gui/GuiSaveStream.h"
#include "gui/RegisterTable.h"
#include "gui/WinVar.h"

// Saves each register with the current value of its variable, and restores both into a table that
// already has the same registers in the same order. Entries are matched by position, and the name
// serves only as a check. The record does not say whether a variable's value follows, so a
// register must have a variable on loading exactly when it had one on saving.
void axRegisterTable::WriteToSaveGame(axFile *savefile) const {
	GuiSaveInt(savefile, regs.Num());
	for (int i = 0; i < regs.Num(); i++) {
		const axRegister *reg = regs[i];
		GuiSaveByte(savefile, reg->enabled);
		GuiSaveShort(savefile, reg->type);
		GuiSaveInt(savefile, reg->regCount);
		for (int j = 0; j < 4; j++) {
			GuiSaveShort(savefile, static_cast<int16_t>(reg->regs[j]));
		}
		GuiSaveText(savefile, reg->name.Text(), reg->name.Length());
		if (reg->var) {
			reg->var->WriteToSaveGame(savefile);
		}
	}
}

bool axRegisterTable::ReadFromSaveGame(axFile *savefile) {
	int32_t num;
	if (!GuiRestoreInt(savefile, num) || num != regs.Num()) {
		return false;
	}
	axStr name;
	for (int i = 0; i < num; i++) {
		axRegister *reg = regs[i];
		bool enabled;
		int16_t type;
		int32_t regCount;
		int16_t index[4];
		int32_t nameLength;
		if (!GuiRestoreBool(savefile, enabled) || !GuiRestoreShort(savefile, type) ||
			!GuiRestoreInt(savefile, regCount)) {
			return false;
		}
		for (int j = 0; j < 4; j++) {
			if (!GuiRestoreShort(savefile, index[j])) {
				return false;
			}
		}
		// The type picks how the shared registers are read (a string
		// register that takes part ends the program); an index indexes them.
		if (type != reg->type || regCount != reg->regCount || (enabled && type == axRegister::STRING)) {
			return false;
		}
		for (int j = 0; j < 4; j++) {
			// The indexes were saved as signed shorts. Widening back through uint16_t turns -1
			// into 65535, where the signed value would slip under an upper limit.
			if (static_cast<uint16_t>(index[j]) >= MAX_EXPRESSION_REGISTERS) {
				return false;
			}
		}
		if (!GuiRestoreInt(savefile, nameLength) || !GuiRestoreChars(savefile, name, nameLength) ||
			name.CompareNoCase(reg->name.Text()) != 0) {
			return false;
		}
		// An entry is applied only after all its own fields have passed. Entries before a failing
		// one have already been changed, so after a false answer the table may hold a mix of old
		// and restored registers.
		reg->enabled = enabled;
		for (int j = 0; j < 4; j++) {
			reg->regs[j] = static_cast<uint16_t>(index[j]);
		}
		if (reg->var && !reg->var->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	return true;
}
