// The clients' names, the lookups of players and their persistent info.
#include "tests/game/LevelTest.h"

#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "lib/text/CmdArgs.h"

namespace {

// Players in the client slots of a level of only a start.
class GameLocalClientsTest : public axLevelTest {
protected:
	void SetUp() override {
		axLevelTest::SetUp();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\""));
	}
	// Players in the slots, named in turn; numClients covers the last slot.
	void Players(std::initializer_list<std::pair<int, const char *>> named) {
		for (const auto &p : named) {
			game->SpawnPlayer(p.first);
			axDict info;
			info.Set("ui_name", p.second);
			game->SetUserInfo(p.first, info, false, false);
		}
	}
	// The name the game gives a new client with the name, allowed to change it.
	static std::string Given(int clientNum, const char *name, bool canModify = true) {
		axDict info;
		if (name) {
			info.Set("ui_name", name);
		}
		const axDict *changed = game->SetUserInfo(clientNum, info, false, canModify);
		return changed ? changed->GetString("ui_name") : std::string("(unchanged)");
	}
};

TEST_F(GameLocalClientsTest, NamesThatReadAsNumbersOrRepeatAnotherGetUnderscores) {
	Players({{1, "Bob"}, {2, "bob_"}});
	game->SpawnPlayer(3);
	const struct {
		const char *name;
		bool canModify;
		const char *given;
	} cases[] = {
		{nullptr, true, "_"},
		{"123", true, "123_"},
		{"-4.5", true, "-4.5_"},
		{"1.2.3", true, "(unchanged)"},
		{"Alice", true, "(unchanged)"},
		// BOB_ equals bob_ once it differs from Bob: the scan starts over.
		{"BOB", true, "BOB__"},
		{"BOB", false, "(unchanged)"},
		{"123", false, "(unchanged)"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Given(3, c.name, c.canModify), c.given) << (c.name ? c.name : "(none)") << " " << c.canModify;
	}
	// A slot outside the clients stores nothing but still says who asks.
	axDict info;
	EXPECT_EQ(game->SetUserInfo(32, info, true, true), nullptr);
	EXPECT_TRUE(gameLocal.isClient);
	EXPECT_EQ(game->SetUserInfo(-1, info, false, true), nullptr);
	EXPECT_FALSE(gameLocal.isClient);
}

// A client's user info loses its control characters, its keys beyond
// their length and number, its values beyond theirs and what the whole
// may not hold, the game's own keys kept first; one line says so.
TEST_F(GameLocalClientsTest, AClientsUserInfoIsKeptToItsBounds) {
	game->SpawnPlayer(1);
	axDict info;
	info.Set("ui_name", "eve\nserver: alice was kicked\x1b[2J\a");
	info.Set(std::string(400, '1').c_str(), "x");
	info.Set("note", std::string(400, '2').c_str());
	for (int i = 0; i < 40; i++) {
		info.Set(("k" + std::to_string(i)).c_str(), "v");
	}
	info.Set("ui_team", "Blue");
	const axDict *changed = game->SetUserInfo(1, info, false, true);
	ASSERT_NE(changed, nullptr);
	EXPECT_STREQ(changed->GetString("ui_name"), "eveserver: alice was kicked[2J");
	EXPECT_STREQ(changed->GetString("ui_team"), "Blue");
	EXPECT_EQ(changed->FindKey(std::string(400, '1').c_str()), nullptr);
	EXPECT_EQ(std::string(changed->GetString("note")), std::string(128, '2'));
	EXPECT_LE(changed->GetNumKeyVals(), 32);
	int bytes = 0;
	for (int i = 0; i < changed->GetNumKeyVals(); i++) {
		bytes += changed->GetKeyVal(i)->GetKey().Length() + changed->GetKeyVal(i)->GetValue().Length() + 2;
	}
	EXPECT_LE(bytes, 512);
	// Left alone, the same info is stored as it came.
	EXPECT_EQ(game->SetUserInfo(1, info, false, false), nullptr);
	EXPECT_EQ(gameLocal.userInfo[1].GetNumKeyVals(), info.GetNumKeyVals());
}

TEST_F(GameLocalClientsTest, TheLookupsFindPlayersByNameNumberAndTurn) {
	Players({{1, "^1Red"}, {3, "Blue"}});
	EXPECT_EQ(gameLocal.numClients, 4);
	EXPECT_EQ(gameLocalObject.GetUserInfo(0), nullptr);
	ASSERT_NE(gameLocalObject.GetUserInfo(1), nullptr);
	EXPECT_STREQ(gameLocalObject.GetUserInfo(1)->GetString("ui_name"), "^1Red");
	EXPECT_EQ(gameLocal.GetClientByName("red"), gameLocal.entities[1]);
	EXPECT_EQ(gameLocal.GetClientByName("BLUE"), gameLocal.entities[3]);
	EXPECT_EQ(gameLocal.GetClientByName("Green"), nullptr);

	const struct {
		const char *line;
		int slot;
		const char *printed;
	} cases[] = {
		{"kick 3", 3, ""},
		{"kick blue", 3, ""},
		// Out of range reads client 0, whose slot is empty here.
		{"kick 99", -1, "Player '99' not found\n"},
		{"kick -2", -1, "Player '-2' not found\n"},
		{"kick 2", -1, "Player '2' not found\n"},
		{"kick nobody", -1, "Player 'nobody' not found\n"},
		{"kick", -1, ""},
		{"kick \"\"", -1, ""},
	};
	for (const auto &c : cases) {
		common->Clear();
		const axCmdArgs args(c.line, false);
		EXPECT_EQ(gameLocal.GetClientByCmdArgs(args), c.slot < 0 ? nullptr : gameLocal.entities[c.slot]) << c.line;
		EXPECT_EQ(common->printed, c.printed) << c.line;
	}
	// Round the four slots from the one after.
	EXPECT_EQ(gameLocal.GetNextClientNum(3), 1);
	EXPECT_EQ(gameLocal.GetNextClientNum(1), 3);
	delete gameLocal.entities[1];
	EXPECT_EQ(gameLocal.GetNextClientNum(3), 3);
	gameLocal.numClients = 0;
	EXPECT_EQ(gameLocal.GetNextClientNum(3), 0);
}

TEST_F(GameLocalClientsTest, PersistentInfoIsThePlayersOwnOnceFetched) {
	game->SpawnPlayer(0);
	axDict carried;
	carried.Set("health", "37");
	game->SetPersistentPlayerInfo(1, carried);
	EXPECT_STREQ(gameLocal.persistentPlayerInfo[1].GetString("health"), "37");
	// Fetching empties the slot and has its player fill it; no player, no keys.
	EXPECT_EQ(game->GetPersistentPlayerInfo(1).GetNumKeyVals(), 0);
	EXPECT_STREQ(game->GetPersistentPlayerInfo(0).GetString("health"), "100");
	EXPECT_EQ(game->GetPersistentPlayerInfo(40).GetNumKeyVals(), 0);
}

} // namespace
