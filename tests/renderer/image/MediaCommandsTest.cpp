// The media commands: uploads, test images, videos, environment and ambient maps.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageCVars.h"
#include "framework/services/RenderSystem.h"
#include "renderer/backend/bake/EnvShot.h"
#include "renderer/backend/debug/MediaReports.h"
#include "renderer/backend/debug/TestMedia.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "tests/renderer/image/ImageManagerTest.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/NullSound.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RoqWriter.h"

namespace {

// The media commands over the recording GL, with a session that counts its
// redraws.
class MediaCommandsTest : public ImageManagerTest {
protected:
	class axPlayedSounds : public axNullSoundWorld {
	public:
		// Kept as name and channel in one string, such as "clip.wav -1", so a test can compare the
		// whole list at once.
		void PlayShaderDirectly(const char *name, int channel) override {
			played.push_back(std::string(name) + " " + std::to_string(channel));
		}
		std::vector<std::string> played;
	};
	class axCountingSession : public axQuietSession {
	public:
		// Adds 1 for an out-of-sequence redraw and 0 for an ordinary one.
		void UpdateScreen(bool outOfSequence) override { redraws += outOfSequence; }
		axSoundWorld *MenuSoundWorld() override { return &menuSounds; }
		int redraws = 0;
		axPlayedSounds menuSounds;
	};

	// The base fixture is set up first. Then the globals the commands use are saved and replaced,
	// so that printing lands in the recording and redraws and menu sounds land in the counting
	// session.
	void SetUp() override {
		ImageManagerTest::SetUp();
		savedCommon = common;
		common = &*recording;
		saved = session;
		session = &counting;
	}
	void TearDown() override {
		// With no arguments this drops the shown image and any playing video. It must run while
		// the counting session and the image manager are still in place; the globals and the base
		// fixture follow.
		R_TestImage_f(axCmdArgs());
		renderSystemLocal.primaryView = nullptr;
		session = saved;
		common = savedCommon;
		ImageManagerTest::TearDown();
	}

	std::string Run(void (*command)(const axCmdArgs &), const char *line) {
		// Cleared first, so the returned text belongs to this command alone.
		recording->printed.clear();
		command(axCmdArgs(line, false));
		return recording->printed;
	}

	// A square TGA of one colour.
	void AddFace(const std::string &name, int size, uint8_t r, uint8_t g, uint8_t b) {
		axTestPicture picture;
		picture.width = picture.height = size;
		for (int i = 0; i < size * size; i++) {
			picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
		}
		files.AddFile(name, MakeTGA(picture, 2, 32, true));
	}

	axCountingSession counting;
	axSession *saved = nullptr;
	axCommon *savedCommon = nullptr;
};

// One image is uploaded to repeatedly so that its storage has to follow the data: the same shape
// twice, then a cube, then a flat image with odd sides. A height of six times the width is taken
// as six stacked faces, so 2 x 12 becomes a cube of 2 x 2 faces.
TEST_F(MediaCommandsTest, UploadsGoIntoNamedImagesOnly) {
	axImage *image = imageManager->AllocImage("_uploaded");
	const struct {
		int width;
		int height;
		int type;
	} cases[] = {{4, 2, TT_2D}, {4, 2, TT_2D}, {2, 12, TT_CUBIC}, {3, 5, TT_2D}};
	for (const auto &c : cases) {
		std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4);
		for (size_t i = 0; i < rgba.size(); i++) {
			// Steps of 7 modulo 256 repeat only after 256 bytes, and the largest case has 96, so
			// no two bytes of one upload are equal and a misplaced face or row shows.
			rgba[i] = static_cast<uint8_t>(i * 7 + c.width);
		}
		EXPECT_TRUE(renderSystem->UploadImage("_uploaded", rgba.data(), c.width, c.height));
		EXPECT_EQ(c.type, image->type);
		const int faceHeight = c.type == TT_CUBIC ? c.height / 6 : c.height;
		EXPECT_EQ(c.width, image->uploadWidth);
		EXPECT_EQ(faceHeight, image->uploadHeight);
		const size_t faceBytes = static_cast<size_t>(c.width) * faceHeight * 4;
		// For the cube this is the last 16 of 96 bytes, which belong to face 5. For a flat image
		// it is the whole upload.
		const std::vector<uint8_t> last(rgba.end() - faceBytes, rgba.end());
		EXPECT_EQ(last, Pixels(image, 0, c.type == TT_CUBIC ? 5 : -1)) << c.width << "x" << c.height;
	}
	const uint8_t pixel[4] = {};
	// An unknown name is refused, and the lookup that follows proves that no image was created for
	// it.
	EXPECT_FALSE(renderSystem->UploadImage("_nowhere", pixel, 1, 1));
	EXPECT_EQ(nullptr, imageManager->FindImage("_nowhere"));
}

