// The self-contained build decodes no JPEG or PNG images: their files give
// no pixels, only their time.
#include "renderer/image/ImageReaders.h"

namespace {

void NoPixels(const char *name, uint8_t **pic, int32_t *timestamp) {
	if (pic) {
		*pic = nullptr;
	}
	const axImageFileBuffer file(name, false, timestamp);
}

}  // namespace

void LoadJPG(const char *name, uint8_t **pic, int *, int *, int32_t *timestamp) {
	NoPixels(name, pic, timestamp);
}

void LoadPNG(const char *name, uint8_t **pic, int *, int *, int32_t *timestamp) {
	NoPixels(name, pic, timestamp);
}
