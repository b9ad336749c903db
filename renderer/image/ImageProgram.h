// Image programs: image names that are expressions over image files.
#ifndef VORN3_RENDERER_IMAGE_IMAGEPROGRAM_H
#define VORN3_RENDERER_IMAGE_IMAGEPROGRAM_H

#include <cstdint>

#include "renderer/image/Image.h"

class axLexer;

// Image programs: image names that are expressions of operations over image
// files ("heightmap( textures/a.tga, 4 )"). The canonical text rebuilt from
// the tokens is the image's name, so spacing does not matter.

// Parses the name as a program and loads it; no pixels when a file is
// missing or the program nests too deep. The time stamp starts at 0 and
// becomes the newest file's; the normal-map operations set depth to TD_BUMP.
void R_LoadProgramImage(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp,
	int *depth = nullptr);

// Reads one program from a material's lexer without loading anything; the
// canonical text stays valid until the next program is parsed. Null when the
// program nests too deep: the refusal is printed and the material defaults.
const char *SkipImageProgram(axLexer &src);

// The recursive parser; pic and timestamp both null parse only.
bool ParseImageProgramTerm(axLexer &src, uint8_t **pic, int *width, int *height, int32_t *timestamp, int *depth);

#endif
