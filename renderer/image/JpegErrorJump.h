// The jump that brings libjpeg's errors back to the decoding call.
#ifndef VORN3_RENDERER_IMAGE_JPEGERRORJUMP_H
#define VORN3_RENDERER_IMAGE_JPEGERRORJUMP_H

// libjpeg's errors jump back to the decoding call instead of ending the
// program; its warnings are not shown. Host build only (libjpeg-turbo).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct jpegErrorJump_t {
	jpeg_error_mgr manager;
	jmp_buf jump;
	char message[JMSG_LENGTH_MAX];
};

inline void JpegErrorExit(j_common_ptr info) {
	jpegErrorJump_t *error = reinterpret_cast<jpegErrorJump_t *>(info->err);
	info->err->format_message(info, error->message);
	longjmp(error->jump, 1);
}

inline void JpegOutputMessage(j_common_ptr) {}

// Installs the jump on the decompressor's error manager; setjmp(error.jump)
// follows in the caller.
inline void JpegUseErrorJump(jpeg_decompress_struct &info, jpegErrorJump_t &error) {
	info.err = jpeg_std_error(&error.manager);
	error.manager.error_exit = JpegErrorExit;
	error.manager.output_message = JpegOutputMessage;
	error.message[0] = '\0';
}

#endif
