// The key table: keys down, their bindings and the bind commands, the
// recent keys, and the bindings written to the configuration.
#include "framework/KeyInput.h"

#include <cstdlib>
#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/UsercmdGen.h"
#include "framework/filesystem/File.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "platform/Input.h"

// The button number is worked out from the binding in SetKeyBinding, and the two must change
// together, because ExecuteBinding and UsercmdAction look at the number alone.
struct axKeyInput::axKey {
	bool down = false;
	axStr binding;
	// The user-command button the binding names, 0 for a command binding.
	int usercmdAction = 0;
};

// Null before Init and after Shutdown; the methods then act as if no key were down or bound.
axKeyInput::axKey *axKeyInput::keys = nullptr;
bool axKeyInput::overstrike = false;

namespace {

constexpr int MAX_BINDING_LENGTH = 1023;

bool IsKey(int keyNum) {
	return keyNum >= 0 && keyNum < K_LAST_KEY;
}

// The last 16 keys pressed, kept twice over so that the newest n of them are
// always one run of bytes ending at recentKeys + recentIndex + 16.
constexpr int RECENT_KEYS = 16;
// It starts as zeros, which match no letter, so a word cannot be found before enough keys have
// been pressed.
unsigned char recentKeys[RECENT_KEYS * 2];
int recentIndex = 0;

// The words must be lower case, since the recorded key is lowered before the comparison, and at
// most RECENT_KEYS letters long.
const char *const recalledWords[] = {"vorn", "palvex", "vitreo", "amigaos", "brask", "powerpc"};

// Compared from the newest key back, so that most words fail at once.
bool RecentKeysSpell(const char *word) {
	// After a press stored in slots 2 and 18, recentIndex is 3 and end points at byte 19, so
	// end[-1] is the newest key and the run goes back to byte 3 without wrapping.
	const unsigned char *end = recentKeys + recentIndex + RECENT_KEYS;
	for (int i = static_cast<int>(std::strlen(word)) - 1, back = 1; i >= 0; i--, back++) {
		const unsigned char key = end[-back];
		if ((key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key) != word[i]) {
			return false;
		}
	}
	return true;
}

void Bind_f(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		common->Printf("bind <key> [command] : attach a command to a key\n");
		return;
	}
	const int keyNum = axKeyInput::KeyNumberForName(args.Argv(1));
	if (keyNum == -1) {
		common->Printf("\"%s\" isn't a valid key\n", args.Argv(1));
		return;
	}
	if (args.Argc() == 2) {
		const char *binding = axKeyInput::BindingForKeyName(args.Argv(1));
		if (binding && binding[0]) {
			common->Printf("\"%s\" = \"%s\"\n", args.Argv(1), binding);
		} else {
			common->Printf("\"%s\" is not bound\n", args.Argv(1));
		}
		return;
	}
	char command[MAX_BINDING_LENGTH + 1];
	// A longer command is cut at MAX_BINDING_LENGTH characters.
	axStr::Copynz(command, args.Args(2, -1), sizeof(command));
	axKeyInput::SetKeyBinding(keyNum, command);
}

void BindUnbindTwo_f(const axCmdArgs &args) {
	if (args.Argc() < 3) {
		common->Printf("bindunbindtwo <keynum> [command]\n");
		return;
	}
	// This command takes the key's number, not its name as "bind" does.
	const int keyNum = std::atoi(args.Argv(1));
	const char *command = args.Argv(2);
	// A command may sit on two keys. Binding it to a third first takes it off both, which leaves
	// the new key alone; binding it again to one of its two keys keeps the other.
	if (command[0] && axKeyInput::CountBindings(command) >= 2 && !axKeyInput::IsBoundTo(keyNum, command)) {
		axKeyInput::UnbindCommand(command);
	}
	axKeyInput::SetKeyBinding(keyNum, command);
}

void Unbind_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("unbind <key> : remove commands from a key\n");
		return;
	}
	// The key reading comes first, and a single character is always a key, so a command of one
	// letter cannot be taken off by its name here.
	const int keyNum = axKeyInput::KeyNumberForName(args.Argv(1));
	if (keyNum != -1) {
		axKeyInput::UnbindKey(keyNum);
		return;
	}
	// Not a key: the argument may be a command to take off every key.
	if (args.Argv(1)[0] && !axKeyInput::UnbindCommand(args.Argv(1))) {
		common->Printf("\"%s\" isn't a valid key\n", args.Argv(1));
	}
}

void UnbindAll_f(const axCmdArgs &) {
	for (int i = 0; i < K_LAST_KEY; i++) {
		axKeyInput::UnbindKey(i);
	}
}

void ListBinds_f(const axCmdArgs &) {
	for (int i = 0; i < K_LAST_KEY; i++) {
		const char *binding = axKeyInput::GetBinding(i);
		if (binding[0]) {
			common->Printf("%s \"%s\"\n", axKeyInput::KeyName(i), binding);
		}
	}
}

}

