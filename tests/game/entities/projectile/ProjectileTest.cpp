// Projectiles: fuses, explosions, splashes, debris, ricochets and saves.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/projectile/Debris.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/Event.h"
#include "lib/core/Exception.h"
#include "game/framework/GameCVars.h"
#include "game/physics/PhysicsSnapshot.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/material/Material.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/FxTest.h"
#include "tests/game/entities/SnapshotRecord.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/ShippedData.h"
#include "game/entities/Worldspawn.h"

namespace {

const char PROJECTILE_DEFS[] = "entityDef projectile_test { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" "
							   "\"velocity\" \"100 0 0\" \"snd_explode\" \"boom\" \"snd_explode2\" \"boom2\" "
							   "\"snd_explode3\" \"boom3\" \"snd_explode4\" \"boom4\" \"snd_fizzle\" \"fizz\" }\n"
							   "entityDef debris_test { \"spawnclass\" \"axDebris\" \"mass\" \"1\" \"fuse\" \"5\" }\n";

class ProjectileTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
#ifdef VORN3_MATERIAL_PARSER
		axMaterial::InstallParser();
#endif
		decls.AddDeclFile("materials/noimpact.mtr", "textures/noimpact\n{\n\tnoimpact\n}\n");
		decls.AddDeclFile("def/projectile.def", ShippedSourceFile("def/projectile.def"));
		decls.AddDeclFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		AddDecls("def/projectile_test.def", PROJECTILE_DEFS);
		// The declarations came again: the room's materials with them.
		collisionModelManager->FreeMap();
		gameLocal.clip.Shutdown();
		LoadRoom();
	}
	void TearDown() override {
		axFxTest::TearDown();
#ifdef VORN3_MATERIAL_PARSER
		// Other fixtures of the program read materials unparsed.
		axMaterial::RemoveParser();
#endif
	}
	// A projectile of the test definition with the keys, created and launched
	// from the room's middle along +x.
	axProjectile *Fire(std::initializer_list<std::pair<const char *, const char *>> keys, float timeSinceFire = 0.0f,
		float dmgPower = 1.0f, const char *classname = "projectile_test") {
		axDict dict;
		dict.Set("classname", classname);
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		axProjectile *projectile = static_cast<axProjectile *>(ent);
		projectile->Create(nullptr, axVec3(0, 0, 64), axVec3(1, 0, 0));
		projectile->Launch(axVec3(0, 0, 64), axVec3(1, 0, 0), axVec3(0, 0, 0), timeSinceFire, 1.0f, dmgPower);
		return projectile;
	}
	// The sounds started on the entity's emitter.
	static std::vector<std::string> Sounds(const axEntity *ent) {
		const axRecordingEmitter *emitter = static_cast<const axRecordingEmitter *>(ent->GetSoundEmitter());
		std::vector<std::string> started;
		if (emitter) {
			for (const std::string &call : emitter->calls) {
				if (call.rfind("start ", 0) == 0) {
					started.push_back(call.substr(6, call.find(' ', 6) - 6));
				}
			}
		}
		return started;
	}
	bool Alive(const axEntity *ent, int number) const { return gameLocal.entities[number] == ent; }
	static int Count(const axTypeInfo &type) {
		int n = 0;
		for (const axEntity *ent : gameLocal.entities) {
			n += ent && ent->IsType(type) ? 1 : 0;
		}
		return n;
	}
	// The record an object writes, alone in a save.
	static std::string Record(axClass *obj) { return SaveObjects({obj}); }
	// The entity through a save and a restore, in its slot again.
	// The restored record is the saved one unless the test says otherwise.
	template <class T> T *RoundTrip(T *ent, bool sameRecord = true) {
		const std::string save = SaveObjects({ent});
		const int slot = ent->entityNumber;
		const int spawnId = gameLocal.spawnIds[slot];
		delete ent;
		gameLocal.spawnIds[slot] = spawnId;
		std::vector<axClass *> restored;
		try {
			restored = LoadObjects(save);
		} catch (const axException &err) {
			ADD_FAILURE() << err.GetError();
			return nullptr;
		}
		EXPECT_EQ(restored.size(), 1u);
		T *back = static_cast<T *>(restored[0]);
		gameLocal.entities[slot] = back;
		if (sameRecord) {
			EXPECT_EQ(Record(back), save);
		}
		return back;
	}
};

