// The key table: bindings, key names and the key state, over the key numbers.
#ifndef VORN3_FRAMEWORK_KEYINPUT_H
#define VORN3_FRAMEWORK_KEYINPUT_H

#include "framework/CVarSystem.h"
#include "platform/KeyNum.h"

class axCmdArgs;
class axFile;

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
