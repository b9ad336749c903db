// Input from the media library's events: keys, characters, the mouse, joysticks and quitting.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/KeyInput.h"
#include "lib/core/Heap.h"
#include "platform/Input.h"
#include "platform/Threads.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/SdlTimer.h"

namespace {

// The media library's event queue without a display, with the variable
// system up for the input settings; events are pushed as the window's
// would come.
class InputTest : public testing::Test {
protected:
	// Runs its body once in the process, since the static flag outlives a repeated run of the
	// suite. The driver name has to be in the environment before the video part of SDL starts,
	// because SDL reads it then. The variable system comes up before the pending variables are
	// registered, and input last, so that its settings exist by then.
	static void SetUpTestSuite() {
		static bool started = false;
		if (!started) {
			started = true;
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			StartSdlTimer(SDL_INIT_VIDEO);
			Sys_InitThreads();
			cmdSystem->Init();
			cvarSystem->Init();
			axCVar::RegisterPending();
			Sys_InitInput();
		}
	}
	void SetUp() override { Reset(); }
	// The tests share one variable system, so the two input settings that the layout test changes
	// are put back here. Otherwise a later test could meet the German layout or an ignored console
	// key.
	void TearDown() override {
		Reset();
		cvarSystem->SetCVarString("in_kbd", "english");
		cvarSystem->SetCVarBool("in_ignoreConsoleKey", false);
	}
	// Reading comes first because Sys_ClearEvents keeps a pending character and queued console
	// lines, which only Sys_GetEvent takes out. Clearing then empties the poll lists, which
	// reading events leaves filled.
	static void Reset() {
		while (true) {
			sysEvent_t event = Sys_GetEvent();
			Mem_Free(event.data);
			if (event.type == SE_NONE) {
				break;
			}
		}
		Sys_ClearEvents();
	}

	// The next event as (type, value, value2); console lines are freed.
	static std::vector<int> Next() {
		sysEvent_t event = Sys_GetEvent();
		Mem_Free(event.data);
		return {event.type, event.value, event.value2};
	}
	static std::string NextConsoleLine() {
		sysEvent_t event = Sys_GetEvent();
		std::string line = event.type == SE_CONSOLE ? static_cast<const char *>(event.data) : "<none>";
		EXPECT_EQ(event.dataLength, static_cast<int>(line.size()) + 1);
		Mem_Free(event.data);
		return line;
	}
	static std::vector<std::pair<int, int>> KeyboardPolls() {
		std::vector<std::pair<int, int>> polls;
		int key;
		bool down;
		// Reads by index until the list refuses one, which leaves the entries in place. The number
		// read must agree with the count that Sys_PollKeyboardInputEvents gives.
		for (int i = 0; Sys_ReturnKeyboardInputEvent(i, key, down); i++) {
			polls.emplace_back(key, down);
		}
		EXPECT_EQ(static_cast<int>(polls.size()), Sys_PollKeyboardInputEvents());
		return polls;
	}
	static std::vector<std::pair<int, int>> MousePolls() {
		std::vector<std::pair<int, int>> polls;
		int action;
		int value;
		for (int i = 0; Sys_ReturnMouseInputEvent(i, action, value); i++) {
			polls.emplace_back(action, value);
		}
		return polls;
	}
	static std::vector<std::pair<int, int>> JoystickPolls() {
		std::vector<std::pair<int, int>> polls;
		int axis;
		int value;
		for (int i = 0; Sys_ReturnJoystickAxisEvent(i, axis, value); i++) {
			polls.emplace_back(axis, value);
		}
		return polls;
	}
};

// What Next gives for a call that yields no event, be it an empty queue or an event that was
// dropped or turned into a console command.
const std::vector<int> none = {SE_NONE, 0, 0};

}

using namespace axSdlEvents;

