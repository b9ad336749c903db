// Image files read by extension into RGBA, cube faces, and TGA writes.
#include "renderer/image/ImageFiles.h"

#include <algorithm>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Str.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"

// Turns image files into RGBA buffers and writes RGBA or palette pixels as TGA. R_LoadImageFile
// picks a reader by extension and may resample the result; R_LoadCubeFaces calls it six times and,
// for the camera layout, reorients the faces. Failure travels through the outputs: a null picture
// or a time of -1, which both the extension fallback and the cube loop test. Pixels pass to the
// caller on success and are freed here on failure, while the two small buffer classes free what
// they hold when they go out of scope.
axImageFileBuffer::axImageFileBuffer(const char *name, bool wantBytes, int32_t *timestamp) {
	void *buffer = nullptr;
	// Without wantBytes no buffer is asked for, so bytes is not set and only the timestamp is of
	// use; readers take missing bytes as their sign to stop.
	const int len = axLib::fileSystem->ReadFile(name, wantBytes ? &buffer : nullptr, timestamp);
	if (buffer) {
		bytes = static_cast<const uint8_t *>(buffer);
		length = len;
	}
}

axImageFileBuffer::~axImageFileBuffer() {
	if (bytes) {
		axLib::fileSystem->FreeFile(const_cast<uint8_t *>(bytes));
	}
}

// The count is narrowed to int for the allocator, so callers must keep it within int range.
axPixelBuffer::axPixelBuffer(int64_t bytes) : data(static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(bytes)))) {}

axPixelBuffer::~axPixelBuffer() {
	R_StaticFree(data);
}

namespace {

int NextPowerOfTwo(int n) {
	int p = 1;
	while (p < n) {
		p <<= 1;
	}
	return p;
}

// Only outputs the caller asked for can report a failure. With both pointers null this is false,
// and no other extension is tried.
bool LoadFailed(uint8_t **pic, int32_t *timestamp) {
	return (pic && !*pic) || (timestamp && *timestamp == -1);
}

} // namespace

void R_LoadImageFile(const char *cname, uint8_t **pic, int *width, int *height, int32_t *timestamp,
	bool makePowerOf2) {
	if (pic) {
		*pic = nullptr;
	}
	if (timestamp) {
		*timestamp = -1;
	}
	if (width) {
		*width = 0;
	}
	if (height) {
		*height = 0;
	}

	axStr name = cname;
	name.DefaultFileExtension(".tga");
	// A lone ".tga", which is what an empty name becomes, has four characters and is turned away
	// here, with the outputs already cleared.
	if (name.Length() < 5) {
		return;
	}
	name.ToLower();
	axStr ext;
	name.ExtractFileExtension(ext);

	int w = 0;
	int h = 0;
	if (ext == "tga") {
		LoadTGA(name.Text(), pic, &w, &h, timestamp);
		if (LoadFailed(pic, timestamp)) {
			// The extension is replaced in name itself, so the PNG attempt starts from the ".jpg"
			// name. An explicit ".jpg" or ".png" request has no such fallback.
			name.SetFileExtension(".jpg");
			LoadJPG(name.Text(), pic, &w, &h, timestamp);
		}
		if (LoadFailed(pic, timestamp)) {
			name.SetFileExtension(".png");
			LoadPNG(name.Text(), pic, &w, &h, timestamp);
		}
	} else if (ext == "pcx") {
		LoadPCX(name.Text(), pic, &w, &h, timestamp);
	} else if (ext == "bmp") {
		LoadBMP(name.Text(), pic, &w, &h, timestamp);
	} else if (ext == "jpg") {
		LoadJPG(name.Text(), pic, &w, &h, timestamp);
	} else if (ext == "png") {
		LoadPNG(name.Text(), pic, &w, &h, timestamp);
	}
	if (width) {
		*width = w;
	}
	if (height) {
		*height = h;
	}

	// A size below 1 counts as a failed load. When only the time was asked for, this is also the
	// normal way out, and the timestamp stays set.
	if ((width && w < 1) || (height && h < 1)) {
		if (pic) {
			R_StaticFree(*pic);
			*pic = nullptr;
		}
		return;
	}

	if (pic && *pic && makePowerOf2) {
		int scaledWidth = NextPowerOfTwo(w);
		int scaledHeight = NextPowerOfTwo(h);
		if (scaledWidth != w || scaledHeight != h) {
			if (image_roundDown.GetBool()) {
				// Only a side that was rounded up is halved, so exact powers of two keep their
				// size: 300 x 256 gives 512 x 256 and then 256 x 256.
				if (scaledWidth > w) {
					scaledWidth >>= 1;
				}
				if (scaledHeight > h) {
					scaledHeight >>= 1;
				}
			}
			// The size given back must be the one the resampled pixels have.
			scaledWidth = std::min(scaledWidth, RESAMPLE_MAX_SIZE);
			scaledHeight = std::min(scaledHeight, RESAMPLE_MAX_SIZE);
			uint8_t *resampled = R_ResampleTexture(*pic, w, h, scaledWidth, scaledHeight);
			R_StaticFree(*pic);
			*pic = resampled;
			if (width) {
				*width = scaledWidth;
			}
			if (height) {
				*height = scaledHeight;
			}
		}
	}
}

// All six pictures must be squares of the same size; R_LoadCubeFaces has checked that before it
// calls this.
void R_CameraPicturesToCubeFaces(uint8_t *pics[6], int size) {
	R_TransposePixels(pics[0], size);
	// The transpose and the two flips together mirror the picture about its other diagonal: the
	// pixel at (x, y) ends at (size - 1 - y, size - 1 - x).
	R_TransposePixels(pics[1], size);
	R_HorizontalFlip(pics[1], size, size);
	R_VerticalFlip(pics[1], size, size);
	R_VerticalFlip(pics[2], size, size);
	R_HorizontalFlip(pics[3], size, size);
	R_TransposePixels(pics[4], size);
	R_TransposePixels(pics[5], size);
}

