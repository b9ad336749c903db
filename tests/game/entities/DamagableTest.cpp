// Damageable entities and explodables: breaks, waits and models.
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Damagable.h"
#include "lib/core/Exception.h"
#include "renderer/RenderParms.h"
#include "tests/game/LevelTest.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/ShippedData.h"

namespace {

class DamagableTest : public axEntityTest {
protected:
	void SetUp() override {
		// The shipped definitions are added before the base SetUp, so they are in place for
		// whatever it loads.
		decls.AddDeclFile("def/crate.def", ShippedSourceFile("def/crate.def"));
		decls.AddDeclFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		axEntityTest::SetUp();
	}
	// Spawns a func_damagable with a fixed name and size plus the caller's keys. Because the name
	// is fixed, a test that wants a second panel deletes the first.
	axDamagable *Panel(std::initializer_list<std::pair<const char *, const char *>> args) {
		axDict dict;
		dict.Set("classname", "func_damagable");
		dict.Set("name", "panel");
		dict.Set("size", "8 40 64");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axDamagable *>(ent);
	}
	// Reads the render parameter that carries the broken state, 0 meaning unbroken.
	static float State(axEntity *ent) { return ent->GetRenderEntity()->shaderParms[SHADERPARM_MODE]; }
};

TEST_F(DamagableTest, BreaksStepOrPickTheStateAndUseUpTheCount) {
	// A count of 0 or below never runs out. With count 3 and cycle 1, the state steps 1, 2, 3 and
	// wraps to 0; the third break uses up the count and turns damage off, yet a fourth activation
	// still steps the state. A numstates of 0 gives state 1, and a nonzero forcestate wins over
	// numstates.
	const struct {
		const char *count, *numstates, *cycle, *forcestate;
		// Parameter 7 and whether damage is on after each of four breaks.
		std::vector<float> states;
		std::vector<bool> takedamage;
	} cases[] = {
		{"0", "1", "0", "0", {1, 1, 1, 1}, {true, true, true, true}},
		{"-2", "1", "0", "0", {1, 1, 1, 1}, {true, true, true, true}},
		{"1", "1", "0", "0", {1, 1, 1, 1}, {false, false, false, false}},
		{"3", "3", "1", "0", {1, 2, 3, 0}, {true, true, false, false}},
		{"0", "0", "0", "0", {1, 1, 1, 1}, {true, true, true, true}},
		{"0", "4", "0", "2.5", {2.5f, 2.5f, 2.5f, 2.5f}, {true, true, true, true}},
	};
	for (const auto &c : cases) {
		// Restarting at 16 ms puts the four breaks at 16, 116, 216 and 316, which is where the
		// -0.316 below comes from.
		gameLocal.time = 16;
		axDamagable *panel = Panel({{"count", c.count}, {"numstates", c.numstates}, {"cycle", c.cycle},
			{"forcestate", c.forcestate}, {"health", "7"}});
		EXPECT_TRUE(panel->flags.takedamage);
		EXPECT_EQ(panel->GetPhysics()->GetContents(), CONTENTS_SOLID);
		for (size_t i = 0; i < c.states.size(); i++) {
			// Set to a value other than the spawned 7, so that a reset shows.
			panel->health = 2;
			panel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
			EXPECT_EQ(State(panel), c.states[i]) << c.count << " " << c.numstates << " break " << i;
			EXPECT_EQ(panel->flags.takedamage, c.takedamage[i]) << c.count << " " << c.numstates << " break " << i;
			// Breaks that leave breaks reset health; the others leave it.
			const bool reset = std::atoi(c.count) > 0 && c.takedamage[i];
			// With count 3, the first two breaks restore 7 and the last two leave 2. Endless
			// panels keep 2 although they still take damage.
			EXPECT_EQ(panel->health, reset ? 7 : 2) << c.count << " break " << i;
			gameLocal.time += 100;
		}
		// Parameter 4 holds minus the time of the last break, in seconds.
		EXPECT_FLOAT_EQ(panel->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET], -0.316f);
		// Frees the name "panel" for the next case.
		delete panel;
	}
	// Numbered states picked at random lie within 1 to "numstates".
	axDamagable *random = Panel({{"count", "0"}, {"numstates", "3"}});
	for (int i = 0; i < 20; i++) {
		random->BecomeBroken(nullptr);
		EXPECT_GE(State(random), 1.0f);
		EXPECT_LE(State(random), 3.0f);
		gameLocal.time += 100;
	}
}

