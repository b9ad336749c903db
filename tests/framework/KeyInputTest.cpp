// Keys: their names, the binding commands, key events and completion.
#include <string>
#include <vector>

#include "framework/EventLoop.h"
#include "lib/text/CmdArgs.h"
#include "tests/framework/InputTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"

// The program links with the platform's key-to-character mapping wrapped
// (see CMakeLists.txt), so a test can see whom the key input asks.
std::vector<int> mappedKeys;
// The linker's wrap option sends calls of a symbol to its __wrap_ name and leaves the platform's
// function reachable under __real_. The rest of the name is the mangled form of
// Sys_MapCharForKey(int), and extern "C" keeps it from being mangled again. A change of that
// function's name or parameters has to be followed here and in the link options.
extern "C" unsigned char __real__Z17Sys_MapCharForKeyi(int key);
// Notes the key, then passes it on, so the key input gets the same character as without the
// wrapper. The list is global and grows through all tests; a test that reads it clears it first.
extern "C" unsigned char __wrap__Z17Sys_MapCharForKeyi(int key) {
	mappedKeys.push_back(key);
	return __real__Z17Sys_MapCharForKeyi(key);
}

namespace {

class KeyInputTest : public axInputTest {
protected:
	// Runs the line now and returns what it printed.
	std::string Run(const char *line) {
		// Only what is printed while the line runs is caught. A command that merely lands in the
		// buffer needs ExecuteCommandBuffer afterwards, and its output is not in the result.
		return Captured([line] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, line); });
	}
	// Static, so that a lambda without captures, passed as the completion callback, can reach it.
	// The list outlives the test, hence the clearing before use.
	static std::vector<std::string> &Candidates() {
		static std::vector<std::string> candidates;
		return candidates;
	}
};

}

// A hexadecimal name needs a lower-case x and exactly two digits: 0x4 and 0x123 are refused. In
// 0xA1 the capital A counts as 0, which gives 0 * 16 + 1 = 1. Names of several characters ignore
// case, unlike single characters.
TEST_F(KeyInputTest, NamesGiveKeyNumbers) {
	const struct {
		const char *name;
		int key;
	} cases[] = {
		{"q", 'q'},
		// Single characters are not case-folded: Q is key 81.
		{"Q", 'Q'},
		{"SHIFT", K_SHIFT},
		{"shift", K_SHIFT},
		{"0x41", 0x41},
		{"0X41", -1},
		// Only lower-case hexadecimal digits count; any other counts as 0.
		{"0xA1", 0x01},
		{"0xzz", 0},
		{"0x4", -1},
		{"0x123", -1},
		// Characters are unsigned bytes.
		{"\xe9", 0xE9},
		{"KP_5", K_KP_5},
		{"mwheelup", K_MWHEELUP},
		{"JOY28", 225},
		{"AUX16", 251},
		{"semicolon", ';'},
		{"", -1},
		{"nokey", -1},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(axKeyInput::KeyNumberForName(c.name), c.key) << c.name;
	}
	EXPECT_EQ(axKeyInput::KeyNumberForName(nullptr), -1);
}

// Valid keys run from 0 to 255; -1 and 256 give two different markers. The double quote is named
// by its number, since the character itself would end the quoted name in the written
// configuration. Left and right ALT differ in the configuration but share one menu name.
TEST_F(KeyInputTest, KeysHaveNamesForTheConfigurationAndTheMenus) {
	const struct {
		int key;
		const char *name;
		const char *localized;
	} cases[] = {
		{-1, "<KEY NOT FOUND>", "<KEY NOT FOUND>"},
		{256, "<OUT OF RANGE>", "<OUT OF RANGE>"},
		{'a', "a", "a"},
		{'\\', "\\", "\\"},
		{'"', "0x22", "0x22"},
		{'\'', "APOSTROPHE", "#str_07130"},
		{';', "SEMICOLON", "#str_07129"},
		{' ', "SPACE", "#str_07021"},
		{0, "0x00", "0x00"},
		{K_ALT, "ALT", "#str_07027"},
		{K_RIGHT_ALT, "RIGHTALT", "#str_07027"},
		{K_MWHEELDOWN, "MWHEELDOWN", "#str_07132"},
		// Unnamed keys above 160 show as their character in the menus.
		{161, "0xa1", "\xa1"},
		{224, "0xe0", "\xe0"},
		{150, "F2", "#str_07037"},
	};
	for (const auto &c : cases) {
		EXPECT_STREQ(axKeyInput::KeyName(c.key), c.name) << c.key;
		// A string identifier with no text in the loaded language comes back as itself, so the
		// table can expect the #str_ names.
		EXPECT_STREQ(axKeyInput::LocalizedKeyName(c.key, true), c.localized) << c.key;
	}
}

