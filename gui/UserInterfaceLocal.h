// The one implementation of a loaded GUI and of the GUI manager.
#ifndef VORN3_GUI_USERINTERFACELOCAL_H
#define VORN3_GUI_USERINTERFACELOCAL_H

#include "gui/GuiDrawContext.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// Holds one loaded GUI and the manager that hands GUIs out. A GUI joins a key/value state, written
// by the Set calls, to a tree of windows under desktop, whose variables can be bound to that state
// and re-read it on Update. Text commands gather in two strings that other code can edit through
// references. The manager holds a draw context, which desktops take through GetDC, and keeps
// separate lists for cached GUIs and for GUIs read from a demo.
class axWindow;

class axUserInterfaceLocal : public axUserInterface {
public:
	axUserInterfaceLocal();
	~axUserInterfaceLocal() override;

	// The pointer is into guiFile, so it does not outlast a change of that string, such as the one
	// ReadFromDemoFile makes.
	const char *Name() const override { return guiFile.Text(); }
	const char *Comment() const override;
	bool IsInteractive() const override { return interactive; }
	bool IsUniqued() const override { return uniqued; }
	void SetUniqued(bool set) override { uniqued = set; }
	bool InitFromFile(const char *qpath, bool rebuild = true) override;
	const char *HandleEvent(const sysEvent_t *event, int time, bool *updateVisuals = nullptr) override;
	void HandleNamedEvent(const char *eventName) override;
	void Redraw(int time) override;
	void DrawCursor() override;
	const axDict &State() const override { return state; }
	void DeleteStateVar(const char *varName) override { state.Delete(varName); }
	// Changes only the dictionary; a window variable bound to the key takes the new value at its
	// next Update.
	void SetStateString(const char *varName, const char *value) override { state.Set(varName, value); }
	void SetStateBool(const char *varName, bool value) override { state.SetBool(varName, value); }
	void SetStateInt(const char *varName, int value) override { state.SetInt(varName, value); }
	void SetStateFloat(const char *varName, float value) override { state.SetFloat(varName, value); }
	const char *GetStateString(const char *varName, const char *defaultString = "") const override {
		return state.GetString(varName, defaultString);
	}
	// Goes through GetStateInt, so any non-zero number counts as true, -1 and 2 included.
	bool GetStateBool(const char *varName, const char *defaultString = "0") const override {
		return GetStateInt(varName, defaultString) != 0;
	}
	int GetStateInt(const char *varName, const char *defaultString = "0") const override;
	float GetStateFloat(const char *varName, const char *defaultString = "0") const override;
	void StateChanged(int time, bool redraw = false) override;
	const char *Activate(bool activate, int time) override;
	void Trigger(int time) override;
	void ReadFromDemoFile(axDemoFile *demo) override;
	void WriteToDemoFile(axDemoFile *demo) const override;
	bool WriteToSaveGame(axFile *savefile) const override;
	bool ReadFromSaveGame(axFile *savefile) override;
	void SetKeyBindingNames() override;
	void SetCursor(float x, float y) override {
		cursorX = x;
		cursorY = y;
	}
	float CursorX() override { return cursorX; }
	float CursorY() override { return cursorY; }

	// Unlike State, gives write access; bound window variables use it to store their values back.
	axDict &StateDict() { return state; }
	axWindow *GetDesktop() const { return desktop; }
	void SetKeyBindTarget(axWindow *w) { keyBindTarget = w; }
	axWindow *KeyBindTarget() const { return keyBindTarget; }
	int GetTime() const { return time; }
	void SetTime(int t) { time = t; }
	bool IsActive() const { return active; }
	const char *GetSourceFile() const { return guiFile.Text(); }
	// Returns the string itself, so a caller's edits change what WriteToSaveGame stores.
	axStr &PendingCommands() { return pendingCommands; }
	axStr &ReturnedCommands() { return returnedCommands; }
	int32_t FileTimestamp() const { return fileTimestamp; }
	int GetRefs() const { return refCount; }
	void AddRef() { refCount++; }
	// Drops the count to zero whatever it was, where AddRef raises it by one: from 1, two AddRefs
	// give 3 and this gives 0.
	void ClearRefs() { refCount = 0; }
	// Clears every reference to a window that is being freed.
	void ForgetWindow(const axWindow *w);
	size_t Size() const;

private:
	bool active = false;
	bool loading = false;
	bool interactive = false;
	bool uniqued = false;
	// Bound window variables keep a plain pointer to this dictionary, so it must outlive each
	// window of the tree.
	axDict state;
	// Null until a desktop is built; the demo and save code test it before use.
	axWindow *desktop = nullptr;
	axWindow *keyBindTarget = nullptr;
	axStr guiFile;
	axStr activationText;
	axStr pendingCommands;
	axStr returnedCommands;
	int32_t fileTimestamp = 0;
	float cursorX = 0.0f;
	float cursorY = 0.0f;
	int time = 0;
	int refCount = 1;
};

class axUserInterfaceManagerLocal : public axUserInterfaceManager {
public:
	axUserInterfaceManagerLocal();
	~axUserInterfaceManagerLocal() override;

	void Init() override;
	void Shutdown() override;
	void Touch(const char *name) override;
	void WritePrecacheCommands(axFile *f) override;
	void SetSize(float width, float height) override { dc.SetSize(width, height); }
	void BeginLevelLoad() override;
	void EndLevelLoad() override;
	void Reload(bool all) override;
	void ListGuis() const override;
	bool CheckGui(const char *qpath) const override;
	// Gives a GUI with nothing loaded; this call itself puts it on neither list, and
	// ReadFromDemoFile later adds it to the demo list.
	axUserInterface *Alloc() const override { return new axUserInterfaceLocal(); }
	void DeAlloc(axUserInterface *gui) override;
	axUserInterface *FindGui(const char *qpath, bool autoLoad = false, bool needUnique = false,
		bool forceNotUnique = false) override;
	axUserInterface *FindDemoGui(const char *qpath) override;
	axListGUI *AllocListGUI() const override;
	void FreeListGUI(axListGUI *listgui) override;

	// Points into the manager, so windows that keep it must not use it after uiManagerLocal is
	// gone.
	axGuiDrawContext *GetDC() { return &dc; }
	const axRectangle &ScreenRect() const { return screenRect; }
	// Puts a freshly loaded GUI into the cache unless it is there.
	void AddToCache(axUserInterfaceLocal *gui);
	int NumGuis() const { return guis.Num(); }
	// Keeps a GUI read from a demo, once.
	void AddDemoGui(axUserInterfaceLocal *gui);
	// A demo GUI its holder deletes leaves the list.
	void ForgetDemoGui(axUserInterfaceLocal *gui);
	int NumDemoGuis() const { return demoGuiList.Num(); }

private:
	axRectangle screenRect;
	axGuiDrawContext dc;
	axList<axUserInterfaceLocal *> guis;
	axList<axUserInterfaceLocal *> demoGuiList;
};

extern axUserInterfaceManagerLocal uiManagerLocal;

#endif
