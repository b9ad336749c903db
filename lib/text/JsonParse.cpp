// Reading JSON through the lexer: objects, arrays, values, numbers and the
// "\uXXXX" escapes, with the fast scanner tried first.
#include <cstdint>
#include <cstdlib>

#include "lib/math/Math.h"
#include "lib/text/JsonScan.h"
#include "lib/text/JsonValue.h"
#include "lib/text/Lexer.h"

namespace {

// A container being read: released when reading fails, also when a lexer
// error unwinds the reader, unless it was handed to the target.
class axPendingValue {
public:
	axPendingValue() = default;
	axPendingValue(const axPendingValue &) = delete;
	axPendingValue &operator=(const axPendingValue &) = delete;
	~axPendingValue() { value.Free(); }

	// Resets value before handing the payload over, so the destructor's Free finds an empty value
	// and the payload has one owner.
	JSONValue Take() {
		const JSONValue taken = value;
		value = JSONValue();
		return taken;
	}

	JSONValue value;
};

// JSON's "\uXXXX" escapes are read while the reader runs; the lexer gets
// its own flags back afterwards, also when an error unwinds the reader.
class axUnicodeEscapes {
public:
	// The flags must be captured before SetFlags adds the escape bit, or the destructor would
	// restore the changed set.
	explicit axUnicodeEscapes(axLexer &lexer) : lexer(lexer), flags(lexer.GetFlags()) {
		lexer.SetFlags(flags | LEXER_UNICODE_ESCAPES);
	}
	~axUnicodeEscapes() { lexer.SetFlags(flags); }
	axUnicodeEscapes(const axUnicodeEscapes &) = delete;
	axUnicodeEscapes &operator=(const axUnicodeEscapes &) = delete;

private:
	// Held by reference, so the lexer must outlive this object.
	axLexer &lexer;
	const int flags;
};

// The type test matters because a quoted string can hold the same text: in ["]"] the first "]" is
// a string token and must not close the array.
bool IsPunctuation(const axToken &token, const char *text) {
	return token.type == TOKEN_PUNCTUATION && token == text;
}

// The flags under which the lexer reads plain JSON as the scanner does.
const int SCANNER_FLAGS = LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS | LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN |
						  LEXER_NO_DOLLAR_DIRECTIVES | LEXER_SKIP_ANGLE_INCLUDES | LEXER_UNICODE_ESCAPES;

// The scanner's reading of the root, when it takes the text.
bool Scan(axLexer &lexer, JSONValue &value) {
	// The scanner works on raw text from the read position. An unread token already lies behind
	// that position and would be lost, and a flag outside the set could make the lexer read the
	// same text differently.
	if (!lexer.IsLoaded() || lexer.HasUnreadToken() || (lexer.GetFlags() & ~SCANNER_FLAGS) != 0) {
		return false;
	}
	axJsonScanner scanner(lexer.ReadPosition(), lexer.TextEnd());
	// Nothing has moved the lexer yet, so a declined scan lets the token reader start again from
	// the same place.
	if (!scanner.ReadRoot(value)) {
		return false;
	}
	// The lexer has not seen the scanned text, so it is told where the scan ended and how many
	// line breaks were passed.
	lexer.SkipScanned(scanner.Position(), scanner.Lines());
	return true;
}

}

// Both routes stop right after the root's closing bracket; what follows it in the text is left to
// the caller.
bool JSONValue::Parse(axLexer &lexer) {
	if (Scan(lexer, *this)) {
		return true;
	}
	const axUnicodeEscapes escapes(lexer);
	axToken token;
	if (!lexer.ReadToken(&token)) {
		return false;
	}
	if (token == "{") {
		return ParseObjectBody(lexer, 0);
	}
	if (token == "[") {
		return ParseArrayBody(lexer, 0);
	}
	lexer.Error("Parse JSON: root must be object or array, but found '%s'\n", token.Text());
	return false;
}

