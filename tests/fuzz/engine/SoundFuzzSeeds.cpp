// Writes the sound readers' fuzz seeds: reverb files, a saved world of
// playing emitters and a demo of every sound record.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "tests/fuzz/engine/SoundFuzzHarness.h"

namespace {

// A world of a free emitter, one playing "tone" on channel 2 faded and
// modified, one playing "pick", the listener placed.
axSoundWorldLocal *Populate(axSoundFuzzHarness &harness) {
	axSoundWorldLocal *world = harness.NewWorld();
	// Freed at once, before the two playing emitters are made, so the saved world holds a freed
	// emitter ahead of live ones.
	world->AllocSoundEmitter()->FreeSound(true);
	axSoundEmitter *tone = world->AllocSoundEmitter();
	// Zeroed first, so the fields not set below hold zero rather than stack contents.
	axSoundShaderParms parms = {};
	parms.maxDistance = 40.0f;
	parms.volume = -3.0f;
	tone->UpdateEmitter(axVec3(10, 20, 30), 7, &parms);
	tone->StartSound(declManager->FindSound("tone"), 2, 0.25f);
	tone->FadeSound(2, -10.0f, 0.5f);
	world->AllocSoundEmitter()->StartSound(declManager->FindSound("pick"), 1, 0.5f);
	world->PlaceListener(axVec3(1, 2, 3), axMat3(), 5, 1100, "hall");
	return world;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: sound_fuzz_seeds Efx|SoundRestore|SoundDemo <corpus directory>\n");
		return 1;
	}
	// Copied before StartFuzzedEngine, which is handed pointers to argc and argv and so could
	// change them.
	const std::string kind = argv[1], directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	axSoundFuzzHarness harness;
	harness.Start();
	if (kind == "Efx") {
		// Between them the two reverbs use a quoted and a bare name, quoted keys of several words,
		// and float, integer, vector and hexadecimal values, so that fuzzing starts from each of
		// these forms.
		WriteFuzzSeed(directory, "rooms.efx", "Version 1\nreverb \"a b\" {\n \"environment size\" 7.5\n room -100\n"
			" \"reflections pan\" 1 2 3\n flags 0x3f\n \"decay time\" 2\n environment 3\n}\n"
			"reverb default {\n room -10000\n reverb 2000\n \"air absorption hf\" -500\n}\n");
		WriteFuzzSeed(directory, "empty.efx", "Version 1\n");
	} else if (kind == "SoundRestore") {
		axSoundWorldLocal *world = Populate(harness);
		axFile_Memory file("save");
		world->WriteToSaveGame(&file);
		// The length is passed because the save is binary: a zero byte would end a string built
		// from the pointer alone.
		WriteFuzzSeed(directory, "world.save", std::string(file.GetDataPtr(), static_cast<size_t>(file.Length())));
		// The same world is saved a second time once paused, into a file of its own, so each seed
		// is one whole save.
		world->Pause();
		axFile_Memory paused("save");
		world->WriteToSaveGame(&paused);
		WriteFuzzSeed(directory, "paused.save", std::string(paused.GetDataPtr(), static_cast<size_t>(paused.Length())));
		// Cleared before the delete, or the system would be left pointing at a freed world.
		soundSystem->SetPlayingSoundWorld(nullptr);
		delete world;
	} else if (kind == "SoundDemo") {
		axSoundWorldLocal *world = harness.NewWorld();
		axDemoFile demo;
		if (!demo.OpenForWriting("demos/seed.demo")) {
			return 1;
		}
		// Recording starts before the listener is placed and the emitter made, so the emitter's
		// whole life, from allocation to FreeSound, falls within the demo.
		world->StartWritingDemo(&demo);
		world->PlaceListener(axVec3(1, 2, 3), axMat3(), 5, 1100, "");
		axSoundEmitter *fresh = world->AllocSoundEmitter();
		fresh->StartSound(declManager->FindSound("pick"), 3, 0.75f, 0);
		fresh->FadeSound(3, -10.0f, 0.5f);
		axSoundShaderParms parms = {};
		parms.volume = -6.0f;
		fresh->ModifySound(3, &parms);
		// The stop follows the fade and the change of parameters, which act on the sound started
		// on channel 3.
		fresh->StopSound(3);
		fresh->UpdateEmitter(axVec3(4, 5, 6), 2, &parms);
		fresh->FreeSound(true);
		world->StopWritingDemo();
		demo.Close();
		// Read back only after Close(), when the demo file is finished.
		WriteFuzzSeed(directory, "sound.demo", harness.Contents("demos/seed.demo"));
		soundSystem->SetPlayingSoundWorld(nullptr);
		delete world;
	} else {
		return 1;
	}
	return 0;
}