TEST_F(KeyInputTest, BindShowsSetsAndRefuses) {
	EXPECT_EQ(Run("bind"), "bind <key> [command] : attach a command to a key\n");
	EXPECT_EQ(Run("bind nokey echo"), "\"nokey\" isn't a valid key\n");
	EXPECT_EQ(Run("bind q"), "\"q\" is not bound\n");

	// Cleared first, so that the flag seen after the bind can only come from the bind. A changed
	// binding counts as a changed archived variable.
	cvarSystem->ClearModifiedFlags(CVAR_ARCHIVE);
	Run("bind Q _attack");
	EXPECT_TRUE(cvarSystem->GetModifiedFlags() & CVAR_ARCHIVE);
	EXPECT_STREQ(axKeyInput::GetBinding('Q'), "_attack");
	EXPECT_STREQ(axKeyInput::GetBinding('q'), "");
	EXPECT_EQ(axKeyInput::UsercmdAction('Q'), UB_ATTACK);

	// The command is put together again from its arguments with one space between them, so the
	// three spaces shrink to one.
	Run("bind SHIFT echo   one two");
	EXPECT_EQ(Run("bind shift"), "\"shift\" = \"echo one two\"\n");
	// A binding that is no button of the user commands has action 0.
	EXPECT_EQ(axKeyInput::UsercmdAction(K_SHIFT), 0);
	Run("bind 0x41 _forward");
	EXPECT_STREQ(axKeyInput::BindingForKeyName("0x41"), "_forward");
	// An unknown key name gives null, whereas a known key without a binding gives an empty string.
	EXPECT_EQ(axKeyInput::BindingForKeyName("nokey"), nullptr);

	// A binding holds at most 1023 characters.
	const std::string longLine = "bind x " + std::string(1500, 'y');
	// 1500 characters go in and the first 1023 stay; the overlong line is cut, not refused.
	Run(longLine.c_str());
	EXPECT_EQ(std::string(axKeyInput::GetBinding('x')), std::string(1023, 'y'));
}

TEST_F(KeyInputTest, UnbindTakesAKeyOrEveryKeyOfACommand) {
	EXPECT_EQ(Run("unbind"), "unbind <key> : remove commands from a key\n");
	Run("bind w _forward");
	Run("bind UPARROW _FORWARD");
	Run("bind e echo");
	// Commands are compared without regard to case, so _FORWARD counts as _forward and the unbind
	// below frees both keys.
	EXPECT_EQ(axKeyInput::CountBindings("_forward"), 2);
	Run("unbind _forward");
	EXPECT_EQ(axKeyInput::CountBindings("_forward"), 0);
	EXPECT_STREQ(axKeyInput::GetBinding('e'), "echo");
	EXPECT_EQ(Run("unbind nothing"), "\"nothing\" isn't a valid key\n");
	Run("unbind e");
	EXPECT_STREQ(axKeyInput::GetBinding('e'), "");

	Run("bind a x");
	Run("bind b y");
	Run("unbindall");
	EXPECT_EQ(Run("listBinds"), "");
	// Unbound keys have an empty binding, so an empty or null command must match nothing;
	// otherwise it would match all of them.
	EXPECT_FALSE(axKeyInput::UnbindCommand(""));
	EXPECT_FALSE(axKeyInput::UnbindCommand(nullptr));
	EXPECT_EQ(axKeyInput::CountBindings(nullptr), 0);
	EXPECT_FALSE(axKeyInput::IsBoundTo(256, ""));
}

