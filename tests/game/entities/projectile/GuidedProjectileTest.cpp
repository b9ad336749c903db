// Guided missiles and the orb: turning, wobble, seeking and targets.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameWorld.h"
#include "game/entities/projectile/GuidedProjectile.h"
#include "game/entities/player/Player.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/actor/ActorTest.h"

namespace {

// Fires guided missiles and orbs in an otherwise empty room and checks where they steer, whom they
// seek and how they end. Each test places its targets, launches with Fire and then steps the
// missile by hand with Tic, so game time moves only as far as the test asks. The definitions here
// keep "random" at zero so that flight is exact; a test that wants wobble or a faster turn passes
// its own keys to Fire. The tests share the global game state, so a loop that reuses entity names
// or the player's slot deletes its entities before the next pass.
const char GUIDED_DEFS[] =
	"entityDef seeker_test { \"spawnclass\" \"axGuidedProjectile\" \"mass\" \"1\" \"velocity\" \"300 0 0\" "
	"\"random\" \"0 0 0\" }\n"
	"entityDef orb_test { \"spawnclass\" \"axSpiritOrbMissile\" \"mass\" \"1\" \"velocity\" \"300 0 0\" "
	"\"random\" \"0 0 0\" \"accelTime\" \"0.5\" \"startingVelocity\" \"150 0 0\" \"endingVelocity\" \"600 0 0\" "
	"\"def_damage\" \"damage_orb\" \"snd_return\" \"tone\" }\n"
	"entityDef damage_orb { \"damage\" \"1000\" }\n";

// Missiles fired from the room's middle along +x, their targets actors or
// plain entities placed by each test.
class GuidedProjectileTest : public axActorTest {
protected:
	// The definitions go in before the room is loaded, and the clip world and collision map left
	// by the base set-up are released first, so that LoadRoom builds both afresh.
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/guided_test.def", GUIDED_DEFS);
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
	}
	// T must be the class that the classname's "spawnclass" creates, since the cast is unchecked.
	// The keys are set on the spawn arguments and so win over the definition's values. A given
	// target is set after Launch and replaces whatever the launch chose; with a null target the
	// launch's own choice stands.
	template <class T = axGuidedProjectile>
	T *Fire(std::initializer_list<std::pair<const char *, const char *>> keys, axEntity *target,
		const char *classname = "seeker_test", axEntity *owner = nullptr) {
		axDict dict;
		dict.Set("classname", classname);
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		T *missile = static_cast<T *>(ent);
		missile->Create(owner, axVec3(0, 0, 64), axVec3(1, 0, 0));
		missile->Launch(axVec3(0, 0, 64), axVec3(1, 0, 0), axVec3(0, 0, 0));
		if (target) {
			missile->SetEnemy(target);
		}
		return missile;
	}
	// Takes entity slot 0 and wires up the physics by hand, so an earlier player must be gone
	// first.
	axPlayer *Player() {
		axPlayer *player = axEntityTest::Spawn<axPlayer>(0, "player");
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		player->health = 50;
		return player;
	}
	// Advances the clock by 16 ms and lets this one entity think; the others stand still. Events
	// run last, so a removal that falls due may delete the entity before this returns.
	static void Tic(axEntity *ent) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		ent->Think();
		axEvent::ServiceEvents();
	}
};

TEST_F(GuidedProjectileTest, ATurnIsAtMostTurnMaxASecondAndTheWobbleGrowsWithDistance) {
	axTestEntity *aside = SpawnTest("aside", {{"origin", "0 200 64"}});
	axGuidedProjectile *missile = Fire({}, aside);
	Tic(missile);
	// The target lies 90 degrees aside, so the cap decides the turn. It counts 60 tics a second,
	// 180 / 60 = 3; by the 16 ms clock it would be 2.88, outside the tolerance.
	EXPECT_NEAR(missile->GetFlightAngles().yaw, 3.0f, 1e-3f) << "180 a second is 3 a tic";
	EXPECT_NEAR(missile->GetPhysics()->GetLinearVelocity().Length(), 300.0f, 0.01f);
	// Beyond the clamp distance the whole wobble steers; nearer, a part.
	axTestEntity *ahead = SpawnTest("ahead", {{"origin", "100000 0 64"}});
	// A "turn_max" of 6000 allows 100 degrees a tic, so the missile reaches its wanted angles at
	// once and the wobble can be read from them.
	axGuidedProjectile *far = Fire({{"random", "2 0 0"}, {"turn_max", "6000"}}, ahead);
	Tic(far);
	// A pitch a hair below level reads as -360 less a little: the same way.
	axAngles flight = far->GetFlightAngles();
	EXPECT_NEAR(flight.Normalize180().pitch, far->GetWobble().pitch, 0.05f);
	// With no wobble the comparison above would hold without proving anything.
	EXPECT_NE(far->GetWobble().pitch, 0.0f);
}

