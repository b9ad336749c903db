// The multiplayer HUD and scoreboard in each state of a match.
#include "tests/game/multiplayer/MpServerTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "renderer/material/Material.h"

namespace {

// A GUI that also keeps its activations, "on" and "off".
class axActivationGui : public axStateGui {
public:
	const char *Activate(bool activate, int) override {
		activations.push_back(activate ? "on" : "off");
		return "";
	}
	std::vector<std::string> activations;
};

class MultiplayerHudTest : public axMpServerTest {
protected:
	void SetUp() override {
		axMpServerTest::SetUp();
		// Each text names its key; the formatted ones show their argument.
		for (const char *key : {"#str_04251", "#str_07002", "#str_04252", "#str_04242", "#str_04243", "#str_04244",
				 "#str_04245", "#str_04246", "#str_04247", "#str_04248", "#str_06736", "#str_02376", "#str_04264",
				 "#str_01982", "#str_01983", "#str_07209", "#str_07003", "#str_07004", "#str_07005", "#str_07007"}) {
			common->LanguageDict().AddKeyVal(key, key + 5);
		}
		common->LanguageDict().AddKeyVal("#str_07006", "07006 %s");
		common->LanguageDict().AddKeyVal("#str_07008", "07008 %s");
		Players({{0, "Ann"}, {1, "Bob"}, {2, "Cy"}});
		for (int i = 0; i < 3; i++) {
			mp.clients[i].inGame = true;
			PlayerAt(i)->teamColor = axVec3(0.1f * static_cast<float>(i + 1), 0.5f, 0.25f);
		}
	}
	void TearDown() override {
		mp.scoreboardGui = nullptr;
		mp.matchState = axMultiplayerGame::INACTIVE;
		gameLocal.serverInfo.Clear();
		gameLocal.isClient = false;
		axMpServerTest::TearDown();
	}
	void Scores(int ann, int bob, int cy) {
		mp.clients[0].frags = ann;
		mp.clients[1].frags = bob;
		mp.clients[2].frags = cy;
	}
	void Info(const char *gameType, int fragLimit, int timeLimit) {
		gameLocal.serverInfo.Set("si_gameType", gameType);
		gameLocal.serverInfo.SetInt("si_fragLimit", fragLimit);
		gameLocal.serverInfo.SetInt("si_timeLimit", timeLimit);
	}
	// The scoreboard's line i as "name|score|tdm score|team score|wins|ping|rank".
	static std::string Line(const axStateGui &gui, int i) {
		std::string out;
		for (const char *field : {"player%i", "player%i_score", "player%i_tdm_score", "player%i_tdm_tscore",
				 "player%i_wins", "player%i_ping", "rank%i"}) {
			out += std::string(gui.state.GetString(axStr::FormatRotating(field, i), "-")) + "|";
		}
		out.pop_back();
		return out;
	}
	axMultiplayerGame &mp = gameLocal.mpGame;
};

// The HUD's match keys in each state: the warm-up word and note, the
// clock, and during the match the ranked places with the viewer's own.
TEST_F(MultiplayerHudTest, HudKeysFollowTheMatchState) {
	Info("braskDM", 10, 0);
	Scores(5, 7, 5);
	const struct {
		int state;
		bool ready;
		const char *warmup;
		const char *warmuptext;
		const char *timer;
		int rankSelf;
		const char *rank1;
		const char *score2;
		const char *rank4;
	} cases[] = {
		{axMultiplayerGame::WARMUP, false, "1", "07002", "04251", 0, "0", "", "0"},
		{axMultiplayerGame::WARMUP, true, "1", "04251", "04251", 0, "0", "", "0"},
		{axMultiplayerGame::SUDDENDEATH, false, "0", "-", "04252", 0, "0", "", "0"},
		{axMultiplayerGame::GAMEON, false, "0", "-", "0:05", 2, "1", "5", "0"},
		{axMultiplayerGame::GAMEREVIEW, false, "0", "-", "0:05", 0, "0", "", "0"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "state " << c.state << " ready " << c.ready);
		axStateGui hud;
		mp.matchState = c.state;
		mp.matchStartTime = 1000;
		gameLocal.time = 6000;
		PlayerAt(0)->readyToPlay = c.ready;
		mp.RankPlayers();
		mp.FillHud(PlayerAt(0), &hud);
		EXPECT_STREQ(hud.state.GetString("warmup"), c.warmup);
		EXPECT_STREQ(hud.state.GetString("warmuptext", "-"), c.warmuptext);
		EXPECT_STREQ(hud.state.GetString("timer"), c.timer);
		EXPECT_EQ(hud.state.GetInt("rank_self"), c.rankSelf);
		EXPECT_STREQ(hud.state.GetString("rank1"), c.rank1);
		EXPECT_STREQ(hud.state.GetString("player2_score"), c.score2);
		EXPECT_STREQ(hud.state.GetString("rank4"), c.rank4);
		EXPECT_STREQ(hud.state.GetString("rank5"), "0");
		EXPECT_STREQ(hud.state.GetString("vote"), "");
	}
	// During the match the places hold Bob (7), Ann and Cy (5 each), in
	// their own colours; the running vote shows with its counts.
	axStateGui hud;
	mp.matchState = axMultiplayerGame::GAMEON;
	mp.voteKind = axMultiplayerGame::VOTE_RESTART;
	mp.voteText = "restart";
	mp.yesVotes = 2.0f;
	mp.noVotes = 1.0f;
	mp.FillHud(PlayerAt(2), &hud);
	mp.voteKind = axMultiplayerGame::VOTE_NONE;
	EXPECT_EQ(hud.state.GetInt("player1_score"), 7);
	EXPECT_EQ(hud.state.GetInt("player3_score"), 5);
	EXPECT_EQ(hud.state.GetInt("rank_self"), 3);
	EXPECT_FLOAT_EQ(hud.state.GetFloat("rank1_color1"), 0.2f);
	EXPECT_FLOAT_EQ(hud.state.GetFloat("rank3_color3"), 0.25f);
	EXPECT_STREQ(hud.state.GetString("vote"), "restart (y: 2 n: 1)");
	// No HUD, nothing to fill.
	mp.FillHud(PlayerAt(0), nullptr);
}

// The clock: the countdown's seconds rounded up, then the time left of a
// limit or the time played without one, never below nothing.
TEST_F(MultiplayerHudTest, TheClockCountsDownOrUp) {
	const struct {
		int state;
		int timeLimit;
		int countdownEnd;
		int time;
		const char *text;
	} cases[] = {
		{axMultiplayerGame::COUNTDOWN, 0, 12500, 10000, "WMP 3"},
		{axMultiplayerGame::COUNTDOWN, 0, 11500, 10000, "WMP 2"},
		{axMultiplayerGame::COUNTDOWN, 0, 10001, 10000, "WMP 1"},
		{axMultiplayerGame::COUNTDOWN, 0, 10000, 10000, "WMP --"},
		{axMultiplayerGame::GAMEON, 10, 0, 61000, "8:59"},
		{axMultiplayerGame::GAMEON, 0, 0, 61000, "1:01"},
		{axMultiplayerGame::GAMEON, 1, 0, 70000, "0:00"},
		{axMultiplayerGame::GAMEREVIEW, 0, 0, 3600000, "60:00"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		Info("braskDM", 10, c.timeLimit);
		mp.matchState = c.state;
		mp.matchStartTime = 0;
		mp.countdownEndTime = c.countdownEnd;
		gameLocal.time = c.time;
		gameLocal.realClientTime = c.time;
		EXPECT_STREQ(mp.ClockText(), c.text);
	}
}

// The scoreboard's lines: ranked players first with clamped scores, then
// the others with a status word; short boards clear the lines up to four.
TEST_F(MultiplayerHudTest, TheScoreboardListsRankedThenTheRest) {
	game->SpawnPlayer(3);
	mp.clients[3].inGame = false;
	mp.clients[0].wins = 250;
	mp.clients[1].ping = 48;
	PlayerAt(2)->spectateRequested = true;
	PlayerAt(2)->spectating = true;
	Info("braskDM", 10, 0);
	Scores(250, -300, 0);
	mp.matchState = axMultiplayerGame::GAMEON;
	mp.RankPlayers();
	axStateGui board;
	board.state.Set("player5", "stale");
	mp.FillScoreboard(&board, PlayerAt(1));
	EXPECT_STREQ(board.state.GetString("scoretext"), "04243");
	EXPECT_EQ(Line(board, 1), "Ann|100|||100|0|1");
	EXPECT_EQ(Line(board, 2), "Bob|-100|||0|48|1");
	EXPECT_EQ(Line(board, 3), "Cy|04246||||0|0");
	EXPECT_EQ(Line(board, 4), "04244|04245||||0|0");
	EXPECT_EQ(board.state.GetInt("rank_self"), 2);
	EXPECT_FLOAT_EQ(board.state.GetFloat("rank2_color1"), 0.2f);
	EXPECT_STREQ(board.state.GetString("player5"), "stale");
	EXPECT_STREQ(board.state.GetString("gameinfo"), "02376: braskDM");
	EXPECT_STREQ(board.state.GetString("livesinfo"), "01982: 10");
	EXPECT_STREQ(board.state.GetString("timeinfo"), "07209");

	// Two players in team deathmatch: the team's total beside the frags,
	// and the lines after them cleared up to four.
	gameLocal.gameType = GAMETYPE_TEAM_DM;
	Info("Team DM", 5, 15);
	mp.clients[0].teamFrags = 3;
	mp.clients[1].teamFrags = -2;
	PlayerAt(1)->team = 1;
	axStateGui teams;
	mp.FillScoreboard(&teams, PlayerAt(0));
	EXPECT_EQ(Line(teams, 1), "Ann||100|/ 3|100|0|1");
	EXPECT_EQ(Line(teams, 2), "Bob||-100|/ -2|0|48|1");
	EXPECT_STREQ(teams.state.GetString("timeinfo"), "01983: 15");
}

// A client holds the others' user info before their players reach it in a
// snapshot, and its own user info before its own player: a spectator's
// player takes its wish as it spawns there, so the spectator's own board
// lists it as a spectator and its HUD gives it no place.
TEST_F(MultiplayerHudTest, AClientsSpectatorIsNotRankedOnItsOwnBoard) {
	gameLocal.isServer = false;
	gameLocal.isClient = true;
	gameLocal.localClientNum = 3;
	Info("braskDM", 10, 0);
	gameLocal.serverInfo.SetBool("si_spectators", true);
	axDict info;
	info.Set("ui_name", "Dee");
	info.Set("ui_spectate", "Spectate");
	game->SetUserInfo(3, info, true, false);
	game->SpawnPlayer(3);
	axPlayer *const dee = PlayerAt(3);
	ASSERT_NE(dee, nullptr);
	EXPECT_TRUE(dee->spectateRequested);
	Scores(5, 7, 5);
	for (int i = 0; i < 4; i++) {
		mp.clients[i].inGame = true;
	}
	mp.matchState = axMultiplayerGame::GAMEON;
	mp.RankPlayers();
	ASSERT_EQ(mp.rankedCount, 3);
	axStateGui board;
	mp.FillScoreboard(&board, dee);
	EXPECT_EQ(Line(board, 4), "Dee|04246||||0|0");
	EXPECT_EQ(board.state.GetInt("rank_self"), 4);
	axStateGui hud;
	hud.state.SetInt("rank_self", 9);
	mp.FillHud(dee, &hud);
	EXPECT_EQ(hud.state.GetInt("rank_self"), 0);
	EXPECT_EQ(hud.state.GetInt("rank4"), 0);
}

// In warm-up no ranked lines: the playing players with their ready word,
// then the spectators. In last man a player out of lives says so, is not
// ranked, and the lives are the match's.
TEST_F(MultiplayerHudTest, WarmUpAndLastManStatusLines) {
	Info("braskDM", 10, 0);
	PlayerAt(0)->spectating = true;
	PlayerAt(2)->readyForced = true;
	mp.matchState = axMultiplayerGame::WARMUP;
	axStateGui board;
	mp.FillScoreboard(&board, PlayerAt(0));
	EXPECT_EQ(Line(board, 1), "Bob|04248||||0|1");
	EXPECT_EQ(Line(board, 2), "Cy|04247||||0|1");
	EXPECT_EQ(Line(board, 3), "Ann|04246||||0|0");
	EXPECT_EQ(Line(board, 4), "||||||0");
	EXPECT_EQ(board.state.GetInt("rank_self"), 3);

	gameLocal.gameType = GAMETYPE_LAST_MAN;
	Info("Last Man", 4, 0);
	PlayerAt(0)->spectating = false;
	Scores(2, axMultiplayerGame::LASTMAN_OUT_FRAGS, 1);
	mp.matchFragLimit = 3;
	mp.matchState = axMultiplayerGame::GAMEON;
	mp.RankPlayers();
	axStateGui lastMan;
	mp.FillScoreboard(&lastMan, PlayerAt(1));
	EXPECT_STREQ(lastMan.state.GetString("scoretext"), "04242");
	EXPECT_EQ(Line(lastMan, 1), "Ann|2|||0|0|1");
	EXPECT_EQ(Line(lastMan, 2), "Cy|1|||0|0|1");
	EXPECT_EQ(Line(lastMan, 3), "Bob|06736||||0|1");
	EXPECT_EQ(lastMan.state.GetInt("rank_self"), 3);
	EXPECT_STREQ(lastMan.state.GetString("livesinfo"), "04264: 3");
	mp.matchState = axMultiplayerGame::WARMUP;
	mp.FillScoreboard(&lastMan, PlayerAt(1));
	EXPECT_STREQ(lastMan.state.GetString("livesinfo"), "04264: 4");
}

// The scoreboard shows while the key is held or the match is reviewed,
// activated once when it comes and once when it goes.
TEST_F(MultiplayerHudTest, TheScoreboardComesAndGoesOnce) {
	axActivationGui board;
	mp.scoreboardGui = &board;
	mp.matchState = axMultiplayerGame::GAMEON;
	mp.RankPlayers();
	axPlayer *ann = PlayerAt(0);
	for (bool held : {true, true, true, false, false}) {
		ann->scoreboardOpen = held;
		mp.ShowScoreboard(ann);
	}
	mp.matchState = axMultiplayerGame::GAMEREVIEW;
	mp.ShowScoreboard(ann);
	mp.ShowScoreboard(ann);
	EXPECT_EQ(board.activations, (std::vector<std::string>{"on", "off", "on"}));
	EXPECT_TRUE(mp.clients[0].scoreboardShown);
	EXPECT_FALSE(mp.clients[1].scoreboardShown);
}

// A spectator's two lines by game type, its wish to spectate, its place in
// the tourney line and whom it follows.
TEST_F(MultiplayerHudTest, SpectatorTextsTellTheLineAndTheFollowed) {
	const struct {
		int type;
		bool wantsToSpectate;
		int line;
		int followed;
		const char *first;
		const char *second;
	} cases[] = {
		{GAMETYPE_DEATHMATCH, true, 0, 2, "07008 Cy", ""},
		{GAMETYPE_DEATHMATCH, true, 0, 0, "04246", ""},
		{GAMETYPE_TOURNEY, false, 1, 2, "0424607004", "07008 Cy"},
		{GAMETYPE_TOURNEY, false, 0, 0, "0424607003", ""},
		{GAMETYPE_TOURNEY, false, 2, 0, "0424607005", ""},
		{GAMETYPE_TOURNEY, false, 4, 1, "0424607006 4", "07008 Bob"},
		{GAMETYPE_TOURNEY, true, 1, 1, "07008 Bob", ""},
		{GAMETYPE_LAST_MAN, false, 0, 1, "07007", "07008 Bob"},
		{GAMETYPE_LAST_MAN, true, 0, 0, "04246", ""},
	};
	axPlayer *ann = PlayerAt(0);
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.type << " line " << c.line << " follows " << c.followed);
		gameLocal.gameType = c.type;
		ann->spectateRequested = c.wantsToSpectate;
		ann->tournamentLine = c.line;
		ann->followedClient = c.followed;
		axStr first, second;
		axMultiplayerGame::SpectatorTexts(ann, first, second);
		EXPECT_STREQ(first.Text(), c.first);
		EXPECT_STREQ(second.Text(), c.second);
	}
}

