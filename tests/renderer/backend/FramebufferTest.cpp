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
	// Framebuffers and renderbuffers take names from one counter, so a test's first framebuffer is
	// 1 and the renderbuffer made after it is 2.
	uint32_t GenFramebuffer() override { return Log("GenFramebuffer", ++objects); }
	void BindFramebuffer(uint32_t framebuffer) override { Log("BindFramebuffer " + std::to_string(framebuffer)); }
	uint32_t GenRenderbuffer() override { return Log("GenRenderbuffer", ++objects); }
	void BindRenderbuffer(uint32_t renderbuffer) override { Log("BindRenderbuffer " + std::to_string(renderbuffer)); }
	void RenderbufferStorage(framebufferFormat_t format, int width, int height) override {
		Log("RenderbufferStorage " + std::to_string(format) + " " + std::to_string(width) + "x" + std::to_string(height));
	}
	void FramebufferRenderbuffer(framebufferAttachment_t attachment, uint32_t renderbuffer) override {
		Log("FramebufferRenderbuffer " + std::to_string(attachment) + " " + std::to_string(renderbuffer));
	}
	void FramebufferTexture2D(framebufferAttachment_t attachment, framebufferTexture_t texture, uint32_t textureName,
		int) override {
		Log("FramebufferTexture2D " + std::to_string(attachment) + " " + std::to_string(texture) + " " +
			std::to_string(textureName));
	}
	framebufferStatus_t CheckFramebufferStatus(uint32_t &answer) override {
		Log("CheckFramebufferStatus");
		// The raw code goes out beside the status, because the text for an unknown status prints
		// it.
		answer = code;
		return status;
	}
	// A fixed name that no framebuffer in the Check case has, so the restoring bind stands out in
	// the calls.
	uint32_t BoundFramebuffer() override { return Log("BoundFramebuffer", 3); }
	void CheckErrors() override {}

	std::vector<std::string> calls;
	framebufferStatus_t status = FBS_COMPLETE;
	uint32_t code = 0;

private:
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
		// Four attachments make 0 to 3 the valid indexes.
		glConfig.maxColorAttachments = 4;
		// The current framebuffer is remembered globally; one left over from an earlier test could
		// make the first Bind do nothing.
		backEnd.currentFramebuffer = nullptr;
		image.textureId = 9;
	}
	void TearDown() override {
		// Runs while the recorder is still in place, so that any framebuffer call it makes goes
		// there and not to the saved calls.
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
	// The name is generated by the constructor and the first Bind adds one call; the second Bind
	// adds none.
	EXPECT_EQ(recorded.calls, (std::vector<std::string>{"GenFramebuffer", "BindFramebuffer 1"}));
	Framebuffer::BindNull();
	Framebuffer::BindNull();
	// Two calls from above and two for each BindNull make six.
	EXPECT_EQ(recorded.calls.size(), 6u) << "the default framebuffer is bound every time";
	EXPECT_EQ(backEnd.currentFramebuffer, nullptr);
}

TEST_F(FramebufferTest, ColourBuffersOutsideTheDriversAttachmentsAreRefused) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("test", 64, 32);
	// Drops the constructor's call, so that only what follows is compared.
	recorded.calls.clear();
	// The nearest values outside 0 to 3, one on each side.
	for (int index : {-1, 4}) {
		fb.AddColorBuffer(FBF_RGBA, index);
		fb.AttachImage2D(FBT_2D, &image, index);
	}
	EXPECT_TRUE(recorded.calls.empty());
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"Framebuffer::AddColorBuffer( test ): bad index = -1",
									"Framebuffer::AttachImage2D( test ): bad index = -1",
									"Framebuffer::AddColorBuffer( test ): bad index = 4",
									"Framebuffer::AttachImage2D( test ): bad index = 4"}));
	// The last attachment the driver has, made once and stored again.
	fb.AddColorBuffer(FBF_RGBA, 3);
	fb.AddColorBuffer(FBF_RGBA, 3);
	const std::string storage = "RenderbufferStorage " + std::to_string(FBF_RGBA) + " 64x32";
	// The first call generates, stores and attaches renderbuffer 2. The second finds it already
	// made, so it only binds it and sets its storage again.
	EXPECT_EQ(recorded.calls,
		(std::vector<std::string>{"GenRenderbuffer", "BindRenderbuffer 2", storage,
			"FramebufferRenderbuffer " + std::to_string(FBA_COLOR0 + 3) + " 2", "BindRenderbuffer 2", storage}));
}

