// Writing JSON: layouts, sinks, member order, numbers that read back and escapes.
#include "lib/text/JsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lib/text/Lexer.h"
#include "tests/support/JsonDocuments.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Copies by length and not up to the first zero byte, so a zero byte in the output would show up
// in the comparison. The default of -1 asks for the compact layout.
std::string Written(const JSONValue &value, int indent = -1) {
	axStr out;
	JSONValue::Write(out, value, indent);
	return std::string(out.Text(), static_cast<size_t>(out.Length()));
}

// The context must be a pointer to a vector of strings, since the cast cannot check it. Each piece
// is copied with its length, so it need not end in a zero byte.
void CollectPiece(void *context, const char *text, int length) {
	static_cast<std::vector<std::string> *>(context)->emplace_back(text, static_cast<size_t>(length));
}

// {"a": 1, "b": [true, null]}
void Sample(JSONValue &root) {
	root.MemberRef("a").IntRef() = 1;
	JSONValue &b = root.MemberRef("b");
	b.ElementRef(0).BoolRef() = true;
	// The access alone adds the element, and without an assignment it stays null.
	b.ElementRef(1);
}

TEST(JsonWrite, Layouts) {
	JSONValue empty;
	// ObjectRef turns the null value into an object without members; ArrayRef below then converts
	// the same value to an empty array.
	empty.ObjectRef();
	EXPECT_EQ("{}", Written(empty));
	EXPECT_EQ("{}", Written(empty, 0));
	empty.ArrayRef();
	EXPECT_EQ("[]", Written(empty));
	// Empty containers stay on one line at any indent, with no break between the brackets.
	EXPECT_EQ("[]", Written(empty, 3));
	empty.Free();

	JSONValue root;
	Sample(root);
	EXPECT_EQ("{\"a\":1,\"b\":[true,null]}", Written(root));
	// Every negative indent tried here means the compact layout; the size of the number has no
	// effect.
	EXPECT_EQ(Written(root), Written(root, -7));
	EXPECT_EQ("{\n"
			  "  \"a\":1,\n"
			  "  \"b\":[\n"
			  "    true,\n"
			  "    null\n"
			  "  ]\n"
			  "}",
			  Written(root, 0));
	// The indent counts levels of two spaces. At 2 the closing brace gets 4 spaces, the members 6
	// and the elements of "b" 8. The opening brace gets none, as it continues the line the caller
	// has begun.
	EXPECT_EQ("{\n"
			  "      \"a\":1,\n"
			  "      \"b\":[\n"
			  "        true,\n"
			  "        null\n"
			  "      ]\n"
			  "    }",
			  Written(root, 2));
	root.Free();
}

TEST(JsonWrite, SinksReceiveTheSamePieces) {
	JSONValue root;
	root.MemberRef("a").StringRef() = "xy";
	root.MemberRef("b").ArrayRef();
	root.MemberRef("c").FloatRef() = 0.5f;
	std::vector<std::string> pieces;
	JSONValue::Write(CollectPiece, &pieces, root, 0);
	// Fixes how the output is cut, not just its text: a name arrives as quote, name and then the
	// closing quote together with the colon, and the empty array as two pieces without a line
	// break.
	const std::vector<std::string> expected = { "{", "\n", "  ", "\"", "a", "\":", "\"", "xy", "\"", ",", "\n", "  ", "\"",
												"b", "\":", "[", "]", ",", "\n", "  ", "\"", "c", "\":", "0.5", "\n", "}" };
	EXPECT_EQ(expected, pieces);

	std::string joined;
	for (const std::string &p : pieces) {
		joined += p;
	}
	axList<char> characters;
	JSONValue::Write(characters, root, 0);
	// The character list has no closing zero byte, so the string is built from its address and
	// count. Taking the address of element 0 needs a list that is not empty.
	EXPECT_EQ(joined, std::string(&characters[0], static_cast<size_t>(characters.Num())));
	EXPECT_EQ(joined, Written(root, 0));
	root.Free();
}