TEST_F(MediaCommandsTest, UploadsToAMipMappedImageFillEveryLevel) {
	// Level 0 alone leaves a mip-mapping filter sampling undefined levels.
	const uint8_t rgba[4 * 2 * 4] = {
		0, 0, 0, 255, 40, 80, 120, 255, 200, 0, 0, 255, 100, 100, 100, 255,
		80, 40, 0, 255, 0, 0, 0, 255, 0, 200, 0, 255, 100, 100, 100, 255,
	};
	axImage *mipped = imageManager->AllocImage("_uploadedMipped");
	// The second pass uploads to an image that already has its levels, which must come out the
	// same as on the first.
	for (int pass = 0; pass < 2; pass++) {
		ASSERT_TRUE(renderSystem->UploadImage("_uploadedMipped", rgba, 4, 2));
		ASSERT_EQ(TF_DEFAULT, mipped->filter);
		// The first texel of each level averages the 2 x 2 block above it.
		EXPECT_EQ(std::vector<uint8_t>({30, 30, 30, 255, 100, 100, 50, 255}), Pixels(mipped, 1)) << pass;
		EXPECT_EQ(std::vector<uint8_t>({65, 65, 40, 255}), Pixels(mipped, 2)) << pass;
	}
	// The texture must use the manager's minification filter, the setting that makes the lower
	// levels matter.
	EXPECT_EQ(imageManager->textureMinFilter,
		static_cast<int>(Texture(mipped).parameters.at(TP_MIN_FILTER)));
}

