// The RoQ player: decoding clips, frame times, repeats, rewinds, loops and the waveform picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/backend/BackEnd.h"
#include "framework/services/SoundSystem.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullSound.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RoqWriter.h"

namespace {

// Debian's ffmpeg and ImageMagick; the tests fail without them.
constexpr const char *FFMPEG = "/usr/bin/ffmpeg";
constexpr const char *CONVERT = "/usr/bin/convert";

// A file that cannot be opened gives an empty string and no error, so a caller has to notice it by
// the size or by what fails next.
std::string ReadAll(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

// The tool's output is thrown away and a status other than 0 becomes an exception. That fails the
// test, and unwinding still removes the axTempDir of the caller.
void RunTool(const std::string &command) {
	if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
		throw std::runtime_error(command + " failed");
	}
}

// A directory of its own below /tmp, removed with its files.
class axTempDir {
public:
	axTempDir() {
		// mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
		// a pointer to a literal.
		char pattern[] = "/tmp/vorn3-cinematic-XXXXXX";
		path = mkdtemp(pattern);
	}
	~axTempDir() { std::system(("rm -rf " + path).c_str()); }
	std::string path;
};


// Packs the four bytes with the first in the low bits, the layout RoqTablePixel is compared in. In
// a picture 16 wide, pixel (5, 9) starts at byte (9 * 16 + 5) * 4 = 596. The position is not
// checked against the frame's size.
uint32_t PixelAt(const cinFrame_t &frame, int x, int y) {
	const uint8_t *p = frame.pixels + (y * frame.width + x) * 4;
	return static_cast<uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The milliseconds at which a 30 fps clip is due at the frame.
int DueAt30(int frame) {
	// Rounds up, since a truncated time would fall just before the frame: frame 2 is due at 66.7
	// ms, and (2000 + 29) / 30 gives 67.
	return (frame * 1000 + 29) / 30;
}

// Records what the waveform source asks of the sound system.
class axPictureSoundSystem : public axNullSoundSystem {
public:
	// The frame claims 64 x 32 pixels while picture holds 4 bytes, so a test may compare the
	// pointer but must not read pixels through it.
	cinFrame_t MeterImage(int milliseconds, bool waveform) override {
		lastTime = milliseconds;
		lastWaveform = waveform;
		return cinFrame_t{64, 32, picture, 1};
	}
	int lastTime = -1;
	bool lastWaveform = false;
	uint8_t picture[4] = {};
};

// Each test puts clip bytes into the memory file system, opens them with a player and asks for
// pictures by time in milliseconds. The variable and command systems live as long as the suite, so
// a test that changes a variable has to put it back. The decoder, the files and the recorder are
// new for each test.
class CinematicTest : public ::testing::Test {
protected:
	// The player's variables are static declarations, registered once.
	static void SetUpTestSuite() {
		axLib::cvarSystem = cvarSystem;
		cmdSystem->Init();
		cvarSystem->Init();
		axCVar::RegisterPending();
	}
	static void TearDownTestSuite() {
		// Undoes SetUpTestSuite in reverse order; the library's pointer goes last, after both
		// systems have shut down.
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
		axLib::cvarSystem = nullptr;
	}
	void SetUp() override {
		R_StartCinematicDecoder();
		// ResetTime takes its start from the view's time while this is set, so a value left over
		// would shift the clock of the next clip.
		backEnd.hasCurrentView = false;
	}
	void TearDown() override { R_StopCinematicDecoder(); }

	// Stores the clip below video/ but opens it by its bare name, so the default directory is used
	// on the way. The caller owns the player, and gets it even when opening failed, which lets
	// tests go on calling a refused one.
	std::unique_ptr<axCinematic> Open(const std::string &bytes, bool looping, bool expectOpen = true) {
		files.AddFile("video/clip.roq", bytes);
		std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
		EXPECT_EQ(cinematic->InitFromFile("clip.roq", looping), expectOpen);
		return cinematic;
	}

	axMemoryFileSystem files;
	axCommonRecording recording;
};

// Four flat 2 x 2 vectors (luma 40, 90, 140, 190, grey) and the 4 x 4
// vectors made of each alone.
void FlatCodebook(axRoqWriter &writer) {
	std::vector<roqCell2_t> cells2;
	std::vector<roqCell4_t> cells4;
	for (int i = 0; i < 4; i++) {
		const uint8_t y = static_cast<uint8_t>(40 + 50 * i);
		// Four luma values, then the two chroma values; 128 is neutral chroma, which makes the
		// vector grey.
		cells2.push_back({y, y, y, y, 128, 128});
		cells4.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
			static_cast<uint8_t>(i)});
	}
	writer.Codebook(cells2, cells4);
}