TEST_F(InputTest, SymbolsBecomeEngineKeyNumbers) {
	const struct {
		int sym;
		int key;
	} cases[] = {
		{SDLK_BACKSPACE, K_BACKSPACE}, {SDLK_PAUSE, K_PAUSE}, {SDLK_TAB, K_TAB}, {SDLK_RETURN, K_ENTER},
		{SDLK_ESCAPE, K_ESCAPE}, {SDLK_SPACE, K_SPACE}, {'0', '0'}, {'a', 'a'}, {'z', 'z'}, {';', ';'},
		{SDLK_DELETE, K_DEL}, {SDLK_KP0, K_KP_INS}, {SDLK_KP5, K_KP_5}, {SDLK_KP9, K_KP_PGUP},
		{SDLK_KP_PERIOD, K_KP_DEL}, {SDLK_KP_DIVIDE, K_KP_SLASH}, {SDLK_KP_MULTIPLY, K_KP_STAR},
		{SDLK_KP_MINUS, K_KP_MINUS}, {SDLK_KP_PLUS, K_KP_PLUS}, {SDLK_KP_ENTER, K_KP_ENTER},
		{SDLK_KP_EQUALS, K_KP_EQUALS}, {SDLK_UP, K_UPARROW}, {SDLK_DOWN, K_DOWNARROW}, {SDLK_RIGHT, K_RIGHTARROW},
		{SDLK_LEFT, K_LEFTARROW}, {SDLK_INSERT, K_INS}, {SDLK_HOME, K_HOME}, {SDLK_END, K_END},
		{SDLK_PAGEUP, K_PGUP}, {SDLK_PAGEDOWN, K_PGDN}, {SDLK_F1, K_F1}, {SDLK_F12, K_F12}, {SDLK_F13, K_F13},
		{SDLK_F15, K_F15}, {SDLK_NUMLOCK, K_KP_NUMLOCK}, {SDLK_CAPSLOCK, K_CAPSLOCK}, {SDLK_SCROLLOCK, K_SCROLL},
		{SDLK_RSHIFT, K_SHIFT}, {SDLK_LSHIFT, K_SHIFT}, {SDLK_RCTRL, K_CTRL}, {SDLK_LCTRL, K_CTRL},
		{SDLK_RALT, K_ALT}, {SDLK_LALT, K_ALT}, {SDLK_LSUPER, K_LWIN}, {SDLK_RSUPER, K_RWIN},
		{SDLK_MODE, K_RIGHT_ALT}, {SDLK_COMPOSE, K_COMMAND}, {SDLK_PRINT, K_PRINT_SCR}, {SDLK_MENU, K_MENU},
		{SDLK_POWER, K_POWER},
		// Unmapped: dropped on press and release alike.
		{'{', 0}, {'~', 0}, {SDLK_WORLD_0, 0}, {SDLK_WORLD_95, 0}, {297, 0}, {SDLK_RMETA, 0}, {SDLK_LMETA, 0},
		{SDLK_HELP, 0}, {SDLK_SYSREQ, 0}, {SDLK_BREAK, 0}, {SDLK_UNDO, 0}, {0, 0},
	};
	// Collects the expected poll entries over the whole table, two for each mapped key. The single
	// comparison at the end thus also proves that dropped keys leave no entry and that the order
	// holds across cases.
	std::vector<std::pair<int, int>> polls;
	for (const auto &c : cases) {
		Key(c.sym, true);
		Key(c.sym, false);
		// These presses carry no character, so the release follows directly with no SE_CHAR
		// between. Left and right Shift, Ctrl and Alt share one engine key each, while the two
		// Super keys stay apart.
		if (c.key) {
			EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, c.key, 1})) << c.sym;
			EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, c.key, 0})) << c.sym;
			polls.emplace_back(c.key, 1);
			polls.emplace_back(c.key, 0);
		} else {
			EXPECT_EQ(Next(), none) << c.sym;
		}
	}
	EXPECT_EQ(KeyboardPolls(), polls);
}

TEST_F(InputTest, APressGivesItsCharacterOnTheNextCall) {
	// All three events are queued before the first read. The character of the first press must
	// still come ahead of the release that already waits behind it: key 'a' down, character 'A',
	// key 'a' up.
	Key('a', true, 'A', KMOD_LSHIFT);
	Key('a', false, 'A', KMOD_LSHIFT);
	Key('b', true, 0x263A);
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 'a', 1}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_CHAR, 'A', 0}));
	// A release brings no character, nor does a character beyond one byte.
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 'a', 0}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 'b', 1}));
	EXPECT_EQ(Next(), none);
}

