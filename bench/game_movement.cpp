// The movement kinds beside their peers in one run: the player's whole
// frame beside its physics alone, for 1 and 32 players walking a loop; the
// player's move in the stair room beside Bullet's kinematic character
// controller on the same triangles; 256 boxes falling to rest beside Bullet's discrete dynamics
// world; 1,000 parametric movers beside a plain loop of the same time
// functions.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/BulletLevel.h"
#include "collision/CollisionModelManagerLocal.h"
#include "framework/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/Moveable.h"
#include "game/entities/Player.h"
#include "game/physics/Physics_Parametric.h"
#include "game/physics/Physics_Player.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

const float TIC = 0.016f;
const int BOXES = 256;
const int MOVERS = 1000;
// Tics of one fall to rest.
const int FALL_TICS = 100;

// The movement room loaded into the clip world, with the world entity.
struct movementRoom_t {
	axMemoryFileSystem files;
	axMapFile map;
	axEntity *world = nullptr;
};

movementRoom_t *room = nullptr;

void LoadRoom() {
	if (room) {
		return;
	}
	room = new movementRoom_t();
	room->files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	room->files.AddFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
	declManager->Init();
	// The player's collisions ask what the touched entity answers.
	axClass::InitClasses();
	gameLocal.gravity.Set(0.0f, 0.0f, -1066.0f);
	axMapFile source;
	AddMovementRoomMap(source);
	WriteAndParseMap(source, "maps/movement", room->map);
	collisionModelManager->LoadMap(&room->map);
	gameLocal.clip.Init();
	room->world = new axEntity;
	room->world->entityNumber = ENTITYNUM_WORLD;
	gameLocal.entities[ENTITYNUM_WORLD] = room->world;
}

void FreeRoom() {
	if (!room) {
		return;
	}
	gameLocal.entities[ENTITYNUM_WORLD] = nullptr;
	delete room->world;
	gameLocal.clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	collisionModelManager->FreeMap();
	declManager->Shutdown();
	delete room;
	room = nullptr;
}

template <class T> T *SpawnAt(int slot) {
	T *ent = new T;
	ent->entityNumber = slot;
	gameLocal.entities[slot] = ent;
	gameLocal.spawnIds[slot]++;
	return ent;
}

void Unspawn(int slot) {
	delete gameLocal.entities[slot];
	gameLocal.entities[slot] = nullptr;
}

// The player walks up the stair and back, turning every 100 tics.
void BM_PlayerMove(benchmark::State &state) {
	LoadRoom();
	axPlayer *player = SpawnAt<axPlayer>(1);
	auto phys = std::make_unique<axPhysics_Player>();
	phys->SetSelf(player);
	phys->SetClipBox(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 74)), 1.0f);
	phys->SetContents(CONTENTS_BODY);
	phys->SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP);
	phys->SetSpeed(140.0f, 80.0f);
	phys->SetMaxStepHeight(18.0f);
	phys->SetMaxJumpHeight(48.0f);
	phys->SetOrigin(axVec3(-100, 0, 0.25f));
	player->SetPhysics(phys.get());
	axUsercmd cmd;
	std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	cmd.forwardMove = 127;
	int tic = 0;
	for (auto _ : state) {
		phys->SetPlayerInput(cmd, axAngles(0.0f, (tic / 100) & 1 ? 180.0f : 0.0f, 0.0f));
		gameLocal.time += 16;
		phys->Evaluate(16, gameLocal.time);
		tic++;
	}
	state.SetItemsProcessed(state.iterations());
	player->SetPhysics(nullptr);
	phys.reset();
	Unspawn(1);
}

// The loop's command at a tic: forward, turning about every 100 tics.
axUsercmd LoopCommand(int tic) {
	axUsercmd cmd;
	std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	cmd.forwardMove = 127;
	cmd.angles[1] = static_cast<int16_t>((tic / 100) & 1 ? 0x8000 : 0);
	return cmd;
}

