// The multiplayer tests' fixture: a server's level of one room and its players.
#ifndef VORN3_TESTS_GAME_MULTIPLAYERGAMETEST_H
#define VORN3_TESTS_GAME_MULTIPLAYERGAMETEST_H

#include <string>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/text/LangDict.h"
#include "tests/game/LevelTest.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/ShippedData.h"

// A network server's level of one room with four deathmatch spots, players
// in client slots named by the test, the rules run by their own frames
// (no sockets: the messages sent are kept) and the language texts the
// events print, each naming its key.
class axMultiplayerTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/mp.def", "entityDef player_vornmarine_mp { \"inherit\" \"player_vornmarine\" }\n"
								 "entityDef info_player_deathmatch { \"spawnclass\" \"axPlayerStart\" }\n");
		fs.AddFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		axLevelTest::SetUp();
		const char *keys[] = {"#str_04293", "#str_04292", "#str_04291", "#str_04289", "#str_04288", "#str_04287",
			"#str_04286", "#str_04285", "#str_04284", "#str_04283", "#str_04282", "#str_04281", "#str_04290",
			"#str_04280", "#str_06732", "#str_07177"};
		for (const char *key : keys) {
			TestCommon().LanguageDict().AddKeyVal(key, (std::string(key + 5) + " %s|%s").c_str());
		}
		TestCommon().LanguageDict().AddKeyVal("#str_02499", "Red");
		TestCommon().LanguageDict().AddKeyVal("#str_02500", "Blue");
		TestCommon().LanguageDict().AddKeyVal("#str_02047", "server");
	}
	void TearDown() override {
		g_countDown.SetInteger(10);
		g_gameReviewPause.SetInteger(10);
		g_mapCycle.SetString("mapcycle");
		axLevelTest::TearDown();
		// The next tests meet a single-player game and clean rules.
		game->SetServerInfo(axDict());
		gameLocal.mpGame.Clear();
	}
	// The level as a server of the game type, limits and warm-up, with its
	// deathmatch spots 200 apart.
	void StartServer(const char *gameType, int fragLimit = 3, int timeLimit = 0, int warmup = 0, int spots = 4) {
		std::string entities = MapEntity("\"classname\" \"worldspawn\"") +
			MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"");
		for (int i = 0; i < spots; i++) {
			entities += MapEntity("\"classname\" \"info_player_deathmatch\" \"origin\" \"" + std::to_string(i * 200) +
				" 400 0\"");
		}
		fs.AddFile("maps/test.map", "Version 2\n" + entities);
		axDict info;
		info.Set("si_gameType", gameType);
		info.SetInt("si_fragLimit", fragLimit);
		info.SetInt("si_timeLimit", timeLimit);
		info.SetInt("si_warmup", warmup);
		game->SetServerInfo(info);
		game->InitFromNewMap("maps/test.map", nullptr, nullptr, true, false, 0);
		g_countDown.SetInteger(4);
		g_gameReviewPause.SetInteger(2);
		g_mapCycle.SetString("");
	}
	// A client's player, entered into the game under the name.
	axPlayer *Join(int clientNum, const char *name, const char *team = "Red") {
		game->ServerClientConnect(clientNum, "guid");
		game->SpawnPlayer(clientNum);
		axDict info;
		info.Set("ui_name", name);
		info.Set("ui_team", team);
		game->SetUserInfo(clientNum, info, false, false);
		return Player(clientNum);
	}
	static axPlayer *Player(int clientNum) { return static_cast<axPlayer *>(gameLocal.entities[clientNum]); }
	static axMultiplayerGame &Rules() { return gameLocal.mpGame; }
	// Rules frames at the game's pace.
	static void Frames(int count) {
		for (int i = 0; i < count; i++) {
			gameLocal.time += USERCMD_MSEC;
			Rules().Run();
		}
	}
	// Frames until the state is reached; false when 2000 frames did not.
	static bool FramesUntil(int state) {
		for (int i = 0; i < 2000 && Rules().matchState != state; i++) {
			Frames(1);
		}
		return Rules().matchState == state;
	}
	// The match of the joined players started and under way.
	static bool Started() {
		return FramesUntil(axMultiplayerGame::GAMEON);
	}
	// The message numbers sent since the last look, with their receivers.
	std::string Sent() {
		std::string out;
		for (const auto &s : net.sent) {
			out += std::to_string(s.bytes.empty() ? -1 : s.bytes[0]) + "@" + s.to + " ";
		}
		net.sent.clear();
		return out;
	}
	axRecordingNetworkSystem net;
};

#endif
