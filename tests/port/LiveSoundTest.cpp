// A module's first note through the live back end, written by the media library's disk driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/port/PortTest.h"
#include "tests/support/GameTree.h"
#include "tests/support/ModFileWriter.h"

namespace {

// One note of a square of 32 bytes a cycle on channel 0, held for a row of
// 31 ticks; the rest of the song runs at a tick a row.
axModSpec HeldTone() {
	axModSpec spec;
	axModSample square;
	square.data = SquareSample(32, 64);
	square.loopStart = 0;
	square.loopLength = 2048;
	spec.samples = {square};
	spec.patterns.assign(1, {});
	SetModNote(spec.patterns[0], 0, 0, {1, 428, 0xF, 0x1F});
	SetModNote(spec.patterns[0], 1, 1, {0, 0, 0xF, 0x01});
	return spec;
}

TEST(LiveSoundTest, SdlsDiskDriverWritesTheFirstNotesToneOnTheRight) {
	const std::string directory = MakeTempDirectory("vorn3-sound");
	const std::string module = directory + "/tone.mod";
	const std::string sound = directory + "/sound.raw";
	WriteFile(module, MakeModFile(HeldTone()));
	const pid_t child = fork();
	if (child == 0) {
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "0", 1);
		execl(VORN3_MOD_DISK_PLAYER, VORN3_MOD_DISK_PLAYER, module.c_str(), static_cast<char *>(nullptr));
		_exit(127);
	}
	int status = 0;
	waitpid(child, &status, 0);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	const std::string raw = ReadFile(sound);
	RemoveTree(directory);
	std::vector<int16_t> frames(raw.size() / 2);
	for (size_t i = 0; i < frames.size(); i++) {
		frames[i] = static_cast<int16_t>(uint8_t(raw[i * 2]) | uint8_t(raw[i * 2 + 1]) << 8);
	}
	// Silence while the device was paused, then the note's row.
	size_t start = 0;
	while (start + 1 < frames.size() && frames[start + 1] == 0) {
		start += 2;
	}
	const size_t rowFrames = 31 * 882;
	ASSERT_GE(frames.size(), start + rowFrames * 2);
	std::vector<size_t> rises;
	for (size_t f = 1; f < rowFrames; f++) {
		EXPECT_EQ(frames[start + f * 2], 0) << f;
		if (frames[start + (f - 1) * 2 + 1] < 0 && frames[start + f * 2 + 1] >= 0) {
			rises.push_back(f);
		}
	}
	ASSERT_GT(rises.size(), 100u);
	const double tone = (rises.size() - 1) * 44100.0 / (rises.back() - rises.front());
	EXPECT_NEAR(tone, 8287.0 / 32, 8287.0 / 32 * 0.01);
}

}
