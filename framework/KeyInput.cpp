#include "framework/KeyInput.h"

#include "framework/File.h"

// The key table's least form: key states without bindings yet, so the
// configuration file holds only its "unbindall" line.

bool axKeyInput::down[K_LAST_KEY];
bool axKeyInput::overstrike = false;

void axKeyInput::Init() {
	for (bool &key : down) {
		key = false;
	}
}

void axKeyInput::Shutdown() {
	Init();
}

void axKeyInput::KeyEvent(int keyNum, bool isDown) {
	if (keyNum >= 0 && keyNum < K_LAST_KEY) {
		down[keyNum] = isDown;
	}
}

bool axKeyInput::IsDown(int keyNum) {
	return keyNum >= 0 && keyNum < K_LAST_KEY && down[keyNum];
}

const char *axKeyInput::BindingForKeyName(const char *) {
	return nullptr;
}

const char *axKeyInput::KeysForBinding(const char *) {
	return "";
}

void axKeyInput::WriteBindings(axFile *file) {
	file->Printf("unbindall\n");
}
