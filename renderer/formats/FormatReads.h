#ifndef VORN3_RENDERER_FORMATS_FORMATREADS_H
#define VORN3_RENDERER_FORMATS_FORMATREADS_H

#include "framework/File.h"

// Consecutive little-endian floats of a binary format, each through the
// file's typed read.
inline void R_ReadFloats(axFile *file, float *values, int count) {
	for (int i = 0; i < count; i++) {
		file->ReadFloat(values[i]);
	}
}

#endif
