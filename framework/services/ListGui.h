// A list shown by a GUI through its state keys.
#ifndef VORN3_FRAMEWORK_SERVICES_LISTGUI_H
#define VORN3_FRAMEWORK_SERVICES_LISTGUI_H

#include <cstdint>

class axUserInterface;

// A list shown by a GUI, filled by code that does not know the GUI's
// windows: entries (a text and a key number each) are mirrored into the
// GUI's state under keys formed from the list's name, where a list window
// of that name shows them and writes the user's selection back.
class axListGUI {
public:
	virtual ~axListGUI() = default;

	virtual void Config(axUserInterface *gui, const char *name) = 0;
	// Replaces the text of the entry with the key number, else appends one.
	virtual void Add(int32_t id, const char *text) = 0;
	// Appends with the key number of the count of entries before it.
	virtual void Push(const char *text) = 0;
	virtual bool Del(int32_t id) = 0;
	virtual void Clear() = 0;
	virtual int32_t Num() = 0;
	// The key number of the sel-th selected entry (-1 for none), its text
	// copied into the buffer when one is given.
	virtual int32_t GetSelection(char *buffer, int32_t bufferSize, int32_t sel = 0) const = 0;
	// Selects the entry at the position.
	virtual void SetSelection(int32_t pos) = 0;
	virtual int32_t GetNumSelections() = 0;
	virtual bool IsConfigured() const = 0;
	// Off, changes write no state until it is turned on again.
	virtual void SetStateChanges(bool enable) = 0;
	virtual void Shutdown() = 0;
};

#endif
