#include "lib/text/Lexer.h"

// ---------------------------------------------------------------------------
// Expecting and testing tokens
// ---------------------------------------------------------------------------

int axLexer::ExpectTokenString(const char *string) {
	axToken t;
	if (!ReadToken(&t)) {
		Error("couldn't find expected '%s'", string);
		return 0;
	}
	if (t != string) {
		Error("expected '%s' but found '%s'", string, t.Text());
		return 0;
	}
	return 1;
}

int axLexer::ExpectTokenType(int type, int subtype, axToken *t) {
	if (!ReadToken(t)) {
		Error("couldn't read expected token");
		return 0;
	}
	if (t->type != type) {
		Error("expected a %s but found '%s'", axToken::TypeName(type), t->Text());
		return 0;
	}
	if (t->type == TOKEN_NUMBER) {
		if ((t->subtype & subtype) != subtype) {
			axStr words;
			axToken::DescribeNumberSubtype(subtype, words);
			Error("expected %s but found '%s'", words.Text(), t->Text());
			return 0;
		}
	} else if (t->type == TOKEN_PUNCTUATION) {
		if (subtype < 0) {
			Error("BUG: wrong punctuation subtype");
			return 0;
		}
		if (t->subtype != subtype) {
			Error("expected '%s' but found '%s'", GetPunctuationFromId(subtype), t->Text());
			return 0;
		}
	}
	return 1;
}

int axLexer::ExpectAnyToken(axToken *t) {
	if (!ReadToken(t)) {
		Error("couldn't read expected token");
		return 0;
	}
	return 1;
}

int axLexer::CheckTokenString(const char *string) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	if (t == string) {
		return 1;
	}
	Rewind();
	return 0;
}

int axLexer::CheckTokenType(int type, int subtype, axToken *out) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	if (t.type == type && (t.subtype & subtype) == subtype) {
		*out = t;
		return 1;
	}
	Rewind();
	return 0;
}

int axLexer::PeekTokenString(const char *string) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	Rewind();
	return t == string ? 1 : 0;
}

int axLexer::PeekTokenType(int type, axToken *out) {
	axToken t;
	if (!ReadToken(&t)) {
		return 0;
	}
	Rewind();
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
	if (t.linesCrossed == 0) {
		*out = t;
		return 1;
	}
	Rewind();
	out->Empty();
	return 0;
}

// ---------------------------------------------------------------------------
// Skipping
// ---------------------------------------------------------------------------

int axLexer::SkipUntilString(const char *string) {
	axToken t;
	while (ReadToken(&t)) {
		if (t == string) {
			return 1;
		}
	}
	return 0;
}

int axLexer::SkipRestOfLine() {
	axToken t;
	while (ReadToken(&t)) {
		if (t.linesCrossed > 0) {
			Rewind();
			return 1;
		}
	}
	return 0;
}

int axLexer::SkipBracedSection(bool parseFirstBrace) {
	int depth = parseFirstBrace ? 0 : 1;
	axToken t;
	do {
		if (!ReadToken(&t)) {
			return 0;
		}
		if (t.type == TOKEN_PUNCTUATION) {
			if (t == "{") {
				depth++;
			} else if (t == "}") {
				depth--;
			}
		}
	} while (depth > 0);
	return 1;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

int axLexer::ParseInt() {
	axToken t;
	if (!ReadToken(&t)) {
		Error("couldn't read expected integer");
		return 0;
	}
	if (t.type == TOKEN_PUNCTUATION && t == "-") {
		ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &t);
		return t.type == TOKEN_NUMBER ? static_cast<int>(0u - t.UnsignedIntValue()) : 0;
	}
	if (t.type != TOKEN_NUMBER) {
		Error("expected integer value, found '%s'", t.Text());
		return 0;
	}
	return t.IntValue();
}

bool axLexer::ParseBool() {
	axToken t;
	if (!ExpectTokenType(TOKEN_NUMBER, 0, &t)) {
		Error("couldn't read expected boolean");
		return false;
	}
	return t.IntValue() != 0;
}