// The wobble steers by the share of "clamp_dist" the seek point lies ahead
// of the nose (10 units before the missile's origin), whole from there on.
TEST_F(GuidedProjectileTest, TheWobbleIsTheShareOfTheClampDistanceTheSeekPointLiesAhead) {
	// With the nose at x = 10, the share is (x - 10) / 256: 74 gives 64 / 256 = 0.25, 266 gives
	// exactly 1, and 5000 is capped at 1.
	const struct {
		const char *x;
		float share;
	} cases[] = {{"74", 0.25f}, {"138", 0.5f}, {"266", 1.0f}, {"5000", 1.0f}};
	for (const auto &c : cases) {
		const std::string origin = std::string(c.x) + " 0 64";
		axTestEntity *ahead = SpawnTest("ahead", {{"origin", origin.c_str()}});
		axGuidedProjectile *missile = Fire({{"random", "2 0 0"}, {"turn_max", "6000"}, {"clamp_dist", "256"}}, ahead);
		// Measured before the tic, because the tic steers from here and then moves the missile
		// about 5 units on.
		const axVec3 d = missile->GetSeekPos() -
						 (missile->GetPhysics()->GetOrigin() + missile->GetPhysics()->GetAxis()[0] * 10.0f);
		EXPECT_NEAR(std::min(d.Length() / 256.0f, 1.0f), c.share, 0.05f) << c.x;
		Tic(missile);
		ASSERT_NE(missile->GetWobble().pitch, 0.0f) << c.x;
		axAngles flight = missile->GetFlightAngles();
		const float toward = d.ToAngles().Normalize180().pitch;
		// A wobble of 1 degree at share 0.25 adds only 0.25 to the pitch toward the seek point.
		EXPECT_NEAR(flight.Normalize180().pitch, toward + missile->GetWobble().pitch * std::min(d.Length() / 256.0f, 1.0f),
			0.01f)
			<< c.x;
		DeleteEntities();
	}
}

TEST_F(GuidedProjectileTest, TheBurstFliesStraightAndFasterWithinItsDistance) {
	axTestEntity *near = SpawnTest("near", {{"origin", "60 0 64"}});
	axGuidedProjectile *missile = Fire({{"burstMode", "1"}, {"burstDist", "64"}}, near);
	Tic(missile);
	EXPECT_TRUE(missile->IsUnGuided());
	EXPECT_NEAR(missile->GetPhysics()->GetLinearVelocity().Length(), 300.0f * 1.25f, 0.1f);
	const axAngles angles = missile->GetFlightAngles();
	// Homing would now turn the missile up to 3 degrees in a tic, so equal angles show that it no
	// longer follows.
	near->GetPhysics()->SetOrigin(axVec3(0, 300, 64));
	Tic(missile);
	EXPECT_EQ(missile->GetFlightAngles(), angles) << "no homing once the burst began";
}

// A target removed or killed is no target: the missile flies on straight,
// its seek point two seconds ahead, never through the old handle.
TEST_F(GuidedProjectileTest, WithoutATargetOrWithItGoneTheSeekPointRunsTwoSecondsAhead) {
	axGuidedProjectile *blind = Fire({}, nullptr);
	EXPECT_EQ(blind->GetSeekPos(), blind->GetPhysics()->GetOrigin() + blind->GetPhysics()->GetLinearVelocity() * 2.0f);
	axTestEntity *gone = SpawnTest("gone", {{"origin", "0 200 64"}});
	axGuidedProjectile *missile = Fire({}, gone);
	// The target goes after it was set but before the first tic. Still homing, the missile would
	// yaw 3 degrees, beyond the tolerance of 1.
	delete gone;
	Tic(missile);
	EXPECT_EQ(missile->GetEnemy(), nullptr);
	axAngles flight = missile->GetFlightAngles();
	EXPECT_NEAR(flight.Normalize180().yaw, 0.0f, 1.0f) << "straight on";
	CompileActorScripts();
	axActor *dead = SpawnActor("dead", {{"origin", "0 200 1"}});
	axGuidedProjectile *late = Fire({}, dead);
	// Killed only after the launch and left in the level, so its handle still resolves and only
	// its health rules it out.
	dead->health = 0;
	Tic(late);
	flight = late->GetFlightAngles();
	EXPECT_NEAR(flight.Normalize180().yaw, 0.0f, 1.0f) << "a dead target pulls no more";
}

