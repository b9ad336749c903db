// axPortTest: the wrapper library's tests on the recording back end, with captured output.
#ifndef VORN3_TESTS_PORT_PORTTEST_H
#define VORN3_TESTS_PORT_PORTTEST_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "port/system/record/Record.h"

// What the wrapper library's tests share: the recording back end and the
// library put back to their first state, a preferences directory of the
// test's own, and the output (and the exit) of what a test runs.

struct axPortOutput {
	std::string out;
	std::string err;
};

// Runs the body with standard output and standard error taken.
axPortOutput Captured(const std::function<void()> &body);

struct axPortExit {
	bool exited = false;
	int status = -1;
	int signal = 0;
	// The body came back instead of ending the process.
	bool returned = false;
	std::string out;
	std::string err;
};

// Runs the body in a child process that is expected to end the program.
axPortExit RunToExit(const std::function<void()> &body);

// Every global of the library at its first value.
void ResetLibrary();

class axPortTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;
	std::string prefsDirectory;
};

// The same with the system libraries open during the test.
class axPortLibrariesTest : public axPortTest {
protected:
	void SetUp() override;
	void TearDown() override;
};

// The arguments of each recorded call of the name.
std::vector<std::vector<int64_t>> ArgsOf(const std::string &name);
// The value of the tag in a recorded call, or the fallback.
uintptr_t RecordedTag(const aos::record::call_t &call, uint32_t tag, uintptr_t fallback = ~uintptr_t(0));
std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &text);

#endif
