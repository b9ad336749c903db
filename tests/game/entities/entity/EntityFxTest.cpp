// Effect entities: actions, delays, lights, shakes and the teleporter.
#include <cstring>
#include <string>
#include <vector>

#include "framework/decl/DeclFX.h"
#include "game/GameLocal.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/Exception.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/FxTest.h"

namespace {

// Plays effect entities against test render and sound worlds and checks when each action of an
// effect starts, ends or is left out. The text here declares the effects, SetUp loads it, and Fx
// spawns an entity that plays one of them by name. Some tests set the clock and call the entity by
// hand through ActivateAt and ThinkAt; others run whole game frames with RunUntil. The last tests
// save an effect part way, then restore the record as it was, with an altered action count, or
// against a changed declaration.
const char *const EFFECTS =
	// Nothing lasts: every action is over in its first frame; the last re-arms.
	"fx fx/zero {\n"
	" { light \"lights/t\", 1, 1, 1, 100 }\n"
	" { sound \"tone\" }\n"
	" { light \"lights/t\", 1, 1, 1, 100 restart 1 }\n"
	"}\n"
	// The first plays after 100 ms and fires the two "late" actions: the
	// waiting one starts, the one already over stays idle.
	"fx fx/fire {\n"
	" { name \"trigger\" delay 0.1 duration 1 fire \"late\" light \"lights/t\", 1, 0, 0, 50 }\n"
	" { name \"late\" delay 5 duration 1 light \"lights/t\", 0, 1, 0, 50 }\n"
	" { name \"late\" duration 0.05 light \"lights/t\", 0, 0, 1, 50 }\n"
	"}\n"
	// The second fades the first's light.
	"fx fx/sibling {\n"
	" { name \"glow\" duration 1 light \"lights/t\", 1, 0.5, 0.25, 100 }\n"
	" { uselight \"glow\" fadeOut 1 duration 1 }\n"
	"}\n"
	"fx fx/shake {\n"
	" { shake 0.5, 2, 100, 0, 0 offset 1, 0, 0 duration 1 }\n"
	"}\n"
	"fx fx/long {\n"
	" { light \"lights/t\", 1, 1, 1, 100 fadeIn 2 duration 2 }\n"
	" { delay 1 sound \"tone\" duration 0.5 }\n"
	" { delay 0.5 decal \"textures/decals/test\" size 32 duration 0.1 }\n"
	"}\n"
	"fx fx/launch {\n"
	" { launch \"projectile_test\" duration 0.5 }\n"
	" { launch \"no_such_projectile\" duration 0.5 }\n"
	"}\n"
	"fx fx/tele {\n"
	" { light \"lights/t\", 0, 0, 1, 100 duration 0.5 }\n"
	"}\n";

class EntityFxTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
		// This is the definition that fx/launch names first. Its second name, no_such_projectile,
		// has no definition, so that launch can only warn.
		decls.AddDeclFile("def/projectile.def", "entityDef projectile_test { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" \"fuse\" \"5\" }\n");
		AddDecls("fx/test.fx", EFFECTS);
	}
	// The extra keys are set last and so win over the class and effect set here. A failed spawn is
	// reported but does not stop the test.
	axEntityFx *Fx(const char *fx, std::initializer_list<std::pair<const char *, const char *>> more = {}) {
		axDict args;
		args.Set("classname", "func_fx");
		args.Set("fx", fx);
		for (const auto &kv : more) {
			args.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(args, &ent)) << fx;
		return static_cast<axEntityFx *>(ent);
	}
	// The effect activated and thought at the game time.
	static void ActivateAt(axEntityFx *fx, int time, axEntity *activator = nullptr) {
		// The clock is set before the event because the effect takes its start time from it. With
		// no activator given, the effect serves as its own.
		gameLocal.time = time;
		fx->ProcessEvent(&EV_Activate, static_cast<const axEntity *>(activator ? activator : fx));
	}
	static void ThinkAt(axEntityFx *fx, int time) {
		gameLocal.time = time;
		fx->Think();
	}
	// Counts the lights ever added, not those now in the world: a light that was freed still
	// counts, and updates do not.
	int LightsAdded() const {
		int n = 0;
		for (const std::string &call : renderWorld.lightCalls) {
			n += call.compare(0, 4, "add ") == 0;
		}
		return n;
	}
};

