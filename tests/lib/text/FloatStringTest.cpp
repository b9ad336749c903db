// The float formatting of texts: trailing zeros, other conversions, escapes and long texts.
#include "lib/text/FloatString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/filesystem/File.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Writes formatted text into a file held in memory and compares the bytes that arrive. Written
// also checks on each call that the returned count equals the number of bytes stored. Failing
// formats are tested without it, because there the file must be inspected after the exception.
template <class... Args> std::string Written(const char *format, Args... args) {
	axMemoryFile file("out.txt");
	const int written = file.WriteFloatString(format, args...);
	EXPECT_EQ(static_cast<int>(file.bytes.size()), written);
	return file.bytes;
}

TEST(FloatString, PlainFloatsLoseTrailingZeros) {
	EXPECT_EQ("64", Written("%f", 64.0));
	EXPECT_EQ("0.5", Written("%f", 0.5));
	EXPECT_EQ("-0.25", Written("%f", -0.25));
	EXPECT_EQ("0.03125", Written("%f", 0.03125f));
	EXPECT_EQ("0.0078125", Written("%f", 0.0078125f));
	// The zeros and the point go, but the sign of a negative zero stays.
	EXPECT_EQ("-0", Written("%f", -0.0));
	// The float nearest to 0.1 is 0.10000000149..., which ten decimals round to 0.1000000015; no
	// zero is left at the end to drop.
	EXPECT_EQ("0.1000000015", Written("%f", 0.1f));
	EXPECT_EQ("123456789", Written("%f", 123456789.0));
	EXPECT_EQ("( 1 -2.5 0 )", Written("( %f %f %f )", 1.0f, -2.5f, 0.0f));
	// Conversions with a width or precision keep them.
	EXPECT_EQ("1.500 0.50 1.000000e+00 2.5", Written("%1.3f %.2f %.6e %g", 1.5, 0.5, 1.0, 2.5));
	EXPECT_EQ(" 2.0", Written("%4.1f", 2.0));
}

TEST(FloatString, BareExponentAndGeneralFormsAreTheBareFixedForm) {
	struct Case { const char *format; double value; const char *text; };
	// Without a width or precision the four letters give the same text as "%f", so 1e-12 vanishes
	// within ten decimals and reads "0". The last two rows have one, and keep the usual form of
	// their conversion.
	const Case cases[] = {
		{ "%e", 1.5e10, "15000000000" },
		{ "%E", 1.0, "1" },
		{ "%g", 0.1, "0.1" },
		{ "%G", 1e-12, "0" },
		{ "%e", -0.00125, "-0.00125" },
		{ "%.2e", 1.0, "1.00e+00" },
		{ "%10g", 2.5, "       2.5" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.text, Written(c.format, c.value)) << c.format;
	}
}

TEST(FloatString, OtherConversions) {
	EXPECT_EQ("7 -3 text x 100% ff 17", Written("%d %i %s %c 100%% %x %o", 7, -3, "text", 'x', 255u, 15u));
	EXPECT_EQ("   42|42   |0042", Written("%5d|%-5d|%04d", 42, 42, 42));
	// Each "*" takes an argument of its own ahead of the value: 5 pads "abc" to five columns, and
	// 2 gives 1.5 two decimals.
	EXPECT_EQ("  abc|1.50", Written("%*s|%.*f", 5, "abc", 2, 1.5));
	// These values do not fit into 32 bits, so ignoring a length modifier would print other
	// digits.
	EXPECT_EQ("9000000000 18446744073709551615 123", Written("%lld %llu %zu", 9000000000LL, UINT64_MAX, static_cast<size_t>(123)));
	EXPECT_EQ("(null)", Written("%s", static_cast<const char *>(nullptr)));
	// A "%" at the very end has no conversion to name and is written as it stands.
	EXPECT_EQ("cut %", Written("cut %"));
}

TEST(FloatString, EscapesOfTheFormatOnly) {
	axCommonRecording common;
	// The doubled backslashes reach the formatter as a backslash and a letter, and the formatter
	// itself turns them into the control character.
	EXPECT_EQ("a\tb\vc\nd\\e", Written("a\\tb\\vc\\nd\\\\e"));
	// Arguments are written as they are.
	EXPECT_EQ("\"c:\\maps\\t1\"", Written("\"%s\"", "c:\\maps\\t1"));
	EXPECT_TRUE(common->errors.empty());
}

TEST(FloatString, BadConversionsAndEscapesAbandonTheWrite) {
	struct Case { const char *format; const char *error; };
	const Case cases[] = {
		{ "before \\q after", "FS_WriteFloatString: unknown escape character 'q'" },
		{ "x %5q y", "FS_WriteFloatString: invalid format %5q" },
		{ "%d %k", "FS_WriteFloatString: invalid format %k" },
	};
	for (const Case &c : cases) {
		axCommonRecording common;
		axMemoryFile file("out.txt");
		EXPECT_THROW(file.WriteFloatString(c.format, 1), axException) << c.format;
		// Nothing is written in part: "before " and the valid "%d" ahead of the faulty place must
		// not reach the file either.
		EXPECT_TRUE(file.bytes.empty()) << c.format;
		ASSERT_EQ(1u, common->errors.size()) << c.format;
		EXPECT_EQ(c.error, common->errors[0]);
	}
}

TEST(FloatString, TextsOfAnyLengthAreWrittenWhole) {
	const std::string longText(100000, 'x');
	const std::string written = Written("\"%s\" %f %s", longText.c_str(), 1e30, longText.c_str());
	// 1e30 has no exact double; these are the digits of the nearest one, written in full.
	EXPECT_EQ("\"" + longText + "\" 1000000000000000019884624838656 " + longText, written);
	EXPECT_EQ(std::string(300, ' ') + "5", Written("%301d", 5));
}

}