// A new map's reset clears every line of the scoreboard and of the HUDs.
TEST_F(MultiplayerHudTest, ClearingTheLinesEmptiesBoardAndHuds) {
	axStateGui board;
	axStateGui hud;
	mp.scoreboardGui = &board;
	PlayerAt(1)->hud = &hud;
	for (int i = 1; i <= 32; i++) {
		board.state.Set(axStr::FormatRotating("player%i_wins", i), "9");
		board.state.SetInt(axStr::FormatRotating("rank%i", i), 1);
	}
	board.state.SetInt("rank_self", 4);
	hud.state.Set("player2", "Bob");
	hud.state.Set("player2_ready", "1");
	hud.state.SetInt("rank2", 1);
	mp.ClearGuiLines();
	PlayerAt(1)->hud = nullptr;
	EXPECT_STREQ(board.state.GetString("player32_wins"), "");
	EXPECT_STREQ(board.state.GetString("player1_status", "-"), "");
	EXPECT_EQ(board.state.GetInt("rank32"), 0);
	EXPECT_EQ(board.state.GetInt("rank_self"), 0);
	EXPECT_STREQ(hud.state.GetString("player2"), "");
	EXPECT_STREQ(hud.state.GetString("player2_ready"), "");
	EXPECT_EQ(hud.state.GetInt("rank2"), 0);
}

