// The parser's reading operations: expected and checked tokens, braced
// sections, the marker and the small queries.
#include "lib/text/Parser.h"

#include <cstdint>

#include "lib/text/TokenReading.h"

// Most operations here hand the parser to the shared templates in axTokenReading, which pull
// tokens through ReadToken and report failures through Error. Where a token may be refused,
// Unreader() is passed along so that the token is pushed back for the next read. The peeking and
// same-line reads do that themselves with UnreadSourceToken. The marker and the queries work on
// sourceStack directly, and the ones that can run without a source test it for null first.
int axParser::ExpectTokenString(const char *string) {
	return axTokenReading::ExpectTokenString(*this, string);
}

int axParser::ExpectTokenType(int type, int subtype, axToken *token) {
	// The lambda is called only when a punctuation of the wrong subtype was found, to name the
	// wanted one in the error.
	return axTokenReading::ExpectTokenType(*this, type, subtype, token,
										   [this](int id) { return sourceStack->GetPunctuationFromId(id); });
}

int axParser::ExpectAnyToken(axToken *token) {
	return axTokenReading::ExpectAnyToken(*this, token);
}

int axParser::CheckTokenString(const char *string) {
	return axTokenReading::CheckTokenString(*this, string, Unreader());
}

int axParser::CheckTokenType(int type, int subtype, axToken *out) {
	return axTokenReading::CheckTokenType(*this, type, subtype, out, Unreader());
}

int axParser::PeekTokenString(const char *string) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	// Pushed back before the comparison, so the token stays unread whether it matches or not.
	UnreadSourceToken(&token);
	return token == string ? 1 : 0;
}

int axParser::PeekTokenType(int type, int subtype, axToken *out) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	UnreadSourceToken(&token);
	// Every bit asked for must be present and extra bits do no harm: asking 0x1 accepts a subtype
	// of 0x3, and asking 0 accepts any subtype. Without a match out keeps its old value.
	if (token.type == type && (token.subtype & subtype) == subtype) {
		*out = token;
		return 1;
	}
	return 0;
}

int axParser::ReadTokenOnLine(axToken *out) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	// A token that crossed no line break still belongs to the current line; any other goes back
	// and out stays untouched.
	if (token.linesCrossed == 0) {
		*out = token;
		return 1;
	}
	UnreadSourceToken(&token);
	return 0;
}

void axParser::UnreadToken(const axToken *token) {
	UnreadSourceToken(token);
}

int axParser::SkipUntilString(const char *string) {
	return axTokenReading::SkipUntilString(*this, string);
}

// Answers 1 once a token from a later line is found and pushed back, 0 when the input ends first.
int axParser::SkipRestOfLine() {
	return axTokenReading::SkipRestOfLine(*this, Unreader());
}

// Pass false when the opening brace is already consumed: the depth then starts at 1 instead of 0.
int axParser::SkipBracedSection(bool parseFirstBrace) {
	return axTokenReading::SkipBracedSection(*this, parseFirstBrace);
}

// A minus sign arrives as a token of its own, and the number after it is negated in unsigned
// arithmetic, so -2147483648 does not overflow.
int axParser::ParseInt() {
	return axTokenReading::ParseInt(*this);
}

bool axParser::ParseBool() {
	return axTokenReading::ParseBool(*this);
}

float axParser::ParseFloat() {
	return axTokenReading::ParseFloat(*this, nullptr);
}

int axParser::Parse1DMatrix(int x, float *m) {
	return axTokenReading::Parse1DMatrix(*this, x, m);
}

// The caller's m must hold y * x floats, stored row after row: with x = 3 the second row starts at
// m + 3. Rows read before a failure stay written.
int axParser::Parse2DMatrix(int y, int x, float *m) {
	return axTokenReading::Parse2DMatrix(*this, y, x, m);
}

int axParser::Parse3DMatrix(int z, int y, int x, float *m) {
	return axTokenReading::Parse3DMatrix(*this, z, y, x, m);
}

const char *axParser::ParseBracedSection(axStr &out, int tabs) {
	return axTokenReading::ParseBracedSection(*this, out, tabs);
}

const char *axParser::ParseBracedSectionExact(axStr &out, int tabs) {
	if (!sourceStack) {
		out.Empty();
		return out.Text();
	}
	return sourceStack->ParseBracedSectionExact(out, tabs);
}

const char *axParser::ParseRestOfLine(axStr &out) {
	return axTokenReading::ParseRestOfLine(*this, out, Unreader());
}

// ---------------------------------------------------------------------------
// The marker and the small queries
// ---------------------------------------------------------------------------

// The text is copied out, never terminated in place: a memory source may be
// read-only and need not end with a zero byte.
void axParser::GetTextSinceMarker(axStr &out, bool clean) {
	if (!sourceStack) {
		return;
	}
	const char *readPosition = sourceStack->ReadPosition();
	// The marker may point into a text other than the current source's; it then restarts at the
	// beginning of this one.
	if (!PointsInto(marker, sourceStack)) {
		marker = sourceStack->TextStart();
	}
	// Tokens read ahead and pushed back are not consumed yet.
	const char *end = pushedTokens ? pushedTokens->whiteSpaceStart : readPosition;
	// A pushed-back token need not come from this source's text, so its address counts only
	// between marker and read position. The integer casts allow ordering pointers that may belong
	// to different buffers.
	if (!PointsInto(end, sourceStack) || reinterpret_cast<uintptr_t>(end) < reinterpret_cast<uintptr_t>(marker) ||
		reinterpret_cast<uintptr_t>(end) > reinterpret_cast<uintptr_t>(readPosition)) {
		end = readPosition;
	}
	if (reinterpret_cast<uintptr_t>(end) < reinterpret_cast<uintptr_t>(marker)) {
		end = marker;
	}
	axStr text;
	text.Append(marker, static_cast<int>(end - marker));
	if (!clean) {
		out = text;
		return;
	}
	// A second parser with the same lexer flags splits the copy into tokens, so this parser's own
	// position does not move.
	axParser scratch(lexerFlags);
	if (!scratch.loadMemory(text.Text(), text.Length(), "temp")) {
		return;
	}
	axToken token;
	while (scratch.ReadToken(&token)) {
		// Tokens are joined with nothing between them: "a  b" adds "ab".
		out += token;
	}
}

void axParser::SetIncludeFolder(const char *path) {
	includeFolder = path;
	const int length = includeFolder.Length();
	// The length test comes first because an empty path has no last character to look at. "maps"
	// becomes "maps/".
	if (length == 0 || (includeFolder[length - 1] != '/' && includeFolder[length - 1] != '\\')) {
		includeFolder += "/";
	}
}

int axParser::GetLastWhiteSpace(axStr &out) const {
	if (!sourceStack) {
		out.Empty();
		return 0;
	}
	return sourceStack->GetLastWhiteSpace(out);
}

const char *axParser::GetPunctuationFromId(int id) const {
	// Both lookups choose their table the same way, so an id from GetPunctuationId can be turned
	// back into its text here.
	return FindPunctuationText(punctuationTable ? punctuationTable : axDefaultPunctuations, id);
}

int axParser::GetPunctuationId(const char *text) const {
	return FindPunctuationId(punctuationTable ? punctuationTable : axDefaultPunctuations, text);
}