// A 16 x 16 clip of flat frames, frame k drawn with vector k % 4.
std::string FlatClip(int frameRateByte, int frames) {
	axRoqWriter writer(frameRateByte);
	writer.Info(16, 16);
	FlatCodebook(writer);
	for (int k = 0; k < frames; k++) {
		// Four frames have four different greys and the fifth looks like the first again, so
		// FlatIndex can tell frames apart only in clips of up to four.
		writer.Frame(RoqCellFrame(16, 16, [k](int, int) { return k % 4; }));
	}
	return writer.bytes;
}

// Which flat frame (vector index) a picture shows; -1 for none.
int FlatIndex(const cinFrame_t &frame) {
	if (!frame.pixels) {
		return -1;
	}
	for (int i = 0; i < 4; i++) {
		// One pixel stands for the whole picture, which is enough because a flat frame uses the
		// same vector in every cell.
		if (PixelAt(frame, 5, 9) == RoqTablePixel(40 + 50 * i, 128, 128)) {
			return i;
		}
	}
	// There is a picture, but its colour is none of the four; this is kept apart from -1, where
	// there is no picture.
	return -2;
}

// ffmpeg encodes a test pattern and decodes it again to raw planes; the player must reach the same
// luma and chroma for each pixel. The square, wide and tall sizes exercise different block
// layouts.
TEST_F(CinematicTest, ClipsFromFfmpegDecodeAsItsFullRangeDecodeThroughTheColourTables) {
	ASSERT_EQ(access(FFMPEG, X_OK), 0) << "ffmpeg is needed";
	struct clip_t {
		int width, height, frames;
	};
	for (const clip_t &clip : {clip_t{128, 128, 12}, clip_t{256, 128, 8}, clip_t{64, 192, 8}}) {
		axTempDir dir;
		const std::string size = std::to_string(clip.width) + "x" + std::to_string(clip.height);
		RunTool(std::string(FFMPEG) + " -y -f lavfi -i testsrc=size=" + size + ":rate=30 -frames:v " +
			std::to_string(clip.frames) + " -c:v roqvideo -f roq " + dir.path + "/clip.roq");
		RunTool(std::string(FFMPEG) + " -y -i " + dir.path + "/clip.roq -f rawvideo -pix_fmt yuvj444p " + dir.path +
			"/clip.yuv");
		const std::string yuv = ReadAll(dir.path + "/clip.yuv");
		const int plane = clip.width * clip.height;
		// Full-resolution chroma gives three bytes per pixel: 128 * 128 * 3 * 12 = 589824 for the
		// first clip. The size must be right before the planes are indexed below.
		ASSERT_EQ(static_cast<int>(yuv.size()), plane * 3 * clip.frames);

		// A looping clip runs from time 0 without ResetTime, and it still reports CIN_PLAYING on
		// its last frame.
		std::unique_ptr<axCinematic> cinematic = Open(ReadAll(dir.path + "/clip.roq"), true);
		for (int k = 0; k < clip.frames; k++) {
			// The first picture covers due frames 0 and 1, so picture k is asked for at due frame
			// k + 1: picture 0 at 34 ms, picture 1 at 67 ms.
			const cinFrame_t frame = cinematic->ImageForTime(DueAt30(k + 1));
			ASSERT_NE(frame.pixels, nullptr) << size << " frame " << k;
			ASSERT_EQ(frame.width, clip.width);
			ASSERT_EQ(frame.height, clip.height);
			EXPECT_EQ(frame.status, CIN_PLAYING);
			// Frames follow one another as a luma plane and two chroma planes, so frame k begins
			// after k times three planes.
			const uint8_t *base = reinterpret_cast<const uint8_t *>(yuv.data()) + plane * 3 * k;
			// Counted and reported once per frame, as a message for each wrong pixel would flood
			// the log.
			int wrong = 0;
			for (int i = 0; i < plane; i++) {
				const uint32_t expected = RoqTablePixel(base[i], base[plane + i], base[2 * plane + i]);
				if (PixelAt(frame, i % clip.width, i / clip.width) != expected) {
					wrong++;
				}
			}
			EXPECT_EQ(wrong, 0) << size << " frame " << k;
		}
	}
}

