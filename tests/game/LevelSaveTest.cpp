// A saved level of lights and a camera runs on as it was, and bad levels.
#include "tests/game/LevelTest.h"

#include <cstring>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Camera.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/entities/StaticEntity.h"

namespace {

// A level of lights, one fading, a static entity fading and a camera the
// player watches through: what the cinematic shows moves, the rest waits.
class LevelSaveTest : public axLevelTest {
protected:
	// The one-second fades start before the run to 400 ms, so a save taken after this set-up
	// catches them partway.
	void SetUp() override {
		axLevelTest::SetUp();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"64 256 0\"") +
			  MapEntity("\"classname\" \"light\" \"name\" \"steady\" \"levels\" \"7331\" \"_color\" \"0.5 0.5 1\"") +
			  MapEntity("\"classname\" \"light\" \"name\" \"fading\" \"levels\" \"3\" \"cinematic\" \"1\"") +
			  MapEntity("\"classname\" \"func_static\" \"name\" \"crate\" \"cinematic\" \"1\"") +
			  MapEntity("\"classname\" \"func_cameraview\" \"name\" \"cam\" \"origin\" \"1 2 3\""));
		game->SpawnPlayer(0);
		Find("fading")->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		Find("fading")->ProcessEvent(&EV_Light_FadeOut, 1.0f);
		static_cast<axStaticEntity *>(Find("crate"))->Fade(axVec4(0.0f, 1.0f, 0.0f, 0.5f), 1.0f);
		gameLocal.SetCamera(static_cast<axCamera *>(Find("cam")));
		RunUntil(400);
	}
	static axEntity *Find(const char *name) { return gameLocal.FindEntity(name); }
	// What the level shows, as numbers.
	static std::vector<float> State() {
		// The tests read this by index: 0 time, 1 cinematic, 2 to 5 the steady light's colour and
		// 6 its level, 7 to 11 the same for the fading light, 12 to 15 the crate's first four
		// shader parameters, 16 the view's x. A value put in between moves the later ones.
		std::vector<float> state = {static_cast<float>(gameLocal.time), gameLocal.inCinematic ? 1.0f : 0.0f};
		for (const char *name : {"steady", "fading"}) {
			axVec4 color;
			static_cast<axLight *>(Find(name))->GetColor(color);
			state.insert(state.end(), {color.x, color.y, color.z, color.w,
										  static_cast<float>(static_cast<axLight *>(Find(name))->GetLightLevel())});
		}
		const float *parms = Find("crate")->GetRenderEntity()->shaderParms;
		state.insert(state.end(), parms, parms + 4);
		// The camera stands at x 1 and the player starts at x 64, so this tells whose eye the view
		// is from.
		state.push_back(gameLocal.GetLocalPlayer()->GetRenderView()->viewOrigin.x);
		return state;
	}
};

TEST_F(LevelSaveTest, ARestoredLevelRunsOnAsTheSavedOne) {
	// Saving comes first, so the run to 1200 that follows is the reference for the restored
	// level's run.
	const std::string bytes = Save();
	RunUntil(1200);
	const std::vector<float> ran = State();
	EXPECT_EQ(ran[1], 1.0f);
	ASSERT_TRUE(Load(bytes));
	EXPECT_EQ(gameLocal.time, 400);
	RunUntil(1200);
	// The floats must match exactly; a fade restored with a slightly different start or end would
	// show here.
	EXPECT_EQ(State(), ran);
	// The fades have ended where they were going.
	EXPECT_EQ(ran[2 + 5], 0.0f);
	EXPECT_EQ(ran[12], 0.0f);
	EXPECT_EQ(ran[13], 1.0f);
}

TEST_F(LevelSaveTest, LightLevelsOutOfRangeAreRefused) {
	const std::string bytes = Save();
	// 7331 is 0x1ca3, lowest byte first: a3 1c 00 00. The steady light's level count and current
	// level are saved side by side, both 7331, which makes them findable.
	const char levels[8] = {'\xa3', '\x1c', 0, 0, '\xa3', '\x1c', 0, 0};
	const size_t at = bytes.find(std::string(levels, 8));
	ASSERT_NE(at, std::string::npos);
	const struct {
		int levels, current;
		const char *error;
	} cases[] = {
		{0, 0, "axLight::Restore: light level 0 of 0"},
		{-2, 0, "axLight::Restore: light level 0 of -2"},
		{3, 4, "axLight::Restore: light level 4 of 3"},
		{3, -1, "axLight::Restore: light level -1 of 3"},
	};
	for (const auto &c : cases) {
		std::string forged = bytes;
		// The count goes over the first four bytes and the current level over the next four; -2
		// becomes fe ff ff ff.
		for (int i = 0; i < 4; i++) {
			forged[at + i] = static_cast<char>((static_cast<uint32_t>(c.levels) >> (8 * i)) & 0xff);
			forged[at + 4 + i] = static_cast<char>((static_cast<uint32_t>(c.current) >> (8 * i)) & 0xff);
		}
		common->Clear();
		EXPECT_THROW(Load(forged), axException);
		ASSERT_FALSE(common->errors.empty()) << c.error;
		EXPECT_EQ(common->errors.back(), c.error);
		// The error's session stop shuts the map down before the throw, so no half-restored level
		// remains.
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
	}
}

} // namespace
