// Framebuffer objects on the current GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/gl/FramebufferCallsGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/backend/gl/TextureUploadGL.h"

axFramebufferCallsGL framebufferCallsGL;

uint32_t axFramebufferCallsGL::GenFramebuffer() {
	GLuint name = 0;
	glGenFramebuffers(1, &name);
	return name;
}

void axFramebufferCallsGL::BindFramebuffer(uint32_t target, uint32_t framebuffer) {
	glBindFramebuffer(target, framebuffer);
}

uint32_t axFramebufferCallsGL::GenRenderbuffer() {
	GLuint name = 0;
	glGenRenderbuffers(1, &name);
	return name;
}

void axFramebufferCallsGL::BindRenderbuffer(uint32_t target, uint32_t renderbuffer) {
	glBindRenderbuffer(target, renderbuffer);
}

void axFramebufferCallsGL::RenderbufferStorage(uint32_t target, uint32_t format, int width, int height) {
	glRenderbufferStorage(target, format, width, height);
}

void axFramebufferCallsGL::FramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
	uint32_t renderbuffer) {
	glFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
}

void axFramebufferCallsGL::FramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget,
	uint32_t texture, int level) {
	glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
}

uint32_t axFramebufferCallsGL::CheckFramebufferStatus(uint32_t target) {
	return glCheckFramebufferStatus(target);
}

int axFramebufferCallsGL::GetInteger(uint32_t name) {
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

void axFramebufferCallsGL::CheckErrors() {
	GL_CheckErrors();
}
