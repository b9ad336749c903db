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

axFramebufferCalls *framebufferCalls = nullptr;
axList<Framebuffer *> framebuffers(16);
Framebuffer *shadowMapFrameBuffers[NUM_SHADOW_MAP_LEVELS];
const int shadowMapResolutions[NUM_SHADOW_MAP_LEVELS] = {2048, 1024, 512, 512, 256};

Framebuffer::Framebuffer(const char *name, int width, int height)
	: name(name), frameBuffer(0), colorBuffers(), colorFormat(0), depthBuffer(0), depthFormat(0), stencilBuffer(0),
	  stencilFormat(0), width(width), height(height) {
	frameBuffer = framebufferCalls->GenFramebuffer();
	framebuffers.Append(this);
}

void Framebuffer::Bind() {
	if (backEnd.currentFramebuffer != this) {
		framebufferCalls->BindFramebuffer(GL_FRAMEBUFFER_TARGET, frameBuffer);
		backEnd.currentFramebuffer = this;
	}
}

void Framebuffer::BindNull() {
	framebufferCalls->BindFramebuffer(GL_FRAMEBUFFER_TARGET, 0);
	framebufferCalls->BindRenderbuffer(GL_RENDERBUFFER_TARGET, 0);
	backEnd.currentFramebuffer = nullptr;
}

void Framebuffer::AddColorBuffer(uint32_t format, int index) {
	if (index < 0 || index >= glConfig.maxColorAttachments) {
		axLib::common->Warning("Framebuffer::AddColorBuffer( %s ): bad index = %i", name.Text(), index);
		return;
	}
	colorFormat = format;
	uint32_t &buffer = colorBuffers[index];
	const bool fresh = buffer == 0;
	if (fresh) {
		buffer = framebufferCalls->GenRenderbuffer();
	}
	framebufferCalls->BindRenderbuffer(GL_RENDERBUFFER_TARGET, buffer);
	framebufferCalls->RenderbufferStorage(GL_RENDERBUFFER_TARGET, format, width, height);
	if (fresh) {
		framebufferCalls->FramebufferRenderbuffer(GL_FRAMEBUFFER_TARGET,
			GL_COLOR_ATTACHMENT0_POINT + static_cast<uint32_t>(index), GL_RENDERBUFFER_TARGET, buffer);
	}
	framebufferCalls->CheckErrors();
}

void Framebuffer::AddDepthBuffer(uint32_t format) {
	depthFormat = format;
	const bool fresh = depthBuffer == 0;
	if (fresh) {
		depthBuffer = framebufferCalls->GenRenderbuffer();
	}
	framebufferCalls->BindRenderbuffer(GL_RENDERBUFFER_TARGET, depthBuffer);
	framebufferCalls->RenderbufferStorage(GL_RENDERBUFFER_TARGET, format, width, height);
	if (fresh) {
		framebufferCalls->FramebufferRenderbuffer(GL_FRAMEBUFFER_TARGET, GL_DEPTH_ATTACHMENT_POINT,
			GL_RENDERBUFFER_TARGET, depthBuffer);
	}
	framebufferCalls->CheckErrors();
}

void Framebuffer::AddShadowMapBuffers() {
	if (depthBuffer == 0) {
		AddColorBuffer(GL_RGBA_FORMAT, 0);
		AddDepthBuffer(GL_DEPTH_COMPONENT24_FORMAT);
	}
}

