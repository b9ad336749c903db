#include "lib/text/Parser.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Expecting and testing tokens
// ---------------------------------------------------------------------------

int axParser::ExpectTokenString(const char *string) {
	axToken token;
	if (!ReadToken(&token)) {
		Error("couldn't find expected '%s'", string);
		return 0;
	}
	if (token != string) {
		Error("expected '%s' but found '%s'", string, token.Text());
		return 0;
	}
	return 1;
}

int axParser::ExpectTokenType(int type, int subtype, axToken *token) {
	if (!ReadToken(token)) {
		Error("couldn't read expected token");
		return 0;
	}
	if (token->type != type) {
		Error("expected a %s but found '%s'", axToken::TypeName(type), token->Text());
		return 0;
	}
	if (token->type == TOKEN_NUMBER) {
		if ((token->subtype & subtype) != subtype) {
			axStr words;
			axToken::DescribeNumberSubtype(subtype, words);
			Error("expected %s but found '%s'", words.Text(), token->Text());
			return 0;
		}
	} else if (token->type == TOKEN_PUNCTUATION) {
		if (subtype < 0) {
			Error("BUG: wrong punctuation subtype");
			return 0;
		}
		if (token->subtype != subtype) {
			Error("expected '%s' but found '%s'", sourceStack->GetPunctuationFromId(subtype), token->Text());
			return 0;
		}
	}
	return 1;
}

int axParser::ExpectAnyToken(axToken *token) {
	if (!ReadToken(token)) {
		Error("couldn't read expected token");
		return 0;
	}
	return 1;
}

int axParser::CheckTokenString(const char *string) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	if (token == string) {
		return 1;
	}
	UnreadSourceToken(&token);
	return 0;
}

int axParser::CheckTokenType(int type, int subtype, axToken *out) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	if (token.type == type && (token.subtype & subtype) == subtype) {
		*out = token;
		return 1;
	}
	UnreadSourceToken(&token);
	return 0;
}

int axParser::PeekTokenString(const char *string) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	UnreadSourceToken(&token);
	return token == string ? 1 : 0;
}