TEST_F(ProjectileTest, TheFuseEndsTheFlightAsTheDefinitionSays) {
	const struct {
		const char *fuse;
		const char *detonate;
		float timeSinceFire;
		// The state after a frame, and whether it is gone by 1500 ms later.
		axProjectileState after;
		bool goneAfterRemoveTime;
	} cases[] = {
		// No fuse: one physics step now, removed after the remove time.
		{"0", "0", 0.0f, LAUNCHED, true},
		// The time since fire eats the whole fuse: it ends at once.
		{"1", "0", 2.0f, FIZZLED, true},
		{"1", "1", 2.0f, EXPLODED, true},
		// A fuse still burning.
		{"3", "0", 0.0f, LAUNCHED, false},
	};
	for (const auto &c : cases) {
		axProjectile *p = Fire({{"fuse", c.fuse}, {"detonate_on_fuse", c.detonate}, {"velocity", "0 0 0"}},
			c.timeSinceFire);
		const int number = p->entityNumber;
		const int start = gameLocal.time;
		RunUntil(start + 16);
		ASSERT_TRUE(Alive(p, number)) << c.fuse;
		EXPECT_EQ(p->GetProjectileState(), c.after) << c.fuse << " " << c.detonate;
		RunUntil(start + 1450);
		EXPECT_TRUE(Alive(p, number)) << c.fuse;
		RunUntil(start + 1540);
		EXPECT_EQ(!Alive(p, number), c.goneAfterRemoveTime) << c.fuse << " " << c.detonate;
		if (Alive(p, number)) {
			delete p;
		}
	}
}

TEST_F(ProjectileTest, TheDamagePowerPicksTheExplosionSound) {
	const struct {
		float power;
		const char *sound;
	} cases[] = {{3.7f, "boom3"}, {2.0f, "boom2"}, {4.0f, "boom4"}, {1.5f, "boom"}, {5.0f, "boom"}};
	for (const auto &c : cases) {
		axProjectile *p = Fire({{"fuse", "5"}}, 0.0f, c.power);
		p->ProcessEvent(&EV_Explode);
		// A script's explosion: the impact of a metal surface, then the blast.
		ASSERT_FALSE(Sounds(p).empty());
		EXPECT_EQ(Sounds(p).back(), c.sound) << c.power;
		EXPECT_EQ(p->GetProjectileState(), EXPLODED);
		// A second explosion or a fizzle changes nothing.
		const size_t started = Sounds(p).size();
		p->ProcessEvent(&EV_Explode);
		p->Fizzle();
		EXPECT_EQ(Sounds(p).size(), started);
		EXPECT_EQ(p->GetProjectileState(), EXPLODED);
		delete p;
	}
}

TEST_F(ProjectileTest, ADelayedSplashKeepsTheProjectileUntilItRuns) {
	const struct {
		const char *delay;
		const char *model;
		int gone;
	} cases[] = {
		{"0", "", 1500},
		// 2 s of delay outlast the 1500 ms: the removal waits for 2100 ms.
		{"2", "", 2100},
		// An explosion model stays at least 3000 ms.
		{"0", "models/boom.prt", 3000},
	};
	for (const auto &c : cases) {
		axProjectile *p = Fire({{"fuse", "5"}, {"delay_splash", c.delay}, {"model_detonate", c.model}});
		const int number = p->entityNumber;
		const int start = gameLocal.time;
		p->ProcessEvent(&EV_Explode);
		RunUntil(start + c.gone - 40);
		EXPECT_TRUE(Alive(p, number)) << c.delay << " " << c.model;
		RunUntil(start + c.gone + 20);
		EXPECT_FALSE(Alive(p, number)) << c.delay << " " << c.model;
	}
}

