// The multiplayer rules: game types, states, scores, spectators and messages.
#include "tests/game/MultiplayerGameTest.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "game/AnnouncerQueue.h"
#include "game/GameLocal.h"
#include "game/entities/moveable/Item.h"
#include "tests/support/HexBytes.h"
#include "tests/support/ShippedData.h"

namespace {

using mp = axMultiplayerGame;

class MultiplayerGameTest : public axMultiplayerTest {};

TEST_F(MultiplayerGameTest, TheGameTypeFollowsTheServerInfo) {
	const struct {
		const char *text;
		int type;
	} cases[] = {{"braskDM", GAMETYPE_DEATHMATCH}, {"deathmatch", GAMETYPE_DEATHMATCH}, {"Tourney", GAMETYPE_TOURNEY},
		{"Team DM", GAMETYPE_TEAM_DM}, {"singleplayer", GAMETYPE_SINGLE}, {"CTF", GAMETYPE_SINGLE},
		{"Last Man", GAMETYPE_LAST_MAN}};
	for (const auto &c : cases) {
		axDict info;
		info.Set("si_gameType", c.text);
		game->SetServerInfo(info);
		EXPECT_EQ(gameLocal.gameType, c.type) << c.text;
	}
	// Last man needs a warm-up and at least one life.
	EXPECT_EQ(gameLocal.serverInfo.GetInt("si_warmup"), 1);
	EXPECT_EQ(gameLocal.serverInfo.GetInt("si_fragLimit"), 1);
	// Every change goes to every client.
	ASSERT_FALSE(net.sent.empty());
	EXPECT_EQ(net.sent.back().bytes[0], GM_SERVER_INFO);
	EXPECT_EQ(net.sent.back().to, "all");
}

// A server's new map looks up the players' skins before anyone joins, so
// that no join waits on their parsing.
class MultiplayerSkinsTest : public axMultiplayerTest {
protected:
	void SetUp() override {
		fs.AddFile("skins/player.skin", "skin skins/characters/player/vornguy_red { }\n");
		axMultiplayerTest::SetUp();
	}
};

TEST_F(MultiplayerSkinsTest, ANewMapLooksUpThePlayersSkins) {
	StartServer("deathmatch");
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listSkins");
	EXPECT_NE(common->printed.find("1 of 1 skin"), std::string::npos) << common->printed;
}

// The seven states in the order a deathmatch goes through them, each with
// the timer that moves it on.
TEST_F(MultiplayerGameTest, ADeathmatchRunsFromWarmupToTheNextGame) {
	StartServer("braskDM", 3);
	Join(0, "Ann");
	Frames(1);
	EXPECT_EQ(Rules().matchState, mp::WARMUP) << "one player does not start a match";
	EXPECT_FALSE(Player(0)->spectating) << "the rules bring the new player in";
	Join(1, "Bob");
	Frames(1);
	ASSERT_EQ(Rules().matchState, mp::COUNTDOWN);
	EXPECT_EQ(Rules().countdownEndTime, gameLocal.time + 4000);
	EXPECT_EQ(Rules().pendingStateTime, gameLocal.time + 4000);
	const int countdownEnd = Rules().pendingStateTime;
	// The countdown's three announcements each come once, in their second.
	std::vector<int> sounds;
	while (Rules().matchState == mp::COUNTDOWN) {
		net.sent.clear();
		Frames(1);
		for (const auto &s : net.sent) {
			if (s.bytes[0] == GM_SOUND_EVENT) {
				sounds.push_back(s.bytes[1]);
			}
			if (s.bytes[0] == GM_SOUND_EVENT && s.bytes[1] != mp::SND_FIGHT) {
				const int left = countdownEnd - gameLocal.time;
				EXPECT_TRUE(left >= 0 && left / 1000 == 8 - s.bytes[1]) << "sound " << int(s.bytes[1]) << " at " << left;
			}
		}
	}
	EXPECT_EQ(sounds, (std::vector<int>{mp::SND_THREE, mp::SND_TWO, mp::SND_ONE, mp::SND_FIGHT}));
	// The switch comes only once the time is strictly past.
	EXPECT_EQ(gameLocal.time, countdownEnd + USERCMD_MSEC);
	ASSERT_EQ(Rules().matchState, mp::GAMEON);
	EXPECT_EQ(Rules().matchStartTime, gameLocal.time);
	EXPECT_EQ(Rules().matchFragLimit, 3);

	Rules().clients[1].frags = 3;
	Frames(1);
	const int timeout = Rules().leaderTimeout;
	EXPECT_EQ(timeout, gameLocal.time + 2000);
	EXPECT_NE(TestCommon().printed.find("enter FragLimit timeout, player 1 is leader\n"), std::string::npos);
	while (gameLocal.time <= timeout) {
		ASSERT_EQ(Rules().matchState, mp::GAMEON);
		Frames(1);
	}
	ASSERT_EQ(Rules().matchState, mp::GAMEREVIEW);
	EXPECT_EQ(Rules().lastWinner, 1);
	EXPECT_EQ(Rules().clients[1].wins, 1);
	EXPECT_EQ(Rules().clients[0].wins, 0);
	EXPECT_NE(TestCommon().printed.find("04281 Bob|"), std::string::npos) << "the frag-limit line names the winner";
	EXPECT_TRUE(Player(0)->spectating && Player(1)->spectating) << "everyone watches the review";

	// Without a map-cycle change the next game is a new warm-up at once.
	ASSERT_TRUE(FramesUntil(mp::WARMUP));
	EXPECT_NE(TestCommon().printed.find("GAMEREVIEW -> NEXTGAME\n"), std::string::npos);
	EXPECT_NE(TestCommon().printed.find("NEXTGAME -> WARMUP\n"), std::string::npos);
}

// The shipped map cycle takes turns between the arena and the slice, and
// sends any other level to the arena; each turn is a change of the server
// info, which starts the next map.
TEST_F(MultiplayerGameTest, TheShippedMapCycleTakesTurnsBetweenTheArenaAndTheSlice) {
	StartServer("braskDM");
	// The script calls the threads' built-in functions.
	fs.AddFile("script/vorn_defs.script", ShippedSourceFile("script/vorn_defs.script"));
	gameLocal.program.CompileFile("script/vorn_defs.script");
	fs.AddFile("mapcycle.scriptcfg", ShippedSourceFile("mapcycle.scriptcfg"));
	g_mapCycle.SetString("mapcycle");
	const struct {
		const char *map;
		const char *next;
	} turns[] = {{"arena", "slice"}, {"slice", "arena"}, {"maps/arena", "slice"}, {"game/mp/vkdm1", "arena"}};
	for (const auto &turn : turns) {
		SCOPED_TRACE(turn.map);
		cvarSystem->SetCVarString("si_map", turn.map);
		game->SetServerInfo(*cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO));
		EXPECT_TRUE(gameLocalObject.RunMapCycle());
		EXPECT_STREQ(cvarSystem->GetCVarString("si_map"), turn.next);
	}
	EXPECT_STREQ(g_mapCycle.GetString(), "mapcycle.scriptcfg") << "the name found with its extension is kept";
	cvarSystem->SetCVarString("si_map", "game/mp/vkdm1");
}

