// Redirected prints handed on in pieces that fit the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/PrintRedirect.h"

namespace {

std::vector<std::string> flushed;

void Flush(const char *text) {
	flushed.push_back(text);
}

// Prints gathered in a 10-byte buffer: whole prints together while they
// fit, a print longer than the buffer in 9-character pieces, in order.
TEST(PrintRedirect, PrintsGoOutInPiecesThatFitTheBuffer) {
	struct {
		std::vector<std::string> prints;
		std::vector<std::string> pieces;
	} cases[] = {
		{{"abc", "def"}, {"abcdef"}},
		{{"abcde", "fghij"}, {"abcde", "fghij"}},
		{{"abcdefghi"}, {"abcdefghi"}},
		{{"abcdefghij"}, {"abcdefghi", "j"}},
		{{"ab", "0123456789012345678x"}, {"ab", "012345678", "901234567", "8x"}},
		{{"", ""}, {}},
	};
	for (const auto &c : cases) {
		flushed.clear();
		char buffer[10];
		axPrintRedirect redirect;
		redirect.Start(buffer, sizeof(buffer), Flush);
		for (const std::string &print : c.prints) {
			EXPECT_TRUE(redirect.Print(print.c_str()));
		}
		redirect.End();
		EXPECT_EQ(flushed, c.pieces) << c.prints[0];
		EXPECT_FALSE(redirect.Print("after"));
	}
}

}
