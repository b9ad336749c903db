// 200 projectiles flying through the slice at 60 Hz until each has hit the
// level and gone (launch, physics, impact, removal), beside 200 Bullet
// spheres with continuous collision in a discrete dynamics world on the
// same triangles, each removed at its first contact with the level; in both
// the shots also strike each other.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/BulletLevel.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/Game.h"
#include "game/GameWorld.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/math/Random.h"
#include "renderer/material/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

const int SHOTS = 200;
const float SPEED = 1800.0f;
// The shot's box of 2 as a sphere.
const float RADIUS = 1.0f;
const float TIC = 1.0f / 60.0f;

// A shot's start in room A or B and its direction, the same for both.
struct shot_t {
	axVec3 start;
	axVec3 dir;
};

// Whether a shot's box starts clear of the level's solid: a projectile that
// starts in a wall bursts there at its first step, where a sphere among
// Bullet's hollow triangles flies on, so such starts are drawn again.
bool InTheOpen(const axVec3 &start) {
	for (int k = 0; k < 7; k++) {
		axVec3 corner = start;
		if (k > 0) {
			corner[(k - 1) / 2] += (k & 1) ? 1.5f : -1.5f;
		}
		if (gameLocal.clip.Contents(corner, nullptr, axMat3::identity, CONTENTS_SOLID, nullptr) != 0) {
			return false;
		}
	}
	return true;
}

// Whether a start leaves room for the shot's box beside every earlier one:
// two shots drawn into each other start in each other's solid.
bool ApartFrom(const std::vector<shot_t> &shots, const axVec3 &start) {
	for (const shot_t &other : shots) {
		if ((other.start - start).LengthSqr() < 4.0f * 4.0f) {
			return false;
		}
	}
	return true;
}

// The level must be loaded: the starts are drawn clear of its solid and of
// each other.
std::vector<shot_t> Shots() {
	axRandom random(7);
	std::vector<shot_t> shots;
	for (int i = 0; i < SHOTS; i++) {
		shot_t shot;
		// Room A west of the pillar, or room B before the steps.
		do {
			const float x = (i & 1) ? 560.0f + 200.0f * random.RandomFloat() : 32.0f + 260.0f * random.RandomFloat();
			shot.start.Set(x, 32.0f + 448.0f * random.RandomFloat(), 16.0f + 224.0f * random.RandomFloat());
		} while (!InTheOpen(shot.start) || !ApartFrom(shots, shot.start));
		shot.dir.Set(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat());
		shot.dir.Normalize();
		shots.push_back(shot);
	}
	return shots;
}

