// The framebuffer calls over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_FRAMEBUFFERCALLSGL_H
#define VORN3_RENDERER_BACKEND_GL_FRAMEBUFFERCALLSGL_H

#include "renderer/Framebuffer.h"

// The GL's numbers for the renderer's framebuffer values.
uint32_t GL_FramebufferFormat(framebufferFormat_t format);
uint32_t GL_FramebufferAttachment(framebufferAttachment_t attachment);
uint32_t GL_FramebufferTexture(framebufferTexture_t texture);
framebufferStatus_t GL_FramebufferStatus(uint32_t status);

// Framebuffer and renderbuffer objects of the current GL context.
class axFramebufferCallsGL : public axFramebufferCalls {
public:
	uint32_t GenFramebuffer() override;
	void BindFramebuffer(uint32_t framebuffer) override;
	uint32_t GenRenderbuffer() override;
	void BindRenderbuffer(uint32_t renderbuffer) override;
	void RenderbufferStorage(framebufferFormat_t format, int width, int height) override;
	void FramebufferRenderbuffer(framebufferAttachment_t attachment, uint32_t renderbuffer) override;
	void FramebufferTexture2D(framebufferAttachment_t attachment, framebufferTexture_t texture, uint32_t textureName,
		int level) override;
	framebufferStatus_t CheckFramebufferStatus(uint32_t &code) override;
	uint32_t BoundFramebuffer() override;
	void CheckErrors() override;
};

extern axFramebufferCallsGL framebufferCallsGL;

#endif
