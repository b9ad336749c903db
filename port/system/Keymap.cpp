// The US keyboard's characters for our raw key codes.
#include "port/system/Keymap.h"

#include "port/system/Console.h"

namespace aos {

namespace {

struct keyRow_t {
	uint16_t first;
	const char *characters;
};

// Each row's characters from its first key on; keys past a row's text, and
// the rows left out, give none.
const keyRow_t keyRows[] = {
	{RAWKEY_ESCAPE, "\x1b"},
	{RAWKEY_GRAVE, "`1234567890-=\b"},
	{RAWKEY_TAB, "\tqwertyuiop[]\\"},
	{RAWKEY_A, "asdfghjkl;'\r"},
	{RAWKEY_Z, "zxcvbnm,./"},
	{RAWKEY_SPACE, " "},
	{RAWKEY_DELETE, "\x7f"},
};

}

char UsKeyCharacter(uint16_t code) {
	if (code >= RAWKEY_CODES) {
		return 0;
	}
	for (const keyRow_t &row : keyRows) {
		if (code < row.first) {
			continue;
		}
		const uint16_t index = code - row.first;
		for (uint16_t i = 0; row.characters[i]; i++) {
			if (i == index) {
				return row.characters[i];
			}
		}
	}
	return 0;
}

int32_t ConvertRawKey(const inputEvent_t *event, char *buffer, int32_t size) {
	if (event->inputClass != INPUT_CLASS_RAWKEY) {
		return 0;
	}
	const char character = UsKeyCharacter(event->code);
	if (!character) {
		return 0;
	}
	if (size < 1) {
		return -1;
	}
	buffer[0] = character;
	return 1;
}

}
