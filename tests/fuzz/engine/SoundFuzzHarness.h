// The fuzz harness of the sound system's reverb, restore and demo readers.
#ifndef VORN3_TESTS_FUZZ_ENGINE_SOUNDFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_SOUNDFUZZHARNESS_H

#include <string>

#include "sound/SoundWorldLocal.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/sound/system/SoundSystemTest.h"

// The sound system on OpenAL's loopback device over a file system in memory,
// as the sound tests start it, with a tone and its shaders: what the reverb,
// restore and demo readers meet in the game.
class axSoundFuzzHarness : public axSoundSystemTest {
public:
	void TestBody() override {}
	void Start();
	axSoundWorldLocal *NewWorld();
	// The file's bytes as the file system holds them.
	std::string Contents(const char *relativePath);
	axMemoryFileSystem &Files() { return files; }
};

#endif
