// The checks of outside paths: game-relative paths and web addresses.
#include "lib/core/SafePath.h"

#include <gtest/gtest.h>

namespace {

// Tables of accepted and refused texts pin down checks that only look at the text and never at the
// disk. A relative path fails on two dots in a row, a colon, a leading or trailing separator or an
// empty part, even where the dots are inside a name. SkipLeadingSeparator is meant to run before
// that check, not to replace it.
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
	// Dropping just one separator leaves "/maps", which is still refused.
	EXPECT_FALSE(IsSafeRelativePath(SkipLeadingSeparator("//maps")));
	// A lone separator becomes the empty path, which passes.
	EXPECT_TRUE(IsSafeRelativePath(SkipLeadingSeparator("/")));
	EXPECT_STREQ(SkipLeadingSeparator("maps"), "maps");
}

TEST(SafePath, OnlyWebAddressesAreTakenFromOutside) {
	const struct {
		const char *address;
		bool web;
	} cases[] = {
		{"http://127.0.0.1/x.sh", true},
		{"HTTPS://example.org/a", true},
		{"http://127.0.0.1/x;touch y", true},
		{"file:///etc/passwd", false},
		{"ftp://host/file", false},
		{"javascript:alert(1)", false},
		{"http:/one-slash", false},
		{" http://leading.space", false},
		{"/bin/sh", false},
		{"", false},
	};
	// Only the start of the address is judged, in either case. What follows "://" is not examined,
	// so a true result says nothing about it.
	for (const auto &c : cases) {
		EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
	}
	EXPECT_FALSE(IsWebAddress(nullptr));
}

}
