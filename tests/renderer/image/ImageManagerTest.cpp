// The image tests over a recording GL: the manager's set-up and the recorded textures.
#include "tests/renderer/image/ImageManagerTest.h"

#include "framework/CVarSystem.h"
#include "platform/GLimp.h"
#include "platform/Threads.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEnd.h"

namespace {

// Puts the image manager on a recording GL and reads back what was uploaded. SetUp registers the
// settings listed here, empties the recorder and gives glConfig a known set of features. Texture
// finds an image's recorded texture by its textureId, and Pixels and Texel read through it. The
// manager, recorder, back end and glConfig are globals shared between tests, which is why SetUp
// and TearDown reset them.
axCVar *const imageCVars[] = {&image_filter, &image_anisotropy, &image_lodbias, &image_downSize,
	&image_forceDownSize, &image_colorMipLevels, &image_preload, &image_useCompression, &image_useAllFormats,
	&image_useNormalCompression, &image_usePrecompressedTextures, &image_writePrecompressedTextures,
	&image_writeNormalTGA, &image_writeNormalTGAPalletized, &image_writeTGA, &image_useOfflineCompression,
	&image_cacheMinK, &image_cacheMegs, &image_useCache, &image_showBackgroundLoads, &image_downSizeSpecular,
	&image_downSizeBump, &image_downSizeSpecularLimit, &image_downSizeBumpLimit, &image_ignoreHighQuality,
	&image_downSizeLimit,
	// The shadow maps' generators read it.
	&r_useShadowMapping};

// Pixels returns a reference, so its failing path needs an object that outlives the call.
const std::vector<uint8_t> noPixels;

}

void ImageManagerTest::SetUp() {
	// The load queue's lock.
	static bool threadsStarted = false;
	// Once per process, however many tests run.
	if (!threadsStarted) {
		threadsStarted = true;
		Sys_InitThreads();
	}
	ImageTest::SetUp();
	for (axCVar *cvar : imageCVars) {
		cvarSystem->Register(cvar);
	}
	textureRecorder.Clear();
	backEnd = rbState_t();
	RB_ResetTextureBindings();
	glConfig = axGLConfig();
	glConfig.isInitialized = true;
	glConfig.maxTextureUnits = MAX_TEXTURE_UNITS;
	glConfig.maxAnisotropy = 1.0f;
	glConfig.hasCubeMap = true;
	glConfig.hasLodBias = true;
	glConfig.hasTexture3D = true;
	imageManager->ChangeTextureFilter();
}

void ImageManagerTest::TearDown() {
	// Images are released first, while the recorder and the base fixture are still in place.
	imageManager->ReleaseAll();
	glimpRenderThreadEnabled = false;
	glConfig = axGLConfig();
	textureRecorder.Clear();
	ImageTest::TearDown();
}

const axTextureRecorder::texture_t &ImageManagerTest::Texture(const axImage *image) {
	static const axTextureRecorder::texture_t none;
	const axTextureRecorder::texture_t *texture = textureRecorder.Texture(image->textureId);
	// An ASSERT cannot be used in a function that returns a value, so the failure is noted and an
	// empty texture returned.
	EXPECT_NE(texture, nullptr) << image->imgName.Text() << " has no texture";
	return texture ? *texture : none;
}

const std::vector<uint8_t> &ImageManagerTest::Pixels(const axImage *image, int level, int face) {
	// A negative face means a 2-D image.
	const textureTarget_t target = face < 0 ? TGT_2D : R_CubeFaceTarget(face);
	for (const auto &stored : Texture(image).levels) {
		if (stored.target == target && stored.level == level) {
			return stored.pixels;
		}
	}
	ADD_FAILURE() << image->imgName.Text() << " has no level " << level;
	return noPixels;
}

std::vector<int> ImageManagerTest::Texel(const axImage *image, int x, int y, int face) {
	const std::vector<uint8_t> &pixels = Pixels(image, 0, face);
	// Four bytes a texel, row by row: in an image 8 wide, texel (1, 2) starts at (2 * 8 + 1) * 4 =
	// 68.
	const size_t at = (static_cast<size_t>(y) * image->uploadWidth + x) * 4;
	if (at + 4 > pixels.size()) {
		ADD_FAILURE() << "texel " << x << "," << y << " is outside " << image->imgName.Text();
		return {};
	}
	return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

axImage *ImageManagerTest::LoadedImage(const char *name, int width, int height, textureFormat_t internalFormat) {
	axImage *image = imageManager->AllocImage(name);
	// Nothing is uploaded here, so Pixels finds no level until a test stores one.
	image->textureId = textureRecorder.GenTexture();
	image->type = TT_2D;
	image->uploadWidth = width;
	image->uploadHeight = height;
	image->internalFormat = internalFormat;
	return image;
}