TEST_F(CinematicTest, TheFrameRateByteGivesTheFrameTimes) {
	struct case_t {
		int rateByte;
		int lastOfFirst;	// the last time still showing flat frame 0
	};
	// 31.25 fps: a frame every 32 ms; 30 fps: 33.3 ms. The first frame stands
	// for due frames 0 and 1.
	for (const case_t &c : {case_t{32, 63}, case_t{30, 66}}) {
		// The second picture comes after two frame periods: 2 * 32 = 64 ms, or 2 * 33.3 = 66.7 and
		// so 67 ms. The millisecond before each is the last that shows the first picture.
		std::unique_ptr<axCinematic> cinematic = Open(FlatClip(c.rateByte, 4), true);
		EXPECT_EQ(FlatIndex(cinematic->ImageForTime(c.lastOfFirst)), 0) << c.rateByte;
		EXPECT_EQ(FlatIndex(cinematic->ImageForTime(c.lastOfFirst + 1)), 1) << c.rateByte;
	}
}

// A repeat chunk shows the picture before it for one more frame; the next
// coded frame still keeps what the half it draws into held two coded frames
// back.
TEST_F(CinematicTest, ARepeatChunkShowsThePreviousPictureForOneFrame) {
	axRoqWriter writer(32);
	writer.Info(16, 16);
	FlatCodebook(writer);
	writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 0; }));
	writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 1; }));
	writer.Chunk(0x1013, std::string());
	// Codes no block, so it shows what its half of the buffer still holds. That is the first
	// frame's vector 0 and not the 1 on show before it, as the check at 128 ms proves.
	writer.Frame(RoqKeepFrame(16, 16));
	writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 2; }));
	std::unique_ptr<axCinematic> cinematic = Open(writer.bytes, false);
	// A clip that does not loop gives no picture before this call. With no current view, the first
	// time asked for afterwards, here 1000, starts its clock.
	cinematic->ResetTime();
	const int start = 1000;
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start)), 0);
	// At 32 ms a frame, 64 ms is due frame 2 and shows the second picture; 96 is the repeat chunk,
	// 128 the kept frame and 160 the last one.
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 64)), 1);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 96)), 1);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 128)), 0);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 160)), 2);
}

TEST_F(CinematicTest, ATimeBeforeTheLastFrameRewindsToTheFirst) {
	std::unique_ptr<axCinematic> cinematic = Open(FlatClip(32, 4), true);
	// 100 / 32 gives due frame 3, the third picture. The following request for 40 ms lies before
	// it, and the player has to go back to the start of the file.
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(100)), 2);
	const cinFrame_t frame = cinematic->ImageForTime(40);
	EXPECT_EQ(FlatIndex(frame), 0);
	EXPECT_EQ(frame.status, CIN_PLAYING);
}

TEST_F(CinematicTest, ANonLoopingClipShowsNothingUntilResetThenItsLastFrameOnceIdle) {
	std::unique_ptr<axCinematic> cinematic = Open(FlatClip(32, 3), false);
	EXPECT_EQ(cinematic->ImageForTime(0).pixels, nullptr);
	cinematic->ResetTime();
	const cinFrame_t first = cinematic->ImageForTime(1000);
	EXPECT_EQ(FlatIndex(first), 0);
	EXPECT_EQ(first.status, CIN_PLAYING);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(1000 + 64)), 1);
	// The last chunk is the end: its frame comes once, idle.
	const cinFrame_t last = cinematic->ImageForTime(1000 + 96);
	EXPECT_EQ(FlatIndex(last), 2);
	EXPECT_EQ(last.status, CIN_IDLE);
	// Past its end the clip gives width 0 as well as null pixels, and it stays idle.
	const cinFrame_t after = cinematic->ImageForTime(1000 + 128);
	EXPECT_EQ(after.pixels, nullptr);
	EXPECT_EQ(after.width, 0);
	EXPECT_EQ(after.status, CIN_IDLE);
}

