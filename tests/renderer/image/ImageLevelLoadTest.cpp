// Images over level loads: purges, the loading screen, a dedicated server and streaming.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/session/Session.h"
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageBackgroundLoad.h"
#include "renderer/image/ImageCVars.h"
#include "framework/services/RenderSystem.h"
#include "renderer/backend/BackEnd.h"
#include "tests/renderer/image/ImageManagerTest.h"
#include "tests/support/QuietSession.h"

namespace {

// Counts the loading screen's refreshes.
class axPacifierSession : public axQuietSession {
public:
	void PacifierUpdate() override { updates++; }
	int updates = 0;
};

// Puts a counting session in place of the global one for each test and adds four small pictures, a
// to d, that the tests can load by name.
class LevelLoadTest : public ImageManagerTest {
protected:
	void SetUp() override {
		ImageManagerTest::SetUp();
		savedSession = session;
		session = &pacifier;
		for (const char *name : {"a", "b", "c", "d"}) {
			files.AddFile(std::string(name) + ".tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
		}
	}
	void TearDown() override {
		// The counting session is a member of the fixture, so the global pointer must be put back
		// before the fixture is destroyed.
		session = savedSession;
		ImageManagerTest::TearDown();
	}

	// Outside a level load the texture is made at once. Between BeginLevelLoad and EndLevelLoad
	// the image is only noted as used, and its texture waits for EndLevelLoad.
	axImage *Use(const char *name) {
		return imageManager->ImageFromFile(name, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	}
	// The three count lines of the last EndLevelLoad.
	std::string Counts() {
		const std::string &printed = recording->printed;
		// Searches from the end because the printed text gathers over several level loads and only
		// the newest counts are wanted.
		const size_t from = printed.rfind("----- axImageManager::EndLevelLoad -----\n");
		const size_t to = printed.find("all images loaded in", from);
		if (from == std::string::npos || to == std::string::npos) {
			// An empty string never equals the expected count lines, so a missing report shows up
			// as a failed comparison and not as a bad substr.
			return "";
		}
		const size_t start = from + std::string("----- axImageManager::EndLevelLoad -----\n").size();
		return printed.substr(start, to - start);
	}

	axPacifierSession pacifier;
	axSession *savedSession = nullptr;
};

std::string CountLines(int purged, int kept, int loaded) {
	char text[128];
	// Has to match the manager's own text to the character, including the numbers padded to five
	// places.
	snprintf(text, sizeof(text), "%5i purged from previous\n%5i kept from previous\n%5i new loaded\n", purged, kept,
		loaded);
	return text;
}

TEST_F(LevelLoadTest, EndLevelLoadPurgesTheUnusedKeepsTheLoadedAndLoadsTheNew) {
	axImage *outside = Use("d");
	EXPECT_NE(outside->textureId, -1);

	imageManager->BeginLevelLoad();
	axImage *first = Use("a");
	axImage *both = Use("b");
	EXPECT_EQ(first->textureId, -1);
	imageManager->EndLevelLoad();
	// d was kept, while a and b were loaded; nothing had been left over to purge.
	EXPECT_EQ(Counts(), CountLines(0, 1, 2));
	EXPECT_NE(first->textureId, -1);
	EXPECT_NE(both->textureId, -1);
	const std::string &printed = recording->printed;
	EXPECT_NE(printed.find("all images loaded in "), std::string::npos);
	EXPECT_NE(printed.find(" seconds\n----------------------------------------\n"), std::string::npos);

	imageManager->BeginLevelLoad();
	Use("b");
	axImage *second = Use("c");
	imageManager->EndLevelLoad();
	// a was only used by the previous level; d was loaded outside any.
	EXPECT_EQ(Counts(), CountLines(1, 2, 1));
	EXPECT_EQ(first->textureId, -1);
	EXPECT_NE(both->textureId, -1);
	EXPECT_NE(second->textureId, -1);
	EXPECT_NE(outside->textureId, -1);
}

TEST_F(LevelLoadTest, PurgeAllFreesEveryFileImageAndTheLevelLoadsItsOnesAgain) {
	// Makes the built-in images, so there is a white image to compare with the one that comes from
	// a file.
	imageManager->Startup();
	axImage *image = Use("a");
	const int white = imageManager->whiteImage->textureId;
	cvarSystem->SetCVarBool("com_purgeAll", true);
	// The purge happens here and not in EndLevelLoad, so the cvar has to be set before this call.
	imageManager->BeginLevelLoad();
	EXPECT_EQ(image->textureId, -1);
	EXPECT_EQ(imageManager->whiteImage->textureId, white);
	Use("a");
	imageManager->EndLevelLoad();
	cvarSystem->SetCVarBool("com_purgeAll", false);
	EXPECT_NE(image->textureId, -1);
	// a counts as newly loaded, and what BeginLevelLoad freed does not show up among the purged.
	EXPECT_EQ(Counts(), CountLines(0, 0, 1));
}

TEST_F(LevelLoadTest, PixelsTheProgramUploadedOutliveTheNextLevelLoads) {
	// Made in memory: no file stands behind the image to reload it from.
	std::vector<uint8_t> pixels(4 * 4 * 4);
	for (size_t i = 0; i < pixels.size(); i++) {
		// A different value for neighbouring bytes, so that a default or shifted picture would not
		// pass for this one.
		pixels[i] = static_cast<uint8_t>(i * 13 + 1);
	}
	const struct {
		const char *name;
		bool purgeAll;
		bool renderThread;
	} cases[] = {{"uploaded", false, false}, {"uploadedAll", true, false}, {"uploadedThreaded", false, true}};
	for (const auto &c : cases) {
		glimpRenderThreadEnabled = c.renderThread;
		imageManager->BeginLevelLoad();
		// None of these names has a file, so a purge would lose the pixels for good.
		axImage *image = Use(c.name);
		imageManager->EndLevelLoad();
		ASSERT_TRUE(renderSystem->UploadImage(c.name, pixels.data(), 4, 4));
		// With the render thread on, queued loads and purges only take effect in this call. The
		// first level's work has to be done before the second one begins.
		imageManager->RunDeferredImageWork();

		cvarSystem->SetCVarBool("com_purgeAll", c.purgeAll);
		// This level uses no image at all, which is what gets an ordinary file image purged.
		imageManager->BeginLevelLoad();
		imageManager->EndLevelLoad();
		cvarSystem->SetCVarBool("com_purgeAll", false);
		imageManager->RunDeferredImageWork();
		// Reset before the checks, because a failed ASSERT leaves the test at once and the global
		// would stay on.
		glimpRenderThreadEnabled = false;
		ASSERT_NE(image->textureId, -1) << c.name;
		EXPECT_EQ(Pixels(image), pixels) << c.name;
	}
}

TEST_F(LevelLoadTest, TheLoadingScreenIsRefreshedEverySixteenLoads) {
	imageManager->BeginLevelLoad();
	for (int i = 0; i < 33; i++) {
		// The names a0 to a32 have no files, but the refresh goes by the images tried, so failed
		// loads count too.
		imageManager->ImageFromFile(("a" + std::to_string(i)).c_str(), TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	}
	imageManager->EndLevelLoad();
	// Refreshes come at the 16th and the 32nd image; the 33rd alone doesn't bring another.
	EXPECT_EQ(pacifier.updates, 2);
}

TEST_F(LevelLoadTest, ADedicatedServerLoadsNothing) {
	cvarSystem->SetCVarInteger("net_serverDedicated", 1);
	imageManager->BeginLevelLoad();
	axImage *image = Use("a");
	// Cleared after the level has begun, so the check for silence covers EndLevelLoad alone.
	recording->Clear();
	imageManager->EndLevelLoad();
	cvarSystem->SetCVarInteger("net_serverDedicated", 0);
	EXPECT_EQ(recording->printed, "");
	EXPECT_EQ(image->textureId, -1);
	// The level load has to end on a server as well, or later images would go on waiting for an
	// EndLevelLoad.
	EXPECT_FALSE(imageManager->insideLevelLoad);
}

TEST_F(LevelLoadTest, WithTheRenderThreadQueuedPurgesRunBeforeQueuedLoads) {
	imageManager->BeginLevelLoad();
	axImage *first = Use("a");
	axImage *again = Use("b");
	imageManager->EndLevelLoad();

	// Switched on only after the first level, so a and b already have real textures that the
	// queued purges can act on.
	glimpRenderThreadEnabled = true;
	cvarSystem->SetCVarBool("com_purgeAll", true);
	imageManager->BeginLevelLoad();
	// Can go back at once, as the purges were queued by the call above.
	cvarSystem->SetCVarBool("com_purgeAll", false);
	// Both purges wait for the render thread.
	EXPECT_NE(first->textureId, -1);
	EXPECT_TRUE(again->purgeQueued);
	Use("b");
	imageManager->EndLevelLoad();
	EXPECT_EQ(Counts(), CountLines(1, 1, 1));
	// Both a and b wait to be purged, but only b, used again by this level, waits to be loaded.
	EXPECT_EQ(imageManager->purgeQueue.Num(), 2);
	EXPECT_EQ(imageManager->loadQueue.Num(), 1);

	const int calls = textureRecorder.calls;
	// b is in both queues, so the order matters: were its load run first, the purge would then
	// throw the new texture away. Ending with a texture proves that purges go first.
	imageManager->RunDeferredImageWork();
	EXPECT_GT(textureRecorder.calls, calls);
	EXPECT_EQ(first->textureId, -1);
	EXPECT_NE(again->textureId, -1);
	EXPECT_FALSE(again->purgeQueued);
}

// 32 x 32 DXT5 with its mips: above one kilobyte.
std::string StreamedDDS() {
	std::string bytes(128, '\0');
	auto put = [&](size_t at, uint32_t value) {
		for (int i = 0; i < 4; i++) {
			bytes[at + i] = static_cast<char>(value >> (8 * i));
		}
	};
	put(0, 0x20534444);
	put(4, 124);
	put(8, 0xa1007);
	put(12, 32);
	put(16, 32);
	put(28, 6);
	put(76, 32);
	put(80, 4);
	bytes.replace(84, 4, "DXT5");
	for (int size = 32; size >= 1; size /= 2) {
		// The levels take 1024, 256, 64, 16, 16 and 16 bytes, which with the header makes 1520.
		// Each is filled with its own side length.
		bytes.append(static_cast<size_t>((size + 3) / 4) * ((size + 3) / 4) * 16, static_cast<char>(size));
	}
	return bytes;
}

// Sets up streaming: the built-in images, compression, the cache, and a threshold of one kilobyte
// that the files of StreamedDDS pass.
class StreamingTest : public LevelLoadTest {
protected:
	void SetUp() override {
		LevelLoadTest::SetUp();
		imageManager->Startup();
		glConfig.hasTextureCompression = true;
		cvarSystem->SetCVarBool("image_useCache", true);
		cvarSystem->SetCVarInteger("image_cacheMinK", 1);
		files.serveBackgroundReads = true;
	}
	void TearDown() override {
		// Loads still under way are finished first, then the file work left for the main thread is
		// done, so no read or open file outlives the manager and file system of the test.
		imageManager->R_CompleteBackgroundImageLoad();
		R_ServiceBackgroundImageReads();
		LevelLoadTest::TearDown();
	}
	axImage *Streamed(const std::string &name) {
		// Both files must exist before the image is asked for, because its partial image is made
		// at that moment. Having one shows that the image took the streaming path.
		files.AddFile("dds/" + name + ".dds", StreamedDDS());
		files.AddFile(name + ".tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
		axImage *image = Use(name.c_str());
		EXPECT_NE(image->partialImage, nullptr) << name;
		return image;
	}
};

TEST_F(StreamingTest, AtMostEightReadsRunAndTheNinthBindShowsThePartialImage) {
	std::vector<axImage *> images;
	for (int i = 0; i < 9; i++) {
		images.push_back(Streamed("s" + std::to_string(i)));
		ASSERT_NE(images.back()->partialImage->textureId, -1);
	}
	for (int i = 0; i < 9; i++) {
		// The first bind starts the background read and shows the partial image in the meantime.
		images[i]->Bind();
		EXPECT_EQ(backEnd.glState.tmu[0].current2DMap, images[i]->partialImage->textureId);
	}
	// Eight is the limit on reads at one time, so the ninth image gets none and keeps showing its
	// partial image.
	EXPECT_EQ(imageManager->numActiveBackgroundImageLoads, 8);
	EXPECT_FALSE(images[8]->backgroundReadActive);
	EXPECT_EQ(files.backgroundJobs, 8);

	imageManager->R_CompleteBackgroundImageLoad();
	EXPECT_EQ(imageManager->numActiveBackgroundImageLoads, 0);
	EXPECT_EQ(files.openFiles, 0);
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(images[i]->precompressedFile);
		ASSERT_NE(images[i]->textureId, -1);
		EXPECT_EQ(Texture(images[i]).levels.size(), 6u);
		images[i]->Bind();
		EXPECT_EQ(backEnd.glState.tmu[0].current2DMap, images[i]->textureId);
	}
	// The finished reads have made room, so binding the ninth image again now starts the read it
	// was denied.
	images[8]->Bind();
	EXPECT_TRUE(images[8]->backgroundReadActive);
	EXPECT_EQ(imageManager->numActiveBackgroundImageLoads, 1);
}

TEST_F(StreamingTest, TheCacheBudgetPurgesTheLeastRecentlyBound) {
	std::vector<axImage *> images;
	for (int i = 0; i < 3; i++) {
		images.push_back(Streamed("c" + std::to_string(i)));
		images.back()->Bind();
	}
	imageManager->R_CompleteBackgroundImageLoad();
	for (axImage *image : images) {
		// Bound again once loaded, in the order c0, c1, c2, which makes c0 the one unused for the
		// longest.
		image->Bind();
	}
	// Room for two of them: the least recently bound (c0) goes.
	const int size = images[0]->StorageSize();
	// Two and a half images: three are over the budget and two are under it, so exactly one has to
	// go. The value is set as a string to keep its fraction of a megabyte.
	cvarSystem->SetCVarString("image_cacheMegs", std::to_string(2.5 * size / 1048576.0).c_str());
	axImage *next = Streamed("c3");
	next->Bind();
	EXPECT_EQ(images[0]->textureId, -1);
	EXPECT_NE(images[1]->textureId, -1);
	EXPECT_NE(images[2]->textureId, -1);

	// A budget below one image purges every one.
	cvarSystem->SetCVarString("image_cacheMegs", "0");
	axImage *last = Streamed("c4");
	last->Bind();
	for (axImage *image : images) {
		EXPECT_EQ(image->textureId, -1);
	}
	// The image just bound stands at the head of the list even when the budget has room for none.
	EXPECT_EQ(imageManager->cacheLRU.lruNext, last);
}

TEST_F(StreamingTest, ABadFileLengthStartsNoReadAndLeavesNoFileOpen) {
	axImage *image = Streamed("short");
	// Replaced after the image was set up, so the fault only shows when the bind opens the file:
	// 100 bytes are fewer than the 128 that magic and header need.
	files.AddFile("dds/short.dds", std::string(100, 'x'));
	recording->Clear();
	image->Bind();
	EXPECT_EQ(recording->warnings.back(), "axImageManager::StartBackgroundImageLoad: short had a bad file length");
	EXPECT_EQ(files.backgroundJobs, 0);
	EXPECT_EQ(files.openFiles, 0);
	EXPECT_EQ(imageManager->numActiveBackgroundImageLoads, 0);
	EXPECT_EQ(imageManager->backgroundImageLoads, nullptr);
	// Not tried again.
	image->Bind();
	// A second bind must not start a read either, or a broken file would be opened again with
	// every use.
	EXPECT_EQ(files.backgroundJobs, 0);

	files.files.erase("dds/short.dds");
	axImage *missing = Streamed("gone");
	// The file disappears between setting up the image and binding it, which takes the other way
	// out: it can't be opened at all.
	files.files.erase("dds/gone.dds");
	missing->Bind();
	EXPECT_EQ(recording->warnings.back(), "axImageManager::StartBackgroundImageLoad: Couldn't load gone");
	EXPECT_EQ(imageManager->backgroundImageLoads, nullptr);
}

TEST_F(StreamingTest, WithTheRenderThreadTheFileWorkWaitsForTheMainThread) {
	axImage *image = Streamed("t");
	// Switched on after Streamed, so that the partial image is already loaded and only the bind
	// runs under the render thread.
	glimpRenderThreadEnabled = true;
	const size_t opens = files.gameOpens.size();
	image->Bind();
	EXPECT_TRUE(image->backgroundReadActive);
	// The bind marks the read as active but opens no file; that is left to
	// R_ServiceBackgroundImageReads.
	EXPECT_EQ(files.gameOpens.size(), opens);
	EXPECT_EQ(files.backgroundJobs, 0);
	// Nothing has been read yet, so this call has nothing to upload and the image stays without a
	// texture.
	imageManager->R_CompleteBackgroundImageLoad();
	EXPECT_EQ(image->textureId, -1);

	// Stands for the main thread's turn: it opens the file and hands over the read, which the next
	// completion call can upload.
	R_ServiceBackgroundImageReads();
	EXPECT_EQ(files.backgroundJobs, 1);
	EXPECT_EQ(files.openFiles, 1);
	imageManager->R_CompleteBackgroundImageLoad();
	EXPECT_NE(image->textureId, -1);
	// The close waits for the main thread too.
	EXPECT_EQ(files.openFiles, 1);
	R_ServiceBackgroundImageReads();
	EXPECT_EQ(files.openFiles, 0);
}

} // namespace
