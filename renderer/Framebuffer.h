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

// What a renderbuffer stores.
enum framebufferFormat_t : int32_t {
	FBF_NONE = 0,
	FBF_RGBA = 1,
	FBF_DEPTH24 = 2,
};

// Where a framebuffer takes a renderbuffer or texture: the depth point, or
// colour point FBA_COLOR0 + index.
enum framebufferAttachment_t : int32_t {
	FBA_DEPTH = -1,
	FBA_COLOR0 = 0,
};

// The texture an attachment shows: a 2-D map, or one face of a cube map,
// FBT_CUBE_FACE0 + side in the order +X, -X, +Y, -Y, +Z, -Z.
enum framebufferTexture_t : int32_t {
	FBT_2D = 0,
	FBT_CUBE_FACE0 = 1,
	FBT_CUBE_FACE5 = 6,
};

// A completeness check's answer.
enum framebufferStatus_t : int32_t {
	FBS_COMPLETE = 0,
	FBS_INCOMPLETE_ATTACHMENT = 1,
	FBS_MISSING_ATTACHMENT = 2,
	FBS_INCOMPLETE_DIMENSIONS = 3,
	FBS_UNSUPPORTED = 4,
	// Another answer, whose driver code the check reports.
	FBS_UNKNOWN = 5,
};

// The framebuffer and renderbuffer objects in the renderer's terms, which
// the back end translates: the GL in the program, a recording in the tests.
class axFramebufferCalls {
public:
	virtual ~axFramebufferCalls() = default;
	virtual uint32_t GenFramebuffer() = 0;
	virtual void BindFramebuffer(uint32_t framebuffer) = 0;
	virtual uint32_t GenRenderbuffer() = 0;
	virtual void BindRenderbuffer(uint32_t renderbuffer) = 0;
	// Storage for the bound renderbuffer.
	virtual void RenderbufferStorage(framebufferFormat_t format, int width, int height) = 0;
	// Attach to the bound framebuffer.
	virtual void FramebufferRenderbuffer(framebufferAttachment_t attachment, uint32_t renderbuffer) = 0;
	virtual void FramebufferTexture2D(framebufferAttachment_t attachment, framebufferTexture_t texture,
		uint32_t textureName, int level) = 0;
	// The bound framebuffer's completeness; code is the driver's own answer.
	virtual framebufferStatus_t CheckFramebufferStatus(uint32_t &code) = 0;
	virtual uint32_t BoundFramebuffer() = 0;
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
	void AddColorBuffer(framebufferFormat_t format, int index);
	void AddDepthBuffer(framebufferFormat_t format);
	// The colour and depth renderbuffers of a shadow-map framebuffer, which
	// must be bound, unless it has them.
	void AddShadowMapBuffers();
	// Level 0 of the image at colour attachment index; target is 2-D or a
	// cube face.
	void AttachImage2D(framebufferTexture_t target, const axImage *image, int index);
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
	framebufferFormat_t colorFormat;
	uint32_t depthBuffer;
	framebufferFormat_t depthFormat;
	uint32_t stencilBuffer;
	framebufferFormat_t stencilFormat;
	int width;
	int height;
};

// Every framebuffer of the current GL context, in creation order.
extern axList<Framebuffer *> framebuffers;
// By shadow-map level of detail.
extern Framebuffer *shadowMapFrameBuffers[NUM_SHADOW_MAP_LEVELS];
extern const int shadowMapResolutions[NUM_SHADOW_MAP_LEVELS];

#endif
