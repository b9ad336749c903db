// Capturing the mix to files: the blocks written, the tone played, failures and six speakers.
#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "sound/SoundCVars.h"
#include "sound/SoundWorldLocal.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/CompressedSoundWriter.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Captures a sound world's mix to files and reads the results back byte by byte. Start sets the
// speaker count, starts the system and makes the world; a test then opens a capture, moves the
// game time on with PlaceListener and closes it. The mix is written in blocks of 8192 frames, and
// closing writes a last one. Two speakers end as one wave file, six as a raw file for each
// speaker. While a capture runs the system is muted, and each way out of it has to lift that
// again.
class SoundCaptureTest : public axSoundSystemTest {
protected:
	void SetUp() override {
		axSoundSystemTest::SetUp();
		// Compressed, so the software mixer has the values to capture.
		std::vector<int16_t> tone = MakeTone(4 * 44100, 441.0f, 10000.0f);
		files.AddFile("sound/tone.ogg", MakeOggFile(tone, 1, 44100));
		files.AddFile("sound/test.sndshd", "tone { sound/tone.ogg global }\n");
		s_decompressionLimit.SetInteger(0);
	}
	void TearDown() override {
		// The world goes before the base class takes the system down. It is null if Start never
		// ran, which delete accepts.
		delete world;
		s_numberOfSpeakers.SetInteger(2);
		s_decompressionLimit.SetInteger(6);
		axSoundSystemTest::TearDown();
	}
	void Start(int speakers) {
		// Set before the start, because the system takes its speaker count then and does not
		// follow later changes.
		s_numberOfSpeakers.SetInteger(speakers);
		StartSound(true);
		world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
		soundSystem->SetPlayingSoundWorld(world);
	}
	std::string Read(const char *name) {
		void *buffer = nullptr;
		const int length = axLib::fileSystem->ReadFile(name, &buffer);
		// A negative length means there is no such file. The caller then gets an empty string, the
		// same as for an empty file, so Exists is the one to tell them apart.
		if (length < 0) {
			return std::string();
		}
		std::string bytes(static_cast<const char *>(buffer), static_cast<size_t>(length));
		axLib::fileSystem->FreeFile(buffer);
		return bytes;
	}
	// With a null buffer only the length is asked for, so there is nothing to free.
	bool Exists(const char *name) { return axLib::fileSystem->ReadFile(name, nullptr) >= 0; }

	axSoundWorldLocal *world = nullptr;
};

// Reads four bytes, lowest first: 00 80 00 00 gives 32768. The cast to uint8_t keeps a byte above
// 127 from spreading its sign over the higher bits. The four bytes from at on must lie within the
// string.
uint32_t Little(const std::string &bytes, size_t at) {
	uint32_t v = 0;
	for (int i = 3; i >= 0; i--) {
		v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
	}
	return v;
}

TEST_F(SoundCaptureTest, CaptureStartsAtTheBlockAndClosingWritesOneMore) {
	Start(2);
	world->gameTime44k = 20000;
	world->AVIOpen("capture/", "short");
	EXPECT_TRUE(world->IsCapturing());
	// 20000 lies in the third block of 8192, so the capture starts at that block's beginning, 2 *
	// 8192.
	EXPECT_EQ(world->captureTime44k, 16384);
	EXPECT_TRUE(soundSystemLocal.muted);
	world->AVIClose();
	EXPECT_FALSE(world->IsCapturing());
	EXPECT_FALSE(soundSystemLocal.muted);
	const std::string wave = Read("capture/short.wav");
	// No time passed between open and close, so the data is the closing block alone: 8192 frames
	// of two 16-bit values after the 44-byte header.
	ASSERT_EQ(wave.size(), 44u + 32768u);
	EXPECT_EQ(Little(wave, 40), 32768u);
	// The raw files of the two channels are only steps on the way to the wave file and must be
	// gone afterwards.
	EXPECT_FALSE(Exists("capture/channel_left.raw"));
	EXPECT_FALSE(Exists("capture/channel_right.raw"));
}

TEST_F(SoundCaptureTest, AClassFadeStartsOneBlockPastTheCapture) {
	Start(2);
	world->gameTime44k = 20000;
	world->AVIOpen("capture/", "fade");
	world->FadeSoundClasses(1, -10.0f, 1.0f);
	EXPECT_EQ(world->classFades[1].fadeStart44kHz, 16384 + 8192);
	// A fade of one second is 44000 samples long here, not 44100.
	EXPECT_EQ(world->classFades[1].fadeEnd44kHz, 16384 + 8192 + 44000);
	world->AVIClose();
}

