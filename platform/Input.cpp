// The media library's events turned into platform events: keys, the
// console key of each layout, the mouse, joysticks and console lines.
#include "platform/Input.h"

#include <SDL.h>
#include <cstring>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "platform/GLimp.h"
#include "platform/InputPoll.h"
#include "platform/KeyNum.h"
#include "platform/Terminal.h"

namespace {

// Console lines travel as user events with this code.
constexpr int USER_EVENT_CONSOLE = SE_CONSOLE;

// The key that opens the console, by keyboard layout (ISO 8859-1 codes).
struct consoleKey_t {
	const char *layout;
	unsigned char key;
	unsigned char shifted;
};
const consoleKey_t consoleKeys[] = {
	{"english", 0x60, 0x7E},
	{"french", 0x3C, 0x3E},
	{"german", 0x5E, 0xB0},
	{"italian", 0x5C, 0x7C},
	{"spanish", 0xBA, 0xAA},
	{"turkish", 0x22, 0xE9},
	{"norwegian", 0x7C, 0xA7},
	{"brazilian", 0x27, 0x22},
};
constexpr int NUM_CONSOLE_KEY_LAYOUTS = sizeof(consoleKeys) / sizeof(consoleKeys[0]);

const char *layoutNames[] = {"english", "french", "german", "italian", "spanish", "turkish", "norwegian", "brazilian",
	nullptr};

axCVar in_kbd("in_kbd", "english", CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC | CVAR_NOCHEAT, "keyboard layout",
	layoutNames, axCmdSystem::CompleteStringList<layoutNames>);
axCVar in_ignoreConsoleKey("in_ignoreConsoleKey", "0",
	CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC | CVAR_NOCHEAT,
	"Console only opens with Shift+Esc, not ` or ^ etc", axCmdSystem::CompleteBoolean);
axCVar in_nograb("in_nograb", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_NOCHEAT, "prevents input grabbing");
axCVar in_grabKeyboard("in_grabKeyboard", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC | CVAR_NOCHEAT,
	"if enabled, grabs all keyboard input if mouse is grabbed (so keyboard shortcuts from the OS like Alt-Tab or "
	"Windows Key won't work)",
	axCmdSystem::CompleteBoolean);

int consoleKeyLayout = 0;
// What Sys_GrabMouseCursor last asked for; a new window starts released, and
// every release before one (vid_restart, a map load) goes through it.
bool mouseGrabbed = false;
// A character waits here for the call after its key event.
unsigned char pendingChar = 0;

// Engine key numbers of the media library's symbols 256 to 320; 0 is unmapped.
const unsigned char specialKeys[] = {
	// keypad 0 to 9
	K_KP_INS, K_KP_END, K_KP_DOWNARROW, K_KP_PGDN, K_KP_LEFTARROW, K_KP_5, K_KP_RIGHTARROW, K_KP_HOME, K_KP_UPARROW,
	K_KP_PGUP,
	// keypad period, divide, multiply, minus, plus, enter, equals
	K_KP_DEL, K_KP_SLASH, K_KP_STAR, K_KP_MINUS, K_KP_PLUS, K_KP_ENTER, K_KP_EQUALS,
	// up, down, right, left
	K_UPARROW, K_DOWNARROW, K_RIGHTARROW, K_LEFTARROW,
	// insert, home, end, page up, page down
	K_INS, K_HOME, K_END, K_PGUP, K_PGDN,
	// F1 to F15
	K_F1, K_F1 + 1, K_F1 + 2, K_F1 + 3, K_F1 + 4, K_F1 + 5, K_F1 + 6, K_F1 + 7, K_F1 + 8, K_F1 + 9, K_F1 + 10, K_F12,
	K_F13, K_F14, K_F15,
	// 297 to 299 are not used
	0, 0, 0,
	// num lock, caps lock, scroll lock
	K_KP_NUMLOCK, K_CAPSLOCK, K_SCROLL,
	// right and left shift, control, alt
	K_SHIFT, K_SHIFT, K_CTRL, K_CTRL, K_ALT, K_ALT,
	// left and right meta, left and right super, mode, compose, help, print, sysreq, break, menu, power
	0, 0, K_LWIN, K_RWIN, K_RIGHT_ALT, K_COMMAND, 0, K_PRINT_SCR, 0, 0, K_MENU, K_POWER,
};
static_assert(sizeof(specialKeys) == 320 - 256 + 1, "one entry per symbol from 256 to 320");

int MapKey(int sym) {
	if (sym == SDLK_BACKSPACE) {
		return K_BACKSPACE;
	}
	if (sym == SDLK_PAUSE) {
		return K_PAUSE;
	}
	if (sym >= 0 && sym <= 122) {
		return sym;
	}
	if (sym == SDLK_DELETE) {
		return K_DEL;
	}
	if (sym >= 256 && sym <= 320) {
		return specialKeys[sym - 256];
	}
	return 0;
}

// The names of the scan-code keys 256 to 307, which no event here produces.
const char *const scanCodeNames[] = {"SC_A", "SC_B", "SC_C", "SC_D", "SC_E", "SC_F", "SC_G", "SC_H", "SC_I", "SC_J",
	"SC_K", "SC_L", "SC_M", "SC_N", "SC_O", "SC_P", "SC_Q", "SC_R", "SC_S", "SC_T", "SC_U", "SC_V", "SC_W", "SC_X",
	"SC_Y", "SC_Z", "SC_MINUS", "SC_EQUALS", "SC_LEFTBRACKET", "SC_RIGHTBRACKET", "SC_BACKSLASH", "SC_NONUSHASH",
	"SC_SEMICOLON", "SC_APOSTROPHE", "SC_GRAVE", "SC_COMMA", "SC_PERIOD", "SC_SLASH", "SC_NONUSBACKSLASH",
	"SC_INTERNATIONAL1", "SC_INTERNATIONAL2", "SC_INTERNATIONAL3", "SC_INTERNATIONAL4", "SC_INTERNATIONAL5",
	"SC_INTERNATIONAL6", "SC_INTERNATIONAL7", "SC_INTERNATIONAL8", "SC_INTERNATIONAL9", "SC_THOUSANDSSEPARATOR",
	"SC_DECIMALSEPARATOR", "SC_CURRENCYUNIT", "SC_CURRENCYSUBUNIT"};
constexpr int FIRST_SCAN_CODE_KEY = 256;
constexpr int NUM_SCAN_CODE_KEYS = sizeof(scanCodeNames) / sizeof(scanCodeNames[0]);
static_assert(NUM_SCAN_CODE_KEYS == 52, "scan-code keys 256 to 307");

constexpr sysEvent_t NO_EVENT = {SE_NONE, 0, 0, 0, nullptr};

sysEvent_t KeyEvent(int key, bool pressed) {
	return {SE_KEY, key, pressed ? 1 : 0, 0, nullptr};
}

}