bool R_LoadCubeFaces(const char *baseName, int cubeLayout, uint8_t *pics[6], int *outSize, int32_t *timestamp) {
	static const char *const cameraSides[6] = {"_forward.tga", "_back.tga", "_left.tga", "_right.tga", "_up.tga",
		"_down.tga"};
	static const char *const axisSides[6] = {"_px.tga", "_nx.tga", "_py.tga", "_ny.tga", "_pz.tga", "_nz.tga"};
	const char *const *sides = cubeLayout == 2 ? cameraSides : axisSides;

	if (pics) {
		for (int i = 0; i < 6; i++) {
			pics[i] = nullptr;
		}
	}
	// Starts at 0 and not -1 because the loop keeps the newest face time; a failed load gives 0
	// back as well.
	if (timestamp) {
		*timestamp = 0;
	}

	int size = 0;
	int face = 0;
	for (; face < 6; face++) {
		axStr fullName = baseName;
		fullName.Append(sides[face]);
		fullName.CapLength(255);
		int width = 0;
		int height = 0;
		int32_t thisTime = -1;
		// Rounded to powers of two as an image program's file is; a face
		// name is never a program, and its missing-file time stops the loop.
		R_LoadImageFile(fullName.Text(), pics ? &pics[face] : nullptr, &width, &height, &thisTime, true);
		if (thisTime == -1) {
			break;
		}
		// The first face sets the size, and each face, the first included, must have that width
		// and height, which also rejects a first face that is not square.
		if (face == 0) {
			size = width;
		}
		if (width != size || height != size) {
			axLib::common->Warning("Mismatched sizes on cube map '%s'", baseName);
			if (pics) {
				face++;  // its pixels are freed below with the others
			}
			break;
		}
		if (timestamp && thisTime > *timestamp) {
			*timestamp = thisTime;
		}
	}

	// Here face is the number of pictures to free. A missing face is not counted, while a
	// mismatched one was counted by the increment above.
	if (face != 6) {
		if (pics) {
			for (int i = 0; i < face; i++) {
				R_StaticFree(pics[i]);
				pics[i] = nullptr;
			}
		}
		if (timestamp) {
			*timestamp = 0;
		}
		return false;
	}

	if (pics && cubeLayout == 2) {
		R_CameraPicturesToCubeFaces(pics, size);
	}
	if (outSize) {
		*outSize = size;
	}
	return true;
}

namespace {

void WriteTGAHeader(uint8_t *header, int width, int height, int bits, bool flipVertical) {
	// Sizes are stored as 16-bit little-endian words, so a side must stay below 65536: a width of
	// 640 is written as 128, 2.
	header[12] = static_cast<uint8_t>(width & 255);
	header[13] = static_cast<uint8_t>((width >> 8) & 255);
	header[14] = static_cast<uint8_t>(height & 255);
	header[15] = static_cast<uint8_t>((height >> 8) & 255);
	header[16] = static_cast<uint8_t>(bits);
	// Bit 0x20 says the first row is the top one. A flip changes only this flag; the rows are
	// written in the same order either way.
	header[17] = flipVertical ? 0 : 0x20;
}

} // namespace

void R_WriteTGA(const char *fileName, const uint8_t *data, int width, int height, bool flipVertical) {
	const int64_t texels = static_cast<int64_t>(width) * height;
	// An 18-byte header and four bytes per texel: 64 x 64 takes 16402 bytes. The cleared buffer
	// leaves the unset header fields at zero.
	const int size = static_cast<int>(18 + texels * 4);
	uint8_t *buffer = static_cast<uint8_t *>(R_ClearedStaticAlloc(size));
	buffer[2] = 2;
	WriteTGAHeader(buffer, width, height, 32, flipVertical);
	uint8_t *out = buffer + 18;
	for (int64_t i = 0; i < texels; i++, data += 4, out += 4) {
		// TGA stores blue first, so red and blue change places.
		out[0] = data[2];
		out[1] = data[1];
		out[2] = data[0];
		out[3] = data[3];
	}
	axLib::fileSystem->WriteFile(fileName, buffer, size);
	R_StaticFree(buffer);
}

void R_WritePaletteTGA(const char *fileName, const uint8_t *data, const uint8_t *palette, int width, int height,
	bool flipVertical) {
	const int64_t texels = static_cast<int64_t>(width) * height;
	const int size = static_cast<int>(18 + 768 + texels);
	uint8_t *buffer = static_cast<uint8_t *>(R_ClearedStaticAlloc(size));
	buffer[1] = 1;
	buffer[2] = 1;
	// Bytes 5 and 6 are the palette length, low byte first: 0 and 1 mean 256 entries, each of the
	// 24 bits set next.
	buffer[5] = 0;
	buffer[6] = 1;
	buffer[7] = 24;
	WriteTGAHeader(buffer, width, height, 8, flipVertical);
	for (int i = 0; i < 256; i++) {
		buffer[18 + i * 3 + 0] = palette[i * 3 + 2];
		buffer[18 + i * 3 + 1] = palette[i * 3 + 1];
		buffer[18 + i * 3 + 2] = palette[i * 3 + 0];
	}
	// The indexes follow the 768 palette bytes unchanged, one byte per texel, so 64 x 64 makes a
	// file of 4882 bytes.
	std::memcpy(buffer + 18 + 768, data, static_cast<size_t>(texels));
	axLib::fileSystem->WriteFile(fileName, buffer, size);
	R_StaticFree(buffer);
}