TEST_F(MediaCommandsTest, DuplicatesAreNamedLaterFirstOncePerImage) {
	image_preload.SetBool(true);
	const axTestPicture picture = MakeTestPicture(4, 4);
	for (const char *name : {"pics/a.tga", "pics/b.tga", "pics/c.tga"}) {
		files.AddFile(name, MakeTGA(picture, 2, 24, true));
	}
	files.AddFile("pics/other.tga", MakeTGA(MakeTestPicture(4, 4, 3), 2, 24, true));
	for (const char *name : {"pics/a", "pics/other", "pics/b", "pics/c", "pics/missing"}) {
		imageManager->ImageFromFile(name, TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	}
	// The same file sampled otherwise is no duplicate of its first record,
	// but of the first one under another name.
	imageManager->ImageFromFile("pics/a", TF_NEAREST, true, TR_REPEAT, TD_DEFAULT);
	// b and c match a, the earliest image with those contents. The second record of a passes over
	// the first, which has the same name, and is reported against b. The other picture differs and
	// is not listed.
	EXPECT_EQ("Images with duplicated contents:\npics/b == pics/a\npics/c == pics/a\npics/a == pics/b\n"
			  "3 / 6 collisions\n",
		Run(R_ReportImageDuplication_f, "reportImageDuplication"));
	// One redraw for each duplicate found.
	EXPECT_EQ(3, counting.redraws);
	imageManager->ReleaseAll();
	EXPECT_EQ("Images with duplicated contents:\n0 / 0 collisions\n",
		Run(R_ReportImageDuplication_f, "reportImageDuplication"));
}

TEST_F(MediaCommandsTest, TestImagesComeByIndexOrNameAndGoWithAnyOtherArgument) {
	image_preload.SetBool(false);
	axImage *first = imageManager->ImageFromFile("pics/first", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	const struct {
		const char *line;
		const char *shown;
	} cases[] = {
		{"testImage 0", "pics/first"},
		{"testImage", nullptr},
		{"testImage pics/second", "pics/second"},
		{"testImage 99999", nullptr},
		{"testImage -1", nullptr},
		{"testImage a b", nullptr},
	};
	for (const auto &c : cases) {
		// Each case starts with an image on show, so a null afterwards proves that the command
		// removed it.
		R_TestImage_f(axCmdArgs("testImage pics/first", false));
		R_TestImage_f(axCmdArgs(c.line, false));
		const axImage *shown = renderSystemLocal.testImageRef;
		if (c.shown) {
			ASSERT_NE(nullptr, shown) << c.line;
			EXPECT_STREQ(c.shown, shown->imgName.Text()) << c.line;
		} else {
			EXPECT_EQ(nullptr, shown) << c.line;
		}
	}
	// The last case left nothing shown, so this result cannot be a leftover from the loop. Index 0
	// must give the very object created at the start.
	R_TestImage_f(axCmdArgs("testImage 0", false));
	EXPECT_EQ(first, renderSystemLocal.testImageRef);
	// The image asked for by name was created by the command itself, with default filter and
	// depth, repeat, and no downsizing.
	const axImage *second = imageManager->FindImage("pics/second");
	ASSERT_NE(nullptr, second);
	EXPECT_EQ(TF_DEFAULT, second->filter);
	EXPECT_FALSE(second->allowDownSize);
	EXPECT_EQ(TR_REPEAT, second->repeat);
	EXPECT_EQ(TD_DEFAULT, second->depth);
}

TEST_F(MediaCommandsTest, AVideoWithoutPicturesIsDroppedSilently) {
	for (const char *line : {"testVideo video/missing.roq", "testVideo video/missing.roq other", "testVideo"}) {
		// Puts an image on show first, because a failed video must also clear what was there
		// before it.
		R_TestImage_f(axCmdArgs("testImage pics/first", false));
		EXPECT_EQ("", Run(R_TestVideo_f, line)) << line;
		EXPECT_EQ(nullptr, renderSystemLocal.testImageRef) << line;
		EXPECT_EQ(nullptr, renderSystemLocal.testVideoRef) << line;
	}
}

TEST_F(MediaCommandsTest, AVideoLoopsOverTheFramesWithItsCompanionSound) {
	axRoqWriter writer(30);
	writer.Info(16, 16);
	// One cell of four equal lumas with neutral chroma, which is plain gray. The single larger
	// cell uses it four times, so index 0 is valid everywhere in the frames below.
	std::vector<roqCell2_t> cells2(1, roqCell2_t{90, 90, 90, 90, 128, 128});
	writer.Codebook(cells2, std::vector<roqCell4_t>(1, roqCell4_t{0, 0, 0, 0}));
	for (int k = 0; k < 15; k++) {
		writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 0; }));
	}
	// The file lies under video/ while the commands say just clip.roq, so the test also covers the
	// folder being added.
	files.AddFile("video/clip.roq", writer.bytes);
	// Started before the videos are opened and stopped after the last one has been dropped.
	R_StartCinematicDecoder();
	// Milliseconds; the start time expected below is the same moment in seconds, 2.5.
	renderSystemLocal.primaryViewParameters.time = 2500;
	const struct {
		const char *line;
		// Without a second argument the sound takes the video's name with .wav. A given name has
		// its extension replaced, so other.ogg is played as other.wav.
		const char *sound;
	} cases[] = {{"testVideo clip.roq", "clip.wav -1"}, {"testVideo clip.roq sound/other.ogg", "sound/other.wav -1"}};
	for (const auto &c : cases) {
		counting.menuSounds.played.clear();
		const std::string printed = Run(R_TestVideo_f, c.line);
		// The player gives every file the same length.
		EXPECT_EQ("16 x 16 images\n100.0 seconds of video\n", printed);
		ASSERT_NE(nullptr, renderSystemLocal.testVideoRef) << c.line;
		// The video is shown through the shared scratch image and not through one of its own.
		EXPECT_EQ(imageManager->FindImage("_scratch"), renderSystemLocal.testImageRef);
		EXPECT_EQ(2.5f, renderSystemLocal.testVideoStartTime);
		EXPECT_EQ(std::vector<std::string>{c.sound}, counting.menuSounds.played) << c.line;
	}
	R_TestImage_f(axCmdArgs());
	EXPECT_EQ(nullptr, renderSystemLocal.testVideoRef);
	// This global outlives the fixture, so the time set above is cleared for later tests.
	renderSystemLocal.primaryViewParameters = {};
	R_StopCinematicDecoder();
}

