// Multiplayer chat: who speaks, who hears, the fading ring and voice phrases.
#include "tests/game/multiplayer/MpServerTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"

namespace {

class MultiplayerChatTest : public axMpServerTest {
protected:
	void TearDown() override {
		g_spectatorChat.SetBool(false);
		gameLocal.mpGame.matchState = axMultiplayerGame::INACTIVE;
		axMpServerTest::TearDown();
	}
	static std::vector<unsigned char> Chat(bool team, const char *name, const std::string &text) {
		return Message(team ? GM_TEAM_CHAT : GM_CHAT, [&](axBitMsg &msg) {
			msg.WriteString(name);
			msg.WriteString(text.c_str(), -1, false);
		});
	}
	axMultiplayerGame &mp = gameLocal.mpGame;
};

// A client's chat goes out under its own name, whatever the message says:
// no client speaks as another. A long text keeps its first 127 characters.
TEST_F(MultiplayerChatTest, AClientSpeaksUnderItsOwnNameOnly) {
	Players({{0, "Ann"}, {1, "Bob"}});
	FromClient(1, Chat(false, "Ann", "hello"));
	EXPECT_EQ(SentStrings(GM_CHAT, 0), std::vector<std::string>{"Bob|hello"});
	EXPECT_NE(common->printed.find("client 1: chat under the name 'Ann' - sent as 'Bob'\n"), std::string::npos);
	EXPECT_NE(common->printed.find("Bob^0: hello\n"), std::string::npos);

	net.sent.clear();
	FromClient(1, Chat(false, std::string(3000, 'n').c_str(), std::string(5000, 'x')));
	EXPECT_EQ(SentStrings(GM_CHAT, 0), std::vector<std::string>{"Bob|" + std::string(127, 'x')});
	// A message cut short is a bad one: no line, not even an empty one.
	const std::vector<std::vector<unsigned char>> cut = {
		Message(GM_CHAT, [](axBitMsg &) {}),
		Message(GM_TEAM_CHAT, [](axBitMsg &msg) { msg.WriteString("Bob"); }),
		Message(GM_CHAT, [](axBitMsg &msg) {
			msg.WriteString("Bob");
			msg.WriteData("hi", 2);
		}),
	};
	for (const std::vector<unsigned char> &message : cut) {
		net.sent.clear();
		common->Clear();
		FromClient(1, message);
		EXPECT_TRUE(SentTo(GM_CHAT).empty());
		EXPECT_TRUE(SentTo(GM_TEAM_CHAT).empty());
		EXPECT_EQ(common->printed, "client 1: bad message: chat cut short\n");
	}
	// From a slot without a player nothing is said.
	net.sent.clear();
	FromClient(5, Chat(false, "Ann", "boo"));
	EXPECT_TRUE(SentTo(GM_CHAT).empty());
}

// Who hears a line: everyone, the spectators or the sender's team, by the
// sender, the kind of chat, the match state and g_spectatorChat.
TEST_F(MultiplayerChatTest, LinesReachEveryoneTheSpectatorsOrTheTeam) {
	Players({{0, "Ann"}, {1, "Bob"}, {2, "Cy"}, {3, "Dee"}});
	PlayerAt(0)->team = 0;
	PlayerAt(1)->team = 1;
	PlayerAt(1)->spectating = true;
	PlayerAt(2)->team = 1;
	PlayerAt(3)->team = 0;
	PlayerAt(3)->spectating = true;
	const struct {
		int sender;
		bool team;
		int state;
		bool spectatorChat;
		std::vector<std::string> to;
		const char *shown;
	} cases[] = {
		{0, false, axMultiplayerGame::GAMEON, false, {"all"}, "Ann"},
		{0, true, axMultiplayerGame::GAMEON, false, {"client 0", "client 3"}, "(team) Ann"},
		{2, true, axMultiplayerGame::WARMUP, false, {"client 1", "client 2"}, "(team) Cy"},
		{1, false, axMultiplayerGame::GAMEON, false, {"client 1", "client 3"}, "(spectating) Bob"},
		{1, false, axMultiplayerGame::SUDDENDEATH, false, {"client 1", "client 3"}, "(spectating) Bob"},
		{1, false, axMultiplayerGame::WARMUP, false, {"all"}, "(spectating) Bob"},
		{1, false, axMultiplayerGame::GAMEON, true, {"all"}, "(spectating) Bob"},
		{1, true, axMultiplayerGame::WARMUP, true, {"client 1", "client 3"}, "(spectating) Bob"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.sender << " team " << c.team << " state " << c.state);
		mp.matchState = c.state;
		g_spectatorChat.SetBool(c.spectatorChat);
		net.sent.clear();
		FromClient(c.sender, Chat(c.team, "", "hi"));
		EXPECT_EQ(SentTo(GM_CHAT), c.to);
		ASSERT_FALSE(SentStrings(GM_CHAT, 0).empty());
		EXPECT_EQ(SentStrings(GM_CHAT, 0)[0], std::string(c.shown) + "|hi");
	}
}

// Six lines keep the newest five; with nothing new each line loses one
// step of strength every 400 ms and is gone after its seventh.
TEST_F(MultiplayerChatTest, TheRingKeepsFiveLinesThatFadeInSevenSteps) {
	axStateGui gui;
	mp.chatGui = &gui;
	mp.Reset();
	mp.chatGui = &gui;
	gameLocal.time = 0;
	for (int i = 1; i <= 6; i++) {
		mp.AddChatLine("line %d", i);
	}
	mp.UpdateChatGui();
	EXPECT_STREQ(gui.state.GetString("chat0"), "line 2");
	EXPECT_STREQ(gui.state.GetString("chat4"), "line 6");
	EXPECT_EQ(gui.state.GetInt("alpha0"), 4);
	int steps = 0;
	while (mp.chatCount > 0 && steps < 20) {
		gameLocal.time += 401;
		mp.UpdateChatGui();
		steps++;
	}
	EXPECT_EQ(steps, 7);
	EXPECT_STREQ(gui.state.GetString("chat0"), "");
	mp.chatGui = nullptr;
}

// A throttled setting changed again within its pause is set back and the
// seconds left are told; past the pause the change goes through.
TEST_F(MultiplayerChatTest, SettingsChangedTooQuicklyAreSetBack) {
	common->LanguageDict().AddKeyVal("#str_04299", "wait %s %d");
	common->LanguageDict().AddKeyVal("#str_01991", "team");
	gameLocal.isServer = false;
	gameLocal.isClient = true;
	gameLocal.localClientNum = 0;
	const struct {
		int realTime;
		const char *wanted;
		const char *result;
		const char *told;
	} cases[] = {
		{1000, "Blue", "Blue", ""},
		{2000, "Red", "Blue", "wait team 5\n"},
		{5999, "Red", "Blue", "wait team 1\n"},
		{6000, "Red", "Red", ""},
	};
	gameLocal.userInfo[0].Set("ui_team", "Red");
	gameLocal.userInfo[0].Set("ui_spectate", cvarSystem->GetCVarString("ui_spectate"));
	gameLocal.userInfo[0].Set("ui_ready", cvarSystem->GetCVarString("ui_ready"));
	for (const auto &c : cases) {
		gameLocal.realClientTime = c.realTime;
		gameLocal.time = c.realTime;
		cvarSystem->SetCVarString("ui_team", c.wanted);
		common->printed.clear();
		mp.ThrottleUserInfo();
		EXPECT_STREQ(cvarSystem->GetCVarString("ui_team"), c.result) << c.realTime;
		EXPECT_EQ(common->printed, c.told) << c.realTime;
		gameLocal.userInfo[0].Set("ui_team", cvarSystem->GetCVarString("ui_team"));
	}
	cvarSystem->SetCVarString("ui_team", "Red");
	gameLocal.realClientTime = 0;
}

// Voice chat: the phrase by its shader; unknown phrases, spectators and
// numbers beyond the list say nothing.
TEST_F(MultiplayerChatTest, VoicePhrasesByNumberAndRefusals) {
	Players({{0, "Ann"}, {1, "Bob"}});
	PlayerAt(1)->spectating = true;
	mp.matchState = axMultiplayerGame::WARMUP;
	common->printed.clear();
	for (int index : {-1, 3, 1 << 30}) {
		mp.ProcessVoiceChat(0, false, index);
		EXPECT_TRUE(SentTo(GM_CHAT).empty()) << index;
	}
	EXPECT_NE(common->printed.find("ProcessVoiceChat: unknown chat index 1073741824\n"), std::string::npos);
	mp.ProcessVoiceChat(1, false, 0);
	EXPECT_TRUE(SentTo(GM_CHAT).empty());
	axCmdArgs args("clientVoiceChat", false);
	common->printed.clear();
	mp.VoiceChatCommand(args, false);
	EXPECT_EQ(common->printed, "clientVoiceChat: bad args\n");
	gameLocal.isMultiplayer = false;
	common->printed.clear();
	mp.VoiceChatCommand(args, false);
	EXPECT_EQ(common->printed, "clientVoiceChat: only valid in multiplayer\n");
}

} // namespace
