// The GL's numbers for the renderer's own values: textures, framebuffers, vertex buffers, programs.
#include <gtest/gtest.h>

#include "renderer/backend/arb/ARBProgramDriverGL.h"
#include "renderer/backend/gl/FramebufferCallsGL.h"
#include "renderer/backend/gl/TextureUploadGL.h"
#include "renderer/backend/gl/VertexBufferGL.h"

namespace {

TEST(GLNumbersTest, TheRenderersValuesAreTheGLsNumbers) {
	// The expected side is written as plain numbers, not GL names, so a translation to the wrong
	// constant shows up. The cube faces are checked at both ends: 0x8515 to 0x851A spans six
	// consecutive values. Colour attachments count up in the same way, so FBA_COLOR0 + 3 must give
	// 0x8CE0 + 3 = 0x8CE3. FMT_COMPONENTS_3 is the odd one, a bare component count instead of a
	// format constant.
	const struct {
		uint32_t gl;
		uint32_t expected;
	} cases[] = {
		{GL_TextureTarget(TGT_2D), 0x0DE1},
		{GL_TextureTarget(TGT_3D), 0x806F},
		{GL_TextureTarget(TGT_CUBE_MAP), 0x8513},
		{GL_TextureTarget(TGT_CUBE_FACE0), 0x8515},
		{GL_TextureTarget(TGT_CUBE_FACE5), 0x851A},
		{GL_TextureFormat(FMT_COMPONENTS_3), 3},
		{GL_TextureFormat(FMT_ALPHA), 0x1906},
		{GL_TextureFormat(FMT_ALPHA8), 0x803C},
		{GL_TextureFormat(FMT_LUMINANCE8), 0x8040},
		{GL_TextureFormat(FMT_INTENSITY8), 0x804B},
		{GL_TextureFormat(FMT_LUMINANCE8_ALPHA8), 0x8045},
		{GL_TextureFormat(FMT_RGB), 0x1907},
		{GL_TextureFormat(FMT_RGBA), 0x1908},
		{GL_TextureFormat(FMT_BGR), 0x80E0},
		{GL_TextureFormat(FMT_BGRA), 0x80E1},
		{GL_TextureFormat(FMT_RGB5), 0x8050},
		{GL_TextureFormat(FMT_RGBA4), 0x8056},
		{GL_TextureFormat(FMT_RGB5_A1), 0x8057},
		{GL_TextureFormat(FMT_RGB8), 0x8051},
		{GL_TextureFormat(FMT_RGBA8), 0x8058},
		{GL_TextureFormat(FMT_COLOR_INDEX), 0x1900},
		{GL_TextureFormat(FMT_COLOR_INDEX8), 0x80E5},
		{GL_TextureFormat(FMT_DXT1), 0x83F0},
		{GL_TextureFormat(FMT_DXT1_ALPHA), 0x83F1},
		{GL_TextureFormat(FMT_DXT3), 0x83F2},
		{GL_TextureFormat(FMT_DXT5), 0x83F3},
		{GL_TextureFormat(FMT_COMPRESSED_RGB), 0x84ED},
		{GL_TextureFormat(FMT_COMPRESSED_RGBA), 0x84EE},
		{GL_TextureFormat(FMT_DEPTH), 0x1902},
		{GL_TextureFormat(FMT_DEPTH24), 0x81A6},
		{GL_TextureFormat(FMT_DEPTH24_STENCIL8), 0x88F0},
		{GL_PixelType(PIX_UNSIGNED_BYTE), 0x1401},
		{GL_PixelType(PIX_UNSIGNED_INT), 0x1405},
		{GL_TextureParameter(TP_MIN_FILTER), 0x2801},
		{GL_TextureParameter(TP_MAG_FILTER), 0x2800},
		{GL_TextureParameter(TP_WRAP_S), 0x2802},
		{GL_TextureParameter(TP_WRAP_T), 0x2803},
		{GL_TextureParameter(TP_WRAP_R), 0x8072},
		{GL_TextureParameter(TP_MAX_ANISOTROPY), 0x84FE},
		{GL_TextureParameter(TP_LOD_BIAS), 0x8501},
		{GL_TextureParameter(TP_BORDER_COLOR), 0x1004},
		{GL_TextureSampling(TS_NEAREST), 0x2600},
		{GL_TextureSampling(TS_LINEAR), 0x2601},
		{GL_TextureSampling(TS_NEAREST_MIPMAP_NEAREST), 0x2700},
		{GL_TextureSampling(TS_LINEAR_MIPMAP_NEAREST), 0x2701},
		{GL_TextureSampling(TS_NEAREST_MIPMAP_LINEAR), 0x2702},
		{GL_TextureSampling(TS_LINEAR_MIPMAP_LINEAR), 0x2703},
		{GL_TextureWrap(TW_REPEAT), 0x2901},
		{GL_TextureWrap(TW_CLAMP_TO_EDGE), 0x812F},
		{GL_TextureWrap(TW_CLAMP_TO_BORDER), 0x812D},
		{GL_FramebufferFormat(FBF_RGBA), 0x1908},
		{GL_FramebufferFormat(FBF_DEPTH24), 0x81A6},
		{GL_FramebufferAttachment(FBA_DEPTH), 0x8D00},
		{GL_FramebufferAttachment(FBA_COLOR0), 0x8CE0},
		{GL_FramebufferAttachment(static_cast<framebufferAttachment_t>(FBA_COLOR0 + 3)), 0x8CE3},
		{GL_FramebufferTexture(FBT_2D), 0x0DE1},
		{GL_FramebufferTexture(FBT_CUBE_FACE0), 0x8515},
		{GL_FramebufferTexture(FBT_CUBE_FACE5), 0x851A},
		{GL_BufferTarget(BT_VERTICES), 0x8892},
		{GL_BufferTarget(BT_INDICES), 0x8893},
		{GL_BufferUsage(BU_STATIC), 0x88E4},
		{GL_BufferUsage(BU_STREAM), 0x88E0},
		{GL_BufferUsage(BU_DYNAMIC), 0x88E8},
		{GL_ProgramTarget(PT_VERTEX), 0x8620},
		{GL_ProgramTarget(PT_FRAGMENT), 0x8804},
	};
	for (const auto &c : cases) {
		// The comparison prints decimal values on failure, so the number is added in hexadecimal
		// to be found in the table: 0x0DE1 appears as de1.
		EXPECT_EQ(c.gl, c.expected) << std::hex << c.expected;
	}
}

// Filters and wraps are translated by the parameter they set; other values pass.
TEST(GLNumbersTest, AParametersValueIsTranslatedByItsName) {
	// Values travel as floats, and whole numbers of this size are held exactly, so equality is a
	// fair check. 9987 is 0x2703, the trilinear filter; 9728 is 0x2600, nearest; 33071 is 0x812F,
	// clamp to edge.
	EXPECT_EQ(GL_TextureParameterValue(TP_MIN_FILTER, TS_LINEAR_MIPMAP_LINEAR), 9987.0f);
	EXPECT_EQ(GL_TextureParameterValue(TP_MAG_FILTER, TS_NEAREST), 9728.0f);
	EXPECT_EQ(GL_TextureParameterValue(TP_WRAP_R, TW_CLAMP_TO_EDGE), 33071.0f);
	// Anisotropy and LOD bias are real quantities, not names, so they must come through unchanged,
	// fractions and negative values included.
	EXPECT_EQ(GL_TextureParameterValue(TP_MAX_ANISOTROPY, 4.0f), 4.0f);
	EXPECT_EQ(GL_TextureParameterValue(TP_LOD_BIAS, -0.5f), -0.5f);
}

TEST(GLNumbersTest, TheDriversAnswersAreTheChecksStatuses) {
	// This goes the other way, from the driver's number to the renderer's status. A code without a
	// status of its own becomes FBS_UNKNOWN. So does 0, which the GL returns when the status check
	// itself fails; it must not be taken for complete.
	const struct {
		uint32_t code;
		framebufferStatus_t status;
	} cases[] = {{0x8CD5, FBS_COMPLETE}, {0x8CD6, FBS_INCOMPLETE_ATTACHMENT}, {0x8CD7, FBS_MISSING_ATTACHMENT},
		{0x8CD9, FBS_INCOMPLETE_DIMENSIONS}, {0x8CDD, FBS_UNSUPPORTED}, {0x1234, FBS_UNKNOWN}, {0, FBS_UNKNOWN}};
	for (const auto &c : cases) {
		EXPECT_EQ(GL_FramebufferStatus(c.code), c.status) << std::hex << c.code;
	}
}

}  // namespace