TEST_F(InputTest, AltEnterFlipsFullScreenAndRestartsTheWindow) {
	cvarSystem->SetCVarBool("r_fullscreen", false);
	Key(SDLK_RETURN, true, '\r', KMOD_RALT);
	// The press is swallowed: the call gives no event, no '\r' character follows, and the poll
	// list stays empty. What remains is the changed variable and a console line that the next call
	// delivers.
	EXPECT_EQ(Next(), none);
	EXPECT_TRUE(cvarSystem->GetCVarBool("r_fullscreen"));
	EXPECT_EQ(NextConsoleLine(), "vid_restart");
	EXPECT_TRUE(KeyboardPolls().empty());

	// Its release is an ordinary Enter.
	Key(SDLK_RETURN, false, 0, KMOD_LALT);
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, K_ENTER, 0}));
	// TearDown does not touch this variable, so the test puts it back itself.
	cvarSystem->SetCVarBool("r_fullscreen", false);
}

TEST_F(InputTest, AnUnmappedKeyIsTheLayoutsConsoleKey) {
	// The capitals are deliberate input: the layout is found whatever the case of its name, as the
	// German '^' below shows.
	cvarSystem->SetCVarString("in_kbd", "GERMAN");
	EXPECT_EQ(Sys_GetConsoleKey(false), '^');
	EXPECT_EQ(Sys_GetConsoleKey(true), 0xB0);
	// SDLK_WORLD_0 has no engine key of its own and is dropped in the symbol table's test. Here
	// its character equals the layout's console key, so that character becomes the key number, and
	// it is delivered as a character as well.
	Key(SDLK_WORLD_0, true, '^');
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, '^', 1}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_CHAR, '^', 0}));
	// Shifted, the layout expects its other character.
	Key(SDLK_WORLD_0, true, '^', KMOD_RSHIFT);
	EXPECT_EQ(Next(), none);
	Key(SDLK_WORLD_0, true, 0xB0, KMOD_RSHIFT);
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 0xB0, 1}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_CHAR, 0xB0, 0}));

	cvarSystem->SetCVarString("in_kbd", "english");
	EXPECT_EQ(Sys_GetConsoleKeyForLayout(false), '`');
	EXPECT_EQ(Sys_GetConsoleKeyForLayout(true), '~');

	// With the setting on, the console key is reported as 0, and a press with the English layout's
	// '`' no longer matches anything, so it is dropped like any unmapped key.
	cvarSystem->SetCVarBool("in_ignoreConsoleKey", true);
	EXPECT_EQ(Sys_GetConsoleKey(false), 0);
	Key(SDLK_WORLD_0, true, '`');
	EXPECT_EQ(Next(), none);
}

TEST_F(InputTest, MouseEventsAreKeysAndPolledActions) {
	MouseMotion(5, -3);
	EXPECT_EQ(Next(), (std::vector<int>{SE_MOUSE, 5, -3}));

	const struct {
		int button;
		int key;
	} buttons[] = {{SDL_BUTTON_LEFT, K_MOUSE1}, {SDL_BUTTON_RIGHT, K_MOUSE2}, {SDL_BUTTON_MIDDLE, K_MOUSE3},
		{SDL_BUTTON_WHEELUP, K_MWHEELUP}, {SDL_BUTTON_WHEELDOWN, K_MWHEELDOWN}};
	// Engine numbers follow left, right, middle, whereas SDL counts the middle button second. The
	// same engine order shows in the polled actions 0, 1 and 2.
	for (const auto &b : buttons) {
		MouseButton(b.button, true);
		MouseButton(b.button, false);
		EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, b.key, 1}));
		EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, b.key, 0}));
	}
	// A button outside the table gives neither an event nor a polled action, as the list below has
	// no entry for it.
	MouseButton(6, true);
	EXPECT_EQ(Next(), none);

	// Wheel releases leave no entry.
	const std::vector<std::pair<int, int>> expected = {{M_DELTAX, 5}, {M_DELTAY, -3}, {0, 1}, {0, 0}, {1, 1}, {1, 0},
		{2, 1}, {2, 0}, {M_DELTAZ, 1}, {M_DELTAZ, -1}};
	// One motion becomes two entries, one per axis. The three buttons add a press and a release
	// each, and the wheel adds +1 for up and -1 for down, which makes 2 + 6 + 2 = 10 entries.
	EXPECT_EQ(MousePolls(), expected);
	EXPECT_TRUE(KeyboardPolls().empty());
	Sys_EndMouseInputEvents();
	EXPECT_EQ(Sys_PollMouseInputEvents(), 0);
}

