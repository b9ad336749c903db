// The parser's evaluation of integer and float expressions and their errors.
#include "lib/text/Parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/lib/text/TokenStream.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The value of an expression as the evaluation forms put it back: a "-"
// in front of the magnitude for a negative value. Reading fails on an error.
struct Evaluated {
	// True when the token left after an optional "-" is a number. It stays false when a read
	// fails, so the zeros in the value fields are not mistaken for a result.
	bool ok;
	long long intValue;
	double floatValue;
	std::vector<std::string> messages;
};

// The prefix carries the defines the expression may use, and the closing parenthesis ends the
// expression. Both values are taken from the same number token, so the caller compares the one
// that fits the form it asked for.
Evaluated Evaluate(const std::string &prefix, const std::string &expression, bool integer) {
	axCommonRecording common;
	const std::string text = prefix + (integer ? "$evalint(" : "$evalfloat(") + expression + ")";
	axParser parser(text.data(), static_cast<int>(text.size()), "test", LEXER_ERRORS_AS_WARNINGS);
	Evaluated result{ false, 0, 0.0, {} };
	axToken t;
	if (parser.ReadToken(&t)) {
		// "-5 + 2" comes back as two tokens, "-" and "3", so a second read is needed for the
		// magnitude.
		const bool negative = t == "-";
		if (!negative || parser.ReadToken(&t)) {
			result.ok = t.type == TOKEN_NUMBER;
			// The magnitude is widened before it is negated: INT_MIN comes back as "-" and
			// 2147483648, which does not fit an int.
			result.intValue = negative ? -static_cast<long long>(t.UnsignedIntValue()) : t.UnsignedIntValue();
			result.floatValue = negative ? -t.FloatValue() : t.FloatValue();
		}
	}
	result.messages = common->warnings;
	return result;
}

// One row serves both forms. The integer test compares intValue and the float test floatValue, and
// the field not compared is left at 0.
struct ValueCase {
	const char *expression;
	long long intValue;
	double floatValue;
};

// Operands lose their fraction before an operator sees them: "2.9 > 2" compares 2 with 2 and gives
// 0. A chained "?" groups to the right, so "0 ? 2 : 3 ? 4 : 5" goes on to "3 ? 4 : 5" and gives 4.
// "6 & 3 ^ 1" is 2 ^ 1, thus 3. Results keep 32 bits, so 65536 * 65536 is 0, and a right shift by
// 32 or more leaves just the sign: -8 gives -1 and 8 gives 0.
TEST(ParserEval, IntegerValues) {
	const ValueCase cases[] = {
		{ "1 + 2 * 3", 7, 0 },
		{ "(1 + 2) * 3", 9, 0 },
		{ "10 - 4 - 3", 3, 0 },
		{ "2 - -1", 3, 0 },
		{ "-5 + 2", -3, 0 },
		{ "7 / 2", 3, 0 },
		{ "-7 % 2", -1, 0 },
		{ "1 ? 2 : 3", 2, 0 },
		{ "0 ? 2 : 3", 3, 0 },
		{ "0 ? 2 : 3 ? 4 : 5", 4, 0 },
		{ "!0", 1, 0 },
		{ "!5", 0, 0 },
		{ "~0", -1, 0 },
		{ "1 + !0 * 3", 4, 0 },
		{ "!(1 - 1)", 1, 0 },
		{ "2.9 > 2", 0, 0 },
		{ "2.9 + 1", 3, 0 },
		{ "1 << 4 | 1", 17, 0 },
		{ "-16 >> 2", -4, 0 },
		{ "6 & 3 ^ 1", 3, 0 },
		{ "1 == 1 && 2 != 2 || 3 >= 3", 1, 0 },
		{ "1 < 2 && 2 <= 1", 0, 0 },
		{ "defined X", 1, 0 },
		{ "defined ( X )", 1, 0 },
		{ "defined Y", 0, 0 },
		{ "M(3) + 1", 7, 0 },
		{ "0x10 + 010 + 0b10", 26, 0 },
		{ "2147483647 + 1", INT_MIN, 0 },
		{ "65536 * 65536", 0, 0 },
		// Defined results where the integer arithmetic would trap or be undefined.
		{ "(-2147483647 - 1) / -1", INT_MIN, 0 },
		{ "(-2147483647 - 1) % -1", 0, 0 },
		{ "1 << 32", 0, 0 },
		{ "1 << -1", 0, 0 },
		{ "-8 >> 40", -1, 0 },
		{ "8 >> 32", 0, 0 },
		{ "1e999999999 != 0", 1, 0 },
	};
	for (const ValueCase &c : cases) {
		SCOPED_TRACE(c.expression);
		// X has an empty body, so "defined X" can be true only through the name. M has no
		// parentheses around its body: "M(3) + 1" becomes 3 * 2 + 1, which is 7.
		const Evaluated e = Evaluate("#define X\n#define M(a) a * 2\n", c.expression, true);
		EXPECT_TRUE(e.ok);
		EXPECT_EQ(c.intValue, e.intValue);
		EXPECT_TRUE(e.messages.empty());
	}
}

