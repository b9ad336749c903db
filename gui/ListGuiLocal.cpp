// The GUI list: entries mirrored into the state, and the selection read back.
#include "gui/ListGuiLocal.h"

#include <cstdlib>

#include "framework/Common.h"
#include "gui/UserInterfaceLocal.h"
#include "lib/core/Dict.h"

// Holds entry texts and, at the same indexes, their ids, and copies the texts into a GUI's state
// under keys such as name_item_0. Changes go through StateChanged, which rewrites the whole list
// unless updates are switched off. The selection travels the other way, read from the state and
// turned into an id. Config has to come first, since without a GUI nothing is written or read.
axListGUILocal::axListGUILocal() : axList<axStr>(16), keyNumbers(16) {}

void axListGUILocal::Config(axUserInterface *pGUI, const char *name) {
	gui = pGUI;
	listName = name;
}

void axListGUILocal::Add(int32_t id, const char *text) {
	const int i = keyNumbers.FindIndex(id);
	if (i == -1) {
		Append(text);
		keyNumbers.Append(id);
	} else {
		(*this)[i] = text;
	}
	StateChanged();
}

void axListGUILocal::Push(const char *text) {
	Append(text);
	keyNumbers.Append(keyNumbers.Num());
	StateChanged();
}

bool axListGUILocal::Del(int32_t id) {
	const int i = keyNumbers.FindIndex(id);
	if (i == -1) {
		return false;
	}
	// Both lists drop the same index, or later texts would pair with the wrong ids.
	RemoveIndex(i);
	keyNumbers.RemoveIndex(i);
	StateChanged();
	return true;
}

void axListGUILocal::Clear() {
	axList<axStr>::Clear();
	keyNumbers.Clear();
	if (gui) {
		StateChanged();
	}
}

int32_t axListGUILocal::GetSelection(char *buffer, int32_t bufferSize, int32_t sel) const {
	if (buffer) {
		buffer[0] = '\0';
	}
	if (!gui) {
		return -1;
	}
	const int pos = atoi(gui->State().GetString(axStr::FormatRotating("%s_sel_%i", listName.Text(), sel), "-1"));
	// The state may hold a number past the entries, so it is checked before it indexes keyNumbers.
	if (pos < 0 || pos >= axList<axStr>::Num()) {
		return -1;
	}
	if (buffer) {
		axStr::Copynz(buffer, gui->State().GetString(axStr::FormatRotating("%s_item_%i", listName.Text(), pos), ""),
			bufferSize);
	}
	const int32_t id = keyNumbers[pos];
	gui->SetStateInt(axStr::FormatRotating("%s_selid_0", listName.Text()), id);
	return id;
}

void axListGUILocal::SetSelection(int32_t pos) {
	if (!gui) {
		return;
	}
	gui->SetStateInt(axStr::FormatRotating("%s_sel_0", listName.Text()), pos);
	StateChanged();
}

int32_t axListGUILocal::GetNumSelections() {
	if (!gui) {
		return 0;
	}
	return gui->State().GetInt(axStr::FormatRotating("%s_numsel", listName.Text()));
}

void axListGUILocal::SetStateChanges(bool enable) {
	stateUpdates = enable;
	StateChanged();
}

void axListGUILocal::Shutdown() {
	// Cleared first, so that Clear below leaves the state's keys alone.
	gui = nullptr;
	listName.FreeData();
	Clear();
}

void axListGUILocal::StateChanged() {
	if (stateUpdates) {
		WriteState();
	}
}

void axListGUILocal::WriteState() {
	if (!gui) {
		return;
	}
	const int num = axList<axStr>::Num();
	for (int i = 0; i < num; i++) {
		gui->SetStateString(axStr::FormatRotating("%s_item_%i", listName.Text(), i), (*this)[i].Text());
	}
	// Blanks the keys a longer list left behind: shrinking from 5 entries to 3 empties _item_3 and
	// _item_4.
	for (int i = num; i < water; i++) {
		gui->SetStateString(axStr::FormatRotating("%s_item_%i", listName.Text(), i), "");
	}
	water = num;
	gui->StateChanged(com_frameTime);
}

axListGUI *axUserInterfaceManagerLocal::AllocListGUI() const { return new axListGUILocal(); }

void axUserInterfaceManagerLocal::FreeListGUI(axListGUI *listgui) { delete listgui; }
