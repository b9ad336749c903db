// The joystick ports and the keyboard's raw keys.
#ifndef VORN3_PORT_VITREO_INPUT_H
#define VORN3_PORT_VITREO_INPUT_H

#include "port/vitreo/LibState.h"

// The joystick ports and the keyboard's raw keys.

namespace vitreo {

extern int16_t joystickPresent;

// The first port with a joystick, game controller or unknown device sets
// the joystick bytes and calls the joystick callback.
void pollJoystick(LibContext *context);
// The key's first character under the default keymap; -1 when it gives
// none, as a release does.
int32_t rawKeyToChar(uint16_t code);

}

#endif
