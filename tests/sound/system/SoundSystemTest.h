// axSoundSystemTest: the sound system over the test's declarations, on a null or loopback device.
#ifndef VORN3_TESTS_SOUND_SYSTEM_SOUNDSYSTEMTEST_H
#define VORN3_TESTS_SOUND_SYSTEM_SOUNDSYSTEMTEST_H

#include <string>
#include <vector>

#include <AL/alext.h>

#include "sound/SoundSystemLocal.h"
#include "tests/framework/DeclTest.h"

// The sound system started over the declarations of the test's files: on
// the library's null device, or on its loopback device that the test renders.
class axSoundSystemTest : public axDeclTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// Starts the system (and its hardware) with the settings given so far.
	void StartSound(bool loopback);
	// Renders one mix block of the loopback device after an update at the time.
	std::vector<int16_t> Update(int msec);

	bool started = false;
	ALCdevice *loopbackDevice = nullptr;
	LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

#endif
