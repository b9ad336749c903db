// Which of the 256 key codes are down.
#ifndef VORN3_PORT_VITREO_KEYSTATE_H
#define VORN3_PORT_VITREO_KEYSTATE_H

#include <cstdint>

#include "port/vitreo/LibState.h"

// Which of the 256 key codes are down; codes outside them are ignored.

namespace vitreo {

extern uint8_t keyState[256];

void keyDown(int32_t key);
void keyUp(int32_t key);
int isKeyDown(int32_t key);
// Clears the table and makes the record's GLUT key-down and key-up
// callbacks keep it.
void initKeyState(LibContext *context);

}

#endif
