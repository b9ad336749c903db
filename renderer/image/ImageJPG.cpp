// JPEG files through libjpeg-turbo. Library errors jump back here and refuse
// the file with a printed line; nothing of the library ends the program.
#include <cstring>

#include "framework/Common.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/image/JpegErrorJump.h"
#include "renderer/RenderMemory.h"

namespace {

// Only plain data lives across the jump; the pixels are freed on failure.
bool DecodeJPG(const char *name, const uint8_t *bytes, unsigned long length, uint8_t **pic, int *width,
	int *height) {
	jpeg_decompress_struct info;
	jpegErrorJump_t error;
	// Volatile because it is assigned after setjmp: without it, its value after a jump back would
	// be undefined and the failure path could not rely on it.
	uint8_t *volatile pixels = nullptr;

	JpegUseErrorJump(info, error);
	// Reached a second time when a library call below fails. The error handler has to be in place
	// before the first of those calls, jpeg_create_decompress included.
	if (setjmp(error.jump)) {
		jpeg_destroy_decompress(&info);
		R_StaticFree(pixels);
		axLib::common->Printf("LoadJPG( %s ): %s\n", name, error.message);
		return false;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, bytes, length);
	jpeg_read_header(&info, TRUE);
	info.out_color_space = JCS_EXT_RGBA;
	// Gives the output size before decoding starts, so an oversized picture is refused before any
	// pixels are allocated.
	jpeg_calc_output_dimensions(&info);
	if (info.output_width > MAX_IMAGE_SIDE || info.output_height > MAX_IMAGE_SIDE) {
		axLib::common->Printf("LoadJPG( %s ): image too large (%u x %u)\n", name, info.output_width, info.output_height);
		jpeg_destroy_decompress(&info);
		return false;
	}
	jpeg_start_decompress(&info);
	if (info.output_components != 4) {
		axLib::common->DevWarning("JPG %s is unsupported color depth (%d)", name, info.output_components);
	}
	const int64_t rowBytes = static_cast<int64_t>(info.output_width) * 4;
	pixels = static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(rowBytes * info.output_height)));
	// The library advances output_scanline with each row it delivers, so the counter both ends the
	// loop and places the next row.
	while (info.output_scanline < info.output_height) {
		JSAMPROW row = pixels + info.output_scanline * rowBytes;
		jpeg_read_scanlines(&info, &row, 1);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);

	const int64_t texels = static_cast<int64_t>(info.output_width) * info.output_height;
	for (int64_t i = 0; i < texels; i++) {
		// JPEG carries no alpha, so every texel is made opaque.
		pixels[i * 4 + 3] = 255;
	}
	*width = static_cast<int>(info.output_width);
	*height = static_cast<int>(info.output_height);
	*pic = pixels;
	return true;
}

} // namespace

void LoadJPG(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp) {
	axImageFileBuffer file(name, pic != nullptr, timestamp);
	// Also the way out when pic is null: no bytes were requested, and the timestamp is the only
	// result.
	if (!file.bytes) {
		return;
	}
	// The result can be dropped because the outputs are written only on success: after a refused
	// file *pic still holds the null that R_LoadImageFile put there, which makes it try the next
	// extension.
	DecodeJPG(name, file.bytes, static_cast<unsigned long>(file.length), pic, width, height);
}
