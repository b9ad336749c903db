// Reads the model formats share: text into the lexer, little-endian values.
#ifndef VORN3_RENDERER_FORMATS_FORMATREADS_H
#define VORN3_RENDERER_FORMATS_FORMATREADS_H

#include <cstdint>
#include <cstring>

#include "framework/filesystem/File.h"
#include "lib/text/Lexer.h"

// A text format's file loaded into the lexer, whose messages then name it
// by the game path it was asked for, not by where it lies on the machine.
inline bool R_LoadFormatText(axLexer &lexer, const char *path) {
	if (!lexer.LoadFile(path)) {
		return false;
	}
	lexer.SetFileName(path);
	return true;
}

// Consecutive little-endian floats of a binary format, each through the
// file's typed read.
inline void R_ReadFloats(axFile *file, float *values, int count) {
	for (int i = 0; i < count; i++) {
		file->ReadFloat(values[i]);
	}
}

// Little-endian values in bytes that may be unaligned, on either byte order.
inline uint16_t R_LittleU16(const uint8_t *p) {
	return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t R_LittleU32(const uint8_t *p) {
	return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
		   (static_cast<uint32_t>(p[3]) << 24);
}

inline float R_LittleFloat(const uint8_t *p) {
	const uint32_t bits = R_LittleU32(p);
	float value;
	std::memcpy(&value, &bits, 4);
	return value;
}

#endif
