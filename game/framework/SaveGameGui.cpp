// A user interface's state written to a save game and read back.
#include "framework/filesystem/File.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"

void axSaveGame::WriteUserInterface(const axUserInterface *ui, bool unique) {
	if (!ui) {
		WriteString("");
		return;
	}
	WriteString(ui->Name());
	WriteBool(unique);
	if (!ui->WriteToSaveGame(file)) {
		gameLocal.Error("axSaveGame::WriteUserInterface: ui failed to write properly\n");
	}
}

void axRestoreGame::ReadUserInterface(axUserInterface *&ui) {
	axStr name;
	ReadString(name);
	if (!name.Length()) {
		ui = nullptr;
		return;
	}
	bool unique;
	ReadBool(unique);
	ui = uiManager->FindGui(name.Text(), true, unique);
	// The GUI's state has no length of its own: without the GUI to read it,
	// every field after it would be misread.
	if (!ui) {
		Error("axSaveGame::ReadUserInterface: gui '%s' not found\n", name.Text());
	}
	if (!ui->ReadFromSaveGame(file)) {
		Error("axSaveGame::ReadUserInterface: ui failed to read properly\n");
	}
	ui->StateChanged(gameLocal.time);
}