// The argument count is checked before anything else. The map size is checked before any face is
// loaded: "x" reads as 0 and is refused like 1 and 5000. With good arguments and no files, loading
// stops at the first face.
TEST_F(MediaCommandsTest, EnvironmentCommandsCheckTheirArguments) {
	const struct {
		void (*command)(const axCmdArgs &);
		const char *line;
		const char *printed;
	} cases[] = {
		{R_EnvShot_f, "envshot", "USAGE: envshot <basename> [size] [blends]\n"},
		{R_EnvShot_f, "envshot a 1 2 3", "USAGE: envshot <basename> [size] [blends]\n"},
		{R_EnvShot_f, "envshot a", "No primary view.\n"},
		{R_EnvShot_f, "envshot a 64 4", "No primary view.\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap", "USAGE: ambientshot <basename> [size]\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap a 2 3", "USAGE: ambientshot <basename> [size]\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap a 1", "makeAmbientMap: bad size 1\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap a x", "makeAmbientMap: bad size 0\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap a 5000", "makeAmbientMap: bad size 5000\n"},
		{R_MakeAmbientMap_f, "makeAmbientMap a", "loading env/a_px.tga\nfailed.\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.printed, Run(c.command, c.line)) << c.line;
	}
	// Neither the refused commands nor the failed load left a file behind.
	EXPECT_TRUE(files.files.empty());
}

TEST_F(MediaCommandsTest, AmbientMapsStopAtTheFirstFaceMissingOrOfAnotherSize) {
	const struct {
		// Index of the face to leave out, or -1 to supply all six. The next field works the same
		// way for the face of a different size.
		int missing;
		int oddSize;
		const char *printed;
	} cases[] = {
		{3, -1, "loading env/a_px.tga\nloading env/a_nx.tga\nloading env/a_py.tga\nloading env/a_ny.tga\nfailed.\n"},
		{-1, 5, "loading env/a_px.tga\nloading env/a_nx.tga\nloading env/a_py.tga\nloading env/a_ny.tga\n"
				"loading env/a_pz.tga\nloading env/a_nz.tga\nfailed.\n"},
		{-1, 1, "loading env/a_px.tga\nloading env/a_nx.tga\nfailed.\n"},
	};
	for (const auto &c : cases) {
		files.files.clear();
		for (int i = 0; i < NUM_CUBE_FACES; i++) {
			// The odd face is 3 x 3 among 4 x 4 ones. Its size is compared as soon as it is
			// loaded, so an odd second face stops the command after two lines.
			if (i != c.missing) {
				AddFace(std::string("env/a") + cubeFaces[i].suffix, i == c.oddSize ? 3 : 4, 9, 9, 9);
			}
		}
		EXPECT_EQ(c.printed, Run(R_MakeAmbientMap_f, "makeAmbientMap a"));
		// Nothing written.
		EXPECT_EQ(c.missing < 0 ? 6u : 5u, files.files.size());
	}
}

// When the light is the same from every direction, any weighted average of it is the same colour,
// so both maps must repeat the input exactly whatever the weights are.
TEST_F(MediaCommandsTest, AnEvenlyLitCubeGivesEvenAmbientAndSpecularMaps) {
	for (const cubeFace_t &face : cubeFaces) {
		AddFace(std::string("env/room") + face.suffix, 8, 40, 80, 120);
	}
	const std::string printed = Run(R_MakeAmbientMap_f, "makeAmbientMap room 3");
	EXPECT_EQ(0u, printed.find("loading env/room_px.tga\n"));
	EXPECT_NE(std::string::npos, printed.find("writing env/room_amb_px.tga\n"));
	const std::string last = "writing env/room_spec_nz.tga\n";
	ASSERT_GT(printed.size(), last.size());
	EXPECT_EQ(last, printed.substr(printed.size() - last.size()));
	EXPECT_EQ(18, counting.redraws);
	for (const char *kind : {"_amb", "_spec"}) {
		for (const cubeFace_t &face : cubeFaces) {
			const std::string name = std::string("env/room") + kind + face.suffix;
			ASSERT_EQ(1u, files.files.count(name)) << name;
			const std::string &tga = files.files[name].bytes;
			// An 18-byte TGA header and 3 * 3 pixels of 4 bytes, 54 in all. Byte 12 is the low
			// byte of the width and byte 16 the bits per pixel.
			ASSERT_EQ(18u + 3 * 3 * 4, tga.size()) << name;
			EXPECT_EQ(3, tga[12]);
			EXPECT_EQ(32, tga[16]);
			for (size_t i = 18; i < tga.size(); i += 4) {
				// Blue, green, red, alpha.
				EXPECT_EQ(std::string("\x78\x50\x28\xff", 4), tga.substr(i, 4)) << name << " " << i;
			}
		}
	}
}

TEST_F(MediaCommandsTest, TheCubeLookUpTakesTheDominantAxisFace) {
	constexpr int n = 4;
	std::vector<uint8_t> pixels[NUM_CUBE_FACES];
	const uint8_t *faces[NUM_CUBE_FACES];
	for (int f = 0; f < NUM_CUBE_FACES; f++) {
		for (int i = 0; i < n * n; i++) {
			// A texel stores its own face, column and row, so the one returned by the look-up
			// names the place it came from.
			pixels[f].insert(pixels[f].end(), {static_cast<uint8_t>(f), static_cast<uint8_t>(i % n),
				static_cast<uint8_t>(i / n), 0});
		}
		// Taken once the vector is full, since growing it may move its storage.
		faces[f] = pixels[f].data();
	}
	const struct {
		axVec3 direction;
		int face;
		int column;
		int row;
	} cases[] = {
		{axVec3(1, 0, 0), 0, 2, 2},
		{axVec3(-1, 0, 0), 1, 2, 2},
		{axVec3(0, 1, 0), 2, 2, 2},
		{axVec3(0, -1, 0), 3, 2, 2},
		{axVec3(0, 0, 1), 4, 2, 2},
		{axVec3(0, 0, -1), 5, 2, 2},
		// Ties go to x, then y.
		{axVec3(1, 1, 1), 0, 0, 0},
		{axVec3(0, 1, -1), 2, 2, 0},
		// Half way to the face's left and up edges, and past its far corner.
		{axVec3(1, 0, 0.5f), 0, 1, 2},
		{axVec3(1, 0.5f, 0), 0, 2, 1},
		{axVec3(1, -1, -1), 0, 3, 3},
	};
	// A direction along an axis hits the middle of its face, 0.5 * 4 = 2. For (1, 0, 0.5) the
	// column is (0.5 - 0.25) * 4 = 1. For (1, -1, -1) both work out at 4, one past the end, and
	// must be held to 3.
	for (const auto &c : cases) {
		const uint8_t *texel = R_CubeLookup(c.direction, faces, n);
		EXPECT_EQ(c.face, texel[0]) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
		EXPECT_EQ(c.column, texel[1]) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
		EXPECT_EQ(c.row, texel[2]) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
	}
}

} // namespace
