// The lexer's scanner: white space, comments, strings, escapes, names,
// numbers and punctuation.
#include "lib/text/Lexer.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/text/Utf8.h"

namespace {

// Byte classes of the scanner.
enum : unsigned char {
	CLASS_NAME = 0x1,       // letter, digit or '_'
	CLASS_PATH = 0x2,       // '.', '/', ':' or '\', name characters with LEXER_PATH_NAMES
	CLASS_DASH = 0x4,       // '-', a name character with LEXER_WORDS_ONLY
	CLASS_NAME_START = 0x8, // letter or '_'
	CLASS_DIGIT = 0x10,
	CLASS_HEX = 0x20,
};

// Table of class bits for each byte value, built at compile time. Byte 0 and the bytes above 127
// have no class, so a loop that tests At() with Is() stops by itself at the end of the text.
struct axByteClasses {
	unsigned char bits[256];
	constexpr axByteClasses() : bits() {
		for (int c = '0'; c <= '9'; c++) {
			bits[c] = CLASS_NAME | CLASS_DIGIT | CLASS_HEX;
		}
		for (int c = 'a'; c <= 'z'; c++) {
			bits[c] = CLASS_NAME | CLASS_NAME_START;
			bits[c - 'a' + 'A'] = CLASS_NAME | CLASS_NAME_START;
		}
		// Adds to the bits the letter loop assigned, so it has to run after that loop.
		for (int c = 'a'; c <= 'f'; c++) {
			bits[c] |= CLASS_HEX;
			bits[c - 'a' + 'A'] |= CLASS_HEX;
		}
		bits['_'] = CLASS_NAME | CLASS_NAME_START;
		bits['.'] = CLASS_PATH;
		bits['/'] = CLASS_PATH;
		bits[':'] = CLASS_PATH;
		bits['\\'] = CLASS_PATH;
		bits['-'] = CLASS_DASH;
	}
};

constexpr axByteClasses byteClasses;

// c indexes the table directly and must be 0 to 255; a plain char has to be cast to unsigned char
// first, as it may be negative.
inline bool Is(int c, unsigned char cls) { return (byteClasses.bits[c] & cls) != 0; }

}

// Skips white space and both kinds of comment; 1 when a token character
// follows, 0 at the end of the text.
int axLexer::ReadWhiteSpace() {
	// Works on a local position; scriptP is stored at the exits and before a warning, while line
	// is counted directly in the member.
	const char *p = scriptP;
	const char *const end = endP;
	for (;;) {
		int c;
		for (;;) {
			if (p >= end) {
				scriptP = p;
				return 0;
			}
			c = static_cast<unsigned char>(*p);
			// Every byte up to the blank counts as white space, except zero, which ends the text.
			// The byte is read unsigned, so those above 127 begin a token.
			if (c > ' ') {
				break;
			}
			if (c == '\0') {
				scriptP = p;
				return 0;
			}
			if (c == '\n') {
				line++;
			}
			p++;
		}
		if (c != '/') {
			break;
		}
		const int c1 = At(p + 1);
		if (c1 == '/') {
			p += 2;
			while (p < end && *p != '\n') {
				if (*p == '\0') {
					scriptP = p;
					return 0;
				}
				p++;
			}
			if (p >= end) {
				scriptP = p;
				return 0;
			}
			// The line break that ends the comment is consumed here, so it must be counted here as
			// well.
			p++;
			line++;
		} else if (c1 == '*') {
			// The '*' of the opening pair may close it: "/*/" is a whole comment.
			p += 2;
			for (;;) {
				if (p >= end || *p == '\0') {
					scriptP = p;
					return 0;
				}
				if (*p == '\n') {
					line++;
				} else if (*p == '/') {
					if (p[-1] == '*') {
						p++;
						break;
					}
					if (At(p + 1) == '*') {
						scriptP = p;
						Warning("nested comment");
					}
				}
				p++;
			}
		} else {
			// A slash that opens no comment is itself the start of a token.
			break;
		}
	}
	scriptP = p;
	return 1;
}