// Comparisons and "!" give 1.0 or 0.0 here as well. The 0.1 row expects the nearest float widened
// to double, because the plain double 0.1 differs from it by more than the comparison allows.
TEST(ParserEval, FloatValues) {
	const ValueCase cases[] = {
		{ "7 / 2", 0, 3.5 },
		{ "1 / 0.5", 0, 2.0 },
		{ "0.5 / 0.25", 0, 2.0 },
		{ "-1.5 * 2", 0, -3.0 },
		{ "!0.0", 0, 1.0 },
		{ "1.5 > 1", 0, 1.0 },
		{ "0.0 ? 1 : 2.5", 0, 2.5 },
		{ "0.1", 0, static_cast<double>(0.1f) },
	};
	for (const ValueCase &c : cases) {
		SCOPED_TRACE(c.expression);
		const Evaluated e = Evaluate("", c.expression, false);
		EXPECT_TRUE(e.ok);
		EXPECT_DOUBLE_EQ(c.floatValue, e.floatValue);
		EXPECT_TRUE(e.messages.empty());
	}
}

// An expression holds at most 64 values and 64 operators. Passing either limit gives a message of
// its own.
TEST(ParserEval, ManyValuesAndOperators) {
	std::string sum = "1";
	// Starting at 1 adds 63 terms to the first, which makes 64 values and 63 operators.
	for (int i = 1; i < 64; i++) {
		sum += " + 1";
	}
	EXPECT_EQ(64, Evaluate("", sum, true).intValue);
	// One more term makes 65 values but just 64 operators, so the value limit is the one reported.
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: out of value space\n" },
			  Evaluate("", sum + " + 1", true).messages);
	// Here a single value stands behind 65 operators, so the operator limit is hit on its own.
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: out of operator space\n" },
			  Evaluate("", std::string(65, '!') + "1", true).messages);
}

// The integer field chooses between "#if" and "#evalfloat". The message is the part that follows
// the file and line.
struct ErrorCase {
	const char *expression;
	bool integer;
	const char *message;
};

// In the integer form "1 / 0.5" divides by zero because the divisor is cut to 0 first. The float
// form refuses "~", "%" and "<<" whatever the operand values are.
TEST(ParserEval, Errors) {
	const ErrorCase cases[] = {
		{ "7 % 0", true, "divide by zero in #if/#elif\n" },
		{ "1 / 0", true, "divide by zero in #if/#elif\n" },
		{ "1 / 0.5", true, "divide by zero in #if/#elif\n" },
		{ "1 / 0.0", false, "divide by zero in #if/#elif\n" },
		{ "1 ? 2 ? 3 : 4 : 5", true, "? after ? in #if/#elif" },
		{ "1 : 2", true, ": without ? in #if/#elif" },
		{ "~1", false, "illigal operator '~' on floating point operands\n" },
		{ "1 % 2", false, "illigal operator '%' on floating point operands\n" },
		{ "1 << 2", false, "illigal operator '<<' on floating point operands\n" },
		{ "defined", true, "defined() without name in #if/#elif" },
		{ "defined ( X", true, "defined missing ) in #if/#elif" },
		{ "defined 1", true, "defined() without name in #if/#elif" },
		{ "1 + Y", true, "can't Evaluate 'Y', not defined" },
		{ "-( 1 )", true, "misplaced minus sign in #if/#elif" },
		{ "- defined X", true, "syntax error in #if/#elif" },
		{ "1 2", true, "syntax error in #if/#elif" },
		{ "1 defined X", true, "syntax error in #if/#elif" },
		{ "1 +", true, "trailing operator in #if/#elif" },
		{ "( 1", true, "too many ( in #if/#elif" },
		{ "1 ) + (2", true, "too many ) in #if/#elsif" },
		{ "1 * * 2", true, "operator '*' after operator in #if/#elif" },
		{ "1 ! 2", true, "! or ~ after value in #if/#elif" },
		{ "1 ++ 2", true, "++ or -- used in #if/#elif" },
		{ "1 = 2", true, "invalid operator '=' in #if/#elif" },
		{ "\"s\"", true, "can't Evaluate 's'" },
	};
	for (const ErrorCase &c : cases) {
		SCOPED_TRACE(c.expression);
		const std::string text = std::string("#define X\n") + (c.integer ? "#if " : "#evalfloat ") + c.expression;
		const axPreprocessed e = PreprocessReporting(text);
		// An empty stream shows that a failed directive leaves neither a value nor the rest of its
		// expression behind.
		EXPECT_EQ("", e.stream);
		EXPECT_EQ(std::vector<std::string>{ std::string("file test, line 2: ") + c.message }, e.messages);
	}
}

TEST(ParserEval, LinesAndParenthesizedForms) {
	const axPreprocessed line = PreprocessReporting("#if\nx\n#endif");
	EXPECT_EQ((std::vector<std::string>{ "file test, line 2: no value after #if/#elif",
										  "file test, line 3: misplaced #endif" }),
			  line.messages);
	// A directive ends with its line unless a backslash continues it, while the parenthesized form
	// may run over lines freely.
	EXPECT_EQ("2", Preprocess("#eval 1 + \\\n 1"));
	EXPECT_EQ("3", Preprocess("$evalint(1 +\n 2)"));
	EXPECT_EQ("1", Preprocess("#define A(x) x\n#eval A(1)"));
	// After the message the "$" still comes as a plain token, but the name and the 5 behind it are
	// gone.
	EXPECT_EQ("$", PreprocessReporting("$evalint 5").stream);
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: no leading ( after $evalint/$evalfloat" },
			  PreprocessReporting("$evalint 5").messages);
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: nothing to Evaluate" },
			  PreprocessReporting("$evalint(").messages);
	// An undefined name in the parenthesized form is a warning.
	const axPreprocessed undefined = PreprocessReporting("$evalint(U) x");
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: can't Evaluate 'U', not defined" }, undefined.messages);
	// Reading resumes behind the undefined name, at the closing parenthesis. No "|" stands in the
	// stream, so no read failed on the way.
	EXPECT_EQ("$ ) x", undefined.stream);
}

}
