// The window and context the EGL side and the GLUT emulation draw into.
#ifndef VORN3_PORT_VITREO_NATIVEWINDOW_H
#define VORN3_PORT_VITREO_NATIVEWINDOW_H

#include "port/vitreo/LibState.h"

// The window (or a screen of its own) with the OpenGL ES 2 context that the
// EGL side and the GLUT emulation draw into.

namespace vitreo {

extern aos::window_t *windowEGL;
extern aos::screen_t *screenEGL;
extern aos::screen_t *customScreen;
extern aos::bitMap_t *renderBitmap;
extern aos::glContext_t *ogles_context;
extern int32_t screenWidth, screenHeight;
extern int32_t contextWidth, contextHeight;
extern int16_t useModeRequester;
extern uint32_t requestedModeId;
extern uint32_t initialModeId;
extern int16_t showmouse;
// Set by the GLUT emulation: the window opens there instead of centred.
extern int16_t glutWinPositionUse;
extern int32_t gluWinPositionX, gluWinPositionY;

// Sizes from pbuffers, window sizes, game-mode strings and resizes are held
// to what the driver draws: 1 to 2048.
int32_t clampWindowSide(int32_t side);

// 1 with the window and its context, 0 for a null record or a full screen
// that would not open; the other failures end the program. A window open
// from before is closed first, with its context, bitmap and screen.
int createNativeWindow(LibContext *context, const char *title, int32_t width, int32_t height, int32_t flags);
void chooseScreenMode(LibContext *context, int32_t requester, int32_t width, int32_t height);
void setMousePointerVisible(int32_t show);
// The context, the bitmap, the window and the screen, each if open.
void closeNativeWindow();

// The 142 entry points of OpenGL ES 2.0, in the standard's order.
extern const char *const gles2EntryPoints[142];

}

#endif