// A player's missile seeks the actor of another team it is aimed at; aimed
// at nothing or at a teammate, the healthiest shown actor hunting the
// player, or none.
TEST_F(GuidedProjectileTest, APlayersMissileSeeksWhatItAimsAtOrTheStrongestHunter) {
	CompileActorScripts();
	axPlayer *player = Player();
	// Its eye, at its origin here, at the height of the actors' middle.
	player->GetPhysics()->SetOrigin(axVec3(-40, 0, 40));
	axGuidedProjectile *alone = Fire({}, nullptr, "seeker_test", player);
	EXPECT_EQ(alone->GetEnemy(), nullptr) << "no one aimed at, no one hunting";
	axActor *weak = SpawnActor("weak", {{"origin", "0 300 1"}, {"health", "30"}, {"team", "1"}});
	axActor *strong = SpawnActor("strong", {{"origin", "0 -300 1"}, {"health", "80"}, {"team", "1"}});
	axActor *hidden = SpawnActor("hidden", {{"origin", "300 300 1"}, {"health", "200"}, {"team", "1"}});
	// The hidden actor has the most health, so a choice by health alone would wrongly take it over
	// the strong one with 80.
	hidden->Hide();
	for (axActor *hunter : {weak, strong, hidden}) {
		hunter->EnemyNode().AddToEnd(player->EnemyList());
	}
	const struct {
		const char *team;
		bool aimedAt;
	} cases[] = {{nullptr, false}, {"0", false}, {"1", true}};
	// The actor ahead has the least health and is not on the player's enemy list, so it can be
	// chosen only by the aim. Without it, or with it on team 0, the choice falls to the strong
	// hunter.
	for (const auto &c : cases) {
		axActor *ahead = nullptr;
		if (c.team) {
			ahead = SpawnActor("ahead", {{"origin", "200 0 1"}, {"health", "10"}, {"team", c.team}});
		}
		axGuidedProjectile *missile = Fire({}, nullptr, "seeker_test", player);
		EXPECT_EQ(missile->GetEnemy(), c.aimedAt ? static_cast<axEntity *>(ahead) : strong) << (c.team ? c.team : "none");
		delete missile;
		delete ahead;
	}
}

TEST_F(GuidedProjectileTest, AnOrbWithoutAnActorFliesOutTurnsBackAndVanishesAtItsOwner) {
	axPlayer *player = Player();
	player->GetPhysics()->SetOrigin(axVec3(-40, 0, 0));
	axSpiritOrbMissile *orb = Fire<axSpiritOrbMissile>({{"turn_max", "6000"}}, nullptr, "orb_test", player);
	EXPECT_EQ(orb->GetPhysics()->GetClipMask(), 0) << "it passes through everything";
	EXPECT_EQ(player->GetSpiritOrbMissile(), orb);
	EXPECT_NEAR(orb->GetSpeed(), 300.0f, 0.01f);
	// After 16 of the 500 ms of "accelTime" the speed is 150 + 750 * 0.032 = 174, down from the
	// 300 of the launch.
	Tic(orb);
	// Speeding up: from 150 toward the sum of both vectors.
	EXPECT_NEAR(orb->GetSpeed(), (axVec3(150, 0, 0) + axVec3(750, 0, 0) * (16.0f / 500.0f)).Length(), 0.5f);
	// The bound of 200 tics, 3.2 seconds, makes an orb that never turns fail the assertion below
	// instead of hanging the test.
	for (int i = 0; i < 200 && !orb->InReturnPhase(); i++) {
		Tic(orb);
	}
	ASSERT_TRUE(orb->InReturnPhase());
	EXPECT_FALSE(orb->InKillPhase());
	EXPECT_NEAR(orb->GetPhysics()->GetOrigin().x, 256.0f, 40.0f) << "it turned 256 along the aim";
	for (int i = 0; i < 400 && orb->GetProjectileState() == LAUNCHED; i++) {
		Tic(orb);
	}
	EXPECT_EQ(orb->GetProjectileState(), FIZZLED);
	EXPECT_TRUE(orb->IsHidden());
	EXPECT_EQ(player->GetSpiritOrbMissile(), nullptr) << "the orb is in hand again";
	// Back at its owner the orb falls silent, then sounds its return.
	const std::vector<std::string> &calls = soundWorld.Emitter(orb->GetSoundEmitter()->Index())->calls;
	ASSERT_FALSE(calls.empty());
	EXPECT_EQ(calls.back().rfind("start tone 4", 0), 0u) << calls.back();
}

