// Gathering redirected prints into the caller's buffer and handing them to
// its flush in pieces that fit.
#include "lib/core/PrintRedirect.h"

#include <cstring>

// Print gathers text between Start and End, which flushes the rest; a refused Start leaves an
// earlier redirection running.
void axPrintRedirect::Start(char *to, int toSize, flush_t onFlush) {
	if (!to || toSize < 2 || !onFlush) {
		return;
	}
	buffer = to;
	size = toSize;
	used = 0;
	flush = onFlush;
	buffer[0] = '\0';
}

void axPrintRedirect::End() {
	if (buffer && used) {
		flush(buffer);
	}
	buffer = nullptr;
	size = 0;
	used = 0;
	flush = nullptr;
}

bool axPrintRedirect::Print(const char *text) {
	if (!buffer) {
		return false;
	}
	size_t length = std::strlen(text);
	// With size 8 and 5 gathered, 3 more flush first: the terminator needs a byte.
	if (used + length >= static_cast<size_t>(size) && used) {
		flush(buffer);
		buffer[0] = '\0';
		used = 0;
	}
	const size_t piece = static_cast<size_t>(size - 1);
	// Text this long has already forced used to 0, so pieces may overwrite the front.
	while (length > piece) {
		std::memcpy(buffer, text, piece);
		buffer[piece] = '\0';
		flush(buffer);
		buffer[0] = '\0';
		text += piece;
		length -= piece;
	}
	// The extra byte copies the terminator flush relies on.
	std::memcpy(buffer + used, text, length + 1);
	used += static_cast<int>(length);
	return true;
}
