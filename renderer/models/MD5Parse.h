// The md5mesh reader's lexer and the error it throws.
#ifndef VORN3_RENDERER_MODELS_MD5PARSE_H
#define VORN3_RENDERER_MODELS_MD5PARSE_H

#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"
#include "renderer/formats/FormatReads.h"

// The md5mesh reader's lexer. A malformed file prints its message, with the
// file name and line, through the common object's Printf and throws
// axMD5ParseError, so the load falls back to the default box instead of
// stopping the engine.
class axMD5Parse {
public:
	struct axMD5ParseError {};

	// Flags added to the md5 lexer's own.
	explicit axMD5Parse(int extraFlags = 0);
	bool LoadFile(const char *fileName) { return R_LoadFormatText(lexer, fileName); }

	[[noreturn]] void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3);
	void ExpectTokenString(const char *text);
	bool CheckTokenString(const char *text);
	void ReadToken(axToken &token);
	int ParseInt();
	float ParseFloat();
	void Parse1DMatrix(int count, float *values);
	// A count that is not negative and could stand in the file, which holds
	// at least two characters per entry; "Invalid size: %d" otherwise.
	int ParseSize();
	// A count for a list: 0 for one not above 0; a count above the bytes
	// left in the text could not stand there and prints "%s: count %d too
	// large" before the parse is abandoned.
	int ParseCount();
	// The same refusal, naming count, for entries that need more room than
	// the bytes left in the text.
	void CheckRoom(long long entries, int count);

private:
	void CheckLexer();

	axLexer lexer;
};

#endif
