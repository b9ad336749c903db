// Multiplayer votes: majorities, deadlines, refusals and what passed votes run.
#include <cctype>
#include <string>
#include <vector>

#include "tests/game/multiplayer/MpServerTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "tests/support/ShippedData.h"

namespace {

class MultiplayerVoteTest : public axMpServerTest {
protected:
	void SetUp() override {
		axMpServerTest::SetUp();
		g_voteFlags.SetInteger(0);
		savedMap = si_map.GetString();
		si_gameType.SetString("braskDM");
		si_map.SetString("test");
		// The server's settings as the game took them.
		gameLocal.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	}
	void TearDown() override {
		g_voteFlags.SetInteger(0);
		si_fragLimit.SetInteger(10);
		si_gameType.SetString("singleplayer");
		si_map.SetString(savedMap.c_str());
		fs.maps.clear();
		axMpServerTest::TearDown();
	}
	std::vector<unsigned char> Call(int kind, const char *argument) {
		return Message(GM_CALL_VOTE, [&](axBitMsg &msg) {
			msg.WriteByte(kind);
			msg.WriteString(argument);
		});
	}
	std::vector<unsigned char> Cast(bool yes) {
		return Message(GM_CAST_VOTE, [&](axBitMsg &msg) { msg.WriteByte(yes ? 1 : 0); });
	}
	// Rules frames until the game time passes the time,
	// and the commands appended run.
	void RunUntil(int time) {
		while (gameLocal.time <= time) {
			gameLocal.time += 16;
			gameLocal.mpGame.TallyVotes();
		}
		cmdSystem->ExecuteCommandBuffer();
	}
	// A map declaration of the name, with its level file when on disk.
	void DeclareMap(const std::string &name, bool onDisk) {
		axDict decl;
		decl.Set("path", name.c_str());
		decl.Set("name", name.c_str());
		fs.maps.push_back(decl);
		if (onDisk) {
			fs.AddFile("maps/" + name + ".map", "Version 2\n");
		}
	}
	axMultiplayerGame &mp = gameLocal.mpGame;
	std::string savedMap;
};

// The lone caller's yes is a majority at once; the vote is carried out
// two seconds later and the server says so to everyone.
TEST_F(MultiplayerVoteTest, ALoneCallerPassesAtOnceAndTheVoteRunsTwoSecondsLater) {
	Players({{0, "Ann"}});
	gameLocal.time = 1000;
	FromClient(0, Call(axMultiplayerGame::VOTE_FRAGLIMIT, "20"));
	ASSERT_EQ(mp.voteKind, axMultiplayerGame::VOTE_FRAGLIMIT);
	EXPECT_EQ(SentTo(GM_START_VOTE), std::vector<std::string>{"all"});
	mp.TallyVotes();
	EXPECT_EQ(mp.voteExecuteTime, 3000);
	RunUntil(2990);
	EXPECT_EQ(si_fragLimit.GetInteger(), 10);
	RunUntil(3000);
	EXPECT_EQ(si_fragLimit.GetInteger(), 20);
	EXPECT_EQ(ran(), std::vector<std::string>{"rescanSI"});
	EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NONE);
	// Counts, passed, carried out.
	EXPECT_EQ(SentTo(GM_UPDATE_VOTE).size(), 2u);
}

// Two voters: the caller's yes is half, not a majority; the other's no
// fails it at once; an unanswered vote fails past its 20 seconds; a yes
// from a third of three passes it.
TEST_F(MultiplayerVoteTest, MajoritiesHalvesAndTheDeadlineDecide) {
	const struct {
		int players;
		int answers;  // clients 1.. answer in turn: >0 yes, <0 no
		bool waitPastDeadline;
		int status;   // the last GM_UPDATE_VOTE status
	} cases[] = {
		{2, 0, false, -1},
		{2, -1, false, axMultiplayerGame::VOTE_FAILED},
		{2, 0, true, axMultiplayerGame::VOTE_FAILED},
		{3, 1, false, axMultiplayerGame::VOTE_PASSED},
		{3, -1, false, -1},
	};
	Players({{0, "Ann"}, {1, "Bob"}, {2, "Cy"}});
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.players << " players, answer " << c.answers);
		mp.Clear();
		net.sent.clear();
		gameLocal.numClients = c.players;
		gameLocal.time = 1000;
		FromClient(0, Call(axMultiplayerGame::VOTE_RESTART, ""));
		ASSERT_EQ(mp.voteKind, axMultiplayerGame::VOTE_RESTART);
		if (c.answers) {
			FromClient(1, Cast(c.answers > 0));
		}
		if (c.waitPastDeadline) {
			RunUntil(1000 + 20000);
		} else {
			mp.TallyVotes();
		}
		int status = -1;
		for (const auto &sent : net.sent) {
			if (sent.bytes[0] == GM_UPDATE_VOTE && sent.bytes[1] != axMultiplayerGame::VOTE_UPDATE) {
				status = sent.bytes[1];
			}
		}
		EXPECT_EQ(status, c.status);
	}
	gameLocal.numClients = 3;
}