// Players of the client slots in eight lanes across the room, four deep, each with
// its own movement physics installed as the spawn installs it.
std::vector<axPlayer *> LoopPlayers(int count) {
	std::vector<axPlayer *> players;
	for (int i = 0; i < count; i++) {
		axPlayer *player = SpawnAt<axPlayer>(i);
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->physicsObject.SetContents(CONTENTS_BODY);
		player->physicsObject.SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY);
		player->physicsObject.SetGravity(gameLocal.GetGravity());
		player->SetPhysics(&player->physicsObject);
		player->BindScriptConditions();
		player->SetOrigin(axVec3(-480.0f + 120.0f * static_cast<float>(i / 8), -210.0f + 60.0f * static_cast<float>(i % 8), 0.25f));
		player->SetEyeHeight(68.0f);
		player->health = 100;
		player->BecomeActive(THINK_RUN);
		players.push_back(player);
	}
	return players;
}

void UnspawnPlayers(int count) {
	for (int i = 0; i < count; i++) {
		Unspawn(i);
	}
}

// The whole player frame: commands, movement, view angles, bob, landing,
// view geometry and script conditions.
void BM_PlayerThink(benchmark::State &state) {
	LoadRoom();
	const int count = static_cast<int>(state.range(0));
	std::vector<axPlayer *> players = LoopPlayers(count);
	int tic = 0;
	for (auto _ : state) {
		for (int i = 0; i < count; i++) {
			gameLocal.usercmds[i] = LoopCommand(tic);
		}
		// The entity's physics steps from the previous frame's time.
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += 16;
		gameLocal.framenum++;
		for (axPlayer *player : players) {
			player->Think();
		}
		tic++;
	}
	state.SetItemsProcessed(state.iterations() * count);
	UnspawnPlayers(count);
}

// The same players' physics alone, given the same commands.
void BM_PlayerPhysics(benchmark::State &state) {
	LoadRoom();
	const int count = static_cast<int>(state.range(0));
	std::vector<axPlayer *> players = LoopPlayers(count);
	for (axPlayer *player : players) {
		// Without the frame's events the players walk through each other.
		player->physicsObject.SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP);
		player->physicsObject.SetSpeed(140.0f, 80.0f);
		player->physicsObject.SetMaxStepHeight(16.0f);
		player->physicsObject.SetMaxJumpHeight(48.0f);
	}
	int tic = 0;
	for (auto _ : state) {
		const axUsercmd cmd = LoopCommand(tic);
		gameLocal.time += 16;
		for (axPlayer *player : players) {
			player->physicsObject.SetPlayerInput(cmd, axAngles(0.0f, (tic / 100) & 1 ? 180.0f : 0.0f, 0.0f));
			player->physicsObject.Evaluate(16, gameLocal.time);
		}
		tic++;
	}
	state.SetItemsProcessed(state.iterations() * count);
	UnspawnPlayers(count);
}

void BM_BulletCharacter(benchmark::State &state) {
	LoadRoom();
	btGhostPairCallback ghostCallback;
	axBulletLevel bullet(btVector3(0, 0, -1066));
	bullet.broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
	btDiscreteDynamicsWorld &world = bullet.world;
	// A capsule of the player's size: 32 wide, 74 high.
	btCapsuleShapeZ capsule(16.0f, 74.0f - 32.0f);
	btPairCachingGhostObject ghost;
	btTransform start;
	start.setIdentity();
	start.setOrigin(btVector3(-100, 0, 37.25f));
	ghost.setWorldTransform(start);
	ghost.setCollisionShape(&capsule);
	ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
	btKinematicCharacterController controller(&ghost, &capsule, 18.0f, btVector3(0, 0, 1));
	controller.setGravity(btVector3(0, 0, -1066));
	world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
		btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
	int tic = 0;
	for (auto _ : state) {
		controller.setWalkDirection(btVector3((tic / 100) & 1 ? -140.0f * TIC : 140.0f * TIC, 0, 0));
		controller.updateAction(&world, TIC);
		tic++;
	}
	state.SetItemsProcessed(state.iterations());
	world.removeCollisionObject(&ghost);
}

