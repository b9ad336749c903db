// PNG files through libpng, created for the installed library's version.
// Library errors jump back here and are refused with Error; warnings go to
// the common object's Warning.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "framework/Common.h"
#include "lib/core/Str.h"
#include "renderer/image/ImageReaders.h"
#include "renderer/RenderMemory.h"

namespace {

// One object serves as libpng's read source and as its error pointer, so both callbacks reach it
// and the message outlives the jump.
struct pngSource_t {
	const uint8_t *bytes;
	size_t length;
	size_t position;
	char message[256];
};

void PngReadData(png_structp png, png_bytep data, png_size_t length) {
	pngSource_t *source = static_cast<pngSource_t *>(png_get_io_ptr(png));
	// position never passes length, so the subtraction can't wrap, whereas adding length to
	// position could. png_error does not return, so the copy runs only when enough bytes are left.
	if (length > source->length - source->position) {
		png_error(png, "Read Error");
	}
	std::memcpy(data, source->bytes + source->position, length);
	source->position += length;
}

// libpng requires that an error handler never returns. The text is copied before the jump, cut to
// the buffer if longer, because the read struct is destroyed before LoadPNG reports it.
void PngError(png_structp png, png_const_charp message) {
	pngSource_t *source = static_cast<pngSource_t *>(png_get_error_ptr(png));
	axStr::Copynz(source->message, message, static_cast<int>(sizeof(source->message)));
	png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message) {
	axLib::common->Warning("%s", message);
}

// Only plain data lives across the jump; false with the message set on a
// library error, or a size over the limit.
bool DecodePNG(pngSource_t *source, uint8_t **pic, int *width, int *height, bool *tooLarge) {
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, source, PngError, PngWarning);
	if (!png) {
		std::strcpy(source->message, "png_create_read_struct failed");
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (!info) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		std::strcpy(source->message, "png_create_info_struct failed");
		return false;
	}
	// Both pointers are set after setjmp and read after a jump back, so the pointers themselves
	// must be volatile; otherwise their values would be indeterminate there.
	uint8_t *volatile pixels = nullptr;
	png_bytep *volatile rowPointers = nullptr;
	// Any libpng error below lands here, including one in png_read_end after all the pixels have
	// arrived, and then the picture is thrown away.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_read_struct(&png, &info, nullptr);
		R_StaticFree(pixels);
		R_StaticFree(rowPointers);
		return false;
	}
	png_set_read_fn(png, source, PngReadData);
	png_read_info(png, info);

	const png_uint_32 columns = png_get_image_width(png, info);
	const png_uint_32 rows = png_get_image_height(png, info);
	// Tested before any pixel memory is allocated. The size is still handed back so that LoadPNG
	// can put it in its message.
	if (columns > MAX_IMAGE_SIDE || rows > MAX_IMAGE_SIDE) {
		png_destroy_read_struct(&png, &info, nullptr);
		*tooLarge = true;
		*width = static_cast<int>(columns);
		*height = static_cast<int>(rows);
		return false;
	}
	// These conversions bring every PNG type to 8-bit RGBA: 16-bit samples are cut, palettes and
	// greys become RGB, a transparency chunk becomes alpha, and pictures without alpha get 255.
	// They must be set after png_read_info and before png_read_update_info. The four bytes per
	// pixel used for rowBytes below rest on them.
	png_set_strip_16(png);
	png_set_expand_gray_1_2_4_to_8(png);
	png_set_palette_to_rgb(png);
	png_set_gray_to_rgb(png);
	if (png_get_valid(png, info, PNG_INFO_tRNS)) {
		png_set_tRNS_to_alpha(png);
	}
	png_set_filler(png, 0xff, PNG_FILLER_AFTER);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);

	const int64_t rowBytes = static_cast<int64_t>(columns) * 4;
	pixels = static_cast<uint8_t *>(R_StaticAlloc(static_cast<int>(rowBytes * rows)));
	rowPointers = static_cast<png_bytep *>(R_StaticAlloc(static_cast<int>(sizeof(png_bytep) * rows)));
	for (png_uint_32 r = 0; r < rows; r++) {
		// png_read_image wants a pointer for each row, and with these it can make all the passes
		// of an interlaced file over the same buffer.
		rowPointers[r] = pixels + r * rowBytes;
	}
	png_read_image(png, rowPointers);
	png_read_end(png, nullptr);
	png_destroy_read_struct(&png, &info, nullptr);
	R_StaticFree(rowPointers);

	*width = static_cast<int>(columns);
	*height = static_cast<int>(rows);
	*pic = pixels;
	return true;
}

} // namespace

void LoadPNG(const char *name, uint8_t **pic, int *width, int *height, int32_t *timestamp) {
	axImageFileBuffer file(name, pic != nullptr, timestamp);
	if (!file.bytes) {
		return;
	}
	pngSource_t source = {file.bytes, static_cast<size_t>(file.length), 0, ""};
	bool tooLarge = false;
	// By the time this returns false the libpng structures are already destroyed, so Error can be
	// raised without leaving them behind.
	if (DecodePNG(&source, pic, width, height, &tooLarge)) {
		return;
	}
	if (tooLarge) {
		axLib::common->Error("LoadPNG( %s ): image too large (%i x %i)", name, *width, *height);
	}
	axLib::common->Error("LoadPNG( %s ): %s", name, source.message);
}
