// Sound shaders: keywords and samples, bad shaders, refused numbers and the sample limit.
#include "sound/SoundShader.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Writes sound shader text and small wave files into the test file system, then checks what the
// declaration manager parses from them. SetUp prepares two shader files that all tests share: one
// of long sample lists for the limits, one of single-line shaders for keywords and errors. Nothing
// is parsed in SetUp itself; each test first sets its variables and calls StartSound, then asks
// for shaders by name. A shader that cannot be parsed is still returned, in its defaulted state.
class SoundShaderTest : public axSoundSystemTest {
protected:
	void SetUp() override {
		axSoundSystemTest::SetUp();
		const std::string wave = MakeWaveFile(MakeTone(100, 440.0f, 1000.0f));
		// Forty names with the same short sound, more than the 32 samples a shader may hold.
		for (int i = 0; i < 40; i++) {
			files.AddFile("sound/s" + std::to_string(i) + ".wav", wave);
		}
		std::string many = "many {\n";
		for (int i = 0; i < 40; i++) {
			many += " sound/s" + std::to_string(i) + ".wav\n";
		}
		many += "}\nfive { minSamples 5 sound/s0.wav sound/s1.wav sound/s2.wav sound/s3.wav sound/s4.wav sound/s5.wav }\n"
				"two { minSamples 2 sound/s0.wav sound/s1.wav sound/s2.wav sound/s3.wav }\n"
				"huge { minSamples 100 sound/s0.wav }\n";
		files.AddFile("sound/many.sndshd", many);
		files.AddFile("sound/test.sndshd",
			"empty { }\n"
			"shaky { shakes looping sound/s0.wav }\n"
			"shakyNumber { shakes 0.5 description \"a noise\" sound/s0.wav }\n"
			"badClass { soundClass 4 sound/s0.wav }\n"
			"unknown { wobble sound/s0.wav }\n"
			"flags { no_dups no_flicker looping no_occlusion private antiPrivate playonce global unclamped "
			"omnidirectional ordered plain onDemand mask_left mask_lfe reverb 1 , 2 }\n"
			"led { leadin sound/s1.wav sound/s0.wav music.Ogg.bak }\n"
			"notFinite { volume 1e39 mindistance 2 maxdistance -1e39 shakes 1e39 leadinVolume 1.#INF sound/s0.wav }\n");
	}
	const axSoundShader *Shader(const char *name) { return declManager->FindSound(name, false); }
};

TEST_F(SoundShaderTest, ParsesItsKeywordsAndSamples) {
	StartSound(true);
	const axSoundShader *empty = Shader("empty");
	ASSERT_TRUE(empty);
	EXPECT_EQ(empty->GetNumSounds(), 0);
	// The values of a shader that sets nothing. Refused numbers fall back to the same ones further
	// down.
	EXPECT_EQ(empty->GetMinDistance(), 1.0f);
	EXPECT_EQ(empty->GetMaxDistance(), 10.0f);
	EXPECT_EQ(empty->GetParms()->volume, 1.0f);

	const axSoundShader *shaky = Shader("shaky");
	// Without a number after it, shakes means 1.0, and the word that follows must still be read as
	// a keyword: looping sets its flag.
	EXPECT_EQ(shaky->GetParms()->shakes, 1.0f);
	EXPECT_EQ(shaky->GetParms()->soundShaderFlags, SSF_LOOPING);
	EXPECT_EQ(Shader("shakyNumber")->GetParms()->shakes, 0.5f);
	EXPECT_STREQ(Shader("shakyNumber")->GetDescription(), "a noise");

	const axSoundShader *flags = Shader("flags");
	// The first ten keywords, no_dups to omnidirectional, set one bit each, which makes 0x3FF.
	// Those after them, from ordered to reverb, must add none.
	EXPECT_EQ(flags->GetParms()->soundShaderFlags, 0x3FF);
	EXPECT_EQ(flags->speakerMask, SPEAKER_MASK_LEFT | SPEAKER_MASK_LFE);

	const axSoundShader *led = Shader("led");
	// The leadin counts as a sound and comes first, before the two entries.
	ASSERT_EQ(led->GetNumSounds(), 3);
	EXPECT_STREQ(led->GetSound(0), "sound/s1.wav");
	EXPECT_STREQ(led->GetSound(1), "sound/s0.wav");
	// A name holding ".ogg" anywhere is a sound file; missing, it is the tone.
	EXPECT_STREQ(led->GetSound(2), "music.ogg.bak");
	EXPECT_TRUE(led->HasDefaultSound());
	// An index on either side of the range 0 to 2 gives an empty name, not a read outside the
	// list.
	EXPECT_STREQ(led->GetSound(-1), "");
	EXPECT_STREQ(led->GetSound(3), "");
}

