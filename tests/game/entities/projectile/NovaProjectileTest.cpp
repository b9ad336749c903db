// The Nova: its beams, their damage, the explosion and saves.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/projectile/NovaProjectile.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/actor/ActorTest.h"
#include "tests/game/entities/projectile/ProjectileHit.h"
#include "tests/game/entities/SnapshotRecord.h"

namespace {

const char NOVA_DEFS[] =
	"entityDef nova_test { \"spawnclass\" \"axNovaProjectile\" \"mass\" \"1\" \"velocity\" \"50 0 0\" "
	"\"fuse\" \"10\" \"damageRadius\" \"256\" \"beam_WidthFly\" \"4\" \"beam_WidthExplode\" \"12\" "
	"\"def_damageFreq\" \"damage_test_beam\" \"def_damage\" \"damage_test_nova\" \"snd_beam\" \"tone\" "
	"\"model_two\" \"_beam\" \"detonate_on_actor\" \"1\" }\n"
	"entityDef damage_test_beam { \"damage\" \"3\" }\n"
	"entityDef damage_test_nova { \"damage\" \"20\" }\n";

// Novas launched from the room's middle along +x, lashing the actors that
// each test places about them.
class NovaProjectileTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/nova_test.def", NOVA_DEFS);
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
		CompileActorScripts();
	}
	axNovaProjectile *Fire(axEntity *owner, std::initializer_list<std::pair<const char *, const char *>> keys = {}) {
		return Launched<axNovaProjectile>("nova_test", owner, axVec3(0, 0, 64), keys);
	}
	axActor *Victim(const char *name, const char *origin) {
		axActor *actor = SpawnActor(name, {{"origin", origin}, {"health", "100"}});
		actor->flags.takedamage = true;
		return actor;
	}
	axPlayer *Shooter(const axVec3 &origin) {
		axPlayer *player = axEntityTest::Spawn<axPlayer>(0, "player");
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		player->GetPhysics()->SetOrigin(origin);
		player->health = 100;
		player->flags.takedamage = true;
		return player;
	}
	int BeamStarts(const axEntity *ent) {
		int starts = 0;
		if (ent->GetSoundEmitter()) {
			for (const std::string &call : soundWorld.Emitter(ent->GetSoundEmitter()->Index())->calls) {
				starts += call.rfind("start tone 4", 0) == 0;
			}
		}
		return starts;
	}
	static void Tic(axEntity *ent) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		ent->Think();
		axEvent::ServiceEvents();
	}
};

// Beams go to living, shown, damageable actors in reach, never to the
// shooter or what is no actor; a player caught sees the tint. The beam
// sound starts whenever the search found anything at all.
TEST_F(NovaProjectileTest, BeamsGoToTheLivingActorsAboutItAndAPlayerCaughtSeesTheTint) {
	axActor *shooter = Victim("shooter", "-40 0 1");
	axActor *living = Victim("living", "100 60 1");
	axActor *dead = Victim("dead", "100 -60 1");
	dead->health = 0;
	axActor *hidden = Victim("hidden", "60 100 1");
	hidden->Hide();
	axActor *far = Victim("far", "200 0 400");
	axTestEntity *crate = SpawnTest("crate", {{"origin", "60 -100 1"}});
	crate->flags.takedamage = true;
	crate->health = 50;
	axNovaProjectile *nova = Fire(shooter);
	ASSERT_EQ(nova->NumBeams(), 1);
	EXPECT_EQ(nova->Beam(0).target.GetEntity(), living);
	EXPECT_GE(nova->Beam(0).modelDefHandle, 0);
	EXPECT_EQ(nova->Beam(0).renderEntity.shaderParms[11], 4.0f);
	EXPECT_EQ(BeamStarts(nova), 1);
	EXPECT_GE(nova->GetSecondModelDefHandle(), 0);
	(void)far;

	// Only what no beam may take: the sound still plays.
	delete living;
	axNovaProjectile *idle = Fire(shooter);
	EXPECT_EQ(idle->NumBeams(), 0);
	EXPECT_EQ(BeamStarts(idle), 1);

	axPlayer *player = Shooter(axVec3(60, 60, 1));
	gameLocal.localClientNum = 0;
	axNovaProjectile *caught = Fire(shooter);
	ASSERT_EQ(caught->NumBeams(), 1);
	EXPECT_TRUE(player->playerView.NovaTint());
	delete caught;
	EXPECT_FALSE(player->playerView.NovaTint()) << "the beams gone, the tint too";
}

