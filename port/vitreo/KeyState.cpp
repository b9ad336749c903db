// The key-down table and the GLUT keyboard callbacks that keep it.
#include "port/vitreo/KeyState.h"

#include <cstring>

#include "port/vitreo/Glues.h"

namespace vitreo {

// Holds one byte per key code, 1 while down, written by keyDown and keyUp either directly or
// through the GLUT callbacks that initKeyState registers. All access by function passes IsKey, so
// a code such as 256 or -1 reads as up.
uint8_t keyState[256];

namespace {

bool IsKey(int32_t key) {
	return key >= 0 && key <= 255;
}

void KeyDownCallback(LibContext *, int character, int, int) {
	keyDown(character);
}

void KeyUpCallback(LibContext *, int character, int, int) {
	keyUp(character);
}

}

void keyDown(int32_t key) {
	if (IsKey(key)) {
		keyState[key] = 1;
	}
}

void keyUp(int32_t key) {
	if (IsKey(key)) {
		keyState[key] = 0;
	}
}

int isKeyDown(int32_t key) {
	return IsKey(key) ? keyState[key] : 0;
}

void initKeyState(LibContext *context) {
	std::memset(keyState, 0, sizeof(keyState));
	if (context) {
		gluesKeyboardFunc(context, KeyDownCallback);
		gluesKeyboardUpFunc(context, KeyUpCallback);
	}
}

}
