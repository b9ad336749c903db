// The bind window: taking a key after a click, its texts and its commands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "gui/BindWindow.h"
#include "lib/text/LangDict.h"
#include "tests/gui/KindTest.h"

namespace {

// Drives bind windows with made-up key, character and mouse events and checks the commands they
// return and the texts they draw. A click on a window makes it wait for a key, and the next key
// press ends the wait with a bind or clearbind command. Fire names its command outright, while
// Pointer takes it from the gui state "which". The last test checks the shipped English texts
// behind the two string ids that these windows draw.
const char *const bindGui = R"(windowDef Desktop { rect 0, 0, 640, 480
	bindDef Fire { rect 100, 100, 200, 30 font "fonts/marked" textscale 1 forecolor 1, 1, 1, 1
		hovercolor 1, 0, 0, 1 bind "_attack" }
	bindDef Pointer { rect 100, 200, 200, 30 font "fonts/marked" textscale 1 bind "*which" }
})";

// One event with what must follow it: the command HandleEvent returns, empty for none, and whether
// the window is then still waiting for a key.
struct bindStep_t {
	sysEvent_t event;
	const char *result;
	bool awaiting;
};

// The third member is 1 for a key going down and 0 for one coming up.
sysEvent_t Press(int key) { return sysEvent_t{SE_KEY, key, 1, 0, nullptr}; }
sysEvent_t Release(int key) { return sysEvent_t{SE_KEY, key, 0, 0, nullptr}; }
sysEvent_t Char(int c) { return sysEvent_t{SE_CHAR, c, 0, 0, nullptr}; }

} // namespace

// The click that starts the wait is not itself taken as the key, but a second click is, giving
// 187. Releases and characters leave the wait untouched, so 'x' binds as 120 through its key
// press. Without a click first, keys yield nothing.
TEST_F(KindTest, BindWindowAnswersTheKeyAfterAClick) {
	struct bindCase_t {
		const char *window;
		float cursorY;
		std::vector<bindStep_t> steps;
	} const cases[] = {
		{"Fire", 110, {{Press(K_MOUSE1), "", true}, {Press(K_ESCAPE), "clearbind \"_attack\"", false}}},
		{"Fire", 110, {{Press(K_MOUSE1), "", true}, {Press(K_MOUSE1), "bind 187 \"_attack\"", false}}},
		{"Fire", 110,
			{{Press(K_MOUSE1), "", true}, {Release(K_MOUSE1), "", true}, {Char('x'), "", true},
				{Press('x'), "bind 120 \"_attack\"", false}}},
		{"Fire", 110, {{Press('x'), "", false}, {Press(K_ENTER), "", false}}},
		{"Pointer", 210, {{Press(K_MOUSE1), "", true}, {Press(K_ESCAPE), "clearbind \"_use\"", false}}},
	};
	for (const bindCase_t &c : cases) {
		SCOPED_TRACE(c.window);
		axUserInterfaceLocal *gui = Load(bindGui);
		ASSERT_NE(gui, nullptr);
		gui->SetStateString("which", "_use");
		auto *bind = dynamic_cast<axBindWindow *>(Win(gui, c.window));
		ASSERT_NE(bind, nullptr);
		// Both windows span x 100 to 300. The y of 110 falls in Fire, from 100 to 130, and 210 in
		// Pointer, from 200 to 230.
		gui->SetCursor(150, c.cursorY);
		int time = 100;
		for (const bindStep_t &step : c.steps) {
			SCOPED_TRACE(time);
			EXPECT_STREQ(gui->HandleEvent(&step.event, time), step.result);
			EXPECT_EQ(bind->AwaitingKey(), step.awaiting);
			// The gui must name the waiting window as its key target exactly as long as the wait
			// lasts.
			EXPECT_EQ(gui->KeyBindTarget(), step.awaiting ? bind : nullptr);
			time += 100;
		}
		// Each case loads its own gui, so a wait or binding state cannot carry over into the next.
		uiManager->DeAlloc(gui);
	}
}

