// Framebuffer objects: attachments, completeness checks, the binding cache
// and the shadow-map framebuffers.
#include "renderer/Framebuffer.h"

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"

// Must point at an implementation before the first Framebuffer is constructed, since the
// constructor calls through it at once.
axFramebufferCalls *framebufferCalls = nullptr;
axList<Framebuffer *> framebuffers(16);
// Filled by Init and nulled by Shutdown. The same objects are listed in framebuffers, and it is
// through that list that they are deleted.
Framebuffer *shadowMapFrameBuffers[NUM_SHADOW_MAP_LEVELS];
// Side length of each level's square map: level 0 has 2048 * 2048 = 4194304 texels, level 4 has
// 256 * 256 = 65536.
const int shadowMapResolutions[NUM_SHADOW_MAP_LEVELS] = {2048, 1024, 512, 512, 256};

namespace {

framebufferAttachment_t ColorAttachment(int index) {
	return static_cast<framebufferAttachment_t>(FBA_COLOR0 + index);
}

// side runs from 0 to 5; side 2 gives FBT_CUBE_FACE0 + 2 = 3, the +Y face.
framebufferTexture_t CubeFace(int side) {
	return static_cast<framebufferTexture_t>(FBT_CUBE_FACE0 + side);
}

}  // namespace

// Every buffer name starts at zero, which the Add methods take to mean that no renderbuffer exists
// yet. The new object is not bound here.
Framebuffer::Framebuffer(const char *name, int width, int height)
	: name(name), frameBuffer(0), colorBuffers(), colorFormat(FBF_NONE), depthBuffer(0), depthFormat(FBF_NONE),
	  stencilBuffer(0), stencilFormat(FBF_NONE), width(width), height(height) {
	frameBuffer = framebufferCalls->GenFramebuffer();
	framebuffers.Append(this);
}

// The cached pointer stays true only while binds go through Bind and BindNull. Check binds
// directly, so it has to put the previous binding back.
void Framebuffer::Bind() {
	if (backEnd.currentFramebuffer != this) {
		framebufferCalls->BindFramebuffer(frameBuffer);
		backEnd.currentFramebuffer = this;
	}
}

// Skips the cache test, so it brings the GL binding and the cache back in step even when they
// differ.
void Framebuffer::BindNull() {
	framebufferCalls->BindFramebuffer(0);
	framebufferCalls->BindRenderbuffer(0);
	backEnd.currentFramebuffer = nullptr;
}

void Framebuffer::AddColorBuffer(framebufferFormat_t format, int index) {
	if (index < 0 || index >= glConfig.maxColorAttachments) {
		axLib::common->Warning("Framebuffer::AddColorBuffer( %s ): bad index = %i", name.Text(), index);
		return;
	}
	colorFormat = format;
	uint32_t &buffer = colorBuffers[index];
	// A repeated call keeps the renderbuffer's name, so the attachment made the first time still
	// holds and only the storage is allocated again.
	const bool fresh = buffer == 0;
	if (fresh) {
		buffer = framebufferCalls->GenRenderbuffer();
	}
	// Storage goes to whichever renderbuffer is bound, so this bind has to come first.
	framebufferCalls->BindRenderbuffer(buffer);
	framebufferCalls->RenderbufferStorage(format, width, height);
	if (fresh) {
		// This attaches to the framebuffer bound at the moment, which is this one only if the
		// caller has bound it.
		framebufferCalls->FramebufferRenderbuffer(ColorAttachment(index), buffer);
	}
	framebufferCalls->CheckErrors();
}

// Works as AddColorBuffer does, for the single depth point: the first call generates and attaches,
// later ones only allocate storage again.
void Framebuffer::AddDepthBuffer(framebufferFormat_t format) {
	depthFormat = format;
	const bool fresh = depthBuffer == 0;
	if (fresh) {
		depthBuffer = framebufferCalls->GenRenderbuffer();
	}
	framebufferCalls->BindRenderbuffer(depthBuffer);
	framebufferCalls->RenderbufferStorage(format, width, height);
	if (fresh) {
		framebufferCalls->FramebufferRenderbuffer(FBA_DEPTH, depthBuffer);
	}
	framebufferCalls->CheckErrors();
}

void Framebuffer::AddShadowMapBuffers() {
	// The depth name stands for both buffers, so a second call does nothing.
	if (depthBuffer == 0) {
		AddColorBuffer(FBF_RGBA, 0);
		AddDepthBuffer(FBF_DEPTH24);
	}
}