TEST_F(MultiplayerGameTest, LimitsAndLeadersDecideTheEnd) {
	enum { TIE, LEAD };
	const struct {
		const char *name;
		int timeLimit;
		int frags0, frags1;
		// What happens within the frame after the setting, and then.
		int after;
		int lastWinner;
	} cases[] = {
		// The time limit hits exactly at its minute.
		{"time limit with a leader", 1, 2, 1, mp::GAMEREVIEW, 0},
		{"time limit on a tie", 1, 1, 1, mp::SUDDENDEATH, -1},
		// Frag limit 0 acts as 100.
		{"below the frag limit", 0, 99, 0, mp::GAMEON, -1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		StartServer("braskDM", c.timeLimit ? 3 : 0, c.timeLimit);
		Join(0, "Ann");
		Join(1, "Bob");
		ASSERT_TRUE(Started());
		Rules().clients[0].frags = c.frags0;
		Rules().clients[1].frags = c.frags1;
		if (c.timeLimit) {
			gameLocal.time = Rules().matchStartTime + c.timeLimit * 60000 - 2 * USERCMD_MSEC;
			Frames(1);
			EXPECT_EQ(Rules().matchState, mp::GAMEON) << "a frame before the minute";
			gameLocal.time = Rules().matchStartTime + c.timeLimit * 60000 - USERCMD_MSEC;
		}
		Frames(1);
		EXPECT_EQ(Rules().matchState, c.after);
		EXPECT_EQ(Rules().lastWinner, c.lastWinner);
		game->MapShutdown();
	}
}

TEST_F(MultiplayerGameTest, SuddenDeathWaitsForASingleLeaderAndALostLeadIsAnnounced) {
	StartServer("braskDM", 3, 1);
	Join(0, "Ann");
	Join(1, "Bob");
	ASSERT_TRUE(Started());
	Rules().clients[0].frags = Rules().clients[1].frags = 2;
	gameLocal.time = Rules().matchStartTime + 60000 - USERCMD_MSEC;
	Frames(1);
	ASSERT_EQ(Rules().matchState, mp::SUDDENDEATH);
	EXPECT_NE(TestCommon().printed.find("04287 |"), std::string::npos) << "the sudden-death line";
	// A frag breaks the tie; the equaliser within two seconds cancels it.
	Rules().clients[0].frags = 3;
	Frames(1);
	EXPECT_NE(Rules().leaderTimeout, 0);
	Rules().clients[1].frags = 3;
	Frames(1);
	EXPECT_EQ(Rules().leaderTimeout, 0);
	EXPECT_EQ(Rules().matchState, mp::SUDDENDEATH);
	EXPECT_NE(TestCommon().printed.find("06732 |"), std::string::npos) << "the lead-lost line";
	Rules().clients[1].frags = 4;
	Frames(200);
	EXPECT_EQ(Rules().matchState, mp::GAMEREVIEW);
	EXPECT_EQ(Rules().lastWinner, 1);
}

TEST_F(MultiplayerGameTest, AMatchWithoutEnoughPlayersIsAbandonedWithoutAWinner) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	ASSERT_TRUE(Started());
	Rules().lastWinner = 1;
	Player(1)->spectateRequested = true;
	Frames(1);
	EXPECT_EQ(Rules().matchState, mp::GAMEREVIEW);
	EXPECT_EQ(Rules().lastWinner, -1);
	// A restart by command puts the match back into warm-up with no timers;
	// during warm-up it leaves them alone.
	Rules().MapRestart();
	EXPECT_EQ(Rules().matchState, mp::WARMUP);
	EXPECT_EQ(Rules().pendingState, 0);
	EXPECT_EQ(Rules().pendingStateTime, 0);
	Rules().pendingStateTime = 77;
	Rules().MapRestart();
	EXPECT_EQ(Rules().pendingStateTime, 77);
}

TEST_F(MultiplayerGameTest, DeathsScoreByGameType) {
	// Killer and dead by client number (-1 the world), the frags and team
	// frags after, and the line printed.
	const struct {
		const char *type;
		int killer, dead;
		bool telefrag;
		int frags[3], teamFrags[3];
		const char *line;
	} cases[] = {
		{"braskDM", 0, 1, false, {1, 0, 0}, {0, 0, 0}, "04292 Bob|Ann"},
		{"braskDM", 0, 1, true, {1, 0, 0}, {0, 0, 0}, "04290 Bob|Ann"},
		{"braskDM", 1, 1, false, {0, -1, 0}, {0, 0, 0}, "04293 Bob|"},
		{"braskDM", -1, 2, false, {0, 0, -1}, {0, 0, 0}, "04289 Cid|"},
		{"Tourney", 0, 1, false, {1, 0, 0}, {0, 0, 0}, "04292 Bob|Ann"},
		// Ann and Cid are red, Bob blue.
		{"Team DM", 0, 1, false, {1, 0, 0}, {1, 0, 1}, "04292 Bob|Ann"},
		{"Team DM", 0, 2, false, {-1, 0, 0}, {-1, 0, -1}, "04291 Cid|Ann"},
		{"Team DM", 2, 2, false, {0, 0, -1}, {-1, 0, -1}, "04293 Cid|"},
		{"Last Man", 0, 1, false, {0, -1, 0}, {0, 0, 0}, "04292 Bob|Ann"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.line);
		StartServer(c.type);
		Join(0, "Ann", "Red");
		Join(1, "Bob", "Blue");
		Join(2, "Cid", "Red");
		Player(1)->team = 1;
		for (mpPlayerRecord_t &record : Rules().clients) {
			record.frags = record.teamFrags = 0;
		}
		TestCommon().printed.clear();
		Rules().PlayerKilled(Player(c.dead), c.killer < 0 ? nullptr : Player(c.killer), c.telefrag);
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(Rules().clients[i].frags, c.frags[i]) << i;
			EXPECT_EQ(Rules().clients[i].teamFrags, c.teamFrags[i]) << i;
		}
		EXPECT_NE(TestCommon().printed.find(c.line), std::string::npos) << TestCommon().printed;
		EXPECT_NE(Sent().find(std::to_string(GM_MESSAGE_EVENT) + "@all"), std::string::npos);
		game->MapShutdown();
	}
}

