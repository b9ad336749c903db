// The GL state cache seen through GL: state words, blends, culling, units and 2-D drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include "framework/CVarSystem.h"
#include "lib/core/Exception.h"
#include "platform/GLimp.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/backend/BackEnd.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/RendererWindow.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The cache is seen through GL itself: a value changed behind its back
// stays changed exactly when the cache skips the call.
class GLStateTest : public axEngineTest {
protected:
	// The recording replaces common before the window starts, so what start-up prints and warns is
	// caught too. The reset comes last because it needs a current context, and it gives every test
	// the same GL state and a cache that counts nothing as known.
	void SetUp() override {
		saved = common;
		common = &*recorded;
		ASSERT_NO_FATAL_FAILURE(StartRendererWindow(false));
		GL_ResetDefaultState();
	}
	void TearDown() override {
		// Shutdown still talks to common, so it runs while the recording is in place. The old
		// pointer has to come back afterwards because the recording dies with the fixture.
		renderSystem->Shutdown();
		common = saved;
	}
	static GLint Get(GLenum name) {
		GLint value = 0;
		glGetIntegerv(name, &value);
		return value;
	}
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

TEST_F(GLStateTest, TheFirstWordAfterAResetAppliesEveryFieldAndARepeatNone) {
	// The reset leaves GL_ALWAYS in GL, while word 0 stands for GL_LEQUAL with the blend ONE,
	// ZERO. Reading GL_LEQUAL therefore proves that the first word went out in full and was not
	// taken for a repeat.
	GL_State(0);
	EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL) << "the reset's GL_ALWAYS stayed";
	EXPECT_EQ(Get(GL_BLEND_SRC), GL_ONE);
	EXPECT_EQ(Get(GL_BLEND_DST), GL_ZERO);
	// No word in this test sets GL_GREATER, so if it survives the next GL_State, that call made no
	// depth call at all.
	glDepthFunc(GL_GREATER);
	GL_State(0);
	EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_GREATER) << "a repeated word went to GL";
	// Forcing makes the cache distrust what it holds: the very word that was skipped above is now
	// sent again and overwrites GL_GREATER.
	GL_ForceFullState();
	GL_State(0);
	EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL);
	// With caching off even a repeated word reaches GL, without a forced state in between.
	cvarSystem->SetCVarBool("r_useStateCaching", false);
	glDepthFunc(GL_GREATER);
	GL_State(0);
	EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL);
	cvarSystem->SetCVarBool("r_useStateCaching", true);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLStateTest, EachFieldOfTheWordReachesGL) {
	GL_State(0);
	// When both depth bits are set EQUAL wins, so the first case reads GL_EQUAL and ALWAYS alone
	// reads GL_ALWAYS. The depth mask bit works in reverse: setting it turns depth writes off,
	// hence GL_FALSE.
	const struct {
		uint32_t bits;
		GLenum name;
		GLint value;
	} cases[] = {
		{GLS_DEPTHFUNC_EQUAL | GLS_DEPTHFUNC_ALWAYS, GL_DEPTH_FUNC, GL_EQUAL},
		{GLS_DEPTHFUNC_ALWAYS, GL_DEPTH_FUNC, GL_ALWAYS},
		{GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA, GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
		{GLS_SRCBLEND_DST_COLOR, GL_BLEND_SRC, GL_DST_COLOR},
		{GLS_DEPTHMASK, GL_DEPTH_WRITEMASK, GL_FALSE},
		{GLS_ATEST_GE_HALF, GL_ALPHA_TEST_FUNC, GL_GEQUAL},
		{GLS_ATEST_LT_HALF, GL_ALPHA_TEST_FUNC, GL_LESS},
		{GLS_ATEST_EQ_ONE, GL_ALPHA_TEST_FUNC, GL_EQUAL},
		{GLS_POLYMODE_LINE, GL_POLYGON_MODE, GL_LINE},
	};
	// Nothing is reset between cases. A word describes the whole state, not a change to it, so
	// each one must also undo what the word before it set.
	for (const auto &c : cases) {
		GL_State(c.bits);
		EXPECT_EQ(Get(c.name), c.value) << std::hex << c.bits;
	}
	// Colour mask bits forbid writing, like the depth one: with red and alpha set, GL reports
	// false, true, true, false.
	GL_State(GLS_REDMASK | GLS_ALPHAMASK);
	GLboolean mask[4];
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	EXPECT_EQ(mask[0], GL_FALSE);
	EXPECT_EQ(mask[1], GL_TRUE);
	EXPECT_EQ(mask[2], GL_TRUE);
	EXPECT_EQ(mask[3], GL_FALSE);
	// This word has no alpha-test bits, so the test must be off although words in the loop above
	// asked for one.
	EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(GLStateTest, InvalidBlendFieldsAndEnvironmentsAreErrors) {
	// The low hex digit of these words selects the source factor and the next one the destination.
	// 0x2 and 0xA are refused as sources; 0x10 and 0x90 have the valid source 0, so the error can
	// only come from destinations 1 and 9.
	const struct {
		uint32_t bits;
		const char *error;
	} cases[] = {
		{0x2, "GL_State: invalid src blend state bits\n"},
		{0xA, "GL_State: invalid src blend state bits\n"},
		{0x10, "GL_State: invalid dst blend state bits\n"},
		{0x90, "GL_State: invalid dst blend state bits\n"},
	};
	for (const auto &c : cases) {
		// A field equal to the cached one may be skipped unread. Forcing the full state makes sure
		// each bad word is examined, whatever the failed word before it left in the cache.
		GL_ForceFullState();
		try {
			GL_State(c.bits);
			ADD_FAILURE() << c.bits;
		} catch (const axException &e) {
			EXPECT_STREQ(e.GetError(), c.error);
		}
	}
	try {
		// GL_BLEND is 3042 and a legal environment, so 3043 is just outside the accepted values.
		// The message carries the number in decimal, as std::to_string writes it.
		GL_TexEnv(GL_BLEND + 1);
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_EQ(std::string(e.GetError()), "GL_TexEnv: invalid env '" + std::to_string(GL_BLEND + 1) + "' passed\n");
	}
}

TEST_F(GLStateTest, CullModesAndTextureUnitsSkipWhatIsCurrent) {
	GL_SetCullMode(CT_TWO_SIDED);
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
	// Culling was switched off by the two-sided mode, so this step has to enable it again as well
	// as choose the face. The front-sided type culls GL_FRONT and the back-sided one GL_BACK.
	GL_SetCullMode(CT_FRONT_SIDED);
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_FRONT);
	GL_SetCullMode(CT_BACK_SIDED);
	EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_BACK);
	// GL now culls the front while the cache still believes in the back, so GL_FRONT survives the
	// repeated request only if that request is skipped.
	glCullFace(GL_FRONT);
	GL_SetCullMode(CT_BACK_SIDED);
	EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_FRONT);

	EXPECT_EQ(Get(GL_ACTIVE_TEXTURE), GL_TEXTURE0) << "the reset leaves unit 0 active";
	// Selecting a unit has to move the server and the client selector together, otherwise texture
	// coordinate arrays would go to another unit than the bound texture.
	GL_SelectTexture(3);
	EXPECT_EQ(Get(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + 3);
	EXPECT_EQ(Get(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0 + 3);
	// Mesa has more image units than the cache's eight entries.
	for (int refused : {MAX_TEXTURE_UNITS, -1}) {
		// An index outside 0 to MAX_TEXTURE_UNITS - 1 changes neither the cache nor GL, so unit 3
		// stays current in both.
		GL_SelectTexture(refused);
		EXPECT_EQ(backEnd.glState.currentUnit, 3);
	}
	EXPECT_EQ(Get(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + 3);
	// Texture environment queries answer for the active unit, so unit 0 is chosen before reading
	// the mode the reset gave it.
	GL_SelectTexture(0);
	GLint env = 0;
	glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
	EXPECT_EQ(env, GL_MODULATE);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}

namespace {

TEST_F(GLStateTest, TwoDimensionalDrawingCoversTheWindowInTheVirtualScreen) {
	// Switched on by hand, so that finding it off below shows RB_Begin2D turned it off.
	glEnable(GL_STENCIL_TEST);
	RB_Begin2D();
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(0, viewport[0]);
	EXPECT_EQ(0, viewport[1]);
	EXPECT_EQ(glConfig.windowWidth, viewport[2]);
	EXPECT_EQ(glConfig.windowHeight, viewport[3]);
	// GL returns the matrix by columns: elements 0 and 5 scale x and y, 12 and 13 move them. So x
	// = 640 gives 640 * 2 / 640 - 1 = 1, the right edge, and y = 480 gives -2 + 1 = -1, the
	// bottom.
	GLfloat projection[16] = {};
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	// (0, 0) is the top left corner, (640, 480) the bottom right.
	EXPECT_FLOAT_EQ(2.0f / 640.0f, projection[0]);
	EXPECT_FLOAT_EQ(-2.0f / 480.0f, projection[5]);
	EXPECT_FLOAT_EQ(-1.0f, projection[12]);
	EXPECT_FLOAT_EQ(1.0f, projection[13]);
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
	EXPECT_EQ(Get(GL_BLEND_SRC), GL_SRC_ALPHA);
	EXPECT_EQ(Get(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_ALWAYS);
	// The cached word must describe the same blend and depth function GL reports, or the next
	// GL_State would compare against a state that isn't there.
	EXPECT_EQ(0x10065u, backEnd.glState.stateBits);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLStateTest, TheAlphaFillLeavesTheColoursAndTheEnables) {
	cvarSystem->SetCVarInteger("r_fillWindowAlphaChan", 1);
	// The pixel is read after the swap, and a real swap leaves the back buffer undefined, so
	// drawing to the front buffer is on during the call.
	cvarSystem->SetCVarBool("r_frontBuffer", true);
	// glClear obeys the scissor, so it is off while the whole window is cleared and on again
	// before the call, which must leave it on.
	glDisable(GL_SCISSOR_TEST);
	// As bytes these are 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153. Alpha starts at 0,
	// so the 255 read below can only come from the fill.
	glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	glEnable(GL_SCISSOR_TEST);
	glDisable(GL_BLEND);
	// As a view leaves them: the quad is drawn all the same.
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	RB_SwapBuffers();
	cvarSystem->SetCVarBool("r_frontBuffer", false);
	cvarSystem->SetCVarInteger("r_fillWindowAlphaChan", -1);
	unsigned char pixel[4] = {};
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
	EXPECT_EQ(51, pixel[0]);
	EXPECT_EQ(102, pixel[1]);
	EXPECT_EQ(153, pixel[2]);
	EXPECT_EQ(255, pixel[3]);
	EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
