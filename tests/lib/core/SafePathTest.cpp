#include "lib/core/SafePath.h"

#include <gtest/gtest.h>

namespace {

TEST(SafePath, RelativeGamePathsPassAndEveryWayOutIsRefused) {
	const struct {
		const char *path;
		bool safe;
	} cases[] = {
		{"", true},
		{"default.cfg", true},
		{"maps/game/level.map", true},
		{"maps\\game\\level.map", true},
		{".hidden/file", true},
		{"a.b.c", true},
		{"..", false},
		{"../default.cfg", false},
		{"maps/../../etc", false},
		{"a..b", false},
		{"maps\\..\\x", false},
		{"/etc/passwd", false},
		{"\\server\\share", false},
		{"//double", false},
		{"a//b", false},
		{"a/", false},
		{"PROGDIR:vorn3", false},
		{"C:file", false},
		{"a::b", false},
		{"maps/x:y", false},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
	}
	EXPECT_FALSE(IsSafeRelativePath(nullptr));
}

TEST(SafePath, OnlyOneLeadingSeparatorIsDropped) {
	EXPECT_STREQ(SkipLeadingSeparator("/maps/a.map"), "maps/a.map");
	EXPECT_STREQ(SkipLeadingSeparator("\\maps"), "maps");
	EXPECT_STREQ(SkipLeadingSeparator(":maps"), "maps");
	EXPECT_STREQ(SkipLeadingSeparator("//maps"), "/maps");
	EXPECT_FALSE(IsSafeRelativePath(SkipLeadingSeparator("//maps")));
	EXPECT_TRUE(IsSafeRelativePath(SkipLeadingSeparator("/")));
	EXPECT_STREQ(SkipLeadingSeparator("maps"), "maps");
}

}
