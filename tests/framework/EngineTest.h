// The engine tests' fixture: the common object with variables and commands.
#ifndef VORN3_TESTS_FRAMEWORK_ENGINETEST_H
#define VORN3_TESTS_FRAMEWORK_ENGINETEST_H

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "platform/Threads.h"
#include "tests/support/SdlTimer.h"

// The engine's common object with the variable and command systems up, as
// start-up leaves them before the services start. They come up once per
// test program and stay up: the declared variables point into the registry.
class axEngineTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		static bool started = false;
		if (!started) {
			started = true;
			StartSdlTimer();
			Sys_InitThreads();
			cmdSystem->Init();
			cvarSystem->Init();
			axCVar::RegisterPending();
		}
	}

	// Prints of the body, caught through the output redirection.
	template <class Body> std::string Captured(Body body) {
		static std::string flushed;
		flushed.clear();
		char buffer[8192];
		commonLocal.StartOutputRedirect(buffer, sizeof(buffer), [](const char *text) { flushed += text; });
		body();
		commonLocal.EndOutputRedirect();
		return flushed;
	}
};

#endif
