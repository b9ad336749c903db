// Formatted texts: bounded copies and prints, rotating buffers and numbers.
#include "lib/core/Str.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A buffer with guard bytes on both sides, so that a write beyond either end shows.
struct Guarded {
	// Tested texts must not contain '#', since a stray '#' would look like an intact guard.
	static constexpr int GUARD = 8;
	// The parameter hides the member of the same name, so bytes can be sized from it although the
	// member is initialised later. A size of 8 gives 24 bytes.
	explicit Guarded(int size) : bytes(static_cast<size_t>(size) + 2 * GUARD, '#'), size(size) {}
	// The space between the guards starts out as '#' too, with no terminator, so a test has to
	// write here before it reads the buffer as a text.
	char *Dest() { return &bytes[GUARD]; }
	bool GuardsIntact() const {
		for (int i = 0; i < GUARD; i++) {
			// The second index walks inwards from the back. With 24 bytes, i from 0 to 7 checks
			// bytes 0 to 7 and 23 down to 16.
			if (bytes[i] != '#' || bytes[bytes.size() - 1 - i] != '#') {
				return false;
			}
		}
		return true;
	}
	std::string bytes;
	int size;
};

TEST(StrFormat, CopynzCutsAndZeroFills) {
	axCommonRecording common;
	Guarded g(8);
	axStr::Copynz(g.Dest(), "abcdefghij", 8);
	EXPECT_STREQ(g.Dest(), "abcdefg");
	EXPECT_TRUE(g.GuardsIntact());

	axStr::Copynz(g.Dest(), "ab", 8);
	// Comparing eight bytes by explicit length proves the zero fill. A plain text compare would
	// stop at the first zero and miss "defg" left over from the longer copy.
	EXPECT_EQ(std::string(g.Dest(), 8), std::string("ab\0\0\0\0\0\0", 8));
	EXPECT_TRUE(g.GuardsIntact());
	EXPECT_TRUE(common->warnings.empty());

	// A null source and sizes below 1 each warn and return without writing, so the "ab" from the
	// copy above must survive all three calls.
	axStr::Copynz(g.Dest(), nullptr, 8);
	axStr::Copynz(g.Dest(), "x", 0);
	axStr::Copynz(g.Dest(), "x", -3);
	// The extra parentheses keep the preprocessor from splitting the braced list at its commas
	// into separate macro arguments.
	EXPECT_EQ((std::vector<std::string>{ "axStr::Copynz: NULL src", "axStr::Copynz: destsize < 1",
										  "axStr::Copynz: destsize < 1" }),
			  common->warnings);
	EXPECT_STREQ(g.Dest(), "ab");
	EXPECT_TRUE(g.GuardsIntact());
}

TEST(StrFormat, AppendIntoABoundedBuffer) {
	axCommonRecording common;
	Guarded g(6);
	std::strcpy(g.Dest(), "abc");
	// Six bytes hold five characters and the terminator. With "abc" in place two more fit, so the
	// 'f' is dropped.
	axStr::Append(g.Dest(), 6, "def");
	EXPECT_STREQ(g.Dest(), "abcde");
	EXPECT_TRUE(g.GuardsIntact());

	// A buffer with no terminator within its size is never read beyond it.
	std::memset(g.Dest(), 'x', 6);
	// Six 'x' leave no terminator to append at, and a size of 0 has no room for one. Both calls
	// record an error and throw instead of cutting the text.
	EXPECT_THROW(axStr::Append(g.Dest(), 6, "y"), axException);
	EXPECT_THROW(axStr::Append(g.Dest(), 0, "y"), axException);
	EXPECT_EQ(common->errors.size(), 2u);
	EXPECT_EQ(common->errors[0], "axStr::Append: already overflowed");
	EXPECT_TRUE(g.GuardsIntact());
}

