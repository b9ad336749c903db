// The GLUT emulation: its window, callbacks, queries, game mode, redisplay
// flag and timers.
#ifndef VORN3_PORT_VITREO_GLUES_H
#define VORN3_PORT_VITREO_GLUES_H

#include "port/vitreo/LibState.h"

// The GLUT emulation: the initial window, the GLUT callbacks in the context
// record, GLUT's option and state queries by their numeric codes, game mode
// over full-screen mode, the redisplay flag and timers the GLUT main loop
// drives, display strings and extension tests. Its diagnostics print only
// while gludebug is set.

namespace vitreo {

extern int16_t gluInitialised;
extern int32_t gluWindowWidth, gluWindowHeight;
extern int32_t gluDisplayMode;
extern int16_t gluWindowSizeSet;
extern int32_t gluGameModeDepth, gluGameModeRefresh;
extern int32_t gluCloseAction;
extern int16_t gluContextOption;
extern int16_t gluGameModeActive;
// Set on entering game mode, cleared on leaving it; nothing else reads them.
extern int16_t gluGameModeEntered, gluGameModeFullScreen;
extern int16_t gluKeyRepeatIgnored;
extern LibTimer *gluTimerList;
// Microseconds of the system time when the libraries were opened.
extern uint64_t gluTimeBase;
extern int16_t gluesIdleValue;
// Configuration attributes in EGL's numbering, pairs ended by EGL_NONE.
extern int32_t displayAttributes[17];
// Stored by gluesReservedFunc3 and gluesMarkRequest; nothing reads them.
extern reservedFunc_t gluReserved3Function;
extern int32_t gluReserved3Value;
extern int16_t gluRequestMarked;

// The GLUT side's line printer, while gludebug is set.
void gluDebugLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Ends the program unless the emulation was initialised.
void gluesAssertInitialised();

void gluesInitContext(LibContext *context);
void gluesInitWindowSize(int32_t width, int32_t height);
void gluesInitWindowPosition(int32_t x, int32_t y);
void gluesInitDisplayMode(int32_t mode);
int gluesCreateWindow(LibContext *context, const char *title);
void gluesSwapBuffers();
void glutFullScreen();
void gluesLeaveMainLoop();
[[noreturn]] void quitLibraryNow();

void gluesReshapeFunc(LibContext *context, reshapeFunc_t function);
void gluesDisplayFunc(LibContext *context, drawFunc_t function);
void gluesKeyboardFunc(LibContext *context, keyFunc_t function);
void gluesKeyboardUpFunc(LibContext *context, keyFunc_t function);
void gluesKeyFunc2(LibContext *context, keyFunc_t function);
void gluesKeyFunc3(LibContext *context, keyFunc_t function);
void gluesMouseFunc(LibContext *context, gluMouseFunc_t function);
void gluesReservedFunc1(LibContext *context, reservedFunc_t function);
void gluesMotionFunc(LibContext *context, pointFunc_t function);
void gluesPassiveMotionFunc(LibContext *context, pointFunc_t function);
void gluesSecondDisplayFunc(LibContext *context, drawFunc_t function);
void gluesJoystickFunc(LibContext *context, keyFunc_t function);
void gluesIdleFunc(LibContext *context, gluValueFunc_t function);
void gluesReservedFunc2(LibContext *context, reservedFunc_t function);
void gluesEntryFunc(LibContext *context, gluValueFunc_t function);
void gluesReservedFunc3(reservedFunc_t function, int32_t value);

void postGluRedisplay();
void addGluTimer(LibContext *context, int32_t milliseconds, void (*function)(int32_t), int32_t value);
void setGluRedrawInterval(int32_t milliseconds);
void processGluTimers();
// The system time into gluTimeBase.
void readGluTimeBase();
// Milliseconds since gluTimeBase, in 64 bits.
int64_t gluElapsedMillis();

void glutSetOption(int32_t code, int32_t value);
int32_t gluesGet(int32_t code);
int32_t glutDeviceGet(int32_t code);
int32_t glutGameModeGet(int32_t code);

void glutGameModeString(const char *text);
int glutEnterGameMode();
void glutLeaveGameMode();

void gluesInitDisplayString(const char *text);
void gluesIgnoreKeyRepeat(int32_t flag);
int gluesExtensionSupported(const char *name);
void gluesReportErrors();
int gluesWindowValid();
void gluesMarkRequest();

void glutWarpPointer(int32_t x, int32_t y);
void glutSetCursor(int32_t cursor);
int32_t glutCreateSubWindow(int32_t window, int32_t x, int32_t y, int32_t width, int32_t height);
void glutSetWindow(int32_t window);
int32_t glutGetWindow();
void glutShowWindow();
void glutHideWindow();
void glutIconifyWindow();
void glutSetWindowTitle(const char *title);
void glutSetIconTitle(const char *title);
void glutDestroyWindow(int32_t window);
int32_t glutLayerGet(int32_t code);
void glutPositionWindow(int32_t x, int32_t y);
void glutReshapeWindow(int32_t width, int32_t height);
void glutPopWindow();
void glutPushWindow();
void glutSetColor(int32_t index, float red, float green, float blue);
float glutGetColor(int32_t index, int32_t component);
void glutCopyColormap(int32_t window);
void glutForceJoystickFunc();

}

#endif