TEST_F(ProjectileTest, DebrisComesInFewerPiecesThanTheCount) {
	for (const char *count : {"1", "3"}) {
		int most = 0;
		for (int i = 0; i < 12; i++) {
			axProjectile *p = Fire({{"fuse", "5"}, {"debris_count", count}});
			const int before = Count(axDebris::Type);
			p->ProcessEvent(&EV_Explode);
			const int pieces = Count(axDebris::Type) - before;
			// Two kinds, each fewer than the count.
			EXPECT_LE(pieces, 2 * (atoi(count) - 1)) << count;
			most = std::max(most, pieces);
			delete p;
		}
		if (count[0] == '1') {
			EXPECT_EQ(most, 0);
		} else {
			EXPECT_GT(most, 0);
		}
	}
}

TEST_F(ProjectileTest, AFullEntityTableSkipsTheDebrisInsteadOfEndingTheLevel) {
	std::vector<axProjectile *> shots;
	for (int i = 0; i < 8; i++) {
		shots.push_back(Fire({{"fuse", "5"}, {"debris_count", "50"}}));
	}
	// Every free slot below the world taken by a stand-in.
	std::vector<int> filled;
	for (int i = gameLocal.firstFreeIndex; i < ENTITYNUM_WORLD; i++) {
		if (!gameLocal.entities[i]) {
			gameLocal.entities[i] = shots[0];
			filled.push_back(i);
		}
	}
	common->Clear();
	bool ended = false;
	try {
		for (size_t i = 1; i < shots.size(); i++) {
			shots[i]->ProcessEvent(&EV_Explode);
		}
	} catch (const axException &) {
		ended = true;
	}
	for (int i : filled) {
		gameLocal.entities[i] = nullptr;
	}
	EXPECT_FALSE(ended);
	EXPECT_TRUE(common->errors.empty());
	EXPECT_NE(common->printed.find("skipped: the entity table is full"), std::string::npos);
}

TEST_F(ProjectileTest, WithoutWorldDetonationItRicochets) {
	axEntity *wall = SpawnTest("wall");
	axTraceResult hit = {};
	hit.c.entityNum = wall->entityNumber;
	hit.c.normal = axVec3(-1, 0, 0);
	hit.endpos = axVec3(100, 0, 64);
	// Without "detonate_on_world": the ricochet sound, and the flight goes on.
	axProjectile *p = Fire({{"fuse", "5"}, {"snd_ricochet", "zing"}});
	EXPECT_FALSE(p->Collide(hit, axVec3(600, 0, 0)));
	EXPECT_EQ(p->GetProjectileState(), LAUNCHED);
	EXPECT_EQ(Sounds(p), std::vector<std::string>{"zing"});
	// A hit on the owner is no hit at all.
	axProjectile *own = Fire({{"fuse", "5"}, {"detonate_on_world", "1"}});
	own->Create(wall, axVec3(0, 0, 64), axVec3(1, 0, 0));
	EXPECT_TRUE(own->Collide(hit, axVec3(600, 0, 0)));
	EXPECT_EQ(own->GetProjectileState(), CREATED);
	// With it, the wall ends the flight.
	axProjectile *q = Fire({{"fuse", "5"}, {"detonate_on_world", "1"}});
	EXPECT_TRUE(q->Collide(hit, axVec3(600, 0, 0)));
	EXPECT_EQ(q->GetProjectileState(), EXPLODED);
	EXPECT_EQ(Sounds(q), std::vector<std::string>{"boom"});
}

