// The framebuffer calls over the current GL context.
#ifndef VORN3_RENDERER_BACKEND_GL_FRAMEBUFFERCALLSGL_H
#define VORN3_RENDERER_BACKEND_GL_FRAMEBUFFERCALLSGL_H

#include "renderer/Framebuffer.h"

// Framebuffer and renderbuffer objects of the current GL context.
class axFramebufferCallsGL : public axFramebufferCalls {
public:
	uint32_t GenFramebuffer() override;
	void BindFramebuffer(uint32_t target, uint32_t framebuffer) override;
	uint32_t GenRenderbuffer() override;
	void BindRenderbuffer(uint32_t target, uint32_t renderbuffer) override;
	void RenderbufferStorage(uint32_t target, uint32_t format, int width, int height) override;
	void FramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
		uint32_t renderbuffer) override;
	void FramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget, uint32_t texture,
		int level) override;
	uint32_t CheckFramebufferStatus(uint32_t target) override;
	int GetInteger(uint32_t name) override;
	void CheckErrors() override;
};

extern axFramebufferCallsGL framebufferCallsGL;

#endif
