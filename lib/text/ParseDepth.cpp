// The nesting count of the recursive parsers.
#include "lib/text/ParseDepth.h"

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/text/Lexer.h"

// Counts the guards now alive across all parsers; a refused guard has raised the count too, so the
// decrement in each destructor keeps it balanced.
int axParseDepth::depth = 0;

axParseDepth::axParseDepth(const char *fileName, int line) : refused(++depth > MAX_PARSE_DEPTH) {
	if (refused) {
		axLib::common->Printf("file %s, line %d: nested more than %d levels deep\n", fileName, line, MAX_PARSE_DEPTH);
	}
}

axParseDepth::axParseDepth(const axLexer &src) : axParseDepth(src.GetFileName(), src.GetLineNum()) {}
