// Framebuffers over recorded calls: binds, attachments, status checks and shadow maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/core/Str.h"
#include "renderer/Framebuffer.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The framebuffer calls as text, one line a call; the status the next
// check answers.
class axRecordedFramebufferCalls : public axFramebufferCalls {
public:
	uint32_t GenFramebuffer() override { return Log("GenFramebuffer", ++objects); }
	void BindFramebuffer(uint32_t target, uint32_t framebuffer) override {
		Log("BindFramebuffer " + Hex(target) + " " + std::to_string(framebuffer));
	}
	uint32_t GenRenderbuffer() override { return Log("GenRenderbuffer", ++objects); }
	void BindRenderbuffer(uint32_t target, uint32_t renderbuffer) override {
		Log("BindRenderbuffer " + Hex(target) + " " + std::to_string(renderbuffer));
	}
	void RenderbufferStorage(uint32_t target, uint32_t format, int width, int height) override {
		Log("RenderbufferStorage " + Hex(target) + " " + Hex(format) + " " + std::to_string(width) + "x" +
			std::to_string(height));
	}
	void FramebufferRenderbuffer(uint32_t, uint32_t attachment, uint32_t, uint32_t renderbuffer) override {
		Log("FramebufferRenderbuffer " + Hex(attachment) + " " + std::to_string(renderbuffer));
	}
	void FramebufferTexture2D(uint32_t, uint32_t attachment, uint32_t textureTarget, uint32_t texture, int) override {
		Log("FramebufferTexture2D " + Hex(attachment) + " " + Hex(textureTarget) + " " + std::to_string(texture));
	}
	uint32_t CheckFramebufferStatus(uint32_t) override { return Log("CheckFramebufferStatus", status); }
	int GetInteger(uint32_t) override { return static_cast<int>(Log("GetInteger", 3)); }
	void CheckErrors() override {}

	std::vector<std::string> calls;
	uint32_t status = GL_FRAMEBUFFER_COMPLETE_STATUS;

private:
	static std::string Hex(uint32_t value) {
		axStr text;
		axStr::Format(text, "0x%X", value);
		return text.Text();
	}
	void Log(const std::string &call) { calls.push_back(call); }
	uint32_t Log(const std::string &call, uint32_t result) {
		calls.push_back(call);
		return result;
	}
	uint32_t objects = 0;
};

class FramebufferTest : public testing::Test {
protected:
	void SetUp() override {
		saved = framebufferCalls;
		framebufferCalls = &recorded;
		glConfig.maxColorAttachments = 4;
		backEnd.currentFramebuffer = nullptr;
		image.textureId = 9;
	}
	void TearDown() override {
		Framebuffer::Shutdown();
		glConfig.maxColorAttachments = 0;
		framebufferCalls = saved;
	}

	axRecordedFramebufferCalls recorded;
	axFramebufferCalls *saved = nullptr;
	axCommonRecording common;
	axImage image;
};

TEST_F(FramebufferTest, ASecondBindOfTheBoundFramebufferCallsNothing) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("test", 64, 32);
	fb.Bind();
	fb.Bind();
	EXPECT_EQ(recorded.calls, (std::vector<std::string>{"GenFramebuffer", "BindFramebuffer 0x8D40 1"}));
	Framebuffer::BindNull();
	Framebuffer::BindNull();
	EXPECT_EQ(recorded.calls.size(), 6u) << "the default framebuffer is bound every time";
	EXPECT_EQ(backEnd.currentFramebuffer, nullptr);
}

TEST_F(FramebufferTest, ColourBuffersOutsideTheDriversAttachmentsAreRefused) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("test", 64, 32);
	recorded.calls.clear();
	for (int index : {-1, 4}) {
		fb.AddColorBuffer(GL_RGBA_FORMAT, index);
		fb.AttachImage2D(GL_TEXTURE_2D_TARGET, &image, index);
	}
	EXPECT_TRUE(recorded.calls.empty());
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"Framebuffer::AddColorBuffer( test ): bad index = -1",
									"Framebuffer::AttachImage2D( test ): bad index = -1",
									"Framebuffer::AddColorBuffer( test ): bad index = 4",
									"Framebuffer::AttachImage2D( test ): bad index = 4"}));
	// The last attachment the driver has, made once and stored again.
	fb.AddColorBuffer(GL_RGBA_FORMAT, 3);
	fb.AddColorBuffer(GL_RGBA_FORMAT, 3);
	EXPECT_EQ(recorded.calls,
		(std::vector<std::string>{"GenRenderbuffer", "BindRenderbuffer 0x8D41 2", "RenderbufferStorage 0x8D41 0x1908 64x32",
			"FramebufferRenderbuffer 0x8CE3 2", "BindRenderbuffer 0x8D41 2", "RenderbufferStorage 0x8D41 0x1908 64x32"}));
}

