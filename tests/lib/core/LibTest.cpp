#include "lib/core/Lib.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/core/Exception.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(Lib, ErrorAndWarningCutTextsAt1023Characters) {
	axCommonRecording common;
	const std::string longText(3000, 'w');
	axLib::Warning("%s", longText.c_str());
	axLib::Warning("value %d", 42);
	ASSERT_EQ(common->warnings.size(), 2u);
	EXPECT_EQ(common->warnings[0], longText.substr(0, 1023));
	EXPECT_EQ(common->warnings[1], "value 42");

	EXPECT_THROW(axLib::Error("bad %s", longText.c_str()), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "bad " + longText.substr(0, 1019));
}

}