int axParser::PeekTokenType(int type, int subtype, axToken *out) {
	axToken token;
	if (!ReadToken(&token)) {
		return 0;
	}
	UnreadSourceToken(&token);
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

// ---------------------------------------------------------------------------
// Skipping
// ---------------------------------------------------------------------------

int axParser::SkipUntilString(const char *string) {
	axToken token;
	while (ReadToken(&token)) {
		if (token == string) {
			return 1;
		}
	}
	return 0;
}

int axParser::SkipRestOfLine() {
	axToken token;
	while (ReadToken(&token)) {
		if (token.linesCrossed) {
			UnreadSourceToken(&token);
			return 1;
		}
	}
	return 0;
}

int axParser::SkipBracedSection(bool parseFirstBrace) {
	int depth = parseFirstBrace ? 0 : 1;
	axToken token;
	do {
		if (!ReadToken(&token)) {
			return 0;
		}
		if (token.type == TOKEN_PUNCTUATION) {
			if (token == "{") {
				depth++;
			} else if (token == "}") {
				depth--;
			}
		}
	} while (depth > 0);
	return 1;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

int axParser::ParseInt() {
	axToken token;
	if (!ReadToken(&token)) {
		Error("couldn't read expected integer");
		return 0;
	}
	if (token.type == TOKEN_PUNCTUATION && token == "-") {
		ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &token);
		return token.type == TOKEN_NUMBER ? static_cast<int>(0u - token.UnsignedIntValue()) : 0;
	}
	if (token.type != TOKEN_NUMBER) {
		Error("expected integer value, found '%s'", token.Text());
		return 0;
	}
	return token.IntValue();
}

bool axParser::ParseBool() {
	axToken token;
	if (!ExpectTokenType(TOKEN_NUMBER, 0, &token)) {
		Error("couldn't read expected boolean");
		return false;
	}
	return token.IntValue() != 0;
}

float axParser::ParseFloat() {
	axToken token;
	if (!ReadToken(&token)) {
		Error("couldn't read expected floating point number");
		return 0.0f;
	}
	if (token.type == TOKEN_PUNCTUATION && token == "-") {
		ExpectTokenType(TOKEN_NUMBER, 0, &token);
		return token.type == TOKEN_NUMBER ? -axToken::RoundToFloat(token.FloatValue()) : 0.0f;
	}
	if (token.type != TOKEN_NUMBER) {
		Error("expected float value, found '%s'", token.Text());
		return 0.0f;
	}
	return axToken::RoundToFloat(token.FloatValue());
}

int axParser::Parse1DMatrix(int x, float *m) {
	if (!ExpectTokenString("(")) {
		return 0;
	}
	for (int i = 0; i < x; i++) {
		m[i] = ParseFloat();
	}
	return ExpectTokenString(")");
}

int axParser::Parse2DMatrix(int y, int x, float *m) {
	if (!ExpectTokenString("(")) {
		return 0;
	}
	for (int i = 0; i < y; i++) {
		if (!Parse1DMatrix(x, m + i * x)) {
			return 0;
		}
	}
	return ExpectTokenString(")");
}

int axParser::Parse3DMatrix(int z, int y, int x, float *m) {
	if (!ExpectTokenString("(")) {
		return 0;
	}
	for (int i = 0; i < z; i++) {
		if (!Parse2DMatrix(y, x, m + i * x * y)) {
			return 0;
		}
	}
	return ExpectTokenString(")");
}

// ---------------------------------------------------------------------------
// Rebuilding text
// ---------------------------------------------------------------------------

const char *axParser::ParseBracedSection(axStr &out, int tabs) {
	out.Empty();
	if (!ExpectTokenString("{")) {
		return out.Text();
	}
	out = "{";
	int depth = 1;
	const bool indent = tabs >= 0;
	axToken token;
	do {
		if (!ReadToken(&token)) {
			Error("missing closing brace");
			return out.Text();
		}
		for (int i = 0; i < token.linesCrossed; i++) {
			out += "\r\n";
		}
		if (indent && token.linesCrossed > 0) {
			int count = tabs;
			if (token[0] == '}' && count > 0) {
				count--;
			}
			for (int i = 0; i < count; i++) {
				out += "\t";
			}
		}
		if (token.type == TOKEN_PUNCTUATION) {
			if (token[0] == '{') {
				depth++;
				if (indent) {
					tabs++;
				}
			} else if (token[0] == '}') {
				depth--;
				if (indent) {
					tabs--;
				}
			}
		}
		if (token.type == TOKEN_STRING) {
			out += "\"";
			out += token;
			out += "\"";
		} else {
			out += token;
		}
		out += " ";
	} while (depth > 0);
	return out.Text();
}

const char *axParser::ParseBracedSectionExact(axStr &out, int tabs) {
	if (!sourceStack) {
		out.Empty();
		return out.Text();
	}
	return sourceStack->ParseBracedSectionExact(out, tabs);
}

const char *axParser::ParseRestOfLine(axStr &out) {
	out.Empty();
	axToken token;
	while (ReadToken(&token)) {
		if (token.linesCrossed) {
			UnreadSourceToken(&token);
			break;
		}
		if (out.Length()) {
			out += " ";
		}
		out += token;
	}
	return out.Text();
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
	if (!PointsInto(marker, sourceStack)) {
		marker = sourceStack->TextStart();
	}
	// Tokens read ahead and pushed back are not consumed yet.
	const char *end = pushedTokens ? pushedTokens->whiteSpaceStart : readPosition;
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
	axParser scratch(lexerFlags);
	if (!scratch.loadMemory(text.Text(), text.Length(), "temp")) {
		return;
	}
	axToken token;
	while (scratch.ReadToken(&token)) {
		out += token;
	}
}

void axParser::SetIncludeFolder(const char *path) {
	includeFolder = path;
	const int length = includeFolder.Length();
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
	if (!punctuationTable) {
		axLexer lex;
		return lex.GetPunctuationFromId(id);
	}
	for (int i = 0; punctuationTable[i].p; i++) {
		if (punctuationTable[i].n == id) {
			return punctuationTable[i].p;
		}
	}
	return "unknown punctuation";
}

int axParser::GetPunctuationId(const char *text) const {
	if (!punctuationTable) {
		axLexer lex;
		return lex.GetPunctuationId(text);
	}
	for (int i = 0; punctuationTable[i].p; i++) {
		if (axStr::Compare(punctuationTable[i].p, text) == 0) {
			return punctuationTable[i].n;
		}
	}
	return 0;
}
