// The token streams of texts the parser reads, and the messages reading gave.
#ifndef VORN3_TESTS_LIB_TEXT_TOKENSTREAM_H
#define VORN3_TESTS_LIB_TEXT_TOKENSTREAM_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/text/Parser.h"
#include "tests/support/RecordingCommon.h"

// The texts of every token the parser still gives, separated by single
// blanks, strings in double quotes. A read that fails shows as "|" when
// reading goes on after it; two failures in a row end the stream.
inline std::string TokenStream(axParser &parser) {
	std::string out;
	axToken token;
	bool failed = false;
	for (;;) {
		if (!parser.ReadToken(&token)) {
			if (failed) {
				return out;
			}
			failed = true;
			continue;
		}
		if (!out.empty()) {
			out += ' ';
		}
		if (failed) {
			out += "| ";
		}
		failed = false;
		if (token.type == TOKEN_STRING) {
			out += '"' + std::string(token.Text()) + '"';
		} else {
			out += token.Text();
		}
	}
}

// The token stream of a text in memory.
inline std::string Preprocess(const std::string &text, int flags = 0) {
	axParser parser(text.data(), static_cast<int>(text.size()), "test", flags);
	return TokenStream(parser);
}

// What reading a text gave: the token stream, and every message, errors
// coming as warnings so that reading goes on past them.
struct axPreprocessed {
	std::string stream;
	std::vector<std::string> messages;
};

inline axPreprocessed PreprocessReporting(const std::string &text, int flags = 0) {
	axCommonRecording common;
	axParser parser(text.data(), static_cast<int>(text.size()), "test", flags | LEXER_ERRORS_AS_WARNINGS);
	axPreprocessed result;
	result.stream = TokenStream(parser);
	result.messages = common->warnings;
	return result;
}

// A text and what reading it must give.
struct axPreprocessCase {
	const char *text;
	const char *stream;
	std::vector<std::string> messages;
};

template <size_t N> void ExpectPreprocessed(const axPreprocessCase (&cases)[N], int flags = 0) {
	for (const axPreprocessCase &c : cases) {
		SCOPED_TRACE(c.text);
		const axPreprocessed result = PreprocessReporting(c.text, flags);
		EXPECT_EQ(c.stream, result.stream);
		EXPECT_EQ(c.messages, result.messages);
	}
}

#endif
