// The lexer's reading operations: expected and checked tokens, lines,
// braced sections and numbers.
#include "lib/text/Lexer.h"

#include <algorithm>

#include "lib/text/TokenReading.h"

// Builds the higher reading operations on ReadToken. Most of them hand the lexer itself to the
// shared axTokenReading functions, and those that may have to give a token back also pass
// Rewinder(). The peeking methods and ReadTokenOnLine read into a local token and call Rewind
// themselves; it undoes just the latest ReadToken, so no second read may come between the two.
// ReadRestOfLine and ParseBracedSectionExact walk the bytes from scriptP instead and store the new
// position when done.
int axLexer::ExpectTokenString(const char *string) {
	return axTokenReading::ExpectTokenString(*this, string);
}

int axLexer::ExpectTokenType(int type, int subtype, axToken *token) {
	return axTokenReading::ExpectTokenType(*this, type, subtype, token,
										   [this](int id) { return GetPunctuationFromId(id); });
}

int axLexer::ExpectAnyToken(axToken *token) {
	return axTokenReading::ExpectAnyToken(*this, token);
}

int axLexer::CheckTokenString(const char *string) {
	return axTokenReading::CheckTokenString(*this, string, Rewinder());
}

int axLexer::CheckTokenType(int type, int subtype, axToken *token) {
	return axTokenReading::CheckTokenType(*this, type, subtype, token, Rewinder());
}

int axLexer::PeekTokenString(const char *string) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	// Rewound whether or not the text matches, so the next ReadToken gives this same token.
	Rewind();
	return t == string ? 1 : 0;
}

int axLexer::PeekTokenType(int type, axToken *out) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	Rewind();
	// On a mismatch out keeps its old content.
	if (t.type == type) {
		*out = t;
		return 1;
	}
	return 0;
}

int axLexer::ReadTokenOnLine(axToken *out) {
	axToken t;
	if (!ReadToken(&t)) {
		Rewind();
		return 0;
	}
	// A token on a later line is given back and out is emptied; when no token could be read, out
	// is left as it was.
	if (t.linesCrossed == 0) {
		*out = t;
		return 1;
	}
	Rewind();
	out->Empty();
	return 0;
}

int axLexer::SkipUntilString(const char *string) {
	return axTokenReading::SkipUntilString(*this, string);
}

int axLexer::SkipRestOfLine() {
	return axTokenReading::SkipRestOfLine(*this, Rewinder());
}

int axLexer::SkipBracedSection(bool parseFirstBrace) {
	return axTokenReading::SkipBracedSection(*this, parseFirstBrace);
}

int axLexer::ParseInt() {
	return axTokenReading::ParseInt(*this);
}

bool axLexer::ParseBool() {
	return axTokenReading::ParseBool(*this);
}

float axLexer::ParseFloat(bool *errorFlag) {
	return axTokenReading::ParseFloat(*this, errorFlag);
}

int axLexer::Parse1DMatrix(int x, float *m) {
	return axTokenReading::Parse1DMatrix(*this, x, m);
}

int axLexer::Parse2DMatrix(int y, int x, float *m) {
	return axTokenReading::Parse2DMatrix(*this, y, x, m);
}

int axLexer::Parse3DMatrix(int z, int y, int x, float *m) {
	return axTokenReading::Parse3DMatrix(*this, z, y, x, m);
}

// Appends to what out already holds, then strips blanks from both ends of the whole text. The line
// break is not consumed, so the next ReadToken still counts it.
const char *axLexer::ReadRestOfLine(axStr &out) {
	const char *p = scriptP;
	for (int c; (c = At(p)) != '\0' && c != '\n'; p++) {
	}
	// The line at once, its control bytes then made blanks in place.
	const int from = out.Length();
	out.Append(scriptP, static_cast<int>(p - scriptP));
	for (int i = from; i < out.Length(); i++) {
		if (static_cast<unsigned char>(out[i]) <= ' ') {
			out[i] = ' ';
		}
	}
	scriptP = p;
	out.StripLeading(' ');
	out.StripTrailing(' ');
	return out.Text();
}

const char *axLexer::ParseBracedSectionExact(axStr &out, int tabs) {
	out.Empty();
	if (!ExpectTokenString("{")) {
		return out.Text();
	}
	// Built with doubling growth, then copied once into out.
	axStr text = "{";
	int depth = 1;
	int indent = tabs;
	const bool layout = tabs >= 0;
	bool skipping = false;
	const char *p = scriptP;
	for (int c; depth > 0 && (c = At(p)) != '\0'; p++) {
		if (c == '{') {
			depth++;
			indent++;
		} else if (c == '}') {
			depth--;
			// Lowered before the brace is written, so a closing brace stands one level further
			// out: with tabs 1 the section's lines get one tab and its last brace none.
			indent--;
		}
		// With layout on, a line's own leading blanks and tabs are dropped and replaced by the
		// computed tabs; a blank line gets none.
		if (c == '\n' && layout) {
			text.GrowBy(1);
			text.Append('\n');
			skipping = true;
			continue;
		}
		if (skipping && (c == ' ' || c == '\t')) {
			continue;
		}
		if (skipping && indent > 0) {
			const int tabCount = std::min(indent, axTokenReading::MAX_SECTION_INDENT);
			text.GrowBy(tabCount);
			for (int i = 0; i < tabCount; i++) {
				text.Append('\t');
			}
		}
		text.GrowBy(1);
		text.Append(static_cast<char>(c));
		skipping = false;
	}
	// The loop steps p before it tests depth, so reading goes on just after the closing brace.
	scriptP = p;
	// Set before the error is raised, so out holds the collected text even if Error throws.
	out = text;
	if (depth > 0) {
		Error("missing closing brace");
	}
	return out.Text();
}

const char *axLexer::ParseBracedSection(axStr &out) {
	return axTokenReading::ParseBracedSection(*this, out, -1);
}

const char *axLexer::ParseRestOfLine(axStr &out) {
	return axTokenReading::ParseRestOfLine(*this, out, Rewinder());
}
