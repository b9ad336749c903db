// axParseDepth, the guard against text that nests too deep.
#ifndef VORN3_LIB_TEXT_PARSEDEPTH_H
#define VORN3_LIB_TEXT_PARSEDEPTH_H

class axLexer;

// The nesting of the parsers that recurse as deep as their text nests:
// material expressions and their table indexes, image programs, and
// declarations whose parse reaches another declaration (an entityDef's
// parents). Each level holds one guard while it parses; the levels of all of
// them together are counted, and one past MAX_PARSE_DEPTH is refused with the
// file and line, well below what the stack holds on every build. Parsing is
// done by one thread at a time, as the parsers' other state assumes.
class axParseDepth {
public:
	static constexpr int MAX_PARSE_DEPTH = 128;

	axParseDepth(const char *fileName, int line);
	explicit axParseDepth(const axLexer &src);
	~axParseDepth() { depth--; }
	axParseDepth(const axParseDepth &) = delete;
	axParseDepth &operator=(const axParseDepth &) = delete;

	// Whether this level is one too deep; its refusal has been printed.
	bool Refused() const { return refused; }

private:
	static int depth;
	bool refused;
};

#endif
