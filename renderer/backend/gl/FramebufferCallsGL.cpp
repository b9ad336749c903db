// Framebuffer objects on the current GL context.
#define GL_GLEXT_PROTOTYPES
#include "renderer/backend/gl/FramebufferCallsGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/backend/BackEnd.h"

// Carries the renderer's framebuffer calls to the GL, translating its own enums into GL numbers on
// the way in and the status back on the way out. The storage and attach calls name no target
// object: they act on whatever is bound, so the matching bind must come first. This one object
// keeps no state of its own, as the bindings live in the GL context.
axFramebufferCallsGL framebufferCallsGL;

uint32_t GL_FramebufferFormat(framebufferFormat_t format) {
	switch (format) {
	case FBF_RGBA:
		return GL_RGBA;
	case FBF_DEPTH24:
		return GL_DEPTH_COMPONENT24;
	default:
		return GL_NONE;
	}
}

uint32_t GL_FramebufferAttachment(framebufferAttachment_t attachment) {
	// Depth is singled out; other values are added as offsets, so the colour attachments must
	// count up from 0.
	return attachment == FBA_DEPTH ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0 + static_cast<uint32_t>(attachment);
}

uint32_t GL_FramebufferTexture(framebufferTexture_t texture) {
	// The GL numbers the cube faces in sequence (+X, -X, +Y, -Y, +Z, -Z), so FBT_CUBE_FACE0 + 2
	// gives +Y. The renderer's face values must keep that order.
	return texture == FBT_2D ? GL_TEXTURE_2D
							 : GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<uint32_t>(texture - FBT_CUBE_FACE0);
}

framebufferStatus_t GL_FramebufferStatus(uint32_t status) {
	switch (status) {
	case GL_FRAMEBUFFER_COMPLETE:
		return FBS_COMPLETE;
	case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
		return FBS_INCOMPLETE_ATTACHMENT;
	case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
		return FBS_MISSING_ATTACHMENT;
	case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
		return FBS_INCOMPLETE_DIMENSIONS;
	case GL_FRAMEBUFFER_UNSUPPORTED:
		return FBS_UNSUPPORTED;
	// Also takes the 0 that the GL returns when the check itself fails.
	default:
		return FBS_UNKNOWN;
	}
}

uint32_t axFramebufferCallsGL::GenFramebuffer() {
	GLuint name = 0;
	glGenFramebuffers(1, &name);
	return name;
}

void axFramebufferCallsGL::BindFramebuffer(uint32_t framebuffer) {
	// This target sets both the draw and the read binding; 0 selects the default framebuffer.
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

uint32_t axFramebufferCallsGL::GenRenderbuffer() {
	GLuint name = 0;
	glGenRenderbuffers(1, &name);
	return name;
}

void axFramebufferCallsGL::BindRenderbuffer(uint32_t renderbuffer) {
	glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
}

void axFramebufferCallsGL::RenderbufferStorage(framebufferFormat_t format, int width, int height) {
	glRenderbufferStorage(GL_RENDERBUFFER, GL_FramebufferFormat(format), width, height);
}

void axFramebufferCallsGL::FramebufferRenderbuffer(framebufferAttachment_t attachment, uint32_t renderbuffer) {
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_FramebufferAttachment(attachment), GL_RENDERBUFFER, renderbuffer);
}

void axFramebufferCallsGL::FramebufferTexture2D(framebufferAttachment_t attachment, framebufferTexture_t texture,
	uint32_t textureName, int level) {
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_FramebufferAttachment(attachment), GL_FramebufferTexture(texture),
		textureName, level);
}

framebufferStatus_t axFramebufferCallsGL::CheckFramebufferStatus(uint32_t &code) {
	// The raw number goes back too, so a status mapped to FBS_UNKNOWN can still be reported.
	code = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	return GL_FramebufferStatus(code);
}

uint32_t axFramebufferCallsGL::BoundFramebuffer() {
	GLint value = 0;
	// Asks the GL itself, so a binding made outside this class is seen as well.
	glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
	return static_cast<uint32_t>(value);
}

void axFramebufferCallsGL::CheckErrors() {
	GL_CheckErrors();
}