// A player brought in where another stands kills it, and the line says so.
TEST_F(MultiplayerGameTest, APlayerBroughtInOnAnotherTelefragsIt) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	ASSERT_TRUE(Started());
	TestCommon().printed.clear();
	Player(0)->SpawnToPoint(Player(1)->GetPhysics()->GetOrigin(), axAngles(0.0f, 0.0f, 0.0f));
	EXPECT_LE(Player(1)->health, 0);
	EXPECT_EQ(Rules().clients[0].frags, 1);
	EXPECT_NE(TestCommon().printed.find("04290 Bob|Ann"), std::string::npos) << TestCommon().printed;
	game->MapShutdown();

	// The map's restart makes every player wait as a spectator, and the rules
	// bring them back: Ann, the first, comes in at the one spot, then Bob on
	// her, whose script came back with the restart.
	fs.AddFile("maps/test.script", "object player { void init(); void Legs_Death(); void Torso_Death(); };\n"
								   "void player::init() {}\nvoid player::Legs_Death() {}\nvoid player::Torso_Death() {}\n");
	StartServer("braskDM", 3, 0, 0, 1);
	Join(0, "Ann");
	Join(1, "Bob");
	Frames(1);
	ASSERT_FALSE(Player(1)->spectating);
	// A first restart gives both players their scripts.
	for (int i = 0; i < 2; i++) {
		Player(i)->spawnArgs.Set("scriptobject", "player");
	}
	gameLocalObject.MapRestart();
	TestCommon().printed.clear();
	gameLocalObject.MapRestart();
	for (int i = 0; i < 2; i++) {
		EXPECT_TRUE(Player(i)->spectating) << i;
	}
	Frames(1);
	EXPECT_NE(TestCommon().printed.find("04290 Ann|Bob"), std::string::npos) << TestCommon().printed;
	EXPECT_FALSE(Player(1)->spectating);
}

// The server's restart on a listen server: every player leaves it with its
// power-ups ended, spectating and due to be put back, its emitter let go
// without a cut; the next frame brings back the ones in the game, the
// spectator stays where it was.
TEST_F(MultiplayerGameTest, ARestartPreparesEveryPlayer) {
	StartServer("braskDM");
	cvarSystem->SetCVarString("si_gameType", "braskDM");
	game->SetServerInfo(*cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO));
	const struct {
		const char *name;
		bool powerUp;
		bool spectator;
	} cases[] = {
		{"Ann", true, false},
		{"Bob", false, true},
		{"Cid", false, false},
	};
	const int numCases = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
	for (int i = 0; i < numCases; i++) {
		Join(i, cases[i].name);
	}
	game->SetLocalClient(0);
	Frames(1);
	axDict powerUpArgs;
	powerUpArgs.Set("type", "1");
	powerUpArgs.Set("time", "30");
	auto *powerUp = static_cast<axItemPowerup *>(gameLocal.SpawnEntityType(axItemPowerup::Type, &powerUpArgs));
	axRecordingSoundWorld sounds;
	for (int i = 0; i < numCases; i++) {
		if (cases[i].powerUp) {
			ASSERT_TRUE(powerUp->GiveToPlayer(Player(i)));
			ASSERT_TRUE(Player(i)->PowerUpActive(POWERUP_INVISIBILITY));
		}
		if (cases[i].spectator) {
			Player(i)->spectateRequested = true;
		}
		Player(i)->refSound.referenceSound = sounds.AllocSoundEmitter();
	}
	Frames(1);
	ASSERT_TRUE(Player(1)->spectating);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "serverMapRestart");
	EXPECT_NE(Sent().find(std::to_string(GM_RESTART) + "@all"), std::string::npos);
	for (int i = 0; i < numCases; i++) {
		SCOPED_TRACE(cases[i].name);
		const axPlayer *player = Player(i);
		EXPECT_EQ(player->inventory.powerUpBits, 0);
		for (int end : player->inventory.powerUpEndTime) {
			EXPECT_EQ(end, 0);
		}
		EXPECT_TRUE(player->spectating);
		EXPECT_TRUE(player->respawnForced);
		// Let go without cutting what it plays.
		const std::vector<std::string> &calls = sounds.Emitter(i + 1)->calls;
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), "free");
		EXPECT_EQ(player->GetSoundEmitter(), nullptr);
	}
	Frames(1);
	for (int i = 0; i < numCases; i++) {
		EXPECT_EQ(Player(i)->spectating, cases[i].spectator) << cases[i].name;
	}
	cvarSystem->SetCVarString("si_gameType", "singleplayer");
	game->SetLocalClient(-1);
}

// The game's slots for a client's statistics line and a team switch: the
// line of the rules, empty for an empty slot; team -1 makes a spectator, any
// other goes to the rules' team change; a bad number does nothing.
TEST_F(MultiplayerGameTest, TheClientStatsAndTeamSwitchSlotsReachTheRules) {
	StartServer("Team DM");
	Join(0, "Ann", "Red");
	Join(1, "Bob", "Blue");
	Frames(1);
	Rules().clients[1].frags = 3;
	Rules().clients[1].teamFrags = 4;
	const struct {
		int clientNum;
		int size;
		const char *line;
	} lines[] = {
		{1, 64, "team=1 score=3 tks=4"},
		{1, 7, "team=1"},
		{5, 64, ""},
		{-1, 64, ""},
	};
	for (const auto &c : lines) {
		char buffer[64] = "untouched";
		game->GetClientStats(c.clientNum, buffer, c.size);
		EXPECT_STREQ(buffer, c.line) << c.clientNum << " " << c.size;
	}
	for (int bad : {-1, 5, MAX_CLIENTS, 1000}) {
		game->SwitchTeam(bad, -1);
	}
	EXPECT_FALSE(Player(0)->spectating);
	EXPECT_FALSE(Player(1)->spectating);
	// Joining Blue, Ann takes its team frags.
	game->SwitchTeam(0, 1);
	EXPECT_EQ(Rules().clients[0].teamFrags, 4);
	game->SwitchTeam(1, -1);
	EXPECT_TRUE(Player(1)->spectating);
}

