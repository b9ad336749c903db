// Window scripts in the save game.
#include "gui/GuiSaveStream.h"
#include "gui/WinVar.h"
#include "gui/WindowScript.h"

// Saves and restores the changing state of a tree of script statements, with the statement and
// list methods calling each other down through the branches. No counts or tags are written, so
// reading needs a tree already built with the same branches and the same owned parameters, and it
// visits them in the order they were written.
void axWindowScript::WriteToSaveGame(axFile *savefile) const {
	if (ifList) {
		ifList->WriteToSaveGame(savefile);
	}
	if (elseList) {
		elseList->WriteToSaveGame(savefile);
	}
	GuiSaveInt(savefile, conditionReg);
	for (int i = 0; i < parms.Num(); i++) {
		// A parameter that is not owned leaves no placeholder in the stream, so ownership must
		// match again at load time.
		if (parms[i].own) {
			parms[i].var->WriteToSaveGame(savefile);
		}
	}
}

bool axWindowScript::ReadFromSaveGame(axFile *savefile) {
	// Failure stops the walk at once, and statements already read keep their restored values.
	if ((ifList && !ifList->ReadFromSaveGame(savefile)) || (elseList && !elseList->ReadFromSaveGame(savefile))) {
		return false;
	}
	int32_t reg;
	if (!GuiRestoreInt(savefile, reg) || reg != conditionReg) {
		// The condition register is fixed by the definition.
		return false;
	}
	for (int i = 0; i < parms.Num(); i++) {
		if (parms[i].own && !parms[i].var->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	return true;
}

void axWindowScriptList::WriteToSaveGame(axFile *savefile) const {
	for (int i = 0; i < list.Num(); i++) {
		list[i]->WriteToSaveGame(savefile);
	}
}

bool axWindowScriptList::ReadFromSaveGame(axFile *savefile) {
	for (int i = 0; i < list.Num(); i++) {
		if (!list[i]->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	return true;
}
