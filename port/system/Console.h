// The stand-in's console.device: raw key codes to characters.
#ifndef VORN3_PORT_SYSTEM_CONSOLE_H
#define VORN3_PORT_SYSTEM_CONSOLE_H

#include "port/system/Exec.h"

// console.device used as a library: raw key codes to characters.

namespace aos {

constexpr int32_t CONSOLE_UNIT_LIBRARY = -1;
constexpr uint8_t INPUT_CLASS_RAWKEY = 1;

struct inputEvent_t {
	uint8_t inputClass;
	uint16_t code;
	uint16_t qualifier;
};

struct keyMap_t;

struct consoleIFace_t : interface_t {
	// Characters of the key under the keymap (null: the default one) into
	// buffer; returns their count, 0 for a key without any.
	int32_t (*RawKeyConvert)(const inputEvent_t *event, char *buffer, int32_t size, const keyMap_t *map);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_CONSOLE_ENTRIES(ENTRY) ENTRY(RawKeyConvert)


}

#endif
