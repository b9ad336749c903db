// The float formatting of the text files the engine writes.
#ifndef VORN3_LIB_TEXT_FLOATSTRING_H
#define VORN3_LIB_TEXT_FLOATSTRING_H

#include <cstdarg>

#include "lib/core/Lib.h"
#include "lib/core/Str.h"

// The formatting of the text files the engine writes (maps, language
// tables): printf-like, but a plain "%f", "%e" or "%g" is written with up to
// ten decimals and without trailing zeros or point (64, 0.5, -0.25), and the
// backslash escapes \t, \v, \n and \\ written inside the format itself become
// the tab, vertical tab, line break and backslash. Arguments are copied as
// they are. A conversion letter printf does not know, or any other escape,
// is the common object's Error and nothing is written. The text grows as
// needed, so values of any length are written whole. Returns the length of out.
int FormatFloatString(axStr &out, const char *format, va_list args) AX_PRINTF_LIKE(2, 0);

#endif
