#include "gui/UserInterface.h"

#include "framework/FileSystem.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

namespace {

class axUserInterfaceLocal : public axUserInterface {
public:
	axUserInterfaceLocal(const char *name, bool uniqued) : name(name), uniqued(uniqued) {}
	const char *Name() const override { return name.Text(); }
	bool IsUniqued() const override { return uniqued; }

	// Without a window tree no script runs and nothing is drawn.
	const char *HandleEvent(const sysEvent_t *, int, bool *) override { return ""; }
	void HandleNamedEvent(const char *) override {}
	void Redraw(int) override {}
	const char *Activate(bool, int) override { return ""; }
	void StateChanged(int, bool) override {}
	void SetCursor(float, float) override {}
	void SetKeyBindingNames() override {}

	const axDict &State() const override { return state; }
	void SetStateString(const char *varName, const char *value) override { state.Set(varName, value); }
	void SetStateBool(const char *varName, bool value) override { state.SetBool(varName, value); }
	void SetStateInt(const char *varName, int value) override { state.SetInt(varName, value); }
	void SetStateFloat(const char *varName, float value) override { state.SetFloat(varName, value); }
	void DeleteStateVar(const char *varName) override { state.Delete(varName); }

private:
	axStr name;
	bool uniqued;
	axDict state;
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
	void BeginLevelLoad() override {}
	void EndLevelLoad() override {}
	void Reload(bool) override {}
	bool CheckGui(const char *name) const override { return axLib::fileSystem->ReadFile(name, nullptr) > 0; }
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
