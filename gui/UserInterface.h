#ifndef VORN3_GUI_USERINTERFACE_H
#define VORN3_GUI_USERINTERFACE_H

class axDict;
struct sysEvent_t;

// One user interface, made and owned by the manager. Its window tree is not
// read yet: it is known by its file name and its state dictionary.
class axUserInterface {
public:
	virtual ~axUserInterface() = default;
	virtual const char *Name() const = 0;
	// Asked for as unique: never handed out to another caller.
	virtual bool IsUniqued() const = 0;

	// The command text the scripts produced for the event; empty for none.
	virtual const char *HandleEvent(const sysEvent_t *event, int time, bool *updateVisuals = nullptr) = 0;
	virtual void HandleNamedEvent(const char *eventName) = 0;
	virtual void Redraw(int time) = 0;
	// Runs the onActivate or onDeactivate scripts; returns the command they produced.
	virtual const char *Activate(bool activate, int time) = 0;
	virtual const axDict &State() const = 0;
	virtual void SetStateString(const char *varName, const char *value) = 0;
	virtual void SetStateBool(const char *varName, bool value) = 0;
	virtual void SetStateInt(const char *varName, int value) = 0;
	virtual void SetStateFloat(const char *varName, float value) = 0;
	virtual void DeleteStateVar(const char *varName) = 0;
	// Re-evaluates the interface after its state changed.
	virtual void StateChanged(int time, bool redraw = false) = 0;
	// In the 640 x 480 virtual screen.
	virtual void SetCursor(float x, float y) = 0;
	// Refreshes the key names that bind windows show.
	virtual void SetKeyBindingNames() = 0;
};

// The user-interface manager.
class axUserInterfaceManager {
public:
	virtual ~axUserInterfaceManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// The level-load bracket of the interfaces in use.
	virtual void BeginLevelLoad() = 0;
	virtual void EndLevelLoad() = 0;
	// Reloads the interfaces whose files changed, or all of them.
	virtual void Reload(bool all) = 0;
	// Whether the interface file exists.
	virtual bool CheckGui(const char *name) const = 0;
	// The interface of the file name: a shared one already made unless a
	// unique one is needed (and not forced shared), else a new one when
	// autoLoad is set, else null.
	virtual axUserInterface *FindGui(const char *name, bool autoLoad = false, bool needUnique = false,
		bool forceNotUnique = false) = 0;
};

extern axUserInterfaceManager *uiManager;

#endif
