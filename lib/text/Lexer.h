// axLexer, the tokenizer of every text the engine reads, with its flags,
// punctuation and error.
#ifndef VORN3_LIB_TEXT_LEXER_H
#define VORN3_LIB_TEXT_LEXER_H

#include <cstdarg>
#include <cstdint>

#include "lib/core/Exception.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/Token.h"

// Lexer flags.
const int LEXER_QUIET_ERRORS = 0x1;
const int LEXER_QUIET_WARNINGS = 0x2;
const int LEXER_ERRORS_AS_WARNINGS = 0x4;
const int LEXER_NO_STRING_JOIN = 0x8;
const int LEXER_RAW_BACKSLASH = 0x10;
const int LEXER_NO_DOLLAR_DIRECTIVES = 0x20;
const int LEXER_SKIP_ANGLE_INCLUDES = 0x40;
const int LEXER_PATH_NAMES = 0x80;
const int LEXER_DIGIT_START_NAMES = 0x100;
const int LEXER_IP_ADDRESSES = 0x200;
const int LEXER_FLOAT_SPECIALS = 0x400;
const int LEXER_LONG_LITERALS = 0x800;
const int LEXER_BACKSLASH_JOIN = 0x1000;
const int LEXER_WORDS_ONLY = 0x2000;
// "\uXXXX" in strings, surrogate pairs included, is decoded to UTF-8 (the
// JSON reader's strings).
const int LEXER_UNICODE_ESCAPES = 0x4000;
// Errors are thrown to the caller as axLexerError instead of raising the
// engine's error, which would stop the running game before the caller could
// report them as its own (the script compiler).
const int LEXER_THROW_ERRORS = 0x8000;
// With LEXER_RAW_BACKSLASH, a backslash still escapes the string's quote, a
// backslash and a line break; before anything else it stays a plain byte
// (the level source's key/values, which the map writer escapes so).
const int LEXER_MAP_ESCAPES = 0x10000;

// A lexer's error under LEXER_THROW_ERRORS: the message, and the file and
// line the lexer stood at. The texts live in fixed arrays, as the base
// exception's, and longer ones are cut.
class axLexerError : public axException {
public:
	static const int MAX_FILE_LEN = 256;

	axLexerError(const char *message, const char *fileName, int lineNumber);

	const char *GetFile() const { return file; }
	int GetLine() const { return line; }

private:
	char file[MAX_FILE_LEN];
	int line;
};

// One entry of a punctuation table; a table ends with an entry whose text is null.
struct axPunctuation {
	const char *p;
	int n;
};

// Numbers of the default punctuation table.
const int P_RSHIFT_ASSIGN = 1;
const int P_LSHIFT_ASSIGN = 2;
const int P_PARMS = 3;
const int P_PRECOMPMERGE = 4;
const int P_LOGIC_AND = 5;
const int P_LOGIC_OR = 6;
const int P_LOGIC_GEQ = 7;
const int P_LOGIC_LEQ = 8;
const int P_LOGIC_EQ = 9;
const int P_LOGIC_UNEQ = 10;
const int P_MUL_ASSIGN = 11;
const int P_DIV_ASSIGN = 12;
const int P_MOD_ASSIGN = 13;
const int P_ADD_ASSIGN = 14;
const int P_SUB_ASSIGN = 15;
const int P_INC = 16;
const int P_DEC = 17;
const int P_BIN_AND_ASSIGN = 18;
const int P_BIN_OR_ASSIGN = 19;
const int P_BIN_XOR_ASSIGN = 20;
const int P_RSHIFT = 21;
const int P_LSHIFT = 22;
const int P_POINTERREF = 23;
const int P_CPP1 = 24;
const int P_CPP2 = 25;
const int P_MUL = 26;
const int P_DIV = 27;
const int P_MOD = 28;
const int P_ADD = 29;
const int P_SUB = 30;
const int P_ASSIGN = 31;
const int P_BIN_AND = 32;
const int P_BIN_OR = 33;
const int P_BIN_XOR = 34;
const int P_BIN_NOT = 35;
const int P_LOGIC_NOT = 36;
const int P_LOGIC_GREATER = 37;
const int P_LOGIC_LESS = 38;
const int P_REF = 39;
const int P_COMMA = 40;
const int P_SEMICOLON = 41;
const int P_COLON = 42;
const int P_QUESTIONMARK = 43;
const int P_PARENTHESESOPEN = 44;
const int P_PARENTHESESCLOSE = 45;
const int P_BRACEOPEN = 46;
const int P_BRACECLOSE = 47;
const int P_SQBRACKETOPEN = 48;
const int P_SQBRACKETCLOSE = 49;
const int P_BACKSLASH = 50;
const int P_PRECOMP = 51;
const int P_DOLLAR = 52;