void axKeyInput::Init() {
	// Bindings can be set only after this, as SetKeyBinding does nothing without the table. A
	// repeated call drops the old bindings with the old array.
	delete[] keys;
	keys = new axKey[K_LAST_KEY];
	cmdSystem->AddCommand("bind", Bind_f, CMD_FL_SYSTEM, "binds a command to a key", CompleteKeyArgument);
	cmdSystem->AddCommand("bindunbindtwo", BindUnbindTwo_f, CMD_FL_SYSTEM,
		"binds a key but unbinds it first if there are more than two binds");
	cmdSystem->AddCommand("unbind", Unbind_f, CMD_FL_SYSTEM, "unbinds any command from a key", CompleteKeyArgument);
	cmdSystem->AddCommand("unbindall", UnbindAll_f, CMD_FL_SYSTEM, "unbinds any commands from all keys");
	cmdSystem->AddCommand("listBinds", ListBinds_f, CMD_FL_SYSTEM, "lists key bindings");
}

void axKeyInput::Shutdown() {
	delete[] keys;
	keys = nullptr;
}

void axKeyInput::KeyEvent(int keyNum, bool down) {
	if (!keys || !IsKey(keyNum)) {
		return;
	}
	keys[keyNum].down = down;
	// A release updates the state but does not enter the history of recent keys.
	if (!down) {
		return;
	}
	const unsigned char key = Sys_MapCharForKey(keyNum);
	// Both copies must be written before the index moves on, or RecentKeysSpell would read a stale
	// key in one half.
	recentKeys[recentIndex] = key;
	recentKeys[recentIndex + RECENT_KEYS] = key;
	recentIndex = (recentIndex + 1) % RECENT_KEYS;
	for (const char *word : recalledWords) {
		if (RecentKeysSpell(word)) {
			common->Printf("your memory serves you well!\n");
			break;
		}
	}
}

bool axKeyInput::IsDown(int keyNum) {
	return keys && IsKey(keyNum) && keys[keyNum].down;
}

void axKeyInput::SetKeyBinding(int keyNum, const char *binding) {
	if (!keys || !IsKey(keyNum)) {
		return;
	}
	// A button held through the change would never see its release.
	usercmdGen->Clear();
	keys[keyNum].binding = binding;
	keys[keyNum].usercmdAction = usercmdGen->ButtonIdForCommand(binding);
	// No variable changed, but the bindings go into the configuration as archived variables do, so
	// the change is reported under the same flag.
	cvarSystem->SetModifiedFlags(CVAR_ARCHIVE);
}

void axKeyInput::UnbindKey(int keyNum) {
	SetKeyBinding(keyNum, "");
}

const char *axKeyInput::BindingForKeyName(const char *name) {
	const int keyNum = KeyNumberForName(name);
	if (!keys || keyNum == -1) {
		return nullptr;
	}
	return keys[keyNum].binding.Text();
}

const char *axKeyInput::GetBinding(int keyNum) {
	return keys && IsKey(keyNum) ? keys[keyNum].binding.Text() : "";
}

bool axKeyInput::UnbindCommand(const char *binding) {
	// An empty text would compare equal to the binding of every unbound key, so it is refused here
	// and in CountBindings.
	if (!binding || !binding[0]) {
		return false;
	}
	bool unbound = false;
	for (int i = 0; i < K_LAST_KEY; i++) {
		if (IsBoundTo(i, binding)) {
			UnbindKey(i);
			unbound = true;
		}
	}
	return unbound;
}

int axKeyInput::CountBindings(const char *binding) {
	if (!binding || !binding[0]) {
		return 0;
	}
	int count = 0;
	for (int i = 0; i < K_LAST_KEY; i++) {
		count += IsBoundTo(i, binding);
	}
	return count;
}

bool axKeyInput::IsBoundTo(int keyNum, const char *binding) {
	return keys && IsKey(keyNum) && binding && !keys[keyNum].binding.CompareNoCase(binding);
}

bool axKeyInput::ExecuteBinding(int keyNum) {
	// A button binding must not reach the command buffer; the caller is told false and the button
	// is read through UsercmdAction.
	if (!keys || !IsKey(keyNum) || keys[keyNum].usercmdAction) {
		return false;
	}
	const axStr &binding = keys[keyNum].binding;
	if (binding.Length()) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, binding.Text());
		// The line end closes the command, so text appended later does not run into it. An unbound
		// key queues nothing but still returns true.
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "\n");
	}
	return true;
}

int axKeyInput::UsercmdAction(int keyNum) {
	return keys && IsKey(keyNum) ? keys[keyNum].usercmdAction : 0;
}

void axKeyInput::WriteBindings(axFile *file) {
	// Executing the file starts by clearing the table, so a key that was unbound before saving
	// does not keep a binding set earlier in the start-up.
	file->Printf("unbindall\n");
	if (!keys) {
		return;
	}
	for (int i = 0; i < K_LAST_KEY; i++) {
		if (keys[i].binding.Length()) {
			file->Printf("bind \"%s\" \"%s\"\n", KeyName(i), axCmdSystem::QuotableText(keys[i].binding.Text()).Text());
		}
	}
}

void axKeyInput::ReleaseAllKeys() {
	// Bindings and the recent keys stay. The command generator is cleared too, since it would
	// otherwise still count buttons whose release was never seen.
	if (keys) {
		for (int i = 0; i < K_LAST_KEY; i++) {
			keys[i].down = false;
		}
	}
	usercmdGen->Clear();
}