TEST_F(EntityFxTest, ActionsWithoutDurationPlayNothingAndRestartingOnesReArm) {
	axEntityFx *fx = Fx("fx/zero", {{"triggered", "1"}});
	ActivateAt(fx, 100);
	EXPECT_EQ(fx->Duration(), 0);
	// The first two actions drop back to -1, idle, in each frame. The restarting one takes the
	// time of the current frame as its new start, so it reads 100, 116 and 132.
	for (int time : {100, 116, 132}) {
		ThinkAt(fx, time);
		EXPECT_EQ(fx->Actions()[0].startTime, -1) << time;
		EXPECT_EQ(fx->Actions()[1].startTime, -1) << time;
		EXPECT_EQ(fx->Actions()[2].startTime, time) << time;
	}
	// Even the action that keeps re-arming never gets as far as adding its light.
	EXPECT_EQ(LightsAdded(), 0);
	EXPECT_TRUE(TakeSounds(fx).empty());
}

TEST_F(EntityFxTest, FireClearsTheDelaysOfTheNamedActionsWhileItPlays) {
	axEntityFx *fx = Fx("fx/fire", {{"triggered", "1"}});
	// From the start at 1000, the trigger is due at 1100 and the first late action at 6000. The
	// second late action has no delay and is over after 50 ms, at 1050.
	ActivateAt(fx, 1000);
	ThinkAt(fx, 1016);
	// Only the short one plays: its blue light.
	ASSERT_EQ(renderWorld.lights.size(), 1u);
	EXPECT_EQ(renderWorld.lights.begin()->second.shaderParms[2], 1.0f);
	ThinkAt(fx, 1080);
	EXPECT_EQ(fx->Actions()[2].startTime, -1);
	// One millisecond before the trigger is due, the short action's light is still the only one
	// ever added.
	ThinkAt(fx, 1099);
	EXPECT_EQ(LightsAdded(), 1);
	// The trigger plays and the waiting target after it starts in the same
	// frame; the idle one does not.
	ThinkAt(fx, 1100);
	// The short light, the trigger's and the waiting action's make 3. The waiting one would have
	// started at 6000 without the fire.
	EXPECT_EQ(LightsAdded(), 3);
	EXPECT_EQ(fx->Actions()[1].delay, 0.0f);
	EXPECT_EQ(fx->Actions()[2].delay, 0.0f);
	EXPECT_NE(fx->Actions()[1].lightDefHandle, -1);
	ThinkAt(fx, 1116);
	EXPECT_EQ(LightsAdded(), 3);
	// Clearing the delay does not bring back an action that has already finished.
	EXPECT_EQ(fx->Actions()[2].startTime, -1);
}

TEST_F(EntityFxTest, ASiblingFadesTheLightItSharesAndMakesNone) {
	axEntityFx *fx = Fx("fx/sibling", {{"triggered", "1"}});
	ActivateAt(fx, 1000);
	// The first think starts both actions; the second, 500 ms later, is halfway through the one
	// second fade.
	ThinkAt(fx, 1000);
	ThinkAt(fx, 1500);
	EXPECT_EQ(LightsAdded(), 1);
	// The sibling keeps no handle of its own, so the light is looked up through the first action.
	EXPECT_EQ(fx->Actions()[1].lightDefHandle, -1);
	const renderLight_t &light = renderWorld.lights.at(fx->Actions()[0].lightDefHandle);
	// The sibling's colour (copied from the light) times the fade-out's half.
	EXPECT_FLOAT_EQ(light.shaderParms[0], 0.5f);
	EXPECT_FLOAT_EQ(light.shaderParms[1], 0.25f);
	EXPECT_FLOAT_EQ(light.shaderParms[2], 0.125f);
	EXPECT_FLOAT_EQ(light.shaderParms[4], -1.0f);
	// Stopping frees the shared light once.
	fx->Stop();
	EXPECT_TRUE(renderWorld.lights.empty());
	EXPECT_EQ(fx->StartTime(), -1);
}

