// Saving and restoring GUIs: their bytes, versions and forged streams.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/filesystem/File.h"
#include "game/framework/SaveGame.h"
#include "gui/SimpleWindow.h"
#include "tests/gui/GuiSaveBytes.h"
#include "tests/gui/GuiTest.h"
#include "tests/support/QuietSession.h"

namespace {

// Every kind of record a tree holds: a simple window, timed and named
// scripts, a register driven by time, defined variables, nested windows,
// and a window of every kind.
const char *const SAVE_FIXTURE = R"(windowDef Desktop {
	rect 0, 0, 640, 480
	backcolor 0, 0, 0, 1
	float counter 0
	definevec4 "spot" 1, 2, 3, 4
	windowDef Panel {
		rect 10, 10, 100, 100
		text "panel"
		forecolor time * 0.001, 0.5, 0.5, 1
		definefloat "speed" 3
		onTime 0 { set "text" "started" ; }
		onTime 400 { set "text" "late" ; set "gui::seen" "1" ; }
		onNamedEvent go {
			transition "hoverColor" "0 0 0 0" "1 1 1 1" "1000" ;
			transition "S::backColor" "0 0 0 0" "1 0 0 1" "1000" "0.5" "0.5" ;
		}
		onAction { if ("speed" > 2) { set "cmd" "fast" ; } else { set "cmd" "slow" ; } }
		windowDef Inner { rect 5, 5, 10, 10 onAction { set "cmd" "inner" ; } }
	}
	windowDef S { rect 200, 200, 50, 50 backcolor 0, 0, 1, 1 text "simple" }
	editDef E { rect 0, 300, 100, 20 text "typed" maxchars 32 }
	listDef L { rect 100, 300, 100, 60 tabstops 0, 50 }
	choiceDef C { rect 200, 300, 100, 20 choices "a;b;c" values "1;2;3" }
	sliderDef R { rect 300, 300, 100, 20 low 0 high 3 step 1 cvar "r_skipGuiShaders" }
	bindDef B { rect 400, 300, 100, 20 bind "attack" }
	fieldDef F { rect 500, 300, 100, 20 text "field" }
	renderDef V { rect 0, 400, 100, 60 }
	markerDef M { rect 100, 400, 100, 60 }
})";

// Returns the GUI's whole save stream. The tests use it as a measure of equality: two GUIs count
// as being in the same state when these bytes match. The length is passed along because the stream
// contains zero bytes.
std::string SaveBytes(axUserInterfaceLocal *gui) {
	axFile_Memory file("save");
	gui->WriteToSaveGame(&file);
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

// Returns the reader's own verdict. After false the GUI may be partly overwritten, so its contents
// mean little until a good stream has been read over it.
bool Restore(axUserInterfaceLocal *gui, const std::string &bytes) {
	axFile_Memory file("save", bytes.data(), static_cast<int>(bytes.size()));
	return gui->ReadFromSaveGame(&file);
}

} // namespace

// Puts a quiet session in place of the global one for the length of a test. The reader takes the
// save version from the session, so a test can change saveGameVersion to have the same bytes read
// as another version.
class GuiSaveTest : public GuiTest {
protected:
	void SetUp() override {
		GuiTest::SetUp();
		savedSession = session;
		session = &quiet;
	}
	void TearDown() override {
		// Put back before the base class cleans up, so the global no longer points at a member
		// that dies with the fixture.
		session = savedSession;
		GuiTest::TearDown();
	}

	axQuietSession quiet;
	axSession *savedSession = nullptr;
};

