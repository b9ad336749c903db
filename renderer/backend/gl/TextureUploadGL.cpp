// Texture calls on the current GL context (host build: Mesa's libGL).
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/gl/TextureUploadGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "framework/Common.h"

axTextureUploadGL textureUploadGL;

int axTextureUploadGL::GenTexture() {
	GLuint name = 0;
	glGenTextures(1, &name);
	return static_cast<int>(name);
}

void axTextureUploadGL::DeleteTexture(int texnum) {
	const GLuint name = static_cast<GLuint>(texnum);
	glDeleteTextures(1, &name);
}

void axTextureUploadGL::ActiveTextureUnit(int unit) {
	glActiveTexture(GL_TEXTURE0 + unit);
	glClientActiveTexture(GL_TEXTURE0 + unit);
}

void axTextureUploadGL::EnableTarget(int target, bool enable) {
	if (enable) {
		glEnable(target);
	} else {
		glDisable(target);
	}
}

void axTextureUploadGL::BindTexture(int target, int texnum) {
	glBindTexture(target, static_cast<GLuint>(texnum));
}

void axTextureUploadGL::TexImage2D(int target, int level, int internalFormat, int width, int height, int format,
	int type, const void *pixels) {
	glTexImage2D(target, level, internalFormat, width, height, 0, format, type, pixels);
}

void axTextureUploadGL::TexSubImage2D(int target, int level, int x, int y, int width, int height, int format,
	int type, const void *pixels) {
	glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

void axTextureUploadGL::TexImage3D(int target, int level, int internalFormat, int width, int height, int depth,
	int format, int type, const void *pixels) {
	glTexImage3D(target, level, internalFormat, width, height, depth, 0, format, type, pixels);
}

void axTextureUploadGL::TexParameterf(int target, int name, float value) {
	glTexParameterf(target, name, value);
}

void axTextureUploadGL::TexParameteri(int target, int name, int value) {
	glTexParameteri(target, name, value);
}

void axTextureUploadGL::TexParameterfv(int target, int name, const float *values) {
	glTexParameterfv(target, name, values);
}

void axTextureUploadGL::PrioritizeTexture(int texnum, float priority) {
	const GLuint name = static_cast<GLuint>(texnum);
	glPrioritizeTextures(1, &name, &priority);
}

void axTextureUploadGL::CheckErrors() {
	GL_CheckErrors();
}

void axTextureUploadGL::CompressedTexImage2D(int target, int level, int internalFormat, int width, int height,
	int size, const void *data) {
	glCompressedTexImage2DARB(target, level, internalFormat, width, height, 0, size, data);
}

void axTextureUploadGL::GetTexImage(int target, int level, int format, int type, void *pixels) {
	glGetTexImage(target, level, format, type, pixels);
}

void axTextureUploadGL::GetCompressedTexImage(int target, int level, void *data) {
	glGetCompressedTexImageARB(target, level, data);
}

void axTextureUploadGL::PixelStorePack(int alignment) {
	glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

void axTextureUploadGL::ReadBackBuffer() {
	glReadBuffer(GL_BACK);
}

void axTextureUploadGL::CopyTexImage2D(int target, int level, int internalFormat, int x, int y, int width,
	int height) {
	glCopyTexImage2D(target, level, internalFormat, x, y, width, height, 0);
}

void axTextureUploadGL::CopyTexSubImage2D(int target, int level, int xOffset, int yOffset, int x, int y, int width,
	int height) {
	glCopyTexSubImage2D(target, level, xOffset, yOffset, x, y, width, height);
}

void axTextureUploadGL::VertexProgramLocal(int index, const float values[4]) {
	glProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, index, values);
}

void GL_CheckErrors() {
	for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
		const char *name;
		switch (error) {
		case GL_INVALID_ENUM:
			name = "GL_INVALID_ENUM";
			break;
		case GL_INVALID_VALUE:
			name = "GL_INVALID_VALUE";
			break;
		case GL_INVALID_OPERATION:
			name = "GL_INVALID_OPERATION";
			break;
		case GL_STACK_OVERFLOW:
			name = "GL_STACK_OVERFLOW";
			break;
		case GL_STACK_UNDERFLOW:
			name = "GL_STACK_UNDERFLOW";
			break;
		case GL_OUT_OF_MEMORY:
			name = "GL_OUT_OF_MEMORY";
			break;
		default:
			name = "unknown";
			break;
		}
		axLib::common->Printf("GL_CheckErrors: %s\n", name);
	}
}