TEST(StrFormat, SnPrintfReturnsTheLengthItStored) {
	axCommonRecording common;
	Guarded g(4);
	// The result is the stored length, 3, while the warning names the full length, 5, and the
	// buffer size, 4.
	EXPECT_EQ(axStr::snPrintf(g.Dest(), 4, "%d", 12345), 3);
	EXPECT_STREQ(g.Dest(), "123");
	EXPECT_EQ(common->warnings, std::vector<std::string>{ "axStr::snPrintf: overflow of 5 in 4\n" });
	EXPECT_TRUE(g.GuardsIntact());

	// Dropping the earlier warning lets the empty check below speak for the fitting print alone.
	common->Clear();
	EXPECT_EQ(axStr::snPrintf(g.Dest(), 4, "%s", "ab"), 2);
	EXPECT_STREQ(g.Dest(), "ab");
	EXPECT_TRUE(common->warnings.empty());

	// Nothing is written below a size of 1.
	EXPECT_EQ(axStr::snPrintf(g.Dest(), 0, "%s", "zz"), 0);
	EXPECT_STREQ(g.Dest(), "ab");
	EXPECT_TRUE(g.GuardsIntact());

	const std::string huge(32000, 'h');
	char big[8];
	// A formatted text this long is an error that throws, whereas the five characters above were
	// merely cut with a warning.
	EXPECT_THROW(axStr::snPrintf(big, sizeof(big), "%s", huge.c_str()), axException);
	EXPECT_EQ(common->errors, std::vector<std::string>{ "axStr::snPrintf: overflowed buffer" });
}

// A va_list can only be started inside a variadic function, so this wrapper lets the tests pass
// plain arguments. The result is held in n because va_end has to run before the return.
int CallVsnPrintf(char *dest, int size, const char *format, ...) {
	va_list args;
	va_start(args, format);
	const int n = axStr::vsnPrintf(dest, size, format, args);
	va_end(args);
	return n;
}

TEST(StrFormat, VsnPrintfAnswersMinusOneWhenCut) {
	Guarded g(4);
	EXPECT_EQ(CallVsnPrintf(g.Dest(), 4, "%d", 12345), -1);
	EXPECT_STREQ(g.Dest(), "123");
	// Four digits need five bytes with the terminator, so 1234 counts as cut in a buffer of 4, and
	// 123 is the longest number that fits.
	EXPECT_EQ(CallVsnPrintf(g.Dest(), 4, "%d", 1234), -1);
	EXPECT_EQ(CallVsnPrintf(g.Dest(), 4, "%d", 123), 3);
	EXPECT_EQ(CallVsnPrintf(g.Dest(), 4, "%d", 12), 2);
	EXPECT_STREQ(g.Dest(), "12");
	// Sizes of 0 and below also answer -1 and write nothing, so "12" stays.
	EXPECT_EQ(CallVsnPrintf(g.Dest(), 0, "%d", 1), -1);
	EXPECT_EQ(CallVsnPrintf(g.Dest(), -1, "%d", 1), -1);
	EXPECT_STREQ(g.Dest(), "12");
	EXPECT_TRUE(g.GuardsIntact());
}

TEST(StrFormat, FormatIntoAString) {
	axStr s;
	EXPECT_EQ(axStr::Format(s, "%s-%03d", "id", 7), 6);
	EXPECT_STREQ(s.Text(), "id-007");
	// The string's own text may be an argument.
	axStr::Format(s, "<%s>", s.Text());
	EXPECT_STREQ(s.Text(), "<id-007>");

	const std::string huge(40000, 'q');
	// A text that is too long answers -1, yet the string keeps its first 31998 characters instead
	// of staying empty or unchanged.
	EXPECT_EQ(axStr::Format(s, "%s", huge.c_str()), -1);
	EXPECT_EQ(s.Length(), 31998);
	EXPECT_EQ(std::string(s.Text()), huge.substr(0, 31998));
}

TEST(StrFormat, RotatingBuffersLastFourCalls) {
	const char *first = axStr::FormatRotating("%d", 1);
	const char *second = axStr::FormatRotating("%d", 2);
	axStr::FormatRotating("%d", 3);
	axStr::FormatRotating("%d", 4);
	EXPECT_STREQ(first, "1");
	EXPECT_STREQ(second, "2");
	// This compares addresses, not texts. The fifth call reuses the first buffer, so a caller must
	// copy a result it needs beyond three further calls.
	EXPECT_EQ(axStr::FormatRotating("%d", 5), first);
	EXPECT_STREQ(first, "5");

	const std::string huge(20000, 'r');
	// One byte of the buffer is kept for the terminator, so 20000 characters are cut to 16383.
	EXPECT_EQ(std::strlen(axStr::FormatRotating("%s", huge.c_str())), 16383u);
}

