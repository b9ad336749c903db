// Feeds arbitrary bytes to one of the sound world's readers (FUZZ_KIND):
// "Efx", a level's reverb file; "SoundRestore", a saved sound world;
// "SoundDemo", the sound records of a demo file. A reader may refuse its
// input by the world's error (an axException); anything else escaping it,
// or any overrun, is a failure.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/filesystem/File.h"
#include "tests/fuzz/engine/SoundFuzzHarness.h"
#include "tests/support/RecordingCommon.h"

namespace {

axSoundFuzzHarness *harness = nullptr;

void ReadReverb(const std::string &bytes) {
	harness->Files().AddFile("efxs/fuzz.efx", bytes);
	soundSystemLocal.efxDatabase.Clear();
	soundSystemLocal.efxDatabase.LoadFile("efxs/fuzz.efx", false);
	soundSystemLocal.efxDatabase.Clear();
}

void Restore(const std::string &bytes) {
	axSoundWorldLocal *world = harness->NewWorld();
	axFile_Memory file("fuzz", bytes.data(), static_cast<int>(bytes.size()));
	try {
		world->ReadFromSaveGame(&file);
	} catch (const axException &) {
	}
	soundSystem->SetPlayingSoundWorld(nullptr);
	delete world;
}

void PlayDemo(const std::string &bytes) {
	harness->Files().AddFile("demos/fuzz.demo", bytes);
	axSoundWorldLocal *world = harness->NewWorld();
	world->AllocSoundEmitter();
	axDemoFile demo;
	if (demo.OpenForReading("demos/fuzz.demo")) {
		int kind = 0;
		try {
			while (demo.ReadInt(kind) == 4 && kind == DEMO_RECORD_SOUND) {
				world->ProcessDemoCommand(&demo);
			}
		} catch (const axException &) {
		}
		demo.Close();
	}
	soundSystem->SetPlayingSoundWorld(nullptr);
	delete world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axSoundFuzzHarness;
	harness->Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	const std::string bytes(reinterpret_cast<const char *>(data), size);
	TestCommon().Clear();
	if (std::strcmp(FUZZ_KIND, "Efx") == 0) {
		ReadReverb(bytes);
	} else if (std::strcmp(FUZZ_KIND, "SoundRestore") == 0) {
		Restore(bytes);
	} else {
		PlayDemo(bytes);
	}
	return 0;
}