// A client silent for exactly the prediction limit is not lagged; one
// millisecond more is, and its mark beats the chat mark; the local player
// never carries one.
TEST_F(MultiplayerHudTest, TheLagMarkComesPastTheLimitAndBeatsTheChatMark) {
	axPlayer *bob = PlayerAt(1);
	const int limit = cvarSystem->GetCVarInteger("net_clientMaxPrediction");
	net.sinceLastPacket = limit;
	bob->CheckLagged();
	EXPECT_FALSE(bob->lagged);
	net.sinceLastPacket = limit + 1;
	bob->CheckLagged();
	EXPECT_TRUE(bob->lagged);

	// Ann's client looks on: the marks face her view.
	gameLocal.localClientNum = 0;
	PlayerAt(0)->ComputeRenderView();
	const axMat3 facing = PlayerAt(0)->GetRenderView()->viewAxis;
	bob->spawnArgs.Set("mtr_icon_lag", "textures/test/lag");
	bob->spawnArgs.Set("mtr_icon_chat", "textures/test/chat");
	const axVec3 above(10.0f, 20.0f, 90.0f);
	const struct {
		bool lagged;
		bool chatting;
		int type;
		const char *material;
	} cases[] = {
		{true, true, axPlayerIcon::ICON_LAG, "textures/test/lag"},
		{true, false, axPlayerIcon::ICON_LAG, "textures/test/lag"},
		{false, true, axPlayerIcon::ICON_CHAT, "textures/test/chat"},
		{false, false, axPlayerIcon::ICON_NONE, nullptr},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "lagged " << c.lagged << " chatting " << c.chatting);
		bob->lagged = c.lagged;
		bob->chatting = c.chatting;
		bob->playerIcon.DrawAt(bob, above);
		EXPECT_EQ(bob->playerIcon.iconType, c.type);
		EXPECT_EQ(bob->NeedsIcon(), c.type != axPlayerIcon::ICON_NONE);
		if (c.material) {
			ASSERT_NE(bob->playerIcon.renderEnt.overrideMaterial, nullptr);
			EXPECT_STREQ(bob->playerIcon.renderEnt.overrideMaterial->GetName(), c.material);
			EXPECT_TRUE(bob->playerIcon.renderEnt.axis == facing);
			EXPECT_TRUE(bob->playerIcon.renderEnt.origin == above);
			EXPECT_FLOAT_EQ(bob->playerIcon.renderEnt.shaderParms[8], 16.0f);
		}
	}
	// The local client's own player never carries one, however it lags.
	gameLocal.localClientNum = 1;
	bob->lagged = true;
	EXPECT_FALSE(bob->NeedsIcon());
	bob->playerIcon.DrawAt(bob, above);
	bob->UpdatePlayerIcons();
	EXPECT_EQ(bob->playerIcon.iconType, axPlayerIcon::ICON_NONE);
	gameLocal.localClientNum = -1;
}