TEST_F(MultiplayerGameTest, RankingLeadersAndStatistics) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	Join(2, "Cid");
	Frames(1);
	const int frags[] = {5, 7, 5};
	for (int i = 0; i < 3; i++) {
		Rules().clients[i].frags = frags[i];
	}
	Rules().RankPlayers();
	ASSERT_EQ(Rules().rankedCount, 3);
	EXPECT_EQ(Rules().ranked[0], Player(1));
	EXPECT_EQ(Rules().ranked[1], Player(0));
	EXPECT_EQ(Rules().ranked[2], Player(2));
	EXPECT_EQ(Rules().FindFragLeader(), Player(1));
	EXPECT_TRUE(Player(1)->isLeader && !Player(0)->isLeader);
	char line[64];
	Rules().ClientStatsLine(1, line, sizeof(line));
	EXPECT_STREQ(line, "team=0 score=7 tks=0");
	Rules().ClientStatsLine(5, line, sizeof(line));
	EXPECT_STREQ(line, "");
	Rules().ClientStatsLine(1, line, 8);
	EXPECT_STREQ(line, "team=0 ");

	// Team deathmatch: the better team together first, both teams level
	// leaves no single leader, and every member of a leading team leads.
	game->MapShutdown();
	StartServer("Team DM");
	Join(0, "Ann");
	Join(1, "Bob");
	Join(2, "Cid");
	Player(1)->team = 1;
	const int teamFrags[] = {2, 4, 2};
	for (int i = 0; i < 3; i++) {
		Rules().clients[i].frags = i;
		Rules().clients[i].teamFrags = teamFrags[i];
	}
	Frames(1);
	Rules().RankPlayers();
	EXPECT_EQ(Rules().ranked[0], Player(1));
	EXPECT_EQ(Rules().ranked[1], Player(2));
	EXPECT_EQ(Rules().ranked[2], Player(0));
	EXPECT_EQ(Rules().FindFragLeader(), Player(1));
	Rules().clients[0].teamFrags = Rules().clients[2].teamFrags = 4;
	EXPECT_EQ(Rules().FindFragLeader(), nullptr);
	EXPECT_TRUE(Player(0)->isLeader && Player(1)->isLeader && Player(2)->isLeader);
}

TEST_F(MultiplayerGameTest, TourneySeatsTheLongestWaitAndTellsTheLine) {
	StartServer("Tourney");
	for (int i = 0; i < 5; i++) {
		Join(i, "p");
	}
	// Seat filling: the longest wait, then the earliest in the level.
	const int waits[] = {0, 2, 2, 1, 3};
	const int entries[] = {0, 50, 40, 0, 90};
	for (int i = 0; i < 5; i++) {
		Player(i)->tournamentRank = waits[i];
		Player(i)->gameEntryTime = entries[i];
	}
	Rules().FillTourneySeats();
	EXPECT_EQ(Rules().tourneySeats[0], 4);
	EXPECT_EQ(Rules().tourneySeats[1], 2);
	// The line: waits 2 (client 1), then 1 (client 3), then 0 (client 0).
	net.sent.clear();
	Rules().SendTourneyLines();
	std::string line;
	for (const auto &s : net.sent) {
		line += s.to + "=" + std::to_string(s.bytes[1]) + " ";
	}
	EXPECT_EQ(line, "client 1=1 client 3=2 client 0=3 ");
	// Two waiting with the same wait: the lower client number alone gets a place.
	Player(3)->tournamentRank = 2;
	net.sent.clear();
	Rules().SendTourneyLines();
	line.clear();
	for (const auto &s : net.sent) {
		line += s.to + "=" + std::to_string(s.bytes[1]) + " ";
	}
	EXPECT_EQ(line, "client 1=1 client 0=2 ");
	// The winner keeps seat 0 whoever waited longer.
	Rules().lastWinner = 0;
	Rules().RotateTourney();
	EXPECT_EQ(Rules().tourneySeats[0], 0);
	EXPECT_TRUE(Player(4)->spectating == false || Rules().tourneySeats[1] == 4);
	for (int i = 1; i < 5; i++) {
		EXPECT_EQ(Player(i)->spectating, Rules().tourneySeats[1] != i) << i;
	}
}

TEST_F(MultiplayerGameTest, LastManLivesEliminationAndTheWinner) {
	StartServer("Last Man", 2);
	Join(0, "Ann");
	Join(1, "Bob");
	Player(0)->readyForced = Player(1)->readyForced = true;
	ASSERT_TRUE(Started());
	EXPECT_EQ(Rules().clients[0].frags, 2) << "lives at the start";
	EXPECT_TRUE(Player(0)->lastManPresent);
	// A late joiner was not there at the start: out at its first respawn.
	Join(2, "Cid");
	Frames(1);
	EXPECT_TRUE(Player(2)->lastManOut);
	EXPECT_EQ(Rules().clients[2].frags, mp::LASTMAN_OUT_FRAGS);
	EXPECT_NE(TestCommon().printed.find("client 2 has lost all last man lives\n"), std::string::npos);
	// Bob out of lives: Ann leads and wins after the confirmation, whatever
	// the frag limit.
	Rules().clients[1].frags = 0;
	Frames(200);
	EXPECT_EQ(Rules().matchState, mp::GAMEREVIEW);
	EXPECT_EQ(Rules().lastWinner, 0);
	EXPECT_NE(TestCommon().printed.find("04283 Ann|"), std::string::npos);
}

TEST_F(MultiplayerGameTest, ReadinessGatesTheCountdownWithAWarmup) {
	StartServer("braskDM", 3, 0, 1);
	Join(0, "Ann");
	Join(1, "Bob");
	Frames(2);
	EXPECT_EQ(Rules().matchState, mp::WARMUP);
	Player(0)->readyToPlay = true;
	Frames(1);
	EXPECT_EQ(Rules().matchState, mp::WARMUP);
	// Forced ready tells everyone once.
	TestCommon().printed.clear();
	Rules().ForceAllReady();
	Rules().ForceAllReady();
	EXPECT_EQ(TestCommon().printed, "04286 Bob|\n");
	Frames(1);
	EXPECT_EQ(Rules().matchState, mp::COUNTDOWN);
	// Team deathmatch needs both teams.
	game->MapShutdown();
	StartServer("Team DM");
	Join(0, "Ann");
	Join(1, "Bob");
	Frames(2);
	EXPECT_EQ(Rules().matchState, mp::WARMUP);
	Player(1)->team = 1;
	Frames(1);
	EXPECT_EQ(Rules().matchState, mp::COUNTDOWN);
}