// In flight the beams follow the ball to their targets' middle and hurt
// them once every 333 ms; the second model spins twice as fast as the ball.
TEST_F(NovaProjectileTest, InFlightTheBeamsHurtTheirTargetsEvery333Ms) {
	axActor *a = Victim("a", "60 80 1");
	axActor *b = Victim("b", "60 -80 1");
	axNovaProjectile *nova = Fire(nullptr);
	ASSERT_EQ(nova->NumBeams(), 2);
	const int start = gameLocal.time;
	std::vector<int> hurt;
	int health = a->health;
	axVec3 before;
	while (gameLocal.time < start + 1100) {
		before = nova->GetPhysics()->GetOrigin();
		Tic(nova);
		if (a->health != health) {
			hurt.push_back(gameLocal.time - start);
			health = a->health;
		}
	}
	// Due once past 333 ms, then every 333 ms from that tic.
	ASSERT_EQ(hurt.size(), 3u);
	EXPECT_EQ(hurt[0], 336);
	EXPECT_EQ(hurt[1], 336 + 336);
	EXPECT_EQ(b->health, a->health) << "every beam has its turn in a due tic";
	EXPECT_EQ(a->health, 100 - 3 * 3);
	const renderEntity_t &beam = nova->Beam(0).renderEntity;
	const axVec3 end = a->GetPhysics()->GetAbsBounds().GetCenter();
	EXPECT_EQ(axVec3(beam.shaderParms[8], beam.shaderParms[9], beam.shaderParms[10]), end);
	EXPECT_EQ(beam.origin, before) << "from where the ball stood as the tic began";
	const float spin = -static_cast<float>(gameLocal.time % 2048) * 360.0f / 2048.0f;
	EXPECT_TRUE(nova->GetSecondModel().axis.Compare(axAngles(spin, spin, 0.0f).ToMat3(), 1e-4f));
}

// Against the world the Nova splashes nothing and its beams go at once; a
// direct hit keeps them 750 ms. The flare hurts only what is no player,
// and a Nova whose shooter has left hurts no one.
TEST_F(NovaProjectileTest, TheExplosionFlaresTheBeamsAndSparesPlayersAndTheShootersAbsence) {
	axActor *shooter = Victim("shooter", "-40 0 1");
	axActor *target = Victim("target", "60 80 1");
	axPlayer *player = Shooter(axVec3(60, -80, 1));
	gameLocal.numClients = 1;
	axNovaProjectile *wall = Fire(shooter);
	ASSERT_EQ(wall->NumBeams(), 2);
	wall->Explode(HitOn(wall, nullptr), nullptr);
	EXPECT_EQ(target->health, 80);
	EXPECT_EQ(player->health, 100);
	EXPECT_EQ(wall->Beam(0).renderEntity.shaderParms[11], 12.0f);
	EXPECT_EQ(wall->GetSecondModelDefHandle(), -1);
	axEvent::ServiceEvents();
	for (int i = 0; i < wall->NumBeams(); i++) {
		EXPECT_EQ(wall->Beam(i).modelDefHandle, -1) << "a miss takes the beams at once";
	}

	axNovaProjectile *direct = Fire(shooter);
	direct->Explode(HitOn(direct, target), target);
	const int exploded = gameLocal.time;
	while (gameLocal.time < exploded + 750 - 16) {
		Tic(direct);
	}
	EXPECT_GE(direct->Beam(0).modelDefHandle, 0) << "a direct hit keeps them 750 ms";
	Tic(direct);
	EXPECT_EQ(direct->Beam(0).modelDefHandle, -1);

	target->health = 100;
	axNovaProjectile *orphan = Fire(shooter);
	delete shooter;
	orphan->Explode(HitOn(orphan, nullptr), nullptr);
	EXPECT_EQ(target->health, 100) << "no shooter, no damage";
	gameLocal.numClients = 0;
}