// The tokenizer of every text format: cuts a file or a memory text into
// tokens in place. A text ends at its first zero byte or at its length,
// whichever comes first, so a memory text need not be terminated.
class axLexer {
public:
	axLexer();
	explicit axLexer(int flags);
	axLexer(const char *filename, int flags = 0, bool OSPath = false);
	axLexer(const char *ptr, int length, const char *name, int flags = 0);
	~axLexer();
	axLexer(const axLexer &) = delete;
	axLexer &operator=(const axLexer &) = delete;

	// Loading; 1 when the text is loaded, 0 otherwise.
	int LoadFile(const char *filename, bool OSPath = false);
	// The buffer is read in place and must outlive the lexer's use of it.
	int LoadMemory(const char *ptr, int length, const char *name, int startLine = 1);
	void FreeSource();
	void Reset();
	int IsLoaded() const { return loaded; }

	// Scanning: 1 and the next token, or 0 at the end of the text or on an error.
	int ReadToken(axToken *token);
	void unreadToken(const axToken *token);

	// Expecting and testing tokens.
	int ExpectTokenString(const char *string);
	int ExpectTokenType(int type, int subtype, axToken *token);
	int ExpectAnyToken(axToken *token);
	int CheckTokenString(const char *string);
	int CheckTokenType(int type, int subtype, axToken *token);
	int PeekTokenString(const char *string);
	int PeekTokenType(int type, axToken *token);
	int ReadTokenOnLine(axToken *token);

	// Skipping.
	int SkipUntilString(const char *string);
	int SkipRestOfLine();
	int SkipBracedSection(bool parseFirstBrace = true);

	// Numbers.
	int ParseInt();
	bool ParseBool();
	float ParseFloat(bool *errorFlag = nullptr);
	int Parse1DMatrix(int x, float *m);
	int Parse2DMatrix(int y, int x, float *m);
	int Parse3DMatrix(int z, int y, int x, float *m);

	// Raw text; the results point at the text of out. With tabs of 0 or
	// more a braced section's lines are indented by their nesting depth,
	// with at most 64 tabs.
	const char *ReadRestOfLine(axStr &out);
	const char *ParseBracedSectionExact(axStr &out, int tabs = -1);
	const char *ParseBracedSection(axStr &out);
	const char *ParseRestOfLine(axStr &out);

	// Punctuation; none selects the default table, which must (as every
	// table) outlive the lexers that use it.
	void SetPunctuations(const axPunctuation *table);
	const char *GetPunctuationFromId(int id) const;
	int GetPunctuationId(const char *text) const;

	// Reporting with the file name and line; both obey the quieting flags.
	void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	void VError(const char *fmt, va_list args) AX_PRINTF_LIKE(2, 0);
	void VWarning(const char *fmt, va_list args) AX_PRINTF_LIKE(2, 0);
	bool HadError() const { return hadError; }
	// The text of the latest error, without the file and line; a reader that
	// refuses its input after errors made warnings can still say why.
	const char *GetLastError() const { return lastError.Text(); }