TEST(StrFormat, FloatsToTextDropsTrailingZerosOfEachValue) {
	const float three[] = { 1.5f, 2.0f, -0.25f };
	EXPECT_STREQ(axStr::FloatsToText(three, 3, 2), "1.5 2 -0.25");
	const float ten[] = { 10.0f };
	// With a precision of 0 there is no decimal point, so the zero in "10" is part of the number
	// and must stay.
	EXPECT_STREQ(axStr::FloatsToText(ten, 1, 0), "10");
	const float hundred[] = { 100.0f, 0.0f, 20.0f };
	EXPECT_STREQ(axStr::FloatsToText(hundred, 1, 2), "100");
	EXPECT_STREQ(axStr::FloatsToText(hundred, 3, 2), "100 0 20");
	EXPECT_STREQ(axStr::FloatsToText(hundred, 3, 0), "100 0 20");
	const float small[] = { 0.001f, 1.0f / 3.0f };
	// At two digits 0.001 prints as 0.00, which loses its zeros and its point and leaves "0".
	EXPECT_STREQ(axStr::FloatsToText(small, 2, 2), "0 0.33");
	EXPECT_STREQ(axStr::FloatsToText(small, 2, 6), "0.001 0.333333");
	EXPECT_STREQ(axStr::FloatsToText(small, 0, 2), "");

	// Results rotate through four buffers of their own.
	const char *a = axStr::FloatsToText(ten, 1, 0);
	const char *formatted = axStr::FormatRotating("other");
	EXPECT_STREQ(a, "10");
	EXPECT_STRNE(a, formatted);
}

TEST(StrFormat, FloatsToTextStaysWithinItsBuffer) {
	axCommonRecording common;
	// Each value takes six digits and a space, about 21000 characters in all, so the text must be
	// cut. The lower bound below shows that the buffer is still nearly filled.
	std::vector<float> values(3000, 123456.0f);
	const char *text = axStr::FloatsToText(values.data(), static_cast<int>(values.size()), 3);
	EXPECT_LE(std::strlen(text), 16383u);
	EXPECT_GT(std::strlen(text), 16370u);
	EXPECT_FALSE(common->warnings.empty());
}

TEST(StrFormat, BestUnit) {
	// A value moves up a unit only when it is above 1024: 1024 stays in B and 1048576 reads
	// 1024.00 KB, while 1536 / 1024 gives 1.50 KB. A measure of 1 adds "/s".
	struct Case {
		float value;
		int measure;
		const char *text;
		int unit;
	} cases[] = {
		{ 1024.0f, 0, "1024.00 B", 0 },
		{ 1536.0f, 0, "1.50 KB", 1 },
		{ 1048576.0f, 0, "1024.00 KB", 1 },
		{ 3.0f * 1048576.0f, 1, "3.00 MB/s", 2 },
		{ 2.5f * 1073741824.0f, 1, "2.50 GB/s", 3 },
	};
	for (const Case &c : cases) {
		axStr s("old text");
		EXPECT_EQ(s.FormatBestUnit("%.2f", c.value, c.measure), c.unit);
		EXPECT_STREQ(s.Text(), c.text);
	}
	axStr s;
	// The unit comes before the measure here, so 1 asks for KB and 0 for no "/s": 3 * 1048576 /
	// 1024 = 3072.
	s.FormatInUnit("%.1f", 3.0f * 1048576.0f, 1, 0);
	EXPECT_STREQ(s.Text(), "3072.0 KB");
}

TEST(StrFormat, NumbersWithThousandsSeparators) {
	// Texts are padded on the left to 11 characters, and longer ones are not cut. Negative numbers
	// get no separators.
	struct Case {
		int number;
		const char *text;
	} cases[] = {
		{ 1234567, "  1,234,567" },
		{ 1000, "      1,000" },
		{ 999, "        999" },
		{ 1000000, "  1,000,000" },
		{ 1000000001, "1,000,000,001" },
		{ 2147483647, "2,147,483,647" },
		{ 0, "          0" },
		{ -5, "         -5" },
		{ -1234567, "   -1234567" },
	};
	for (const Case &c : cases) {
		EXPECT_STREQ(axStr::FormatNumber(c.number).Text(), c.text) << c.number;
	}
}

TEST(StrFormat, PlainPrintsPassStraightThrough) {
	char buffer[4] = "xyz";
	// Unlike axStr::snPrintf, the result is the full length of 5 although three characters were
	// stored. With a size of -1 it still counts, but writes nothing.
	EXPECT_EQ(PlainSnprintf(buffer, 4, "%d", 12345), 5);
	EXPECT_STREQ(buffer, "123");
	EXPECT_EQ(PlainSnprintf(buffer, -1, "%d", 7), 1);
	EXPECT_STREQ(buffer, "123");
}

}