// Every call the server refuses: the caller alone is told, the line is
// printed, and no vote starts.
TEST_F(MultiplayerVoteTest, BadCallsAreRefusedToTheCallerAndPrinted) {
	Players({{0, "Ann"}, {1, "Bob"}, {3, "Dee"}});
	gameLocal.localClientNum = 3;
	const struct {
		int kind;
		const char *argument;
		const char *printed;
	} cases[] = {
		{axMultiplayerGame::VOTE_FRAGLIMIT, "150", "client 1: fraglimit value out of range for vote: 150\n"},
		{axMultiplayerGame::VOTE_FRAGLIMIT, "0", "client 1: fraglimit value out of range for vote: 0\n"},
		{axMultiplayerGame::VOTE_FRAGLIMIT, "12abc", "client 1: fraglimit value out of range for vote: 12abc\n"},
		{axMultiplayerGame::VOTE_FRAGLIMIT, "10", "client 1: already at the voted Frag Limit\n"},
		{axMultiplayerGame::VOTE_TIMELIMIT, "61", "client 1: timelimit value out of range for vote: 61\n"},
		{axMultiplayerGame::VOTE_TIMELIMIT, "-1", "client 1: timelimit value out of range for vote: -1\n"},
		{axMultiplayerGame::VOTE_TIMELIMIT, "10", "client 1: already at the voted Time Limit\n"},
		{axMultiplayerGame::VOTE_GAMETYPE, "BRASKDM", "client 1: already at the voted Game Type\n"},
		{axMultiplayerGame::VOTE_GAMETYPE, "quit; rcon", "client 1: no game type named 'quit; rcon' - vote refused\n"},
		{axMultiplayerGame::VOTE_KICK, "3", "client 1: called kick for the server host\n"},
		{axMultiplayerGame::VOTE_KICK, "-1", "client 1: kick vote for client '-1', which holds no player - refused\n"},
		{axMultiplayerGame::VOTE_KICK, "40", "client 1: kick vote for client '40', which holds no player - refused\n"},
		{axMultiplayerGame::VOTE_KICK, "2", "client 1: kick vote for client '2', which holds no player - refused\n"},
		{axMultiplayerGame::VOTE_KICK, "0; quit", "client 1: kick vote for client '0; quit', which holds no player - refused\n"},
		{axMultiplayerGame::VOTE_MAP, "test", "client 1: already running the voted map: test\n"},
		{axMultiplayerGame::VOTE_MAP, "../../etc/passwd", "client 1: map not found: ../../etc/passwd\n"},
		{axMultiplayerGame::VOTE_MAP, "maps/none.map", "client 1: map not found: maps/none.map\n"},
		{axMultiplayerGame::VOTE_MAP, "maps/arena", "client 1: map not found: maps/arena\n"},
		{axMultiplayerGame::VOTE_MAP, "arena.map", "client 1: map not found: arena.map\n"},
		{axMultiplayerGame::VOTE_MAP, "../maps/arena", "client 1: map not found: ../maps/arena\n"},
		{axMultiplayerGame::VOTE_MAP, "ghost", "client 1: map not found: ghost\n"},
		{8, "", "client 1: unknown vote index 8\n"},
		{255, "", "client 1: unknown vote index 255\n"},
	};
	// The arena is declared and on disk; the ghost is declared only.
	DeclareMap("arena", true);
	DeclareMap("ghost", false);
	for (const auto &c : cases) {
		common->printed.clear();
		net.sent.clear();
		FromClient(1, Call(c.kind, c.argument));
		EXPECT_EQ(common->printed, c.printed) << c.kind << " " << c.argument;
		EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NONE);
		EXPECT_EQ(SentTo(GM_CHAT), std::vector<std::string>{"client 1"}) << c.kind << " " << c.argument;
		EXPECT_TRUE(SentTo(GM_START_VOTE).empty());
	}
	// A kind the server forbids is not started, and nothing is sent for it.
	g_voteFlags.SetInteger(1 << axMultiplayerGame::VOTE_RESTART);
	net.sent.clear();
	FromClient(1, Call(axMultiplayerGame::VOTE_RESTART, ""));
	EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NONE);
	EXPECT_TRUE(net.sent.empty());
	// A slot without a player calls nothing.
	FromClient(2, Call(axMultiplayerGame::VOTE_NEXTMAP, ""));
	EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NONE);
}

