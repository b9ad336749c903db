// GUIs in demos: the records of their state and cursor, and their deletion.
#include <gtest/gtest.h>

#include "framework/DemoFile.h"
#include "tests/gui/GuiTest.h"

namespace {

const char *const demoGui = "windowDef D { rect 0, 0, 640, 480 onAction { } }";

} // namespace

// Each record brings back the state and the cursor; the GUI it fills is
// found by its name among the demo GUIs, outside the cache.
TEST_F(GuiTest, DemoRecordsCarryAGuisStateAndCursor) {
	axUserInterfaceLocal *gui = Load(demoGui, "guis/Demo.gui");
	ASSERT_NE(gui, nullptr);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/gui.demo"));
		gui->SetStateString("score", "12");
		gui->SetCursor(100.5f, 200.25f);
		gui->WriteToDemoFile(&demo);
		gui->SetStateString("score", "13");
		gui->SetCursor(-1.0f, 700.0f);
		gui->WriteToDemoFile(&demo);
	}
	EXPECT_EQ(uiManager->FindDemoGui("guis/Demo.gui"), nullptr);

	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/gui.demo"));
	axUserInterfaceLocal *played = static_cast<axUserInterfaceLocal *>(uiManager->Alloc());
	played->ReadFromDemoFile(&demo);
	EXPECT_STREQ(played->Name(), "guis/Demo.gui");
	EXPECT_STREQ(played->GetStateString("score"), "12");
	EXPECT_STREQ(played->GetStateString("text"), "Test Text!");
	EXPECT_EQ(played->CursorX(), 100.5f);
	EXPECT_EQ(played->CursorY(), 200.25f);
	axWindow *desktop = played->GetDesktop();
	ASSERT_NE(desktop, nullptr);
	EXPECT_NE(desktop->GetFlags() & WINDOW_DESKTOP, 0u);
	EXPECT_EQ(desktop->GetDC(), uiManagerLocal.GetDC());
	EXPECT_EQ(uiManager->FindDemoGui("GUIS/DEMO.GUI"), played);
	EXPECT_EQ(uiManagerLocal.NumGuis(), 1);

	// The next record goes into the same GUI and desktop, listed once.
	played->ReadFromDemoFile(&demo);
	EXPECT_EQ(played->GetDesktop(), desktop);
	EXPECT_STREQ(played->GetStateString("score"), "13");
	EXPECT_EQ(played->CursorX(), -1.0f);
	EXPECT_EQ(played->CursorY(), 700.0f);
	EXPECT_EQ(uiManagerLocal.NumDemoGuis(), 1);

	// Past the last record the state is empty and so is the name.
	played->ReadFromDemoFile(&demo);
	EXPECT_EQ(played->State().GetNumKeyVals(), 0);
	EXPECT_STREQ(played->Name(), "");
	EXPECT_EQ(uiManager->FindDemoGui("guis/Demo.gui"), nullptr);
}

// A demo GUI is deleted by its holder or else when the manager shuts down,
// never twice.
TEST_F(GuiTest, DemoGuisAreDeletedOnce) {
	axUserInterfaceLocal *gui = Load(demoGui);
	ASSERT_NE(gui, nullptr);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/twice.demo"));
		gui->WriteToDemoFile(&demo);
		gui->WriteToDemoFile(&demo);
	}
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/twice.demo"));
	axUserInterface *held = uiManager->Alloc();
	axUserInterface *kept = uiManager->Alloc();
	held->ReadFromDemoFile(&demo);
	kept->ReadFromDemoFile(&demo);
	EXPECT_EQ(uiManager->FindDemoGui("guis/test.gui"), held);
	delete held;
	EXPECT_EQ(uiManager->FindDemoGui("guis/test.gui"), kept);
	EXPECT_EQ(uiManagerLocal.NumDemoGuis(), 1);
	// The fixture's shut-down deletes the one left.
}