TEST_F(MultiplayerGameTest, SpectatingDuringPlayAndSuddenDeath) {
	StartServer("braskDM", 3, 1);
	Join(0, "Ann");
	Join(1, "Bob");
	Join(2, "Cid");
	ASSERT_TRUE(Started());
	// Spectating during the match clears the frags at once; coming back
	// starts from 0 again.
	Rules().clients[2].frags = 2;
	Player(2)->spectateRequested = true;
	Frames(1);
	EXPECT_TRUE(Player(2)->spectating);
	EXPECT_EQ(Rules().clients[2].frags, 0);
	Player(2)->spectateRequested = false;
	Player(2)->respawnForced = true;
	Rules().clients[2].frags = 5;
	Frames(1);
	EXPECT_FALSE(Player(2)->spectating);
	EXPECT_EQ(Rules().clients[2].frags, 0);
	// In sudden death a dead player that does not lead watches until the end.
	Rules().clients[0].frags = Rules().clients[1].frags = 1;
	gameLocal.time = Rules().matchStartTime + 60000 - USERCMD_MSEC;
	Frames(1);
	ASSERT_EQ(Rules().matchState, mp::SUDDENDEATH);
	Player(2)->respawnForced = true;
	Frames(1);
	EXPECT_TRUE(Player(2)->spectating);
	EXPECT_EQ(Rules().matchState, mp::SUDDENDEATH) << "two leaders still play";
}

TEST_F(MultiplayerGameTest, JoiningSpawningAndLeaving) {
	StartServer("braskDM");
	net.sent.clear();
	Join(0, "Ann");
	// The join line goes to everyone once, with the name as an argument.
	EXPECT_NE(TestCommon().printed.find("07177 Ann|"), std::string::npos);
	std::string sent = Sent();
	EXPECT_NE(sent.find(std::to_string(GM_CHAT) + "@all"), std::string::npos) << sent;
	gameLocal.mpGame.JoinGame(0);
	EXPECT_EQ(Sent().find(std::to_string(GM_CHAT)), std::string::npos) << "only the first entry is told";
	// A respawn into the level zeroes the record but keeps the entry.
	Rules().clients[0].frags = 4;
	Rules().clients[0].wins = 2;
	Rules().SpawnPlayer(0);
	EXPECT_EQ(Rules().clients[0].frags, 0);
	EXPECT_EQ(Rules().clients[0].wins, 0);
	EXPECT_TRUE(Rules().clients[0].inGame);
	EXPECT_EQ(Player(0)->gameEntryTime, gameLocal.time);
	// Requests for an empty slot do nothing.
	Rules().KillRequest(9);
	Rules().DropClientWeapon(9);
	Rules().lastWinner = 0;
	game->ServerClientDisconnect(0);
	EXPECT_EQ(Rules().lastWinner, -1);
	EXPECT_EQ(Rules().rankedCount, 0);
}

// A client's life on the server: its beginning resets its remap lists and
// tells everyone of its player, entering the game only for the server's own
// client; a connection into a slot a player was left in clears it; leaving
// tells everyone, gives up the client's records and deletes its player.
TEST_F(MultiplayerGameTest, AClientBeginsConnectsAgainAndLeaves) {
	StartServer("braskDM");
	gameLocal.localClientNum = 0;
	net.sent.clear();
	for (const int clientNum : {0, 2}) {
		game->ServerClientConnect(clientNum, "guid");
		game->ServerClientBegin(clientNum);
		ASSERT_NE(Player(clientNum), nullptr);
		const std::string slot = std::to_string(clientNum);
		const std::string sent = Sent();
		EXPECT_EQ(sent.find(std::to_string(GM_RESET_DECL_MAPS) + "@client " + slot + " "), 0u) << sent;
		EXPECT_NE(sent.find(" " + std::to_string(GM_SPAWN_PLAYER) + "@all "), std::string::npos) << sent;
		EXPECT_EQ(Rules().clients[clientNum].inGame, clientNum == 0) << clientNum;
	}
	TestCommon().printed.clear();
	game->ServerClientConnect(2, "guid");
	EXPECT_EQ(Player(2), nullptr);
	EXPECT_NE(TestCommon().printed.find("client 2 connected.\n"), std::string::npos) << TestCommon().printed;

	game->ServerClientBegin(2);
	const int handle = (gameLocal.spawnIds[2] << GENTITYNUM_BITS) | 2;
	unsigned char inView[MAX_CLIENTS / 8];
	std::vector<unsigned char> bytes(16384);
	axBitMsg snapshot;
	snapshot.Init(bytes.data(), static_cast<int>(bytes.size()));
	snapshot.BeginWriting();
	game->ServerWriteSnapshot(2, 1, snapshot, inView, MAX_CLIENTS);
	ASSERT_TRUE(gameLocalObject.ServerApplySnapshot(2, 1));
	game->ServerWriteSnapshot(2, 2, snapshot, inView, MAX_CLIENTS);
	net.sent.clear();
	game->ServerClientDisconnect(2);
	// First of what the leaving sends: the rules' news comes after.
	ASSERT_FALSE(net.sent.empty());
	EXPECT_EQ(net.sent[0].to, "all");
	axBitMsg told;
	told.Init(net.sent[0].bytes.data(), static_cast<int>(net.sent[0].bytes.size()));
	told.SetSize(static_cast<int>(net.sent[0].bytes.size()));
	EXPECT_EQ(told.ReadByte(), GM_DELETE_ENTITY);
	EXPECT_EQ(told.ReadLong(), handle);
	EXPECT_EQ(Player(2), nullptr);
	EXPECT_EQ(gameLocalObject.clientSnapshots[2], nullptr);
	EXPECT_EQ(gameLocalObject.clientEntityStates[2][ENTITYNUM_NONE], nullptr);
	for (const unsigned int word : gameLocalObject.clientPVS[2]) {
		EXPECT_EQ(word, 0u);
	}
}

