#include <cstring>

#include "framework/Common.h"
#include "gui/GuiSaveStream.h"
#include "gui/Window.h"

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

void axWindow::WriteToSaveGame(axFile *savefile) {
	WriteSaveGameString(cmd.Text(), savefile);
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win) {
			drawWindows[i].win->WriteToSaveGame(savefile);
		}
	}
}

bool axWindow::ReadFromSaveGame(axFile *savefile) {
	if (!ReadSaveGameString(cmd, savefile)) {
		return false;
	}
	for (int i = 0; i < drawWindows.Num(); i++) {
		if (drawWindows[i].win && !drawWindows[i].win->ReadFromSaveGame(savefile)) {
			return false;
		}
	}
	return true;
}
