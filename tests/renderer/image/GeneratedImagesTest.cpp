// The built-in generated images: their pixels, settings, shadow maps and reloads.
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/BackEndChoice.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "tests/renderer/image/ImageManagerTest.h"

namespace {

// Fixture with the built-in images already made by Startup. Shadow mapping is switched off again
// before the base class tears down, so that the setting does not reach the next test.
class GeneratedImagesTest : public ImageManagerTest {
protected:
	void SetUp() override {
		ImageManagerTest::SetUp();
		imageManager->Startup();
	}
	void TearDown() override {
		cvarSystem->SetCVarInteger("r_useShadowMapping", 0);
		R_SyncLightModelCVars();
		ImageManagerTest::TearDown();
	}
	// As a frame does when the setting changes.
	void SetShadowMapping(bool on) {
		cvarSystem->SetCVarInteger("r_useShadowMapping", on ? 1 : 0);
		R_SyncLightModelCVars();
	}
};

// One expected pixel of one image. The face is -1 for a flat image and the number of the side for
// a cube image.
struct texelCase_t {
	const char *image;
	int face;
	int x;
	int y;
	int rgba[4];
};

// The points are picked where a wrong formula would show. In "_specularTable" the value is 0 at
// 191, 63 at 223 and 255 at 255; a straight line would give about 127 halfway, so the curve is
// checked too. The fog images are clear near the middle and opaque at the edges. Texel 15, 15 of a
// 32 wide normal cube face lies just off its centre, so two components are close to 128 and the
// third is close to 255.
const texelCase_t texelCases[] = {
	{"_default", -1, 0, 0, {0, 0, 0, 0}},
	{"_white", -1, 5, 9, {255, 255, 255, 255}},
	{"_black", -1, 5, 9, {0, 0, 0, 0}},
	{"_borderClamp", -1, 0, 7, {0, 0, 0, 0}},
	{"_borderClamp", -1, 31, 31, {0, 0, 0, 0}},
	{"_borderClamp", -1, 1, 1, {255, 255, 255, 255}},
	// Before a back end is chosen the normal's x sits in alpha.
	{"_flat", -1, 1, 1, {255, 128, 255, 128}},
	{"_ambient", 3, 1, 0, {255, 29, 227, 127}},
	{"_specularTable", -1, 191, 0, {0, 0, 0, 0}},
	{"_specularTable", -1, 255, 0, {255, 255, 255, 255}},
	{"_specularTable", -1, 223, 0, {63, 63, 63, 63}},
	{"_specular2DTable", -1, 0, 0, {255, 255, 255, 255}},
	{"_specular2DTable", -1, 0, 1, {0, 0, 0, 0}},
	{"_specular2DTable", -1, 255, 1, {255, 255, 255, 255}},
	{"_specular2DTable", -1, 255, 255, {255, 255, 255, 255}},
	{"_specular2DTable", -1, 128, 1, {128, 128, 128, 128}},
	{"_ramp", -1, 77, 0, {77, 77, 77, 77}},
	{"_alphaRamp", -1, 77, 0, {77, 77, 77, 77}},
	{"_alphaNotch", -1, 0, 0, {255, 255, 255, 0}},
	{"_alphaNotch", -1, 1, 0, {255, 255, 255, 255}},
	{"_fog", -1, 64, 64, {255, 255, 255, 0}},
	{"_fog", -1, 0, 64, {255, 255, 255, 255}},
	{"_fog", -1, 127, 3, {255, 255, 255, 255}},
	{"_fog", -1, 64, 127, {255, 255, 255, 255}},
	{"_fogEnter", -1, 40, 40, {255, 255, 255, 0}},
	{"_fogEnter", -1, 0, 0, {255, 255, 255, 255}},
	{"_normalCubeMap", 4, 15, 15, {124, 131, 254, 255}},
	{"_normalCubeMap", 0, 0, 0, {202, 200, 200, 255}},
	{"_scratchCubeMap", 4, 15, 15, {124, 131, 254, 255}},
	// Clamp to zero turns the border black and opaque.
	{"_noFalloff", -1, 0, 0, {0, 0, 0, 255}},
	{"_noFalloff", -1, 1, 1, {255, 255, 255, 255}},
	{"_noFalloff", -1, 62, 14, {255, 255, 255, 255}},
	{"_quadratic", -1, 15, 2, {255, 255, 255, 255}},
	{"_quadratic", -1, 16, 3, {255, 255, 255, 255}},
	{"_quadratic", -1, 0, 0, {0, 0, 0, 255}},
	{"_quadratic", -1, 31, 0, {0, 0, 0, 255}},
	{"_cinematic", -1, 0, 0, {16, 32, 48, 96}},
	{"_cinematic", -1, 1, 0, {0, 0, 0, 0}},
	{"_currentRender", -1, 0, 0, {16, 32, 48, 96}},
};

TEST_F(GeneratedImagesTest, EveryBuiltInImageHasItsPixels) {
	for (const texelCase_t &c : texelCases) {
		// The trace puts image and position into a failure message, since the rows share the same
		// checks.
		SCOPED_TRACE(std::string(c.image) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
		const axImage *image = imageManager->FindImage(c.image);
		ASSERT_NE(image, nullptr);
		// The plain array is copied into a vector so that the four values are compared, not two
		// addresses.
		EXPECT_EQ(Texel(image, c.x, c.y, c.face), std::vector<int>(c.rgba, c.rgba + 4));
	}
}

// The expected settings of one image, together with the manager's field that must point at it.
struct settingsCase_t {
	const char *image;
	// A pointer to member, so one loop can check a different field of the manager for each row.
	axImage *axImageManager::*pointer;
	int type;
	int width;
	int height;
	textureFilter_t filter;
	bool allowDownSize;
	textureRepeat_t repeat;
	textureDepth_t depth;
};

const settingsCase_t settingsCases[] = {
	{"_default", &axImageManager::defaultImage, TT_2D, 16, 16, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT},
	{"_white", &axImageManager::whiteImage, TT_2D, 16, 16, TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT},
	{"_borderClamp", &axImageManager::borderClampImage, TT_2D, 32, 32, TF_LINEAR, false, TR_CLAMP_TO_BORDER,
		TD_DEFAULT},
	{"_flat", &axImageManager::flatImage, TT_2D, 2, 2, TF_DEFAULT, true, TR_REPEAT, TD_HIGH_QUALITY},
	{"_ambient", &axImageManager::ambientImage, TT_CUBIC, 2, 2, TF_DEFAULT, true, TR_REPEAT, TD_HIGH_QUALITY},
	{"_specular2DTable", &axImageManager::specular2DTableImage, TT_2D, 256, 256, TF_LINEAR, false, TR_CLAMP,
		TD_HIGH_QUALITY},
	{"_ramp", &axImageManager::rampImage, TT_2D, 256, 1, TF_NEAREST, false, TR_CLAMP, TD_HIGH_QUALITY},
	{"_fog", &axImageManager::fogImage, TT_2D, 128, 128, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY},
	{"_fogEnter", &axImageManager::fogEnterImage, TT_2D, 64, 64, TF_LINEAR, false, TR_CLAMP, TD_HIGH_QUALITY},
	{"_normalCubeMap", &axImageManager::normalCubeMapImage, TT_CUBIC, 32, 32, TF_LINEAR, false, TR_REPEAT,
		TD_HIGH_QUALITY},
	{"_noFalloff", &axImageManager::noFalloffImage, TT_2D, 64, 16, TF_DEFAULT, false, TR_CLAMP_TO_ZERO,
		TD_HIGH_QUALITY},
	{"_scratch", &axImageManager::scratchImage, TT_2D, 16, 16, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY},
	{"_currentRender", &axImageManager::currentRenderImage, TT_2D, 16, 16, TF_DEFAULT, false, TR_REPEAT,
		TD_HIGH_QUALITY},
};

TEST_F(GeneratedImagesTest, BuiltInImagesKeepTheirSettingsAndPointers) {
	for (const settingsCase_t &c : settingsCases) {
		SCOPED_TRACE(c.image);
		// The image is taken from the field and not looked up by name. The name check below then
		// proves that the field points at the right record.
		const axImage *image = imageManager->*c.pointer;
		ASSERT_NE(image, nullptr);
		EXPECT_STREQ(image->imgName.Text(), c.image);
		// The generator has to be kept, because a reload makes the pixels again from it instead of
		// reading a file.
		EXPECT_NE(image->imageGenerator, nullptr);
		EXPECT_TRUE(image->usedOutsideLevelLoad);
		EXPECT_EQ(image->type, c.type);
		EXPECT_EQ(image->uploadWidth, c.width);
		EXPECT_EQ(image->uploadHeight, c.height);
		EXPECT_EQ(image->filter, c.filter);
		EXPECT_EQ(image->allowDownSize, c.allowDownSize);
		EXPECT_EQ(image->repeat, c.repeat);
		EXPECT_EQ(image->depth, c.depth);
	}
	// "_quadratic" is kept by no pointer, yet exists; the border clamp has a
	// black transparent border colour.
	ASSERT_NE(imageManager->FindImage("_quadratic"), nullptr);
	EXPECT_EQ(Texture(imageManager->borderClampImage).parameters.at(TP_BORDER_COLOR), 0.0f);
	// The count is exact: a built-in image added or removed means changing the 22 here.
	EXPECT_EQ(imageManager->images.Num(), 22 + MAX_SHADOW_MAP_IMAGES);
}

TEST_F(GeneratedImagesTest, ShadowMapsAreStorageOfTheirSizes) {
	// The setting must come first, since without it the shadow maps are registered but have no
	// storage to check.
	SetShadowMapping(true);
	// The list holds three groups of five: flat maps from entry 0, cube maps from 5 and depth maps
	// from 10. Entry 8 is therefore cube map 8 - 5 = 3 and entry 12 is depth map 12 - 10 = 2.
	const struct {
		int entry;
		const char *name;
		int type;
		int size;
		int internalFormat;
	} cases[] = {
		{0, "_shadowMap0_2048", TT_2D, 2048, FMT_RGBA},
		{4, "_shadowMap4_256", TT_2D, 256, FMT_RGBA},
		{5, "_shadowMapCube0_2048", TT_CUBIC, 2048, FMT_RGBA},
		{8, "_shadowMapCube3_512", TT_CUBIC, 512, FMT_RGBA},
		{12, "_shadowMapDepth2_512", TT_2D, 512, FMT_DEPTH24},
		{14, "_shadowMapDepth4_256", TT_2D, 256, FMT_DEPTH24},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const axImage *image = imageManager->shadowMapImages[c.entry];
		ASSERT_NE(image, nullptr);
		EXPECT_STREQ(image->imgName.Text(), c.name);
		EXPECT_EQ(image->type, c.type);
		EXPECT_EQ(image->uploadWidth, c.size);
		EXPECT_EQ(image->uploadHeight, c.size);
		EXPECT_EQ(image->internalFormat, c.internalFormat);
		const auto &levels = Texture(image).levels;
		// A cube image has one level for each of its six faces, a flat one a single level, so no
		// smaller mip levels are made.
		ASSERT_EQ(levels.size(), c.type == TT_CUBIC ? 6u : 1u);
		EXPECT_EQ(levels[0].width, c.size);
		// The levels have a size but no pixels: storage is reserved and nothing is uploaded into
		// it.
		EXPECT_TRUE(levels[0].pixels.empty());
	}
}

// Over 200 MB of targets: registered with the other images, given storage
// only once shadow mapping is on, and again after a restart only while it is.
TEST_F(GeneratedImagesTest, ShadowMapsGetStorageOnlyWithShadowMapping) {
	// Counts the shadow maps that have a texture at the moment of the call; a textureId of -1
	// means none. Each comparison adds 0 or 1.
	const auto stored = [this] {
		int count = 0;
		for (const axImage *image : imageManager->shadowMapImages) {
			count += image->textureId != -1;
		}
		return count;
	};
	// The image can be found by its name even though no storage exists for it yet.
	ASSERT_NE(imageManager->FindImage("_shadowMapCube0_2048"), nullptr);
	EXPECT_EQ(stored(), 0);
	// Purging and then reloading stands in for a restart. The setting is still off, so the shadow
	// maps must come back without storage.
	imageManager->PurgeAllImages();
	imageManager->ReloadAllImages();
	EXPECT_EQ(stored(), 0);

	SetShadowMapping(true);
	// Turning the setting on is enough to create the storage; no reload comes in between.
	EXPECT_EQ(stored(), MAX_SHADOW_MAP_IMAGES);
	EXPECT_EQ(Texture(imageManager->shadowMapImages[5]).levels.size(), 6u);
	imageManager->PurgeAllImages();
	imageManager->ReloadAllImages();
	// The purge dropped the textures, so this full count shows that the reload made them again.
	EXPECT_EQ(stored(), MAX_SHADOW_MAP_IMAGES);

	// Switched off, what was made stays until the next restart.
	SetShadowMapping(false);
	EXPECT_EQ(stored(), MAX_SHADOW_MAP_IMAGES);
	imageManager->PurgeAllImages();
	imageManager->ReloadAllImages();
	// Only the purge frees the storage, and with the setting off the reload does not bring it
	// back.
	EXPECT_EQ(stored(), 0);
}

TEST_F(GeneratedImagesTest, AGeneratorNameIsOneRecordWhateverTheGenerator) {
	// "_ramp" and "_alphaRamp" share a generator but not a record.
	EXPECT_NE(imageManager->rampImage, imageManager->alphaRampImage);
	// The two records are separate, yet the shared generator gives them the same pixels.
	EXPECT_EQ(Pixels(imageManager->rampImage), Pixels(imageManager->alphaRampImage));

	const int before = imageManager->images.Num();
	// The empty generator differs from the one "_ramp" was made with. The name decides: the
	// existing record comes back, no image is added and only a developer warning tells of the
	// difference.
	axImage *again = imageManager->ImageFromGenerator("_ramp", [](axImage *) {});
	EXPECT_EQ(again, imageManager->rampImage);
	EXPECT_EQ(imageManager->images.Num(), before);
	EXPECT_EQ(recording->devPrinted, "WARNING: reused image _ramp with mixed generators\n");
}

TEST_F(GeneratedImagesTest, ReloadsRegenerateWithTheBackEndsLayout) {
	// The flag is global, so it is true only around the reload. The generator reads it at that
	// moment to choose the layout.
	backEndSelected = true;
	imageManager->flatImage->Reload(false, false);
	backEndSelected = false;
	// With a back end selected, x is in red and alpha is full. Before that, the same image held
	// 255, 128, 255, 128 with x in alpha.
	EXPECT_EQ(Texel(imageManager->flatImage, 0, 0), (std::vector<int>{128, 128, 255, 255}));
	EXPECT_EQ(recording->devPrinted, "regenerating _flat.\n");
}

TEST_F(GeneratedImagesTest, TheDefaultPatternIsAFrameInDeveloperMode) {
	cvarSystem->SetCVarBool("developer", true);
	// Startup made this image with developer mode off, fully transparent. The changed variable
	// shows only once the pixels are generated again.
	imageManager->defaultImage->Reload(false, true);
	EXPECT_EQ(Texel(imageManager->defaultImage, 0, 5), (std::vector<int>{255, 255, 255, 255}));
	// The image is 16 by 16, so 15, 15 is its last corner. The frame is white and one pixel wide,
	// since 1, 1 is already dark grey.
	EXPECT_EQ(Texel(imageManager->defaultImage, 15, 15), (std::vector<int>{255, 255, 255, 255}));
	EXPECT_EQ(Texel(imageManager->defaultImage, 1, 1), (std::vector<int>{32, 32, 32, 255}));
	EXPECT_TRUE(imageManager->defaultImage->isDefaulted);
}

}
