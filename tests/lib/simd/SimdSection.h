#ifndef VORN3_TESTS_LIB_SIMD_SIMDSECTION_H
#define VORN3_TESTS_LIB_SIMD_SIMDSECTION_H

#include <initializer_list>
#include <string>

#include "lib/simd/SimdTest.h"
#include "tests/support/RecordingCommon.h"

// Runs self-test sections against the tested processor, the generic one as
// reference as "testSIMD" sets them up, and returns what they printed.
inline std::string RunSections(axSIMDProcessor *tested, std::initializer_list<void (*)()> sections) {
	axCommonRecording common;
	axSIMDTest::testGeneric = axSIMD::GenericProcessor();
	axSIMDTest::testSimd = tested;
	axSIMDTest::timingBaseClocks = 1;
	for (void (*section)() : sections) {
		section();
	}
	axSIMDTest::testGeneric = axSIMDTest::testSimd = nullptr;
	return common->printed;
}

#endif
