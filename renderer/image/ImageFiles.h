// Reading and writing image files.
#ifndef VORN3_RENDERER_IMAGE_IMAGEFILES_H
#define VORN3_RENDERER_IMAGE_IMAGEFILES_H

#include <cstdint>

// Image files: TGA, BMP, PCX, JPEG and PNG are read into RGBA buffers (rows
// top to bottom, from R_StaticAlloc, freed by the caller with R_StaticFree);
// only TGA is written. With pic null only the file's time is fetched
// (-1: not found).

// Picks the reader by extension (".tga" added when there is none; a missing
// TGA falls back to ".jpg", then ".png"); makePowerOf2 resamples to
// power-of-two sizes, rounded down when image_roundDown is set.
void R_LoadImageFile(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp,
	bool makePowerOf2);

// Cube layout 2 is the camera layout (_forward, _back, ...); every other one
// the axis layout (_px, _nx, ...). False when a face is missing or the faces
// are not squares of one size; the faces loaded so far are freed then.
bool R_LoadCubeFaces(const char *baseName, int cubeLayout, uint8_t *pics[6], int *size, int32_t *timestamp);

// Turns six square camera pictures (forward, back, left, right, up, down)
// into the cube map's faces in place.
void R_CameraPicturesToCubeFaces(uint8_t *pics[6], int size);

// Uncompressed 32-bit true colour below fs_savepath.
void R_WriteTGA(const char *fileName, const uint8_t *data, int width, int height, bool flipVertical = false);
// Uncompressed colour-mapped: 8-bit indexes into a 256-entry RGB palette.
void R_WritePaletteTGA(const char *fileName, const uint8_t *data, const uint8_t *palette, int width, int height,
	bool flipVertical = false);

#endif