// Decodes one escape with the read position on its backslash, and leaves the position after what
// it used. It returns 1 even after reporting an unknown escape, and ReadString does not test the
// result.
int axLexer::ReadEscapeCharacter(char *ch) {
	const char *p = scriptP + 1;
	int c = At(p);
	uint32_t value;
	switch (c) {
	case '\\':
	case '\'':
	case '"':
	case '?':
		value = static_cast<uint32_t>(c);
		p++;
		break;
	case 'a': value = '\a'; p++; break;
	case 'b': value = '\b'; p++; break;
	case 'f': value = '\f'; p++; break;
	case 'n': value = '\n'; p++; break;
	case 'r': value = '\r'; p++; break;
	case 't': value = '\t'; p++; break;
	case 'v': value = '\v'; p++; break;
	case 'x':
		// Every letter counts as a digit here, 'g' as 16 and 'z' as 35.
		value = 0;
		// Takes as many digits as follow, not just two: "\x41" gives 4 * 16 + 1 = 65, the letter
		// A.
		for (p++;; p++) {
			c = At(p);
			uint32_t digit;
			if (c >= '0' && c <= '9') {
				digit = static_cast<uint32_t>(c - '0');
			} else if (c >= 'A' && c <= 'Z') {
				digit = static_cast<uint32_t>(c - 'A' + 10);
			} else if (c >= 'a' && c <= 'z') {
				digit = static_cast<uint32_t>(c - 'a' + 10);
			} else {
				break;
			}
			// Saturates rather than wraps, so no value past 255 comes back in range.
			value = value > 0xFF ? value : value * 16 + digit;
		}
		// "\x1FF" runs through 1, 31 and 511; 511 does not fit a byte, so it draws the warning and
		// becomes 255.
		if (value > 0xFF) {
			scriptP = p;
			Warning("too large value in escape character");
			value = 0xFF;
		}
		break;
	default:
		if (c >= '0' && c <= '9') {
			// Digits without an 'x' are decimal, not octal as in C: "\065" is 65, the letter A.
			value = 0;
			for (; (c = At(p)) >= '0' && c <= '9'; p++) {
				value = value > 0xFF ? value : value * 10 + static_cast<uint32_t>(c - '0');
			}
			if (value > 0xFF) {
				scriptP = p;
				Warning("too large value in escape character");
				value = 0xFF;
			}
		} else {
			// The character after the backslash is read again as an ordinary one.
			scriptP = p;
			Error("unknown escape char");
			value = 0;
		}
		break;
	}
	scriptP = p;
	*ch = static_cast<char>(value);
	return 1;
}

int axLexer::ReadUnicodeEscape(axToken *out) {
	// Four hexadecimal digits after the backslash and the 'u' at p.
	auto unit = [this](const char *p, uint32_t *value) {
		*value = 0;
		// At() gives 0 past the end, which is no hexadecimal digit, so a text that is cut short
		// fails here without being read beyond its end.
		for (int i = 0; i < 4; i++) {
			const int c = At(p + i);
			if (!Is(c, CLASS_HEX)) {
				return false;
			}
			*value = *value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
		}
		return true;
	};
	const char *p = scriptP;
	uint32_t code;
	if (!unit(p + 2, &code)) {
		Error("\\u escape without four hexadecimal digits");
		return 0;
	}
	// Past the backslash, the 'u' and the four digits.
	p += 6;
	if (code >= 0xDC00 && code <= 0xDFFF) {
		scriptP = p;
		Error("\\u escape of a lone low surrogate");
		return 0;
	}
	if (code >= 0xD800 && code <= 0xDBFF) {
		uint32_t low;
		// The tests run left to right, so low is compared only after unit() has filled it.
		if (At(p) != '\\' || At(p + 1) != 'u' || !unit(p + 2, &low) || low < 0xDC00 || low > 0xDFFF) {
			scriptP = p;
			Error("\\u escape of a high surrogate without its low one");
			return 0;
		}
		p += 6;
		code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
	}
	// UTF-8 needs at most four bytes for a code up to 0x10FFFF, the highest a surrogate pair can
	// form.
	char bytes[4];
	const int n = axUtf8::Encode(code, bytes);
	out->AppendText(bytes, n);
	scriptP = p;
	return 1;
}

