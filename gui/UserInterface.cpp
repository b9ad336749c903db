#include "gui/UserInterface.h"

// The least form: no interfaces are loaded yet.
class axUserInterfaceManagerLocal : public axUserInterfaceManager {
public:
	void Init() override {}
	void Shutdown() override {}
};

static axUserInterfaceManagerLocal uiManagerLocal;
axUserInterfaceManager *uiManager = &uiManagerLocal;
