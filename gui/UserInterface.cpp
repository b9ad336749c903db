#include "gui/UserInterface.h"

#include "lib/core/List.h"
#include "lib/core/Str.h"

namespace {

class axUserInterfaceLocal : public axUserInterface {
public:
	axUserInterfaceLocal(const char *name, bool uniqued) : name(name), uniqued(uniqued) {}
	const char *Name() const override { return name.Text(); }
	bool IsUniqued() const override { return uniqued; }

private:
	axStr name;
	bool uniqued;
};

} // namespace

class axUserInterfaceManagerLocal : public axUserInterfaceManager {
public:
	~axUserInterfaceManagerLocal() override { Shutdown(); }
	void Init() override {}
	void Shutdown() override {
		for (int i = 0; i < guis.Num(); i++) {
			delete guis[i];
		}
		guis.Clear();
	}
	axUserInterface *FindGui(const char *name, bool autoLoad, bool needUnique, bool forceNotUnique) override {
		const bool unique = needUnique && !forceNotUnique;
		for (int i = 0; i < guis.Num() && !unique; i++) {
			if (!guis[i]->IsUniqued() && !axStr::ComparePath(guis[i]->Name(), name)) {
				return guis[i];
			}
		}
		if (!autoLoad) {
			return nullptr;
		}
		axUserInterfaceLocal *gui = new axUserInterfaceLocal(name, unique);
		guis.Append(gui);
		return gui;
	}

private:
	axList<axUserInterfaceLocal *> guis;
};

static axUserInterfaceManagerLocal uiManagerLocal;
axUserInterfaceManager *uiManager = &uiManagerLocal;