// Reads a string or literal from its opening quote, with the pieces joined to it, into one token.
// Each turn of the loop copies a run of plain bytes and then handles what ended it: the end of the
// text, a line break, an escape or the closing quote. On failure out keeps the bytes collected so
// far.
int axLexer::ReadString(axToken *out, int quote) {
	out->type = quote == '"' ? TOKEN_STRING : TOKEN_LITERAL;
	const bool rawBackslash = (flags & LEXER_RAW_BACKSLASH) != 0;
	const bool mapEscapes = rawBackslash && (flags & LEXER_MAP_ESCAPES);
	auto isMapEscape = [&](const char *at) {
		const int next = At(at + 1);
		return next == quote || next == '\\' || next == '\n';
	};
	const char *p = scriptP + 1;
	for (;;) {
		// Take the run of plain bytes at once.
		const char *start = p;
		// Reset for each run, so a run that starts at the end of the text does not see the byte of
		// an earlier one.
		int c = 0;
		while (p < endP) {
			c = static_cast<unsigned char>(*p);
			if (c == quote || c == '\0' || c == '\n') {
				break;
			}
			// In raw mode a backslash is an ordinary byte unless it begins a map escape: with both
			// flags, \" yields a quote, while \n stays a backslash and an n.
			if (c == '\\' && (!rawBackslash || (mapEscapes && isMapEscape(p)))) {
				break;
			}
			p++;
		}
		if (p > start) {
			// Room grows by doubling: a long run of joined strings stays linear.
			out->GrowBy(static_cast<int>(p - start));
			out->AppendText(start, static_cast<int>(p - start));
		}
		scriptP = p;
		if (p >= endP || c == '\0') {
			Error("missing trailing quote");
			return 0;
		}
		if (c == '\n') {
			Error("newline inside string");
			return 0;
		}
		if (c == '\\') {
			// Room grows by doubling: a string of many escapes stays linear.
			out->GrowBy(4);
			if (rawBackslash) {
				// One of the map escapes: the byte after the backslash as it stands.
				const char escaped = p[1];
				// An escaped line break becomes part of the string, but the line count must still
				// follow it.
				if (escaped == '\n') {
					line++;
				}
				out->Append(escaped);
				p += 2;
				continue;
			}
			if ((flags & LEXER_UNICODE_ESCAPES) && At(p + 1) == 'u') {
				if (!ReadUnicodeEscape(out)) {
					return 0;
				}
			} else {
				char ch;
				ReadEscapeCharacter(&ch);
				out->Append(ch);
			}
			// The escape readers advance scriptP, so the local position is taken from it again.
			p = scriptP;
			continue;
		}

		// The closing quote; then maybe a following piece to join.
		scriptP = ++p;
		const bool join = !(flags & LEXER_NO_STRING_JOIN) || ((flags & LEXER_BACKSLASH_JOIN) && quote == '"');
		if (!join) {
			break;
		}
		// Looking for another piece crosses white space and comments. If none follows, position
		// and line both go back to just after the quote, so that the next token finds its own
		// white space and counts its lines. With joining on, "ab" "cd" becomes the single string
		// abcd.
		const int savedLine = line;
		if (!ReadWhiteSpace()) {
			scriptP = p;
			line = savedLine;
			break;
		}
		// Here only a backslash after the closing quote asks for a join, and once it is seen
		// another string must follow.
		if (flags & LEXER_NO_STRING_JOIN) {
			if (At(scriptP) != '\\') {
				scriptP = p;
				line = savedLine;
				break;
			}
			scriptP++;
			if (!ReadWhiteSpace() || At(scriptP) != quote) {
				Error("expecting string after '' terminated line");
				return 0;
			}
		} else if (At(scriptP) != quote) {
			scriptP = p;
			line = savedLine;
			break;
		}
		p = scriptP + 1;
	}

	if (out->type == TOKEN_LITERAL) {
		if (out->Length() != 1 && !(flags & LEXER_LONG_LITERALS)) {
			Warning("literal is not one character long");
		}
		// A literal's subtype is the code of its first character, 65 for 'A'; a string's is its
		// length.
		out->subtype = static_cast<unsigned char>((*out)[0]);
	} else {
		out->subtype = out->Length();
	}
	return 1;
}

// Takes the first character without testing it, since ReadToken has already chosen; under
// LEXER_WORDS_ONLY it can be anything but a quote. This also means that every call advances. The
// text is appended, so a number already in the token becomes the start of the name.
int axLexer::ReadName(axToken *out) {
	unsigned char mask = CLASS_NAME;
	if (flags & LEXER_PATH_NAMES) {
		mask |= CLASS_PATH;
	}
	if (flags & LEXER_WORDS_ONLY) {
		mask |= CLASS_DASH;
	}
	const char *start = scriptP;
	const char *p = start + 1;
	while (p < endP && Is(static_cast<unsigned char>(*p), mask)) {
		p++;
	}
	out->AppendText(start, static_cast<int>(p - start));
	scriptP = p;
	out->type = TOKEN_NAME;
	out->subtype = out->Length();
	return 1;
}

