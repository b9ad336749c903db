// Sys_AddTimer and Sys_RemoveTimer, the periodic callback.
#ifndef VORN3_PLATFORM_TIMER_H
#define VORN3_PLATFORM_TIMER_H

#include <cstdint>

// A periodic callback on the platform's timer thread; it returns the
// milliseconds until its next call.
typedef uint32_t (*sysTimerCallback_t)(uint32_t interval, void *parm);

// The handle of a running timer, or null when it could not be started.
void *Sys_AddTimer(uint32_t interval, sysTimerCallback_t callback, void *parm);
void Sys_RemoveTimer(void *timer);

#endif
