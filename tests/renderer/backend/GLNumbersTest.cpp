// The GL's numbers for the renderer's own values: framebuffers, vertex buffers, programs.
#include <gtest/gtest.h>

#include "renderer/backend/arb/ARBProgramDriverGL.h"
#include "renderer/backend/gl/FramebufferCallsGL.h"
#include "renderer/backend/gl/VertexBufferGL.h"

namespace {

TEST(GLNumbersTest, TheFramebuffersValuesAreTheGLsNumbers) {
	const struct {
		uint32_t gl;
		uint32_t expected;
	} cases[] = {
		{GL_FramebufferFormat(FBF_RGBA), 0x1908},
		{GL_FramebufferFormat(FBF_DEPTH24), 0x81A6},
		{GL_FramebufferAttachment(FBA_DEPTH), 0x8D00},
		{GL_FramebufferAttachment(FBA_COLOR0), 0x8CE0},
		{GL_FramebufferAttachment(static_cast<framebufferAttachment_t>(FBA_COLOR0 + 3)), 0x8CE3},
		{GL_FramebufferTexture(FBT_2D), 0x0DE1},
		{GL_FramebufferTexture(FBT_CUBE_FACE0), 0x8515},
		{GL_FramebufferTexture(FBT_CUBE_FACE5), 0x851A},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.gl, c.expected) << std::hex << c.expected;
	}
}

TEST(GLNumbersTest, TheDriversAnswersAreTheChecksStatuses) {
	const struct {
		uint32_t code;
		framebufferStatus_t status;
	} cases[] = {{0x8CD5, FBS_COMPLETE}, {0x8CD6, FBS_INCOMPLETE_ATTACHMENT}, {0x8CD7, FBS_MISSING_ATTACHMENT},
		{0x8CD9, FBS_INCOMPLETE_DIMENSIONS}, {0x8CDD, FBS_UNSUPPORTED}, {0x1234, FBS_UNKNOWN}, {0, FBS_UNKNOWN}};
	for (const auto &c : cases) {
		EXPECT_EQ(GL_FramebufferStatus(c.code), c.status) << std::hex << c.code;
	}
}

TEST(GLNumbersTest, TheVertexBuffersTargetsAndUsagesAreTheGLsNumbers) {
	const struct {
		uint32_t gl;
		uint32_t expected;
	} cases[] = {
		{GL_BufferTarget(BT_VERTICES), 0x8892},
		{GL_BufferTarget(BT_INDICES), 0x8893},
		{GL_BufferUsage(BU_STATIC), 0x88E4},
		{GL_BufferUsage(BU_STREAM), 0x88E0},
		{GL_BufferUsage(BU_DYNAMIC), 0x88E8},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.gl, c.expected) << std::hex << c.expected;
	}
}

TEST(GLNumbersTest, TheProgramTargetsAreTheGLsNumbers) {
	EXPECT_EQ(GL_ProgramTarget(PT_VERTEX), 0x8620u);
	EXPECT_EQ(GL_ProgramTarget(PT_FRAGMENT), 0x8804u);
}

}  // namespace