// A client's user info comes before its player, as the network brings
// it: one that asked to watch is never brought in to play, not even for a
// frame, and one that plays comes in as before.
TEST_F(MultiplayerGameTest, AClientThatAsksToWatchJoinsAsASpectator) {
	StartServer("braskDM");
	axDict info = gameLocal.serverInfo;
	info.SetInt("si_spectators", 1);
	game->SetServerInfo(info);
	const auto join = [](int clientNum, const char *name, const char *spectate) {
		game->ServerClientConnect(clientNum, "guid");
		axDict user;
		user.Set("ui_name", name);
		user.Set("ui_spectate", spectate);
		game->SetUserInfo(clientNum, user, false, true);
		game->SpawnPlayer(clientNum);
	};
	join(0, "Ann", "Play");
	join(1, "Cam", "Spectate");
	EXPECT_TRUE(Player(1)->spectateRequested);
	for (int frame = 0; frame < 3; frame++) {
		Frames(1);
		EXPECT_TRUE(Player(1)->spectating) << "frame " << frame;
	}
	EXPECT_FALSE(Player(0)->spectating);
	EXPECT_EQ(Rules().matchState, mp::WARMUP) << "a spectator does not make a match";
	// Nothing meets the one that watches, after a restart neither.
	EXPECT_FALSE(Player(1)->GetPhysics()->GetClipModel()->IsEnabled());
	EXPECT_TRUE(Player(0)->GetPhysics()->GetClipModel()->IsEnabled());
	gameLocalObject.MapRestart();
	EXPECT_TRUE(Player(1)->spectating);
	EXPECT_FALSE(Player(1)->GetPhysics()->GetClipModel()->IsEnabled());
}

// A spectator's view is the followed player's: "getviewpos" there prints
// that player's eye; flying free, its own.
TEST_F(MultiplayerGameTest, AFollowingSpectatorsViewPositionIsThePlayersEye) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	Player(1)->ServerSpectate(true);
	for (int i = 0; i < 2; i++) {
		Player(i)->ComputeFirstPersonView();
		Player(i)->ComputeRenderView();
	}
	const auto viewPos = [](int clientNum) {
		gameLocal.localClientNum = clientNum;
		TestCommon().printed.clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "getviewpos");
		return TestCommon().printed;
	};
	const std::string ann = viewPos(0);
	const std::string free = viewPos(1);
	ASSERT_EQ(ann.rfind("(", 0), 0u) << ann;
	ASSERT_NE(free, ann);
	Player(1)->followedClient = 0;
	EXPECT_EQ(viewPos(1), ann);
	Player(1)->followedClient = 1;
	EXPECT_EQ(viewPos(1), free);
	gameLocal.localClientNum = -1;
}

// Made a spectator (as every player is at a match's end) a player watches
// from above where it stood, and a switch by the client's event keeps it
// there: a player left at the world's origin hears nothing out of the level.
TEST_F(MultiplayerGameTest, ASpectatorWatchesFromAboveWhereItStood) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	ASSERT_TRUE(Started());
	ASSERT_FALSE(Player(0)->spectating);
	const axVec3 stood(64.0f, 160.0f, 0.0f);
	Player(0)->SetOrigin(stood);
	Player(0)->ServerSpectate(true);
	const axVec3 raised = stood + axVec3(0.0f, 0.0f, 25.0f + Player(0)->GetEyeHeight());
	EXPECT_TRUE(Player(0)->GetPhysics()->GetOrigin().Compare(raised)) << Player(0)->GetPhysics()->GetOrigin().ToString();
	for (const bool spectate : {false, true}) {
		Player(0)->Spectate(spectate);
		EXPECT_TRUE(Player(0)->GetPhysics()->GetOrigin().Compare(raised))
			<< spectate << " " << Player(0)->GetPhysics()->GetOrigin().ToString();
	}
}

TEST_F(MultiplayerGameTest, MessageEventsPrintTheirTextsAndUnknownOnesNothing) {
	StartServer("Team DM");
	Join(0, "Ann", "Red");
	gameLocal.userInfo[0].Set("ui_team", "Red");
	const struct {
		int event, parm1, parm2;
		const char *printed;
	} cases[] = {
		{mp::MSG_JOINTEAM, 0, 1, "04280 Ann|Blue\n"},
		{mp::MSG_JOINTEAM, 0, 0, "04280 Ann|Red\n"},
		// Team deathmatch names the winning team in the frag-limit line.
		{mp::MSG_FRAGLIMIT, 0, -1, "04282 Red|\n"},
		// Not a client number: the empty name.
		{mp::MSG_SUICIDE, 40, -1, "04293 |\n"},
		{mp::MSG_SUICIDE, -1, -1, "04293 |\n"},
		// Unknown: a developer line and nothing sent.
		{5, 0, 0, "PrintMessageEvent: unknown message type 5\n"},
		{6, 0, 0, "PrintMessageEvent: unknown message type 6\n"},
		{15, 0, 0, "PrintMessageEvent: unknown message type 15\n"},
	};
	for (const auto &c : cases) {
		TestCommon().printed.clear();
		net.sent.clear();
		Rules().PrintMessageEvent(-1, c.event, c.parm1, c.parm2);
		EXPECT_EQ(TestCommon().printed, c.printed) << c.event;
		EXPECT_EQ(net.sent.size(), c.event < mp::MSG_COUNT && c.event != 5 && c.event != 6 ? 1u : 0u) << c.event;
	}
}

TEST_F(MultiplayerGameTest, TheCommandsOfTheRulesRefuseTheWrongSetting) {
	gameLocal.isMultiplayer = false;
	TestCommon().printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "clientDropWeapon");
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "serverForceReady");
	EXPECT_EQ(TestCommon().printed,
		"clientDropWeapon: only valid in multiplayer\nforceReady: multiplayer server only\n");
}

} // namespace

namespace {

// The rules' block as a snapshot carries it, through a delta with no base.
std::string WrittenBlock() {
	unsigned char buffer[1024];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, &msg);
	gameLocal.mpGame.WriteSnapshotState(delta);
	return std::string(reinterpret_cast<const char *>(buffer), static_cast<size_t>(msg.GetSize()));
}

