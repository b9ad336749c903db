// Reverb files: converted and clamped values, bad blocks, unreadable bytes and area effects.
#include <AL/efx.h>
#include <cmath>
#include <random>

#include "framework/Common.h"
#include "sound/SoundCVars.h"
#include "sound/SoundWorldLocal.h"
#include "tests/sound/system/SoundSystemTest.h"

namespace {

// Runs the reverb database of the global sound system against an OpenAL device and reads the
// results back from OpenAL, so the tests check what the effect objects hold and not just what was
// parsed.
class EFXFileTest : public axSoundSystemTest {
protected:
	void SetUp() override {
		axSoundSystemTest::SetUp();
		s_useEAXReverb.SetBool(true);
	}
	void TearDown() override {
		// The world was allocated by the sound system, so it goes before the base class takes that
		// system down. In tests that made no world the pointer is null and the delete does
		// nothing.
		delete world;
		s_useEAXReverb.SetBool(false);
		axSoundSystemTest::TearDown();
	}
	axEFXFile &Database() { return soundSystemLocal.efxDatabase; }
	// The value OpenAL holds for the named effect's parameter.
	float Value(const char *name, int parameter) {
		uint32_t effect = 0;
		EXPECT_TRUE(Database().FindEffect(name, effect)) << name;
		float value = -1.0f;
		// The effect functions belong to an OpenAL extension and have to be fetched by name at run
		// time.
		auto get = reinterpret_cast<LPALGETEFFECTF>(alGetProcAddress("alGetEffectf"));
		get(effect, parameter, &value);
		return value;
	}
	int IntValue(const char *name, int parameter) {
		uint32_t effect = 0;
		EXPECT_TRUE(Database().FindEffect(name, effect)) << name;
		int value = -1;
		auto get = reinterpret_cast<LPALGETEFFECTI>(alGetProcAddress("alGetEffecti"));
		get(effect, parameter, &value);
		return value;
	}
	// Each call replaces the file's text and empties the database first, so counts and lookups
	// reflect this text alone. Effect numbers found earlier are not reused; the tests look them up
	// again.
	bool Load(const char *text) {
		files.AddFile("efxs/test.efx", text);
		Database().Clear();
		return Database().LoadFile("efxs/test.efx", false);
	}