// The slice's world brushes alone as a level, with the shot's definition.
class SliceLevel {
public:
	SliceLevel() {
		std::ifstream in(SLICE_MAP, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		std::string map = text.str();
		map = map.substr(0, map.find("// entity 1"));
		files.AddFile("maps/slice.map", map);
		files.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
		files.AddFile("script/vorn_main.script", "void vorn_main() {}\n");
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		files.AddFile("materials/slice.mtr", "textures/slice/floor\n{\n}\ntextures/slice/wall\n{\n}\n"
											 "textures/editor/areaportal\n{\n}\n");
		files.AddFile("def/level.def",
			"entityDef worldspawn { \"spawnclass\" \"axWorldspawn\" }\n"
			"entityDef projectile_bench { \"spawnclass\" \"axProjectile\" \"mass\" \"2\" \"velocity\" \"1800 0 0\" "
			"\"fuse\" \"4\" \"detonate_on_world\" \"1\" \"remove_time\" \"0\" \"mins\" \"-1 -1 -1\" "
			"\"maxs\" \"1 1 1\" }\n");
		declManager->Init();
		game->Init();
		game->InitFromNewMap("maps/slice.map", nullptr, nullptr, false, false, 0);
	}
	~SliceLevel() {
		game->Shutdown();
		declManager->Shutdown();
	}
	SliceLevel(const SliceLevel &) = delete;
	SliceLevel &operator=(const SliceLevel &) = delete;

private:
	axMemoryFileSystem files;
};

// The frames a volley flew until its last shot hit, for the pair's check.
void RecordVolley(const char *benchmark, int64_t frames, int64_t volleys) {
	axBenchRecordNumbers(benchmark, {static_cast<double>(frames) / static_cast<double>(volleys ? volleys : 1)});
}

void BM_ProjectilesInTheSlice(benchmark::State &state) {
	SliceLevel level;
	const std::vector<shot_t> shots = Shots();
	const axDict *def = gameLocal.FindEntityDefDict("projectile_bench");
	std::vector<axEntityPtr<axProjectile>> flying(SHOTS);
	int64_t frames = 0;
	for (auto _ : state) {
		for (int i = 0; i < SHOTS; i++) {
			axEntity *ent = nullptr;
			gameLocal.SpawnEntityDef(*def, &ent);
			axProjectile *p = static_cast<axProjectile *>(ent);
			p->Create(nullptr, shots[i].start, shots[i].dir);
			p->Launch(shots[i].start, shots[i].dir, axVec3(0.0f, 0.0f, 0.0f));
			flying[i] = p;
		}
		for (bool any = true; any; frames++) {
			game->RunFrame(nullptr);
			any = false;
			// A shot that hit is done, though its removal waits for the next frame.
			for (const axEntityPtr<axProjectile> &p : flying) {
				any = any || (p.GetEntity() && p.GetEntity()->GetProjectileState() == LAUNCHED);
			}
		}
	}
	state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
	RecordVolley("BM_ProjectilesInTheSlice", frames, state.iterations());
	state.SetItemsProcessed(state.iterations() * SHOTS);
}
BENCHMARK(BM_ProjectilesInTheSlice)->Unit(benchmark::kMillisecond);

void BM_BulletSpheresInTheSlice(benchmark::State &state) {
	// The same triangles as the clip world's.
	SliceLevel level;
	const std::vector<shot_t> shots = Shots();
	axBulletLevel bullet(btVector3(0, 0, 0));
	btDiscreteDynamicsWorld &world = bullet.world;
	btCollisionDispatcher &dispatcher = bullet.dispatcher;
	const btCollisionObject *levelObject = &bullet.level;
	btSphereShape sphere(RADIUS);
	btVector3 inertia;
	sphere.calculateLocalInertia(2.0f, inertia);
	std::vector<std::unique_ptr<btRigidBody>> bodies;
	for (int i = 0; i < SHOTS; i++) {
		btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, &sphere, inertia);
		bodies.push_back(std::make_unique<btRigidBody>(info));
		bodies.back()->setCcdMotionThreshold(RADIUS);
		bodies.back()->setCcdSweptSphereRadius(RADIUS * 0.9f);
		bodies.back()->setUserIndex(i);
	}
	int64_t frames = 0;
	for (auto _ : state) {
		for (int i = 0; i < SHOTS; i++) {
			btRigidBody *body = bodies[i].get();
			btTransform start;
			start.setIdentity();
			start.setOrigin(btVector3(shots[i].start.x, shots[i].start.y, shots[i].start.z));
			body->setWorldTransform(start);
			body->setLinearVelocity(btVector3(shots[i].dir.x, shots[i].dir.y, shots[i].dir.z) * SPEED);
			body->setAngularVelocity(btVector3(0, 0, 0));
			body->activate(true);
			// Shots hit each other too, as the game's do.
			world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
		}
		for (int left = SHOTS; left > 0; frames++) {
			world.stepSimulation(TIC, 1, TIC);
			// A sphere touching the level has hit it: gone.
			std::vector<btRigidBody *> hit;
			for (int m = 0; m < dispatcher.getNumManifolds(); m++) {
				const btPersistentManifold *manifold = dispatcher.getManifoldByIndexInternal(m);
				if (manifold->getNumContacts() == 0) {
					continue;
				}
				const btCollisionObject *a = manifold->getBody0();
				const btCollisionObject *b = manifold->getBody1();
				if (a == levelObject || b == levelObject) {
					hit.push_back(const_cast<btRigidBody *>(btRigidBody::upcast(a == levelObject ? b : a)));
				}
			}
			for (btRigidBody *body : hit) {
				if (body->isInWorld()) {
					world.removeRigidBody(body);
					left--;
				}
			}
		}
	}
	state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
	RecordVolley("BM_BulletSpheresInTheSlice", frames, state.iterations());
	state.SetItemsProcessed(state.iterations() * SHOTS);
}
BENCHMARK(BM_BulletSpheresInTheSlice)->Unit(benchmark::kMillisecond);

}  // namespace

std::vector<axBenchRatio> ProjectileRatios() {
	return {axNearPair("BM_ProjectilesInTheSlice", "BM_BulletSpheresInTheSlice",
		"the same projectiles flown through the slice's level until the last hit, in as many frames within 12 % "
		"(two of some 16: Bullet's contacts begin within its margin, before the touch)",
		0.12)};
}
