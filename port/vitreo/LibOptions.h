// The option setters, the GL layer's steps and the context record's start.
#ifndef VORN3_PORT_VITREO_LIBOPTIONS_H
#define VORN3_PORT_VITREO_LIBOPTIONS_H

#include "port/vitreo/LibState.h"

// The option setters, the GL translation layer's steps, the context
// record's start and its callback registration.

namespace vitreo {

void setRenderBpp(int32_t bits);
void setStencilBpp(int32_t bits);
void setVsync(int32_t on);
// The settings file no longer decides the mode afterwards.
void setFullScreen(int32_t mode);

// The GL translation layer around a swap: its steps before and after do
// nothing here, its swap is the driver's.
void glLayerPreSwap();
void glLayerSwap();
void glLayerPostSwap();
// The layer's string and error queries, which are the driver's here.
const char *glLayerGetString(aos::glEnum_t name);
aos::glEnum_t glLayerGetError();
// The three in turn.
void presentFrame();
void makeContextCurrent(aos::glContext_t *context);

// Records the start time; clears the record when one is given.
void initContext(LibContext *context);
void registerReshapeFunc(LibContext *context, reshapeFunc_t function);
void registerDrawFunc(LibContext *context, drawFunc_t function);
void registerKeyFunc(LibContext *context, keyFunc_t function);
void registerUpdateFunc(LibContext *context, updateFunc_t function);
void registerJoystickFunc(LibContext *context, keyFunc_t function);
void registerMouseFunc(LibContext *context, pointFunc_t function);
void registerMotionFunc(LibContext *context, pointFunc_t function);
void registerReservedFunc1(LibContext *context, reservedFunc_t function);
void registerReservedFunc2(LibContext *context, reservedFunc_t function);
void registerReservedFunc3(LibContext *context, reservedFunc_t function);
void registerReservedFunc4(LibContext *context, reservedFunc_t function);
void registerReservedFunc5(LibContext *context, reservedFunc_t function);

void defaultReshape(int32_t width, int32_t height);
void requestQuit();

}

#endif
