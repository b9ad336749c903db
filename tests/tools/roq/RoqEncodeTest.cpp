// Whole encodes by the program's "roq" command over generated frames; the
// files play in the engine's player and in ffmpeg alike, near the sources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "renderer/cinematic/Cinematic.h"
#include "renderer/backend/BackEnd.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/EngineRun.h"
#include "tests/support/GameTree.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RoqWriter.h"
#include "tests/support/VideoFrames.h"

namespace {

constexpr const char *FFMPEG = "/usr/bin/ffmpeg";

// The milliseconds at which a 30 fps clip is due at the frame.
int DueAt30(int frame) {
	return (frame * 1000 + 29) / 30;
}

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

class RoqEncodeTest : public testing::Test {
protected:
	void SetUp() override {
		tree = MakeEngineTree("vorn3-roq");
		ASSERT_FALSE(tree.empty());
		R_StartCinematicDecoder();
		backEnd.hasCurrentView = false;
	}
	void TearDown() override {
		R_StopCinematicDecoder();
		RemoveTree(tree);
	}

	// Frames of the clip under B/base/videos/frames and a parameter file
	// videos/<name>.par naming them for videos/<name>.roq.
	void WriteClip(const std::string &name, videoClip_t clip, int width, int height, int frames) {
		ASSERT_TRUE(WriteVideoFrames(tree + "/B/base/videos/frames", name, clip, width, height, frames));
		char range[64];
		std::snprintf(range, sizeof(range), "[0000-%04d]", frames - 1);
		ASSERT_TRUE(WriteTreeFile(tree + "/B/base/videos/" + name + ".par",
			"FILENAME videos/" + name + ".roq\nINPUT_DIR videos/frames\nINPUT\n" + name + "_*.tga " + range +
				"\nEND_INPUT\n"));
	}
	// Runs "roq" on the clip's parameter file; the encoded bytes.
	std::string Encode(const std::string &name) {
		std::string out;
		EXPECT_EQ(RunEngine(tree, "+roq videos/" + name + ".par +quit", false, out), 0);
		for (const std::string &line : std::vector<std::string>{"initFromFile: videos/" + name + ".par", "initRoQFile: videos/" + name + ".roq",
				 "closeRoQFile: closing RoQ file", "total encoding time: "}) {
			EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 4000);
		}
		return ReadWholeFile(tree + "/S/brask/videos/" + name + ".roq");
	}
	// The player's frames, each RGBA, as a 30 fps clip shows them.
	std::vector<std::vector<uint8_t>> PlayerFrames(const std::string &bytes, int frames, int width, int height) {
		axMemoryFileSystem files;
		files.AddFile("video/clip.roq", bytes);
		std::unique_ptr<axCinematic> cinematic(axCinematic::Create());
		EXPECT_TRUE(cinematic->InitFromFile("clip.roq", true));
		std::vector<std::vector<uint8_t>> out;
		for (int k = 0; k < frames; k++) {
			const cinFrame_t frame = cinematic->ImageForTime(DueAt30(k + 1));
			if (!frame.pixels || frame.width != width || frame.height != height) {
				ADD_FAILURE() << "the player has no frame " << k;
				break;
			}
			out.emplace_back(frame.pixels, frame.pixels + width * height * 4);
		}
		return out;
	}
	// ffmpeg's decode of the file as raw frames of the pixel format.
	std::string FfmpegDecode(const std::string &name, const char *pixelFormat) {
		const std::string output = tree + "/" + name + "." + pixelFormat;
		const std::string command = std::string(FFMPEG) + " -loglevel error -y -i " + tree + "/S/brask/videos/" + name +
			".roq -f rawvideo -pix_fmt " + pixelFormat + " " + output + " > /dev/null 2>&1";
		std::system(command.c_str());
		return ReadWholeFile(output);
	}

