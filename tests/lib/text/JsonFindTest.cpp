// Finding JSON values by path, and the reports of paths that find nothing.
#include "lib/text/JsonValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/JsonDocuments.h"

namespace {

// Looks up paths in one small tree and checks both the value returned and the exact text printed
// to standard output. Names behind a separator and names in brackets are interchangeable; the
// container reached decides what a step means, so "a.b.1" indexes the array while "a.1" names a
// member. A path that fails gives null and a single report line, and a path that succeeds prints
// nothing.
TEST(JsonFind, PathsAndTheirReports) {
	const char *text = "{\"a\": {\"b\": [5, 6], \"1\": \"digits\"}}";
	JSONValue root;
	ASSERT_TRUE(root.ParseMemory(text, static_cast<int>(std::strlen(text))));
	struct axFindCase {
		const char *path;
		char separator;
		// What was found, or null for none.
		const char *found;
		const char *printed;
	};
	// A separator inside brackets belongs to the key, so "a[x.y]" looks for "x.y". An index too
	// long for an integer is reported as not found instead of wrapping round to a valid one, and
	// "-1" does not count as a number.
	const axFindCase cases[] = {
		{ "a.b[1]", '.', "int(6|6)", "" },
		{ "a.b.1", '.', "int(6|6)", "" },
		{ "a.1", '.', "\"digits\"", "" },
		{ "a[b]", '.', "[int(5|5),int(6|6)]", "" },
		{ "[a][b][0]", '.', "int(5|5)", "" },
		{ "", '.', "{\"a\":{\"b\":[int(5|5),int(6|6)],\"1\":\"digits\"}}", "" },
		{ "a/b[0]", '/', "int(5|5)", "" },
		{ "a[x.y]", '.', nullptr, "[JSON]: not found key 'x.y' in object\n" },
		{ "a.b[2]", '.', nullptr, "[JSON]: not found index '2' in array\n" },
		{ "a.b[99999999999999999999]", '.', nullptr, "[JSON]: not found index '99999999999999999999' in array\n" },
		{ "a.b[x]", '.', nullptr, "[JSON]: index 'x' not number in array\n" },
		{ "a.b[-1]", '.', nullptr, "[JSON]: index '-1' not number in array\n" },
		{ "a..b", '.', nullptr, "[JSON]: require key, but found separator '.'\n" },
		{ "a.", '.', nullptr, "[JSON]: require key, but read EOL\n" },
		{ ".a", '.', nullptr, "[JSON]: current key is empty when find '.'\n" },
		{ "a.b[1]x", '.', nullptr, "[JSON]: require . or [, but found 'x'\n" },
		{ "a.[0]", '.', nullptr, "[JSON]: require key, but found '['\n" },
		{ "a.b[]", '.', nullptr, "[JSON]: index is empty in []\n" },
		{ "a.b[1", '.', nullptr, "[JSON]: missing ']'\n" },
		{ "a.b[0].c", '.', nullptr, "[JSON]: not object or array\n" },
		{ "[0]", '.', nullptr, "[JSON]: not found key '0' in object\n" },
		{ "a.b", '/', nullptr, "[JSON]: not found key 'a.b' in object\n" },
	};
	for (const axFindCase &c : cases) {
		testing::internal::CaptureStdout();
		const JSONValue *found = root.Find(c.path, c.separator);
		// Pushes out what C's output buffer still holds, so that the capture contains the whole
		// report.
		std::fflush(stdout);
		const std::string printed = testing::internal::GetCapturedStdout();
		if (c.found) {
			ASSERT_NE(nullptr, found) << c.path;
			EXPECT_EQ(c.found, ShowJsonTree(*found)) << c.path;
		} else {
			EXPECT_EQ(nullptr, found) << c.path;
		}
		EXPECT_EQ(c.printed, printed) << c.path;
	}
	// A found value is the tree's own node.
	EXPECT_EQ(&root.GetMember("a").GetMember("b").GetElement(1), root.Find("a.b[1]"));
	// Freed last, because Find returns pointers into this tree.
	root.Free();
}

}