bool JSONValue::ParseObject(axLexer &lexer, int depth) {
	lexer.ExpectTokenString("{");
	return ParseObjectBody(lexer, depth);
}

// The container routines go on from their opening token, which their callers
// have read: handing it over saves giving it back to the lexer.
bool JSONValue::ParseObjectBody(axLexer &lexer, int depth) {
	// Each nested container is read one depth further down, so this bounds the recursion: the root
	// is depth 0 and a container at depth MAX_DEPTH is refused. The scanner applies the same
	// limit.
	if (depth >= MAX_DEPTH) {
		lexer.Error("Parse JSON: nesting deeper than %d levels\n", MAX_DEPTH);
		return false;
	}
	// The object is built aside and reaches *this only after its closing brace, so the failures
	// below leave the target as it was.
	axPendingValue built;
	JSONObject &object = built.value.ObjectRef();

	enum { NAME, COLON, NEXT } state = NAME;
	// Set by a name and used after its colon. No other member is added to this object in between,
	// since nested containers fill objects of their own.
	JSONValue *member = nullptr;
	axToken token;
	for (;;) {
		const bool read = lexer.ReadToken(&token) != 0;
		// At the end of the text the messages show an empty text instead of whatever the token
		// last held.
		const char *text = read ? token.Text() : "";
		if (state == NAME) {
			if (read && token.type == TOKEN_STRING) {
				// A repeated name keeps its place and takes the last value.
				member = &object.Member(token.Text());
				member->Free();
				state = COLON;
			} else if (read && IsPunctuation(token, "}")) {
				// The brace is accepted wherever a name may start, which covers {} and also a
				// comma before the brace, as in {"a":1,}.
				break;
			} else {
				lexer.Error("Parse JSONObject: Expect name string but found '%s'\n", text);
				return false;
			}
		} else if (state == COLON) {
			if (!read || !IsPunctuation(token, ":")) {
				lexer.Error("Parse JSONObject: Expect ':' but found '%s'\n", text);
				return false;
			}
			if (!member->ParseValue(lexer, depth + 1)) {
				lexer.Error("Parse JSONObject: Expect value but found '%s'\n", ":");
				return false;
			}
			state = NEXT;
		} else {
			if (read && IsPunctuation(token, ",")) {
				state = NAME;
			} else if (read && IsPunctuation(token, "}")) {
				break;
			} else {
				lexer.Error("Parse JSONObject: Expect ',' or '}' but found '%s'\n", text);
				return false;
			}
		}
	}
	*this = built.Take();
	return true;
}

bool JSONValue::ParseArray(axLexer &lexer, int depth) {
	lexer.ExpectTokenString("[");
	return ParseArrayBody(lexer, depth);
}

bool JSONValue::ParseArrayBody(axLexer &lexer, int depth) {
	if (depth >= MAX_DEPTH) {
		lexer.Error("Parse JSON: nesting deeper than %d levels\n", MAX_DEPTH);
		return false;
	}
	axPendingValue built;
	JSONArray &array = built.value.ArrayRef();

	// True at the start and after a comma. So [1 2] fails at the 2 and [1,,2] at the second comma,
	// while "]" closes in either state and [1,] holds one element.
	bool expectValue = true;
	axToken token;
	for (;;) {
		if (!lexer.ReadToken(&token)) {
			if (expectValue) {
				lexer.Error("Parse JSONArray: Expect value but found '%s'\n", "");
			} else {
				lexer.Error("Parse JSONArray: Expect ',' or ']' but found '%s'\n", "");
			}
			return false;
		}
		if (IsPunctuation(token, "]")) {
			break;
		}
		if (expectValue && IsPunctuation(token, ",")) {
			lexer.Error("Parse JSONArray: Expect value but found '%s'\n", token.Text());
			return false;
		}
		// A minus arrives as punctuation of its own, so it has to be listed as the start of a
		// negative number.
		const bool startsValue = token.type != TOKEN_PUNCTUATION || token == "{" || token == "[" || token == "-";
		if (startsValue) {
			if (!expectValue) {
				lexer.Error("Parse JSONArray: Expect ',' or ']' but found '%s'\n", token.Text());
				return false;
			}
			// The element is parsed in place. Nested arrays append to their own storage, so the
			// reference stays good, and a half-read element is released together with the pending
			// array.
			array.Append(JSONValue());
			if (!array[array.Num() - 1].ParseValueFrom(lexer, token, depth + 1)) {
				lexer.Error("Parse JSONArray: Expect value but found '%s'\n", token.Text());
				return false;
			}
			expectValue = false;
		} else if (!expectValue && IsPunctuation(token, ",")) {
			expectValue = true;
		}
		// Any other punctuation is skipped.
	}
	*this = built.Take();
	return true;
}