TEST_F(CinematicTest, ResetDuringAViewStartsAtTheViewsTime) {
	std::unique_ptr<axCinematic> cinematic = Open(FlatClip(32, 4), false);
	backEnd.hasCurrentView = true;
	// The view's time is in seconds, so the clip's clock starts at 2000 ms.
	backEnd.currentViewTime = 2.0f;
	cinematic->ResetTime();
	// Cleared before the first picture is asked for, which shows that ResetTime itself took the
	// start. A clock started by the request at 2063 would still show picture 0 at 2064.
	backEnd.hasCurrentView = false;
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(2000 + 63)), 0);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(2000 + 64)), 1);
}

TEST_F(CinematicTest, ALoopingClipStartsAgainAfterItsEnd) {
	std::unique_ptr<axCinematic> cinematic = Open(FlatClip(32, 3), true);
	// The last frame rewinds the file; its time starts the clock again.
	const cinFrame_t last = cinematic->ImageForTime(96);
	EXPECT_EQ(FlatIndex(last), 2);
	EXPECT_EQ(last.status, CIN_PLAYING);
	// Three frames of 32 ms make a pass of 96 ms. The second pass starts at 192 and shows its
	// pictures at 224, 256 and 288, and that last time is the start of the third.
	for (int pass = 1; pass <= 3; pass++) {
		const int start = 96 * pass;
		EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 32)), 0) << pass;
		EXPECT_EQ(FlatIndex(cinematic->ImageForTime(start + 64)), 1) << pass;
		const cinFrame_t frame = cinematic->ImageForTime(start + 96);
		EXPECT_EQ(FlatIndex(frame), 2) << pass;
		EXPECT_EQ(frame.status, CIN_PLAYING);
	}
}

TEST_F(CinematicTest, SkipROQReturnsNoPicture) {
	std::unique_ptr<axCinematic> cinematic = Open(FlatClip(32, 3), true);
	cvarSystem->SetCVarInteger("r_skipROQ", 1);
	const cinFrame_t frame = cinematic->ImageForTime(40);
	EXPECT_EQ(frame.pixels, nullptr);
	EXPECT_EQ(frame.width, 0);
	// The variable is shared by the whole suite and has to be put back; the same request then
	// gives the picture, so skipping did no lasting harm to the clip.
	cvarSystem->SetCVarInteger("r_skipROQ", 0);
	EXPECT_EQ(FlatIndex(cinematic->ImageForTime(40)), 0);
}

TEST_F(CinematicTest, NamesWithoutADirectoryAreUnderVideo) {
	files.AddFile("elsewhere/clip.roq", FlatClip(30, 2));
	std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
	EXPECT_FALSE(cinematic->InitFromFile("missing.roq", true));
	EXPECT_TRUE(cinematic->InitFromFile("elsewhere/clip.roq", true));
	// The name exists only below elsewhere/, so the bare name, looked up below video/, finds
	// nothing.
	EXPECT_FALSE(cinematic->InitFromFile("clip.roq", true));
}

TEST_F(CinematicTest, AnimationLengths) {
	std::unique_ptr<axCinematic> player = Open(FlatClip(30, 2), false);
	// This clip has two frames at 30 fps, so 100000 is no measure of its length. The waveform
	// source answers -1 and the base class 0.
	EXPECT_EQ(player->AnimationLength(), 100000);
	axSndWindow window;
	EXPECT_EQ(window.AnimationLength(), -1);
	axCinematic base;
	EXPECT_EQ(base.AnimationLength(), 0);
	// The base class refuses even a clip that is there, and then gives no pixels.
	EXPECT_FALSE(base.InitFromFile("clip.roq", false));
	EXPECT_EQ(base.ImageForTime(10).pixels, nullptr);
}