TEST_F(DamagableTest, NothingHappensWithinTheWaitAndAKillThenGivesTheDamageBack) {
	axDamagable *panel = Panel({{"count", "2"}, {"wait", "0.5"}, {"target", "watcher"}});
	axTestEntity *watcher = SpawnTest("watcher");
	// Targets are looked up by name, so this has to follow the spawning of watcher.
	panel->FindTargets();
	axTestEntity *attacker = SpawnTest("attacker");
	panel->Damage(attacker, attacker, axVec3(0.0f, 0.0f, 0.0f), "damage_explosion", 1.0f, -1);
	EXPECT_EQ(watcher->log, (std::vector<std::string>{"activated by attacker"}));
	// The break came at 16 ms, and the 0.5 s wait adds 500.
	EXPECT_EQ(panel->GetNextTriggerTime(), 516);
	EXPECT_EQ(panel->GetCount(), 1);
	EXPECT_EQ(panel->health, 5);
	// Within the wait: neither a break nor a trigger, and the kill is undone.
	gameLocal.time = 515;
	panel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(attacker));
	panel->Damage(attacker, attacker, axVec3(0.0f, 0.0f, 0.0f), "damage_explosion", 1.0f, -1);
	EXPECT_EQ(panel->health, 5);
	EXPECT_EQ(panel->GetCount(), 1);
	EXPECT_EQ(watcher->log.size(), 1u);
	// The wait ends at 516 itself: 515 was refused above, and this kill counts and uses up the
	// last break.
	gameLocal.time = 516;
	panel->Damage(attacker, attacker, axVec3(0.0f, 0.0f, 0.0f), "damage_explosion", 1.0f, -1);
	EXPECT_EQ(panel->GetCount(), 0);
	EXPECT_FALSE(panel->flags.takedamage);
	EXPECT_EQ(watcher->log.size(), 2u);
}

TEST_F(DamagableTest, HiddenWhileBrokenItComesBackAfterTheWait) {
	axDamagable *panel = Panel({{"count", "0"}, {"hideWhenBroken", "1"}, {"wait", "0.2"}, {"health", "9"}});
	panel->BecomeBroken(nullptr);
	EXPECT_TRUE(panel->IsHidden());
	EXPECT_TRUE(panel->IsActive());
	// Health is lowered after the break, so the 9 seen at the end must come from the panel's
	// return. The 0.2 s wait runs out between the two times checked, 200 and 232.
	panel->health = 1;
	RunUntil(200);
	EXPECT_TRUE(panel->IsHidden());
	RunUntil(232);
	EXPECT_FALSE(panel->IsHidden());
	EXPECT_EQ(panel->health, 9);
}

// The message gives the class, the entity's name and its origin in whole numbers, so 1.4 prints as
// 1.
TEST_F(DamagableTest, AnUnloadableBrokenModelIsAGameError) {
	EXPECT_EQ(SpawnError({{"classname", "func_damagable"}, {"name", "bad"}, {"origin", "1.4 2 3"},
				  {"broken", "models/missing.lwo"}}),
		"axDamagable 'bad' at (1 2 3): cannot load broken model 'models/missing.lwo'");
}

