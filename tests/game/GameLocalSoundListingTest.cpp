// The listing a build writes of the sound files its shaders name.
#include "tests/game/LevelTest.h"

#include <map>
#include <memory>
#include <string>

#include "framework/CVarSystem.h"
#include "game/GameLocal.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"

namespace {

// The sound files of the shaders by name, as the sound system's cache hands
// them out. They live to the end of the program: a sample frees its data
// under the sound system's lock, which these tests never start.
axSoundSample *NamedSample(const char *name, bool) {
	static auto *samples = new std::map<std::string, std::unique_ptr<axSoundSample>>;
	std::unique_ptr<axSoundSample> &sample = (*samples)[name];
	if (!sample) {
		sample = std::make_unique<axSoundSample>();
		sample->name = name;
	}
	return sample.get();
}

// The listing a build run writes of the sound files its shaders name.
class GameLocalSoundListingTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("sound/precache.sndshd", "quake { shakes 0.5 sound/world/quake.wav }\n"
											"rifle { sound/weapons/rifle_fire.wav sound/world/quake.wav }\n"
											"taunt { sound/vo/weapon_taunt.wav }\n"
											"hum { sound/ambient/hum.wav }\n"
											"unused { sound/ambient/unused.wav }\n");
		fs.AddFile("sound/weapons/rifle_fire.wav", std::string(3000, 'r'));
		fs.AddFile("sound/ambient/hum.wav", std::string(5000, 'h'));
		soundSampleFinder = NamedSample;
		axLevelTest::SetUp();
		cvarSystem->SetCVarBool("com_makingBuild", true);
	}
	void TearDown() override {
		cvarSystem->SetCVarBool("com_makingBuild", false);
		axLevelTest::TearDown();
		soundSampleFinder = nullptr;
	}
	std::string Listing() {
		const auto found = fs.files.find("makeogg.bat");
		return found == fs.files.end() ? std::string() : found->second.bytes;
	}
};

// The build's listing: shaking sounds and weapon sounds listed with their
// sizes, a voice line about a weapon converted, an unreadable file -1 kB.
TEST_F(GameLocalSoundListingTest, FinishingABuildListsTheSoundsUnderTheSavePath) {
	axDict dict;
	dict.Set("s_shader", "quake");
	dict.Set("s_shakes", "1");
	game->CacheDictionaryMedia(&dict);
	ASSERT_EQ(gameLocalObject.shakeSounds.Num(), 1);
	for (const char *name : {"rifle", "taunt", "hum"}) {
		declManager->FindType(DECL_SOUND, name);
	}
	game->CacheDictionaryMedia(nullptr);
	EXPECT_EQ(Listing(), "echo \"sound\\world\\quake.wav\" (-1 kB)\r\n"
						 "echo -1 kB in shake sounds\r\n\r\n\r\n"
						 "echo \"sound\\weapons\\rifle_fire.wav\" (2 kB)\r\n"
						 "echo 2 kB in weapon sounds\r\n\r\n\r\n"
						 "w:\\vorn\\ogg\\oggenc -q 0 \"c:\\vorn\\base\\sound\\vo\\weapon_taunt.wav\"\r\n"
						 "del \"c:\\vorn\\base\\sound\\vo\\weapon_taunt.wav\"\r\n"
						 "w:\\vorn\\ogg\\oggenc -q 0 \"c:\\vorn\\base\\sound\\ambient\\hum.wav\"\r\n"
						 "del \"c:\\vorn\\base\\sound\\ambient\\hum.wav\"\r\n"
						 "\r\n\r\necho 3 kB in OGG sounds\r\n\r\n\r\n");
	EXPECT_EQ(fs.writeBasePaths.back(), "fs_savepath");
	EXPECT_EQ(gameLocalObject.shakeSounds.Num(), 0);
}

} // namespace
