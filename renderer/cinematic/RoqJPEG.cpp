// The JPEG frames of RoQ videos through libjpeg-turbo: decoded from memory,
// bottom-up, into the player's frame.
#include "renderer/cinematic/CinematicLocal.h"
#include "renderer/image/JpegErrorJump.h"

// Decodes a JPEG from memory straight into the caller's pixels, the last row first: at height 256,
// scanline 0 lands in row 255. The jump point is set before the decoder is created, so a failure
// in a later libjpeg call can return there and release it. The size is compared before decoding
// starts, because the rows are then written with no further check.
bool RoQ_DecodeJPEG(const uint8_t *bytes, int length, uint8_t *pixels, int width, int height) {
	jpeg_decompress_struct info;
	jpegErrorJump_t error;

	JpegUseErrorJump(info, error);
	if (setjmp(error.jump)) {
		jpeg_destroy_decompress(&info);
		return false;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
	jpeg_read_header(&info, TRUE);
	info.out_color_space = JCS_EXT_RGBA;
	info.dct_method = JDCT_IFAST;
	info.do_fancy_upsampling = FALSE;
	info.dither_mode = JDITHER_NONE;
	jpeg_calc_output_dimensions(&info);
	if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height ||
		info.output_components != 4) {
		jpeg_destroy_decompress(&info);
		return false;
	}
	jpeg_start_decompress(&info);
	const int rowBytes = width * 4;
	while (info.output_scanline < info.output_height) {
		JSAMPROW row = pixels + (height - 1 - static_cast<int>(info.output_scanline)) * rowBytes;
		jpeg_read_scanlines(&info, &row, 1);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);
	return true;
}
