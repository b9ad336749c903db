// Game errors raised while an entity spawns, from a level's entities, its
// navigation or the console: each is printed, drops the level with what it
// held once, and the next level starts.

#include "tests/game/VornLevelTest.h"

#include <functional>
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/script/Script_Thread.h"

namespace {

using SpawnErrorTest = axVornLevelTest;

// The navigation's box with its corners swapped. (A box that is not numbers
// is refused as the navigation loads, before any monster spawns.)
void InvertBox(std::string &text) {
	const std::string human = "(-16 -16 0)-(16 16 72)";
	const size_t at = text.find(human);
	ASSERT_NE(at, std::string::npos);
	text.replace(at, human.size(), "(16 16 72)-(-16 -16 0)");
}

TEST_F(SpawnErrorTest, AnErrorInASpawnDropsTheLevelOnceAndTheNextStarts) {
	const struct {
		std::vector<vornLevelEntity_t> ents;
		bool navigation;
		std::function<void(std::string &)> edit;
		// Typed at the console of the level once it runs.
		const char *command;
		const char *error;
	} cases[] = {
		{{}, false, nullptr, "spawn worldspawn", "Error: file maps/case0.script, line 1: main redeclared\n\n"},
		{{}, false, nullptr, "spawn player_vornmarine",
			"entityNum > MAX_CLIENTS for player.  Player may only be spawned with a client."},
		{{{"worldspawn", "", "", "", {{"call", "nothing"}}}}, false, nullptr, nullptr,
			"Function 'nothing' not found in script for 'call' key on worldspawn"},
		{{{"light", "lamp", "0 0 100", "0", {{"levels", "-3"}}}}, false, nullptr, nullptr,
			"Invalid light level set on entity #34(lamp)"},
		{{{"light", "lamp", "0 0 100", "0", {{"health", "5"}}}}, false, nullptr, nullptr,
			"Breakable light without a model set on entity #34(lamp)"},
		{{{"monster_vorn", "vorn1", "100 -150 0", "180", {{"maxs", "24 24 80"}}}}, true, nullptr, nullptr,
			"vorn1 cannot use use_aas aas48\n"},
		{{{"monster_vorn", "vorn1", "100 -150 0", "180"}}, true, InvertBox, nullptr, "vorn1 cannot use use_aas aas48\n"},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string what = c.command ? c.command : c.ents[0].classname;
		// Each level of its own: its navigation is read afresh.
		level = "maps/case" + std::to_string(n++);
		// The level's own script, which a second world compiles again.
		fs.AddFile(level + ".script", "void main() {}\n");
		WriteLevel(c.ents, c.navigation, c.edit);
		common->Clear();
		try {
			StartLevel();
			game->SpawnPlayer(0);
			RunUntil(gameLocal.time + 50);
			if (c.command) {
				cmdSystem->BufferCommandText(CMD_EXEC_NOW, c.command);
			}
			ADD_FAILURE() << what << ": no error";
		} catch (const axException &) {
		}
		ASSERT_FALSE(common->errors.empty()) << what;
		EXPECT_EQ(common->errors.back(), c.error) << what;
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP) << what;
		int left = 0;
		for (const axEntity *ent : gameLocal.entities) {
			left += ent != nullptr;
		}
		EXPECT_EQ(left, 0) << what;
		EXPECT_EQ(axThread::GetThreads().Num(), 0) << what;
		// The game runs on: the room of the same navigation starts.
		WriteLevel({}, c.navigation);
		StartLevel();
		game->SpawnPlayer(0);
		RunUntil(gameLocal.time + 50);
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_ACTIVE) << what;
		game->MapShutdown();
	}
}

} // namespace
