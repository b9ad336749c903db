// Splitting a command line into words and joining them back into text.
#include "lib/text/CmdArgs.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"

namespace {

// Splits a command line into words and joins words back into text. An axCmdArgs packs its words
// one after another into its own buffer, each with a terminator, and argv points into that buffer.
// TokenizeString fills it from lexer tokens, AppendArg adds a word at the end found by Used, and
// Args joins a range of words into a static buffer. Text that does not fit is dropped at a word
// boundary, never cut inside a word.
constexpr int TOKENIZE_FLAGS = LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH |
							   LEXER_PATH_NAMES | LEXER_IP_ADDRESSES;
// Stops the build if the flag list or the value of a flag changes, since either could split
// command lines differently.
static_assert(TOKENIZE_FLAGS == 0x29B, "the command line's lexer flags");

// Appends bytes to a fixed buffer while they fit, keeping room for reserve
// more bytes and the terminator.
class axBoundedText {
public:
	axBoundedText(char *buffer, int size) : buffer(buffer), size(size), length(0) { buffer[0] = '\0'; }
	int Room(int reserve) const { return size - 1 - reserve - length; }
	// Does not check the space itself; the caller has to compare n with Room first.
	void Append(const char *text, int n) {
		std::memcpy(buffer + length, text, static_cast<size_t>(n));
		length += n;
		buffer[length] = '\0';
	}

private:
	char *buffer;
	int size;
	int length;
};

}

axCmdArgs &axCmdArgs::operator=(const axCmdArgs &other) {
	if (this != &other) {
		argc = other.argc;
		std::memcpy(tokenized, other.tokenized, sizeof(tokenized));
		for (int i = 0; i < argc; i++) {
			// Each pointer is rebuilt from its offset. A plain copy of argv would leave the words
			// pointing into the other object's buffer.
			argv[i] = tokenized + (other.argv[i] - other.tokenized);
		}
	}
	return *this;
}

int axCmdArgs::Used() const {
	if (argc == 0) {
		return 0;
	}
	const char *last = argv[argc - 1];
	// The last word ends the used part: for "map" and "e1" it starts at 4, so 4 + 2 + 1 = 7 bytes
	// are used.
	return static_cast<int>(last - tokenized) + static_cast<int>(std::strlen(last)) + 1;
}

void axCmdArgs::TokenizeString(const char *text, bool keepAsStrings, bool expandVariables) {
	argc = 0;
	if (!text) {
		return;
	}
	axLexer lex(TOKENIZE_FLAGS | (keepAsStrings ? LEXER_WORDS_ONLY : 0));
	lex.LoadMemory(text, static_cast<int>(std::strlen(text)), "axCmdSystemLocal::TokenizeString", 1);

	int used = 0;
	axToken token;
	axToken number;
	while (argc < MAX_COMMAND_ARGS && lex.ReadToken(&token)) {
		// Joins a minus and the number after it, so that "- 5" or "-5" becomes one argument.
		if (!keepAsStrings && token == "-" && lex.CheckTokenType(TOKEN_NUMBER, 0, &number)) {
			token.Append(number);
		}
		if (expandVariables && token == "$") {
			// A "$" at the end of the text has no name to look up, so parsing ends and the "$" is
			// dropped.
			if (!lex.ReadToken(&token)) {
				break;
			}
			const char *value = axLib::cvarSystem ? axLib::cvarSystem->GetCVarString(token.Text()) : "<unknown>";
			token = value ? value : "";
		}
		const int length = token.Length();
		// The terminator counts too. A word that does not fit ends the parsing, and the words
		// before it stay valid.
		if (used + length + 1 > MAX_COMMAND_STRING) {
			break;
		}
		argv[argc++] = tokenized + used;
		std::memcpy(tokenized + used, token.Text(), static_cast<size_t>(length) + 1);
		used += length + 1;
	}
}

// The result lives in a static buffer and holds only until the next call on any object. With no
// arguments the text is empty, or a pair of quotes when escaped.
const char *axCmdArgs::Args(int start, int end, bool escapeArgs) const {
	static char cmdArgs[MAX_COMMAND_STRING];
	if (end < 0 || end >= argc) {
		end = argc - 1;
	}
	if (start < 0) {
		start = 0;
	}
	axBoundedText out(cmdArgs, sizeof(cmdArgs));
	if (escapeArgs) {
		out.Append("\"", 1);
	}
	// An escaped text keeps room for its closing quote.
	const int reserve = escapeArgs ? 1 : 0;
	for (int i = start; i <= end; i++) {
		const char *arg = argv[i];
		int need = static_cast<int>(std::strlen(arg));
		if (escapeArgs) {
			for (const char *c = arg; *c; c++) {
				// Each backslash is written twice, so it needs a second byte: a\b takes 4.
				need += *c == '\\';
			}
		}
		// Escaped words are parted by three characters: closing quote, space, opening quote.
		const int separator = i == start ? 0 : escapeArgs ? 3 : 1;
		if (separator + need > out.Room(reserve)) {
			break;
		}
		if (separator) {
			out.Append(escapeArgs ? "\" \"" : " ", separator);
		}
		if (!escapeArgs) {
			out.Append(arg, need);
			continue;
		}
		for (const char *c = arg; *c; c++) {
			out.Append(c, 1);
			if (*c == '\\') {
				out.Append(c, 1);
			}
		}
	}
	if (escapeArgs) {
		out.Append("\"", 1);
	}
	return cmdArgs;
}

void axCmdArgs::AppendArg(const char *text) {
	if (!text) {
		text = "";
	}
	const int length = static_cast<int>(std::strlen(text));
	// Taken before argc grows, because Used measures up to the last argument.
	const int used = Used();
	// With the list or the buffer full, the call leaves the arguments unchanged and reports
	// nothing.
	if (argc >= MAX_COMMAND_ARGS || used + length + 1 > MAX_COMMAND_STRING) {
		return;
	}
	argv[argc++] = tokenized + used;
	std::memcpy(tokenized + used, text, static_cast<size_t>(length) + 1);
}
