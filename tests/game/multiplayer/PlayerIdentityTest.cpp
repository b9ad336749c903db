// A player's user info in a network game: teams, skins and spectating.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/multiplayer/MpServerTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "tests/support/ShippedData.h"

namespace {

// The player's side of its client's user info in a network game.
class PlayerIdentityTest : public axMpServerTest {
protected:
	void AddGameFiles() override {
		axMpServerTest::AddGameFiles();
		fs.AddFile("skins/test.skin",
			"skin skins/characters/player/marine_mp {}\n"
			"skin skins/characters/player/marine_mp_red {}\n"
			"skin skins/characters/player/marine_mp_blue {}\n"
			"skin skins/test/greenred {}\n"
			"skin skins/test/yellow {}\n");
	}
	void TearDown() override {
		gameLocal.mpGame.matchState = axMultiplayerGame::INACTIVE;
		axMpServerTest::TearDown();
	}
	// The user info of the client with the pairs, as the server takes it;
	// whether the server changed it.
	bool Give(int clientNum, std::initializer_list<std::pair<const char *, const char *>> pairs) {
		axDict info;
		for (const auto &p : pairs) {
			info.Set(p.first, p.second);
		}
		return game->SetUserInfo(clientNum, info, false, true) != nullptr;
	}
};

TEST_F(PlayerIdentityTest, TeamsAndSkinsComeFromTheUserInfo) {
	Players({{0, "Ann"}});
	axPlayer *ann = PlayerAt(0);
	// In the game already: no balance moves it.
	gameLocal.mpGame.clients[0].inGame = true;
	const struct {
		int gameType;
		const char *team;
		const char *skin;
		int teamNumber;
		const char *skinName;
		int colorIndex;
	} cases[] = {
		{GAMETYPE_DEATHMATCH, "blue", "skins/test/yellow", 1, "skins/test/yellow", 4},
		{GAMETYPE_DEATHMATCH, "BLUE", "", 1, "skins/characters/player/marine_mp", 0},
		{GAMETYPE_DEATHMATCH, "Green", "skins/test/greenred", 0, "skins/test/greenred", 1},
		// A skin nothing declares is the default, never a path to look up.
		{GAMETYPE_DEATHMATCH, "Red", "../../../etc/passwd", 0, "skins/characters/player/marine_mp", 0},
		{GAMETYPE_TEAM_DM, "Blue", "skins/test/yellow", 1, "skins/characters/player/marine_mp_blue", 3},
		{GAMETYPE_TEAM_DM, "Red", "skins/test/yellow", 0, "skins/characters/player/marine_mp_red", 1},
	};
	for (const auto &c : cases) {
		gameLocal.gameType = c.gameType;
		Give(0, {{"ui_name", "Ann"}, {"ui_team", c.team}, {"ui_skin", c.skin}});
		EXPECT_EQ(ann->team, c.teamNumber) << c.team;
		EXPECT_EQ(ann->skinName, axStr(c.skinName)) << c.skin;
		EXPECT_EQ(ann->teamColorIndex, c.colorIndex) << c.skin;
		EXPECT_NE(ann->playerSkin, nullptr);
	}
}

// A new player joins the smaller team; equal teams take the wish.
TEST_F(PlayerIdentityTest, TeamDeathmatchKeepsTheTeamsEven) {
	gameLocal.gameType = GAMETYPE_TEAM_DM;
	Players({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}});
	const int teams[] = {0, 0, 0, 1, 1};
	for (int i = 0; i < 5; i++) {
		PlayerAt(i)->team = teams[i];
		gameLocal.mpGame.clients[i].inGame = true;
	}
	PlayerAt(5)->team = 0;
	// Client 5 has not entered the match yet.
	gameLocal.mpGame.clients[5].inGame = false;
	EXPECT_TRUE(Give(5, {{"ui_name", "F"}, {"ui_team", "Red"}}));
	EXPECT_EQ(PlayerAt(5)->team, 1);
	EXPECT_STREQ(gameLocal.userInfo[5].GetString("ui_team"), "Blue");
	// Now 3 and 3: the wish stands.
	gameLocal.mpGame.clients[5].inGame = true;
	EXPECT_FALSE(Give(5, {{"ui_name", "F"}, {"ui_team", "Blue"}}));
	EXPECT_EQ(PlayerAt(5)->team, 1);
}