TEST_F(GuidedProjectileTest, AnOrbWhoseOwnerLeftRemovesItself) {
	axPlayer *player = Player();
	axSpiritOrbMissile *orb = Fire<axSpiritOrbMissile>({{"turn_max", "6000"}}, nullptr, "orb_test", player);
	for (int i = 0; i < 200 && !orb->InReturnPhase(); i++) {
		Tic(orb);
	}
	ASSERT_TRUE(orb->InReturnPhase());
	// Kept because the orb may be deleted inside the loop below, after which its pointer must not
	// be read.
	const int slot = orb->entityNumber;
	delete player;
	Tic(orb);
	EXPECT_EQ(orb->GetProjectileState(), FIZZLED);
	// The removal comes some time after the fizzle, within 130 tics or about 2.1 seconds. The slot
	// is checked after each tic so that a deleted orb is not stepped again.
	for (int i = 0; i < 130; i++) {
		Tic(orb);
		if (!gameLocal.entities[slot]) {
			break;
		}
	}
	EXPECT_EQ(gameLocal.entities[slot], nullptr);
}

TEST_F(GuidedProjectileTest, TheOrbKillsItsTargetAndABossFillsNoHealthPool) {
	CompileActorScripts();
	for (const char *boss : {"0", "1"}) {
		// The orb's damage of 1000 far exceeds the health of 30, so a single hit kills.
		axActor *victim = SpawnActor("victim", {{"origin", "120 0 1"}, {"boss", boss}, {"health", "30"}});
		victim->flags.takedamage = true;
		axPlayer *player = Player();
		player->inventory.maxHealth = 100;
		axSpiritOrbMissile *orb = Fire<axSpiritOrbMissile>({{"turn_max", "6000"}}, victim, "orb_test", player);
		for (int i = 0; i < 200 && !orb->InKillPhase(); i++) {
			Tic(orb);
		}
		ASSERT_TRUE(orb->InKillPhase()) << boss;
		// The kill phase counts as returning too, unlike the return without a victim, where only
		// the return phase holds.
		EXPECT_TRUE(orb->InReturnPhase());
		EXPECT_LE(victim->health, 0) << boss;
		EXPECT_EQ(player->healthReserve > 0.0f, boss[0] == '0') << boss;
		DeleteEntities();
	}
}

TEST_F(GuidedProjectileTest, AHomingMissileSavesAndRestoresToTheSameBytes) {
	axTestEntity *aside = SpawnTest("aside", {{"origin", "0 200 64"}});
	axGuidedProjectile *missile = Fire({{"random", "5 5 0"}}, aside);
	Tic(missile);
	const std::string bytes = SaveObjects({missile});
	const int slot = missile->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	delete missile;
	// The slot gets back the spawn id it had when the missile was saved, before the load.
	gameLocal.spawnIds[slot] = spawnId;
	const std::vector<axClass *> restored = LoadObjects(bytes);
	ASSERT_EQ(restored.size(), 1u);
	axGuidedProjectile *again = static_cast<axGuidedProjectile *>(restored[0]);
	gameLocal.entities[slot] = again;
	EXPECT_EQ(again->GetEnemy(), aside);
	// Saving the restored missile again must give identical bytes, so state lost or changed in the
	// load shows as a difference.
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

} // namespace