// Accepts up to two letters in either order, as in 10ul. They set subtype bits and stay out of the
// token's text.
const char *axLexer::ReadIntegerSuffix(const char *p, axToken *out) {
	for (int i = 0; i < 2; i++) {
		const int c = At(p);
		if (c == 'l' || c == 'L') {
			out->subtype |= NUMBER_LONG;
		} else if (c == 'u' || c == 'U') {
			out->subtype |= NUMBER_UNSIGNED;
		} else {
			break;
		}
		p++;
	}
	return p;
}

const char *axLexer::ReadFloatSuffix(const char *p, axToken *out) {
	const int c = At(p);
	if (c == 'f' || c == 'F') {
		out->subtype |= NUMBER_SINGLE;
		return p + 1;
	}
	if (c == 'l' || c == 'L') {
		out->subtype |= NUMBER_EXTENDED;
		return p + 1;
	}
	// Without a suffix a float counts as double.
	out->subtype |= NUMBER_DOUBLE;
	return p;
}

// Finds the extent and kind of a number and keeps its text; the digits are not converted here, and
// both values are just set to 0. The prefixes for hexadecimal, binary and octal are tried first,
// then digits and dots are taken together and the number of dots decides the rest.
int axLexer::ReadNumber(axToken *out) {
	out->type = TOKEN_NUMBER;
	out->subtype = 0;
	out->intValue = 0;
	out->floatValue = 0.0;

	const char *start = scriptP;
	const char *p = start;
	const int c0 = At(p);
	const int c1 = At(p + 1);
	if (c0 == '0' && (c1 == 'x' || c1 == 'X')) {
		for (p += 2; Is(At(p), CLASS_HEX); p++) {
		}
		out->subtype = NUMBER_INTEGER | NUMBER_HEX;
		out->AppendText(start, static_cast<int>(p - start));
		scriptP = ReadIntegerSuffix(p, out);
		return 1;
	}
	if (c0 == '0' && (c1 == 'b' || c1 == 'B')) {
		for (p += 2; At(p) == '0' || At(p) == '1'; p++) {
		}
		out->subtype = NUMBER_INTEGER | NUMBER_BINARY;
		out->AppendText(start, static_cast<int>(p - start));
		scriptP = ReadIntegerSuffix(p, out);
		return 1;
	}
	// A lone 0 comes through here too and is marked octal; 0.5 is left to the decimal scan.
	if (c0 == '0' && c1 != '.') {
		for (p++; At(p) >= '0' && At(p) <= '7'; p++) {
		}
		out->subtype = NUMBER_INTEGER | NUMBER_OCTAL;
		out->AppendText(start, static_cast<int>(p - start));
		scriptP = ReadIntegerSuffix(p, out);
		return 1;
	}

	int dots = 0;
	for (;; p++) {
		const int c = At(p);
		if (c == '.') {
			dots++;
		} else if (!Is(c, CLASS_DIGIT)) {
			break;
		}
	}
	// An exponent makes a float even without a dot, as in 1e5, so this comes before the tests on
	// the dots.
	if (At(p) == 'e' && dots <= 1) {
		p++;
		if (At(p) == '-' || At(p) == '+') {
			p++;
		}
		while (Is(At(p), CLASS_DIGIT)) {
			p++;
		}
		out->subtype = NUMBER_FLOAT | NUMBER_DECIMAL;
		out->AppendText(start, static_cast<int>(p - start));
		scriptP = ReadFloatSuffix(p, out);
		return 1;
	}
	if (dots > 1) {
		out->AppendText(start, static_cast<int>(p - start));
		scriptP = p;
		if (!(flags & LEXER_IP_ADDRESSES)) {
			Error("more than one dot in number");
			return 0;
		}
		if (dots != 3) {
			Error("ip address should have three dots");
			return 0;
		}
		out->subtype = NUMBER_IP_ADDRESS;
		if (At(p) == ':') {
			const char *port = p;
			for (p++; Is(At(p), CLASS_DIGIT); p++) {
			}
			out->AppendText(port, static_cast<int>(p - port));
			out->subtype |= NUMBER_IP_PORT;
		}
		scriptP = p;
		return 1;
	}
	if (dots == 1) {
		out->subtype = NUMBER_FLOAT | NUMBER_DECIMAL;
		if (At(p) == '#') {
			static const char *const specials[] = { "INF", "IND", "NAN", "QNAN", "SNAN" };
			static const int specialBits[] = { NUMBER_INFINITE, NUMBER_INDEFINITE, NUMBER_NAN, NUMBER_NAN, NUMBER_NAN };
			// Length assumed for a form that is not in the table; a match replaces it, so 1.#QNAN
			// takes four letters.
			int taken = 3;
			for (int i = 0; i < 5; i++) {
				const int n = static_cast<int>(std::strlen(specials[i]));
				int k = 0;
				while (k < n && At(p + 1 + k) == specials[i][k]) {
					k++;
				}
				if (k == n) {
					out->subtype |= specialBits[i];
					taken = n;
					break;
				}
			}
			// The '#' and the form's letters, never past the end of the text.
			for (p++; taken > 0 && At(p) != 0; taken--) {
				p++;
			}
			// Digits after the form belong to the number, as in 1.#INF00.
			while (Is(At(p), CLASS_DIGIT)) {
				p++;
			}
			out->AppendText(start, static_cast<int>(p - start));
			scriptP = p;
			if (!(flags & LEXER_FLOAT_SPECIALS)) {
				Error("parsed %s", out->Text());
			}
		} else {
			out->AppendText(start, static_cast<int>(p - start));
		}
		scriptP = ReadFloatSuffix(p, out);
		return 1;
	}
	out->subtype = NUMBER_INTEGER | NUMBER_DECIMAL;
	out->AppendText(start, static_cast<int>(p - start));
	scriptP = ReadIntegerSuffix(p, out);
	return 1;
}

