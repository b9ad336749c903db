// Window variables: binding, text forms, updates and the state accessors.
#include <gtest/gtest.h>

#include "gui/WinVar.h"
#include "gui/Window.h"
#include "lib/core/Dict.h"
#include "tests/gui/GuiTest.h"

// A window of its own for the variables to bind through.
class WinVarTest : public GuiTest {
protected:
	// The variables bind through a window, so the desktop is fetched only after the load is known
	// to have worked.
	void SetUp() override {
		GuiTest::SetUp();
		gui = Load("windowDef Desktop { rect 0, 0, 640, 480 }");
		ASSERT_NE(gui, nullptr);
		win = gui->GetDesktop();
	}
	axUserInterfaceLocal *gui = nullptr;
	axWindow *win = nullptr;
};

TEST_F(WinVarTest, InitBindsOnlyPastThePrefix) {
	// With nothing after the prefix there is no key to bind to, and the text is kept as it stands.
	axWinStr alone;
	alone.Init("gui::", win);
	EXPECT_FALSE(alone.IsBound());
	EXPECT_STREQ(alone.Text(), "gui::");

	// The state is set before Init, which reads the present value without waiting for an Update.
	gui->SetStateString("score", "12");
	axWinStr score;
	score.Init("gui::score", win);
	EXPECT_TRUE(score.IsBound());
	EXPECT_STREQ(score.StateKey(), "score");
	EXPECT_STREQ(score.Text(), "12");

	// The star makes "sel" hold the name of the key rather than the value: sel gives "picked", and
	// picked gives "one". Update follows sel again, so changing it moves the variable to "other"
	// and its "two".
	gui->SetStateString("sel", "picked");
	gui->SetStateString("picked", "one");
	axWinStr pointer;
	pointer.Init("gui::*sel", win);
	EXPECT_STREQ(pointer.GetName(), "*sel");
	EXPECT_STREQ(pointer.StateKey(), "picked");
	EXPECT_STREQ(pointer.Text(), "one");
	gui->SetStateString("sel", "other");
	gui->SetStateString("other", "two");
	pointer.Update();
	EXPECT_STREQ(pointer.Text(), "two");
}

TEST_F(WinVarTest, TextFormsTable) {
	axWinFloat f;
	f.Init("gui::f", win);
	f.Set("0.25");
	EXPECT_STREQ(gui->GetStateString("f"), "0.250000");

	axWinVec4 v;
	v.Init("gui::v", win);
	v.Set("1,0.5,0,1");
	EXPECT_STREQ(gui->GetStateString("v"), "1 0.5 0 1");
	// Only the first component is given, so the other three keep their values from the line
	// before.
	v.Set("7");
	EXPECT_EQ(v.Value(), axVec4(7, 0.5f, 0, 1));

	// The leading digits are taken and the rest is ignored. GetFloat gives 0 for this variable
	// even though its value is 12.
	gui->SetStateString("i", "12abc");
	axWinInt i;
	i.Init("gui::i", win);
	EXPECT_EQ(static_cast<int>(i), 12);
	EXPECT_EQ(i.GetFloat(), 0.0f);

	// For a string GetFloat tells whether there is any text, so "0" counts as 1.
	axWinStr s;
	s.Set("0");
	EXPECT_EQ(s.GetFloat(), 1.0f);
	s.Set("");
	EXPECT_EQ(s.GetFloat(), 0.0f);

	gui->SetStateString("b", "1");
	axWinBool b;
	b.Init("gui::b", win);
	EXPECT_TRUE(b);
	// A key that is gone reads as false at the next Update.
	gui->DeleteStateVar("b");
	b.Update();
	EXPECT_FALSE(b);

	axWinRectangle r;
	r.Set("1 2 3 4");
	EXPECT_STREQ(r.ToString(), "1 2 3 4");
	EXPECT_EQ(r.GetFloat(), 1.0f);
}

TEST_F(WinVarTest, TwoBoundVariablesMeetAtTheNextUpdate) {
	axWinStr first;
	axWinStr second;
	first.Init("gui::shared", win);
	second.Init("gui::shared", win);
	first.Set("new");
	// Set writes the shared state at once, but each variable holds its own copy, which changes
	// only when it is updated.
	EXPECT_STREQ(second.Text(), "");
	second.Update();
	EXPECT_STREQ(second.Text(), "new");
}

TEST_F(WinVarTest, BackgroundFindsItsMaterialIntoTheSlot) {
	// The slot starts as a non-null address that is never dereferenced, so finding null afterwards
	// proves that Set wrote to it.
	const axMaterial *slot = reinterpret_cast<const axMaterial *>(this);
	axWinBackground background;
	background.SetMaterialPtr(&slot);
	background.Set("");
	EXPECT_EQ(slot, nullptr);
	background.Set("textures/anything");
	ASSERT_NE(slot, nullptr);
	EXPECT_STREQ(slot->GetName(), "textures/anything");
}

TEST_F(WinVarTest, StateAccessorsTable) {
	gui->SetStateFloat("half", 0.5f);
	EXPECT_STREQ(gui->GetStateString("half"), "0.500000");
	// Text is read as a number here: anything but zero is true, negative values included, and a
	// word without digits counts as zero.
	gui->SetStateString("two", "2");
	gui->SetStateString("minus", "-1");
	gui->SetStateString("word", "word");
	EXPECT_TRUE(gui->GetStateBool("two"));
	EXPECT_TRUE(gui->GetStateBool("minus"));
	EXPECT_FALSE(gui->GetStateBool("word"));
	EXPECT_STREQ(gui->GetStateString("absent", "fallback"), "fallback");
}