TEST_F(ProjectileTest, ANoImpactSurfaceRemovesItSilently) {
	axProjectile *p = Fire({{"fuse", "5"}, {"detonate_on_world", "1"}});
	const int number = p->entityNumber;
	axTraceResult hit = {};
	hit.c.material = declManager->FindMaterial("textures/noimpact");
	if (!(hit.c.material->GetSurfaceFlags() & SURF_NOIMPACT)) {
		GTEST_SKIP() << "material bodies are not read in this build";
	}
	hit.c.entityNum = SpawnTest("wall")->entityNumber;
	hit.c.normal = axVec3(-1, 0, 0);
	common->Clear();
	developer.SetBool(true);
	EXPECT_TRUE(p->Collide(hit, axVec3(100, 0, 0)));
	developer.SetBool(false);
	EXPECT_EQ(p->GetProjectileState(), LAUNCHED);
	EXPECT_TRUE(Sounds(p).empty());
	EXPECT_EQ(common->printed, "Projectile collision no impact\n");
	RunUntil(gameLocal.time + 16);
	EXPECT_FALSE(Alive(p, number));
}

TEST_F(ProjectileTest, AFlyingProjectileComesBackWithItsLight) {
	axProjectile *p = Fire({{"fuse", "5"}, {"mtr_light_shader", "lights/t"}, {"light_radius", "40"},
		{"light_color", "1 0.5 0.25"}, {"velocity", "50 0 0"}, {"thrust", "2"}, {"thrust_end", "1"},
		{"random_shader_spin", "1"}});
	RunUntil(gameLocal.time + 64);
	ASSERT_NE(p->GetLightDefHandle(), -1);
	const int number = p->entityNumber;
	// The saved light handle belonged to the render world of the save.
	p = RoundTrip(p, false);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->GetLightDefHandle(), -1);
	EXPECT_EQ(p->GetProjectileState(), LAUNCHED);
	renderWorld.lightCalls.clear();
	const float x = p->GetPhysics()->GetOrigin().x;
	gameLocal.time += 16;
	p->Think();
	ASSERT_EQ(gameLocal.entities[number], p);
	EXPECT_NE(p->GetLightDefHandle(), -1);
	ASSERT_FALSE(renderWorld.lightCalls.empty());
	EXPECT_EQ(renderWorld.lightCalls[0].rfind("add", 0), 0u);
	EXPECT_GT(p->GetPhysics()->GetOrigin().x, x);
}

TEST_F(ProjectileTest, AFlyingProjectileRoundTripsItsRecord) {
	axProjectile *p = Fire({{"fuse", "5"}, {"velocity", "50 0 0"}, {"thrust", "2"}, {"thrust_end", "1"},
		{"random_shader_spin", "1"}, {"detonate_on_actor", "1"}}, 0.0f, 2.5f);
	RunUntil(gameLocal.time + 48);
	const axVec3 origin = p->GetPhysics()->GetOrigin();
	p = RoundTrip(p);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->GetPhysics()->GetOrigin(), origin);
	EXPECT_EQ(p->GetDamagePower(), 2.5f);
}

TEST_F(ProjectileTest, APulseShotBurnsTheWallItHitsWithItsSound) {
	Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	axProjectile *p = Fire({}, 0.0f, 1.0f, "projectile_pulse");
	// 1800 units a second reach the wall 256 away within a few frames.
	RunUntil(gameLocal.time + 320);
	ASSERT_EQ(p->GetProjectileState(), EXPLODED);
	EXPECT_GT(p->GetPhysics()->GetOrigin().x, 230.0f);
	// The impact on the wall, then the blast.
	EXPECT_EQ(Sounds(p), (std::vector<std::string>{"pulse_impact", "pulse_impact"}));
	ASSERT_EQ(renderWorld.decals.size(), 1u);
	EXPECT_EQ(renderWorld.decals[0].material, "textures/decals/pulse_burn");
	EXPECT_TRUE(renderWorld.decals[0].parallel);
}

TEST_F(ProjectileTest, ALaunchWithoutMassIsAGameError) {
	axDict dict;
	dict.Set("classname", "projectile_test");
	dict.Set("mass", "0");
	axEntity *ent = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
	axProjectile *p = static_cast<axProjectile *>(ent);
	p->Create(nullptr, axVec3(0, 0, 64), axVec3(1, 0, 0));
	EXPECT_THROW(p->Launch(axVec3(0, 0, 64), axVec3(1, 0, 0), axVec3(0, 0, 0)), axException);
	EXPECT_EQ(common->errors, std::vector<std::string>{"Invalid mass on 'projectile_test'\n"});
}