// Hands out the token given back, if there is one, or else scans a new one. The first character
// and the flags choose the reader, and the order of the tests matters where a character fits
// several.
int axLexer::ReadToken(axToken *out) {
	if (!loaded) {
		axLib::common->Error("axLexer::ReadToken: no file loaded");
	}
	if (tokenAvailable) {
		tokenAvailable = 0;
		// Rewind then only has to mark the saved token as available again; the read position has
		// not moved.
		lastFromSaved = true;
		*out = token;
		return 1;
	}
	lastFromSaved = false;
	// The undo point lies before the white space, so Rewind restores the line count along with the
	// position.
	lastLine = line;
	lastScriptP = scriptP;
	out->Empty();
	whiteSpaceStartP = scriptP;
	out->whiteSpaceStart = scriptP;
	if (!ReadWhiteSpace()) {
		return 0;
	}
	whiteSpaceEndP = scriptP;
	out->whiteSpaceEnd = scriptP;
	out->line = line;
	// 0 for a token on the line where the previous read ended; ReadTokenOnLine relies on this.
	out->linesCrossed = line - lastLine;
	out->flags = 0;
	out->expansionDepth = 0;

	const int c = At(scriptP);
	// In this mode numbers and punctuation have no tokens of their own: whatever is not quoted is
	// a name.
	if (flags & LEXER_WORDS_ONLY) {
		return c == '"' || c == '\'' ? ReadString(out, c) : ReadName(out);
	}
	// Tested before the path names, so .5 is a number even with LEXER_PATH_NAMES, while a dot
	// without a digit goes on to the later tests.
	if (Is(c, CLASS_DIGIT) || (c == '.' && Is(At(scriptP + 1), CLASS_DIGIT))) {
		if (!ReadNumber(out)) {
			return 0;
		}
		// ReadName appends to the digits already read: 3dmodel gives 3 first and ends as one name
		// of length 7.
		if ((flags & LEXER_DIGIT_START_NAMES) && Is(At(scriptP), CLASS_NAME_START)) {
			return ReadName(out);
		}
		return 1;
	}
	if (c == '"' || c == '\'') {
		return ReadString(out, c);
	}
	if (Is(c, CLASS_NAME_START)) {
		return ReadName(out);
	}
	// A colon can continue a path name but does not start one.
	if ((flags & LEXER_PATH_NAMES) && (c == '\\' || c == '.' || c == '/')) {
		return ReadName(out);
	}
	if (!ReadPunctuation(out)) {
		Error("unknown punctuation %c", c);
		return 0;
	}
	return 1;
}
