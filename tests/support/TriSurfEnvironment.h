// The triangle-surface storage up for the whole test program.
#ifndef VORN3_TESTS_SUPPORT_TRISURFENVIRONMENT_H
#define VORN3_TESTS_SUPPORT_TRISURFENVIRONMENT_H

#include "renderer/trisurf/TriSurf.h"
#include "tests/support/DeclaredVariables.h"

// The triangle-surface storage up for the whole program, over the
// declared variables.
class axTriSurfEnvironment : public axDeclaredVariablesEnvironment {
public:
	void SetUp() override {
		axDeclaredVariablesEnvironment::SetUp();
		R_InitTriSurfData();
	}
	void TearDown() override {
		R_ShutdownTriSurfData();
		axDeclaredVariablesEnvironment::TearDown();
	}
};

#endif