// A projectile's compact record as a server sends it: at rest at the place.
std::vector<unsigned char> ProjectileRecord(int owner, int state, const axVec3 &origin) {
	axMsgBuffer<64> msg;
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, &msg);
	delta.WriteBits(owner, 32);
	delta.WriteBits(state, 3);
	delta.WriteBits(0, 1);
	delta.WriteBits(0, 1);
	for (int i = 0; i < 3; i++) {
		axPhysicsSnapshot::WriteFloat(delta, origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		axPhysicsSnapshot::WritePackedDelta(delta, 0.0f, 5, 10);
	}
	return msg.Bytes();
}

class ProjectileNetworkTest : public ProjectileTest {
protected:
	void TearDown() override {
		gameLocal.isClient = false;
		gameLocal.isServer = false;
		gameLocal.isMultiplayer = false;
		ProjectileTest::TearDown();
	}
	// A projectile of the client's, as its first snapshot spawns it.
	axProjectile *ClientProjectile(const char *classname = "projectile_test") {
		axDict dict;
		dict.Set("classname", classname);
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axProjectile *>(ent);
	}
	static void ClearCalls(axEntity *ent) {
		if (axRecordingEmitter *emitter = static_cast<axRecordingEmitter *>(ent->GetSoundEmitter())) {
			emitter->calls.clear();
		}
	}
	static bool Called(const axEntity *ent, const std::string &call) {
		const axRecordingEmitter *emitter = static_cast<const axRecordingEmitter *>(ent->GetSoundEmitter());
		return emitter && std::find(emitter->calls.begin(), emitter->calls.end(), call) != emitter->calls.end();
	}
	axRecordingNetworkSystem net;
};

// A client replays the steps it missed through the projectile's own
// operations, so the sounds of each step play where the snapshot says.
TEST_F(ProjectileNetworkTest, AClientReplaysTheStepsOfALifeItMissed) {
	gameLocal.isMultiplayer = true;
	gameLocal.isClient = true;
	const axVec3 place(40.0f, 8.0f, 64.0f);
	const struct {
		const char *what;
		int held, received, reached;
		std::vector<std::string> sounds;
		bool restarted;
	} cases[] = {
		{"the whole life missed", SPAWNED, EXPLODED, EXPLODED, {"boom"}, false},
		{"a fizzle missed", SPAWNED, FIZZLED, FIZZLED, {"fizz"}, false},
		{"the slot reused", EXPLODED, LAUNCHED, LAUNCHED, {}, true},
		{"a state no writer sends", LAUNCHED, 6, LAUNCHED, {}, false},
	};
	for (const auto &c : cases) {
		axProjectile *p = ClientProjectile();
		if (c.held != SPAWNED) {
			ReadSnapshotRecord(p, ProjectileRecord(0, c.held, place));
			ASSERT_EQ(p->GetProjectileState(), c.held) << c.what;
		}
		ClearCalls(p);
		EXPECT_LT(ReadSnapshotRecord(p, ProjectileRecord(0, c.received, place)), 8) << c.what;
		EXPECT_EQ(p->GetProjectileState(), c.reached) << c.what;
		EXPECT_EQ(Sounds(p), c.sounds) << c.what;
		// A new life stops the old one's flight sound first.
		EXPECT_EQ(Called(p, "stop 4"), c.restarted) << c.what;
		EXPECT_EQ(p->GetPhysics()->GetOrigin(), place) << c.what;
		// At rest the record gives no direction: the axis stays a rotation.
		const axMat3 &axis = p->GetPhysics()->GetAxis();
		for (int i = 0; i < 9; i++) {
			EXPECT_TRUE(std::isfinite(axis.ToFloatPtr()[i])) << c.what;
		}
	}
}

