// What the live back end's services share.
#ifndef VORN3_PORT_SYSTEM_LIVE_LIVESTATE_H
#define VORN3_PORT_SYSTEM_LIVE_LIVESTATE_H

#include "port/system/Libraries.h"
#include "port/system/live/Live.h"

// What the live back end's services share.

namespace aos::live {

extern intuitionIFace_t intuitionInterface;
extern graphicsIFace_t graphicsInterface;
extern aslIFace_t aslInterface;
extern gles2IFace_t gles2Interface;
extern timerIFace_t timerInterface;
extern consoleIFace_t consoleInterface;
extern lowLevelIFace_t lowLevelInterface;
extern ahiIFace_t ahiInterface;

// The X screen as the public screen "Workbench", and the one display mode
// the back end offers: the X screen's.
screen_t *WorkbenchScreen();
constexpr uint32_t X_SCREEN_MODE = 0x00100000;

// Turns the X server's events into messages at the windows' ports.
void PumpWindowEvents();
// A message a window was sent comes back; false for other messages.
bool ReplyWindowMessage(message_t *message);

// The window whose rastport this is, or null.
window_t *WindowOfRastPort(const rastPort_t *port);
// Puts a window's part of its rastport's bitmap on the screen.
void ShowWindowPixels(window_t *window, int x, int y, int width, int height);

// Text of our own font into a bitmap, with the pen's colour.
void DrawText(bitMap_t *map, int x, int baseline, const char *text, int count, uint32_t colour);

// The monotonic clock in microseconds.
uint64_t MonotonicMicros();

}

#endif