TEST_F(DamagableTest, AnExplodableBurstsHurtsItsNeighboursAndGoes) {
	axEntity *boom = SpawnArgs({{"classname", "func_explodable"}, {"name", "boom"}, {"origin", "0 0 16"},
		{"size", "32 32 32"}, {"target", "watcher"}});
	axDamagable *panel = Panel({{"origin", "60 0 0"}});
	axTestEntity *watcher = SpawnTest("watcher", {{"origin", "200 0 0"}});
	boom->FindTargets();
	// The explodable hides through a queued event, so the queue is run before the check.
	axEvent::ServiceEvents();
	EXPECT_TRUE(boom->IsHidden());
	axTestEntity *activator = SpawnTest("activator", {{"origin", "-200 0 0"}});
	gameLocal.time = 1000;
	boom->ProcessEvent(&EV_Activate, static_cast<axEntity *>(activator));
	EXPECT_FALSE(boom->IsHidden());
	// The panel stands 60 units away and was never activated, so its break comes from the burst.
	// The watcher is told as a target, with the original activator passed on.
	EXPECT_EQ(State(panel), 1.0f);
	EXPECT_FALSE(panel->flags.takedamage);
	EXPECT_EQ(watcher->log, (std::vector<std::string>{"activated by activator"}));
	const float *parms = boom->GetRenderEntity()->shaderParms;
	// The first four are the color, all 1. The fifth is minus the burst time in seconds, -1 for
	// 1000 ms.
	EXPECT_EQ(std::vector<float>(parms, parms + 6), (std::vector<float>{1, 1, 1, 1, -1, 0}));
	// The explosion sound, then gone two seconds on.
	ASSERT_FALSE(soundWorld.emitters.empty());
	// rfind with position 0 can match only at the start, which makes this a prefix test.
	EXPECT_EQ(soundWorld.Emitter(1)->calls[0].rfind("start explode 0", 0), 0u);
	// The burst was at 1000, so removal falls due at 3000, between the two times checked.
	RunUntil(2980);
	EXPECT_NE(gameLocal.FindEntity("boom"), nullptr);
	RunUntil(3010);
	EXPECT_EQ(gameLocal.FindEntity("boom"), nullptr);
}

// A level whose panel broke and waits to take damage again.
class DamagableLevelTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/crate.def", ShippedSourceFile("def/crate.def"));
		fs.AddFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		axLevelTest::SetUp();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"64 256 0\"") +
			  MapEntity("\"classname\" \"func_damagable\" \"name\" \"panel\" \"count\" \"3\" \"wait\" \"1\" "
						"\"cycle\" \"1\" \"numstates\" \"3\" \"hideWhenBroken\" \"1\""));
		game->SpawnPlayer(0);
		RunUntil(200);
		// Breaking at about 200 with a wait of 1 s keeps the panel hidden until about 1200, so the
		// fixture stops at 400, well inside the wait.
		Panel()->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		RunUntil(400);
	}
	// Looks the panel up by name on every call, so it also finds the one that Load brings back.
	static axDamagable *Panel() { return static_cast<axDamagable *>(gameLocal.FindEntity("panel")); }
	// Gathers time, count, next trigger time, health, hidden and broken state, in that order, so
	// two runs compare in one step. The test below reads count as [1] and state as [5].
	static std::vector<float> State() {
		axDamagable *panel = Panel();
		return {static_cast<float>(gameLocal.time), static_cast<float>(panel->GetCount()),
			static_cast<float>(panel->GetNextTriggerTime()), static_cast<float>(panel->health),
			panel->IsHidden() ? 1.0f : 0.0f, panel->GetRenderEntity()->shaderParms[SHADERPARM_MODE]};
	}
	// An activation at the time, then frames 300 ms on.
	void BreakAgainAt(int time) {
		RunUntil(time);
		Panel()->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		RunUntil(time + 300);
	}
};

TEST_F(DamagableLevelTest, APanelInsideItsWaitRunsOnAsTheSavedOne) {
	EXPECT_TRUE(Panel()->IsHidden());
	const std::string bytes = Save();
	// Inside the wait an activation does nothing; after it the panel is
	// back, and breaks again.
	Panel()->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	// 1300 is past the wait, so this break counts: the count goes from 2 to 1 and the state from 1
	// to 2.
	BreakAgainAt(1300);
	const std::vector<float> ran = State();
	EXPECT_EQ(ran[1], 1.0f);
	EXPECT_EQ(ran[5], 2.0f);
	ASSERT_TRUE(Load(bytes));
	EXPECT_EQ(gameLocal.time, 400);
	EXPECT_TRUE(Panel()->IsHidden());
	// The ignored activation is repeated so that both runs get the same input from 400 on. Equal
	// states then show that the save kept the pending wait as well as the visible fields.
	Panel()->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	BreakAgainAt(1300);
	EXPECT_EQ(State(), ran);
}

} // namespace