TEST_F(ProjectileNetworkTest, AnOwnerHandleThatDoesNotResolveLeavesTheOwner) {
	gameLocal.isMultiplayer = true;
	gameLocal.isClient = true;
	axEntity *owner = SpawnTest("owner");
	axEntity *gone = SpawnTest("gone");
	const int goneHandle = gameLocal.EntityHandle(gone);
	delete gone;
	axProjectile *p = ClientProjectile();
	const axVec3 place(0.0f, 0.0f, 64.0f);
	ReadSnapshotRecord(p, ProjectileRecord(gameLocal.EntityHandle(owner), LAUNCHED, place));
	ASSERT_EQ(p->GetOwner(), owner);
	for (int handle : {goneHandle, 0, gameLocal.EntityHandle(owner) + (1 << GENTITYNUM_BITS)}) {
		ReadSnapshotRecord(p, ProjectileRecord(handle, LAUNCHED, place));
		EXPECT_EQ(p->GetOwner(), owner) << std::hex << handle;
	}
}

// The shooter of an instant hit shows its own impact: the server's event
// passes its client by, and its client's projectile makes none itself.
TEST_F(ProjectileNetworkTest, AnInstantHitsImpactIsTheShootersOwnToShow) {
	gameLocal.isMultiplayer = true;
	axEntity *wall = SpawnTest("wall");
	axEntity *shooter = SpawnTest("shooter");
	axTraceResult hit = {};
	hit.c.entityNum = wall->entityNumber;
	hit.c.normal = axVec3(-1, 0, 0);
	hit.c.point = axVec3(100, 0, 64);
	hit.endpos = hit.c.point;
	const std::string butShooter = "all but " + std::to_string(shooter->entityNumber);
	const struct {
		const char *instantHit;
		bool owned;
		const char *to;
	} cases[] = {
		{"0", true, "all"},
		{"1", true, butShooter.c_str()},
		// Without an owner no client fired it: every client sees the impact.
		{"1", false, "all"},
	};
	for (const auto &c : cases) {
		gameLocal.isServer = true;
		gameLocal.isClient = false;
		axProjectile *p = Fire({{"fuse", "5"}, {"net_instanthit", c.instantHit}});
		p->Create(c.owned ? shooter : nullptr, axVec3(0, 0, 64), axVec3(1, 0, 0));
		net.sent.clear();
		p->AddDefaultDamageEffect(hit, axVec3(600, 0, 0));
		ASSERT_EQ(net.sent.size(), 1u) << c.instantHit << c.owned;
		EXPECT_EQ(net.sent[0].to, c.to) << c.instantHit << c.owned;
	}
	// On the client the collision detonates it either way; only without
	// an instant hit does it make the impact itself.
	for (const char *instantHit : {"0", "1"}) {
		gameLocal.isServer = false;
		gameLocal.isClient = true;
		axProjectile *p = Fire({{"fuse", "5"}, {"net_instanthit", instantHit}, {"detonate_on_world", "1"},
			{"impact_damage_effect", "1"}, {"snd_impact", "tone"}});
		ClearCalls(p);
		EXPECT_TRUE(p->Collide(hit, axVec3(600, 0, 0))) << instantHit;
		EXPECT_EQ(p->GetProjectileState(), EXPLODED) << instantHit;
		const std::vector<std::string> sounds = Sounds(p);
		EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "tone") != sounds.end(), instantHit[0] == '0')
			<< instantHit;
	}
}

class DebrisTest : public ProjectileTest {
protected:
	axDebris *Throw(std::initializer_list<std::pair<const char *, const char *>> keys, const axMat3 &axis) {
		axDict dict;
		dict.Set("classname", "debris_test");
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		axDebris *debris = static_cast<axDebris *>(ent);
		debris->Create(nullptr, axVec3(0, 0, 64), axis);
		debris->Launch();
		return debris;
	}
};

