// The render thread that runs the back end when r_multithread is on.
#ifndef VORN3_PLATFORM_RENDERTHREAD_H
#define VORN3_PLATFORM_RENDERTHREAD_H

#include "platform/Threads.h"

// The render thread: with r_multithread on at start-up the renderer's back
// end runs on a thread of its own, which holds the GL context meanwhile.

// Starts the thread when the switch is on and none runs; the main thread
// gives up the GL context first.
void Sys_StartRenderThread();
// Lets the frame in flight finish, stops and joins the thread, and takes
// the GL context back.
void Sys_StopRenderThread();
bool Sys_IsRenderThread();
const sysThreadInfo_t *Sys_RenderThreadInfo();

// Given by the renderer, which the platform does not link: the thread's
// side of one frame, and the main thread's wait for the last frame handed
// over.
typedef void (*sysRenderThreadWork_t)();
void Sys_SetRenderThreadWork(sysRenderThreadWork_t frame, sysRenderThreadWork_t waitDone);

#endif
