// axControlChars, the control characters of a text that came from a peer.
#ifndef VORN3_LIB_CORE_CONTROLCHARS_H
#define VORN3_LIB_CORE_CONTROLCHARS_H

// Line breaks, carriage returns and every other control character (below
// the space, and DEL): taken out of a name or a line from a peer, the text
// prints as one line of its own and moves no terminal. Colour escapes are
// printable characters and stay.
class axControlChars {
public:
	static void Remove(char *text);
	// Whether the text holds any of them.
	static bool Present(const char *text);
};

#endif
