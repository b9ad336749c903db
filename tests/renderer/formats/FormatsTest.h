// FormatsTest: a model reader's messages recorded over a file system in memory.
#ifndef VORN3_TESTS_RENDERER_FORMATS_FORMATSTEST_H
#define VORN3_TESTS_RENDERER_FORMATS_FORMATSTEST_H

#include <gtest/gtest.h>

#include <string>

#include "lib/core/Exception.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

// A reader's world: recorded messages over a file system in memory.
class FormatsTest : public testing::Test {
protected:
	// Whether a warning or a print holds the text.
	bool Warned(const std::string &text) const {
		for (const std::string &warning : TestCommon().warnings) {
			if (warning.find(text) != std::string::npos) {
				return true;
			}
		}
		return false;
	}
	bool Printed(const std::string &text) const { return TestCommon().printed.find(text) != std::string::npos; }
	// The text of the error that the call raised, empty when none was.
	template <class Call> std::string ErrorOf(Call call) {
		try {
			call();
		} catch (const axException &) {
			return TestCommon().errors.empty() ? "(no message)" : TestCommon().errors.back();
		}
		return "";
	}

	axCommonRecording common;
	axMemoryFileSystem files;
};

#endif
