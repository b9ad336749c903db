// Finding and loading images: names, samplings, defaults, refused files, filters and queues.
#include <string>

#include "framework/CVarSystem.h"
#include "lib/hash/Md4.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "tests/renderer/image/ImageManagerTest.h"
#include "tests/support/ImageFileWriter.h"

namespace {

using ImageLookupTest = ImageManagerTest;

// Drives the image manager's lookup by name and checks which record a request gets, how a repeated
// request changes it, and when its pixels are loaded. Several tests turn image_preload off, so
// that records can be compared without a file behind them. The others add files to the fixture or
// call Startup for the built-in images. Records stay in the manager until TearDown, so the order
// of requests inside a test matters.
TEST_F(ImageLookupTest, TheExtensionAndBackSlashesDoNotMakeANewRecord) {
	image_preload.SetBool(false);
	axImage *first = imageManager->ImageFromFile("textures\\base\\wall.tga", TF_DEFAULT, true, TR_REPEAT, TD_DIFFUSE);
	axImage *second = imageManager->ImageFromFile("textures/base/wall", TF_DEFAULT, true, TR_REPEAT, TD_DIFFUSE);
	EXPECT_EQ(first, second);
	EXPECT_STREQ(first->imgName.Text(), "textures/base/wall");
	// FindImage puts its argument through the same clean-up and ignores case, so this spelling
	// still meets the first record.
	EXPECT_EQ(imageManager->FindImage("TEXTURES/base/WALL.tga"), first);
	EXPECT_EQ(imageManager->FindImage("textures/base/other"), nullptr);
	// Inside an image program every ".tga" goes as well.
	axImage *program = imageManager->ImageFromFile("addnormals( a.tga, b.tga )", TF_DEFAULT, true, TR_REPEAT,
		TD_BUMP);
	EXPECT_STREQ(program->imgName.Text(), "addnormals( a, b )");
}

TEST_F(ImageLookupTest, AnotherSamplingMakesASecondRecordFoundFirst) {
	image_preload.SetBool(false);
	// Filter and repeat mode belong to a record's identity: a request that differs in either one
	// gets a record of its own under the same name.
	axImage *linear = imageManager->ImageFromFile("a", TF_LINEAR, true, TR_REPEAT, TD_DEFAULT);
	axImage *nearest = imageManager->ImageFromFile("a", TF_NEAREST, true, TR_REPEAT, TD_DEFAULT);
	axImage *clamped = imageManager->ImageFromFile("a", TF_NEAREST, true, TR_CLAMP, TD_DEFAULT);
	EXPECT_NE(linear, nearest);
	EXPECT_NE(nearest, clamped);
	// FindImage takes only a name, and of the three records called "a" it gives the newest. Code
	// that needs a certain sampling has to ask ImageFromFile, which finds the oldest one again
	// below.
	EXPECT_EQ(imageManager->FindImage("a"), clamped);
	EXPECT_EQ(imageManager->ImageFromFile("a", TF_LINEAR, true, TR_REPEAT, TD_DEFAULT), linear);
}

TEST_F(ImageLookupTest, RepeatedRequestsMergeDownsizingAndDepth) {
	image_preload.SetBool(false);
	// The rows run in order on one record, so each result depends on the rows before it. Row two
	// forbids downsizing and raises the depth to bump; row three asks for downsizing and specular,
	// and changes neither. A refusal to downsize therefore sticks, and bump outranks both diffuse
	// and specular.
	const struct {
		bool allowDownSize;
		textureDepth_t depth;
		bool resultAllowDownSize;
		textureDepth_t resultDepth;
	} cases[] = {
		{true, TD_DIFFUSE, true, TD_DIFFUSE},
		{false, TD_BUMP, false, TD_BUMP},
		{true, TD_SPECULAR, false, TD_BUMP},
	};
	axImage *image = nullptr;
	for (const auto &c : cases) {
		axImage *found = imageManager->ImageFromFile("b", TF_DEFAULT, c.allowDownSize, TR_REPEAT, c.depth);
		// The first row has no earlier record to compare with.
		EXPECT_TRUE(!image || found == image);
		image = found;
		EXPECT_EQ(image->allowDownSize, c.resultAllowDownSize);
		EXPECT_EQ(image->depth, c.resultDepth);
	}
	// Font images are kept at full size by their name: the request allows downsizing and the
	// record still refuses it.
	EXPECT_FALSE(imageManager->ImageFromFile("fonts/fontImage_0_12", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT)
					 ->allowDownSize);
}

TEST_F(ImageLookupTest, DefaultNamesAndUnlitMapsGiveTheDefaultImage) {
	imageManager->Startup();
	// Counted after Startup, so that the built-in images are in the number and a record added by
	// the requests below would show.
	const int before = imageManager->images.Num();
	for (const char *name : {"", "default", "_DEFAULT"}) {
		EXPECT_EQ(imageManager->ImageFromFile(name, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT),
			imageManager->defaultImage);
	}
	EXPECT_EQ(imageManager->ImageFromFile(nullptr, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT),
		imageManager->defaultImage);
	EXPECT_EQ(imageManager->FindImage("default"), imageManager->defaultImage);
	// With r_noLight set, bump and specular requests end at the default image before a record is
	// made for "c_local"; the unchanged count below proves that.
	cvarSystem->SetCVarInteger("r_noLight", 1);
	for (textureDepth_t depth : {TD_BUMP, TD_SPECULAR}) {
		EXPECT_EQ(imageManager->ImageFromFile("c_local", TF_DEFAULT, true, TR_REPEAT, depth),
			imageManager->defaultImage);
	}
	EXPECT_EQ(imageManager->images.Num(), before);
	// A built-in name is shared whatever the sampling.
	EXPECT_EQ(imageManager->ImageFromFile("_white", TF_NEAREST, false, TR_CLAMP, TD_DIFFUSE),
		imageManager->whiteImage);
}

TEST_F(ImageLookupTest, NamesUpTo255CharactersAndOneCubeLayoutAreAccepted) {
	image_preload.SetBool(false);
	const std::string longest(255, 'n');
	EXPECT_NE(imageManager->ImageFromFile(longest.c_str(), TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT), nullptr);
	// One character past the limit. The name is refused with an error, not shortened, since two
	// long names could otherwise fall together.
	const std::string tooLong(256, 'n');
	EXPECT_THROW(imageManager->AllocImage(tooLong.c_str()), axException);
	EXPECT_EQ(recording->errors.back(), "axImageManager::AllocImage: \"" + tooLong + "\" is too long\n");

	// The first request fixes the cube layout. Unlike the sampling it does not make a second
	// record, and unlike the depth it is not merged: a request with another layout is an error.
	imageManager->ImageFromFile("env/sky", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT, CF_CAMERA);
	EXPECT_THROW(imageManager->ImageFromFile("env/sky", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT, CF_2D),
		axException);
	EXPECT_EQ(recording->errors.back(), "Image 'env/sky' has been referenced with conflicting cube map states");
}

TEST_F(ImageLookupTest, APreloadedFileIsUploadedAndAMissingOneDefaulted) {
	const axTestPicture picture = MakeTestPicture(8, 4);
	files.AddFile("textures/wall.tga", MakeTGA(picture, 2, 32, true), 77);
	// The request forbids downsizing and asks for high quality, which lets the upload be compared
	// byte for byte with the picture.
	axImage *wall = imageManager->ImageFromFile("textures/wall", TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
	EXPECT_TRUE(wall->usedOutsideLevelLoad);
	EXPECT_EQ(wall->timestamp, 77);
	EXPECT_EQ(wall->uploadWidth, 8);
	EXPECT_EQ(wall->uploadHeight, 4);
	EXPECT_EQ(Pixels(wall), picture.rgba);
	// The hash covers the RGBA bytes of the picture, 8 * 4 * 4 = 128 of them, not the bytes of the
	// TGA file.
	EXPECT_EQ(static_cast<uint32_t>(wall->imageHash), MD4_BlockChecksum(picture.rgba.data(), 8 * 4 * 4));
	EXPECT_FALSE(wall->isDefaulted);

	axImage *missing = imageManager->ImageFromFile("textures/none", TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT);
	EXPECT_TRUE(missing->isDefaulted);
	EXPECT_EQ(missing->uploadWidth, 16);
	// The whole list is compared, so the good load before it must not have warned either.
	EXPECT_EQ(recording->warnings, std::vector<std::string>{"Couldn't load image: textures/none"});
	EXPECT_EQ(imageManager->ImageFromFile("env/none", TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT, CF_NATIVE)
				  ->isDefaulted,
		true);
	EXPECT_EQ(recording->warnings.back(), "Couldn't load cube image: env/none");
}

// A file its reader refuses with an error: the error goes on, and the
// record is the default image, so that no later bind reads the file again.
TEST_F(ImageLookupTest, AFileRefusedWithAnErrorLeavesTheDefaultImage) {
	std::string cut = MakeTGA(MakeTestPicture(8, 4), 2, 32, true);
	// One missing byte at the end is enough for the reader to refuse the file.
	cut.resize(cut.size() - 1);
	files.AddFile("textures/cut.tga", cut);
	EXPECT_THROW(imageManager->ImageFromFile("textures/cut", TF_DEFAULT, false, TR_REPEAT, TD_DEFAULT), axException);
	EXPECT_EQ(recording->errors, std::vector<std::string>{"LoadTGA( textures/cut.tga ): incomplete file\n"});
	// The request threw and returned nothing, so the record it left behind has to be fetched by
	// name.
	axImage *image = imageManager->FindImage("textures/cut");
	ASSERT_NE(image, nullptr);
	EXPECT_TRUE(image->isDefaulted);
	EXPECT_EQ(image->uploadWidth, 16);
	EXPECT_EQ(image->uploadHeight, 16);
	// A textureId of -1 means no texture; here the default picture has been uploaded.
	EXPECT_NE(image->textureId, -1);
}

TEST_F(ImageLookupTest, TheNormalPaletteMapsItsEnds) {
	imageManager->BuildNormalPalette();
	// The 256 component values fall on 16 steps, 0 to 15, with the middle of the range split
	// between 127 (step 7) and 128 (step 8).
	EXPECT_EQ(imageManager->normalValueToIndex[0], 0);
	EXPECT_EQ(imageManager->normalValueToIndex[255], 15);
	EXPECT_EQ(imageManager->normalValueToIndex[127], 7);
	EXPECT_EQ(imageManager->normalValueToIndex[128], 8);
	// Three bytes an entry, so this is entry 255, the last one.
	const uint8_t *last = imageManager->normalPalette + 255 * 3;
	EXPECT_EQ(last[0], 128);
	EXPECT_EQ(last[1], 128);
	EXPECT_EQ(last[2], 128);
	// Index values rise with the component.
	for (int v = 1; v < 256; v++) {
		EXPECT_GE(imageManager->normalValueToIndex[v], imageManager->normalValueToIndex[v - 1]);
	}
}

TEST_F(ImageLookupTest, TheFilterSettingsFollowTheirVariables) {
	// Anisotropy is held between 1 and the card's maximum: "0" becomes 1, "4" passes and "16" is
	// cut to 8. Filter names match in either case, and the magnifying filter is the plain one
	// without mip maps.
	const struct {
		const char *filter;
		const char *anisotropy;
		float maxAnisotropy;
		int minFilter;
		int magFilter;
		float resultAnisotropy;
	} cases[] = {
		{"GL_LINEAR_MIPMAP_LINEAR", "0", 8.0f, TS_LINEAR_MIPMAP_LINEAR, TS_LINEAR, 1.0f},
		{"gl_nearest", "4", 8.0f, TS_NEAREST, TS_NEAREST, 4.0f},
		{"GL_NEAREST_MIPMAP_LINEAR", "16", 8.0f, TS_NEAREST_MIPMAP_LINEAR, TS_NEAREST, 8.0f},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.filter);
		// Set before CheckCvars, which holds the requested anisotropy to this limit.
		glConfig.maxAnisotropy = c.maxAnisotropy;
		image_filter.SetString(c.filter);
		image_anisotropy.SetString(c.anisotropy);
		imageManager->CheckCvars();
		EXPECT_EQ(imageManager->textureMinFilter, c.minFilter);
		EXPECT_EQ(imageManager->textureMaxFilter, c.magFilter);
		EXPECT_EQ(imageManager->textureAnisotropy, c.resultAnisotropy);
		// CheckCvars also clears the modified flag, so a later call sees only new changes.
		EXPECT_FALSE(image_filter.IsModified());
	}
}

TEST_F(ImageLookupTest, ChangedFiltersReachTheLoadedImages) {
	glConfig.hasAnisotropicFilter = true;
	// SetUp leaves the limit at 1, which would cut the 4 requested below.
	glConfig.maxAnisotropy = 8.0f;
	// The built-in images must be loaded before the filter changes, as the test is about textures
	// that already exist.
	imageManager->Startup();
	image_filter.SetString("GL_NEAREST");
	image_anisotropy.SetString("4");
	imageManager->CheckCvars();
	const auto &white = Texture(imageManager->whiteImage).parameters;
	EXPECT_EQ(white.at(TP_MIN_FILTER), TS_NEAREST);
	EXPECT_EQ(white.at(TP_MAX_ANISOTROPY), 4.0f);
	// Images with a filter of their own keep it.
	EXPECT_EQ(Texture(imageManager->fogImage).parameters.at(TP_MIN_FILTER), TS_LINEAR);
}

TEST_F(ImageLookupTest, QueuesGiveTheirEntriesInOrder) {
	axImage *a = imageManager->AllocImage("a");
	axImage *b = imageManager->AllocImage("b");
	imageLoadRequest_t entry;
	EXPECT_FALSE(imageManager->PopQueuedLoad(entry));
	EXPECT_EQ(imageManager->PopQueuedPurge(), nullptr);

	imageManager->QueueImageLoad(a, true, false);
	// A null image is dropped without an entry: after a and b the queue is empty.
	imageManager->QueueImageLoad(nullptr, true, true);
	imageManager->QueueImageLoad(b, false, true);
	ASSERT_TRUE(imageManager->PopQueuedLoad(entry));
	EXPECT_EQ(entry.image, a);
	EXPECT_TRUE(entry.checkForPrecompressed);
	EXPECT_FALSE(entry.fromBackEnd);
	ASSERT_TRUE(imageManager->PopQueuedLoad(entry));
	EXPECT_EQ(entry.image, b);
	EXPECT_TRUE(entry.fromBackEnd);
	EXPECT_FALSE(imageManager->PopQueuedLoad(entry));

	imageManager->QueueImagePurge(b);
	imageManager->QueueImagePurge(a);
	// b is still waiting, so the second request adds nothing, and b keeps its place ahead of a.
	imageManager->QueueImagePurge(b);
	EXPECT_TRUE(b->purgeQueued);
	EXPECT_EQ(imageManager->PopQueuedPurge(), b);
	// Taking an image from the queue lowers its flag.
	EXPECT_FALSE(b->purgeQueued);
	EXPECT_EQ(imageManager->PopQueuedPurge(), a);
	EXPECT_EQ(imageManager->PopQueuedPurge(), nullptr);
}

}