bool JSONValue::ParseValue(axLexer &lexer, int depth) {
	axToken token;
	if (!lexer.ReadToken(&token)) {
		lexer.Error("Parse JSONValue: Except any value\n");
		return false;
	}
	return ParseValueFrom(lexer, token, depth);
}

// Overwrites type and payload without releasing what the value held, so it needs an empty value:
// the object reader frees a repeated member first, and the array reader appends a fresh element.
bool JSONValue::ParseValueFrom(axLexer &lexer, const axToken &token, int depth) {
	switch (token.type) {
	case TOKEN_STRING:
		type = JSON_STRING;
		stringValue = new axStr(static_cast<const axStr &>(token));
		// Marks the string as coming from new, unlike the scanner's strings, which live in the
		// arena.
		payloadHome = JSON_PAYLOAD_HEAP;
		return true;
	case TOKEN_LITERAL:
	case TOKEN_NAME:
		if (token == "true" || token == "false") {
			type = JSON_BOOL;
			boolValue = token == "true";
			return true;
		}
		if (token == "null") {
			type = JSON_NULL;
			boolValue = false;
			return true;
		}
		lexer.Error("Parse JSONValue: Unexpect literal token '%s'\n", token.Text());
		return false;
	case TOKEN_NUMBER:
		return ParseNumberFrom(lexer, token);
	case TOKEN_PUNCTUATION:
		if (token == "[") {
			return ParseArrayBody(lexer, depth);
		}
		if (token == "{") {
			return ParseObjectBody(lexer, depth);
		}
		if (token == "-") {
			// The minus itself is passed on, because the number reader collects the sign as part
			// of its text.
			return ParseNumberFrom(lexer, token);
		}
		lexer.Error("Parse JSONValue: Unexpect punctuation token '%s'\n", token.Text());
		return false;
	default:
		lexer.Error("Parse JSONValue: Unexpect other type token: %s\n", token.Text());
		return false;
	}
}

bool JSONValue::ParseNumber(axLexer &lexer) {
	axToken token;
	if (!lexer.ReadToken(&token)) {
		lexer.Error("Parse JSONNumber: Except number value\n");
		return false;
	}
	return ParseNumberFrom(lexer, token);
}