TEST_F(CinematicTest, WaveformInAnyCaseSelectsTheWaveformPicture) {
	axPictureSoundSystem sound;
	axSoundSystem *saved = soundSystem;
	soundSystem = &sound;
	for (const char *name : {"waveform", "WaveForm", "spectrum"}) {
		axSndWindow window;
		EXPECT_TRUE(window.InitFromFile(name, false));
		const cinFrame_t frame = window.ImageForTime(1234);
		EXPECT_EQ(sound.lastTime, 1234);
		// Both spellings of waveform must ask for the waveform and spectrum must not, so case is
		// ignored but the name still counts.
		EXPECT_EQ(sound.lastWaveform, std::string(name) != "spectrum") << name;
		EXPECT_EQ(frame.pixels, sound.picture);
		EXPECT_EQ(frame.width, 64);
	}
	soundSystem = saved;
}

// Vector-quantised frames: a 2 x 2 vector per cell, whole 8 x 8 doubled
// vectors, kept blocks and motion copies from the previous frame.
TEST_F(CinematicTest, CodesDrawCellsDoubledVectorsAndMotionCopies) {
	axRoqWriter writer(30);
	writer.Info(32, 16);
	std::vector<roqCell2_t> cells2;
	for (int i = 0; i < 256; i++) {
		// The four lumas and two chromas follow different formulas, so a wrong vector or a swapped
		// pixel shows up as a wrong colour.
		cells2.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2),
			static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13)});
	}
	std::vector<roqCell4_t> cells4 = {{1, 2, 3, 4}};
	writer.Codebook(cells2, cells4);
	// Gives neighbouring 2 x 2 cells different vectors. The mask keeps the index in the codebook:
	// column 15, row 7 is 240 + 21 = 261, which wraps to 5.
	auto cellAt = [](int column, int row) { return (column * 16 + row * 3) & 0xff; };
	writer.Frame(RoqCellFrame(32, 16, cellAt));
	// Second frame: block 0 a doubled vector 0, block 1 a motion copy of the
	// first frame's block displaced one pixel right, the rest kept.
	axRoqCodeStream stream;
	stream.Code(2);
	stream.Byte(0);
	stream.Code(1);
	// Each half of the byte holds 8 minus the displacement, x in the high bits, which makes 0x78
	// here.
	stream.Byte(((8 - 1) << 4) | 8);	// x displacement +1, y 0
	// 32 x 16 pixels are eight blocks of 8 x 8; the first two are coded above, and each of the
	// other six needs its own keep code.
	for (int i = 2; i < 8; i++) {
		stream.Code(0);
	}
	writer.Frame(stream.Bytes());

	auto expectedCell = [&](int x, int y) {
		// Finds the pixel's cell and then its luma within the cell. Pixel (9, 0) lies in cell (4,
		// 0), vector 64, at luma 1: 255 - 64 = 191.
		const roqCell2_t &cell = cells2[cellAt(x / 2, y / 2)];
		return RoqTablePixel(cell[(y & 1) * 2 + (x & 1)], cell[4], cell[5]);
	};
	std::unique_ptr<axCinematic> cinematic = Open(writer.bytes, true);
	const cinFrame_t first = cinematic->ImageForTime(0);
	ASSERT_NE(first.pixels, nullptr);
	for (int y = 0; y < 16; y++) {
		for (int x = 0; x < 32; x++) {
			ASSERT_EQ(PixelAt(first, x, y), expectedCell(x, y)) << x << "," << y;
		}
	}
	const cinFrame_t second = cinematic->ImageForTime(DueAt30(2));
	ASSERT_NE(second.pixels, nullptr);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			// Doubled vector 0 of 4 x 4 vector {1, 2, 3, 4}.
			const int quarter = (y / 4) * 2 + x / 4;
			// Each pixel of the 4 x 4 vector covers 2 x 2 on the screen. For x = 5, y = 2 the
			// quarter is 1, so vector 2 is used, and sub is 2, its third luma.
			const roqCell2_t &cell = cells2[cells4[0][quarter]];
			const int sub = ((y / 2) & 1) * 2 + ((x / 2) & 1);
			EXPECT_EQ(PixelAt(second, x, y), RoqTablePixel(cell[sub], cell[4], cell[5])) << x << "," << y;
			// Block 1 begins at x = 8 but has to show the first frame from x = 9, and its last
			// column comes from x = 16, across the edge of the next block.
			EXPECT_EQ(PixelAt(second, 8 + x, y), expectedCell(9 + x, y)) << x << "," << y;
		}
	}
	// Kept blocks still show the first frame (copied into both halves).
	EXPECT_EQ(PixelAt(second, 20, 12), expectedCell(20, 12));
}

