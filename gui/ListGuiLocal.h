// The GUI list's one implementation.
#ifndef VORN3_GUI_LISTGUILOCAL_H
#define VORN3_GUI_LISTGUILOCAL_H

#include "framework/services/ListGui.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// The entry texts are the list itself; the key numbers run beside them.
class axListGUILocal : public axListGUI, protected axList<axStr> {
public:
	axListGUILocal();

	void Config(axUserInterface *pGUI, const char *name) override;
	void Add(int32_t id, const char *text) override;
	void Push(const char *text) override;
	bool Del(int32_t id) override;
	void Clear() override;
	int32_t Num() override { return axList<axStr>::Num(); }
	int32_t GetSelection(char *buffer, int32_t bufferSize, int32_t sel = 0) const override;
	void SetSelection(int32_t pos) override;
	int32_t GetNumSelections() override;
	bool IsConfigured() const override { return gui != nullptr; }
	void SetStateChanges(bool enable) override;
	void Shutdown() override;

private:
	void StateChanged();
	void WriteState();

	axUserInterface *gui = nullptr;
	axStr listName;
	// "_item_" keys the last WriteState wrote.
	int32_t water = 0;
	axList<int32_t> keyNumbers;
	bool stateUpdates = true;
};

#endif