TEST_F(EntityFxTest, AnActivationInsideTheActionDelayIsIgnored) {
	const struct {
		const char *delay;
		int second, third;
	} cases[] = {{"1", 600, 1100}, {"0", 100, 101}};
	// With a delay of 1 s after the start at 100, an activation at 600 is ignored and one at 1100,
	// exactly at the limit, restarts the effect. With a delay of 0 the next millisecond is already
	// enough.
	for (const auto &c : cases) {
		axEntityFx *fx = Fx("fx/long", {{"triggered", "1"}, {"fxActionDelay", c.delay}});
		ActivateAt(fx, 100);
		EXPECT_EQ(fx->StartTime(), 100);
		ActivateAt(fx, c.second);
		EXPECT_EQ(fx->StartTime(), 100) << c.delay;
		ActivateAt(fx, c.third);
		EXPECT_EQ(fx->StartTime(), c.third) << c.delay;
		delete fx;
	}
}

TEST_F(EntityFxTest, OnlyPlayersStrictlyInsideTheShakeDistanceAreKicked) {
	gameLocal.numClients = 3;
	// The shake reaches 100 units. The players stand on its edge, just inside and well outside, so
	// only the second may be kicked. The effect is at their height, which makes these offsets the
	// whole distance.
	const float offsets[] = {100.0f, 99.9f, 150.0f};
	axPlayer *players[3];
	for (int i = 0; i < 3; i++) {
		players[i] = Spawn<axPlayer>(i, ("player" + std::to_string(i)).c_str());
		players[i]->SetOrigin(axVec3(offsets[i], 0.0f, 32.0f));
	}
	axEntityFx *fx = Fx("fx/shake", {{"triggered", "1"}, {"origin", "0 0 32"}});
	ActivateAt(fx, 1000);
	ThinkAt(fx, 1016);
	EXPECT_LT(players[0]->playerView.KickEnd(), 1016);
	EXPECT_EQ(players[1]->playerView.KickEnd(), 1016);
	EXPECT_LT(players[2]->playerView.KickEnd(), 1016);
	// Once only.
	ThinkAt(fx, 1300);
	EXPECT_EQ(players[1]->playerView.KickEnd(), 1016);
	gameLocal.numClients = 0;
}

TEST_F(EntityFxTest, AStartedEffectRunsOutAndRemovesItself) {
	axEntityFx *fx = Fx("fx/long", {{"start", "1"}});
	// The slot number is kept because the entity is gone by the last check and its pointer can no
	// longer be used.
	const int number = fx->entityNumber;
	// At 600 the decal, delayed by 0.5 s, has been dropped, while the sound waits until a full
	// second has passed.
	RunUntil(600);
	ASSERT_EQ(renderWorld.decals.size(), 1u);
	EXPECT_EQ(renderWorld.decals[0].material, "textures/decals/test");
	RunUntil(1100);
	EXPECT_EQ(TakeSounds(fx), std::vector<std::string>{"start tone 0 0"});
	// The decal and the sound have had their turn, but the light lasts 2 s and keeps the effect
	// going.
	EXPECT_TRUE(fx->Done() == false);
	RunUntil(2200);
	// Killed after its 2 s, then removed 0.1 s later.
	EXPECT_EQ(gameLocal.entities[number], nullptr);
	EXPECT_TRUE(renderWorld.lights.empty());
}

