// Texture uploads: formats, downsizing, mip chains, normal maps, binding and volumes.
#include <string>
#include <vector>

#include "platform/GLimp.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/backend/BackEnd.h"
#include "tests/renderer/image/ImageManagerTest.h"

namespace {

using TextureUploadTest = ImageManagerTest;

// A square of one colour with the given alpha, one texel optionally different.
std::vector<uint8_t> Square(int size, uint8_t alpha, int oddTexel = -1, uint8_t oddAlpha = 0) {
	std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
	for (int i = 0; i < size * size; i++) {
		// Red holds the texel's number, so a test can tell which texel it read. It wraps at 256,
		// that is, in squares wider than 16.
		pixels[i * 4 + 0] = static_cast<uint8_t>(i);
		pixels[i * 4 + 1] = 40;
		pixels[i * 4 + 2] = 200;
		// The default oddTexel of -1 matches no index and leaves the alpha uniform.
		pixels[i * 4 + 3] = i == oddTexel ? oddAlpha : alpha;
	}
	return pixels;
}

TEST_F(TextureUploadTest, TheFormatFollowsDepthAlphaAndCompression) {
	// The rows show what decides. One texel of different alpha makes a diffuse map need an alpha
	// format, while an alpha of 0 throughout counts as no alpha at all. Specular ignores its alpha
	// of 128, and high quality stays uncompressed even where compression is available.
	const struct {
		const char *what;
		bool compression;
		textureDepth_t depth;
		uint8_t alpha;
		int oddTexel;
		int format;
	} cases[] = {
		{"opaque diffuse", true, TD_DIFFUSE, 255, -1, FMT_DXT1},
		{"one clear texel", true, TD_DIFFUSE, 255, 7, FMT_DXT3},
		{"alpha 0 everywhere", true, TD_DIFFUSE, 0, -1, FMT_DXT1},
		{"diffuse without compression", false, TD_DIFFUSE, 255, 7, FMT_RGBA4},
		{"specular", true, TD_SPECULAR, 128, -1, FMT_DXT1},
		{"bump", true, TD_BUMP, 255, -1, FMT_DXT5},
		{"bump without compression", false, TD_BUMP, 255, -1, FMT_RGBA8},
		{"high quality", true, TD_HIGH_QUALITY, 255, -1, FMT_RGB8},
		{"high quality with alpha", true, TD_HIGH_QUALITY, 255, 3, FMT_RGBA8},
		{"default without compression", false, TD_DEFAULT, 255, -1, FMT_RGB5},
	};
	// One image serves all the rows, because the choice is made from the arguments and the
	// configuration, and nothing is uploaded.
	axImage *image = imageManager->AllocImage("format");
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		glConfig.hasTextureCompression = c.compression;
		const std::vector<uint8_t> pixels = Square(16, c.alpha, c.oddTexel);
		// The function takes an array of face pointers, six for a cube map; a flat picture passes
		// one.
		const uint8_t *faces[1] = {pixels.data()};
		EXPECT_EQ(image->SelectInternalFormat(faces, 1, 16, 16, c.depth), c.format);
	}
	// A grey picture whose alpha equals its grey is an intensity map.
	std::vector<uint8_t> grey(16 * 4);
	for (int i = 0; i < 16; i++) {
		// The values run from 0 to 15 x 9 = 135, so they differ between texels and fit a byte.
		grey[i * 4] = grey[i * 4 + 1] = grey[i * 4 + 2] = grey[i * 4 + 3] = static_cast<uint8_t>(i * 9);
	}
	const uint8_t *faces[1] = {grey.data()};
	// Intensity wins although the varying alpha would otherwise call for FMT_RGBA8 at this depth.
	EXPECT_EQ(image->SelectInternalFormat(faces, 1, 4, 4, TD_HIGH_QUALITY), FMT_INTENSITY8);
}

