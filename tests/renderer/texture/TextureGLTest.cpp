// Textures made through Mesa's GL: levels read back, DXT files reloaded and DDS files loaded.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProcess.h"
#include "renderer/RenderMemory.h"
#include "framework/services/RenderSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Each texture is made through the engine's image manager in a live GL context, then read back and
// compared with bytes the CPU side holds. The fixture starts SDL video, the image manager and the
// renderer before each test and shuts the renderer down after it, with a recorder standing in as
// common throughout. The uncompressed test rebuilds the mipmap chain with R_MipMap and compares
// texels. The two DDS tests load files from the in-memory file system and walk their level data
// block by block.
constexpr const char *CONVERT = "/usr/bin/convert";

// Textures made through Mesa's GL in a window of the virtual X server.
class TextureGLTest : public axEngineTest {
protected:
	void SetUp() override {
		saved = common;
		common = &*recorded;
		axLib::cvarSystem = cvarSystem;
		// Xlib wants this ahead of its other calls when several threads use it, so it precedes the
		// SDL video start.
		XInitThreads();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		cvarSystem->SetCVarInteger("r_multiSamples", 0);
		GLimp_InitMultithread();
		imageManager->Startup();
		renderSystem->InitOpenGL();
		ASSERT_TRUE(renderSystem->IsOpenGLRunning());
		// The readback buffers are sized without row padding, while GL's default pack alignment is
		// 4.
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
	}
	void TearDown() override {
		// One test turns this off, so it is turned on again before the shutdown.
		cvarSystem->SetCVarBool("r_ignoreGLErrors", true);
		renderSystem->Shutdown();
		// Restored last, so that common still points at the recorder while Shutdown runs.
		common = saved;
	}

	// The size of a level of the bound 2-D texture.
	static void LevelSize(int level, int &width, int &height) {
		glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
		glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
	}

	static std::vector<uint8_t> CompressedLevel(int level) {
		GLint size = 0;
		// glGetCompressedTexImage takes no buffer size, so the level's size is asked first and the
		// vector made to fit.
		glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
		std::vector<uint8_t> bytes(size);
		glGetCompressedTexImage(GL_TEXTURE_2D, level, bytes.data());
		return bytes;
	}

	axMemoryFileSystem files;
	axCommonRecording recorded;
	axCommon *saved = nullptr;
};

// A picture whose texels follow the format wanted: opaque colours, colours
// with varied alpha, or grey with alpha equal to it.
std::vector<uint8_t> Picture(int width, int height, int kind) {
	std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
	for (int i = 0; i < width * height; i++) {
		// The casts wrap modulo 256: texel 40 gives 40 * 7 + 3 = 283, stored as 27. Blue runs
		// below zero after texel 85 and wraps the same way.
		const uint8_t a = static_cast<uint8_t>(i * 7 + 3);
		uint8_t *p = &pixels[i * 4];
		if (kind == 2) {
			p[0] = p[1] = p[2] = p[3] = a;
		} else {
			p[0] = static_cast<uint8_t>(i * 13);
			p[1] = static_cast<uint8_t>(i * 5 + 40);
			p[2] = static_cast<uint8_t>(255 - i * 3);
			p[3] = kind == 0 ? 255 : a;
		}
	}
	return pixels;
}