TEST_F(EntityFxTest, StartFxPlacesTheEffectAtTheEntityOrWhereAsked) {
	axTestEntity *owner = SpawnTest("owner", {{"origin", "10 20 30"}});
	// With no origin passed, the effect takes the owner's. The last argument decides whether it is
	// bound to the owner.
	axEntityFx *at = axEntityFx::StartFx("fx/long", nullptr, nullptr, owner, false);
	ASSERT_NE(at, nullptr);
	EXPECT_EQ(at->GetPhysics()->GetOrigin(), axVec3(10, 20, 30));
	EXPECT_FALSE(at->IsBound());
	const axVec3 there(1, 2, 3);
	axEntityFx *bound = axEntityFx::StartFx("fx/long", &there, nullptr, owner, true);
	// An origin that is passed is a place in the world, not an offset from the owner, even when
	// the effect is bound.
	EXPECT_EQ(bound->GetPhysics()->GetOrigin(), there);
	EXPECT_TRUE(bound->IsBoundTo(owner));
	EXPECT_EQ(axEntityFx::StartFx("", nullptr, nullptr, owner, false), nullptr);
	// While g_skipFX is on no effect is made, so callers of StartFx must be ready for a null
	// result. The switch is put back for the code that runs later.
	g_skipFX.SetBool(true);
	EXPECT_EQ(axEntityFx::StartFx("fx/long", nullptr, nullptr, owner, false), nullptr);
	g_skipFX.SetBool(false);
}

TEST_F(EntityFxTest, TheTeleporterCarriesItsActivatorAfterTheDelayAndNothingWithoutOne) {
	axTeleporter *teleporter = static_cast<axTeleporter *>(SpawnArgs({{"classname", "func_teleporter"},
		{"fx", "fx/tele"}, {"origin", "100 50 0"}, {"angle", "90"}, {"fxActionDelay", "0.5"}, {"triggered", "1"}}));
	ASSERT_NE(teleporter, nullptr);
	axTestEntity *traveller = SpawnTest("traveller", {{"origin", "-100 0 0"}});
	// The carrying waits for the 0.5 s of fxActionDelay: after 400 ms the traveller has not moved,
	// and after 600 ms it stands at the teleporter's origin.
	teleporter->ProcessEvent(&EV_Activate, static_cast<const axEntity *>(traveller));
	RunUntil(gameLocal.time + 400);
	EXPECT_EQ(traveller->GetPhysics()->GetOrigin(), axVec3(-100, 0, 0));
	RunUntil(gameLocal.time + 200);
	EXPECT_EQ(traveller->GetPhysics()->GetOrigin(), axVec3(100, 50, 0));
	// An activation that names no one plays the effect and moves nothing.
	traveller->SetOrigin(axVec3(-100, 0, 0));
	// About 600 ms have passed since the first activation, more than fxActionDelay, so this one is
	// accepted. The wait below again outlasts the delay, so a traveller still remembered from
	// before would have been moved.
	teleporter->ProcessEvent(&EV_Activate, static_cast<const axEntity *>(nullptr));
	EXPECT_EQ(teleporter->StartTime(), gameLocal.time);
	RunUntil(gameLocal.time + 700);
	EXPECT_EQ(traveller->GetPhysics()->GetOrigin(), axVec3(-100, 0, 0));
}

TEST_F(EntityFxTest, TestEffectsReplayAtOnceAndRestartingOnesAfterAPause) {
	axEntityFx *test = Fx("fx/tele", {{"test", "1"}});
	axEntityFx *restart = Fx("fx/tele", {{"restart", "2"}});
	RunUntil(100);
	const int firstTest = test->StartTime();
	const int firstRestart = restart->StartTime();
	// An idle effect has a start time of -1, so a positive one shows that both have begun on their
	// own.
	EXPECT_GT(firstTest, 0);
	EXPECT_GT(firstRestart, 0);
	// Both end after their 0.5 s: the test effect starts again in the next
	// frames, the other within its 2 s.
	RunUntil(600);
	EXPECT_GT(test->StartTime(), firstTest);
	// The pause is random: watch every frame until its longest.
	int replayed = -1;
	// The first start is at 100 at the latest; with 0.5 s of playing and the longest pause of 2 s
	// this gives 2600. The loop stops at the first new start.
	while (gameLocal.time < 2600 && replayed < 0) {
		gameLocalObject.RunFrame(nullptr);
		if (restart->StartTime() > firstRestart) {
			replayed = restart->StartTime();
		}
	}
	EXPECT_GT(replayed, firstRestart + 500);
	// Unlike the effect spawned with the start key, one that restarts keeps its entity when it
	// ends.
	EXPECT_EQ(gameLocal.entities[restart->entityNumber], restart);
}