// A second call while one runs is refused and changes nothing; answers
// from a client that answered already or from no vote are refused.
TEST_F(MultiplayerVoteTest, OneVoteAtATimeAndOneAnswerEach) {
	Players({{0, "Ann"}, {1, "Bob"}, {2, "Cy"}});
	FromClient(0, Call(axMultiplayerGame::VOTE_NEXTMAP, ""));
	ASSERT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NEXTMAP);
	common->printed.clear();
	FromClient(1, Call(axMultiplayerGame::VOTE_RESTART, ""));
	EXPECT_EQ(common->printed, "client 1: called vote while voting already in progress - ignored\n");
	EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_NEXTMAP);
	common->printed.clear();
	FromClient(0, Cast(false));
	EXPECT_EQ(common->printed, "client 0: cast vote - vote 2 != PLAYER_VOTE_WAIT\n");
	EXPECT_EQ(mp.noVotes, 0.0f);
	FromClient(1, Cast(true));
	EXPECT_EQ(mp.yesVotes, 2.0f);
	mp.TallyVotes();
	RunUntil(gameLocal.time + 2000);
	EXPECT_EQ(ran(), std::vector<std::string>{"serverNextMap"});
	common->printed.clear();
	FromClient(1, Cast(true));
	EXPECT_EQ(common->printed, "client 1: cast vote while no vote in progress\n");
}

// A kick vote runs the fixed kick of the number; a game-type vote by
// number or by name asks for that type; a map vote sets the declared path.
TEST_F(MultiplayerVoteTest, PassedVotesRunOnlyTheirFixedCommands) {
	Players({{0, "Ann"}, {2, "Cy%s"}});
	gameLocal.numClients = 3;
	common->LanguageDict().AddKeyVal("#str_04279", "%s called a vote");
	FromClient(0, Call(axMultiplayerGame::VOTE_KICK, "2"));
	ASSERT_EQ(mp.voteArgument, axStr("2"));
	FromClient(2, Cast(true));
	mp.TallyVotes();
	RunUntil(gameLocal.time + 2000);
	EXPECT_EQ(ran(), std::vector<std::string>{"kick 2"});

	const struct {
		const char *argument;
		const char *type;
	} types[] = {{"2", "Team DM"}, {"team dm", "Team DM"}, {"3", "Last Man"}};
	for (const auto &t : types) {
		mp.Clear();
		FromClient(0, Call(axMultiplayerGame::VOTE_GAMETYPE, t.argument));
		EXPECT_EQ(mp.voteArgument, axStr(t.type)) << t.argument;
	}
	// The caller's name is shown as it is: its percent sign is no format.
	mp.Clear();
	common->printed.clear();
	FromClient(2, Call(axMultiplayerGame::VOTE_NEXTMAP, ""));
	EXPECT_NE(common->printed.find("Cy%s called a vote\n"), std::string::npos) << common->printed;
}

// The shipped maps are voted by their declarations' names, which name the
// level under "maps/" as the server loads it; the vote carries the name as
// declared, whatever its case.
TEST_F(MultiplayerVoteTest, TheShippedMapsAreVotedByTheirDeclaredNames) {
	Players({{0, "Ann"}, {1, "Bob"}});
	const std::vector<std::string> names = NamesAfter(ShippedSourceFile("def/maps.def"), "mapDef ", " \t{");
	ASSERT_FALSE(names.empty());
	for (const std::string &name : names) {
		// Each shipped level has its script beside it; a stand-in takes the
		// level's place here.
		EXPECT_FALSE(ShippedSourceFile("maps/" + name + ".script").empty()) << "no level maps/" << name;
		DeclareMap(name, true);
	}
	si_map.SetString("elsewhere");
	gameLocal.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	for (const std::string &name : names) {
		SCOPED_TRACE(name);
		mp.Clear();
		common->printed.clear();
		std::string upper = name;
		for (char &c : upper) {
			c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
		}
		FromClient(1, Call(axMultiplayerGame::VOTE_MAP, upper.c_str()));
		EXPECT_EQ(mp.voteKind, axMultiplayerGame::VOTE_MAP) << common->printed;
		EXPECT_EQ(std::string(mp.voteArgument.Text()), name);
	}
}

} // namespace
