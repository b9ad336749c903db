// The input tests' fixture: the key table and user commands without a display.
#ifndef VORN3_TESTS_FRAMEWORK_INPUTTEST_H
#define VORN3_TESTS_FRAMEWORK_INPUTTEST_H

#include <SDL.h>
#include <cstdlib>

#include "framework/KeyInput.h"
#include "framework/UsercmdGen.h"
#include "lib/core/Heap.h"
#include "platform/Input.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/SdlEvents.h"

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

	static void PushKey(int sym, bool down) { axSdlEvents::Key(sym, down); }
	static void PushMouseMotion(int x, int y) { axSdlEvents::MouseMotion(x, y); }
	static void PushMouseButton(int button, bool down) { axSdlEvents::MouseButton(button, down); }
	static void PushJoystickAxis(int axis, int value) { axSdlEvents::JoystickAxis(axis, value); }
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
