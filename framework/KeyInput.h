// Key numbers and the key table.
#ifndef VORN3_FRAMEWORK_KEYINPUT_H
#define VORN3_FRAMEWORK_KEYINPUT_H

#include "framework/CVarSystem.h"

class axCmdArgs;
class axFile;

// Key numbers 0 to 255: printable keys are their character code (letters in
// lower case); the named keys have fixed numbers shared with the platform's
// key translation and the user-command generator.
enum keyNum_t {
	K_TAB = 9,
	K_ENTER = 13,
	K_ESCAPE = 27,
	K_SPACE = 32,
	K_BACKSPACE = 127,
	K_COMMAND = 128,
	K_CAPSLOCK = 129,
	K_SCROLL = 130,
	K_POWER = 131,
	K_PAUSE = 132,
	K_UPARROW = 133,
	K_DOWNARROW = 134,
	K_LEFTARROW = 135,
	K_RIGHTARROW = 136,
	K_LWIN = 137,
	K_RWIN = 138,
	K_MENU = 139,
	K_ALT = 140,
	K_CTRL = 141,
	K_SHIFT = 142,
	K_INS = 143,
	K_DEL = 144,
	K_PGDN = 145,
	K_PGUP = 146,
	K_HOME = 147,
	K_END = 148,
	K_F1 = 149,
	K_F12 = 160,
	K_F13 = 162,
	K_F14 = 163,
	K_F15 = 164,
	K_KP_HOME = 165,
	K_KP_UPARROW = 166,
	K_KP_PGUP = 167,
	K_KP_LEFTARROW = 168,
	K_KP_5 = 169,
	K_KP_RIGHTARROW = 170,
	K_KP_END = 171,
	K_KP_DOWNARROW = 172,
	K_KP_PGDN = 173,
	K_KP_ENTER = 174,
	K_KP_INS = 175,
	K_KP_DEL = 176,
	K_KP_SLASH = 177,
	K_KP_MINUS = 179,
	K_KP_PLUS = 181,
	K_KP_NUMLOCK = 182,
	K_KP_STAR = 183,
	K_KP_EQUALS = 184,
	K_MOUSE1 = 187,
	K_MOUSE2 = 188,
	K_MOUSE3 = 189,
	K_MOUSE8 = 194,
	K_MWHEELDOWN = 195,
	K_MWHEELUP = 196,
	K_JOY1 = 197,
	K_PRINT_SCR = 252,
	K_RIGHT_ALT = 253,
	K_LAST_KEY = 256,
};

// The key table: which keys are down and what is bound to them. One table
// for the process, used from the main thread.
class axKeyInput {
public:
	// Brings the table up with every key up and unbound, and registers the
	// binding commands; a second Init starts afresh.
	static void Init();
	static void Shutdown();

	// Records a key's state; the event loop calls it for every key event.
	static void KeyEvent(int keyNum, bool down);
	static bool IsDown(int keyNum);

	// A single character is its own code; "0x" and two hexadecimal digits a
	// number; otherwise a name of the key-name table. -1 when none fits.
	static int KeyNumberForName(const char *name);
	// The name the configuration file and the console use; valid until the
	// next call.
	static const char *KeyName(int keyNum);
	// The same, with the names shown in the user's language when localized.
	static const char *LocalizedKeyName(int keyNum, bool localized);

	static void SetKeyBinding(int keyNum, const char *binding);
	static void UnbindKey(int keyNum);
	// The key's binding; the empty text when it has none.
	static const char *GetBinding(int keyNum);
	// The binding of the key the name denotes, or null when it names no key.
	static const char *BindingForKeyName(const char *name);
	// The localised names of the keys bound to the text, in lower case.
	static const char *KeysForBinding(const char *binding);
	// Unbinds every key bound to the text (case ignored); true if any was.
	static bool UnbindCommand(const char *binding);
	static int CountBindings(const char *binding);
	static bool IsBoundTo(int keyNum, const char *binding);
	// Queues the key's command binding; false for a button binding, which
	// the user-command generator reads instead.
	static bool ExecuteBinding(int keyNum);
	// The user-command button of the key's binding; 0 when it is none.
	static int UsercmdAction(int keyNum);
	// The binding lines of the configuration file.
	static void WriteBindings(axFile *file);
	static void ReleaseAllKeys();

	static bool OverstrikeMode() { return overstrike; }
	static void SetOverstrikeMode(bool state) { overstrike = state; }

	// Offers the key names after the command name.
	static void CompleteKeyArgument(const axCmdArgs &args, argCompletionCallback_t callback);

private:
	struct axKey;
	static axKey *keys;
	static bool overstrike;
};

#endif