// Key 113 is q. It is not among a and b, so the full pair is freed before q is bound, which leaves
// a count of 1. Binding a again makes 2 with q among them, and repeating the command changes
// nothing. With b there are three keys, and 300 frees them all.
TEST_F(KeyInputTest, BindUnbindTwoKeepsAtMostTwoKeysOnACommand) {
	EXPECT_EQ(Run("bindunbindtwo 113"), "bindunbindtwo <keynum> [command]\n");
	Run("bind a _attack");
	Run("bind b _attack");
	Run("bindunbindtwo 113 _attack");
	EXPECT_EQ(axKeyInput::CountBindings("_attack"), 1);
	EXPECT_TRUE(axKeyInput::IsBoundTo(113, "_attack"));

	// When the key is one of the two, nothing is unbound.
	Run("bind a _attack");
	Run("bindunbindtwo 113 _attack");
	EXPECT_EQ(axKeyInput::CountBindings("_attack"), 2);

	// A key number out of range binds nothing but still frees the command.
	Run("bind b _attack");
	Run("bindunbindtwo 300 _attack");
	EXPECT_EQ(axKeyInput::CountBindings("_attack"), 0);
}

// Bound in the reverse of the expected order, so the listing must sort by key number: TAB, then
// semicolon (59), then z (122).
TEST_F(KeyInputTest, ListBindsGoesInKeyOrder) {
	Run("bind z echo last");
	Run("bind TAB echo tab");
	Run("bind ; echo semi");
	EXPECT_EQ(Run("listBinds"), "TAB \"echo tab\"\nSEMICOLON \"echo semi\"\nz \"echo last\"\n");
}

TEST_F(KeyInputTest, ACommandBindingRunsAndAButtonBindingWaitsForTheGenerator) {
	Run("bind k set e2e_bound 3");
	Run("bind w _forward");
	// True means the key is dealt with: the command is only buffered here and takes effect when
	// the buffer runs.
	EXPECT_TRUE(axKeyInput::ExecuteBinding('k'));
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_bound"), "3");
	// False leaves the key to the user-command generator. An unbound key such as u still returns
	// true, with nothing to run, while numbers outside the key range return false.
	EXPECT_FALSE(axKeyInput::ExecuteBinding('w'));
	EXPECT_TRUE(axKeyInput::ExecuteBinding('u'));
	EXPECT_FALSE(axKeyInput::ExecuteBinding(-5));
	EXPECT_FALSE(axKeyInput::ExecuteBinding(300));
}

TEST_F(KeyInputTest, AKeyPressedInTheWindowRunsItsBinding) {
	// A session in a running level runs the bindings of pressed keys.
	class axPlayingSession : public axQuietSession {
	public:
		bool ProcessEvent(const sysEvent_t *event) override {
			// The test of value2 has to come before ExecuteBinding, which would otherwise run the
			// command on the release as well.
			return event->type == SE_KEY && event->value2 && axKeyInput::ExecuteBinding(event->value);
		}
	} playing;
	axSession *const engineSession = session;
	// The global points at a local object from here on, so it must be put back before the test
	// returns. The checks between are EXPECT, which do not leave the function early.
	session = &playing;
	Run("bind k set e2e_window 5");
	PushKey('k', true);
	PushKey('k', false);
	// One call takes both the press and the release from the queue and also runs the buffered
	// command, so the variable is set and the key is up again afterwards.
	eventLoop->RunEventLoop(true);
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_window"), "5");
	EXPECT_FALSE(axKeyInput::IsDown('k'));
	// A released key runs nothing.
	cvarSystem->SetCVarString("e2e_window", "");
	PushKey('k', false);
	eventLoop->RunEventLoop(true);
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_window"), "");
	session = engineSession;
}

TEST_F(KeyInputTest, KeysForBindingListsLocalisedNamesInLowerCase) {
	EXPECT_STREQ(axKeyInput::KeysForBinding("_forward"), "#str_07133");
	EXPECT_STREQ(axKeyInput::KeysForBinding(""), "#str_07133");
	Run("bind W _forward");
	Run("bind UPARROW _forward");
	Run("bind 0xe0 _forward");
	// In key order: W as w, the separator #str_07183, the arrow's name #str_07023, the separator
	// again, then key 0xe0 as its own character. A command without keys gives #str_07133 instead.
	EXPECT_STREQ(axKeyInput::KeysForBinding("_FORWARD"), "w#str_07183#str_07023#str_07183\xe0");

	// Every key on one command: the list ends at its buffer.
	for (int i = 0; i < K_LAST_KEY; i++) {
		axKeyInput::SetKeyBinding(i, "all");
	}
	EXPECT_EQ(std::string(axKeyInput::KeysForBinding("all")).size(), 1023u);
}