TEST_F(SoundShaderTest, BadShadersBecomeTheDefaultOne) {
	StartSound(true);
	for (const char *name : { "badClass", "unknown" }) {
		const axSoundShader *shader = Shader(name);
		ASSERT_TRUE(shader) << name;
		// An unusable value and an unknown keyword have the same effect: the whole shader is
		// dropped for the default one, not just the bad word.
		EXPECT_EQ(shader->GetState(), DS_DEFAULTED) << name;
		EXPECT_STREQ(shader->GetSound(0), "_default.wav") << name;
	}
	// A shader named after a sound file plays that file.
	const axSoundShader *implicit = declManager->FindSound("sound/s3");
	ASSERT_TRUE(implicit);
	EXPECT_STREQ(implicit->GetSound(0), "sound/s3.wav");
}

// Numbers too large for a float are refused, each with its line; the
// shader keeps its defaults for them and plays.
TEST_F(SoundShaderTest, ValuesThatAreNoFiniteNumbersAreRefused) {
	StartSound(true);
	const axSoundShader *shader = Shader("notFinite");
	ASSERT_TRUE(shader);
	EXPECT_NE(shader->GetState(), DS_DEFAULTED);
	EXPECT_EQ(shader->GetParms()->volume, 1.0f);
	// The distance beside a refused one is kept, so each number is judged alone.
	EXPECT_EQ(shader->GetMinDistance(), 2.0f);
	EXPECT_EQ(shader->GetMaxDistance(), 10.0f);
	// A refused number leaves shakes at 0, unlike the keyword without any number, which gives 1.
	EXPECT_EQ(shader->GetParms()->shakes, 0.0f);
	EXPECT_EQ(shader->leadinVolume, 0.0f);
	for (const char *keyword : { "volume", "maxdistance", "shakes", "leadinVolume" }) {
		// The message holds the shader's name in lower case, although the file spells it
		// notFinite.
		EXPECT_NE(common->printed.find(std::string("sound/test.sndshd, line 8: sound shader 'notfinite': ") + keyword +
					  " is not a finite number"),
			std::string::npos)
			<< keyword << "\n" << common->printed;
	}
}

TEST_F(SoundShaderTest, TheSampleLimitStaysWithinItsEntries) {
	// The larger of the setting and the shader's minSamples applies, within the 32 allowed and the
	// entries there are. With a setting of 3, five keeps 5 of its 6 and two keeps 3 of its 4. With
	// 0 the setting sets no limit: many is cut from 40 to 32, and huge has 1 entry whatever its
	// 100 asks.
	struct limitCase_t {
		int maxSounds;
		const char *shader;
		int sounds;
	} cases[] = { { 0, "many", 32 }, { 3, "five", 5 }, { 3, "two", 3 }, { 0, "huge", 1 }, { 3, "many", 3 } };
	StartSound(true);
	for (const limitCase_t &c : cases) {
		s_maxSoundsPerShader.SetInteger(c.maxSounds);
		// The limit acts while a shader is parsed, so a new setting shows only after everything is
		// read again.
		declManager->Reload(true);
		EXPECT_EQ(Shader(c.shader)->GetNumSounds(), c.sounds) << c.shader << " " << c.maxSounds;
	}
	s_maxSoundsPerShader.SetInteger(0);
}

TEST_F(SoundShaderTest, WithoutSoundNoSampleIsLookedUp) {
	s_noSound.SetBool(true);
	StartSound(false);
	// The same shader has three sounds when sound is on. Its names are still parsed, but none is
	// added.
	EXPECT_EQ(Shader("led")->GetNumSounds(), 0);
}

}  // namespace