TEST_F(TextureUploadTest, DownsizingHalvesToTheLimit) {
	// Both sides are halved together until the larger fits: 1024 x 512 becomes 512 x 256, then 256
	// x 128. A side that has reached 1 stays there, as in 1 x 2048 to 1 x 256.
	const struct {
		int width;
		int height;
		textureDepth_t depth;
		const char *downSize;
		// With downsizing on, 0 gives the default limit of 256, as the first two rows show.
		int limit;
		// The hardware's limit holds even with downsizing off, and 0 sets none: 4096 x 1024 under
		// 2048 becomes 2048 x 512.
		int maxTextureSize;
		int resultWidth;
		int resultHeight;
	} cases[] = {
		{1024, 512, TD_DIFFUSE, "1", 0, 0, 256, 128},
		{1, 2048, TD_DIFFUSE, "1", 0, 0, 1, 256},
		{1024, 512, TD_DIFFUSE, "0", 0, 0, 1024, 512},
		{1024, 512, TD_DIFFUSE, "1", 512, 0, 512, 256},
		{4096, 1024, TD_DIFFUSE, "0", 0, 2048, 2048, 512},
		{4096, 1, TD_DIFFUSE, "0", 0, 1024, 1024, 1},
	};
	axImage *image = imageManager->AllocImage("downsize");
	// The image itself has to permit downsizing as well as the setting.
	image->allowDownSize = true;
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
		image->depth = c.depth;
		image_downSize.SetString(c.downSize);
		image_downSizeLimit.SetInteger(c.limit);
		glConfig.maxTextureSize = c.maxTextureSize;
		int width = c.width;
		int height = c.height;
		// Width and height are passed by reference and come back reduced.
		image->GetDownsize(width, height);
		EXPECT_EQ(width, c.resultWidth);
		EXPECT_EQ(height, c.resultHeight);
	}
}

TEST_F(TextureUploadTest, ACreatedImageHasItsWholeMipChain) {
	image_downSize.SetString("1");
	image_downSizeLimit.SetInteger(4);
	const std::vector<uint8_t> pixels = Square(8, 255);
	axImage *image = imageManager->AllocImage("chain");
	// The 8 x 8 picture is over the limit of 4 set above and the call allows downsizing, so it is
	// uploaded as 4 x 4.
	image->R_CreateImage(pixels.data(), 8, 8, TF_LINEAR, true, TR_CLAMP, TD_HIGH_QUALITY);
	EXPECT_EQ(image->uploadWidth, 4);
	EXPECT_EQ(image->type, TT_2D);
	const auto &texture = Texture(image);
	// The sizes are 4, 2 and 1, which makes three levels. The test stops here on another count,
	// since levels[2] is read next.
	ASSERT_EQ(texture.levels.size(), 3u);
	EXPECT_EQ(texture.levels[0].width, 4);
	EXPECT_EQ(texture.levels[2].width, 1);
	// The picture is opaque, so high quality needs no alpha channel.
	EXPECT_EQ(texture.levels[0].internalFormat, FMT_RGB8);
	EXPECT_EQ(texture.parameters.at(TP_WRAP_S), TW_CLAMP_TO_EDGE);
	EXPECT_EQ(texture.parameters.at(TP_MAG_FILTER), TS_LINEAR);

	// A side of 6 is refused by an exception, with the same image that already holds a texture.
	EXPECT_THROW(image->R_CreateImage(pixels.data(), 6, 8, TF_LINEAR, true, TR_CLAMP, TD_DEFAULT), axException);
	EXPECT_EQ(recording->errors.back(), "R_CreateImage: not a power of 2 image");
}

TEST_F(TextureUploadTest, NormalMapsMoveRedIntoAlphaForTheProgrammableBackEnds) {
	glConfig.hasTextureCompression = true;
	const std::vector<uint8_t> pixels = Square(2, 255);
	axImage *image = imageManager->AllocImage("bump");
	image->R_CreateImage(pixels.data(), 2, 2, TF_DEFAULT, true, TR_REPEAT, TD_BUMP);
	EXPECT_EQ(image->internalFormat, FMT_DXT5);
	// Texel 1 came in as red 1 and alpha 255. Its red has moved to alpha and left 0 behind, while
	// green and blue stay.
	EXPECT_EQ(Texel(image, 1, 0), (std::vector<int>{0, 40, 200, 1}));

	// The plain ARB path reads the normal's x from red, so the same pixels must arrive unswapped.
	// The flag is global and goes back before the check.
	backEndIsARB = true;
	image->R_CreateImage(pixels.data(), 2, 2, TF_DEFAULT, true, TR_REPEAT, TD_BUMP);
	backEndIsARB = false;
	EXPECT_EQ(Texel(image, 1, 0), (std::vector<int>{1, 40, 200, 255}));
}

