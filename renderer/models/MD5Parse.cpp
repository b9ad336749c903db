// The md5mesh lexer's checked reads: tokens, numbers, matrices and counts,
// each failure thrown with the file and line.
#include "renderer/models/MD5Parse.h"

#include <cstdarg>

#include "framework/Common.h"
#include "lib/text/Token.h"

// Wraps a lexer so that a read either yields a usable value or ends the parse with an exception.
// The lexer itself is set to stay quiet, so number reads ask it afterwards, through CheckLexer,
// whether it met an error, and failures are reported here. CheckTokenString alone answers false on
// a mismatch, which lets a caller test for optional tokens.
axMD5Parse::axMD5Parse(int extraFlags)
	: lexer(LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES | LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS | extraFlags) {}

void axMD5Parse::Error(const char *fmt, ...) {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	axStr message = text;
	// The format below adds its own newline, so one at the end of the message is taken off first.
	message.StripTrailingOnce("\n");
	axLib::common->Printf("file %s, line %d: %s\n", lexer.GetFileName(), lexer.GetLineNum(), message.Text());
	throw axMD5ParseError();
}

void axMD5Parse::CheckLexer() {
	if (lexer.HadError()) {
		Error("unexpected or malformed token");
	}
}

void axMD5Parse::ExpectTokenString(const char *text) {
	if (!lexer.ExpectTokenString(text)) {
		Error("expected '%s'", text);
	}
}

bool axMD5Parse::CheckTokenString(const char *text) {
	return lexer.CheckTokenString(text) != 0;
}

void axMD5Parse::ReadToken(axToken &token) {
	if (!lexer.ReadToken(&token)) {
		Error("unexpected end of file");
	}
}

int axMD5Parse::ParseInt() {
	const int value = lexer.ParseInt();
	CheckLexer();
	return value;
}

float axMD5Parse::ParseFloat() {
	const float value = lexer.ParseFloat();
	CheckLexer();
	return value;
}

void axMD5Parse::Parse1DMatrix(int count, float *values) {
	if (!lexer.Parse1DMatrix(count, values)) {
		Error("expected a vector of %d values", count);
	}
	CheckLexer();
}

int axMD5Parse::ParseSize() {
	const int count = ParseInt();
	// Measured on the whole text, not on what is left: 100 characters allow a count of up to 51.
	const long long room = (lexer.TextEnd() - lexer.TextStart()) / 2 + 1;
	if (count < 0 || count > room) {
		Error("Invalid size: %d", count);
	}
	return count;
}

int axMD5Parse::ParseCount() {
	const int count = ParseInt();
	if (count <= 0) {
		return 0;
	}
	CheckRoom(count, count);
	return count;
}

void axMD5Parse::CheckRoom(long long entries, int count) {
	// Each entry is taken to need at least one byte of the unread text, which bounds a count by
	// the file's size.
	if (entries > lexer.TextEnd() - lexer.ReadPosition()) {
		axLib::common->Printf("%s: count %d too large\n", lexer.GetFileName(), count);
		throw axMD5ParseError();
	}
}