float axLexer::ParseFloat(bool *errorFlag) {
	if (errorFlag) {
		*errorFlag = false;
	}
	axToken t;
	if (!ReadToken(&t)) {
		if (errorFlag) {
			Warning("couldn't read expected floating point number");
			*errorFlag = true;
		} else {
			Error("couldn't read expected floating point number");
		}
		return 0.0f;
	}
	if (t.type == TOKEN_PUNCTUATION && t == "-") {
		ExpectTokenType(TOKEN_NUMBER, 0, &t);
		return t.type == TOKEN_NUMBER ? -axToken::RoundToFloat(t.FloatValue()) : 0.0f;
	}
	if (t.type != TOKEN_NUMBER) {
		if (errorFlag) {
			Warning("expected float value, found '%s'", t.Text());
			*errorFlag = true;
		} else {
			Error("expected float value, found '%s'", t.Text());
		}
		return 0.0f;
	}
	return axToken::RoundToFloat(t.FloatValue());
}

int axLexer::Parse1DMatrix(int x, float *m) {
	if (!ExpectTokenString("(")) {
		return 0;
	}
	for (int i = 0; i < x; i++) {
		m[i] = ParseFloat();
	}
	return ExpectTokenString(")");
}

int axLexer::Parse2DMatrix(int y, int x, float *m) {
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

int axLexer::Parse3DMatrix(int z, int y, int x, float *m) {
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
// Raw text
// ---------------------------------------------------------------------------

const char *axLexer::ReadRestOfLine(axStr &out) {
	const char *p = scriptP;
	for (int c; (c = At(p)) != '\0' && c != '\n'; p++) {
		out.Append(c <= ' ' ? ' ' : static_cast<char>(c));
	}
	scriptP = p;
	out.StripLeading(' ');
	out.StripTrailing(' ');
	return out.Text();
}

// Reads the opening brace of a braced section into out; 0 with out empty
// when there is none.
static int ReadOpeningBrace(axLexer &lexer, axStr &out) {
	out.Empty();
	axToken t;
	if (!lexer.ReadToken(&t)) {
		lexer.Error("couldn't find expected '%s'", "{");
		return 0;
	}
	if (t != "{") {
		lexer.Error("expected '%s' but found '%s'", "{", t.Text());
		return 0;
	}
	out = "{";
	return 1;
}

const char *axLexer::ParseBracedSectionExact(axStr &out, int tabs) {
	if (!ReadOpeningBrace(*this, out)) {
		return out.Text();
	}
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
			indent--;
		}
		if (c == '\n' && layout) {
			out.Append('\n');
			skipping = true;
			continue;
		}
		if (skipping && (c == ' ' || c == '\t')) {
			continue;
		}
		if (skipping && indent > 0) {
			for (int i = 0; i < indent; i++) {
				out.Append('\t');
			}
		}
		out.Append(static_cast<char>(c));
		skipping = false;
	}
	scriptP = p;
	return out.Text();
}

const char *axLexer::ParseBracedSection(axStr &out) {
	if (!ReadOpeningBrace(*this, out)) {
		return out.Text();
	}
	int depth = 1;
	axToken t;
	do {
		if (!ReadToken(&t)) {
			Error("missing closing brace");
			return out.Text();
		}
		for (int i = 0; i < t.linesCrossed; i++) {
			out += "\r\n";
		}
		if (t.type == TOKEN_PUNCTUATION) {
			if (t[0] == '{') {
				depth++;
			} else if (t[0] == '}') {
				depth--;
			}
		}
		if (t.type == TOKEN_STRING) {
			out += "\"";
			out += t;
			out += "\"";
		} else {
			out += t;
		}
		out += " ";
	} while (depth > 0);
	return out.Text();
}

const char *axLexer::ParseRestOfLine(axStr &out) {
	out.Empty();
	axToken t;
	while (ReadToken(&t)) {
		if (t.linesCrossed > 0) {
			Rewind();
			break;
		}
		if (out.Length() > 0) {
			out += " ";
		}
		out += t;
	}
	return out.Text();
}