TEST_F(GuiSaveTest, ARestoredGuiRunsOnAsTheSavedOne) {
	axUserInterfaceLocal *a = Load(SAVE_FIXTURE);
	axUserInterfaceLocal *b = Load(SAVE_FIXTURE);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// The restore needs a second, untouched instance; if both loads gave one object, the
	// comparisons below would prove nothing.
	ASSERT_NE(a, b);
	ASSERT_EQ(Warnings(), "");
	// Activation and the redraw at 0 run the onTime 0 script. The event then starts both
	// transitions at 100, and the redraw at 250 leaves them partly done, so the save catches them
	// in motion.
	a->Activate(true, 0);
	a->Redraw(0);
	a->SetTime(100);
	a->HandleNamedEvent("go");
	a->Redraw(250);
	a->SetStateString("score", "12");
	ASSERT_EQ(Win(a, "Panel")->NumTransitions(), 2);

	const std::string saved = SaveBytes(a);
	ASSERT_TRUE(Restore(b, saved));
	// Saving the restored GUI again must give the same bytes, which covers what the stream carries
	// without naming the fields.
	EXPECT_EQ(SaveBytes(b), saved);
	axWindow *panel = Win(b, "Panel");
	ASSERT_EQ(panel->NumTransitions(), 2);
	// A transition points at the variable it changes, and the restore has to find that variable in
	// b's own tree. The second one leads out of Panel to a variable of the simple window S.
	EXPECT_EQ(panel->transitions[0].data, &panel->hoverColor);
	axSimpleWindow *simple = b->GetDesktop()->FindChildByName("S")->simp;
	ASSERT_NE(simple, nullptr);
	EXPECT_EQ(panel->transitions[1].data, &simple->backColor);
	EXPECT_STREQ(b->GetStateString("score"), "12");
	// b was not activated, so this text can have come from the stream alone; its own definition
	// says "panel".
	EXPECT_STREQ(panel->text.Text(), "started");

	// Both run on alike: the time line, the transitions, the register.
	for (int t : {500, 750, 1200}) {
		SCOPED_TRACE(t);
		a->Redraw(t);
		b->Redraw(t);
		EXPECT_EQ(SaveBytes(b), SaveBytes(a));
	}
	// The onTime 400 script fires by the redraw at 500, after the restore. The transitions began
	// at 100 and last 1000, so they are over by 1100 and the redraw at 1200 shows their end
	// values.
	EXPECT_STREQ(panel->text.Text(), "late");
	EXPECT_STREQ(b->GetStateString("seen"), "1");
	EXPECT_STREQ(panel->hoverColor.ToString(), "1 1 1 1");
	EXPECT_STREQ(simple->backColor.ToString(), "1 0 0 1");
	const sysEvent_t none{};
	(void)none;
}