TEST_F(TextureUploadTest, TheListLineShowsSizesSettingsAndStorage) {
	imageManager->ImageFromGenerator("_test256", [](axImage *image) {
		// One texel with alpha 7 is enough to make the format RGBA8 instead of RGB8.
		const std::vector<uint8_t> pixels = Square(256, 255, 9, 7);
		image->R_CreateImage(pixels.data(), 256, 256, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
	});
	axImage *image = imageManager->FindImage("_test256");
	recording->Clear();
	image->Print();
	EXPECT_EQ(recording->printed, "F  256  256 dflt RGBA8 rept  341k  _test256\n");
	// The mip chain adds a third: 256 x 256 x 4 x 4 / 3 = 349525 bytes, which prints as 341k.
	EXPECT_EQ(image->StorageSize(), 256 * 256 * 4 * 4 / 3);

	// Each row sets the image's fields directly, without an upload. For the cube map, six faces of
	// 16 x 16 at two bytes make 3072, and with the mip chain 4096, hence 4k. The DXT1 volume takes
	// half a byte a texel, 170 bytes in the end, and shows 0k.
	const struct {
		int type;
		textureFilter_t filter;
		int format;
		textureRepeat_t repeat;
		bool precompressed;
		const char *line;
	} cases[] = {
		{TT_CUBIC, TF_NEAREST, FMT_RGB5, TR_CLAMP, false, "FC  16   16 nrst RGB5  clmp    4k  x\n"},
		{TT_3D, TF_LINEAR, FMT_DXT1_ALPHA, TR_CLAMP_TO_ZERO_ALPHA, true,
			"P3  16   16 linr DXT1A azro    0k  x\n"},
		{7, static_cast<textureFilter_t>(5), 99, TR_CLAMP_TO_BORDER, false,
			"F<BAD TYPE:7>  16   16 <BAD FILTER:5><BAD FORMAT:99><BAD REPEAT:2>"},
	};
	image->uploadWidth = image->uploadHeight = 16;
	image->uploadDepth = 1;
	image->imgName = "x";
	for (const auto &c : cases) {
		image->type = c.type;
		image->filter = c.filter;
		image->internalFormat = static_cast<textureFormat_t>(c.format);
		image->repeat = c.repeat;
		image->precompressedFile = c.precompressed;
		recording->Clear();
		// The columns before the size have already been printed when the exception comes, so the
		// text can still be compared below.
		if (c.format == 99) {
			// An unknown format cannot be sized.
			EXPECT_THROW(image->Print(), axException);
			EXPECT_EQ(recording->errors.back(), "R_BitsForInternalFormat: BAD FORMAT:99");
		} else {
			image->Print();
		}
		// The output is cut to the expected length, so a row may give just the beginning of a
		// line.
		EXPECT_EQ(recording->printed.substr(0, std::string(c.line).size()), c.line);
	}
}

TEST_F(TextureUploadTest, BindingLoadsOnceAndSkipsWhatTheUnitHas) {
	files.AddFile("a.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
	// With preloading off, asking for the image makes a record without a texture, and the first
	// Bind does the loading.
	image_preload.SetBool(false);
	axImage *image = imageManager->ImageFromFile("a", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	EXPECT_EQ(image->textureId, -1);
	EXPECT_EQ(image->StorageSize(), 0);

	// An arbitrary frame number, which Bind must copy into lastFrameUsed.
	backEnd.frameCount = 12;
	image->Bind();
	ASSERT_NE(image->textureId, -1);
	EXPECT_EQ(image->lastFrameUsed, 12);
	EXPECT_EQ(backEnd.glState.tmu[0].current2DMap, image->textureId);
	EXPECT_EQ(backEnd.glState.tmu[0].textureType, TT_2D);
	EXPECT_TRUE(textureRecorder.enabled[0][TGT_2D]);
	EXPECT_EQ(imageManager->UsedImageBytes(), image->StorageSize());

	const int calls = textureRecorder.calls;
	// The unit already has this texture, so no call reaches the driver, yet the bind is still
	// counted.
	image->Bind();
	EXPECT_EQ(textureRecorder.calls, calls);
	EXPECT_EQ(image->bindCount, 3);  // the creation's bind, then two

	GL_SelectTexture(1);
	// What is bound is remembered for each unit, so unit 1 needs a bind of its own.
	image->Bind();
	EXPECT_EQ(textureRecorder.bound[1][TGT_2D], image->textureId);
	GL_UnbindCurrentTexture();
	EXPECT_FALSE(textureRecorder.enabled[1][TGT_2D]);
	EXPECT_EQ(backEnd.glState.tmu[1].textureType, TT_DISABLED);
	// A unit out of range gives a warning, not an error. Unit 0 is selected again afterwards.
	GL_SelectTexture(8);
	EXPECT_EQ(recording->warnings, std::vector<std::string>{"GL_SelectTexture: unit = 8"});
	GL_SelectTexture(0);

	// The number is kept because purging resets textureId to -1.
	const int texnum = image->textureId;
	image->PurgeTexture(true);
	EXPECT_EQ(image->textureId, -1);
	EXPECT_EQ(textureRecorder.Texture(texnum), nullptr);
}

TEST_F(TextureUploadTest, WithTheRenderThreadLoadsAndPurgesWaitForItsFrame) {
	// The built-in images are made before the flag is set, so black and white have textures to
	// show and to purge.
	imageManager->Startup();
	files.AddFile("b.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
	glimpRenderThreadEnabled = true;
	axImage *image = imageManager->ImageFromFile("b", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	EXPECT_EQ(image->textureId, -1);
	EXPECT_EQ(imageManager->loadQueue.Num(), 1);

	// The back end shows black meanwhile.
	bool loaded = true;
	// The optional pointer tells the caller whether the real texture was bound.
	image->Bind(&loaded);
	EXPECT_FALSE(loaded);
	EXPECT_EQ(backEnd.glState.tmu[0].current2DMap, imageManager->blackImage->textureId);
	// The bind asked for the load once more, so the same image is queued twice and the work below
	// must cope with that.
	EXPECT_EQ(imageManager->loadQueue.Num(), 2);

	imageManager->whiteImage->PurgeTexture(true);
	// The texture has to last until the deferred work runs, as it can't be deleted from this side;
	// the flag records that it is waiting.
	EXPECT_NE(imageManager->whiteImage->textureId, -1);
	EXPECT_TRUE(imageManager->whiteImage->purgeQueued);

	// Does the queued loads and purges and empties both queues, though the render thread's flag is
	// still set.
	imageManager->RunDeferredImageWork();
	EXPECT_NE(image->textureId, -1);
	EXPECT_EQ(imageManager->whiteImage->textureId, -1);
	EXPECT_EQ(imageManager->loadQueue.Num(), 0);
	EXPECT_EQ(imageManager->purgeQueue.Num(), 0);
}

}

namespace {

TEST_F(TextureUploadTest, AVolumeHasAMipChainInEveryDimension) {
	// A 4 x 4 square has 16 texels, just as many as the 4 x 2 x 2 volume below.
	const std::vector<uint8_t> pixels = Square(4, 255);
	axImage *image = imageManager->AllocImage("volume");
	image->R_Create3DImage(pixels.data(), 4, 2, 2, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY);
	EXPECT_EQ(image->type, TT_3D);
	EXPECT_EQ(image->uploadDepth, 2);
	const auto &levels = Texture(image).levels;
	// Each side halves and stops at 1: 4 x 2 x 2, then 2 x 1 x 1, then 1 x 1 x 1.
	ASSERT_EQ(levels.size(), 3u);
	EXPECT_EQ(levels[1].width, 2);
	EXPECT_EQ(levels[1].height, 1);
	EXPECT_EQ(levels[1].depth, 1);
	EXPECT_EQ(levels[2].width, 1);
	// A volume has a third wrap direction, which must be clamped like the other two.
	EXPECT_EQ(Texture(image).parameters.at(TP_WRAP_R), TW_CLAMP_TO_EDGE);
	EXPECT_EQ(image->StorageSize(), 4 * 2 * 2 * 4 * 4 / 3);
	// The depth is held to a power of two like the other sides, so 3 is refused.
	EXPECT_THROW(image->R_Create3DImage(pixels.data(), 4, 2, 3, TF_LINEAR, false, TR_CLAMP, TD_DEFAULT), axException);
	EXPECT_EQ(recording->errors.back(), "R_Create3DImage: not a power of 2 image");
}

}