TEST_F(CinematicTest, AJPEGFirstFrameSeedsThePictureBottomUp) {
	ASSERT_EQ(access(CONVERT, X_OK), 0) << "ImageMagick is needed";
	axTempDir dir;
	// Top half red, bottom half blue.
	RunTool(std::string(CONVERT) + " -size 32x8 xc:'rgb(255,0,0)' -size 32x8 xc:'rgb(0,0,255)' -append -quality 100 " +
		"-sampling-factor 1x1 " + dir.path + "/seed.jpg");
	const std::string jpeg = ReadAll(dir.path + "/seed.jpg");

	axRoqWriter writer(30);
	writer.Info(32, 16);
	writer.JPEGFrame(jpeg);
	FlatCodebook(writer);
	// Keeps every block, so whatever is visible can only have come from the JPEG.
	writer.Frame(RoqKeepFrame(32, 16));
	std::unique_ptr<axCinematic> cinematic = Open(writer.bytes, true);
	const cinFrame_t frame = cinematic->ImageForTime(0);
	ASSERT_NE(frame.pixels, nullptr);
	// JPEG is lossy, so each channel may be off by up to 7. Red is in the low byte, as PixelAt
	// packs it.
	auto near = [](uint32_t pixel, int r, int g, int b) {
		return std::abs(static_cast<int>(pixel & 0xff) - r) < 8 &&
			std::abs(static_cast<int>((pixel >> 8) & 0xff) - g) < 8 &&
			std::abs(static_cast<int>((pixel >> 16) & 0xff) - b) < 8;
	};
	// Memory row 0 is the JPEG's last scanline.
	EXPECT_TRUE(near(PixelAt(frame, 3, 1), 0, 0, 255)) << std::hex << PixelAt(frame, 3, 1);
	EXPECT_TRUE(near(PixelAt(frame, 3, 14), 255, 0, 0)) << std::hex << PixelAt(frame, 3, 14);

	// A JPEG of another size than the movie seeds nothing: the kept blocks
	// stay black.
	axRoqWriter other(30);
	// The movie is 32 x 32 and the JPEG 32 x 16, so the widths agree and the height alone rules it
	// out.
	other.Info(32, 32);
	other.JPEGFrame(jpeg);
	FlatCodebook(other);
	other.Frame(RoqKeepFrame(32, 32));
	std::unique_ptr<axCinematic> refused = Open(other.bytes, true);
	const cinFrame_t black = refused->ImageForTime(0);
	ASSERT_NE(black.pixels, nullptr);
	// Compares the whole value, so the alpha byte has to be 0 as well as the colours.
	EXPECT_EQ(PixelAt(black, 3, 1), 0u);
	EXPECT_EQ(PixelAt(black, 3, 30), 0u);
}

