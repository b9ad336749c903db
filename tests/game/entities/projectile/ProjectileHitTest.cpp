// Projectiles that strike actors: the shooter's accuracy, berserk's damage
// and the alert of the blast.
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/Worldspawn.h"
#include "tests/game/entities/actor/ActorTest.h"
#include "tests/game/entities/projectile/ProjectileHit.h"

namespace {

const char HIT_DEFS[] =
	"entityDef projectile_hit { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" \"velocity\" \"100 0 0\" "
	"\"detonate_on_actor\" \"1\" \"detonate_on_world\" \"1\" \"def_damage\" \"damage_test_hit\" }\n"
	"entityDef damage_test_hit { \"damage\" \"10\" }\n";

class ProjectileHitTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/projectile_hit.def", HIT_DEFS);
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
		CompileActorScripts();
	}
	axPlayer *Shooter() {
		axPlayer *player = axEntityTest::Spawn<axPlayer>(0, "player");
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		player->GetPhysics()->SetOrigin(axVec3(-200, 0, 1));
		player->health = 100;
		return player;
	}
};

// A player's shot that strikes an actor counts as a hit of his and does
// berserk's projectile damage while he has it; a shot into the wall counts nothing.
// Either blast alerts the monsters to the player.
TEST_F(ProjectileHitTest, APlayersHitOnAnActorCountsAndBerserkStrengthensIt) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	axPlayer *player = Shooter();
	axActor *target = SpawnActor("target", {{"origin", "60 0 1"}, {"health", "100"}});
	target->flags.takedamage = true;
	struct {
		const char *what;
		bool berserk;
		bool onActor;
		int health;
		int hits;
	} cases[] = {
		{"a plain hit", false, true, 90, 1},
		// Twice the projectile's damage, and the feedback's 1.7 of every berserk blow.
		{"a berserk hit", true, true, 56, 2},
		{"the wall", true, false, 56, 2},
	};
	for (const auto &c : cases) {
		// A second later, so that the last blast's alert is over; the launch
		// steps one tic.
		gameLocal.time += 1000;
		gameLocal.previousTime = gameLocal.time - 16;
		if (c.berserk) {
			player->GivePowerUp(POWERUP_BERSERK, 60000);
		}
		axProjectile *shot = Launched<axProjectile>("projectile_hit", player, axVec3(0, 0, 64));
		ASSERT_EQ(gameLocal.GetAlertEntity(), nullptr) << c.what;
		EXPECT_TRUE(shot->Collide(HitOn(shot, c.onActor ? target : nullptr), axVec3(100, 0, 0))) << c.what;
		EXPECT_EQ(target->health, c.health) << c.what;
		EXPECT_EQ(player->shotsHit, c.hits) << c.what;
		EXPECT_EQ(gameLocal.GetAlertEntity(), player) << c.what;
	}
}

}  // namespace
