// The library's printers, flushed after each text.
#ifndef VORN3_PORT_VITREO_LIBPRINT_H
#define VORN3_PORT_VITREO_LIBPRINT_H

#include <cstdint>

#include "port/system/Graphics.h"

// The library's printers, to standard output, flushed after each text.

namespace vitreo {

// Formats into 1024 bytes (longer text is cut) and prints it.
void printAndFlush(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same with a line end after the text.
void printLineAndFlush(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The label and the value on a line, once while egldebug is set and once
// more while gludebug is.
void printDebugValue(const char *label, int32_t value);
// A null text prints as an empty one.
const char *textOrEmpty(const char *text);

// An assertion of the library that failed: named on standard error by its
// source and expression, then the program is aborted.
[[noreturn]] void assertionFailed(const char *source, const char *expression);

// Draws the text into the bitmap at (x, y), pen 1 only, when the frame-time
// overlay is on.
void drawOverlayText(aos::bitMap_t *map, int32_t x, int32_t y, const char *format, ...)
	__attribute__((format(printf, 4, 5)));

}

#endif
