// Image programs: their canonical text, scale, alpha, add, height maps, normals and nesting.
#include <cstring>
#include <string>

#include "framework/decl/DeclManager.h"
#include "lib/text/Lexer.h"
#include "renderer/image/ImageProgram.h"
#include "renderer/RenderMemory.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

// Runs image programs given as text and checks the pixels, size, time and depth that come out.
// Inputs are flat pictures from Uniform stored as TGA files, so one texel can speak for the
// result. Run loads a program, keeps its first texel and leaves the other results in the fixture.
// Canonical takes the other path, which only parses the text and gives back its canonical form.
axTestPicture Uniform(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	for (int i = 0; i < width * height; i++) {
		picture.rgba.insert(picture.rgba.end(), {r, g, b, a});
	}
	return picture;
}

// The fields hold the results of the last Run, so a test has to check them before it runs another
// program.
class ImageProgramTest : public ImageTest {
protected:
	void AddUniform(const char *name, int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t timestamp = 1) {
		// Written with 32 bits, so that the alpha survives the trip through the file.
		files.AddFile(name, MakeTGA(Uniform(size, size, r, g, b, a), 2, 32, true), timestamp);
	}

	// The first texel of the program's picture; its size and depth.
	std::vector<int> Run(const char *program) {
		uint8_t *pic = nullptr;
		// Preset, so that a program that leaves the depth alone can be told from one that sets it
		// to TD_BUMP.
		depth = 2;
		R_LoadProgramImage(program, &pic, &width, &height, &timestamp, &depth);
		// No pixels become an empty vector, which the tests for missing files and deep nesting
		// look for.
		if (!pic) {
			return {};
		}
		std::vector<int> texel(pic, pic + 4);
		R_StaticFree(pic);
		return texel;
	}

	int width = 0;
	int height = 0;
	int32_t timestamp = 0;
	int depth = 0;
};

const char *Canonical(const char *text) {
	// Static, so that the returned pointer stays good after the call; the next call overwrites the
	// text.
	static std::string kept;
	axLexer src(text, static_cast<int>(std::strlen(text)), "material", DECL_LEXER_FLAGS);
	kept = SkipImageProgram(src);
	return kept.c_str();
}

TEST_F(ImageProgramTest, SpacingDoesNotChangeTheCanonicalText) {
	EXPECT_STREQ("heightmap( textures/a.tga, 4)", Canonical("heightmap(textures/a.tga,4)"));
	EXPECT_STREQ("heightmap( textures/a.tga, 4)", Canonical("heightmap (  textures/a.tga ,\t4 )"));
	EXPECT_STREQ("addnormals( a.tga, heightmap( b.tga, 2))", Canonical("addnormals(a.tga, heightmap(b.tga, 2))"));
	// Finding the canonical text must not open a file.
	EXPECT_TRUE(files.gameOpens.empty());
}

TEST_F(ImageProgramTest, ScaleKeepsTheLowEightBits) {
	AddUniform("a.tga", 4, 200, 100, 10, 255);
	// Red is 200 * 2 = 400, and 400 - 256 = 144: the value wraps instead of stopping at 255.
	EXPECT_EQ(std::vector<int>({144, 100, 10, 255}), Run("scale(a.tga, 2, 1, 1, 1)"));
	EXPECT_EQ(2, depth);
	// A product just below 2^31 (255 × 8421504 = 2^31 - 128) keeps its low
	// 8 bits too; products beyond an int's range are multiples of 256, and
	// an infinite one keeps none.
	const struct {
		const char *program;
		std::vector<int> texel;
	} cases[] = {
		{"scale(a.tga, 0.5, 3, 1.5, 0)", {100, 44, 15, 0}},
		{"scale(a.tga, 1, 1, 1, 8421504)", {200, 100, 10, 128}},
		{"scale(a.tga, 1e10, 3e38, 1, 1)", {0, 0, 10, 255}},
	};
	// In the first row green is 100 * 3 = 300, which keeps 44, and blue is 10 * 1.5 = 15.
	for (const auto &c : cases) {
		EXPECT_EQ(c.texel, Run(c.program)) << c.program;
	}
}

