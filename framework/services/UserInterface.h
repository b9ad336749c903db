// The interfaces of a loaded GUI and of the manager that loads them.
#ifndef VORN3_FRAMEWORK_SERVICES_USERINTERFACE_H
#define VORN3_FRAMEWORK_SERVICES_USERINTERFACE_H

#include <cstdint>

class axDemoFile;
class axDict;
class axFile;
class axListGUI;
struct sysEvent_t;

// One loaded GUI: its window tree, its state dictionary, the cursor and the
// command text its events return.
class axUserInterface {
public:
	virtual ~axUserInterface() = default;

	virtual const char *Name() const = 0;
	virtual const char *Comment() const = 0;
	virtual bool IsInteractive() const = 0;
	virtual bool IsUniqued() const = 0;
	virtual void SetUniqued(bool set) = 0;
	// Loads the window tree from the file; false (with a default "Invalid
	// GUI" desktop) when it cannot be read.
	virtual bool InitFromFile(const char *qpath, bool rebuild = true) = 0;
	// The command text of the event, commands separated by " ; "; valid
	// until the next call.
	virtual const char *HandleEvent(const sysEvent_t *event, int time, bool *updateVisuals = nullptr) = 0;
	virtual void HandleNamedEvent(const char *eventName) = 0;
	virtual void Redraw(int time) = 0;
	virtual void DrawCursor() = 0;
	virtual const axDict &State() const = 0;
	virtual void DeleteStateVar(const char *varName) = 0;
	virtual void SetStateString(const char *varName, const char *value) = 0;
	virtual void SetStateBool(const char *varName, bool value) = 0;
	virtual void SetStateInt(const char *varName, int value) = 0;
	virtual void SetStateFloat(const char *varName, float value) = 0;
	virtual const char *GetStateString(const char *varName, const char *defaultString = "") const = 0;
	virtual bool GetStateBool(const char *varName, const char *defaultString = "0") const = 0;
	virtual int GetStateInt(const char *varName, const char *defaultString = "0") const = 0;
	virtual float GetStateFloat(const char *varName, const char *defaultString = "0") const = 0;
	// After the owner changed state keys: variables re-read them and
	// registers are evaluated again.
	virtual void StateChanged(int time, bool redraw = false) = 0;
	virtual const char *Activate(bool activate, int time) = 0;
	virtual void Trigger(int time) = 0;
	// The state and the cursor through the demo's typed operations. A GUI
	// read from a demo takes its name from the state and is kept among the
	// demo GUIs until it is deleted or the manager shuts down.
	virtual void ReadFromDemoFile(axDemoFile *demo) = 0;
	virtual void WriteToDemoFile(axDemoFile *demo) const = 0;
	// The state, the interface's fields and the window tree, big-endian.
	// Restoring goes into the same GUI loaded again and answers false for a
	// stream that does not fit it.
	virtual bool WriteToSaveGame(axFile *savefile) const = 0;
	virtual bool ReadFromSaveGame(axFile *savefile) = 0;
	virtual void SetKeyBindingNames() = 0;
	virtual void SetCursor(float x, float y) = 0;
	virtual float CursorX() = 0;
	virtual float CursorY() = 0;
};

// The user-interface manager: the cache of loaded GUIs by file name.
class axUserInterfaceManager {
public:
	virtual ~axUserInterfaceManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void Touch(const char *name) = 0;
	virtual void WritePrecacheCommands(axFile *f) = 0;
	virtual void SetSize(float width, float height) = 0;
	virtual void BeginLevelLoad() = 0;
	virtual void EndLevelLoad() = 0;
	// Rebuilds the cached GUIs whose files changed, or all of them.
	virtual void Reload(bool all) = 0;
	virtual void ListGuis() const = 0;
	virtual bool CheckGui(const char *qpath) const = 0;
	// A new, empty GUI outside the cache.
	virtual axUserInterface *Alloc() const = 0;
	virtual void DeAlloc(axUserInterface *gui) = 0;
	// The cached GUI of the file: a non-interactive one is shared unless
	// needUnique; an interactive one only with forceNotUnique. Otherwise a
	// new one is loaded when autoLoad is set, else null.
	virtual axUserInterface *FindGui(const char *qpath, bool autoLoad = false, bool needUnique = false,
		bool forceNotUnique = false) = 0;
	// The first GUI read from a demo under the name.
	virtual axUserInterface *FindDemoGui(const char *qpath) = 0;
	virtual axListGUI *AllocListGUI() const = 0;
	virtual void FreeListGUI(axListGUI *listgui) = 0;
};

extern axUserInterfaceManager *uiManager;

#endif
