// The test programs' main: the recording service objects installed and the base library started.
#include <gtest/gtest.h>

#include "lib/core/Lib.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"

// Every test program runs with the recording service objects installed and
// the base library started, as the engine's start-up leaves it.
int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	axLib::common = &TestCommon();
	axLib::sys = &TestSys();
	axLib::Init();
	const int result = RUN_ALL_TESTS();
	axLib::Shutdown();
	return result;
}
