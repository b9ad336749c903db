// axPrintRedirect, prints gathered into a buffer instead of the console.
#ifndef VORN3_LIB_CORE_PRINTREDIRECT_H
#define VORN3_LIB_CORE_PRINTREDIRECT_H

// Prints gathered into a caller's buffer instead of the console, handed to
// the caller's flush in pieces: whenever the next text would not fit beside
// what is gathered, and at the end. A text longer than the buffer goes out
// in pieces of the buffer's size less its terminator, in order, so nothing
// is cut and the buffer is never overrun.
class axPrintRedirect {
public:
	typedef void (*flush_t)(const char *text);

	// A buffer of at least 2 bytes and a flush, or nothing is redirected.
	void Start(char *buffer, int size, flush_t flush);
	// Flushes what is gathered and stops.
	void End();
	bool Active() const { return buffer != nullptr; }
	// Gathers the text; false when nothing is redirected.
	bool Print(const char *text);

private:
	char *buffer = nullptr;
	int size = 0;
	int used = 0;
	flush_t flush = nullptr;
};

#endif