TEST_F(ImageProgramTest, MakeAlphaAveragesTheColour) {
	AddUniform("a.tga", 4, 30, 60, 91, 7);
	// The alpha becomes (30 + 60 + 91) / 3 = 60, the remainder dropped, and the colour turns
	// white. makeIntensity spreads the red instead, and the two inversions subtract from 255.
	EXPECT_EQ(std::vector<int>({255, 255, 255, 60}), Run("makeAlpha(a.tga)"));
	EXPECT_EQ(std::vector<int>({30, 30, 30, 30}), Run("makeIntensity(a.tga)"));
	EXPECT_EQ(std::vector<int>({225, 195, 164, 7}), Run("invertColor(a.tga)"));
	EXPECT_EQ(std::vector<int>({30, 60, 91, 248}), Run("invertAlpha(a.tga)"));
}

TEST_F(ImageProgramTest, AddClampsAt255AndTakesTheNewestTime) {
	AddUniform("a.tga", 256, 200, 1, 2, 3, 5);
	AddUniform("b.tga", 256, 100, 1, 2, 3, 9);
	// Red is 200 + 100 = 300, held at 255, where scale would wrap.
	EXPECT_EQ(std::vector<int>({255, 2, 4, 6}), Run("add(a.tga, b.tga)"));
	EXPECT_EQ(9, timestamp);
}

TEST_F(ImageProgramTest, AHeightMapOfConstantGreyPointsStraightUp) {
	// Equal heights have no slope, so x and y stay at the middle value, 128.
	AddUniform("textures/h.tga", 8, 90, 90, 90, 255);
	EXPECT_EQ(std::vector<int>({128, 128, 254, 255}), Run("heightmap(textures/h.tga, 4)"));
	EXPECT_EQ(TD_BUMP, depth);
}

TEST_F(ImageProgramTest, AddNormalsDropsamplesTheSecondMapToTheFirstsSize) {
	AddUniform("n1.tga", 512, 128, 128, 255, 255);
	AddUniform("n2.tga", 256, 128, 128, 255, 255);
	EXPECT_EQ(std::vector<int>({128, 128, 255, 255}), Run("addnormals(n1.tga, n2.tga)"));
	// The size is checked before the next Run overwrites it.
	EXPECT_EQ(512, width);
	EXPECT_EQ(512, height);
	EXPECT_EQ(TD_BUMP, depth);
	EXPECT_EQ(std::vector<int>({128, 128, 255, 255}), Run("smoothnormals(n2.tga)"));
}

TEST_F(ImageProgramTest, AMissingFileGivesNoPixelsButParsesAlone) {
	AddUniform("a.tga", 4, 1, 2, 3, 4);
	EXPECT_TRUE(Run("add(a.tga, missing.tga)").empty());
	EXPECT_TRUE(Run("heightmap(missing.tga, 3)").empty());
	// 23 is the length of the text. With null for the outputs the term is only parsed, so the
	// missing file does not matter.
	axLexer src("add(a.tga, missing.tga)", 23, "material", DECL_LEXER_FLAGS);
	EXPECT_TRUE(ParseImageProgramTerm(src, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// Programs nested past the parsers' limit give no pixels, the first input's
// freed, and are refused with their name and line; a program read from a
// material gives no text.
TEST_F(ImageProgramTest, NestingPastTheLimitIsRefused) {
	AddUniform("a.tga", 4, 1, 2, 3, 4);
	std::string deep;
	// 200 levels, well past the limit of 128.
	for (int i = 0; i < 200; i++) {
		deep += "invertColor(";
	}
	deep += "a.tga";
	for (int i = 0; i < 200; i++) {
		deep += ")";
	}
	// The deep part is the second input, so a.tga has already been loaded when the refusal comes.
	const std::string program = "add(a.tga, " + deep + ")";
	recording->Clear();
	EXPECT_TRUE(Run(program.c_str()).empty());
	// A program that is loaded goes by its own text in the message; one read through a lexer goes
	// by the lexer's name.
	EXPECT_EQ(recording->printed, "file " + program + ", line 1: nested more than 128 levels deep\n");

	recording->Clear();
	axLexer src(deep.c_str(), static_cast<int>(deep.size()), "material", DECL_LEXER_FLAGS);
	EXPECT_EQ(SkipImageProgram(src), nullptr);
	EXPECT_EQ(recording->printed, "file material, line 1: nested more than 128 levels deep\n");
}

} // namespace
