// Framebuffer objects for off-screen drawing.
#ifndef VORN3_RENDERER_FRAMEBUFFER_H
#define VORN3_RENDERER_FRAMEBUFFER_H

// Framebuffer objects for off-screen drawing: colour and depth
// renderbuffers, texture attachments, the binding cache and the five
// shadow-map framebuffers, one per level of detail.

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axImage;

constexpr uint32_t GL_FRAMEBUFFER_TARGET = 0x8D40;
constexpr uint32_t GL_RENDERBUFFER_TARGET = 0x8D41;
constexpr uint32_t GL_FRAMEBUFFER_BINDING_QUERY = 0x8CA6;
constexpr uint32_t GL_FRAMEBUFFER_COMPLETE_STATUS = 0x8CD5;
constexpr uint32_t GL_COLOR_ATTACHMENT0_POINT = 0x8CE0;
constexpr uint32_t GL_DEPTH_ATTACHMENT_POINT = 0x8D00;
constexpr uint32_t GL_TEXTURE_2D_TARGET = 0x0DE1;
constexpr uint32_t GL_TEXTURE_CUBE_MAP_POSITIVE_X_TARGET = 0x8515;
constexpr uint32_t GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_TARGET = 0x851A;
constexpr uint32_t GL_RGBA_FORMAT = 0x1908;
constexpr uint32_t GL_DEPTH_COMPONENT24_FORMAT = 0x81A6;

// The GL's framebuffer and renderbuffer objects: the GL in the program, a
// recording in the tests.
class axFramebufferCalls {
public:
	virtual ~axFramebufferCalls() = default;
	virtual uint32_t GenFramebuffer() = 0;
	virtual void BindFramebuffer(uint32_t target, uint32_t framebuffer) = 0;
	virtual uint32_t GenRenderbuffer() = 0;
	virtual void BindRenderbuffer(uint32_t target, uint32_t renderbuffer) = 0;
	virtual void RenderbufferStorage(uint32_t target, uint32_t format, int width, int height) = 0;
	virtual void FramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
		uint32_t renderbuffer) = 0;
	virtual void FramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget, uint32_t texture,
		int level) = 0;
	virtual uint32_t CheckFramebufferStatus(uint32_t target) = 0;
	virtual int GetInteger(uint32_t name) = 0;
	// Prints each pending GL error.
	virtual void CheckErrors() = 0;
};

extern axFramebufferCalls *framebufferCalls;

constexpr int MAX_COLOR_BUFFERS = 16;
constexpr int NUM_SHADOW_MAP_LEVELS = 5;

class Framebuffer {
public:
	// Generates the framebuffer object and appends itself to framebuffers.
	Framebuffer(const char *name, int width, int height);

	// Binds it unless it is the one bound.
	void Bind();
	// The default framebuffer and no renderbuffer, always.
	static void BindNull();

	// A renderbuffer of the format at colour attachment index, allocated
	// again when it exists; a bad index is warned about and changes nothing.
	void AddColorBuffer(uint32_t format, int index);
	void AddDepthBuffer(uint32_t format);
	// The colour and depth renderbuffers of a shadow-map framebuffer, which
	// must be bound, unless it has them.
	void AddShadowMapBuffers();
	// Level 0 of the image at colour attachment index; target is 2-D or a
	// cube face.
	void AttachImage2D(uint32_t target, const axImage *image, int index);
	void AttachImageDepth(const axImage *image);
	void AttachImageDepthSide(const axImage *image, int side);
	void AttachImageColor(const axImage *image);
	void AttachImageColorSide(const axImage *image, int side);
	// Raises the engine's error for an incomplete framebuffer; the binding
	// is left as it was when it is complete.
	void Check();

	const char *GetName() const { return name.Text(); }
	uint32_t GetFramebuffer() const { return frameBuffer; }
	int GetWidth() const { return width; }
	int GetHeight() const { return height; }

	// The shadow-map framebuffers of a new GL context, and listFramebuffers.
	// Their renderbuffers (over 40 MB) come now only with shadow mapping on,
	// otherwise with their first shadow-map pass.
	static void Init();
	// Forgets every framebuffer: the GL context that held them is gone.
	static void Shutdown();

private:
	axStr name;
	uint32_t frameBuffer;
	uint32_t colorBuffers[MAX_COLOR_BUFFERS];
	uint32_t colorFormat;
	uint32_t depthBuffer;
	uint32_t depthFormat;
	uint32_t stencilBuffer;
	uint32_t stencilFormat;
	int width;
	int height;
};

// Every framebuffer of the current GL context, in creation order.
extern axList<Framebuffer *> framebuffers;
// By shadow-map level of detail.
extern Framebuffer *shadowMapFrameBuffers[NUM_SHADOW_MAP_LEVELS];
extern const int shadowMapResolutions[NUM_SHADOW_MAP_LEVELS];

#endif