	const char *GetFileName() const { return filename.Text(); }
	// Names the text in the messages from here on: a reader that loaded a
	// game file names it by its game path rather than the machine's.
	void SetFileName(const char *name) { filename = name; }
	int GetFileTime() const { return fileTime; }
	int GetLineNum() const { return line; }
	void SetLineNum(int newLine) { line = newLine; }
	int GetFlags() const { return flags; }
	void SetFlags(int newFlags) { flags = newFlags; }
	int AtEnd() const { return scriptP >= endP; }
	int LinesSinceLastToken() const { return line - lastLine; }
	int GetLastWhiteSpace(axStr &out) const;
	int WhiteSpaceStartOffset() const { return static_cast<int>(whiteSpaceStartP - buffer); }
	int WhiteSpaceEndOffset() const { return static_cast<int>(whiteSpaceEndP - buffer); }
	// Where the next byte would be read; the parser's text marker uses it.
	const char *ReadPosition() const { return scriptP; }
	const char *TextStart() const { return buffer; }
	const char *TextEnd() const { return endP; }
	// Whether a token given back waits to be read again.
	bool HasUnreadToken() const { return tokenAvailable != 0; }
	// Goes on at p, within the text, past what a caller read itself, which
	// crossed that many lines.
	void SkipScanned(const char *p, int lines) {
		lastFromSaved = false;
		lastScriptP = scriptP;
		lastLine = line;
		scriptP = p;
		line += lines;
	}

	// The link the preprocessing parser chains its sources with.
	axLexer *GetIncluder() const { return next; }
	void SetIncluder(axLexer *includer) { next = includer; }

	// Folder put in front of relative file names by every later LoadFile.
	static void SetRootFolder(const char *path);

private:
	int loaded;
	axStr filename;
	int allocated;
	const char *buffer;
	const char *scriptP;
	const char *endP;
	const char *lastScriptP;
	const char *whiteSpaceStartP;
	const char *whiteSpaceEndP;
	int32_t fileTime;
	int length;
	int line;
	int lastLine;
	int tokenAvailable;
	// The latest ReadToken returned the saved token, so undoing it saves it again.
	bool lastFromSaved;
	int flags;
	const axPunctuation *punctuations;
	int *punctuationTable;
	int *nextPunctuation;
	axToken token;
	axLexer *next;
	bool hadError;
	axStr lastError;

	void Init(int flags);
	void CreatePunctuationTable(const axPunctuation *table);
	void FreePunctuationTable();
	// The byte at p, or 0 at the end of the text.
	int At(const char *p) const { return p < endP ? static_cast<unsigned char>(*p) : 0; }
	// Undoes the latest ReadToken.
	void Rewind() {
		if (lastFromSaved) {
			tokenAvailable = 1;
		} else {
			scriptP = lastScriptP;
			line = lastLine;
		}
	}
	// How the shared reading operations undo a token they refuse.
	auto Rewinder() {
		return [this](const axToken &) { Rewind(); };
	}

	int ReadWhiteSpace();
	int ReadEscapeCharacter(char *ch);
	// The read position on the backslash of "\u"; the UTF-8 bytes go to out.
	int ReadUnicodeEscape(axToken *out);
	int ReadString(axToken *token, int quote);
	int ReadName(axToken *token);
	int ReadNumber(axToken *token);
	int ReadPunctuation(axToken *token);
	const char *ReadIntegerSuffix(const char *p, axToken *token);
	const char *ReadFloatSuffix(const char *p, axToken *token);
};

// The default punctuation table.
extern const axPunctuation axDefaultPunctuations[];

// The text of the first entry of the table with the number, or "unknown
// punctuation"; the number of the first entry with exactly the text, or 0.
const char *FindPunctuationText(const axPunctuation *table, int id);
int FindPunctuationId(const axPunctuation *table, const char *text);

#endif
