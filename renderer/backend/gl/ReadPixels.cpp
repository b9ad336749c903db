// Reading tightly packed RGBA and RGB pixels back from the GL.
#include "renderer/backend/BackEnd.h"

#include <GL/gl.h>

namespace {

// A pack alignment of 1: rows of widths that are not multiples of 4 are
// not padded, so they neither shear nor run past the buffer.
void ReadBack(const int *rect, GLenum format, unsigned char *buffer) {
	GLint alignment = 4;
	glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadBuffer(GL_BACK);
	glReadPixels(rect[0], rect[1], rect[2], rect[3], format, GL_UNSIGNED_BYTE, buffer);
	glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

}

void RB_ReadPixelsRGBA(const int *rect, unsigned char *buffer) {
	ReadBack(rect, GL_RGBA, buffer);
}

void RB_ReadPixelsRGB(const int *rect, unsigned char *buffer) {
	ReadBack(rect, GL_RGB, buffer);
}
