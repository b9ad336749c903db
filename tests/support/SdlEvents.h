// Events pushed into the media library's queue as a window would deliver them.
#ifndef VORN3_TESTS_SUPPORT_SDLEVENTS_H
#define VORN3_TESTS_SUPPORT_SDLEVENTS_H

#include <gtest/gtest.h>

#include <SDL.h>

// Events pushed into the media library's queue as a window would deliver
// them; the queue needs the video subsystem, the dummy driver will do.
namespace axSdlEvents {

inline void Push(SDL_Event event) {
	ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void Key(int sym, bool down, int unicode = 0, int mod = 0) {
	SDL_Event event = {};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = static_cast<SDLKey>(sym);
	event.key.keysym.mod = static_cast<SDLMod>(mod);
	event.key.keysym.unicode = static_cast<Uint16>(unicode);
	Push(event);
}

inline void MouseMotion(int x, int y) {
	SDL_Event event = {};
	event.type = SDL_MOUSEMOTION;
	event.motion.xrel = static_cast<Sint16>(x);
	event.motion.yrel = static_cast<Sint16>(y);
	Push(event);
}

inline void MouseButton(int button, bool down) {
	SDL_Event event = {};
	event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	event.button.button = static_cast<Uint8>(button);
	event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
	Push(event);
}

inline void JoystickAxis(int axis, int value) {
	SDL_Event event = {};
	event.type = SDL_JOYAXISMOTION;
	event.jaxis.axis = static_cast<Uint8>(axis);
	event.jaxis.value = static_cast<Sint16>(value);
	Push(event);
}

inline void JoystickButton(int button, bool down) {
	SDL_Event event = {};
	event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
	event.jbutton.button = static_cast<Uint8>(button);
	event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
	Push(event);
}

}

#endif