// Streams that break the format end playback or are refused; none may
// overrun, crash or hang (the address sanitizer watches the reads).
TEST_F(CinematicTest, HostileStreamsAreRefusedCleanly) {
	// A row builds its bytes anew on each call; opens says whether InitFromFile has to accept
	// them.
	struct case_t {
		const char *what;
		std::function<std::string()> make;
		bool opens;
	};
	// Makes a sound clip apart from its information chunk. An empty infoBody writes the given
	// size; any other body replaces the chunk's content, and width and height are then unused.
	auto withInfo = [](int width, int height, const std::string &infoBody = std::string()) {
		axRoqWriter writer(30);
		if (infoBody.empty()) {
			writer.Info(width, height);
		} else {
			writer.Chunk(0x1001, infoBody);
		}
		FlatCodebook(writer);
		writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 1; }));
		return writer.bytes;
	};
	// The first three rows must be refused on opening. The others open in spite of their damage,
	// which the player then has to cope with while it plays.
	const std::vector<case_t> cases = {
		{"no signature", [] { return std::string("\x01\x10\x08\x00\x00\x00\x00\x00", 8) + std::string(8, '\0'); },
			false},
		{"shorter than two headers", [] { return std::string("\x84\x10\xff\xff", 4); }, false},
		{"first chunk above 65536 bytes", [] {
			 axRoqWriter writer(30);
			 // The header claims 65537 bytes, one over the limit, whatever the length of the body.
			 writer.Chunk(0x1001, std::string(16, '\0'), 0, 65537);
			 return writer.bytes;
		 },
			false},
		{"information of width 0", [&] { return withInfo(0, 16); }, true},
		{"information of width 24", [&] { return withInfo(24, 16); }, true},
		{"information too large", [&] { return withInfo(4096, 16); }, true},
		{"information body of 2 bytes", [&] { return withInfo(16, 16, std::string("\x10\x00", 2)); }, true},
		{"frame before information", [] {
			 axRoqWriter writer(30);
			 FlatCodebook(writer);
			 writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 1; }));
			 return writer.bytes;
		 },
			true},
		{"codebook shorter than its counts", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 // The counts ask for four 2 x 2 vectors of six bytes, 24 in all, and the body has 10.
			 writer.Chunk(0x1002, std::string(10, '\0'), 0x0400);
			 writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 1; }));
			 return writer.bytes;
		 },
			true},
		{"code stream cut short", [] {
			 axRoqWriter writer(30);
			 writer.Info(64, 64);
			 FlatCodebook(writer);
			 // A 64 x 64 picture has 1024 cells with an index byte each, so 37 bytes end early in
			 // the picture.
			 writer.Frame(RoqCellFrame(64, 64, [](int, int) { return 1; }).substr(0, 37));
			 return writer.bytes;
		 },
			true},
		{"motion copies far outside the frame", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 FlatCodebook(writer);
			 writer.Frame(RoqCellFrame(16, 16, [](int, int) { return 1; }));
			 axRoqCodeStream stream;
			 for (int i = 0; i < 4; i++) {
				 stream.Code(1);
				 // By the coding used above this moves 8 - 15 = -7 both ways, and the frame adds
				 // its own 127 and -128, far beyond a 16 x 16 picture.
				 stream.Byte(0xff);
			 }
			 writer.Frame(stream.Bytes(), 127, -128);
			 axRoqCodeStream quarters;
			 for (int i = 0; i < 4; i++) {
				 // Code 3 splits a block into quarters with a code each, so the small copies are
				 // tried outside the frame as well.
				 quarters.Code(3);
				 for (int q = 0; q < 4; q++) {
					 quarters.Code(1);
					 quarters.Byte(0);
				 }
			 }
			 writer.Frame(quarters.Bytes(), -128, 127);
			 return writer.bytes;
		 },
			true},
		{"JPEG frame of garbage", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 // Starts with the bytes a JPEG starts with, so a look at those alone would not turn
			 // it away.
			 writer.JPEGFrame(std::string("\xff\xd8\xff\xe0 not a jpeg at all", 23));
			 return writer.bytes;
		 },
			true},
		{"unknown chunk kind", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 writer.Chunk(0x7777, std::string(4, '\0'));
			 return writer.bytes;
		 },
			true},
		{"second signature", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 writer.Chunk(0x1084, std::string());
			 FlatCodebook(writer);
			 return writer.bytes;
		 },
			true},
		{"packets of packets", [] {
			 // Packets inside packets, with a second outer one of 65536 bytes; reading them has to
			 // come to an end.
			 std::string body;
			 for (int i = 0; i < 3; i++) {
				 body += std::string("\x30\x10\x00\x00\x00\x00\x01\x00", 8);
			 }
			 body += std::string("\x30\x10\x00\x00\x01\x00\x01\x00", 8);
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 writer.Chunk(0x1030, body, 1);
			 writer.Chunk(0x1030, std::string(65536, '\x30'), 1);
			 return writer.bytes;
		 },
			true},
		{"no frames at all", [] {
			 axRoqWriter writer(30);
			 writer.Info(16, 16);
			 FlatCodebook(writer);
			 // Repeats a picture when none has been decoded yet.
			 writer.Chunk(0x1013, std::string());
			 return writer.bytes;
		 },
			true},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.what);
		for (bool looping : {false, true}) {
			std::unique_ptr<axCinematic> cinematic = Open(c.make(), looping, c.opens);
			cinematic->ResetTime();
			// The pictures are ignored, as the point is that each call returns. The times run
			// beyond these short clips, so ends and loops are met, and the request for 0 after the
			// loop forces a rewind.
			for (int t = 0; t < 400; t += 37) {
				cinematic->ImageForTime(t);
			}
			cinematic->ImageForTime(0);
		}
	}
}