	// Encodes the clip and holds both decoders to the source: the player's
	// pictures are ffmpeg's through the player's colour tables; the PSNR
	// floors hold for both. The mean PSNRs (player, ffmpeg) come back.
	std::pair<double, double> EncodeAndCompare(const std::string &name, videoClip_t clip, int width, int height,
		int frames, double meanFloor, double frameFloor) {
		WriteClip(name, clip, width, height, frames);
		const std::string roq = Encode(name);
		EXPECT_GT(roq.size(), 0u);
		const std::vector<std::vector<uint8_t>> player = PlayerFrames(roq, frames, width, height);
		const std::string rgb = FfmpegDecode(name, "rgb24");
		const std::string yuv = FfmpegDecode(name, "yuvj444p");
		const size_t plane = static_cast<size_t>(width) * height;
		EXPECT_EQ(rgb.size(), plane * 3 * frames);
		EXPECT_EQ(yuv.size(), plane * 3 * frames);
		if (player.size() != static_cast<size_t>(frames) || rgb.size() != plane * 3 * frames ||
			yuv.size() != plane * 3 * frames) {
			return {0.0, 0.0};
		}
		double playerSum = 0.0;
		double ffmpegSum = 0.0;
		for (int k = 0; k < frames; k++) {
			const axTestPicture source = MakeVideoFrame(clip, width, height, k);
			const uint8_t *y = reinterpret_cast<const uint8_t *>(yuv.data()) + plane * 3 * k;
			int differing = 0;
			for (size_t i = 0; i < plane; i++) {
				const uint32_t expected = RoqTablePixel(y[i], y[plane + i], y[2 * plane + i]);
				const uint8_t *p = &player[k][i * 4];
				differing += (p[0] | (p[1] << 8) | (p[2] << 16)) != static_cast<int>(expected);
			}
			EXPECT_EQ(differing, 0) << name << " frame " << k;
			std::vector<uint8_t> playerRgb(plane * 3);
			for (size_t i = 0; i < plane; i++) {
				for (int c = 0; c < 3; c++) {
					playerRgb[i * 3 + c] = player[k][i * 4 + c];
				}
			}
			const double playerPsnr = RgbPsnr(playerRgb.data(), source.rgba.data(), width, height);
			const double ffmpegPsnr =
				RgbPsnr(reinterpret_cast<const uint8_t *>(rgb.data()) + plane * 3 * k, source.rgba.data(), width, height);
			EXPECT_GE(playerPsnr, frameFloor) << name << " frame " << k;
			EXPECT_GE(ffmpegPsnr, frameFloor) << name << " frame " << k;
			playerSum += playerPsnr;
			ffmpegSum += ffmpegPsnr;
		}
		const double playerMean = playerSum / frames;
		const double ffmpegMean = ffmpegSum / frames;
		EXPECT_GE(playerMean, meanFloor) << name;
		EXPECT_GE(ffmpegMean, meanFloor) << name;
		std::printf("%s %dx%d, %d frames, %zu bytes: mean PSNR %.2f dB (player), %.2f dB (ffmpeg)\n", name.c_str(),
			width, height, frames, roq.size(), playerMean, ffmpegMean);
		return {playerMean, ffmpegMean};
	}

	axCommonRecording common;
	std::string tree;
};

TEST_F(RoqEncodeTest, ASmoothClipPlaysAlikeInBothDecodersAboveThirtyDecibels) {
	EncodeAndCompare("smooth", VIDEO_SMOOTH, 320, 240, 24, 30.0, 28.0);
}

TEST_F(RoqEncodeTest, ABusyClipPlaysAlikeInBothDecodersAboveTwentyFiveDecibels) {
	EncodeAndCompare("busy", VIDEO_BUSY, 256, 256, 16, 25.0, 0.0);
}

// A picture four times as wide as high is played with doubled motion
// offsets; the encoder searches and redraws with them, so the player's
// frames stay near the sources.
TEST_F(RoqEncodeTest, APictureFourTimesAsWideAsHighKeepsItsQuality) {
	WriteClip("wide", VIDEO_SMOOTH, 256, 64, 16);
	const std::string roq = Encode("wide");
	const std::vector<std::vector<uint8_t>> player = PlayerFrames(roq, 16, 256, 64);
	ASSERT_EQ(player.size(), 16u);
	for (int k = 0; k < 16; k++) {
		const axTestPicture source = MakeVideoFrame(VIDEO_SMOOTH, 256, 64, k);
		std::vector<uint8_t> rgb(256 * 64 * 3);
		for (size_t i = 0; i < rgb.size() / 3; i++) {
			for (int c = 0; c < 3; c++) {
				rgb[i * 3 + c] = player[k][i * 4 + c];
			}
		}
		EXPECT_GE(RgbPsnr(rgb.data(), source.rgba.data(), 256, 64), 28.0) << k;
	}
}