TEST_F(FramebufferTest, ImagesAttachAsTwoDimensionalMapsOrCubeFacesOnly) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("test", 64, 32);
	recorded.calls.clear();
	const struct {
		uint32_t target;
		bool attached;
	} cases[] = {{GL_TEXTURE_2D_TARGET, true}, {0x8515, true}, {0x851A, true}, {0x851B, false}, {0x8514, false}};
	for (const auto &c : cases) {
		recorded.calls.clear();
		common->warnings.clear();
		fb.AttachImage2D(c.target, &image, 1);
		EXPECT_EQ(recorded.calls.size(), c.attached ? 1u : 0u) << std::hex << c.target;
		EXPECT_EQ(common->warnings.size(), c.attached ? 0u : 1u) << std::hex << c.target;
	}
	EXPECT_EQ(common->warnings[0], "Framebuffer::AttachImage2D( test ): invalid target");
}

TEST_F(FramebufferTest, ACheckRestoresTheBindingOrRaisesTheStatusText) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("shadow", 64, 64);
	recorded.calls.clear();
	fb.Check();
	EXPECT_EQ(recorded.calls, (std::vector<std::string>{"GetInteger", "BindFramebuffer 0x8D40 1", "CheckFramebufferStatus",
								  "BindFramebuffer 0x8D40 3"}));
	const struct {
		uint32_t status;
		const char *error;
	} cases[] = {
		{0x8CD6, "Framebuffer::Check( shadow ): Framebuffer incomplete, incomplete attachment"},
		{0x8CD7, "Framebuffer::Check( shadow ): Framebuffer incomplete, missing attachment"},
		{0x8CD9, "Framebuffer::Check( shadow ): Framebuffer incomplete, incomplete dimensions"},
		{0x8CDD, "Framebuffer::Check( shadow ): Unsupported framebuffer format"},
		{0x1234, "Framebuffer::Check( shadow ): Unknown error 0x1234"},
	};
	for (const auto &c : cases) {
		recorded.status = c.status;
		common->errors.clear();
		EXPECT_THROW(fb.Check(), axException) << c.error;
		ASSERT_EQ(common->errors.size(), 1u) << c.error;
		EXPECT_EQ(common->errors[0], c.error);
	}
}

// Five shadow-map framebuffers of over 40 MB of renderbuffers: made at once
// only with shadow mapping on, otherwise by the first pass that draws into them.
TEST_F(FramebufferTest, ShadowMapRenderbuffersComeWithShadowMapping) {
	const auto storage = [this] {
		int count = 0;
		for (const std::string &call : recorded.calls) {
			count += call.rfind("RenderbufferStorage", 0) == 0;
		}
		return count;
	};
	for (const int on : {0, 1}) {
		SCOPED_TRACE(on);
		Framebuffer::Shutdown();
		recorded.calls.clear();
		r_useShadowMapping.SetInteger(on);
		Framebuffer::Init();
		EXPECT_EQ(framebuffers.Num(), NUM_SHADOW_MAP_LEVELS);
		EXPECT_EQ(storage(), on ? 2 * NUM_SHADOW_MAP_LEVELS : 0);
		recorded.calls.clear();
		shadowMapFrameBuffers[0]->Bind();
		shadowMapFrameBuffers[0]->AddShadowMapBuffers();
		shadowMapFrameBuffers[0]->AddShadowMapBuffers();
		EXPECT_EQ(storage(), on ? 0 : 2);
	}
	r_useShadowMapping.SetInteger(0);
}

}  // namespace