// A 16 by 16 grid of boxes 24 apart over the floor, 64 to 128 high.
axVec3 BoxStart(int i) {
	return axVec3(-360.0f + 24.0f * (i % 16), -180.0f + 24.0f * (i / 16), 72.0f + 4.0f * (i % 16));
}

void BM_RigidBoxesToRest(benchmark::State &state) {
	LoadRoom();
	std::vector<std::unique_ptr<axPhysics_RigidBody>> bodies;
	for (int i = 0; i < BOXES; i++) {
		axMoveable *ent = SpawnAt<axMoveable>(1 + i);
		bodies.push_back(std::make_unique<axPhysics_RigidBody>());
		bodies.back()->SetSelf(ent);
		bodies.back()->SetClipBox(axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8)), 0.02f);
		bodies.back()->SetContents(CONTENTS_SOLID);
		ent->SetPhysics(bodies.back().get());
	}
	for (auto _ : state) {
		for (int i = 0; i < BOXES; i++) {
			bodies[i]->SetOrigin(BoxStart(i));
			bodies[i]->SetAxis(axMat3::identity);
			bodies[i]->SetLinearVelocity(axVec3::origin);
		}
		for (int tic = 0; tic < FALL_TICS; tic++) {
			gameLocal.time += 16;
			for (int i = 0; i < BOXES; i++) {
				bodies[i]->Evaluate(16, gameLocal.time);
			}
		}
	}
	state.SetItemsProcessed(state.iterations() * FALL_TICS);
	for (int i = 0; i < BOXES; i++) {
		gameLocal.entities[1 + i]->SetPhysics(nullptr);
	}
	bodies.clear();
	for (int i = 0; i < BOXES; i++) {
		Unspawn(1 + i);
	}
}

void BM_BulletBoxesToRest(benchmark::State &state) {
	LoadRoom();
	btDefaultCollisionConfiguration config;
	btCollisionDispatcher dispatcher(&config);
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
	world.setGravity(btVector3(0, 0, -1066));
	btBoxShape floorShape(btVector3(512, 256, 32));
	btRigidBody floor(0.0f, nullptr, &floorShape);
	btTransform floorAt;
	floorAt.setIdentity();
	floorAt.setOrigin(btVector3(0, 0, -32));
	floor.setWorldTransform(floorAt);
	world.addRigidBody(&floor);
	// The same mass as ours: 16 cubed at density 0.02.
	const float mass = 16.0f * 16.0f * 16.0f * 0.02f;
	btBoxShape boxShape(btVector3(8, 8, 8));
	btVector3 inertia;
	boxShape.calculateLocalInertia(mass, inertia);
	std::vector<std::unique_ptr<btRigidBody>> boxes;
	for (int i = 0; i < BOXES; i++) {
		boxes.push_back(std::make_unique<btRigidBody>(mass, nullptr, &boxShape, inertia));
		boxes.back()->setDamping(0.6f, 0.6f);
		world.addRigidBody(boxes.back().get());
	}
	for (auto _ : state) {
		for (int i = 0; i < BOXES; i++) {
			btTransform at;
			at.setIdentity();
			const axVec3 p = BoxStart(i);
			at.setOrigin(btVector3(p.x, p.y, p.z));
			boxes[i]->setWorldTransform(at);
			boxes[i]->setLinearVelocity(btVector3(0, 0, 0));
			boxes[i]->setAngularVelocity(btVector3(0, 0, 0));
			boxes[i]->activate(true);
		}
		for (int tic = 0; tic < FALL_TICS; tic++) {
			world.stepSimulation(TIC, 0, TIC);
		}
	}
	state.SetItemsProcessed(state.iterations() * FALL_TICS);
	for (auto &box : boxes) {
		world.removeRigidBody(box.get());
	}
	world.removeRigidBody(&floor);
}