void Framebuffer::AttachImage2D(uint32_t target, const axImage *image, int index) {
	if (target != GL_TEXTURE_2D_TARGET &&
		(target < GL_TEXTURE_CUBE_MAP_POSITIVE_X_TARGET || target > GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_TARGET)) {
		axLib::common->Warning("Framebuffer::AttachImage2D( %s ): invalid target", name.Text());
		return;
	}
	if (index < 0 || index >= glConfig.maxColorAttachments) {
		axLib::common->Warning("Framebuffer::AttachImage2D( %s ): bad index = %i", name.Text(), index);
		return;
	}
	framebufferCalls->FramebufferTexture2D(GL_FRAMEBUFFER_TARGET,
		GL_COLOR_ATTACHMENT0_POINT + static_cast<uint32_t>(index), target, static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageDepth(const axImage *image) {
	framebufferCalls->FramebufferTexture2D(GL_FRAMEBUFFER_TARGET, GL_DEPTH_ATTACHMENT_POINT, GL_TEXTURE_2D_TARGET,
		static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageDepthSide(const axImage *image, int side) {
	framebufferCalls->FramebufferTexture2D(GL_FRAMEBUFFER_TARGET, GL_DEPTH_ATTACHMENT_POINT,
		GL_TEXTURE_CUBE_MAP_POSITIVE_X_TARGET + static_cast<uint32_t>(side), static_cast<uint32_t>(image->textureId),
		0);
}

void Framebuffer::AttachImageColor(const axImage *image) {
	framebufferCalls->FramebufferTexture2D(GL_FRAMEBUFFER_TARGET, GL_COLOR_ATTACHMENT0_POINT, GL_TEXTURE_2D_TARGET,
		static_cast<uint32_t>(image->textureId), 0);
}

void Framebuffer::AttachImageColorSide(const axImage *image, int side) {
	framebufferCalls->FramebufferTexture2D(GL_FRAMEBUFFER_TARGET, GL_COLOR_ATTACHMENT0_POINT,
		GL_TEXTURE_CUBE_MAP_POSITIVE_X_TARGET + static_cast<uint32_t>(side), static_cast<uint32_t>(image->textureId),
		0);
}

void Framebuffer::Check() {
	const int previous = framebufferCalls->GetInteger(GL_FRAMEBUFFER_BINDING_QUERY);
	framebufferCalls->BindFramebuffer(GL_FRAMEBUFFER_TARGET, frameBuffer);
	const uint32_t status = framebufferCalls->CheckFramebufferStatus(GL_FRAMEBUFFER_TARGET);
	axCommon *common = axLib::common;
	const char *problem = nullptr;
	switch (status) {
	case GL_FRAMEBUFFER_COMPLETE_STATUS:
		framebufferCalls->BindFramebuffer(GL_FRAMEBUFFER_TARGET, static_cast<uint32_t>(previous));
		return;
	case 0x8CD6:
		problem = "Framebuffer incomplete, incomplete attachment";
		break;
	case 0x8CD7:
		problem = "Framebuffer incomplete, missing attachment";
		break;
	case 0x8CD9:
		problem = "Framebuffer incomplete, incomplete dimensions";
		break;
	case 0x8CDD:
		problem = "Unsupported framebuffer format";
		break;
	default:
		common->Error("Framebuffer::Check( %s ): Unknown error 0x%X", name.Text(), status);
	}
	common->Error("Framebuffer::Check( %s ): %s", name.Text(), problem);
}

void Framebuffer::Init() {
	// Once, however many contexts come and go.
	cmdSystem->RemoveCommand("listFramebuffers");
	cmdSystem->AddCommand("listFramebuffers", R_ListFramebuffers_f, CMD_FL_RENDERER, "lists framebuffers");
	backEnd.currentFramebuffer = nullptr;
	for (int level = 0; level < NUM_SHADOW_MAP_LEVELS; level++) {
		char name[32];
		axStr::snPrintf(name, sizeof(name), "_shadowMap_%d", level);
		const int size = shadowMapResolutions[level];
		Framebuffer *fb = new Framebuffer(name, size, size);
		shadowMapFrameBuffers[level] = fb;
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
	for (int i = 0; i < framebuffers.Num(); i++) {
		delete framebuffers[i];
	}
	framebuffers.Clear();
	for (Framebuffer *&fb : shadowMapFrameBuffers) {
		fb = nullptr;
	}
	backEnd.currentFramebuffer = nullptr;
}
