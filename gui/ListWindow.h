// The list window and its tabbed columns.
#ifndef VORN3_GUI_LISTWINDOW_H
#define VORN3_GUI_LISTWINDOW_H

#include "gui/Window.h"
#include "lib/core/HashTable.h"

class axSliderWindow;

// One column of a tabbed list.
struct axListTab {
	int x = 0;
	// -1 runs to the right end of the list.
	int w = 0;
	int align = 0;
	int valign = 0;
	// 0 text, 1 icon.
	int type = 0;
	axVec2 iconSize = axVec2(0, 0);
	float iconVOffset = 0.0f;
};

// A scrollable list of rows read from the state keys N_item_i, optionally
// split into tabbed columns of text or icons, writing its selection into
// N_sel_i and N_numsel.
class axListWindow : public axWindow {
public:
	static constexpr int MAX_LIST_ITEMS = 1024;

	axListWindow(axGuiDrawContext *dc, axUserInterfaceLocal *gui);
	~axListWindow() override;

	const char *HandleEvent(const sysEvent_t *event, bool *updateVisuals) override;
	void PostParse() override;
	void Activate(bool activate, axStr &act) override;
	void Draw(int time, float x, float y) override;
	void BuddyNotify(axWindow *) override;
	void StateChanged(bool redraw) override;
	bool ParseInternalVar(const char *name, axParser *src) override;

	void CreateScrollBar(bool horizontal);
	void UpdateList();
	void SelectOnly(int row);
	void Deselect(int row);
	void AddSelection(int row);
	int FirstSelected() const;
	bool IsSelected(int row) const;

	// Rows are at least one unit high: a font that failed to load has none.
	int RowHeight();

	axList<axListTab> tabInfo;
	int topRow = 0;
	float scrollBarSize = 0.0f;
	bool horizontal = false;
	axStr tabStopStr;
	axStr tabAlignStr;
	axStr tabVAlignStr;
	axStr tabTypeStr;
	axStr tabIconSizeStr;
	axStr tabIconVOffsetStr;
	axHashTable<const axMaterial *> iconTable;
	bool multipleSel = false;
	axList<axStr> items;
	axSliderWindow *scroller = nullptr;
	axList<int> selection;
	axStr listName;
	int lastClickTime = 0;
	int lastTypeTime = 0;
	axStr typedPrefix;

private:
	void BuildTabs();
	void DrawRow(const char *row, const axRectangle &rowRect, const axVec4 &color, float lineHeight);
	// Keeps topRow inside the rows and tells the scroll bar.
	void ClampTopRow();

	// The text an event returns.
	axStr returned;
};

#endif
