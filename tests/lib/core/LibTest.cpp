// The base library's shutdown and start-up again, and its message limits.
#include "lib/core/Lib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lib/core/Dict.h"
#include "lib/core/Exception.h"
#include "lib/simd/Simd.h"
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

// The test program runs with the library up; these tests take it down and
// bring it up again around their own work.
TEST(Lib, DictionariesBetweenInitAndShutdown) {
	axLib::Shutdown();
	axLib::Init();
	{
		axDict dict;
		dict.Set("Origin", "Up High");
		ASSERT_NE(dict.FindKey("ORIGIN"), nullptr);
		EXPECT_STREQ(dict.GetString("origin"), "Up High");
		dict.Set("ORIGIN", "up high");
		EXPECT_EQ(dict.GetNumKeyVals(), 1);
		EXPECT_STREQ(dict.GetKeyVal(0)->GetKey().Text(), "Origin");
		EXPECT_STREQ(dict.GetString("origin"), "up high");

		// Ten thousand dictionaries filled, copied, trimmed and dropped.
		std::vector<axDict> dicts(10000);
		char text[32];
		for (size_t i = 0; i < dicts.size(); i++) {
			axDict &d = dicts[i];
			d.Set("classname", i & 1 ? "light" : "info_player_start");
			std::snprintf(text, sizeof(text), "entity_%zu", i);
			d.Set("name", text);
			std::snprintf(text, sizeof(text), "%zu 0 %zu", i % 97, i % 13);
			d.Set("origin", text);
			d.Set("Spawnflags", "1");
			if (i > 0) {
				d.Copy(dicts[i - 1]);
				d.Set("name", text);
				d.Delete("spawnflags");
			}
		}
		std::vector<axDict> copies(dicts);
		for (size_t i = 0; i < dicts.size(); i += 2) {
			dicts[i].Clear();
		}
		EXPECT_EQ(copies[9999].GetNumKeyVals(), 3);
		// Each copied its predecessor, whose class name then won.
		EXPECT_STREQ(copies[9999].GetString("CLASSNAME"), "info_player_start");
	}
	EXPECT_EQ(axDict::GlobalKeys().Num(), 0);
	EXPECT_EQ(axDict::GlobalValues().Num(), 0);
	axLib::Shutdown();
	EXPECT_EQ(SIMDProcessor, nullptr);
	axLib::Init();
}

TEST(Lib, ShutdownEmptiesThePools) {
	// A dictionary that still holds entries at shutdown may no longer be
	// touched, so each run's is left as it is, reachable from the list.
	static std::vector<axDict *> *survivors = new std::vector<axDict *>;
	survivors->push_back(new axDict);
	survivors->back()->Set("key", "value");
	EXPECT_EQ(axDict::GlobalKeys().Num(), 1);
	EXPECT_EQ(axDict::GlobalValues().Num(), 1);
	axLib::Shutdown();
	EXPECT_EQ(axDict::GlobalKeys().Num(), 0);
	EXPECT_EQ(axDict::GlobalValues().Num(), 0);
	EXPECT_EQ(SIMDProcessor, nullptr);
	axLib::Init();
}

}