// An encode that a bad frame ends leaves the older video of its name as it
// was, and nothing beside it: the unfinished one never takes its place.
TEST_F(RoqEncodeTest, AFailedEncodeKeepsTheOlderVideoOfItsName) {
	WriteClip("kept", VIDEO_SMOOTH, 64, 64, 4);
	const std::string older = Encode("kept");
	ASSERT_GT(older.size(), 0u);
	// Another clip for the same name, two frames longer than its pictures:
	// four are coded before the fifth is missing.
	WriteClip("other", VIDEO_BUSY, 64, 64, 4);
	ASSERT_TRUE(WriteTreeFile(tree + "/B/base/videos/longer.par",
		"FILENAME videos/kept.roq\nINPUT_DIR videos/frames\nINPUT\nother_*.tga [0000-0005]\nEND_INPUT\n"));
	std::string out;
	RunEngine(tree, "+roq videos/longer.par +quit", false, out);
	EXPECT_NE(out.find("roqvq: unable to load image videos/frames/other_0004.tga"), std::string::npos)
		<< out.substr(0, 4000);
	EXPECT_NE(out.find("Failed to write videos/kept.roq"), std::string::npos) << out.substr(0, 4000);
	EXPECT_TRUE(ReadWholeFile(tree + "/S/brask/videos/kept.roq") == older);
	EXPECT_NE(access((tree + "/S/brask/videos/kept.roq.tmp").c_str(), F_OK), 0);
}

// A GUI whose background is a video material of a one-frame stream shows
// the picture under a virtual X server.
TEST_F(RoqEncodeTest, AStillStreamShowsAsAGuiBackground) {
	WriteClip("still", VIDEO_SMOOTH, 320, 240, 1);
	const std::string roq = Encode("still");
	ASSERT_GT(roq.size(), 0u);
	ASSERT_TRUE(WriteTreeFile(tree + "/B/base/video/still.roq", roq));
	ASSERT_TRUE(WriteTreeFile(tree + "/B/base/materials/still.mtr",
		"textures/still {\n\t{\n\t\tvideoMap loop video/still.roq\n\t}\n}\n"));
	ASSERT_TRUE(WriteTreeFile(tree + "/B/base/guis/still.gui",
		"windowDef Desktop {\n\trect 0, 0, 640, 480\n\tbackground \"textures/still\"\n\tmatcolor 1, 1, 1, 1\n}\n"));
	std::string out;
	EXPECT_EQ(RunEngine(tree, "+testGUI guis/still.gui +wait 5 +screenshot +quit", true, out), 0);
	const std::string shot = ReadWholeFile(tree + "/S/brask/screenshots/shot00001.tga");
	ASSERT_GT(shot.size(), 18u) << out.substr(0, 4000);
	const int width = static_cast<uint8_t>(shot[12]) | static_cast<uint8_t>(shot[13]) << 8;
	const int height = static_cast<uint8_t>(shot[14]) | static_cast<uint8_t>(shot[15]) << 8;
	const bool topDown = (shot[17] & 0x20) != 0;
	ASSERT_EQ(shot.size(), 18u + static_cast<size_t>(width) * height * 3);
	// Each source pixel against the screen pixel at its centre.
	const axTestPicture source = MakeVideoFrame(VIDEO_SMOOTH, 320, 240, 0);
	std::vector<uint8_t> seen(320 * 240 * 3);
	for (int y = 0; y < 240; y++) {
		for (int x = 0; x < 320; x++) {
			const int sx = static_cast<int>((x + 0.5) * width / 320);
			const int sy = static_cast<int>((y + 0.5) * height / 240);
			const int row = topDown ? sy : height - 1 - sy;
			const uint8_t *bgr = reinterpret_cast<const uint8_t *>(shot.data()) + 18 + (row * width + sx) * 3;
			uint8_t *out3 = &seen[(y * 320 + x) * 3];
			out3[0] = bgr[2];
			out3[1] = bgr[1];
			out3[2] = bgr[0];
		}
	}
	const double psnr = RgbPsnr(seen.data(), source.rgba.data(), 320, 240);
	std::printf("still picture on screen (%d x %d): PSNR %.2f dB\n", width, height, psnr);
	EXPECT_GE(psnr, 30.0);
}

} // namespace
