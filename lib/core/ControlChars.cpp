// The control characters taken out of a text.
#include "lib/core/ControlChars.h"

namespace {
bool IsControl(char c) {
	// Unsigned, so bytes from 0x80 up are kept where a signed char would compare below the space.
	const unsigned char byte = static_cast<unsigned char>(c);
	return byte < ' ' || byte == 0x7f;
}
}

void axControlChars::Remove(char *text) {
	if (!text) {
		return;
	}
	// Never runs ahead of text, so no unread character is overwritten.
	char *out = text;
	for (; *text; text++) {
		if (!IsControl(*text)) {
			*out++ = *text;
		}
	}
	*out = '\0';
}

bool axControlChars::Present(const char *text) {
	// A null text gives false, like an empty one.
	for (; text && *text; text++) {
		if (IsControl(*text)) {
			return true;
		}
	}
	return false;
}