TEST_F(FramebufferTest, ImagesAttachAsTwoDimensionalMapsOrCubeFacesOnly) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("test", 64, 32);
	recorded.calls.clear();
	// Both ends of the cube face range are tried, then the values just past the last face and just
	// below the 2D target.
	const struct {
		int target;
		bool attached;
	} cases[] = {{FBT_2D, true}, {FBT_CUBE_FACE0, true}, {FBT_CUBE_FACE5, true}, {FBT_CUBE_FACE5 + 1, false},
		{FBT_2D - 1, false}};
	for (const auto &c : cases) {
		recorded.calls.clear();
		// Cleared for each case, so the warning read after the loop is that of the last, refused
		// target.
		common->warnings.clear();
		fb.AttachImage2D(static_cast<framebufferTexture_t>(c.target), &image, 1);
		EXPECT_EQ(recorded.calls.size(), c.attached ? 1u : 0u) << c.target;
		EXPECT_EQ(common->warnings.size(), c.attached ? 0u : 1u) << c.target;
	}
	EXPECT_EQ(common->warnings[0], "Framebuffer::AttachImage2D( test ): invalid target");
}

TEST_F(FramebufferTest, ACheckRestoresTheBindingOrRaisesTheStatusText) {
	// The list owns it.
	Framebuffer &fb = *new Framebuffer("shadow", 64, 64);
	recorded.calls.clear();
	fb.Check();
	// The order matters: the old binding is asked for before this framebuffer is bound, and bound
	// again after the check.
	EXPECT_EQ(recorded.calls, (std::vector<std::string>{"BoundFramebuffer", "BindFramebuffer 1", "CheckFramebufferStatus",
								  "BindFramebuffer 3"}));
	// The first four failures have a fixed text; only the unknown one shows the driver's code, in
	// hexadecimal.
	const struct {
		framebufferStatus_t status;
		uint32_t code;
		const char *error;
	} cases[] = {
		{FBS_INCOMPLETE_ATTACHMENT, 0x8CD6, "Framebuffer::Check( shadow ): Framebuffer incomplete, incomplete attachment"},
		{FBS_MISSING_ATTACHMENT, 0x8CD7, "Framebuffer::Check( shadow ): Framebuffer incomplete, missing attachment"},
		{FBS_INCOMPLETE_DIMENSIONS, 0x8CD9, "Framebuffer::Check( shadow ): Framebuffer incomplete, incomplete dimensions"},
		{FBS_UNSUPPORTED, 0x8CDD, "Framebuffer::Check( shadow ): Unsupported framebuffer format"},
		{FBS_UNKNOWN, 0x1234, "Framebuffer::Check( shadow ): Unknown error 0x1234"},
	};
	for (const auto &c : cases) {
		recorded.status = c.status;
		recorded.code = c.code;
		// Cleared each time, so exactly one error has to come from this call.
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
			// rfind with position 0 matches only at the start of the line, and the comparison adds
			// 1 or 0.
			count += call.rfind("RenderbufferStorage", 0) == 0;
		}
		return count;
	};
	for (const int on : {0, 1}) {
		SCOPED_TRACE(on);
		// Empties the list left by the previous round, so the count after Init is that of Init
		// alone.
		Framebuffer::Shutdown();
		recorded.calls.clear();
		r_useShadowMapping.SetInteger(on);
		Framebuffer::Init();
		EXPECT_EQ(framebuffers.Num(), NUM_SHADOW_MAP_LEVELS);
		// Each level takes two renderbuffers, so five levels give 10 when shadow mapping is on.
		EXPECT_EQ(storage(), on ? 2 * NUM_SHADOW_MAP_LEVELS : 0);
		recorded.calls.clear();
		shadowMapFrameBuffers[0]->Bind();
		shadowMapFrameBuffers[0]->AddShadowMapBuffers();
		shadowMapFrameBuffers[0]->AddShadowMapBuffers();
		// When off, the first AddShadowMapBuffers makes the two missing buffers and the second
		// makes none. When on, Init has made them already and both calls do nothing.
		EXPECT_EQ(storage(), on ? 0 : 2);
	}
	// The variable is global, so it is switched off again for the tests that follow.
	r_useShadowMapping.SetInteger(0);
}

}  // namespace
