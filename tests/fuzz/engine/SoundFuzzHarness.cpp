// The sound system on the loopback device with a tone and its shaders.
#include "tests/fuzz/engine/SoundFuzzHarness.h"

#include "sound/SoundCVars.h"
#include "tests/support/WaveFileWriter.h"

// Start() fills the in-memory file system first and starts the sound system last, so the shader
// file and both waves it names are in place by then. NewWorld() needs the sound system running, so
// Start() comes before it. Contents() reads back through the same file system.
void axSoundFuzzHarness::Start() {
	SetUp();
	s_useEAXReverb.SetBool(true);
	files.AddFile("sound/tone.wav", MakeWaveFile(MakeTone(44100, 300.0f, 1000.0f)));
	files.AddFile("sound/other.wav", MakeWaveFile(MakeTone(22050, 500.0f, 1000.0f)));
	files.AddFile("sound/test.sndshd", "tone { sound/tone.wav }\npick { sound/tone.wav sound/other.wav }\n");
	StartSound(true);
}

axSoundWorldLocal *axSoundFuzzHarness::NewWorld() {
	axSoundWorldLocal *world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
	// The system holds on to this world, so callers set the playing world to null before they
	// delete it.
	soundSystem->SetPlayingSoundWorld(world);
	return world;
}

std::string axSoundFuzzHarness::Contents(const char *relativePath) {
	void *buffer = nullptr;
	const int length = files.ReadFile(relativePath, &buffer);
	// A failed read and an empty file both come back as an empty string.
	if (length < 0) {
		return std::string();
	}
	std::string bytes(static_cast<const char *>(buffer), static_cast<size_t>(length));
	files.FreeFile(buffer);
	return bytes;
}
