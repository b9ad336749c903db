// The list GUI: its key numbers, shrinking and selections.
#include <gtest/gtest.h>

#include <string>

#include "framework/services/ListGui.h"
#include "tests/gui/GuiTest.h"

// Checks how a list GUI mirrors its entries into the state of a GUI. Every test starts with an
// empty, unconfigured list beside a loaded GUI; Config ties the two together under a prefix, and
// later changes write keys such as "L_item_0". The list is freed before the base fixture shuts the
// manager down.
class ListGuiTest : public GuiTest {
protected:
	void SetUp() override {
		GuiTest::SetUp();
		gui = Load("windowDef D { rect 0, 0, 640, 480 }");
		ASSERT_NE(gui, nullptr);
		list = uiManager->AllocListGUI();
		ASSERT_NE(list, nullptr);
	}
	void TearDown() override {
		uiManager->FreeListGUI(list);
		GuiTest::TearDown();
	}
	// Tells a missing key from one that is there but empty.
	bool Has(const char *key) const { return gui->State().FindKey(key) != nullptr; }

	axUserInterfaceLocal *gui = nullptr;
	axListGUI *list = nullptr;
};

TEST_F(ListGuiTest, KeyNumbersComeFromTheCountOfEntries) {
	EXPECT_FALSE(list->IsConfigured());
	list->Push("a");
	// Unconfigured, changes only change the lists.
	EXPECT_FALSE(Has("L_item_0"));
	list->Config(gui, "L");
	EXPECT_TRUE(list->IsConfigured());
	EXPECT_FALSE(Has("L_item_0"));
	// The first change after Config writes the whole list, so "a" appears now too.
	list->Push("b");
	list->Push("c");
	EXPECT_STREQ(gui->GetStateString("L_item_0"), "a");
	EXPECT_STREQ(gui->GetStateString("L_item_2"), "c");
	EXPECT_TRUE(list->Del(0));
	EXPECT_FALSE(list->Del(0));
	EXPECT_EQ(list->Num(), 2);
	// Two entries, so the next push takes key number 2 again.
	list->Push("d");
	// Both "c" and "d" have number 2 now. Add replaces the text of the first match, "c", and
	// Del(2) below removes that same entry, which moves "d" up to position 1.
	list->Add(2, "c2");
	EXPECT_STREQ(gui->GetStateString("L_item_0"), "b");
	EXPECT_STREQ(gui->GetStateString("L_item_1"), "c2");
	EXPECT_STREQ(gui->GetStateString("L_item_2"), "d");
	list->Add(7, "e");
	EXPECT_STREQ(gui->GetStateString("L_item_3"), "e");
	EXPECT_TRUE(list->Del(2));
	EXPECT_STREQ(gui->GetStateString("L_item_1"), "d");
}

TEST_F(ListGuiTest, ShrinkingEmptiesTheKeysUpToTheOldLength) {
	list->Config(gui, "L");
	list->SetStateChanges(false);
	for (int i = 0; i < 5; i++) {
		list->Push(std::to_string(i).c_str());
	}
	EXPECT_FALSE(Has("L_item_0"));
	// Switching the changes back on writes all five held entries at once.
	list->SetStateChanges(true);
	EXPECT_STREQ(gui->GetStateString("L_item_4"), "4");
	list->Del(4);
	list->Del(3);
	list->Del(2);
	EXPECT_STREQ(gui->GetStateString("L_item_0"), "0");
	EXPECT_STREQ(gui->GetStateString("L_item_1"), "1");
	// The list went from five entries to two, so keys 2 to 4 are emptied but not deleted; the
	// default "missing" would show if they were gone.
	for (const char *key : {"L_item_2", "L_item_3", "L_item_4"}) {
		EXPECT_TRUE(Has(key));
		EXPECT_STREQ(gui->GetStateString(key, "missing"), "") << key;
	}
	gui->SetStateString("L_item_2", "stale");
	// The high-water mark is 2 now: a shorter list leaves key 2 alone.
	list->Del(1);
	EXPECT_STREQ(gui->GetStateString("L_item_1"), "");
	EXPECT_STREQ(gui->GetStateString("L_item_2"), "stale");
	list->Clear();
	EXPECT_STREQ(gui->GetStateString("L_item_0"), "");
}

TEST_F(ListGuiTest, SelectionsTable) {
	list->Config(gui, "L");
	list->Add(10, "ten");
	list->Add(20, "twenty");
	list->Add(30, "thirty");
	// The selection keys hold positions, while the result is the entry's number: position 1 gives
	// 20. A missing, negative or too large position gives -1 and an empty text. A size of 4 leaves
	// room for "twe" and the closing zero.
	struct selCase_t {
		const char *sel0;
		const char *sel1;
		int which;
		int size;
		int id;
		const char *text;
	} const cases[] = {
		{nullptr, nullptr, 0, 16, -1, ""},
		{"-1", nullptr, 0, 16, -1, ""},
		{"3", nullptr, 0, 16, -1, ""},
		{"1", nullptr, 0, 16, 20, "twenty"},
		{"1", nullptr, 0, 4, 20, "twe"},
		{"0", "2", 1, 16, 30, "thirty"},
	};
	for (const selCase_t &c : cases) {
		SCOPED_TRACE(std::to_string(c.which) + (c.sel0 ? c.sel0 : "none"));
		// Deleted for each row, so that no selection of the row before is left.
		gui->DeleteStateVar("L_sel_0");
		gui->DeleteStateVar("L_sel_1");
		gui->DeleteStateVar("L_selid_0");
		if (c.sel0) {
			gui->SetStateString("L_sel_0", c.sel0);
		}
		if (c.sel1) {
			gui->SetStateString("L_sel_1", c.sel1);
		}
		char buffer[16] = "junk";
		EXPECT_EQ(list->GetSelection(buffer, c.size, c.which), c.id);
		EXPECT_STREQ(buffer, c.text);
		// The key number goes to selection 0's key whichever was asked.
		EXPECT_EQ(Has("L_selid_0"), c.id != -1);
		if (c.id != -1) {
			EXPECT_EQ(gui->GetStateInt("L_selid_0"), c.id);
		}
	}
	// The last row left selection 0 at position 0. The number is returned even without a buffer
	// for the text.
	EXPECT_EQ(list->GetSelection(nullptr, 0), 10);
	list->SetSelection(2);
	EXPECT_EQ(gui->GetStateInt("L_sel_0"), 2);
	EXPECT_EQ(list->GetSelection(nullptr, 0), 30);
	// The count is read from its own key, so it stays 0 although a selection is set.
	EXPECT_EQ(list->GetNumSelections(), 0);
	gui->SetStateInt("L_numsel", 2);
	EXPECT_EQ(list->GetNumSelections(), 2);
	list->Shutdown();
	EXPECT_FALSE(list->IsConfigured());
	EXPECT_EQ(list->Num(), 0);
	// Shutdown empties the list and unties it from the GUI, but the keys already written stay.
	EXPECT_STREQ(gui->GetStateString("L_item_0"), "ten");
}
