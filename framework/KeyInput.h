#ifndef VORN3_FRAMEWORK_KEYINPUT_H
#define VORN3_FRAMEWORK_KEYINPUT_H

class axFile;

// Key numbers 0 to 255: printable keys are their character code (letters in
// lower case); the named keys have fixed numbers shared with the platform.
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
	K_KP_INS = 175,
	K_LAST_KEY = 256,
};

// The key table: which keys are down and what is bound to them.
class axKeyInput {
public:
	static void Init();
	static void Shutdown();

	// Records a key's state; the event loop calls it for every key event.
	static void KeyEvent(int keyNum, bool down);
	static bool IsDown(int keyNum);
	// The binding of the key the name denotes, or null when it names no key.
	static const char *BindingForKeyName(const char *name);
	// The names of the keys bound to the text.
	static const char *KeysForBinding(const char *binding);
	// The binding lines of the configuration file.
	static void WriteBindings(axFile *file);

	static bool OverstrikeMode() { return overstrike; }
	static void SetOverstrikeMode(bool state) { overstrike = state; }

private:
	static bool down[K_LAST_KEY];
	static bool overstrike;
};

#endif