TEST_F(KindTest, BindWindowShowsTheKeysOrWhatToDo) {
	axUserInterfaceLocal *gui = Load(bindGui);
	ASSERT_NE(gui, nullptr);
	const axVec4 white(1, 1, 1, 1);
	const axVec4 red(1, 0, 0, 1);
	gui->SetCursor(500, 400);
	// The texts of both windows joined, Fire's first. With no keys set, each shows the unbound
	// mark.
	EXPECT_EQ(Redraw(gui, 10), "#str_07001#str_07001");
	EXPECT_EQ(DrawnColor(), white);

	gui->SetStateString("_attack", "F1 MOUSE1");
	EXPECT_EQ(Redraw(gui, 20), "F1 MOUSE1#str_07001");
	// The pointer window follows its key's value.
	gui->SetStateString("_use", "E");
	EXPECT_EQ(Redraw(gui, 30), "F1 MOUSE1#str_07001");
	gui->SetStateString("which", "_use");
	EXPECT_EQ(Redraw(gui, 40), "F1 MOUSE1E");

	// Hovered, the keys take the hover colour.
	gui->SetCursor(150, 110);
	sysEvent_t still = Mouse(0, 0);
	// A mouse event without movement is enough for the window to notice that the cursor is now
	// over it.
	gui->HandleEvent(&still, 50);
	Redraw(gui, 60);
	EXPECT_EQ(DrawnColor(), red);

	// Waiting, the prompt shows in the hover colour wherever the cursor is.
	sysEvent_t click = Press(K_MOUSE1);
	gui->HandleEvent(&click, 70);
	gui->SetCursor(500, 400);
	// Fire swaps its keys for the prompt while Pointer goes on showing its own key.
	EXPECT_EQ(Redraw(gui, 80), "#str_07000E");
	EXPECT_EQ(DrawnColor(), red);
	sysEvent_t escape = Press(K_ESCAPE);
	EXPECT_STREQ(gui->HandleEvent(&escape, 90), "clearbind \"_attack\"");
	// The clearbind is merely returned here and nothing carries it out, so the state still holds
	// the old keys and they reappear.
	EXPECT_EQ(Redraw(gui, 100), "F1 MOUSE1E");
	EXPECT_EQ(DrawnColor(), white);
}

TEST_F(KindTest, BindCommandsAreCutToTheSharedBuffer) {
	const std::string longName(300, 'k');
	axUserInterfaceLocal *gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 bindDef Long { rect 0, 0, 100, 30 "
									  "bind \"" + longName + "\" } }").c_str());
	ASSERT_NE(gui, nullptr);
	gui->SetCursor(10, 10);
	sysEvent_t click = Press(K_MOUSE1);
	gui->HandleEvent(&click, 10);
	sysEvent_t escape = Press(K_ESCAPE);
	const std::string command = gui->HandleEvent(&escape, 20);
	// The opening, clearbind with a space and a quote, is 11 characters. A limit of 255 leaves
	// room for 244 of the 300 letters, and the closing quote is lost.
	EXPECT_EQ(command, "clearbind \"" + longName.substr(0, 255 - 11));
}

TEST_F(KindTest, TheShippedEnglishTextsPromptForAKeyAndMarkUnboundCommands) {
	std::ifstream file(VORN3_SOURCE_DIR "/data/base/strings/english.lang", std::ios::binary);
	ASSERT_TRUE(file.good());
	// Copies the real file from the source tree into the test's file system, where the dictionary
	// can load it by its game path.
	files.AddFile("strings/english.lang", std::string(std::istreambuf_iterator<char>(file), {}));
	axLangDict lang;
	ASSERT_TRUE(lang.Load("strings/english.lang"));
	EXPECT_STREQ(lang.GetString("#str_07000"), "Press a key...");
	EXPECT_STREQ(lang.GetString("#str_07001"), "???");
}