void Sys_InitInput() {
	Sys_SetPollGranularity(64, 64, 16);
	SDL_EnableUNICODE(1);
	SDL_EnableKeyRepeat(500, 30);
	in_kbd.SetModified();
	if (!in_ignoreConsoleKey.GetBool()) {
		Sys_GetConsoleKeyForLayout(false);
	}
	in_grabKeyboard.ClearModified();
}

void Sys_ShutdownInput() {
	Sys_FreePolls();
}

void Sys_QueueConsoleCommand(const char *text) {
	const int length = static_cast<int>(std::strlen(text)) + 1;
	char *copy = static_cast<char *>(Mem_Alloc(length));
	std::memcpy(copy, text, length);
	SDL_Event event;
	event.type = SDL_USEREVENT;
	event.user.code = USER_EVENT_CONSOLE;
	event.user.data1 = reinterpret_cast<void *>(static_cast<intptr_t>(length));
	event.user.data2 = copy;
	if (SDL_PushEvent(&event) != 0) {
		Mem_Free(copy);
	}
}

void Sys_GenerateEvents() {
	if (const char *line = Sys_ConsoleInput()) {
		Sys_QueueConsoleCommand(line);
	}
	SDL_PumpEvents();
}

unsigned char Sys_GetConsoleKeyForLayout(bool shifted) {
	if (in_kbd.IsModified()) {
		consoleKeyLayout = 0;
		for (int i = 1; i < NUM_CONSOLE_KEY_LAYOUTS; i++) {
			if (!axStr::CompareNoCase(in_kbd.GetString(), consoleKeys[i].layout)) {
				consoleKeyLayout = i;
				break;
			}
		}
		in_kbd.ClearModified();
	}
	return shifted ? consoleKeys[consoleKeyLayout].shifted : consoleKeys[consoleKeyLayout].key;
}

unsigned char Sys_GetConsoleKey(bool shifted) {
	return in_ignoreConsoleKey.GetBool() ? 0 : Sys_GetConsoleKeyForLayout(shifted);
}

void Sys_GrabMouseCursor(bool grab) {
	mouseGrabbed = grab;
	GLimp_GrabInput(grab ? GRAB_ENABLE | GRAB_HIDECURSOR | GRAB_SETSTATE : GRAB_SETSTATE);
}

void Sys_HoldMouseCursor() {
	if (!mouseGrabbed && SDL_GetVideoSurface() && (SDL_GetAppState() & SDL_APPINPUTFOCUS)) {
		Sys_GrabMouseCursor(true);
	}
}

unsigned char Sys_MapCharForKey(int key) {
	return static_cast<unsigned char>(key & 0xFF);
}

void Sys_InitScanTable() {}

const char *Sys_ScanCodeKeyName(int key) {
	if (key < FIRST_SCAN_CODE_KEY || key >= FIRST_SCAN_CODE_KEY + NUM_SCAN_CODE_KEYS) {
		return nullptr;
	}
	return scanCodeNames[key - FIRST_SCAN_CODE_KEY];
}

int Sys_ScanCodeKeyForName(const char *name) {
	for (int i = 0; i < NUM_SCAN_CODE_KEYS; i++) {
		if (!axStr::CompareNoCase(name, scanCodeNames[i])) {
			return FIRST_SCAN_CODE_KEY + i;
		}
	}
	return -1;
}

