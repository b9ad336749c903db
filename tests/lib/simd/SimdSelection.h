// axSIMDMachine: the processor module restarted for a given machine for one test.
#ifndef VORN3_TESTS_LIB_SIMD_SIMDSELECTION_H
#define VORN3_TESTS_LIB_SIMD_SIMDSELECTION_H

#include "lib/simd/Simd.h"
#include "tests/support/RecordingSys.h"

// Restarts the processor module for a machine with the given processor
// flags and vector unit, and restores the test program's start-up state
// (no vector unit, the generic processor only) when it ends.
class axSIMDMachine {
public:
	axSIMDMachine(int32_t flags, bool vectorUnit) {
		axSIMD::Shutdown();
		TestSys().processorId = flags;
		TestSys().optionFlagA.clear();
		TestSys().optionFlagB.clear();
		vectorUnitPresent = vectorUnit ? 1 : 0;
		axSIMD::Init();
	}
	~axSIMDMachine() {
		axSIMD::Shutdown();
		TestSys().processorId = CPUFLAG_GENERIC;
		vectorUnitPresent = 0;
		axSIMD::Init();
	}
	axSIMDMachine(const axSIMDMachine &) = delete;
	axSIMDMachine &operator=(const axSIMDMachine &) = delete;
};

#endif