TEST_F(GuiSaveTest, ASmallGuiWritesTheseBytes) {
	axUserInterfaceLocal *gui = Load("windowDef D { rect 0, 0, 64, 32 text \"hi\" }");
	ASSERT_NE(gui, nullptr);
	gui->SetStateString("k", "v");
	std::string expected;
	// The state: the key "name" the load set, the one the test set.
	const axDict &state = gui->State();
	// The pair count leads, followed by key and value in the dictionary's own order, which is
	// walked here so the test does not depend on it.
	PutInt(expected, state.GetNumKeyVals());
	for (int i = 0; i < state.GetNumKeyVals(); i++) {
		PutText(expected, state.GetKeyVal(i)->GetKey().Text());
		PutText(expected, state.GetKeyVal(i)->GetValue().Text());
	}
	expected += std::string("\0\0\0", 3);  // active, interactive, uniqued
	// Of the three flags the last alone is set: the GUI was not activated and is not interactive,
	// but Load gave it as a unique one.
	expected[expected.size() - 1] = 1;
	PutInt(expected, 0);                   // time
	PutText(expected, "");
	PutText(expected, "");
	PutText(expected, "");
	PutFloats(expected, {0, 0});           // cursor
	axWindow *d = gui->GetDesktop();
	PutText(expected, "");                 // cmd
	PutFloats(expected, {0, 0});           // actual position
	PutInt(expected, 0);                   // childID
	// Values worked out by the load, such as flags and rectangles, are read from the live window.
	// The test fixes their place and encoding in the stream, not their amounts.
	PutInt(expected, static_cast<int32_t>(d->GetFlags()));
	PutInt(expected, 0);                   // lastTimeRun
	PutFloats(expected, {d->drawRect.x, d->drawRect.y, d->drawRect.w, d->drawRect.h});
	PutFloats(expected, {d->clientRect.x, d->clientRect.y, d->clientRect.w, d->clientRect.h});
	PutFloats(expected, {d->drawOrigin.x, d->drawOrigin.y});
	expected += '\0';                      // fontNum
	PutInt(expected, -1);                  // timeLine
	PutFloats(expected, {0, 0});           // offsets
	expected += '\0';                      // cursor
	PutFloats(expected, {640, 480, 1, 1, 0});
	expected += '\0';                      // textAlign
	PutFloats(expected, {0, 0});
	expected += '\0';                      // textShadow
	PutFloats(expected, {0, 0});           // shear
	PutText(expected, "D");
	PutText(expected, "");
	// A window variable is written as its evaluate byte, then its value. The byte is 1 here
	// because no script has set these variables.
	const auto var = [&expected](std::function<void()> value) {
		expected += '\1';
		value();
	};
	var([&] { expected += '\0'; });                          // noTime
	var([&] { expected += '\1'; });                          // visible
	var([&] { PutFloats(expected, {0, 0, 64, 32}); });       // rect
	// The order of the colours is the order in the stream; swapping two would break old saves.
	for (const axWinVec4 *c : {&d->backColor, &d->matColor, &d->foreColor, &d->hoverColor, &d->borderColor}) {
		var([&] { PutFloats(expected, {c->Value().x, c->Value().y, c->Value().z, c->Value().w}); });
	}
	var([&] { PutFloat(expected, static_cast<float>(d->textScale)); });
	var([&] { expected += '\0'; });                          // noEvents
	var([&] { PutFloat(expected, 0); });                     // rotate
	var([&] { PutText(expected, "hi"); });
	var([&] { PutInt(expected, 0); });                       // background
	var([&] { expected += '\0'; });                          // hideCursor
	PutFloats(expected, {d->textRect.x, d->textRect.y, d->textRect.w, d->textRect.h});
	PutInt(expected, -1);
	PutInt(expected, -1);
	PutInt(expected, -1);
	PutInt(expected, 0);                                     // transitions
	// The registers of the rectangle's constants and of the text.
	PutInt(expected, 2);
	// A register starts with its enabled byte, a two-byte type, a four-byte component count and
	// four two-byte indexes, 15 bytes in all. The rectangle 0, 0, 64, 32 has type 7, count 4 and
	// indexes 1, 1, 2, 3: the two equal constants share one. The explicit length keeps the zero
	// bytes in the string.
	expected += std::string("\1\0\7\0\0\0\4\0\1\0\1\0\2\0\3", 15);
	PutText(expected, "rect");
	var([&] { PutFloats(expected, {0, 0, 64, 32}); });
	// The text's register is disabled, has type 4 and no components, yet its four indexes are
	// still written, as zeros.
	expected += std::string("\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0", 15);
	PutText(expected, "text");
	var([&] { PutText(expected, "hi"); });
	const std::string bytes = SaveBytes(gui);
	EXPECT_EQ(bytes, expected);
	// Finds the first byte that differs, so a failure reports the offset at which the layout parts
	// from the expected one.
	size_t first = 0;
	while (first < bytes.size() && first < expected.size() && bytes[first] == expected[first]) {
		first++;
	}
	EXPECT_EQ(first, expected.size());
}

TEST_F(GuiSaveTest, AVersion16SaveCarriesNoHideCursor) {
	const char *text = "windowDef D { rect 0, 0, 64, 32 onNamedEvent hide { set \"hideCursor\" \"1\" ; } }";
	axUserInterfaceLocal *a = Load(text);
	axUserInterfaceLocal *b = Load(text);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// Taken before the event, to serve as the other half of the comparison that locates hideCursor
	// in the stream.
	const std::string shown = SaveBytes(a);
	a->HandleNamedEvent("hide");
	std::string bytes = SaveBytes(a);
	// Equal sizes keep the byte-by-byte walk below inside both strings.
	ASSERT_EQ(bytes.size(), shown.size());
	// The saves differ in hideCursor's two bytes alone: the script set its
	// value and cleared its evaluate flag.
	size_t at = 0;
	while (at < bytes.size() && bytes[at] == shown[at]) {
		at++;
	}
	ASSERT_LT(at, bytes.size());
	// Evaluate byte 0, then value 1; the check after it shows that the rest of the two streams is
	// the same.
	ASSERT_EQ(bytes.substr(at, 2), std::string("\0\1", 2));
	ASSERT_EQ(bytes.substr(at + 2), shown.substr(at + 2));
	ASSERT_TRUE(Restore(b, bytes));
	EXPECT_TRUE(static_cast<bool>(b->GetDesktop()->hideCursor));
	// Cutting out these two bytes gives the layout of version 16, which has no such variable.
	bytes.erase(at, 2);
	quiet.saveGameVersion = 16;
	ASSERT_TRUE(Restore(b, bytes));
	// b held true from the restore before, so the older layout must reset the variable and not
	// just skip it.
	EXPECT_FALSE(static_cast<bool>(b->GetDesktop()->hideCursor));
	// Read as a current save, the shorter stream ends early.
	quiet.saveGameVersion = 17;
	EXPECT_FALSE(Restore(b, bytes));
}