TEST_F(KeyInputTest, BindingsAreWrittenInKeyOrderWithoutWhatWouldEndTheirQuotes) {
	axMemoryFile file("vorn3.cfg");
	Run("bind \\ echo back");
	Run("bind ; echo semi");
	Run("bind a _attack");
	// Set directly, because quotes and line breaks would not pass through a command line as part
	// of the binding.
	axKeyInput::SetKeyBinding('"', "echo \"quoted\"");
	// Quotes, carriage return and line feed are dropped on writing, but semicolons stay: they do
	// not split a command inside quotes. The written binding is therefore echo x;quit;quit.
	axKeyInput::SetKeyBinding(K_F1, "echo x\";quit;\"\r\nquit");
	axKeyInput::WriteBindings(&file);
	EXPECT_EQ(file.bytes, "unbindall\r\n"
						  "bind \"0x22\" \"echo quoted\"\r\n"
						  "bind \"SEMICOLON\" \"echo semi\"\r\n"
						  "bind \"\\\" \"echo back\"\r\n"
						  "bind \"a\" \"_attack\"\r\n"
						  "bind \"F1\" \"echo x;quit;quit\"\r\n");

	// Read back, each line binds one key again.
	Run("unbindall");
	// The whole file runs as one text. Had a quote survived inside a binding, the rest of its line
	// would run as commands of its own.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, file.bytes.c_str());
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_STREQ(axKeyInput::GetBinding('"'), "echo quoted");
	EXPECT_STREQ(axKeyInput::GetBinding('\\'), "echo back");
	EXPECT_STREQ(axKeyInput::GetBinding(';'), "echo semi");
	EXPECT_STREQ(axKeyInput::GetBinding(K_F1), "echo x;quit;quit");
}

TEST_F(KeyInputTest, KeyEventsRecordStateAndRememberWords) {
	axKeyInput::KeyEvent('v', true);
	EXPECT_TRUE(axKeyInput::IsDown('v'));
	EXPECT_FALSE(axKeyInput::IsDown(-1));
	EXPECT_FALSE(axKeyInput::IsDown(999));
	// The word is recognised in mixed case and from the latest keys alone, as v was pressed before
	// it.
	const std::string printed = Captured([] {
		for (int c : {'O', 'r', 'N'}) {
			axKeyInput::KeyEvent(c, true);
		}
	});
	EXPECT_EQ(printed, "your memory serves you well!\n");
	axKeyInput::ReleaseAllKeys();
	EXPECT_FALSE(axKeyInput::IsDown('v'));
}

// The recent keys are the platform's characters of the keys pressed.
TEST_F(KeyInputTest, PressedKeysAreMappedByThePlatform) {
	// Drops the keys that earlier tests left in the list.
	mappedKeys.clear();
	axKeyInput::KeyEvent('x', true);
	axKeyInput::KeyEvent('x', false);
	axKeyInput::KeyEvent(K_SHIFT, true);
	// Three events but two entries: a release is not mapped, while a key without a character, such
	// as SHIFT, is still asked for.
	EXPECT_EQ(mappedKeys, (std::vector<int>{'x', K_SHIFT}));
	axKeyInput::ReleaseAllKeys();
}

TEST_F(KeyInputTest, KeyArgumentsCompleteCharactersThenNames) {
	Candidates().clear();
	axKeyInput::CompleteKeyArgument(axCmdArgs("bind", false), [](const char *c) { Candidates().push_back(c); });
	// Single characters fill 0 to 44 and key names follow from 45, 162 in all. A new key name
	// changes the second number. ASSERT stops the test before the indexing below could run past a
	// shorter list. Each candidate repeats the command's name.
	ASSERT_EQ(Candidates().size(), 45u + 117u);
	EXPECT_EQ(Candidates()[0], "bind *");
	EXPECT_EQ(Candidates()[7], "bind \\");
	EXPECT_EQ(Candidates()[9], "bind 1");
	EXPECT_EQ(Candidates()[44], "bind z");
	EXPECT_EQ(Candidates()[45], "bind TAB");
	EXPECT_EQ(Candidates().back(), "bind APOSTROPHE");
}