TEST_F(TextureGLTest, EveryLevelReadsBackAsTheCpuSideMadeIt) {
	cvarSystem->SetCVarBool("image_useCompression", false);
	// The uploads' errors printed, not drained unseen.
	cvarSystem->SetCVarBool("r_ignoreGLErrors", false);
	const struct {
		int kind, width, height;
		textureFormat_t format;
		int channels;
	} cases[] = {
		{0, 64, 32, FMT_RGB8, 3},
		{1, 32, 32, FMT_RGBA8, 4},
		// Mesa reads an intensity texture back as red only.
		{2, 16, 64, FMT_INTENSITY8, 1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.format);
		const std::vector<uint8_t> source = Picture(c.width, c.height, c.kind);
		axImage *image = imageManager->AllocImage(("gl" + std::to_string(c.kind)).c_str());
		image->R_CreateImage(source.data(), c.width, c.height, TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT);
		ASSERT_EQ(image->internalFormat, c.format);
		glBindTexture(GL_TEXTURE_2D, image->textureId);

		// This buffer comes from the engine's allocator because the loop releases it with
		// R_StaticFree, just as it does the buffers R_MipMap returns.
		uint8_t *cpu = static_cast<uint8_t *>(R_StaticAlloc(c.width * c.height * 4));
		memcpy(cpu, source.data(), source.size());
		int w = c.width;
		int h = c.height;
		// The loop has no bound of its own and ends at the 1 x 1 level. A side that reaches 1
		// stays there while the other still halves: 64 x 32 ends 4 x 2, 2 x 1, 1 x 1, seven levels
		// in all.
		for (int level = 0;; level++) {
			int glWidth = 0;
			int glHeight = 0;
			LevelSize(level, glWidth, glHeight);
			ASSERT_EQ(glWidth, w) << level;
			ASSERT_EQ(glHeight, h) << level;
			std::vector<uint8_t> read(static_cast<size_t>(w) * h * 4);
			glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
			int wrong = 0;
			for (int i = 0; i < w * h; i++) {
				// Only the channels the format gives back are compared; the RGB8 case leaves out
				// alpha.
				for (int ch = 0; ch < c.channels; ch++) {
					wrong += read[i * 4 + ch] != cpu[i * 4 + ch];
				}
			}
			EXPECT_EQ(wrong, 0) << "level " << level;
			if (w == 1 && h == 1) {
				break;
			}
			// The next level is made from the current one, so the old buffer can be freed only
			// after the call.
			uint8_t *next = R_MipMap(cpu, w, h, false);
			R_StaticFree(cpu);
			cpu = next;
			w = w > 1 ? w / 2 : 1;
			h = h > 1 ? h / 2 : 1;
		}
		R_StaticFree(cpu);
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
	EXPECT_EQ(recorded->printed.find("GL_CheckErrors"), std::string::npos) << recorded->printed;
}

TEST_F(TextureGLTest, ADXTFileWrittenByTheEngineReloadsToTheSameBlocks) {
	glConfig.hasTextureCompression = true;
	// Set only around the import, which is then expected to leave a DDS file under dds/ with the
	// picture's name.
	cvarSystem->SetCVarBool("com_makingBuild", true);
	files.AddFile("textures/wall.tga", MakeTGA(MakeTestPicture(64, 32, 0, false, true), 2, 32, false));
	axImage *source = imageManager->ImageFromFile("textures/wall", TF_DEFAULT, true, TR_REPEAT, TD_DIFFUSE);
	cvarSystem->SetCVarBool("com_makingBuild", false);
	ASSERT_EQ(source->internalFormat, FMT_DXT3);
	ASSERT_EQ(files.files.count("dds/textures/wall.dds"), 1u);
	const std::string dds = files.files["dds/textures/wall.dds"].bytes;

	// The same name leads the second image to the file just written, while the first keeps its own
	// texture for the last check.
	axImage *reloaded = imageManager->AllocImage("textures/wall");
	reloaded->type = TT_2D;
	ASSERT_TRUE(reloaded->TryPrecompressedImage(true));
	EXPECT_EQ(reloaded->internalFormat, FMT_DXT3);
	glBindTexture(GL_TEXTURE_2D, reloaded->textureId);
	// Level data starts after the DDS magic of 4 bytes and the header of 124.
	size_t offset = 128;
	for (int level = 0; level < 7; level++) {
		const std::vector<uint8_t> blocks = CompressedLevel(level);
		ASSERT_FALSE(blocks.empty()) << level;
		ASSERT_LE(offset + blocks.size(), dds.size());
		EXPECT_EQ(std::string(blocks.begin(), blocks.end()), dds.substr(offset, blocks.size())) << level;
		offset += blocks.size();
	}
	// DXT3 takes 16 bytes for each 4 x 4 block, and smaller levels still fill one block: 2048 +
	// 512 + 128 + 32 + 16 + 16 + 16 = 2768 bytes, so the file must end at 2896.
	EXPECT_EQ(offset, dds.size());
	glBindTexture(GL_TEXTURE_2D, source->textureId);
	EXPECT_EQ(CompressedLevel(0), std::vector<uint8_t>(dds.begin() + 128, dds.begin() + 128 + 64 * 32));
}

TEST_F(TextureGLTest, ADDSMadeByImageMagickLoadsItsLevels) {
	ASSERT_EQ(access(CONVERT, X_OK), 0) << "ImageMagick is needed";
	// mkdtemp writes the chosen name over the X's, so this must be a writable array.
	char directory[] = "/tmp/vorn3-dds-XXXXXX";
	ASSERT_NE(mkdtemp(directory), nullptr);
	const std::string path = std::string(directory) + "/magick.dds";
	ASSERT_EQ(std::system((std::string(CONVERT) + " -size 64x64 gradient:red-blue -define dds:compression=dxt5 " +
		"-define dds:mipmaps=6 " + path + " >/dev/null 2>&1").c_str()), 0);
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	// The file's bytes are already in memory, so the directory can go before the assertions that
	// follow.
	std::system(("rm -rf " + std::string(directory)).c_str());
	const std::string dds = bytes.str();
	files.AddFile("dds/magick.dds", dds);

	glConfig.hasTextureCompression = true;
	axImage *image = imageManager->AllocImage("magick");
	image->type = TT_2D;
	ASSERT_TRUE(image->TryPrecompressedImage(true));
	// ImageMagick writes DXT1 for a picture without alpha.
	const std::string code = dds.substr(84, 4);
	EXPECT_EQ(image->internalFormat,
		code == "DXT1" ? FMT_DXT1 : FMT_DXT5) << code;
	EXPECT_EQ(image->uploadWidth, 64);
	glBindTexture(GL_TEXTURE_2D, image->textureId);
	size_t offset = 128;
	int level = 0;
	// The file's length ends the walk; the limit of 16 only bounds it if the sizes don't add up.
	for (; offset < dds.size() && level < 16; level++) {
		const std::vector<uint8_t> blocks = CompressedLevel(level);
		ASSERT_FALSE(blocks.empty()) << level;
		EXPECT_EQ(std::string(blocks.begin(), blocks.end()), dds.substr(offset, blocks.size())) << level;
		offset += blocks.size();
	}
	// The 64 x 64 picture and the six mipmaps asked for, down to 1 x 1.
	EXPECT_EQ(level, 7);
	EXPECT_EQ(offset, dds.size());
}

} // namespace