// Collects the tokens' text and converts it in one go at the end. "-1E-5" arrives as "-", "1",
// "E", "-", "5" and passes through SIGN, MANTISSA, E, ESIGN and EXPONENT.
bool JSONValue::ParseNumberFrom(axLexer &lexer, const axToken &first) {
	// An optional minus, the mantissa token and, for an upper-case E that
	// the lexer leaves outside the number, an exponent of separate tokens.
	enum { START, SIGN, MANTISSA, E, ESIGN, EXPONENT } state = START;
	axStr text;
	bool integerMantissa = false;
	bool ended = false;
	axToken next;
	// The first round uses the caller's token; later rounds read into next, so the caller's token
	// stays intact for its error messages.
	const axToken *current = &first;
	while (!ended) {
		const bool read = current || lexer.ReadToken(&next) != 0;
		const axToken &token = current ? *current : next;
		current = nullptr;
		if (!read) {
			// A number may be the last thing in the text; ended stays false then, as there is no
			// token to give back.
			if (state == MANTISSA || state == EXPONENT) {
				break;
			}
			lexer.Error(state == START || state == SIGN ? "Parse JSONNumber: Except number value\n"
														: "Parse JSONNumber: Except E number value\n");
			return false;
		}
		const bool minus = IsPunctuation(token, "-");
		const bool number = token.type == TOKEN_NUMBER;
		const bool letterE = (token.type == TOKEN_NAME || token.type == TOKEN_LITERAL) && token.CompareNoCase("e") == 0;
		switch (state) {
		case START:
		case SIGN:
			if (minus && state == START) {
				state = SIGN;
			} else if (number) {
				integerMantissa = (token.subtype & NUMBER_INTEGER) != 0;
				state = MANTISSA;
			} else {
				lexer.Error("Parse JSONNumber: Except number value\n");
				return false;
			}
			text.Append(token);
			break;
		case MANTISSA:
			if (!letterE) {
				// Only the token after the mantissa shows whether an exponent follows, so one
				// token too many has been read here.
				ended = true;
				break;
			}
			text.Append(token);
			state = E;
			break;
		case E:
		case ESIGN:
			if (minus && state == E) {
				state = ESIGN;
			} else if (number && (token.subtype & NUMBER_INTEGER)) {
				state = EXPONENT;
			} else {
				lexer.Error("Parse JSONNumber: Except E number value\n");
				return false;
			}
			text.Append(token);
			break;
		case EXPONENT:
			ended = true;
			break;
		}
	}

	const bool exponent = state == EXPONENT;
	char *end = nullptr;
	int32_t intPart;
	float floatPart;
	int format;
	// An exponent makes even a whole mantissa a float: "1E-2" goes to strtof, not strtoll.
	if (!exponent && integerMantissa) {
		// As a "%d" scan reads it, saturated at the 32-bit range.
		const long long value = std::strtoll(text.Text(), &end, 10);
		if (end == text.Text()) {
			lexer.Error("Parse JSONNumber: Parse integer number error '%s'\n", text.Text());
			return false;
		}
		intPart = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
		// Taken from the saturated integer, so both fields agree: 3000000000 gives 2147483647
		// here, not three billion as a float.
		floatPart = static_cast<float>(intPart);
		format = JSON_NUMBER_INT;
	} else {
		floatPart = std::strtof(text.Text(), &end);
		if (end == text.Text()) {
			lexer.Error(exponent ? "Parse JSONNumber: Parse E float number error '%s'\n"
								 : "Parse JSONNumber: Parse float number error '%s'\n",
						text.Text());
			return false;
		}
		intPart = axMath::TruncateToInt(floatPart);
		format = exponent ? JSON_NUMBER_EXP : JSON_NUMBER_FLOAT;
	}
	if (ended) {
		// Gives back the token that ended the number, usually the comma or bracket the container
		// reader waits for; without this [1,2] would lose its comma.
		lexer.unreadToken(&next);
	}
	// The value is written only once the conversion has succeeded, so a failed number leaves it
	// unchanged.
	type = JSON_NUMBER;
	numberFormat = format;
	floatValue = floatPart;
	intValue = intPart;
	return true;
}

bool JSONValue::ParseMemory(const char *text, int length) {
	axLexer lexer;
	if (!lexer.LoadMemory(text, length, "<implicit json file>", 1)) {
		return false;
	}
	// Goes through Parse like ParseFile, so text in memory also gets the scanner first and the
	// token reader second.
	return Parse(lexer);
}

bool JSONValue::ParseFile(const char *fileName) {
	axLexer lexer;
	if (!lexer.LoadFile(fileName)) {
		return false;
	}
	return Parse(lexer);
}
