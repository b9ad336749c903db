// The base library started for a fuzz target, and the seeds it writes.
#include "tests/fuzz/engine/FuzzedEngine.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "lib/core/Lib.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"

void StartFuzzedEngine(int *argc, char ***argv) {
	testing::InitGoogleTest(argc, *argv);
	axLib::common = &TestCommon();
	axLib::sys = &TestSys();
	axLib::Init();
}

void WriteFuzzSeed(const std::string &directory, const char *name, const std::string &bytes) {
	const std::string path = directory + "/" + name;
	if (FILE *f = std::fopen(path.c_str(), "wb")) {
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}
}
