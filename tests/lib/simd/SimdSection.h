// Running the processor self-test's sections in a test and the count of their timed runs.
#ifndef VORN3_TESTS_LIB_SIMD_SIMDSECTION_H
#define VORN3_TESTS_LIB_SIMD_SIMDSECTION_H

#include <initializer_list>
#include <string>

#include "lib/simd/SimdTest.h"
#include "tests/support/RecordingCommon.h"

// How often the self-test runs each timed operation while a test runs it:
// every time on the host, a few times under the emulator of the cross build
// (VORN3_SIMD_TIMING_RUNS), where the same checks run on the same data.
class axSIMDTimingRuns {
public:
#ifdef VORN3_SIMD_TIMING_RUNS
	axSIMDTimingRuns() { axSIMDTest::timingRuns = VORN3_SIMD_TIMING_RUNS; }
#else
	axSIMDTimingRuns() { axSIMDTest::timingRuns = axSIMDTest::TIMING_RUNS; }
#endif
	~axSIMDTimingRuns() { axSIMDTest::timingRuns = axSIMDTest::TIMING_RUNS; }
	axSIMDTimingRuns(const axSIMDTimingRuns &) = delete;
	axSIMDTimingRuns &operator=(const axSIMDTimingRuns &) = delete;
};

// Runs self-test sections against the tested processor, the generic one as
// reference as "testSIMD" sets them up, and returns what they printed.
inline std::string RunSections(axSIMDProcessor *tested, std::initializer_list<void (*)()> sections) {
	axSIMDTimingRuns runs;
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
