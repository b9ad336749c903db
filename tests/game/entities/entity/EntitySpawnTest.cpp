// Spawning entities: names, clip models, keys, targets, binds and sleep.
#include <string>
#include <vector>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/entities/Worldspawn.h"
#include "game/physics/ClipModel.h"
#include "lib/geometry/TraceModel.h"
#include "lib/text/LangDict.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// Spawns entities from key/value dictionaries and checks what spawning made of the keys: the name,
// the clip model, translated text, hiding, targets, binds, sleep and the render view. The usual
// path is a dictionary passed to SpawnTest or SpawnError, then a call to axEvent::ServiceEvents
// when the effect is only posted, then a look at the entity or at the recording render world.
// Refusals are compared as the exact error text. The game object is global, so tests that change
// its state by hand depend on the fixture, or on their own last lines, to put it back.
class EntitySpawnTest : public axEntityTest {};

// An absent name and an empty one differ: without the key a name is made from the class, the
// definition and a number, while an empty value is kept as it is.
TEST_F(EntitySpawnTest, NamesAreGivenOrMadeAndReservedOnesRefused) {
	struct name_t {
		std::vector<std::pair<const char *, const char *>> args;
		std::string name;
		std::string error;
	};
	const name_t cases[] = {
		{{{"classname", "test_entity"}}, "axTestEntity_test_entity_32", ""},
		{{{"classname", "test_entity"}, {"name", "door"}}, "door", ""},
		{{{"classname", "test_entity"}, {"name", "NULL"}}, "",
			"Cannot name entity 'NULL'.  'NULL' is reserved for script."},
		{{{"classname", "test_entity"}, {"name", "null_entity"}}, "",
			"Cannot name entity 'null_entity'.  'null_entity' is reserved for script."},
		{{{"classname", "test_entity"}, {"name", ""}}, "", ""},
	};
	for (const name_t &c : cases) {
		axDict args;
		for (const auto &kv : c.args) {
			args.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		const std::string error = SpawnError(args, &ent);
		EXPECT_EQ(error, c.error) << c.name;
		if (c.error.empty()) {
			ASSERT_NE(ent, nullptr);
			EXPECT_EQ(ent->name.Text(), c.name);
			// An entity with an empty name exists but cannot be looked up, so the search for ""
			// has to give null.
			EXPECT_EQ(gameLocal.FindEntity(c.name.c_str()), c.name.empty() ? nullptr : ent);
		}
		DeleteEntities();
	}
}

// A numPolys of -1 stands for no clip model at all. Round shapes have one polygon a side plus
// their caps, and fewer than three sides are raised to three: cylinder 8 gives 8 + 2 = 10,
// cylinder 1 or 2 gives 3 + 2 = 5, and cone 2 gives 3 + 1 = 4.
TEST_F(EntitySpawnTest, BoundsSizesAndShapesMakeTheClipModel) {
	struct shape_t {
		std::vector<std::pair<const char *, const char *>> args;
		std::string error;
		axBounds bounds;
		int numPolys;
	};
	// A size is centred in x and y but stands on z = 0, so "16 16 16" spans -8 to 8 sideways and 0
	// to 16 upwards, the same box as the mins and maxs of the first case.
	const axBounds cube(axVec3(-8, -8, 0), axVec3(8, 8, 16));
	const shape_t cases[] = {
		{{{"mins", "-8 -8 0"}, {"maxs", "8 8 16"}}, "", cube, 6},
		{{{"mins", "8 -8 0"}, {"maxs", "-8 8 16"}}, "Invalid bounds '8 -8 0'-'-8 8 16' on entity 'shape'",
			cube, 0},
		{{{"size", "16 16 16"}}, "", cube, 6},
		{{{"size", "0 0 0"}}, "", axBounds(axVec3::origin, axVec3::origin), 6},
		{{{"size", "16 -1 16"}}, "Invalid size '16 -1 16' on entity 'shape'", cube, 0},
		{{{"size", "16 16 16"}, {"cylinder", "1"}}, "", cube, 5},
		{{{"size", "16 16 16"}, {"cylinder", "2"}}, "", cube, 5},
		{{{"size", "16 16 16"}, {"cylinder", "8"}}, "", cube, 10},
		{{{"size", "16 16 16"}, {"cone", "2"}}, "", cube, 4},
		{{{"size", "16 16 16"}, {"noclipmodel", "1"}}, "", cube, -1},
	};
	for (const shape_t &c : cases) {
		axDict args;
		args.Set("classname", "test_entity");
		args.Set("name", "shape");
		for (const auto &kv : c.args) {
			args.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		const std::string error = SpawnError(args, &ent);
		SCOPED_TRACE(c.error + " " + std::to_string(c.numPolys));
		EXPECT_EQ(error, c.error);
		// For a refused case only the error text counts; its bounds and polygon count are fillers.
		if (c.error.empty()) {
			ASSERT_NE(ent, nullptr);
			if (c.numPolys < 0) {
				EXPECT_EQ(ent->GetPhysics()->GetNumClipModels(), 0);
			} else {
				const axClipModel *clip = ent->GetPhysics()->GetClipModel();
				ASSERT_NE(clip, nullptr);
				ASSERT_NE(clip->GetTraceModel(), nullptr);
				EXPECT_EQ(clip->GetTraceModel()->numPolys, c.numPolys);
				EXPECT_TRUE(clip->GetBounds().Compare(c.bounds, 0.01f)) << clip->GetBounds()[1].ToString();
			}
		}
		DeleteEntities();
	}
}

TEST_F(EntitySpawnTest, LanguageStringsHideAndHealthAreTakenFromTheKeys) {
	// The string has to be in the dictionary before the spawn, since the translated text is
	// expected in spawnArgs right after it.
	common->LanguageDict().AddKeyVal("#str_00100", "Welcome");
	axTestEntity *ent = SpawnTest("sign", {{"text", "#str_00100"}, {"other", "#STR_00100"}, {"hide", "1"},
											  {"health", "25"}, {"model", "models/box.lwo"}});
	// The prefix is matched with its case.
	EXPECT_STREQ(ent->spawnArgs.GetString("text"), "Welcome");
	EXPECT_STREQ(ent->spawnArgs.GetString("other"), "#STR_00100");
	EXPECT_TRUE(ent->IsHidden());
	EXPECT_EQ(ent->health, 25);
	EXPECT_EQ(ent->entityDefNumber, gameLocal.FindEntityDef("test_entity", false)->Index());
	EXPECT_STREQ(ent->GetEntityDefName(), "test_entity");
	// The posted hide runs and the hidden entity never reaches the render world.
	axEvent::ServiceEvents();
	ent->Present();
	EXPECT_TRUE(renderWorld.calls.empty());
	ent->Show();
	ent->Present();
	// Exactly one call is expected: neither the Present while hidden nor Show left an extra entry,
	// and the first visible Present adds the entity instead of updating it.
	EXPECT_EQ(renderWorld.calls, (std::vector<std::string>{"add 1"}));
}

TEST_F(EntitySpawnTest, TargetsAreFoundOnceTheMapHasSpawnedAndNeverTheEntityItself) {
	// During start-up the search for targets waits for the event queue, which lets relay name a
	// lamp that is spawned after it.
	gameLocal.gamestate = GAMESTATE_STARTUP;
	axTestEntity *relay = SpawnTest("relay", {{"target", "lamp"}, {"target2", "missing"}});
	axTestEntity *lamp = SpawnTest("lamp");
	EXPECT_EQ(relay->targets.Num(), 0);
	axEvent::ServiceEvents();
	// The key "target2" names nothing that exists and is passed over, so two keys leave one
	// target.
	ASSERT_EQ(relay->targets.Num(), 1);
	EXPECT_EQ(relay->targets[0].GetEntity(), lamp);

	// Once the game is active the targets are there when the spawn returns, with no ServiceEvents
	// in between.
	gameLocal.gamestate = GAMESTATE_ACTIVE;
	axTestEntity *now = SpawnTest("now", {{"target", "lamp"}});
	EXPECT_EQ(now->targets.Num(), 1);
	EXPECT_EQ(SpawnError({{"classname", "test_entity"}, {"name", "self"}, {"target", "self"}}),
		"Entity 'self' is targeting itself");
}

TEST_F(EntitySpawnTest, ABindToTheWorldLeavesTheEntityUnboundAndAnAbstractClassIsRefused) {
	axDict worldArgs;
	worldArgs.Set("spawn_entnum", "4094");
	ASSERT_NE(gameLocal.SpawnEntityType(axWorldspawn::Type, &worldArgs), nullptr);
	axTestEntity *crate = SpawnTest("crate", {{"bind", "worldspawn"}});
	axTestEntity *lid = SpawnTest("lid", {{"bind", "crate"}});
	// The binds are looked at only after the queue has run, so a bind that spawning merely posted
	// has been made by then.
	axEvent::ServiceEvents();
	EXPECT_FALSE(crate->IsBound());
	EXPECT_EQ(lid->GetBindMaster(), crate);
	EXPECT_TRUE(lid->flags.bindOrientated);
	EXPECT_EQ(SpawnError({{"classname", "test_abstract"}}), "Cannot instanciate abstract class axEntity.");
}

// A player stands in the first of two areas; the entity in the second sleeps
// 80 ms after spawning while the portal between them is shut, and wakes
// when it opens.
TEST_F(EntitySpawnTest, AnEntityFarFromThePlayersSleeps80msAfterSpawningAndWakesWhenSeen) {
	LayOutTwoAreas();
	renderWorld.portals[0].blockingBits = PS_BLOCK_VIEW;
	// The player is put into slot 0 by hand instead of being spawned. It belongs to the entity
	// table from then on, and the fixture's DeleteEntities frees it.
	axPlayer *player = new axPlayer;
	player->entityNumber = 0;
	gameLocal.entities[0] = player;
	gameLocal.numClients = 1;
	player->SetOrigin(axVec3(-100, 0, 10));

	gameLocal.time = 1000;
	axTestEntity *far = SpawnTest("far", {{"origin", "100 0 10"}, {"neverDormant", "0"}});
	// CheckDormant depends on what the players can see at that moment, so each probe sets the
	// time, builds the players' PVS, asks, and frees the PVS again.
	const auto dormantAt = [&](int time) {
		gameLocal.time = time;
		gameLocalObject.SetupPlayerPVS();
		const bool dormant = far->CheckDormant();
		gameLocalObject.FreePlayerPVS();
		return dormant;
	};
	EXPECT_FALSE(dormantAt(1079));
	// Spawned at 1000, the entity is still awake at 1079 and asleep at 1080, so the limit itself
	// already counts as asleep.
	EXPECT_TRUE(dormantAt(1080));
	EXPECT_EQ(far->log, (std::vector<std::string>{"dormant"}));
	renderWorld.portals[0].blockingBits = 0;
	EXPECT_FALSE(dormantAt(1100));
	EXPECT_TRUE(far->flags.hasAwakened);
	EXPECT_EQ(far->log, (std::vector<std::string>{"dormant", "awake"}));
	// Out of sight again it sleeps only 3000 ms after it was last in reach.
	renderWorld.portals[0].blockingBits = PS_BLOCK_VIEW;
	// This probe is the first to find the entity out of sight, and the delay runs from it, not
	// from the last sighting at 1100: 4199 is 2999 ms later and still awake, 4200 is the full
	// 3000.
	EXPECT_FALSE(dormantAt(1200));
	EXPECT_FALSE(dormantAt(4199));
	EXPECT_TRUE(dormantAt(4200));
	// The client count is global, so it returns to 0 before the player in slot 0 is deleted.
	gameLocal.numClients = 0;
}

TEST_F(EntitySpawnTest, ATeamMasterKeepsPhysicsWhileAMemberHasIt) {
	axTestEntity *master = SpawnTest("master");
	axTestEntity *member = SpawnTest("member");
	member->Bind(master, true);
	EXPECT_TRUE(master->thinkFlags & THINK_PHYSICS);
	member->BecomeActive(THINK_PHYSICS);
	// The request is not honoured while the member still has physics, so the master has to be
	// asked again once the member has given it up.
	master->BecomeInactive(THINK_PHYSICS);
	EXPECT_TRUE(master->thinkFlags & THINK_PHYSICS);
	member->BecomeInactive(THINK_PHYSICS);
	master->BecomeInactive(THINK_PHYSICS);
	EXPECT_FALSE(master->thinkFlags & THINK_PHYSICS);

	// An entity whose flags went to 0 stays listed to the frame's end, and
	// becoming active again keeps it there.
	const int before = gameLocal.numEntitiesToDeactivate;
	master->BecomeInactive(master->thinkFlags);
	EXPECT_TRUE(master->IsActive());
	EXPECT_EQ(gameLocal.numEntitiesToDeactivate, before + 1);
	// Taking a flag again before the frame ends withdraws the pending removal, which brings the
	// counter back to its earlier value.
	master->BecomeActive(THINK_RUN);
	EXPECT_EQ(gameLocal.numEntitiesToDeactivate, before);
	member->BecomeInactive(member->thinkFlags);
	// One frame carries out the removals still pending: the member drops out, the master stays.
	RunUntil(gameLocal.time + 16);
	EXPECT_FALSE(member->IsActive());
	EXPECT_TRUE(master->IsActive());
}

TEST_F(EntitySpawnTest, ScriptObjectsAreBuiltAtSpawnAndUnknownOnesRefused) {
	EXPECT_EQ(SpawnError({{"classname", "test_entity"}, {"name", "scripted"}, {"scriptobject", "missing"}}),
		"Script object 'missing' not found on entity 'scripted'.");
}

TEST_F(EntitySpawnTest, TheRenderViewFollowsThePhysics) {
	axTestEntity *eye = SpawnTest("eye", {{"origin", "10 20 30"}, {"angle", "90"}});
	// The parameter is set before GetRenderView is called so that the view picks it up, and it is
	// cleared at the end because it outlives this test.
	gameLocal.globalShaderParms[4] = 0.5f;
	const renderView_t *view = eye->GetRenderView();
	EXPECT_EQ(view->viewOrigin, axVec3(10, 20, 30));
	EXPECT_TRUE(view->viewAxis.Compare(axAngles(0, 90, 0).ToMat3(), 1e-6f));
	EXPECT_EQ(view->fovX, 120.0f);
	EXPECT_EQ(view->fovY, 120.0f);
	EXPECT_EQ(view->time, gameLocal.time);
	EXPECT_EQ(view->shaderParms[4], 0.5f);
	gameLocal.globalShaderParms[4] = 0.0f;
}

} // namespace

// A handle of 0 is none: an entity in slot 0, a player's, gets a spawn
// serial from 1 up, as the game's spawns give it and as the tests' placing
// gives it.
TEST_F(EntitySpawnTest, AnEntityInSlotZeroHasAHandleThatResolves) {
	axDict args;
	args.Set("spawn_entnum", "0");
	axEntity *spawned = gameLocal.SpawnEntityType(axTestEntity::Type, &args);
	ASSERT_NE(spawned, nullptr);
	EXPECT_EQ(spawned->entityNumber, 0);
	EXPECT_NE(gameLocal.EntityHandle(spawned), 0);
	EXPECT_EQ(gameLocal.EntityFromHandle(gameLocal.EntityHandle(spawned)), spawned);
	// Slot 0 has to be free again before the second entity is placed in it.
	delete spawned;
	axEntity *placed = Spawn<axTestEntity>(0, "placed");
	EXPECT_EQ(gameLocal.EntityFromHandle(gameLocal.EntityHandle(placed)), placed);
	delete placed;
}