TEST_F(InputTest, JoysticksGiveAxesAndButtonKeys) {
	JoystickAxis(3, -32768);
	// Axis 5 still produces an event, but with axis and value both 0, and it adds nothing to the
	// poll list. Axis 3 passes its full negative value unscaled.
	JoystickAxis(5, 1000);
	EXPECT_EQ(Next(), (std::vector<int>{SE_JOYSTICK_AXIS, 3, -32768}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_JOYSTICK_AXIS, 0, 0}));
	EXPECT_EQ(JoystickPolls(), (std::vector<std::pair<int, int>>{{3, -32768}}));

	// Buttons 0 to 15 map to K_JOY1 plus the button number. Button 16 lies past that range and
	// comes through as key 0, both as an event and in the keyboard list, which joystick buttons
	// share.
	for (int button : {0, 15, 16}) {
		JoystickButton(button, true);
	}
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, K_JOY1, 1}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, K_JOY1 + 15, 1}));
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 0, 1}));
	EXPECT_EQ(KeyboardPolls(), (std::vector<std::pair<int, int>>{{K_JOY1, 1}, {K_JOY1 + 15, 1}, {0, 1}}));
}

TEST_F(InputTest, ClosingTheWindowQueuesQuit) {
	SDL_Event event = {};
	event.type = SDL_QUIT;
	Push(event);
	// The call that meets the close request returns no event itself. It queues the command, which
	// arrives with the following call.
	EXPECT_EQ(Next(), none);
	EXPECT_EQ(NextConsoleLine(), "quit");

	// A user event of another code is dropped; console lines come back whole.
	event.type = SDL_USEREVENT;
	event.user.code = 3;
	Push(event);
	Sys_QueueConsoleCommand("echo two words");
	EXPECT_EQ(NextConsoleLine(), "echo two words");
}

TEST_F(InputTest, ClearingDropsQueuedEventsButConsoleLinesAndEmptiesTheLists) {
	Key('x', true, 'x');
	// Reading only the key leaves its character pending, which is the state the clearing below has
	// to preserve.
	EXPECT_EQ(Next(), (std::vector<int>{SE_KEY, 'x', 1}));
	Sys_QueueConsoleCommand("loadGame good");
	// The key press sits between two console lines, so clearing has to pick it out of the middle
	// and keep the lines on both sides in order.
	Key('y', true);
	Sys_QueueConsoleCommand("echo AFTER");
	Sys_ClearEvents();
	EXPECT_EQ(Sys_PollKeyboardInputEvents(), 0);
	// The pending character survives, and the console lines in their order;
	// the keys do not.
	EXPECT_EQ(Next(), (std::vector<int>{SE_CHAR, 'x', 0}));
	EXPECT_EQ(NextConsoleLine(), "loadGame good");
	EXPECT_EQ(NextConsoleLine(), "echo AFTER");
	EXPECT_EQ(Next(), none);
	int key = -1;
	bool down = false;
	// After clearing, even index 0 is past the end, and a negative index is refused in the same
	// way.
	EXPECT_FALSE(Sys_ReturnKeyboardInputEvent(0, key, down));
	EXPECT_FALSE(Sys_ReturnKeyboardInputEvent(-1, key, down));
}

TEST(InputNames, ScanCodeKeysHaveFixedNames) {
	// Names cover the key numbers 256 to 307, with the letters first: 256 + 25 = 281 is SC_Z. The
	// neighbours 255 and 308 have no name and give a null pointer.
	EXPECT_STREQ(Sys_ScanCodeKeyName(256), "SC_A");
	EXPECT_STREQ(Sys_ScanCodeKeyName(281), "SC_Z");
	EXPECT_STREQ(Sys_ScanCodeKeyName(290), "SC_GRAVE");
	EXPECT_STREQ(Sys_ScanCodeKeyName(307), "SC_CURRENCYSUBUNIT");
	EXPECT_EQ(Sys_ScanCodeKeyName(255), nullptr);
	EXPECT_EQ(Sys_ScanCodeKeyName(308), nullptr);
	// Looking a name up ignores case. The bare prefix names no key and gives -1, which cannot be
	// mistaken for a key number.
	EXPECT_EQ(Sys_ScanCodeKeyForName("sc_grave"), 290);
	EXPECT_EQ(Sys_ScanCodeKeyForName("SC_INTERNATIONAL9"), 303);
	EXPECT_EQ(Sys_ScanCodeKeyForName("SC_"), -1);
	// A key number above one byte maps to its low byte: 0x141 becomes 0x41.
	EXPECT_EQ(Sys_MapCharForKey(0x141), 0x41);
}
