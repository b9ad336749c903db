// Starting and stopping the media library, and opening the joysticks.
#include "platform/Startup.h"

#include <SDL.h>
#include <cstdio>

#include "framework/Common.h"

// Thin wrappers start and stop SDL and hand on its error text; the joystick pass opens each
// device, turns on joystick events and leaves the closing to SDL_Quit.
bool Sys_StartSDL() {
	return SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
}

void Sys_StartJoysticks() {
	SDL_InitSubSystem(SDL_INIT_JOYSTICK);
	const int count = SDL_NumJoysticks();
	if (count <= 0) {
		std::fprintf(stderr, "Vorn3 AOS4 joystick: No joystick found, please! connect your joystick.\n");
		return;
	}
	SDL_JoystickEventState(SDL_ENABLE);
	for (int i = 0; i < count; i++) {
		// Opened joysticks stay open for the whole run.
		SDL_Joystick *joystick = SDL_JoystickOpen(i);
		common->Printf("Vorn3 AOS4 joystick:  %s\n", SDL_JoystickName(i));
		// SDL_JoystickOpen returns null for a device it cannot open: that one is named, but its
		// counts are skipped.
		if (joystick) {
			common->Printf("Vorn3 AOS4 joystick:  %d-axis %d-buttons %d-balls %d-hats \n", SDL_JoystickNumAxes(joystick),
				SDL_JoystickNumButtons(joystick), SDL_JoystickNumBalls(joystick), SDL_JoystickNumHats(joystick));
		}
	}
}

void Sys_StopSDL() {
	SDL_Quit();
}

const char *Sys_LastErrorText() {
	return SDL_GetError();
}
