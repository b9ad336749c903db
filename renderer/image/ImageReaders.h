// The image file readers and the buffers they read into.
#ifndef VORN3_RENDERER_IMAGE_IMAGEREADERS_H
#define VORN3_RENDERER_IMAGE_IMAGEREADERS_H

#include <cstdint>

// The readers behind R_LoadImageFile. Each reads the named file whole; with
// pic null it only fetches the time. Sizes are checked against the file's
// length before anything is decoded.
void LoadTGA(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp);
void LoadBMP(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp);
void LoadPCX(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp);
void LoadJPG(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp);
void LoadPNG(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp);

// Largest side any reader accepts.
constexpr int MAX_IMAGE_SIDE = 16384;

// A file read whole through the file system, freed when it goes out of scope
// (so an Error leaves no buffer behind).
class axImageFileBuffer {
public:
	// Null bytes when the file is missing; with pic null only the time is read.
	axImageFileBuffer(const char *name, bool wantBytes, int32_t *timestamp);
	~axImageFileBuffer();
	axImageFileBuffer(const axImageFileBuffer &) = delete;
	axImageFileBuffer &operator=(const axImageFileBuffer &) = delete;

	const uint8_t *bytes = nullptr;
	int64_t length = 0;
};

// An R_StaticAlloc pixel buffer freed on scope exit unless released.
class axPixelBuffer {
public:
	explicit axPixelBuffer(int64_t bytes);
	~axPixelBuffer();
	axPixelBuffer(const axPixelBuffer &) = delete;
	axPixelBuffer &operator=(const axPixelBuffer &) = delete;

	uint8_t *Release() {
		uint8_t *p = data;
		data = nullptr;
		return p;
	}

	uint8_t *data;
};

inline int ReadLittle16(const uint8_t *p) {
	return p[0] | (p[1] << 8);
}

inline uint32_t ReadLittle32(const uint8_t *p) {
	return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
		(static_cast<uint32_t>(p[3]) << 24);
}

#endif
