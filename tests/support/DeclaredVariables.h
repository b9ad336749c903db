// The command and variable systems up for a test program, every declared variable registered.
#ifndef VORN3_TESTS_SUPPORT_DECLAREDVARIABLES_H
#define VORN3_TESTS_SUPPORT_DECLAREDVARIABLES_H

#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"

// The command and variable systems up for a whole test program with every
// declared variable registered, as at start-up: the declarations point into
// their records, so they stay up until the program ends.
class axDeclaredVariablesEnvironment : public testing::Environment {
public:
	void SetUp() override {
		cmdSystem->Init();
		cvarSystem->Init();
		axLib::cvarSystem = cvarSystem;
		axCVar::RegisterPending();
	}
	void TearDown() override {
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
		axLib::cvarSystem = nullptr;
	}
};

#endif