TEST_F(SoundCaptureTest, ThreeBlocksHoldTheTonePlayed) {
	Start(2);
	world->PlaceListener(axVec3(), axMat3(), 1, 0, "");
	world->AVIOpen("capture/", "tone");
	axSoundEmitter *emitter = world->AllocSoundEmitter();
	emitter->StartSound(declManager->FindSound("tone"), 1);
	// 45.9375 sound samples to the game millisecond while capturing.
	world->PlaceListener(axVec3(), axMat3(), 1, 357, "");
	// 357 ms are about 16399 samples, just past two blocks, yet one is written; 540 ms are about
	// 24806, just past three, and two are written. The capture stays at least a block behind the
	// game.
	EXPECT_EQ(world->captureTime44k, 8192);
	world->PlaceListener(axVec3(), axMat3(), 1, 540, "");
	EXPECT_EQ(world->captureTime44k, 16384);
	world->AVIClose();
	const std::string wave = Read("capture/tone.wav");
	// Two blocks from the placements and one from closing: 3 * 32768 bytes. The RIFF size is 36
	// more, as it leaves out the first 8 bytes of the 44-byte header.
	ASSERT_EQ(wave.size(), 44u + 98304u);
	EXPECT_EQ(wave.substr(0, 4), "RIFF");
	EXPECT_EQ(Little(wave, 4), 98340u);
	EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
	EXPECT_EQ(Little(wave, 24), 44100u);
	EXPECT_EQ(Little(wave, 40), 98304u);
	// The first block is before the sound's start; the later ones hold it,
	// left and right alike, crossing zero 882 times a second.
	std::vector<int16_t> left, right;
	for (size_t at = 44; at + 4 <= wave.size(); at += 4) {
		int16_t l, r;
		std::memcpy(&l, &wave[at], 2);
		std::memcpy(&r, &wave[at + 2], 2);
		left.push_back(l);
		right.push_back(r);
	}
	EXPECT_EQ(left[100], 0);
	int crossings = 0, loudest = 0;
	// Starts at 8193 because each step also looks at the value before, and the silent first block
	// must stay out of the count.
	for (size_t i = 8192 + 1; i < left.size(); i++) {
		crossings += (left[i - 1] < 0) != (left[i] < 0);
		loudest = std::max(loudest, std::abs(static_cast<int>(left[i])));
		ASSERT_EQ(left[i], right[i]) << i;
	}
	// 882 crossings a second over two blocks make 327. The margin allows for where in the wave the
	// blocks begin and end.
	EXPECT_NEAR(crossings, 2 * 441 * 16384 / 44100, 3);
	EXPECT_GT(loudest, 500);
}

TEST_F(SoundCaptureTest, FailuresLeaveTheSystemUnmutedAndTheFilesClosed) {
	Start(2);
	files.refuseWrites = true;
	world->AVIOpen("capture/", "none");
	EXPECT_FALSE(world->IsCapturing());
	EXPECT_FALSE(soundSystemLocal.muted);
	files.refuseWrites = false;
	world->AVIOpen("capture/", "late");
	ASSERT_TRUE(world->IsCapturing());
	files.refuseWrites = true;
	// Closing throws when the wave cannot be written, but the capture must already be undone by
	// then: not capturing, not muted, no file left open.
	EXPECT_THROW(world->AVIClose(), axException);
	EXPECT_EQ(common->errors.back(), "Couldn't write capture/late.wav");
	EXPECT_FALSE(world->IsCapturing());
	EXPECT_FALSE(soundSystemLocal.muted);
	EXPECT_EQ(files.openFiles, 0);
}

TEST_F(SoundCaptureTest, SixSpeakersLeaveSixRawFiles) {
	Start(6);
	world->AVIOpen("capture/", "surround");
	// A later change of the setting does not change what was opened.
	s_numberOfSpeakers.SetInteger(8);
	world->AVIClose();
	for (const char *name : { "capture/channel_51_left.raw", "capture/channel_51_right.raw",
			"capture/channel_51_center.raw", "capture/channel_51_lfe.raw", "capture/channel_51_backleft.raw",
			"capture/channel_51_backright.raw" }) {
		// One block for each speaker, 8192 values of two bytes.
		EXPECT_EQ(Read(name).size(), 16384u) << name;
	}
	EXPECT_FALSE(Exists("capture/surround.wav"));
}

}  // namespace