TEST_F(CinematicTest, EveryCutOfAClipPlaysWithoutOverrun) {
	const std::string clip = FlatClip(32, 3);
	// Takes each length from 0 to one byte short of the whole, so the end falls inside each header
	// and body in turn.
	for (size_t length = 0; length < clip.size(); length++) {
		SCOPED_TRACE(length);
		files.AddFile("video/cut.roq", clip.substr(0, length));
		for (bool looping : {false, true}) {
			std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
			// The result is ignored because the shortest cuts cannot open; ResetTime and
			// ImageForTime must cope with a refused player too.
			cinematic->InitFromFile("cut.roq", looping);
			cinematic->ResetTime();
			for (int t = 0; t < 300; t += 31) {
				cinematic->ImageForTime(t);
			}
		}
	}
}

// A brief fuzz: random byte changes of a valid clip, played both ways.
TEST_F(CinematicTest, MutatedClipsPlayWithoutOverrun) {
	axRoqWriter writer(30);
	writer.Info(32, 32);
	FlatCodebook(writer);
	writer.Frame(RoqCellFrame(32, 32, [](int x, int y) { return (x + y) & 3; }));
	axRoqCodeStream stream;
	for (int i = 0; i < 16; i++) {
		// Goes through the four codes in turn, and a 3 is followed by codes for four quarters, so
		// changes can hit each kind of block.
		stream.Code(i & 3);
		stream.Byte(i * 17);
		if ((i & 3) == 3) {
			for (int q = 0; q < 4; q++) {
				stream.Code(q);
				stream.Byte(q * 50);
				stream.Byte(q);
				stream.Byte(q);
				stream.Byte(q);
			}
		}
	}
	writer.Frame(stream.Bytes(), 3, -2);
	const std::string clip = writer.bytes;
	// A fixed seed gives the same clips on each run, so a failure can be repeated.
	std::mt19937 random(20);
	for (int round = 0; round < 1500; round++) {
		std::string mutated = clip;
		const int changes = 1 + static_cast<int>(random() % 6);
		for (int i = 0; i < changes; i++) {
			mutated[random() % mutated.size()] = static_cast<char>(random());
		}
		files.AddFile("video/fuzz.roq", mutated);
		std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
		// Odd rounds loop and even ones do not, which shares the 1500 rounds between both ways of
		// ending.
		cinematic->InitFromFile("fuzz.roq", (round & 1) != 0);
		cinematic->ResetTime();
		for (int t = 0; t < 200; t += 23) {
			cinematic->ImageForTime(t);
		}
		// Earlier than the last time of the loop, 184, so the damaged clip is also rewound.
		cinematic->ImageForTime(5);
	}
}

} // namespace

namespace {

// A file that is there but is no RoQ is refused with its name and why; a
// missing one is the caller's to say.
TEST_F(CinematicTest, AFileThatIsNoRoqSaysWhy) {
	// The fixed seed keeps the noise the same on each run, so its first bytes cannot by chance
	// form a RoQ header one day.
	std::mt19937 draw(3);
	std::string noise;
	for (int i = 0; i < 5000; i++) {
		noise += static_cast<char>(draw() & 0xff);
	}
	const struct {
		std::string bytes;
		const char *said;
	} cases[] = {
		{noise, "Couldn't play video/clip.roq: its header is not a RoQ video's\n"},
		{FlatClip(30, 2).substr(0, 10), "Couldn't play video/clip.roq: it is shorter than a RoQ header\n"},
	};
	for (const auto &c : cases) {
		// The recorder is shared by the rows, and the whole printed text is compared, so the last
		// row's message has to go first.
		recording->printed.clear();
		Open(c.bytes, false, false);
		EXPECT_EQ(recording->printed, c.said);
	}
	recording->printed.clear();
	std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
	EXPECT_FALSE(cinematic->InitFromFile("missing.roq", true));
	EXPECT_EQ(recording->printed, "");
}

}