TEST(JsonWrite, MembersInFirstInsertionOrder) {
	JSONValue root;
	// The second "alpha" finds the member already there, so it keeps its place after "zeta" and
	// appears once. The values are the name lengths.
	for (const char *name : { "zeta", "alpha", "mid", "alpha" }) {
		root.MemberRef(name).IntRef() = static_cast<int>(std::strlen(name));
	}
	EXPECT_EQ("{\"zeta\":4,\"alpha\":5,\"mid\":3}", Written(root));
	root.Free();

	JSONValue odd;
	// The kind is set directly and nothing is allocated, so no Free follows. The writer answers
	// with null for this number.
	odd.type = 7;
	EXPECT_EQ("null", Written(odd));
}

// Numbers come out in their format's text: integers as "%d", fixed floats
// without trailing zeros but one decimal, exponent floats with the
// mantissa's trailing zeros removed (a bare point kept), the general form
// as "%G". An infinity or not-a-number has no JSON text: null. The reader
// takes an upper-case E only before a negative exponent, so the exponent
// texts with "E+" are refused there, and the lexer's octal numbers cut an
// exponent "-08" or "-09" after a point short, which leaves its last
// digit where the array wants a comma.
TEST(JsonWrite, NumbersAndWhatTheReaderMakesOfThem) {
	const float inf = std::numeric_limits<float>::infinity();
	struct axNumberCase {
		int format;
		float value;
		int intValue;
		const char *text;
		// What the reader makes of the text in an array.
		const char *readBack;
	};
	// In readBack the first number in the parentheses is the float and the second the integer. The
	// first row holds 3.5 and -7 to show that the integer format takes its text from intValue
	// alone. The general format does not survive reading: "0.1" comes back as a fixed float and
	// "100000" as an integer.
	const axNumberCase cases[] = {
		{ JSON_NUMBER_INT, 3.5f, -7, "-7", "[int(-7|-7)]" },
		{ JSON_NUMBER_INT, 0.0f, INT32_MIN, "-2147483648", "[int(-2.14748e+09|-2147483648)]" },
		{ JSON_NUMBER_FLOAT, 2.5f, 2, "2.5", "[float(2.5|2)]" },
		{ JSON_NUMBER_FLOAT, 2.0f, 2, "2.0", "[float(2|2)]" },
		{ JSON_NUMBER_FLOAT, 100.0f, 100, "100.0", "[float(100|100)]" },
		{ JSON_NUMBER_FLOAT, -0.125f, 0, "-0.125", "[float(-0.125|0)]" },
		{ JSON_NUMBER_FLOAT, 0.0000001f, 0, "0.0", "[float(0|0)]" },
		{ JSON_NUMBER_FLOAT, inf, 0, "null", "[null]" },
		{ JSON_NUMBER_FLOAT, std::nanf(""), 0, "null", "[null]" },
		{ JSON_NUMBER_EXP, 1.5e10f, 0, "1.5E+10", "refused" },
		{ JSON_NUMBER_EXP, 12.0f, 12, "1.2E+01", "refused" },
		{ JSON_NUMBER_EXP, 1.0f, 1, "1.E+00", "refused" },
		{ JSON_NUMBER_EXP, 0.0f, 0, "0.E+00", "refused" },
		{ JSON_NUMBER_EXP, 0.00125f, 0, "1.25E-03", "[exp(0.00125|0)]" },
		{ JSON_NUMBER_EXP, 0.1f, 0, "1.E-01", "[exp(0.1|0)]" },
		{ JSON_NUMBER_EXP, 2.5e-12f, 0, "2.5E-12", "[exp(2.5e-12|0)]" },
		{ JSON_NUMBER_EXP, -8e-9f, 0, "-8.E-09", "refused" },
		{ JSON_NUMBER_EXP, -inf, 0, "null", "[null]" },
		{ JSON_NUMBER_GENERAL, 0.1f, 0, "0.1", "[float(0.1|0)]" },
		{ JSON_NUMBER_GENERAL, 100000.0f, 0, "100000", "[int(100000|100000)]" },
		{ JSON_NUMBER_GENERAL, 1000000.0f, 0, "1E+06", "refused" },
		{ JSON_NUMBER_GENERAL, 3.0f, 0, "3", "[int(3|3)]" },
		{ JSON_NUMBER_GENERAL, 0.00001f, 0, "1E-05", "[exp(1e-05|0)]" },
		{ JSON_NUMBER_GENERAL, 9e-9f, 0, "9E-09", "[exp(9e-09|0)]" },
	};
	for (const axNumberCase &c : cases) {
		JSONValue number;
		// The fields are set directly because the table varies the format and both numbers
		// independently, including pairs that do not match.
		number.type = JSON_NUMBER;
		number.numberFormat = c.format;
		number.floatValue = c.value;
		number.intValue = c.intValue;
		const std::string text = Written(number);
		EXPECT_EQ(c.text, text) << c.text;
		// Stands ready before the lexer runs, because refused numbers are expected here and their
		// errors are reported as warnings.
		axCommonRecording common;
		// Kept in a named string so that its bytes last as long as the lexer that reads them.
		const std::string document = "[" + text + "]";
		axLexer lexer(document.data(), static_cast<int>(document.size()), "<number>", LEXER_ERRORS_AS_WARNINGS);
		JSONValue read;
		const bool ok = read.Parse(lexer);
		EXPECT_EQ(c.readBack, ok ? ShowJsonTree(read) : "refused") << c.text;
		// Also called after a refused text, when read may hold the part of the array built so far.
		read.Free();
	}
}

