#ifndef VORN3_GUI_USERINTERFACE_H
#define VORN3_GUI_USERINTERFACE_H

// One user interface, made and owned by the manager. Its window tree is not
// read yet: it is known by its file name only.
class axUserInterface {
public:
	virtual ~axUserInterface() = default;
	virtual const char *Name() const = 0;
	// Asked for as unique: never handed out to another caller.
	virtual bool IsUniqued() const = 0;
};

// The user-interface manager.
class axUserInterfaceManager {
public:
	virtual ~axUserInterfaceManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	// The interface of the file name: a shared one already made unless a
	// unique one is needed (and not forced shared), else a new one when
	// autoLoad is set, else null.
	virtual axUserInterface *FindGui(const char *name, bool autoLoad = false, bool needUnique = false,
		bool forceNotUnique = false) = 0;
};

extern axUserInterfaceManager *uiManager;

#endif