void Framebuffer::AttachImage2D(framebufferTexture_t target, const axImage *image, int index) {
	// The 2-D target and the six faces are consecutive values, so one range test covers them.
	if (target < FBT_2D || target > FBT_CUBE_FACE5) {
		axLib::common->Warning("Framebuffer::AttachImage2D( %s ): invalid target", name.Text());
		return;
	}
	if (index < 0 || index >= glConfig.maxColorAttachments) {
		axLib::common->Warning("Framebuffer::AttachImage2D( %s ): bad index = %i", name.Text(), index);
		return;
	}
	framebufferCalls->FramebufferTexture2D(ColorAttachment(index), target, static_cast<uint32_t>(image->textureId), 0);
}

// Like the other attach methods, this changes the bound framebuffer and leaves the depth
// renderbuffer's name in the object untouched.
void Framebuffer::AttachImageDepth(const axImage *image) {
	framebufferCalls->FramebufferTexture2D(FBA_DEPTH, FBT_2D, static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageDepthSide(const axImage *image, int side) {
	framebufferCalls->FramebufferTexture2D(FBA_DEPTH, CubeFace(side), static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageColor(const axImage *image) {
	framebufferCalls->FramebufferTexture2D(FBA_COLOR0, FBT_2D, static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageColorSide(const axImage *image, int side) {
	framebufferCalls->FramebufferTexture2D(FBA_COLOR0, CubeFace(side), static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::Check() {
	// The bind below bypasses backEnd.currentFramebuffer, so the old binding is asked for here and
	// restored on success, leaving the cache correct.
	const uint32_t previous = framebufferCalls->BoundFramebuffer();
	framebufferCalls->BindFramebuffer(frameBuffer);
	uint32_t code = 0;
	const framebufferStatus_t status = framebufferCalls->CheckFramebufferStatus(code);
	axCommon *common = axLib::common;
	const char *problem = nullptr;
	switch (status) {
	case FBS_COMPLETE:
		framebufferCalls->BindFramebuffer(previous);
		return;
	case FBS_INCOMPLETE_ATTACHMENT:
		problem = "Framebuffer incomplete, incomplete attachment";
		break;
	case FBS_MISSING_ATTACHMENT:
		problem = "Framebuffer incomplete, missing attachment";
		break;
	case FBS_INCOMPLETE_DIMENSIONS:
		problem = "Framebuffer incomplete, incomplete dimensions";
		break;
	case FBS_UNSUPPORTED:
		problem = "Unsupported framebuffer format";
		break;
	default:
		common->Error("Framebuffer::Check( %s ): Unknown error 0x%X", name.Text(), code);
	}
	common->Error("Framebuffer::Check( %s ): %s", name.Text(), problem);
}

void Framebuffer::Init() {
	// Once, however many contexts come and go.
	cmdSystem->RemoveCommand("listFramebuffers");
	cmdSystem->AddCommand("listFramebuffers", R_ListFramebuffers_f, CMD_FL_RENDERER, "lists framebuffers");
	// A pointer left from an earlier context could make Bind skip a bind that the new context
	// needs.
	backEnd.currentFramebuffer = nullptr;
	for (int level = 0; level < NUM_SHADOW_MAP_LEVELS; level++) {
		char name[32];
		axStr::snPrintf(name, sizeof(name), "_shadowMap_%d", level);
		const int size = shadowMapResolutions[level];
		Framebuffer *fb = new Framebuffer(name, size, size);
		shadowMapFrameBuffers[level] = fb;
		// AddShadowMapBuffers attaches to the bound framebuffer, so the bind must precede it.
		fb->Bind();
		if (r_useShadowMapping.GetInteger() != 0) {
			fb->AddShadowMapBuffers();
		}
		axLib::common->Printf("--- Framebuffer::Bind( name = '%s', handle = %d ) ---\n", name,
			static_cast<int>(fb->frameBuffer));
	}
	BindNull();
}

void Framebuffer::Shutdown() {
	// Only the records are deleted; the class has no destructor that would release GL names.
	for (int i = 0; i < framebuffers.Num(); i++) {
		delete framebuffers[i];
	}
	framebuffers.Clear();
	for (Framebuffer *&fb : shadowMapFrameBuffers) {
		fb = nullptr;
	}
	backEnd.currentFramebuffer = nullptr;
}
