// SDL's timer started as start-up does, and its thread ended when the program exits.
#ifndef VORN3_TESTS_SUPPORT_SDLTIMER_H
#define VORN3_TESTS_SUPPORT_SDLTIMER_H

#include <SDL.h>

#include <cstdlib>

// Starts SDL's timer (with the other subsystems given) as start-up does, and
// ends its thread again when the program exits: the leak check at exit
// stops every thread still there to read it, and a thread running beside
// the check can crash it.
inline void StartSdlTimer(Uint32 subsystems = 0) {
	static bool stopsAtExit = false;
	if (SDL_Init(SDL_INIT_TIMER | subsystems) == 0 && !stopsAtExit) {
		stopsAtExit = true;
		std::atexit([] { SDL_QuitSubSystem(SDL_INIT_TIMER); });
	}
}

#endif
