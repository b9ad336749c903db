// Our raw key codes, one per key of a US keyboard.
#ifndef VORN3_PORT_SYSTEM_KEYMAP_H
#define VORN3_PORT_SYSTEM_KEYMAP_H

#include <cstdint>

// Our raw key codes: one number per key of a US keyboard, numbered row by
// row as a keyboard's keys stand; a release is the key's code with
// RAWKEY_RELEASE added.

namespace aos {

enum rawKey_t : uint16_t {
	RAWKEY_ESCAPE = 0x01,
	RAWKEY_F1, RAWKEY_F2, RAWKEY_F3, RAWKEY_F4, RAWKEY_F5, RAWKEY_F6, RAWKEY_F7, RAWKEY_F8, RAWKEY_F9, RAWKEY_F10,
	RAWKEY_GRAVE = 0x10,
	RAWKEY_1, RAWKEY_2, RAWKEY_3, RAWKEY_4, RAWKEY_5, RAWKEY_6, RAWKEY_7, RAWKEY_8, RAWKEY_9, RAWKEY_0,
	RAWKEY_MINUS, RAWKEY_EQUALS, RAWKEY_BACKSPACE,
	RAWKEY_TAB = 0x20,
	RAWKEY_Q, RAWKEY_W, RAWKEY_E, RAWKEY_R, RAWKEY_T, RAWKEY_Y, RAWKEY_U, RAWKEY_I, RAWKEY_O, RAWKEY_P,
	RAWKEY_LEFT_BRACKET, RAWKEY_RIGHT_BRACKET, RAWKEY_BACKSLASH,
	RAWKEY_CAPS_LOCK = 0x30,
	RAWKEY_A, RAWKEY_S, RAWKEY_D, RAWKEY_F, RAWKEY_G, RAWKEY_H, RAWKEY_J, RAWKEY_K, RAWKEY_L,
	RAWKEY_SEMICOLON, RAWKEY_APOSTROPHE, RAWKEY_RETURN,
	RAWKEY_LEFT_SHIFT = 0x40,
	RAWKEY_Z, RAWKEY_X, RAWKEY_C, RAWKEY_V, RAWKEY_B, RAWKEY_N, RAWKEY_M, RAWKEY_COMMA, RAWKEY_PERIOD, RAWKEY_SLASH,
	RAWKEY_RIGHT_SHIFT,
	RAWKEY_LEFT_CONTROL = 0x50,
	RAWKEY_LEFT_ALT, RAWKEY_SPACE, RAWKEY_RIGHT_ALT, RAWKEY_RIGHT_CONTROL,
	RAWKEY_UP = 0x60,
	RAWKEY_DOWN, RAWKEY_LEFT, RAWKEY_RIGHT, RAWKEY_DELETE,
	RAWKEY_CODES = 0x70,
};

constexpr uint16_t RAWKEY_RELEASE = 0x80;

// The US keymap without qualifiers: the key's character, 0 for a key that
// gives none and for every release.
char UsKeyCharacter(uint16_t code);

struct inputEvent_t;
// The console device's conversion of a raw-key event: the character into
// the buffer and its count, 0 for none, -1 for no room.
int32_t ConvertRawKey(const inputEvent_t *event, char *buffer, int32_t size);

}

#endif