// The server's corrections: no spectating where spectators are not
// allowed, nor rejoining in sudden death; the dead do not chat.
TEST_F(PlayerIdentityTest, TheServerCorrectsSpectatingAndChatting) {
	Players({{0, "Ann"}});
	axPlayer *ann = PlayerAt(0);
	gameLocal.serverInfo.Set("si_spectators", "0");
	EXPECT_TRUE(Give(0, {{"ui_name", "Ann"}, {"ui_spectate", "Spectate"}}));
	EXPECT_STREQ(gameLocal.userInfo[0].GetString("ui_spectate"), "Play");
	EXPECT_FALSE(ann->spectateRequested);

	gameLocal.serverInfo.Set("si_spectators", "1");
	EXPECT_FALSE(Give(0, {{"ui_name", "Ann"}, {"ui_spectate", "spectate"}}));
	EXPECT_TRUE(ann->spectateRequested);
	gameLocal.mpGame.matchState = axMultiplayerGame::SUDDENDEATH;
	EXPECT_TRUE(Give(0, {{"ui_name", "Ann"}, {"ui_spectate", "Play"}}));
	EXPECT_STREQ(gameLocal.userInfo[0].GetString("ui_spectate"), "Spectate");

	ann->SetCondition(axPlayer::AI_DEAD, true);
	EXPECT_TRUE(Give(0, {{"ui_name", "Ann"}, {"ui_spectate", "Spectate"}, {"ui_chat", "1"}}));
	EXPECT_FALSE(ann->chatting);
	EXPECT_STREQ(gameLocal.userInfo[0].GetString("ui_chat"), "0");
}

// A map restart reads the team again from the user info and dresses for it.
TEST_F(PlayerIdentityTest, AMapRestartRereadsTheTeamAndItsSkin) {
	gameLocal.gameType = GAMETYPE_TEAM_DM;
	Players({{0, "Ann"}});
	axPlayer *ann = PlayerAt(0);
	gameLocal.mpGame.clients[0].inGame = true;
	Give(0, {{"ui_name", "Ann"}, {"ui_team", "Red"}});
	ASSERT_EQ(ann->team, 0);
	gameLocal.userInfo[0].Set("ui_team", "Blue");
	ann->RestartAtSpawnPoint();
	EXPECT_EQ(ann->team, 1);
	EXPECT_EQ(ann->skinName, axStr("skins/characters/player/marine_mp_blue"));
	gameLocal.gameType = 0;
}

// A client's name, skin and team keep their lengths, and the cut is printed.
TEST_F(PlayerIdentityTest, LongUserInfoTextsAreCut) {
	Players({{0, "Ann"}});
	common->printed.clear();
	const std::string longName(5000, 'n');
	EXPECT_TRUE(Give(0, {{"ui_name", longName.c_str()}, {"ui_team", std::string(100, 'B').c_str()}}));
	EXPECT_EQ(std::string(gameLocal.userInfo[0].GetString("ui_name")).size(), size_t(axMultiplayerGame::MAX_NAME_LENGTH));
	EXPECT_EQ(std::string(gameLocal.userInfo[0].GetString("ui_team")).size(), size_t(axMultiplayerGame::MAX_TEAM_LENGTH));
	EXPECT_NE(common->printed.find("client 0: ui_name of 5000 characters cut to 40\n"), std::string::npos);
}

// The first spawn point: 5 units above the spot, and its skin passed on.
TEST_F(PlayerIdentityTest, TheFirstSpawnPointIsFiveUnitsUp) {
	Players({{0, "Ann"}});
	axVec3 origin;
	axAngles angles;
	PlayerAt(0)->PickInitialSpawnPoint(origin, angles);
	EXPECT_FLOAT_EQ(origin.z, 5.0f);
}

// The game's own skins: every skin the menu offers and every value of the
// skin setting is declared, so a player wears the one it chose; the two
// teams wear their own.
class ShippedSkinsTest : public axMpServerTest {
protected:
	void AddGameFiles() override {
		axMpServerTest::AddGameFiles();
		fs.AddFile("skins/player.skin", ShippedSourceFile("skins/player.skin"));
	}
};

TEST_F(ShippedSkinsTest, EveryOfferedSkinIsWornAsChosen) {
	Players({{0, "Ann"}});
	axPlayer *ann = PlayerAt(0);
	gameLocal.mpGame.clients[0].inGame = true;
	std::vector<std::string> skins;
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset mod_validSkins");
	const std::string offered = cvarSystem->GetCVarString("mod_validSkins");
	for (size_t from = 0; from <= offered.size();) {
		const size_t end = std::min(offered.find(';', from), offered.size());
		skins.push_back(offered.substr(from, end - from));
		from = end + 1;
	}
	for (const char **value = ui_skin.GetValueStrings(); value && *value; value++) {
		skins.push_back(*value);
	}
	gameLocal.gameType = GAMETYPE_DEATHMATCH;
	for (const std::string &skin : skins) {
		axDict info;
		info.Set("ui_name", "Ann");
		info.Set("ui_skin", skin.c_str());
		game->SetUserInfo(0, info, false, true);
		EXPECT_EQ(std::string(ann->skinName.Text()), skin);
		EXPECT_NE(ann->playerSkin, nullptr) << skin;
	}
	gameLocal.gameType = GAMETYPE_TEAM_DM;
	for (const char *team : {"Red", "Blue"}) {
		axDict info;
		info.Set("ui_name", "Ann");
		info.Set("ui_team", team);
		game->SetUserInfo(0, info, false, true);
		EXPECT_NE(ann->playerSkin, nullptr) << team;
	}
	gameLocal.gameType = 0;
}

} // namespace
