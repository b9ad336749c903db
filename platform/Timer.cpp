// Periodic callbacks on the media library's timer thread.
#include "platform/Timer.h"

#include <SDL.h>

void *Sys_AddTimer(uint32_t interval, sysTimerCallback_t callback, void *parm) {
	return SDL_AddTimer(interval, callback, parm);
}

void Sys_RemoveTimer(void *timer) {
	SDL_RemoveTimer(static_cast<SDL_TimerID>(timer));
}
