#ifndef VORN3_GUI_USERINTERFACE_H
#define VORN3_GUI_USERINTERFACE_H

// The user-interface manager.
class axUserInterfaceManager {
public:
	virtual ~axUserInterfaceManager() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
};

extern axUserInterfaceManager *uiManager;

#endif