sysEvent_t Sys_GetEvent() {
	if (pendingChar) {
		const sysEvent_t event = {SE_CHAR, pendingChar, 0, 0, nullptr};
		pendingChar = 0;
		return event;
	}
	SDL_Event event;
	while (SDL_PollEvent(&event)) {
		switch (event.type) {
		case SDL_ACTIVEEVENT:
			// Modifiers released while away would otherwise stay held.
			if (event.active.gain) {
				SDL_SetModState(static_cast<SDLMod>(SDL_GetModState() & KMOD_CAPS));
			}
			continue;

		case SDL_KEYDOWN:
		case SDL_KEYUP: {
			const SDL_keysym &keysym = event.key.keysym;
			const bool pressed = event.key.state == SDL_PRESSED;
			if (pressed && keysym.sym == SDLK_RETURN && (keysym.mod & KMOD_ALT)) {
				cvarSystem->SetCVarBool("r_fullscreen", !GLimp_IsFullScreen());
				Sys_QueueConsoleCommand("vid_restart");
				return NO_EVENT;
			}
			int key = MapKey(keysym.sym);
			if (key == 0) {
				// A layout's console key may come without a symbol of its own.
				const unsigned char c = Sys_GetConsoleKey((keysym.mod & KMOD_SHIFT) != 0);
				if (c && keysym.unicode == c) {
					key = c;
				} else {
					if (pressed) {
						common->Warning("unmapped SDL key %d (0x%x) - if possible use SDL2 for better keyboard support",
							keysym.sym, keysym.unicode);
					}
					continue;
				}
			}
			Sys_AddKeyboardPoll(key, pressed);
			if (pressed && (keysym.unicode & 0xFF00) == 0) {
				pendingChar = static_cast<unsigned char>(keysym.unicode);
			}
			return KeyEvent(key, pressed);
		}

		case SDL_MOUSEMOTION:
			Sys_AddMousePoll(M_DELTAX, event.motion.xrel);
			Sys_AddMousePoll(M_DELTAY, event.motion.yrel);
			return {SE_MOUSE, event.motion.xrel, event.motion.yrel, 0, nullptr};

		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP: {
			const bool pressed = event.button.state == SDL_PRESSED;
			switch (event.button.button) {
			case SDL_BUTTON_LEFT:
				Sys_AddMousePoll(M_ACTION1, pressed);
				return KeyEvent(K_MOUSE1, pressed);
			case SDL_BUTTON_RIGHT:
				Sys_AddMousePoll(M_ACTION1 + 1, pressed);
				return KeyEvent(K_MOUSE2, pressed);
			case SDL_BUTTON_MIDDLE:
				Sys_AddMousePoll(M_ACTION1 + 2, pressed);
				return KeyEvent(K_MOUSE3, pressed);
			case SDL_BUTTON_WHEELUP:
				if (pressed) {
					Sys_AddMousePoll(M_DELTAZ, 1);
				}
				return KeyEvent(K_MWHEELUP, pressed);
			case SDL_BUTTON_WHEELDOWN:
				if (pressed) {
					Sys_AddMousePoll(M_DELTAZ, -1);
				}
				return KeyEvent(K_MWHEELDOWN, pressed);
			default:
				continue;
			}
		}

		case SDL_JOYAXISMOTION:
			if (event.jaxis.axis >= MAX_JOYSTICK_AXES) {
				return {SE_JOYSTICK_AXIS, 0, 0, 0, nullptr};
			}
			Sys_AddJoystickPoll(event.jaxis.axis, event.jaxis.value);
			return {SE_JOYSTICK_AXIS, event.jaxis.axis, event.jaxis.value, 0, nullptr};

		case SDL_JOYBUTTONDOWN:
		case SDL_JOYBUTTONUP: {
			const bool pressed = event.jbutton.state == SDL_PRESSED;
			const int key = event.jbutton.button < 16 ? K_JOY1 + event.jbutton.button : 0;
			Sys_AddKeyboardPoll(key, pressed);
			return KeyEvent(key, pressed);
		}

		case SDL_QUIT:
			Sys_QueueConsoleCommand("quit");
			return NO_EVENT;

		case SDL_USEREVENT:
			if (event.user.code == USER_EVENT_CONSOLE) {
				return {SE_CONSOLE, 0, 0, static_cast<int32_t>(reinterpret_cast<intptr_t>(event.user.data1)),
					event.user.data2};
			}
			common->Warning("unknown user event %u", event.user.code);
			continue;

		default:
			// Ball and hat motion, window-system events, resize and expose.
			continue;
		}
	}
	return NO_EVENT;
}

void Sys_ClearEvents() {
	// Console lines are commands a script or a terminal sent: they run
	// after whatever cleared the input, in the order they came.
	std::vector<SDL_Event> lines;
	SDL_Event event;
	while (SDL_PollEvent(&event)) {
		if (event.type == SDL_USEREVENT && event.user.code == USER_EVENT_CONSOLE) {
			lines.push_back(event);
		}
	}
	for (SDL_Event &line : lines) {
		if (SDL_PushEvent(&line) != 0) {
			Mem_Free(line.user.data2);
		}
	}
	Sys_ClearPolls();
}