TEST_F(EntityFxTest, ALaunchSpawnsItsProjectileOnceOrWarnsOfAMissingOne) {
	axEntityFx *fx = Fx("fx/launch", {{"triggered", "1"}, {"origin", "10 0 40"}});
	ActivateAt(fx, 1000);
	// Cleared after the activation so that only warnings from the thinks below are counted.
	common->Clear();
	ThinkAt(fx, 1016);
	// Both thinks fall inside the 0.5 s of the launch actions. One warning and one projectile
	// after them show that each launch is tried once and not in every frame.
	ThinkAt(fx, 1032);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "projectile 'no_such_projectile' not found");
	int projectiles = 0;
	for (axEntity *ent : gameLocal.entities) {
		// The entity list has empty slots, so the pointer is tested before its type.
		if (ent && ent->IsType(axProjectile::Type)) {
			projectiles++;
			axProjectile *projectile = static_cast<axProjectile *>(ent);
			EXPECT_EQ(projectile->GetOwner(), fx);
			EXPECT_EQ(projectile->GetProjectileState(), LAUNCHED);
			EXPECT_EQ(projectile->GetPhysics()->GetOrigin(), axVec3(10, 0, 40));
		}
	}
	EXPECT_EQ(projectiles, 1);
}

TEST_F(EntityFxTest, AnEffectSavedMidWayRunsOnAsTheOriginal) {
	axEntityFx *fx = Fx("fx/long", {{"triggered", "1"}, {"name", "long1"}});
	ActivateAt(fx, 1000);
	// The last think is at 1592. By then the light is fading in and the decal has been dropped,
	// while the sound is not due until 2000, so the save holds one action in each state.
	for (int time = 1000; time <= 1600; time += 16) {
		ThinkAt(fx, time);
	}
	ASSERT_NE(fx->Actions()[0].lightDefHandle, -1);
	ASSERT_TRUE(fx->Actions()[2].decalDropped);
	ASSERT_FALSE(fx->Actions()[1].soundStarted);
	const std::string save = SaveObjects({fx});
	// What the original does from here: its light's fade, its actions.
	struct step_t {
		float fade;
		int starts[3];
		bool sound;
		// The fades are compared exactly: the copy thinks at the same times as the original and
		// must reach the very same values.
		bool operator==(const step_t &o) const {
			return fade == o.fade && starts[0] == o.starts[0] && starts[1] == o.starts[1] &&
				starts[2] == o.starts[2] && sound == o.sound;
		}
	};
	// The steps run from 1616 to 2096 and so pass 2000, where the sound starts. The light is found
	// by the handle of the entity given, since the copy's may differ from the original's, and at()
	// throws if that light is missing.
	auto runOn = [&](axEntityFx *ent) {
		std::vector<step_t> steps;
		for (int time = 1616; time <= 2100; time += 16) {
			ThinkAt(ent, time);
			const renderLight_t &light = renderWorld.lights.at(ent->Actions()[0].lightDefHandle);
			steps.push_back({light.shaderParms[0],
				{ent->Actions()[0].startTime, ent->Actions()[1].startTime, ent->Actions()[2].startTime},
				ent->Actions()[1].soundStarted});
		}
		return steps;
	};
	const std::vector<step_t> original = runOn(fx);
	// Taken before the deletion, because the sounds are asked for by entity.
	const std::vector<std::string> originalSounds = TakeSounds(fx);
	EXPECT_EQ(originalSounds, std::vector<std::string>{"start tone 0 0"});
	delete fx;
	// Emptied so that a decal found at the end could only come from the copy.
	renderWorld.decals.clear();

	std::vector<axClass *> restored;
	try {
		restored = LoadObjects(save);
	} catch (const axException &e) {
		FAIL() << e.GetError();
	}
	ASSERT_EQ(restored.size(), 1u);
	axEntityFx *copy = static_cast<axEntityFx *>(restored[0]);
	// The start time is restored as it was saved and not moved to the moment of loading, so the
	// same clock values fit both runs.
	EXPECT_EQ(copy->StartTime(), 1000);
	ASSERT_EQ(copy->Actions().Num(), 3);
	// The light is in the world again.
	ASSERT_NE(copy->Actions()[0].lightDefHandle, -1);
	EXPECT_TRUE(original == runOn(copy));
	EXPECT_EQ(TakeSounds(copy), originalSounds);
	// The decal was dropped before the save and is not dropped again.
	EXPECT_TRUE(renderWorld.decals.empty());
	delete copy;
}

