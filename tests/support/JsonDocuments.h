// Random JSON documents in the subset that our reader and a strict JSON parser both accept.
#ifndef VORN3_TESTS_SUPPORT_JSONDOCUMENTS_H
#define VORN3_TESTS_SUPPORT_JSONDOCUMENTS_H

#include <cstdint>
#include <random>
#include <string>

#include "lib/text/JsonValue.h"

// Random JSON documents in the subset that both our reader and a strict
// JSON parser accept: nesting, repeated member names, integers within 32
// bits, floats in every written form the lexer reads as one number (and the
// upper-case E before a negative exponent), strings with the escapes the
// lexer knows, \u escapes (surrogate pairs included) and raw UTF-8. With writerExact the floats are ones the writer
// prints back exactly and the reader reads again (sixty-fourths, and at
// most five significant digits before an upper-case negative exponent
// other than 8 and 9).
std::string RandomJsonDocument(std::mt19937 &random, bool writerExact);

// One line per node, depth first: "null", "bool 1", "int 5", "float <%.17g>",
// "str <hex bytes>", "array <count>", "object <count>" followed by each
// "key <hex bytes>" and its value. With formats a number is
// "number<numberFormat> <intValue> <floatValue's bits>".
std::string DumpJsonTree(const JSONValue &value, bool formats = false);

// A readable one-line form for expectations: numbers as kind(float|int)
// with the kinds int, float, exp and general, strings quoted with control
// characters as \u escapes.
std::string ShowJsonTree(const JSONValue &value);

#endif