	axSoundWorldLocal *world = nullptr;
};

TEST_F(EFXFileTest, ValuesAreConvertedAndClamped) {
	StartSound(true);
	// Levels are in hundredths of a decibel and become gains by 10^(level / 2000), then are held
	// to OpenAL's range. Room -10000 gives 1e-5, reflections 1000 give 3.162 and are held at 3.16,
	// and air absorption -500 gives 0.56 and is raised to 0.892. Room 500 in the second block
	// would be 1.78 and is held at 1.0.
	ASSERT_TRUE(Load("Version 1\n"
		"reverb big {\n \"environment size\" 7.5\n room -10000\n reflections 1000\n reverb 2000\n"
		" \"air absorption hf\" -500\n flags 0x3f\n \"reflections pan\" 0.5 -0.25 0\n environment 3\n"
		" \"decay time\" 2.5\n}\n"
		"reverb \"small room\" {\n \"environment size\" 2.0\n room 500\n flags 31\n}\n"));
	EXPECT_EQ(Database().NumEffects(), 2);
	EXPECT_FLOAT_EQ(Value("big", AL_EAXREVERB_DENSITY), 1.0f);
	EXPECT_NEAR(Value("big", AL_EAXREVERB_GAIN), 1e-5f, 1e-7f);
	EXPECT_FLOAT_EQ(Value("big", AL_EAXREVERB_REFLECTIONS_GAIN), 3.16f);
	EXPECT_FLOAT_EQ(Value("big", AL_EAXREVERB_LATE_REVERB_GAIN), 10.0f);
	EXPECT_FLOAT_EQ(Value("big", AL_EAXREVERB_AIR_ABSORPTION_GAINHF), 0.892f);
	EXPECT_FLOAT_EQ(Value("big", AL_EAXREVERB_DECAY_TIME), 2.5f);
	// The flags 0x3f and 31 (0x1f) differ only in bit 0x20, so that bit alone decides the decay
	// limit.
	EXPECT_EQ(IntValue("big", AL_EAXREVERB_DECAY_HFLIMIT), 1);
	float pan[3] = {};
	uint32_t effect = 0;
	Database().FindEffect("big", effect);
	reinterpret_cast<LPALGETEFFECTFV>(alGetProcAddress("alGetEffectfv"))(effect, AL_EAXREVERB_REFLECTIONS_PAN, pan);
	EXPECT_FLOAT_EQ(pan[0], 0.5f);
	EXPECT_FLOAT_EQ(pan[1], -0.25f);
	// Size 2.0 fits the usual conversion, size cubed over 16: 8 / 16 is 0.5. Size 7.5 would give
	// about 26 and is held at 1.0.
	EXPECT_FLOAT_EQ(Value("small room", AL_EAXREVERB_DENSITY), 0.5f);
	EXPECT_FLOAT_EQ(Value("small room", AL_EAXREVERB_GAIN), 1.0f);
	EXPECT_EQ(IntValue("small room", AL_EAXREVERB_DECAY_HFLIMIT), 0);
}

TEST_F(EFXFileTest, BadBlocksAreDroppedAndTheRestKept) {
	StartSound(true);
	common->warnings.clear();
	EXPECT_FALSE(Load("Version 2\nreverb a {\n}\n"));
	EXPECT_EQ(Database().NumEffects(), 0);
	ASSERT_FALSE(common->warnings.empty());
	EXPECT_NE(common->warnings.back().find("axEFXFile::LoadFile: Unknown file version"), std::string::npos);

	common->warnings.clear();
	// Bad blocks produce warnings but do not fail the load, unlike the unknown version above,
	// which returns false with nothing loaded.
	EXPECT_TRUE(Load("Version 1\n"
		"reverb first {\n Room -100\n room -2000\n}\n"
		"echo x {\n}\n"
		"reverb first {\n room 0\n}\n"
		"reverb nobrace room 0 }\n"
		"reverb last {\n room -1000\n"));
	EXPECT_EQ(Database().NumEffects(), 2);
	// 0.1 is 10^(-2000 / 2000), from the first block of that name. The later block with room 0
	// would give 1.0, so the earlier one is the one found.
	EXPECT_NEAR(Value("first", AL_EAXREVERB_GAIN), 0.1f, 1e-6f);
	std::string all;
	for (const std::string &w : common->warnings) {
		all += w + "\n";
	}
	EXPECT_NE(all.find("Invalid parameter in reverb definition"), std::string::npos) << all;
	EXPECT_NE(all.find("Unknown effect definition"), std::string::npos) << all;
	EXPECT_NE(all.find("{ not found, found room"), std::string::npos) << all;
	EXPECT_NE(all.find("EOF without closing brace"), std::string::npos) << all;
	uint32_t effect = 0;
	EXPECT_FALSE(Database().FindEffect("last", effect));
}

// The lexer stops at a byte it cannot read: the blocks before it are kept,
// the load ends there instead of retrying it for ever.
TEST_F(EFXFileTest, AnUnreadableByteEndsTheLoad) {
	StartSound(true);
	EXPECT_FALSE(Load("Version 1\xe9"));
	// The first bad byte sits inside a block. "kept" was closed before it and stays; "lost" comes
	// after it and is never reached.
	EXPECT_FALSE(Load("Version 1\nreverb kept {\n room -100\n}\nreverb cut {\n room \xe9 0\n}\n\xe9\nreverb lost {\n}\n"));
	uint32_t effect = 0;
	EXPECT_TRUE(Database().FindEffect("kept", effect));
	EXPECT_FALSE(Database().FindEffect("lost", effect));
}

TEST_F(EFXFileTest, MutatedReverbFilesAreReadSafely) {
	StartSound(true);
	const std::string text = "Version 1\nreverb \"a b\" {\n \"environment size\" 7.5\n room -100\n"
		" \"reflections pan\" 1 2 3\n flags 0x3f\n}\nreverb c {\n \"decay time\" 2\n}\n";
	// A fixed seed gives the same mutations on every run, so a failing round can be repeated.
	std::mt19937 random(30);
	const char pieces[] = "{}\"/*- 0123456789x\n";
	for (int round = 0; round < 1000; round++) {
		std::string mutated = text;
		for (int c = 0; c < 3; c++) {
			// The pieces are characters that matter to the lexer: braces, quotes, comment marks
			// and digits. The - 1 leaves out the literal's closing zero, which would end the text
			// early.
			mutated[random() % mutated.size()] = pieces[random() % (sizeof(pieces) - 1)];
		}
		if (random() % 3 == 0) {
			mutated.resize(random() % mutated.size());
		}
		// The result is ignored, since a mutation may leave a valid file or a bad one. What counts
		// is that every load returns.
		Load(mutated.c_str());
	}
	Database().Clear();
}

TEST_F(EFXFileTest, TheWorldPicksTheAreaNumberThenItsNameThenDefault) {
	files.AddFile("efxs/level.efx", "Version 1\nreverb default {\n}\nreverb hall {\n}\nreverb 0 {\n}\n");
	StartSound(true);
	soundSystem->BeginLevelLoad();
	// The reverb file is found through the map's name: maps/level.map leads to efxs/level.efx,
	// which must exist before this call.
	soundSystem->EndLevelLoad("maps/level.map");
	ASSERT_TRUE(soundSystemLocal.efxLoaded);
	world = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
	soundSystem->SetPlayingSoundWorld(world);
	uint32_t byNumber = 0, byName = 0, byDefault = 0;
	ASSERT_TRUE(Database().FindEffect("0", byNumber));
	ASSERT_TRUE(Database().FindEffect("hall", byName));
	ASSERT_TRUE(Database().FindEffect("default", byDefault));

	world->PlaceListener(axVec3(), axMat3(), 1, 1000, "Hall");
	Update(1000);
	EXPECT_EQ(world->reverbEffect, byNumber);

	// Without an effect named "0" the choice falls to the area name, and "Hall" finds "hall"
	// despite the capital. With that gone as well, the last part ends at "default".
	Load("Version 1\nreverb default {\n}\nreverb hall {\n}\n");
	ASSERT_TRUE(Database().FindEffect("hall", byName));
	world->PlaceListener(axVec3(), axMat3(), 1, 1200, "Hall");
	Update(1200);
	EXPECT_EQ(world->reverbEffect, byName);

	Load("Version 1\nreverb default {\n}\n");
	ASSERT_TRUE(Database().FindEffect("default", byDefault));
	world->PlaceListener(axVec3(), axMat3(), 1, 1400, "Hall");
	Update(1400);
	EXPECT_EQ(world->reverbEffect, byDefault);
}

}  // namespace
