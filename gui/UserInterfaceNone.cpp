// The GUI manager of the self-contained build, which loads no GUI.
#include "framework/services/UserInterface.h"
#include "gui/UserInterfaceNone.h"

// The self-contained build has no render system to draw GUIs with: its
// manager loads none, as if every GUI file were missing.
class axUserInterfaceManagerNone : public axUserInterfaceManager {
public:
	void Init() override {}
	void Shutdown() override {}
	void Touch(const char *) override {}
	void WritePrecacheCommands(axFile *) override {}
	void SetSize(float, float) override {}
	void BeginLevelLoad() override {}
	void EndLevelLoad() override {}
	void Reload(bool) override {}
	void ListGuis() const override {}
	bool CheckGui(const char *) const override { return false; }
	axUserInterface *Alloc() const override { return nullptr; }
	void DeAlloc(axUserInterface *) override {}
	axUserInterface *FindGui(const char *, bool, bool, bool) override { return nullptr; }
	axUserInterface *FindDemoGui(const char *) override { return nullptr; }
	axListGUI *AllocListGUI() const override { return nullptr; }
	void FreeListGUI(axListGUI *) override {}
};

static axUserInterfaceManagerNone managerNone;
axUserInterfaceManager &uiManagerNone = managerNone;