TEST_F(DebrisTest, BrassLeavesAlongItsAxisAndBouncesOnce) {
	// Turned a quarter round: its +x velocity leaves along +y.
	axDebris *d = Throw({{"velocity", "200 0 0"}, {"gravity", "1066"}, {"snd_bounce", "tink"}},
		axAngles(0, 90, 0).ToMat3());
	EXPECT_NEAR(d->GetPhysics()->GetLinearVelocity().y, 200.0f, 0.01f);
	EXPECT_NEAR(d->GetPhysics()->GetLinearVelocity().x, 0.0f, 0.01f);
	RunUntil(gameLocal.time + 2000);
	EXPECT_EQ(Sounds(d), std::vector<std::string>{"tink"});
	EXPECT_GT(d->GetPhysics()->GetOrigin().y, 50.0f);
}

TEST_F(DebrisTest, TheFuseEndsThePieceOnce) {
	// No fuse: gone after one physics step.
	axDebris *d = Throw({{"fuse", "0"}}, axMat3::identity);
	int number = d->entityNumber;
	RunUntil(gameLocal.time + 16);
	EXPECT_NE(gameLocal.entities[number], d);

	d = Throw({{"fuse", "5"}, {"snd_explode", "pop"}, {"snd_fizzle", "fizz"}}, axMat3::identity);
	d->Fizzle();
	d->Explode();
	d->Fizzle();
	EXPECT_EQ(Sounds(d), std::vector<std::string>{"fizz"});
	EXPECT_TRUE(d->IsHidden());
	number = d->entityNumber;
	RunUntil(gameLocal.time + 16);
	EXPECT_NE(gameLocal.entities[number], d);
}

TEST_F(DebrisTest, AFlyingPieceComesBackTheSame) {
	axDebris *d = Throw({{"velocity", "100 0 100"}, {"gravity", "1066"}, {"snd_bounce", "tink"}}, axMat3::identity);
	RunUntil(gameLocal.time + 48);
	const axVec3 origin = d->GetPhysics()->GetOrigin();
	d = RoundTrip(d);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->GetPhysics()->GetOrigin(), origin);
	// The game's restore puts the thinking entities on its active list again.
	const int thinking = d->thinkFlags;
	d->thinkFlags = 0;
	d->BecomeActive(thinking);
	RunUntil(gameLocal.time + 2000);
	EXPECT_EQ(Sounds(d), std::vector<std::string>{"tink"});
}

}

// Two shots fired from one point: the first to move starts inside the other
// and bursts against it at once; the other, free then, flies on.
TEST_F(ProjectileTest, AShotStartingInsideAnotherBurstsAgainstItAndTheOtherFliesOn) {
	axProjectile *first = Fire({{"fuse", "4"}, {"detonate_on_world", "1"}});
	axProjectile *second = Fire({{"fuse", "4"}, {"detonate_on_world", "1"}});
	RunUntil(gameLocal.time + 200);
	const int exploded = (first->GetProjectileState() == EXPLODED ? 1 : 0) +
						 (second->GetProjectileState() == EXPLODED ? 1 : 0);
	EXPECT_EQ(exploded, 1);
	axProjectile *flying = first->GetProjectileState() == EXPLODED ? second : first;
	EXPECT_EQ(flying->GetProjectileState(), LAUNCHED);
	EXPECT_GT(flying->GetPhysics()->GetOrigin().x, 10.0f);
	EXPECT_FALSE(flying->GetPhysics()->IsAtRest());
}

// A shot without a fuse takes its first step at launch: when that step
// bursts it, it stays burst, with no flight sound after the explosion.
TEST_F(ProjectileTest, AShotThatBurstsInItsLaunchStepStaysBurst) {
	Fire({{"fuse", "4"}});
	axProjectile *shot = Fire({{"detonate_on_world", "1"}, {"snd_fly", "buzz"}});
	EXPECT_EQ(shot->GetProjectileState(), EXPLODED);
	EXPECT_EQ(Sounds(shot), std::vector<std::string>{"boom"});
}