TEST_F(EntityFxTest, RestoresRefuseActionCountsAndSiblingsTheDeclarationLacks) {
	axEntityFx *fx = Fx("fx/sibling", {{"triggered", "1"}});
	ActivateAt(fx, 1000);
	ThinkAt(fx, 1100);
	const std::string good = SaveObjects({fx});
	delete fx;
	// The action count is the int just after the effect's name, which the
	// record holds last.
	const struct {
		// A count of 2 matches the declaration and shows that rewriting the bytes does no harm in
		// itself. 3 and 1 are one off on either side, and the others are negative or huge.
		int count;
		bool refused;
	} cases[] = {{2, false}, {3, true}, {1, true}, {-1, true}, {1 << 30, true}};
	const size_t at = good.rfind("fx/sibling");
	ASSERT_NE(at, std::string::npos);
	const size_t countAt = at + strlen("fx/sibling");
	// Guards the assumption about the layout: if the save format changes, the test stops here
	// instead of altering some other field.
	ASSERT_EQ(good.substr(countAt, 4), std::string("\x02\x00\x00\x00", 4));
	for (const auto &c : cases) {
		std::string forged = good;
		for (int i = 0; i < 4; i++) {
			// Writes the count with its lowest byte first, as the save holds it. The unsigned cast
			// keeps the shifts plain for negative counts: -1 becomes four bytes of ff.
			forged[countAt + i] = static_cast<char>((static_cast<uint32_t>(c.count) >> (8 * i)) & 0xff);
		}
		common->Clear();
		bool threw = false;
		std::vector<axClass *> restored;
		try {
			restored = LoadObjects(forged);
		} catch (const axException &) {
			threw = true;
		}
		EXPECT_EQ(threw, c.refused) << c.count;
		// After a refusal the list is still empty, so only objects that were really restored are
		// deleted.
		for (axClass *obj : restored) {
			delete obj;
		}
	}
}

TEST_F(EntityFxTest, ARestoredSiblingOutsideTheActionsIsRefused) {
	axEntityFx *fx = Fx("fx/sibling", {{"triggered", "1"}});
	ActivateAt(fx, 1000);
	ThinkAt(fx, 1100);
	const std::string save = SaveObjects({fx});
	// The declaration read again with the sibling past the list.
	axDeclFX *decl = const_cast<axDeclFX *>(fx->Effect());
	delete fx;
	// The effect has two actions, so only 0 and 1 are indices in its list. The saved record is
	// left as it was: the refusal has to come from checking the declaration during the load.
	decl->events[1].sibling = 7;
	bool threw = false;
	try {
		for (axClass *obj : LoadObjects(save)) {
			delete obj;
		}
	} catch (const axException &) {
		threw = true;
	}
	EXPECT_TRUE(threw);
	// Back to 0, the index of the glow action whose light is shared, because the declaration
	// outlives the entities made from it.
	decl->events[1].sibling = 0;
}

}  // namespace