// The rules' block of a fixed match through a delta with no base: the same
// bytes on both byte orders, the clamps applied to what is sent.
TEST_F(MultiplayerGameTest, TheSnapshotBlockIsFixedBytesAndClampsWhatItSends) {
	StartServer("Tourney");
	Rules().matchState = mp::GAMEON;
	Rules().tourneySeats[0] = 3;
	Rules().tourneySeats[1] = -1;
	Rules().clients[0] = {1500, 150, -150, 120, 0, false, true};
	Rules().clients[31] = {42, -3, 7, 5, 0, false, true};
	std::string block = WrittenBlock();
	EXPECT_EQ(HexBytes(block).substr(0, 24), "030300ffff649ce4f3030000");
	EXPECT_EQ(block.size(), static_cast<size_t>(1 + 4 + (32 * 34 + 7) / 8));

	// Read back as a client that was counting down: the clamped values, and
	// the match start resets the ready setting.
	const mpPlayerRecord_t last = Rules().clients[31];
	Rules().matchState = mp::COUNTDOWN;
	cvarSystem->SetCVarString("ui_ready", "Ready");
	Rules().userInfoThrottle[mp::THROTTLE_READY] = 999;
	axBitMsg in;
	in.Init(reinterpret_cast<const unsigned char *>(block.data()), static_cast<int>(block.size()));
	in.SetSize(static_cast<int>(block.size()));
	in.BeginReading();
	axBitMsgDelta readDelta;
	readDelta.Init(nullptr, nullptr, &in);
	Rules().ReadSnapshotState(readDelta);
	EXPECT_EQ(Rules().matchState, mp::GAMEON);
	EXPECT_STREQ(cvarSystem->GetCVarString("ui_ready"), "Not Ready");
	EXPECT_EQ(Rules().userInfoThrottle[mp::THROTTLE_READY], 0);
	EXPECT_EQ(Rules().tourneySeats[0], 3);
	EXPECT_EQ(Rules().tourneySeats[1], -1);
	const mpPlayerRecord_t &r0 = Rules().clients[0];
	EXPECT_EQ(r0.ping, 999);
	EXPECT_EQ(r0.frags, 100);
	EXPECT_EQ(r0.teamFrags, -100);
	EXPECT_EQ(r0.wins, 100);
	EXPECT_TRUE(r0.inGame);
	EXPECT_EQ(Rules().clients[31].frags, last.frags);
	EXPECT_EQ(Rules().clients[31].ping, last.ping);
	EXPECT_EQ(Rules().clients[5].inGame, false);

	// A value above the last state keeps the client's state.
	block[0] = 7;
	Rules().matchState = mp::WARMUP;
	in.BeginReading();
	readDelta.Init(nullptr, nullptr, &in);
	Rules().ReadSnapshotState(readDelta);
	EXPECT_EQ(Rules().matchState, mp::WARMUP);
	cvarSystem->SetCVarString("ui_ready", "Not Ready");
}

// The rules' block and a new client's start state of a fixed match, every
// field away from 0 and multi-byte values among them: the same bytes on
// both byte orders, pinned by their digests.
TEST_F(MultiplayerGameTest, TheMatchStateIsTheSameBytesOnEveryHost) {
	StartServer("Tourney");
	Join(0, "Ann");
	Join(1, "Bob");
	Join(2, "Cid");
	Player(1)->Spectate(true);
	Rules().matchState = mp::SUDDENDEATH;
	Rules().matchStartTime = 0x01234567;
	Rules().matchFragLimit = 0x0305;
	Rules().tourneySeats[0] = 2;
	Rules().tourneySeats[1] = 0;
	for (int i = 0; i < 32; i++) {
		Rules().clients[i] = {i * 31, i - 16, 16 - i, i * 3, 0, false, i % 3 != 1};
	}
	const std::string block = WrittenBlock();
	EXPECT_EQ(Md5HexDigest(block), "20cdd1ed0ffffdd9f4ba7a5674dcc918") << HexBytes(block);

	net.sent.clear();
	Rules().WriteInitialMessages(0);
	ASSERT_FALSE(net.sent.empty());
	const std::vector<unsigned char> &start = net.sent[0].bytes;
	ASSERT_EQ(start[0], GM_START_STATE);
	EXPECT_EQ(Md5HexDigest(start.data(), start.size()), "26067cd43d79fc6ad993c9bbdc358cb8") << HexBytes(start.data(), start.size());
}

// A new client's start: the state, then one entry for each other player
// and the end mark; the countdown's end only while it runs.
TEST_F(MultiplayerGameTest, ANewClientGetsTheStartStateOfTheOthers) {
	StartServer("braskDM");
	Join(0, "Ann");
	Join(1, "Bob");
	Join(2, "Cid");
	Frames(1);
	ASSERT_EQ(Rules().matchState, mp::COUNTDOWN);
	net.sent.clear();
	Rules().WriteInitialMessages(2);
	ASSERT_EQ(net.sent.size(), 3u);
	EXPECT_EQ(Sent(), std::to_string(GM_START_STATE) + "@client 2 " + std::to_string(GM_SERVER_INFO) + "@client 2 " +
		std::to_string(GM_WARMUP_TIME) + "@client 2 ");
	Rules().WriteInitialMessages(2);
	const std::vector<unsigned char> start = net.sent[0].bytes;
	// Number, state, start time, frag limit; two entries of 33 bits; the mark.
	EXPECT_EQ(start.size(), static_cast<size_t>((8 + 8 + 32 + 16 + 2 * 33 + 16 + 7) / 8));

	// Read as a client: the players' spectating follows the entries; a
	// message cut short ends the list without harm.
	ASSERT_FALSE(Player(0)->spectating);
	Player(0)->Spectate(true);
	axBitMsg in;
	in.Init(start.data(), static_cast<int>(start.size()));
	in.SetSize(static_cast<int>(start.size()));
	in.BeginReading();
	in.ReadByte();
	Rules().ReadStartState(in);
	EXPECT_EQ(Rules().matchState, mp::COUNTDOWN);
	EXPECT_EQ(Rules().matchFragLimit, -1);
	EXPECT_FALSE(Player(0)->spectating) << "the entry says it plays";
	for (size_t cut = 1; cut < start.size(); cut++) {
		in.Init(start.data(), static_cast<int>(cut));
		in.SetSize(static_cast<int>(cut));
		in.BeginReading();
		in.ReadByte();
		Rules().ReadStartState(in);
	}
	// A lone client gets no entries.
	game->MapShutdown();
	StartServer("braskDM");
	Join(0, "Ann");
	net.sent.clear();
	Rules().WriteInitialMessages(0);
	ASSERT_EQ(net.sent.size(), 2u) << "no countdown runs";
	EXPECT_EQ(net.sent[0].bytes.size(), static_cast<size_t>((8 + 8 + 32 + 16 + 16 + 7) / 8));
}

