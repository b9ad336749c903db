// The entity commands over the player's room: spawning in front of the
// player, listing by name pattern, spawn arguments, usages and removal.
#include <cstdio>
#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/game/framework/CommandsTest.h"

namespace {

using EntityCommandsTest = axCommandsTest<axPlayerLevelTest>;

TEST_F(EntityCommandsTest, UsagesAndMissingEntitiesWordForWord) {
	StartRoom();
	// Too few arguments are caught before any name is looked up. "damage nobody" therefore prints
	// the usage although no such entity exists, while "damage nobody 5" gets as far as the lookup.
	// "spawn func_static name" counts as a usage error because its key has no value.
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"spawn", "usage: spawn classname [key/value pairs]\n"},
		{"spawn func_static name", "usage: spawn classname [key/value pairs]\n"},
		{"trigger", "usage: trigger <name of entity to trigger>\n"},
		{"trigger nobody", "entity not found\n"},
		{"damage nobody", "usage: damage <name of entity to damage> <damage>\n"},
		{"damage nobody 5", "entity not found\n"},
		{"remove", "usage: remove <name of entity to remove>\n"},
		{"remove nobody", "entity not found\n"},
		{"listSpawnArgs nobody", "entity not found\n"},
	};
	for (const auto &c : cases) {
		// The whole output is compared, so an extra line printed by a command fails the case too.
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
	}
}

TEST_F(EntityCommandsTest, SpawnedAheadFacingThePlayerListedByPatternAndRemoved) {
	// The position and the angle of 0 fix the expectations below: ahead is +x, and the spawned
	// entity turns to 0 + 180 = 180.
	StartRoom("-300 0 0", "0");
	// The two names differ in the case of their first letter, which is what the patterns below
	// tell apart.
	Run("spawn func_static name light_1");
	Run("spawn func_static name Light_2");
	axEntity *first = gameLocal.FindEntity("light_1");
	ASSERT_NE(first, nullptr);
	ASSERT_NE(gameLocal.FindEntity("Light_2"), nullptr);
	// Measured from where the player stands now, not from the start text: 80 units ahead and 1 up.
	const axVec3 expected = player->GetPhysics()->GetOrigin() + axVec3(80.0f, 0.0f, 1.0f);
	EXPECT_TRUE(first->GetPhysics()->GetOrigin().Compare(expected, 0.01f)) << first->GetPhysics()->GetOrigin().ToString();
	EXPECT_STREQ(first->spawnArgs.GetString("angle"), "180.000000");

	// The arguments are one pattern without blanks, its letter case kept.
	const struct {
		// "light _1" is joined to "light_1". "L?ght_[12]" would accept either digit, so light_1
		// fails on its small l alone.
		const char *line;
		const char *listed;
		const char *unlisted;
		const char *count;
	} lists[] = {
		{"listEntities light _1", "light_1\n", "Light_2", "...1 entities\n"},
		{"listEntities light*", "light_1\n", "Light_2", "...1 entities\n"},
		{"listEntities L?ght_[12]", "Light_2\n", "light_1", "...1 entities\n"},
	};
	for (const auto &l : lists) {
		const std::string printed = Run(l.line);
		// rfind with position 0 can match at the very start and nowhere else, so 0 means the
		// output begins with the header.
		EXPECT_EQ(printed.rfind(" Num  EntityDef            Class                Name\n"
								"--------------------------------------------------------------------\n", 0),
			0u) << l.line;
		EXPECT_NE(printed.find(l.listed), std::string::npos) << l.line << printed;
		EXPECT_EQ(printed.find(l.unlisted), std::string::npos) << l.line << printed;
		// The count covers the matches: the player and the other light exist as well, yet 1 is
		// printed.
		EXPECT_NE(printed.find(l.count), std::string::npos) << l.line << printed;
	}
	EXPECT_NE(Run("listSpawnArgs light_1").find("\"classname\"  ^7\"func_static\"\n"), std::string::npos);

	// Success prints nothing, and the name is gone at once, with no frame run in between.
	EXPECT_EQ(Run("remove light_1"), "");
	EXPECT_EQ(gameLocal.FindEntity("light_1"), nullptr);
	EXPECT_NE(gameLocal.FindEntity("Light_2"), nullptr);
}

// The active list in its order, a dormant entity marked with '-' before its
// definition, and the count of them all.
TEST_F(EntityCommandsTest, TheActiveListShowsWhatThinksAndMarksTheDormant) {
	StartRoom();
	Run("spawn func_static name sleeper");
	Run("spawn func_static name waker");
	axEntity *sleeper = gameLocal.FindEntity("sleeper");
	axEntity *waker = gameLocal.FindEntity("waker");
	ASSERT_NE(sleeper, nullptr);
	ASSERT_NE(waker, nullptr);
	sleeper->BecomeActive(THINK_RUN);
	waker->BecomeActive(THINK_RUN);
	// Set by hand after both entities became active. It changes the mark in the listing, not the
	// place in the list.
	sleeper->flags.isDormant = true;
	int active = 0;
	for (const axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
		active++;
	}
	// The two spawned here and at least one more, so the footer's count is not merely that of the
	// test's own entities.
	ASSERT_GE(active, 3);
	const std::string printed = Run("listActiveEntities");
	EXPECT_EQ(printed.rfind(" Num  EntityDef            Class                Name\n" + std::string(68, '-') + "\n", 0), 0u);
	char line[128];
	// The dash takes the place of the blank after the colon, so the columns stay aligned. Number
	// 12 would give "  12:-func_static".
	snprintf(line, sizeof(line), "%4i:-%-20s %-20s %s\n", sleeper->entityNumber, "func_static", "axStaticEntity",
		"sleeper");
	EXPECT_NE(printed.find(line), std::string::npos) << printed;
	snprintf(line, sizeof(line), "%4i: %-20s %-20s %s\n", waker->entityNumber, "func_static", "axStaticEntity", "waker");
	EXPECT_NE(printed.find(line), std::string::npos) << printed;
	// Cutting from the last "..." to the end also proves that nothing follows the footer.
	EXPECT_EQ(printed.substr(printed.rfind("...")), "..." + std::to_string(active) + " active entities\n");
}

} // namespace
