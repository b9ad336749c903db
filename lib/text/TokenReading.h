// The reading operations the lexer and the parser share.
#ifndef VORN3_LIB_TEXT_TOKENREADING_H
#define VORN3_LIB_TEXT_TOKENREADING_H

#include "lib/core/Str.h"
#include "lib/text/Token.h"

// The reading operations that the lexer and the parser share, over any
// reader with ReadToken, Error, Warning and ParseFloat. Where a refused token
// must be given back, the caller says how: the lexer rewinds, the parser
// pushes the token back.
namespace axTokenReading {

// Lines of a section rebuilt with indentation take at most this many tabs,
// so that deep nesting writes no more than the text is long times this.
constexpr int MAX_SECTION_INDENT = 64;

template <class Reader> int ExpectTokenString(Reader &r, const char *string) {
	axToken token;
	if (!r.ReadToken(&token)) {
		r.Error("couldn't find expected '%s'", string);
		return 0;
	}
	if (token != string) {
		r.Error("expected '%s' but found '%s'", string, token.Text());
		return 0;
	}
	return 1;
}

// punctuationText(id) names the punctuation asked for.
template <class Reader, class PunctuationText>
int ExpectTokenType(Reader &r, int type, int subtype, axToken *token, PunctuationText punctuationText) {
	if (!r.ReadToken(token)) {
		r.Error("couldn't read expected token");
		return 0;
	}
	if (token->type != type) {
		r.Error("expected a %s but found '%s'", axToken::TypeName(type), token->Text());
		return 0;
	}
	if (token->type == TOKEN_NUMBER) {
		if ((token->subtype & subtype) != subtype) {
			axStr words;
			axToken::DescribeNumberSubtype(subtype, words);
			r.Error("expected %s but found '%s'", words.Text(), token->Text());
			return 0;
		}
	} else if (token->type == TOKEN_PUNCTUATION) {
		if (subtype < 0) {
			r.Error("BUG: wrong punctuation subtype");
			return 0;
		}
		if (token->subtype != subtype) {
			r.Error("expected '%s' but found '%s'", punctuationText(subtype), token->Text());
			return 0;
		}
	}
	return 1;
}

template <class Reader> int ExpectAnyToken(Reader &r, axToken *token) {
	if (!r.ReadToken(token)) {
		r.Error("couldn't read expected token");
		return 0;
	}
	return 1;
}

template <class Reader, class Refuse> int CheckTokenString(Reader &r, const char *string, Refuse refuse) {
	axToken token;
	if (!r.ReadToken(&token)) {
		return 0;
	}
	if (token == string) {
		return 1;
	}
	refuse(token);
	return 0;
}

template <class Reader, class Refuse> int CheckTokenType(Reader &r, int type, int subtype, axToken *out, Refuse refuse) {
	axToken token;
	if (!r.ReadToken(&token)) {
		return 0;
	}
	if (token.type == type && (token.subtype & subtype) == subtype) {
		*out = token;
		return 1;
	}
	refuse(token);
	return 0;
}

template <class Reader> int SkipUntilString(Reader &r, const char *string) {
	axToken token;
	while (r.ReadToken(&token)) {
		if (token == string) {
			return 1;
		}
	}
	return 0;
}

template <class Reader, class Refuse> int SkipRestOfLine(Reader &r, Refuse refuse) {
	axToken token;
	while (r.ReadToken(&token)) {
		if (token.linesCrossed > 0) {
			refuse(token);
			return 1;
		}
	}
	return 0;
}

template <class Reader> int SkipBracedSection(Reader &r, bool parseFirstBrace) {
	int depth = parseFirstBrace ? 0 : 1;
	axToken token;
	do {
		if (!r.ReadToken(&token)) {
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

template <class Reader> int ParseInt(Reader &r) {
	axToken token;
	if (!r.ReadToken(&token)) {
		r.Error("couldn't read expected integer");
		return 0;
	}
	if (token.type == TOKEN_PUNCTUATION && token == "-") {
		r.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &token);
		return token.type == TOKEN_NUMBER ? static_cast<int>(0u - token.UnsignedIntValue()) : 0;
	}
	if (token.type != TOKEN_NUMBER) {
		r.Error("expected integer value, found '%s'", token.Text());
		return 0;
	}
	return token.IntValue();
}

template <class Reader> bool ParseBool(Reader &r) {
	axToken token;
	if (!r.ExpectTokenType(TOKEN_NUMBER, 0, &token)) {
		r.Error("couldn't read expected boolean");
		return false;
	}
	return token.IntValue() != 0;
}

// With an error flag its own failures are warnings and set the flag.
template <class Reader> float ParseFloat(Reader &r, bool *errorFlag) {
	if (errorFlag) {
		*errorFlag = false;
	}
	axToken token;
	if (!r.ReadToken(&token)) {
		if (errorFlag) {
			r.Warning("couldn't read expected floating point number");
			*errorFlag = true;
		} else {
			r.Error("couldn't read expected floating point number");
		}
		return 0.0f;
	}
	if (token.type == TOKEN_PUNCTUATION && token == "-") {
		r.ExpectTokenType(TOKEN_NUMBER, 0, &token);
		return token.type == TOKEN_NUMBER ? -axToken::RoundToFloat(token.FloatValue()) : 0.0f;
	}
	if (token.type != TOKEN_NUMBER) {
		if (errorFlag) {
			r.Warning("expected float value, found '%s'", token.Text());
			*errorFlag = true;
		} else {
			r.Error("expected float value, found '%s'", token.Text());
		}
		return 0.0f;
	}
	return axToken::RoundToFloat(token.FloatValue());
}

// A value that fails is 0 and reading goes on; a missing parenthesis fails.
template <class Reader> int Parse1DMatrix(Reader &r, int x, float *m) {
	if (!ExpectTokenString(r, "(")) {
		return 0;
	}
	for (int i = 0; i < x; i++) {
		m[i] = r.ParseFloat();
	}
	return ExpectTokenString(r, ")");
}

template <class Reader> int Parse2DMatrix(Reader &r, int y, int x, float *m) {
	if (!ExpectTokenString(r, "(")) {
		return 0;
	}
	for (int i = 0; i < y; i++) {
		if (!Parse1DMatrix(r, x, m + i * x)) {
			return 0;
		}
	}
	return ExpectTokenString(r, ")");
}

template <class Reader> int Parse3DMatrix(Reader &r, int z, int y, int x, float *m) {
	if (!ExpectTokenString(r, "(")) {
		return 0;
	}
	for (int i = 0; i < z; i++) {
		if (!Parse2DMatrix(r, y, x, m + i * x * y)) {
			return 0;
		}
	}
	return ExpectTokenString(r, ")");
}

// The section rebuilt from its tokens; with tabs of 0 or more each line it
// starts is indented by the nesting depth.
template <class Reader> const char *ParseBracedSection(Reader &r, axStr &out, int tabs) {
	out.Empty();
	if (!ExpectTokenString(r, "{")) {
		return out.Text();
	}
	// Built with doubling growth, then copied once into out.
	axStr text = "{";
	auto add = [&text](const char *piece, int n) {
		text.GrowBy(n);
		text.Append(piece, n);
	};
	int depth = 1;
	const bool indent = tabs >= 0;
	axToken token;
	do {
		if (!r.ReadToken(&token)) {
			out = text;
			r.Error("missing closing brace");
			return out.Text();
		}
		for (int i = 0; i < token.linesCrossed; i++) {
			add("\r\n", 2);
		}
		if (indent && token.linesCrossed > 0) {
			const int count = token[0] == '}' && tabs > 0 ? tabs - 1 : tabs;
			for (int i = 0; i < count && i < MAX_SECTION_INDENT; i++) {
				add("\t", 1);
			}
		}
		if (token.type == TOKEN_PUNCTUATION) {
			if (token[0] == '{') {
				depth++;
				tabs += indent;
			} else if (token[0] == '}') {
				depth--;
				tabs -= indent;
			}
		}
		if (token.type == TOKEN_STRING) {
			add("\"", 1);
			text.GrowBy(token.Length());
			text.Append(token);
			add("\"", 1);
		} else {
			text.GrowBy(token.Length());
			text.Append(token);
		}
		add(" ", 1);
	} while (depth > 0);
	out = text;
	return out.Text();
}

template <class Reader, class Refuse> const char *ParseRestOfLine(Reader &r, axStr &out, Refuse refuse) {
	out.Empty();
	axToken token;
	while (r.ReadToken(&token)) {
		if (token.linesCrossed > 0) {
			refuse(token);
			break;
		}
		// Room grows by doubling: a line of many tokens stays linear.
		out.GrowBy(token.Length() + 1);
		if (out.Length() > 0) {
			out += " ";
		}
		out += token;
	}
	return out.Text();
}

}

#endif