TEST(JsonWrite, StringsAndNamesAreEscaped) {
	JSONValue root;
	axStr &text = root.MemberRef("say \"hi\"\\now").StringRef();
	text = "quote \" backslash \\ line\nbreak\ttab\r\b\f";
	// Appended separately: within one literal the 'e' of "end" would be taken as a further hex
	// digit of the escape, and a zero byte would end the literal's text early.
	text.Append('\x01');
	text.Append('\0');
	text.Append("end");
	EXPECT_EQ("{\"say \\\"hi\\\"\\\\now\":\"quote \\\" backslash \\\\ line\\nbreak\\ttab\\r\\b\\f\\u0001\\u0000end\"}",
			  Written(root));
	root.Free();

	// A name ends at its first zero byte; the bytes of a string all count.
	JSONValue names;
	axStr cut("ab");
	// The string still has two characters, but MemberRef receives a plain pointer and sees only
	// "a".
	cut[1] = '\0';
	names.MemberRef(cut.Text()).StringRef() = "x";
	EXPECT_EQ("{\"a\":\"x\"}", Written(names));
	names.Free();

	const char *special = "[\"quote \\\" backslash \\\\ line\\n tab\\t\"]";
	JSONValue read;
	ASSERT_TRUE(read.ParseMemory(special, static_cast<int>(std::strlen(special))));
	// The source is already in compact form with escapes the writer uses itself, so the output
	// must match it byte for byte.
	EXPECT_EQ(special, Written(read));
	read.Free();
}

TEST(JsonWrite, ControlBytesReadBackFromTheirEscapes) {
	const char *text = "{\"\":\"\\a\"}";
	JSONValue root;
	ASSERT_TRUE(root.ParseMemory(text, static_cast<int>(std::strlen(text))));
	const std::string written = Written(root);
	EXPECT_EQ("{\"\":\"\\u0007\"}", written);
	JSONValue again;
	ASSERT_TRUE(again.ParseMemory(written.data(), static_cast<int>(written.size())));
	EXPECT_EQ(DumpJsonTree(root, true), DumpJsonTree(again, true));
	root.Free();
	again.Free();
}

TEST(JsonWrite, WriteThenReadGivesTheSameTree) {
	// The fixed seed gives the same random sequence on each run, so a failing document can be met
	// again.
	std::mt19937 random(77);
	for (int i = 0; i < 400; i++) {
		const std::string text = RandomJsonDocument(random, true);
		JSONValue root;
		ASSERT_TRUE(root.ParseMemory(text.data(), static_cast<int>(text.size()))) << text;
		// The tree first read is the reference, not the random text, whose spacing the writer need
		// not reproduce.
		const std::string expected = DumpJsonTree(root, true);
		// Compact, indented from the margin and indented from level 3: the added white space must
		// not change the tree.
		for (int indent : { -1, 0, 3 }) {
			const std::string written = Written(root, indent);
			JSONValue again;
			ASSERT_TRUE(again.ParseMemory(written.data(), static_cast<int>(written.size()))) << written;
			EXPECT_EQ(expected, DumpJsonTree(again, true)) << text << "\nwritten as\n" << written;
			again.Free();
		}
		root.Free();
	}
}

}
