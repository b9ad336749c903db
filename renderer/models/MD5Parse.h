#ifndef VORN3_RENDERER_MODELS_MD5PARSE_H
#define VORN3_RENDERER_MODELS_MD5PARSE_H

#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"

// The md5mesh reader's lexer. A malformed file prints its message, with the
// file name and line, through the common object's Printf and throws
// axMD5ParseError, so the load falls back to the default box instead of
// stopping the engine.
class axMD5Parse {
public:
	struct axMD5ParseError {};

	axMD5Parse();
	bool LoadFile(const char *fileName) { return lexer.LoadFile(fileName) != 0; }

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

private:
	void CheckLexer();

	axLexer lexer;
};

#endif