// A team mate under the cross-hair shows his name in his colour until the
// aim leaves him; a hit shows who was hit, held while he is aimed at.
TEST_F(MultiplayerHudTest, TheAimNameShowsATeamMateAndWhoWasHit) {
	axStateGui hud("guis/mphud.gui");
	axPlayer *ann = PlayerAt(0);
	axUserInterface *const ownHud = ann->hud;
	ann->hud = &hud;
	gameLocal.localClientNum = 0;
	gameLocal.gameType = GAMETYPE_TEAM_DM;
	ann->team = PlayerAt(1)->team = 1;
	PlayerAt(2)->team = 0;
	PlayerAt(1)->teamColorIndex = 3;
	PlayerAt(2)->teamColorIndex = 1;
	const struct {
		int aim;
		bool mate;
	} aims[] = {{1, true}, {2, false}, {-1, false}};
	for (const auto &a : aims) {
		ann->lastAimClient = ann->aimClient;
		ann->aimClient = a.aim;
		ann->aimChangeTime = gameLocal.realClientTime;
		hud.events.clear();
		ann->UpdateHudFrame();
		EXPECT_EQ(ann->aimHighlight, a.mate) << a.aim;
		if (a.mate) {
			EXPECT_STREQ(hud.state.GetString("aim_text"), "Bob");
			EXPECT_FLOAT_EQ(hud.state.GetFloat("aim_color"), 3.0f);
			EXPECT_EQ(hud.events, std::vector<std::string>{"aim_flash"});
		}
	}
	// Bob's highlight faded when the aim went to Cy, who is no mate.
	const struct {
		int aim, lastAim;
		const char *name;
		std::vector<std::string> events;
		bool held;
	} hits[] = {{2, 1, "Cy", {"aim_flash"}, true}, {-1, 2, "Cy", {"aim_flash", "aim_fade"}, false}};
	for (const auto &h : hits) {
		ann->aimClient = h.aim;
		ann->lastAimClient = h.lastAim;
		hud.events.clear();
		ann->RegisterHit(gameLocal.time + 100);
		EXPECT_STREQ(hud.state.GetString("aim_text"), h.name) << h.aim;
		EXPECT_FLOAT_EQ(hud.state.GetFloat("aim_color"), 1.0f) << h.aim;
		EXPECT_EQ(hud.events, h.events) << h.aim;
		EXPECT_EQ(ann->aimHighlight, h.held) << h.aim;
	}
	ann->hud = ownHud;
	gameLocal.gameType = 0;
	gameLocal.localClientNum = -1;
}

// A listen server's own player draws the network HUD, as a client's own
// does; the other players carry no GUIs.
TEST_F(axMpServerTest, OnlyTheLocalClientsPlayerCarriesTheNetworkHud) {
	axStateGuiManager guis;
	axUserInterfaceManager *const saved = uiManager;
	uiManager = &guis;
	gameLocal.localClientNum = 0;
	Players({{0, "Ann"}, {1, "Bob"}});
	ASSERT_NE(PlayerAt(0)->hud, nullptr);
	EXPECT_STREQ(PlayerAt(0)->hud->Name(), "guis/mphud.gui");
	EXPECT_EQ(PlayerAt(1)->hud, nullptr);
	EXPECT_EQ(PlayerAt(1)->cursorGui, nullptr);
	EXPECT_EQ(PlayerAt(1)->pdaGui, nullptr);
	// The players go before the GUIs they hold.
	game->ServerClientDisconnect(0);
	game->ServerClientDisconnect(1);
	uiManager = saved;
	gameLocal.localClientNum = -1;
}

} // namespace
