// The joystick ports polled into the joystick bytes, and raw keys into
// characters.
#include "port/vitreo/Input.h"

#include <string>

#include "port/vitreo/Glues.h"
#include "port/vitreo/LibPrint.h"

namespace vitreo {

// Turns device input into values the rest of the library can use. pollJoystick reads the four
// ports in order, stores the first counted device's state in libSettings.joystickBytes, then calls
// one callback and, with keysdebug set, prints the port. rawKeyToChar is separate and asks the
// console device to translate a key code.
int16_t joystickPresent;

namespace {

constexpr uint32_t COUNTED_DEVICES = 0xD0000000u;

struct button_t {
	uint32_t bit;
	const char *name;
};

const button_t listedButtons[] = {
	{aos::PORT_UP, "[UP]"}, {aos::PORT_DOWN, "[DOWN]"}, {aos::PORT_LEFT, "[LEFT]"}, {aos::PORT_RIGHT, "[RIGHT]"},
	{aos::PORT_PLAY, "[PLAY]"}, {aos::PORT_REVERSE, "[REVERSE]"}, {aos::PORT_FORWARD, "[FORWARD]"},
	{aos::PORT_GREEN, "[GREEN]"}, {aos::PORT_RED, "[RED]"}, {aos::PORT_BLUE, "[BLUE]"},
	{aos::PORT_YELLOW, "[YELLOW]"},
};

// Texts beginning with "No" stand on lines of their own.
void AddLine(std::string &text, const char *line) {
	// Ends an unfinished line first, so a device text without its own line end is not run together
	// with the note after it.
	if (!text.empty() && text.back() != '\n') {
		text += '\n';
	}
	text += line;
	text += '\n';
}

std::string Buttons(uint32_t state) {
	std::string list;
	for (const button_t &button : listedButtons) {
		if (state & button.bit) {
			list += button.name;
		}
	}
	return list;
}

void PrintPort(uint32_t port, uint32_t state) {
	std::string text = "UNIT" + std::to_string(port) + ": ";
	for (int bit = 31; bit >= 0; bit--) {
		text += (state >> bit) & 1 ? '1' : '0';
	}
	text += " - ";
	switch (state & aos::PORT_TYPE_MASK) {
	case aos::PORT_TYPE_UNKNOWN:
		text += "UNKNOWN DEVICE";
		AddLine(text, "No joystick controller connected");
		AddLine(text, "No game controller connected");
		break;
	case aos::PORT_TYPE_JOYSTICK:
		text += "JOYSTICK - " + Buttons(state);
		AddLine(text, "No game controller connected");
		break;
	case aos::PORT_TYPE_GAME_CONTROLLER:
		// The note comes first here, so the bit pattern's line ends at the dash and the controller
		// gets a line of its own; a joystick stays on the pattern's line.
		AddLine(text, "No joystick controller connected");
		text += "GAME CONTROLLER - " + Buttons(state);
		break;
	default:
		AddLine(text, "No joystick controller connected");
		AddLine(text, "No game controller connected");
		break;
	}
	AddLine(text, "No mouse controller connected");
	printAndFlush("%s", text.c_str());
}

uint8_t Pressed(uint32_t state, uint32_t bit) {
	return state & bit ? 1 : 0;
}

}

void pollJoystick(LibContext *context) {
	if (!ILowLevel) {
		return;
	}
	for (uint32_t port = 0; port < 4; port++) {
		const uint32_t state = ILowLevel->ReadJoyPort(port);
		// A skipped port leaves the joystick bytes as they were.
		if (state == 0 || !(state & COUNTED_DEVICES)) {
			continue;
		}
		uint8_t *bytes = libSettings.joystickBytes;
		// Directions keep the masked bit itself, cut to eight bits, while the buttons below become
		// 0 or 1; test a direction for nonzero, not for 1.
		bytes[0] = static_cast<uint8_t>(state & aos::PORT_UP);
		bytes[1] = static_cast<uint8_t>(state & aos::PORT_DOWN);
		bytes[2] = static_cast<uint8_t>(state & aos::PORT_LEFT);
		bytes[3] = static_cast<uint8_t>(state & aos::PORT_RIGHT);
		bytes[8] = Pressed(state, aos::PORT_RED);
		bytes[9] = Pressed(state, aos::PORT_PLAY);
		bytes[10] = Pressed(state, aos::PORT_REVERSE);
		bytes[11] = Pressed(state, aos::PORT_FORWARD);
		bytes[12] = Pressed(state, aos::PORT_GREEN);
		bytes[13] = Pressed(state, aos::PORT_BLUE);
		bytes[14] = Pressed(state, aos::PORT_YELLOW);
		joystickPresent = 1;
		// Once gluWindowSizeSet is set the GLUT callback is used, before that the EGL side's. The
		// bytes are filled even without a context.
		const keyFunc_t callback = !context ? nullptr : gluWindowSizeSet ? context->gluJoystick : context->joystick;
		if (callback) {
			callback(context, static_cast<int>(state & 0xFF), 0, 0);
		}
		if (keysdebug) {
			PrintPort(port, state);
		}
		return;
	}
}

int32_t rawKeyToChar(uint16_t code) {
	if (!IConsole) {
		return -1;
	}
	const aos::inputEvent_t event = {aos::INPUT_CLASS_RAWKEY, code, 0};
	char characters[5];
	const int32_t count = IConsole->RawKeyConvert(&event, characters, sizeof(characters), nullptr);
	// Going through uint8_t keeps characters above 127 positive: 0xE9 gives 233, not -23, so none
	// can be mistaken for the -1 of a failed conversion.
	return count > 0 ? static_cast<uint8_t>(characters[0]) : -1;
}

}