TEST_F(GuiSaveTest, EveryTruncatedStreamIsRefused) {
	axUserInterfaceLocal *a = Load(SAVE_FIXTURE);
	axUserInterfaceLocal *b = Load(SAVE_FIXTURE);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	a->Activate(true, 0);
	a->HandleNamedEvent("go");
	const std::string good = SaveBytes(a);
	// Tries each length from the empty stream to one byte short. The same b takes them in turn, so
	// a read also starts from whatever the failed one before it left.
	for (size_t n = 0; n < good.size(); n++) {
		ASSERT_FALSE(Restore(b, good.substr(0, n))) << n << " of " << good.size();
		// Whatever was read, no placeholder stays a transition's target.
		axWindow *panel = Win(b, "Panel");
		for (int i = 0; i < panel->NumTransitions(); i++) {
			ASSERT_EQ(dynamic_cast<axWinStr *>(panel->transitions[i].data), nullptr);
		}
	}
	// After the failed reads, the full stream must still restore b completely.
	ASSERT_TRUE(Restore(b, good));
	EXPECT_EQ(SaveBytes(b), good);
}

TEST_F(GuiSaveTest, ForgedStreamsAreRefused) {
	const char *text = "windowDef D { rect 0, 0, 64, 32 text \"hi\" }";
	axUserInterfaceLocal *a = Load(text);
	axUserInterfaceLocal *b = Load(text);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	const std::string good = SaveBytes(a);
	// The first register's fields follow the register count, which follows
	// the transition count; the window's name is a one-character string.
	const size_t reg = good.find(std::string("\0\0\0\4rect", 8)) - 15;
	const size_t name = good.find(std::string("\0\0\0\1D", 5));
	// Finds the first copy of the text, the window variable's; the register's copy comes later in
	// the stream.
	const size_t varText = good.find(std::string("\0\0\0\2hi", 6));
	// reg was computed from this search before its result was known, so the check has to come
	// before forged uses the offset.
	ASSERT_NE(good.find(std::string("\0\0\0\4rect", 8)), std::string::npos);
	ASSERT_NE(name, std::string::npos);
	ASSERT_NE(varText, std::string::npos);
	// Overwrites bytes in a copy and keeps its length, so a refusal comes from the forged value
	// and not from a short stream. The offset plus the bytes must lie within the stream.
	const auto forged = [&good](size_t at, std::initializer_list<unsigned char> bytes) {
		std::string s = good;
		for (unsigned char c : bytes) {
			s[at++] = static_cast<char>(c);
		}
		return s;
	};
	// An empty warning matches whatever was logged, so such rows check the refusal alone. Offsets
	// count from reg: the register count lies 4 bytes before it and the transition count 8, the
	// type is at +1, the component count at +3, the indexes from +7 and the name's first letter at
	// +19. The good stream has two registers, and both 3 and 1 are refused, so the count must
	// match the window's own.
	struct forgeCase_t {
		const char *what;
		std::string stream;
		const char *warning;
	} const cases[] = {
		{"huge state count", forged(0, {0x7f, 0xff, 0xff, 0xff}), ""},
		{"negative state count", forged(0, {0xff, 0xff, 0xff, 0xff}), ""},
		{"key longer than the file", forged(4, {0x10, 0, 0, 0}), ""},
		{"negative window-string length", forged(name, {0xff, 0xff, 0xff, 0xfe}),
			"axWindow::ReadSaveGameString: invalid length"},
		{"window string longer than the file", forged(name, {0, 0x10, 0, 0}), ""},
		{"variable text longer than the file", forged(varText, {0x7f, 0, 0, 0}), ""},
		{"huge transition count", forged(reg - 8, {0x7f, 0xff, 0xff, 0xff}), ""},
		{"negative transition count", forged(reg - 8, {0xff, 0xff, 0xff, 0xff}), ""},
		{"more registers", forged(reg - 4, {0, 0, 0, 3}), ""},
		{"fewer registers", forged(reg - 4, {0, 0, 0, 1}), ""},
		{"register of the string type", forged(reg + 1, {0, 4}), ""},
		{"register of another component count", forged(reg + 3, {0, 0, 0, 3}), ""},
		{"register index 4096", forged(reg + 7, {0x10, 0}), ""},
		{"register index 65535", forged(reg + 13, {0xff, 0xff}), ""},
		{"register of another name", forged(reg + 19, {'x'}), ""},
		// The text's register follows the rectangle's name and variable.
		{"string register enabled", forged(reg + 15 + 8 + 17, {1}), ""},
	};
	for (const forgeCase_t &c : cases) {
		SCOPED_TRACE(c.what);
		common->Clear();
		EXPECT_FALSE(Restore(b, c.stream));
		EXPECT_NE(Warnings().find(c.warning), std::string::npos);
	}
	// The table's registers kept their indexes.
	EXPECT_EQ(b->GetDesktop()->RegList()[0]->regs[0], a->GetDesktop()->RegList()[0]->regs[0]);
	// The refused streams were read into this same GUI, and it must still accept the good one.
	EXPECT_TRUE(Restore(b, good));
}