namespace {

TEST_F(ImageLookupTest, ImagesLoadAtOnceOnlyOutsideALevelLoad) {
	files.AddFile("a.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
	// During a level load a request only notes that the image is used; the texture stays at -1.
	imageManager->insideLevelLoad = true;
	axImage *image = imageManager->ImageFromFile("a", TF_DEFAULT, true, TR_REPEAT, TD_DIFFUSE);
	EXPECT_EQ(image->textureId, -1);
	EXPECT_TRUE(image->usedThisLevel);
	EXPECT_FALSE(image->usedOutsideLevelLoad);

	// Outside, a request that changes the settings loads the image again.
	imageManager->insideLevelLoad = false;
	// The same settings as before: the record is found but not loaded, even outside a level load.
	imageManager->ImageFromFile("a", TF_DEFAULT, true, TR_REPEAT, TD_DIFFUSE);
	EXPECT_EQ(image->textureId, -1);
	// High quality raises the record's depth, and that change triggers the load.
	imageManager->ImageFromFile("a", TF_DEFAULT, true, TR_REPEAT, TD_HIGH_QUALITY);
	EXPECT_NE(image->textureId, -1);
	EXPECT_EQ(image->internalFormat, FMT_RGB8);
	EXPECT_TRUE(image->usedOutsideLevelLoad);
}

}
