// The game's variables: completion, the version text, flags and defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/GameCVars.h"
#include "lib/text/CmdArgs.h"
#include "tests/game/GameTest.h"

namespace {

std::vector<std::string> candidates;
void Collect(const char *candidate) { candidates.push_back(candidate); }

std::vector<std::string> Complete(const axCVar &cvar) {
	candidates.clear();
	cvar.GetValueCompletion()(axCmdArgs(cvar.GetName(), false), Collect);
	return candidates;
}

TEST(GameCVars, ValueListsCompleteInListOrder) {
	EXPECT_EQ(Complete(si_gameType), (std::vector<std::string>{"si_gameType singleplayer", "si_gameType braskDM",
										 "si_gameType Tourney", "si_gameType Team DM", "si_gameType Last Man"}));
	// Every name the rules know is taken, "deathmatch" too; others fall back.
	const char *const taken[][2] = {{"deathmatch", "deathmatch"}, {"DeathMatch", "deathmatch"}, {"braskdm", "braskDM"},
		{"team dm", "Team DM"}, {"capture", "singleplayer"}};
	for (const auto &t : taken) {
		si_gameType.SetString(t[0]);
		EXPECT_STREQ(si_gameType.GetString(), t[1]) << t[0];
	}
	si_gameType.SetString("singleplayer");
	EXPECT_EQ(Complete(ui_ready), (std::vector<std::string>{"ui_ready Not Ready", "ui_ready Ready"}));
	// ui_ready completes its list without taking it as value strings.
	EXPECT_EQ(ui_ready.GetValueStrings(), nullptr);
	EXPECT_NE(ui_team.GetValueStrings(), nullptr);
	EXPECT_EQ(ui_team.GetInteger(), 0);
}

TEST(GameCVars, IntegerRangesAndBoolsComplete) {
	const std::vector<std::string> modes = Complete(g_editEntityMode);
	ASSERT_EQ(modes.size(), 8u);
	EXPECT_EQ(modes.front(), "g_editEntityMode 0");
	EXPECT_EQ(modes.back(), "g_editEntityMode 7");
	EXPECT_EQ(Complete(pm_modelView).size(), 3u);
	EXPECT_EQ(Complete(g_testModelAnimate).size(), 5u);
	EXPECT_EQ(Complete(g_muzzleFlash), (std::vector<std::string>{"g_muzzleFlash 0", "g_muzzleFlash 1"}));
}

TEST(GameCVars, VersionTextNamesTheEngineAndTheBuild) {
	const std::string version = g_version.GetString();
	EXPECT_EQ(version.rfind("Palvex 1.5.6 Vitreo AmigaOS4.1305-release amigaos4-ppc ", 0), 0u) << version;
	// Date and time of the build end it: "Jun 21 2026 22:02:24".
	EXPECT_EQ(version.size(), std::string("Palvex 1.5.6 Vitreo AmigaOS4.1305-release amigaos4-ppc Jun 21 2026 22:02:24").size());
	EXPECT_EQ(std::string(gamedate.GetString()).size(), 11u);
}

TEST(GameCVars, FlagsAndDefaultsAreAsDeclared) {
	struct Case {
		const axCVar &cvar;
		int32_t flags;
		const char *value;
	};
	const Case cases[] = {
		{g_version, CVAR_GAME | CVAR_ROM, nullptr},
		{ui_chat, CVAR_BOOL | CVAR_GAME | CVAR_USERINFO | CVAR_ROM, "0"},
		{r_aspectRatio, CVAR_INTEGER | CVAR_RENDERER | CVAR_ARCHIVE, "-1"},
		{g_fov, CVAR_INTEGER | CVAR_GAME | CVAR_NOCHEAT, "90"},
		{g_gameReviewPause, CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_NETWORKSYNC, "10"},
		{gamename, CVAR_GAME | CVAR_SERVERINFO | CVAR_ROM, "baseVORN-1"},
		{si_map, CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "game/mp/vkdm1"},
		{pm_air, CVAR_INTEGER | CVAR_GAME | CVAR_NETWORKSYNC, "1800"},
		{g_dropItemRotation, CVAR_GAME, ""},
	};
	// The variable system decides the cheat flag by its own rule.
	for (const Case &c : cases) {
		SCOPED_TRACE(c.cvar.GetName());
		EXPECT_EQ(c.cvar.GetFlags() & ~(CVAR_STATIC | CVAR_MODIFIED | CVAR_CHEAT), c.flags);
		EXPECT_TRUE(c.cvar.GetFlags() & CVAR_STATIC);
		if (c.value) {
			EXPECT_STREQ(c.cvar.GetString(), c.value);
		}
	}
	EXPECT_EQ(si_maxPlayers.GetMinValue(), 1.0f);
	EXPECT_EQ(si_maxPlayers.GetMaxValue(), 4.0f);
	EXPECT_GT(g_gravity.GetMinValue(), g_gravity.GetMaxValue());
	EXPECT_EQ(cvarSystem->Find("g_cinematicMaxSkipTime"), cvarSystem->Find("G_CINEMATICMAXSKIPTIME"));
}

// The debug pass draws what its settings ask for; none of them graphs the
// player's speed (a sample graph is for game code to make its own).
TEST(GameCVars, NoSettingGraphsThePlayersSpeed) {
	EXPECT_EQ(cvarSystem->Find("g_showSpeedGraph"), nullptr);
}

}