TEST_F(GuiSaveTest, TheGameSaveCarriesAGuiByNameAndItsState) {
	axUserInterfaceLocal *gui = Load("windowDef D { rect 0, 0, 64, 32 text \"hi\" }", "guis/saved.gui");
	ASSERT_NE(gui, nullptr);
	gui->SetStateString("score", "12");
	axFile_Memory out("game.save");
	{
		axSaveGame save(&out);
		save.WriteUserInterface(gui, true);
		save.WriteUserInterface(nullptr, false);
	}
	const std::string own = SaveBytes(gui);
	const std::string bytes(out.GetDataPtr(), static_cast<size_t>(out.Length()));
	// Name, unique flag, the GUI's own state, then four zero bytes for no GUI.
	std::string head;
	// The length 14 is written low byte first here, unlike the lengths inside the GUI's own
	// stream. Four bytes of length, 14 of name and the flag make 19.
	head.append("\x0e\0\0\0guis/saved.gui\x01", 19);
	// Keeps the substr calls below in range, where a start past the end would throw.
	ASSERT_GE(bytes.size(), head.size() + own.size() + 4);
	EXPECT_EQ(bytes.substr(0, head.size()), head);
	EXPECT_EQ(bytes.substr(head.size(), own.size()), own);
	EXPECT_EQ(bytes.substr(head.size() + own.size(), 4), std::string(4, '\0'));

	axFile_Memory in("game.save", bytes.data(), static_cast<int>(bytes.size()));
	axRestoreGame restore(&in);
	axUserInterface *back = nullptr;
	restore.ReadUserInterface(back);
	ASSERT_NE(back, nullptr);
	// The saved unique flag makes the manager give a separate instance, though the first GUI is
	// still loaded under the same name.
	EXPECT_NE(back, gui);
	EXPECT_STREQ(back->GetStateString("score"), "12");
	// Starts out non-null, so the null afterwards must come from the read. It also shows that the
	// first read stopped exactly at the end of its GUI's state.
	axUserInterface *none = gui;
	restore.ReadUserInterface(none);
	EXPECT_EQ(none, nullptr);

	// A GUI the manager cannot give again refuses the save.
	const std::string missing = std::string("\x0e\0\0\0guis/absent.gui\x01", 19) + own;
	axFile_Memory lost("game.save", missing.data(), static_cast<int>(missing.size()));
	axRestoreGame refused(&lost);
	// Null already means that no GUI was saved, so one that cannot be loaded is reported by an
	// exception instead.
	EXPECT_THROW(refused.ReadUserInterface(back), axException);
}