void StartMove(axPhysics_Parametric &p, int i) {
	p.SetLinearInterpolation(0, 500, 500, 4000, axVec3(i, 0, 0), axVec3(i, 0, 64));
	p.SetAngularExtrapolation(EXTRAP_LINEAR, 0, 4000, axAngles(0, 0, 0), axAngles(0, 90, 0), axAngles(0, 0, 0));
}

void BM_ParametricMovers(benchmark::State &state) {
	LoadRoom();
	std::vector<std::unique_ptr<axPhysics_Parametric>> movers;
	for (int i = 0; i < MOVERS; i++) {
		axEntity *ent = SpawnAt<axEntity>(1 + i);
		movers.push_back(std::make_unique<axPhysics_Parametric>());
		movers.back()->SetSelf(ent);
		ent->SetPhysics(movers.back().get());
		StartMove(*movers.back(), i);
	}
	int time = 0;
	for (auto _ : state) {
		time = (time + 16) % 4000;
		for (auto &mover : movers) {
			benchmark::DoNotOptimize(mover->Evaluate(16, time));
		}
	}
	state.SetItemsProcessed(state.iterations() * MOVERS);
	for (int i = 0; i < MOVERS; i++) {
		gameLocal.entities[1 + i]->SetPhysics(nullptr);
	}
	movers.clear();
	for (int i = 0; i < MOVERS; i++) {
		Unspawn(1 + i);
	}
}

// The same time functions evaluated in a plain loop into plain records.
void BM_PlainInterpolation(benchmark::State &state) {
	struct plainMover_t {
		axInterpolateAccelDecelLinear<axVec3> linear;
		axExtrapolate<axAngles> angular;
		axVec3 origin;
		axMat3 axis;
	};
	std::vector<plainMover_t> movers(MOVERS);
	for (int i = 0; i < MOVERS; i++) {
		movers[i].linear.Init(0, 500, 500, 4000, axVec3(i, 0, 0), axVec3(i, 0, 64));
		movers[i].angular.Init(0, 4000, axAngles(0, 0, 0), axAngles(0, 0, 0), axAngles(0, 90, 0), EXTRAP_LINEAR);
	}
	int time = 0;
	for (auto _ : state) {
		time = (time + 16) % 4000;
		for (plainMover_t &m : movers) {
			m.origin = m.linear.GetCurrentValue(static_cast<float>(time));
			axAngles a = m.angular.GetCurrentValue(static_cast<float>(time));
			a.Normalize360();
			m.axis = a.ToMat3();
			benchmark::DoNotOptimize(m.axis);
		}
	}
	state.SetItemsProcessed(state.iterations() * MOVERS);
}

BENCHMARK(BM_PlayerThink)->Arg(1)->Arg(32);
BENCHMARK(BM_PlayerPhysics)->Arg(1)->Arg(32);
BENCHMARK(BM_PlayerMove);
BENCHMARK(BM_BulletCharacter);
BENCHMARK(BM_RigidBoxesToRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletBoxesToRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParametricMovers);
BENCHMARK(BM_PlainInterpolation);

}

std::vector<axBenchRatio> MovementRatios() {
	return {
		{"BM_PlayerThink/1", "BM_PlayerPhysics/1"},
		{"BM_PlayerThink/32", "BM_PlayerPhysics/32"},
		{"BM_PlayerPhysics/1", "BM_BulletCharacter"},
		{"BM_PlayerMove", "BM_BulletCharacter"},
		{"BM_RigidBoxesToRest", "BM_BulletBoxesToRest"},
		{"BM_ParametricMovers", "BM_PlainInterpolation"},
	};
}

void MovementBenchShutdown() {
	FreeRoom();
}
