// A RoQ picture loaded, allocated and released.
#include "tools/roq/RoqImage.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"

// Each picture owns one block of static memory, and the old block is freed before a new one is
// taken, so assignment copies the pixels into a block of its own.
axRoqImage &axRoqImage::operator=(const axRoqImage &other) {
	if (this == &other) {
		return *this;
	}
	releasePixels();
	const int bytes = other.width * other.height * 4;
	pixels = static_cast<uint8_t *>(R_StaticAlloc(bytes));
	if (bytes > 0) {
		std::memcpy(pixels, other.pixels, static_cast<size_t>(bytes));
	}
	width = other.width;
	height = other.height;
	timestamp = other.timestamp;
	return *this;
}

void axRoqImage::load(const char *name) {
	releasePixels();
	// Zeroed first so that a refused name, which skips the reader, reaches the same error as a
	// failed read.
	width = height = 0;
	if (IsSafeRelativePath(name)) {
		LoadTGA(name, &pixels, &width, &height, &timestamp);
	}
	if (width == 0 || height == 0) {
		releasePixels();
		width = height = 0;
		axLib::common->Error("roqvq: unable to load image %s\n", name);
	}
}

void axRoqImage::allocate(int newWidth, int newHeight) {
	releasePixels();
	pixels = static_cast<uint8_t *>(R_ClearedStaticAlloc(newWidth * newHeight * 4));
	width = newWidth;
	height = newHeight;
}

void axRoqImage::releasePixels() {
	if (pixels) {
		R_StaticFree(pixels);
		// Cleared so that a second release, such as the destructor's, does nothing.
		pixels = nullptr;
	}
}