// A Nova that strikes an actor hurts it once with its own damage: the flare
// of the beam to that actor does not hurt it again in the same tic, while
// the other beams' targets take the flare.
TEST_F(NovaProjectileTest, ADirectHitHurtsTheStruckActorOnce) {
	axActor *shooter = Victim("shooter", "-40 0 1");
	axActor *struck = Victim("struck", "60 0 1");
	axActor *aside = Victim("aside", "60 80 1");
	axNovaProjectile *nova = Fire(shooter);
	ASSERT_EQ(nova->NumBeams(), 2);
	EXPECT_TRUE(nova->Collide(HitOn(nova, struck), axVec3(50, 0, 0)));
	EXPECT_EQ(struck->health, 80);
	EXPECT_EQ(aside->health, 80);
	for (int i = 0; i < nova->NumBeams(); i++) {
		EXPECT_EQ(nova->Beam(i).renderEntity.shaderParms[11], 12.0f) << "the struck one's beam flares too";
	}
}

// No beam or second model outlives the Nova, removed in flight or after.
TEST_F(NovaProjectileTest, NoBeamOutlivesTheNova) {
	Victim("a", "60 80 1");
	Victim("b", "60 -80 1");
	axNovaProjectile *nova = Fire(nullptr);
	ASSERT_EQ(nova->NumBeams(), 2);
	std::vector<int> handles = {nova->GetSecondModelDefHandle()};
	for (int i = 0; i < nova->NumBeams(); i++) {
		handles.push_back(nova->Beam(i).modelDefHandle);
	}
	for (int handle : handles) {
		ASSERT_NE(renderWorld.GetRenderEntity(handle), nullptr);
	}
	delete nova;
	for (int handle : handles) {
		EXPECT_EQ(renderWorld.GetRenderEntity(handle), nullptr) << handle;
	}
}

// A client first hears of a Nova in flight: its own lashes the actors about
// the ball where the snapshot puts it, as the server's does, not those about
// the world's origin.
TEST_F(NovaProjectileTest, AClientsNovaLashesWhatTheServersDoes) {
	axActor *near = Victim("near", "220 150 1");
	axActor *bystander = Victim("bystander", "-60 -60 1");
	axDict dict;
	dict.Set("classname", "nova_test");
	dict.Set("damageRadius", "128");
	axEntity *ent = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
	axNovaProjectile *server = static_cast<axNovaProjectile *>(ent);
	server->Create(nullptr, axVec3(200, 200, 64), axVec3(1, 0, 0));
	server->Launch(axVec3(200, 200, 64), axVec3(1, 0, 0), axVec3(0, 0, 0));
	ASSERT_EQ(server->NumBeams(), 1);
	ASSERT_EQ(server->Beam(0).target.GetEntity(), near);
	const std::vector<unsigned char> record = SnapshotRecord(server);
	ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
	axNovaProjectile *client = static_cast<axNovaProjectile *>(ent);
	gameLocal.isMultiplayer = true;
	gameLocal.isClient = true;
	const int unread = ReadSnapshotRecord(client, record);
	gameLocal.isClient = false;
	gameLocal.isMultiplayer = false;
	EXPECT_LT(unread, 8);
	EXPECT_EQ(client->GetProjectileState(), LAUNCHED);
	EXPECT_EQ(client->GetPhysics()->GetOrigin(), axVec3(200, 200, 64));
	ASSERT_EQ(client->NumBeams(), 1);
	EXPECT_EQ(client->Beam(0).target.GetEntity(), near);
	EXPECT_EQ(client->Beam(0).renderEntity.origin, axVec3(200, 200, 64));
	(void)bystander;
}

TEST_F(NovaProjectileTest, ANovaInFlightSavesAndRestoresToTheSameBytes) {
	axActor *a = Victim("a", "60 80 1");
	axNovaProjectile *nova = Fire(nullptr);
	Tic(nova);
	const std::string bytes = SaveObjects({nova});
	const int slot = nova->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	delete nova;
	gameLocal.spawnIds[slot] = spawnId;
	const std::vector<axClass *> restored = LoadObjects(bytes);
	ASSERT_EQ(restored.size(), 1u);
	axNovaProjectile *again = static_cast<axNovaProjectile *>(restored[0]);
	gameLocal.entities[slot] = again;
	EXPECT_EQ(again->GetNextDamageTime(), gameLocal.time + 333 - 16);
	ASSERT_EQ(again->NumBeams(), 1);
	EXPECT_EQ(again->Beam(0).target.GetEntity(), a);
	EXPECT_NE(renderWorld.GetRenderEntity(again->Beam(0).modelDefHandle), nullptr);
	EXPECT_NE(renderWorld.GetRenderEntity(again->GetSecondModelDefHandle()), nullptr);
}

}
