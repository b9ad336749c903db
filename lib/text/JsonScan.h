// axJsonScanner, the fast path of the JSON reader.
#ifndef VORN3_LIB_TEXT_JSONSCAN_H
#define VORN3_LIB_TEXT_JSONSCAN_H

#include <vector>

#include "lib/text/JsonValue.h"

// The reader's fast path: scans the bytes of a document directly and builds
// its tree in one arena, gathering each container's members and elements
// first so that every container is allocated once at its final size. It
// takes only the plain form of JSON and declines anything else (errors,
// comments, joined strings, escapes it does not decode, numbers in other
// notations); the reader then reads the whole text again with the lexer,
// which gives the messages. What it accepts, it reads into the tree the
// lexer would build.
class axJsonScanner {
public:
	axJsonScanner(const char *start, const char *end);
	~axJsonScanner();
	axJsonScanner(const axJsonScanner &) = delete;
	axJsonScanner &operator=(const axJsonScanner &) = delete;

	// The root object or array into value, which must be null; false with
	// value untouched when the scanner declines.
	bool ReadRoot(JSONValue &value);
	// Just past the root, and the lines it crossed.
	const char *Position() const { return p; }
	int Lines() const { return lines; }

private:
	struct Member {
		// Terminated, in the arena.
		const char *name;
		int hash;
		JSONValue value;
	};
	// A name already copied into the arena.
	struct knownName_t {
		const char *text;
		int length;
		int hash;
	};
	static const int NUM_KNOWN_NAMES = 256;

	const char *p;
	const char *const end;
	// Just past the last byte that is not a digit, not a blank, not a byte
	// of a string's plain run: a run of digits, of blanks or of a string's
	// plain bytes that starts before its limit ends there, so it is scanned
	// without a bound.
	const char *const digitsLimit;
	const char *const blanksLimit;
	const char *const plainLimit;
	int lines;
	// The tree's payloads until the root takes it over.
	JSONArena *arena;
	// The pending elements and members of the open containers, innermost
	// last.
	std::vector<JSONValue> elements;
	std::vector<Member> members;
	// The decoded text of the last string with escapes.
	std::vector<char> text;
	knownName_t knownNames[NUM_KNOWN_NAMES] = {};

	// Skips blanks; false at the end of the text or on a byte the lexer
	// would read otherwise (a comment, a control byte).
	bool SkipBlanks();
	// After a member or element: on the container's closing byte, or past
	// the comma and the blanks after it.
	bool NextItem(char close, bool &closed);
	// A container is read apart, since reading it grows the pending lists;
	// anything else is read in place, as a record written piece by piece
	// and then copied whole makes the copy wait for the pieces.
	bool IsContainer() const { return *p == '{' || *p == '['; }
	bool ReadValue(JSONValue &out, int depth);
	// ReadValue for what is not a container, numbers (most values) taken
	// straight to their reader.
	inline bool ReadScalar(JSONValue &out, int depth);
	bool ReadObject(JSONValue &out, int depth);
	bool ReadArray(JSONValue &out, int depth);
	// The name's copy in the arena, shared by the objects that use it, and
	// its hash. This, ReadScalar and ReadNumber run for most items, so
	// they are inline.
	inline const char *Intern(const char *name, int length, int &hash);
	// A name not met before, copied into the arena and kept in its slot.
	const char *InternNew(knownName_t &known, const char *name, int length, int &hash);
	// Room in the arena for a container's payload; the root's also holds the arena.
	void *AllocPayload(size_t bytes, int depth);
	// The decoded text of a string from its opening quote: in place when it
	// holds no escape, otherwise in text. The blanks after it are skipped.
	bool ReadString(const char *&start, int &length);
	// The escape at p into text.
	bool ReadEscape();
	// A number of at most eighteen digits without an exponent is read
	// here; any other goes to ReadNumberInFull, which reads every form.
	inline bool ReadNumber(JSONValue &out);
	bool ReadNumberInFull(JSONValue &out);
	bool ReadWord(const char *word, int length);
	// Whether the byte after a number or a word ends it as the lexer would.
	bool AtDelimiter() const;
};

#endif
