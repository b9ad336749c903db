#ifndef VORN3_TESTS_FRAMEWORK_INPUTTEST_H
#define VORN3_TESTS_FRAMEWORK_INPUTTEST_H

#include <SDL.h>
#include <cstdlib>

#include "framework/KeyInput.h"
#include "framework/UsercmdGen.h"
#include "lib/core/Heap.h"
#include "platform/Input.h"
#include "tests/framework/EngineTest.h"

// The engine's key table and user-command generator over the media
// library's event queue without a display: tests push the events a window
// would deliver.
class axInputTest : public axEngineTest {
protected:
	static void SetUpTestSuite() {
		axEngineTest::SetUpTestSuite();
		if (!SDL_WasInit(SDL_INIT_VIDEO)) {
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			SDL_InitSubSystem(SDL_INIT_VIDEO);
		}
	}
	void SetUp() override {
		axKeyInput::Init();
		DrainEvents();
		usercmdGen->InitForNewMap();
	}
	void TearDown() override {
		DrainEvents();
		axKeyInput::Shutdown();
	}

	static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }
	static void PushKey(int sym, bool down) {
		SDL_Event event = {};
		event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
		event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.sym = static_cast<SDLKey>(sym);
		Push(event);
	}
	static void PushMouseMotion(int x, int y) {
		SDL_Event event = {};
		event.type = SDL_MOUSEMOTION;
		event.motion.xrel = static_cast<Sint16>(x);
		event.motion.yrel = static_cast<Sint16>(y);
		Push(event);
	}
	static void PushMouseButton(int button, bool down) {
		SDL_Event event = {};
		event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		event.button.button = static_cast<Uint8>(button);
		event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
		Push(event);
	}
	static void PushJoystickAxis(int axis, int value) {
		SDL_Event event = {};
		event.type = SDL_JOYAXISMOTION;
		event.jaxis.axis = static_cast<Uint8>(axis);
		event.jaxis.value = static_cast<Sint16>(value);
		Push(event);
	}
	// Turns the pushed events into platform events, which fills the polled
	// lists the generator reads.
	static void DrainEvents() {
		while (true) {
			sysEvent_t event = Sys_GetEvent();
			Mem_Free(event.data);
			if (event.type == SE_NONE) {
				break;
			}
		}
	}
};

#endif