// A client begins once a connection: begun again (a stale message let it
// through), its player stays and the map goes on.
TEST_F(MultiplayerGameTest, AClientBegunAgainKeepsItsPlayer) {
	StartServer("braskDM");
	game->ServerClientConnect(1, "guid");
	game->ServerClientBegin(1);
	const axPlayer *player = Player(1);
	ASSERT_NE(player, nullptr);
	TestCommon().printed.clear();
	game->ServerClientBegin(1);
	EXPECT_EQ(Player(1), player);
	EXPECT_NE(TestCommon().printed.find("ServerClientBegin: client 1 has begun already\n"), std::string::npos)
		<< TestCommon().printed;
}

// What a client makes of the server's player, deletion, sound and chat
// messages, and what each side does with a number that is not its own.
TEST_F(MultiplayerGameTest, EachSideDoesWhatTheNumberSaysAndRefusesTheOthers) {
	StartServer("braskDM");
	// The number, then the bytes and longs in turn.
	const auto message = [](int number, std::initializer_list<std::pair<bool, int>> fields) {
		std::vector<unsigned char> buffer(64);
		axBitMsg msg;
		msg.Init(buffer.data(), static_cast<int>(buffer.size()));
		msg.BeginWriting();
		msg.WriteByte(number);
		for (const auto &field : fields) {
			field.first ? msg.WriteLong(field.second) : msg.WriteByte(field.second);
		}
		buffer.resize(static_cast<size_t>(msg.GetSize()));
		return buffer;
	};
	const auto spawnPlayer = [&message](int client, int spawnId) {
		return message(GM_SPAWN_PLAYER, {{false, client}, {true, spawnId}});
	};
	const auto deleteEntity = [&message](int handle) { return message(GM_DELETE_ENTITY, {{true, handle}}); };
	const auto clientTakes = [](const std::vector<unsigned char> &bytes) {
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		gameLocalObject.ClientProcessReliableMessage(0, msg);
	};
	clientTakes(spawnPlayer(1, 700));
	axEntity *player = gameLocal.entities[1];
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(gameLocal.spawnIds[1], 700);
	// A slot that holds its player only takes the server's identifier.
	clientTakes(spawnPlayer(1, 701));
	EXPECT_EQ(gameLocal.entities[1], player);
	EXPECT_EQ(gameLocal.spawnIds[1], 701);
	// Handle 0 and an identifier the slot no longer holds delete nothing.
	for (const int handle : {0, (700 << GENTITYNUM_BITS) | 1}) {
		clientTakes(deleteEntity(handle));
		EXPECT_EQ(gameLocal.entities[1], player) << handle;
	}
	// A sound index below zero plays nothing and stops nothing.
	clientTakes(message(GM_SOUND_INDEX, {{true, -5}}));
	clientTakes(deleteEntity((701 << GENTITYNUM_BITS) | 1));
	EXPECT_EQ(gameLocal.entities[1], nullptr);

	// A chat line to a remote client is not shown here; to everyone or to
	// this machine's own client (0) it is.
	gameLocal.isClient = false;
	gameLocal.isServer = true;
	gameLocal.localClientNum = 0;
	struct chat_t {
		int to;
		bool shown;
	};
	for (const chat_t &c : {chat_t{3, false}, chat_t{-1, true}, chat_t{0, true}}) {
		TestCommon().printed.clear();
		gameLocalObject.SendChatMessage(c.to, "host", "hello");
		EXPECT_EQ(TestCommon().printed, c.shown ? "host^0: hello\n" : "") << c.to;
		EXPECT_EQ(net.sent.back().to, c.to == -1 ? "all" : "client " + std::to_string(c.to));
	}

	// A number of the other direction ends the client's game ...
	EXPECT_THROW(clientTakes({GM_KILL}), axException);
	EXPECT_NE(TestCommon().errors.back().find("Unknown server->client reliable message: 9"), std::string::npos);
	// ... and is passed over aloud by the server.
	gameLocal.isClient = false;
	gameLocal.isServer = true;
	TestCommon().printed.clear();
	const std::vector<unsigned char> bytes = spawnPlayer(1, 702);
	axBitMsg msg;
	msg.Init(bytes.data(), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	gameLocalObject.ServerProcessReliableMessage(1, msg);
	EXPECT_EQ(TestCommon().printed, "Unknown client->server reliable message: 2\n");
	EXPECT_EQ(gameLocal.entities[1], nullptr);
}

// The countdown's words the server sent a second apart, read by a client in
// one frame (its frames seconds apart with every core busy): the first is
// played at once, the others wait their turn instead of cutting it off, and
// the client's next frames a second apart play them in order.
TEST_F(MultiplayerGameTest, AnnouncerWordsReadInOneFrameAreEachHeard) {
	// The sounds played straight to the listener, by name.
	struct directSounds_t : axNullSoundWorld {
		void PlayShaderDirectly(const char *shader, int) override { played.push_back(shader); }
		std::vector<std::string> played;
	} sounds;
	StartServer("braskDM");
	gameLocal.gameSoundWorld = &sounds;
	gameLocal.isClient = true;
	gameLocal.realClientTime = 4000;
	for (const int word : {mp::SND_THREE, mp::SND_TWO, mp::SND_ONE}) {
		const unsigned char bytes[] = {GM_SOUND_EVENT, static_cast<unsigned char>(word)};
		axBitMsg msg;
		msg.Init(bytes, static_cast<int>(sizeof(bytes)));
		msg.SetSize(static_cast<int>(sizeof(bytes)));
		gameLocalObject.ClientProcessReliableMessage(0, msg);
	}
	EXPECT_EQ(sounds.played, (std::vector<std::string>{"sound/feedback/three.wav"}));
	for (int now = 4016; now <= 7000; now += 16) {
		mpAnnouncer.PlayDue(&sounds, now);
	}
	EXPECT_EQ(sounds.played, (std::vector<std::string>{"sound/feedback/three.wav", "sound/feedback/two.wav",
								 "sound/feedback/one.wav"}));
	gameLocal.isClient = false;
	gameLocal.gameSoundWorld = nullptr;
}

} // namespace
