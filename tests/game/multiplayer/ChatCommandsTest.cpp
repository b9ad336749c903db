// The chat and kick commands: usages, a client's chat and the server's kicks.
#include "tests/game/multiplayer/MpServerTest.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/ChatCommands.h"

namespace {

class ChatCommandsTest : public axMpServerTest {
protected:
	void TearDown() override {
		cvarSystem->SetCVarInteger("net_serverDedicated", 0);
		axMpServerTest::TearDown();
	}
	void Run(void (*command)(const axCmdArgs &), const char *line) {
		common->printed.clear();
		net.sent.clear();
		command(axCmdArgs(line, false));
	}
};

// Usages and refusals, word for word.
TEST_F(ChatCommandsTest, UsagesAndRefusals) {
	Players({{0, "Ann"}});
	const struct {
		void (*command)(const axCmdArgs &);
		const char *line;
		bool multiplayer;
		bool client;
		const char *printed;
	} cases[] = {
		{Cmd_Say_f, "say hi", false, false, "say can only be used in a multiplayer game\n"},
		{Cmd_SayTeam_f, "sayTeam hi", false, false, "sayTeam can only be used in a multiplayer game\n"},
		{Cmd_Say_f, "say", true, false, "usage: say <text>\n"},
		{Cmd_SayTeam_f, "sayTeam", true, true, "usage: sayTeam <text>\n"},
		{Cmd_GameKick_f, "gameKick Ann", false, false, "kick can only be used in a multiplayer game\n"},
		{Cmd_GameKick_f, "gameKick Ann", true, true, "You have no such power. This is a server command\n"},
		{Cmd_GameKick_f, "gameKick", true, false, "usage: kick <client nickname> or kick <client index>\n"},
		{Cmd_GameKick_f, "gameKick Zed", true, false,
			"Player 'Zed' not found\nusage: kick <client nickname> or kick <client index>\n"},
		{Cmd_Kill_f, "kill Zed", true, false, "Player 'Zed' not found\nkill <client nickname> or kill <client index>\n"},
	};
	for (const auto &c : cases) {
		gameLocal.isMultiplayer = c.multiplayer;
		gameLocal.isClient = c.client;
		gameLocal.isServer = !c.client;
		Run(c.command, c.line);
		EXPECT_EQ(common->printed, c.printed) << c.line;
		EXPECT_TRUE(net.sent.empty()) << c.line;
		EXPECT_TRUE(ran().empty()) << c.line;
	}
}

// A client sends its chat and its kill to the server; the text loses one
// trailing newline.
TEST_F(ChatCommandsTest, AClientSendsItsChatAndKill) {
	Players({{0, "Ann"}});
	gameLocal.isClient = true;
	gameLocal.isServer = false;
	gameLocal.localClientNum = 0;
	axCmdArgs line;
	line.AppendArg("sayTeam");
	line.AppendArg("hello\n");
	Cmd_SayTeam_f(line);
	ASSERT_EQ(net.sent.size(), 1u) << common->printed;
	EXPECT_EQ(net.sent[0].to, "server");
	EXPECT_EQ(std::string(net.sent[0].bytes.begin(), net.sent[0].bytes.end()), std::string("\x05" "Ann\0hello\0", 11));
	Run(Cmd_Kill_f, "kill");
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].bytes, std::vector<unsigned char>{GM_KILL});
	EXPECT_GT(PlayerAt(0)->health, 0);
	// A text longer than the message keeps what fits.
	Run(Cmd_Say_f, ("say " + std::string(1000, 'x')).c_str());
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].bytes.size(), 1u + 4u + 128u);
}

// A dedicated server speaks as "server"; a kick by name in any case and
// colour says so and runs the engine's kick of the number.
TEST_F(ChatCommandsTest, TheServerKicksByNameOrNumber) {
	Players({{0, "Ann"}, {1, "^2Bob"}});
	cvarSystem->SetCVarInteger("net_serverDedicated", 1);
	Run(Cmd_Say_f, "say hi there");
	EXPECT_EQ(SentStrings(GM_CHAT, 0), std::vector<std::string>{"server|hi there"});

	Run(Cmd_GameKick_f, "gameKick BOB");
	EXPECT_EQ(ran(), std::vector<std::string>{"kick 1"});
	EXPECT_EQ(SentStrings(GM_CHAT, 0), std::vector<std::string>{"server|kicking out client 1 '^2Bob^0'"});
	ran().clear();
	// A number outside the slots names client 0.
	Run(Cmd_GameKick_f, "gameKick 40");
	EXPECT_EQ(ran(), std::vector<std::string>{"kick 0"});
}

TEST_F(ChatCommandsTest, AddChatLineTakesTheLineLiterally) {
	Run(Cmd_AddChatLine_f, "addChatLine \"%s %d left\"");
	EXPECT_EQ(common->printed, "%s %d left\n");
}

} // namespace
