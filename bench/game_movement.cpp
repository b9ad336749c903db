// The movement kinds beside their peers in one run: the player's whole
// frame beside its physics alone, for 1 and 32 players walking a loop; the
// player's walk up the stair and back beside Bullet's kinematic character
// controller with a box of the player's size on the same triangles; 256
// boxes falling to rest in a room beside Bullet's discrete dynamics world on
// the room's brushes as static boxes (its fastest pairing: on the room's
// triangles its step costs twice ours and its boxes never all sleep), with
// one bounciness and one rest rule; 1,000 parametric movers beside a plain
// loop of the same time functions. Each pair with Bullet prints its ratio
// only when both sides ended where the other did.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/BulletLevel.h"
#include "collision/CollisionModelManagerLocal.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/physics/Physics_Parametric.h"
#include "game/physics/Physics_Player.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

const float TIC = 0.016f;
const int BOXES = 256;
const int MOVERS = 1000;
// Tics of one fall to rest: both sides' boxes rest well before its end.
const int FALL_TICS = 200;
// Tics of each leg of the walk up the stair and back.
const int LEG_TICS = 100;
const float BOUNCYNESS = 0.3f;
// Our rest test's speed limits, in Bullet's terms.
const float REST_SPEED = 10.0f;
const float REST_ROTATION = 3.1622777f;
// Bullet's boxes fall in metres.
const float METRES_PER_UNIT = 0.0254f;

// A level loaded into the clip world with the world entity, for the length
// of one benchmark run: the next benchmark takes the game's clip world,
// collision map, declarations and entity table over.
class axBenchRoom {
public:
	explicit axBenchRoom(void (*addMap)(axMapFile &)) {
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		files.AddFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
		declManager->Init();
		// The player's collisions ask what the touched entity answers.
		axClass::InitClasses();
		gameLocal.gravity.Set(0.0f, 0.0f, -1066.0f);
		axMapFile source;
		addMap(source);
		WriteAndParseMap(source, "maps/movement", map);
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
		world = std::make_unique<axEntity>();
		world->entityNumber = ENTITYNUM_WORLD;
		gameLocal.entities[ENTITYNUM_WORLD] = world.get();
	}
	~axBenchRoom() {
		gameLocal.entities[ENTITYNUM_WORLD] = nullptr;
		world.reset();
		gameLocal.clip.Shutdown();
		axClipModel::ClearTraceModelCache();
		collisionModelManager->FreeMap();
		axClass::ShutdownClasses();
		declManager->Shutdown();
	}
	axBenchRoom(const axBenchRoom &) = delete;
	axBenchRoom &operator=(const axBenchRoom &) = delete;

private:
	axMemoryFileSystem files;
	axMapFile map;
	std::unique_ptr<axEntity> world;
};

// A room 1024 square with nothing in it but its floor, walls and ceiling,
// six box brushes.
std::vector<axBounds> FallRoomBrushes() {
	const axVec3 lo(-512.0f, -512.0f, 0.0f), hi(512.0f, 512.0f, 256.0f);
	const float t = 64.0f;
	return {
		axBounds(axVec3(lo.x - t, lo.y - t, lo.z - t), axVec3(hi.x + t, hi.y + t, lo.z)),
		axBounds(axVec3(lo.x - t, lo.y - t, hi.z), axVec3(hi.x + t, hi.y + t, hi.z + t)),
		axBounds(axVec3(lo.x - t, lo.y - t, lo.z), axVec3(lo.x, hi.y + t, hi.z)),
		axBounds(axVec3(hi.x, lo.y - t, lo.z), axVec3(hi.x + t, hi.y + t, hi.z)),
		axBounds(axVec3(lo.x, lo.y - t, lo.z), axVec3(hi.x, lo.y, hi.z)),
		axBounds(axVec3(lo.x, hi.y, lo.z), axVec3(hi.x, hi.y + t, hi.z)),
	};
}

void AddFallRoomMap(axMapFile &map) {
	axMapEntity *world = NewMapEntity("worldspawn");
	for (const axBounds &b : FallRoomBrushes()) {
		AddBoxBrush(world, b, "textures/wall");
	}
	map.AddEntity(world);
}

// Where one side of a pair ended its last run, for the check that the two
// did the same work before their times are compared.
struct boxesEnd_t {
	bool ran = false;
	std::vector<axVec3> ends;
	int moving = 0;
	// The last tic at which a box still moved.
	int restTic = 0;
	// The processor time of a step in the timed drops, which end at the
	// step their last box comes to rest in, and our motion's digest.
	double seconds = 0.0;
	std::string motion;
};

struct walkEnd_t {
	bool ran = false;
	axVec3 turn;
	axVec3 end;
};

boxesEnd_t ourBoxes, bulletBoxes;
walkEnd_t ourWalk, bulletWalk;

// Empty when both sides' boxes rest where the other side's do, else why not.
std::string SameFall() {
	if (!ourBoxes.ran || !bulletBoxes.ran) {
		return "one side did not run";
	}
	if (ourBoxes.moving || bulletBoxes.moving) {
		return axStr::FormatRotating("%d of ours and %d of Bullet's boxes still move", ourBoxes.moving,
			bulletBoxes.moving);
	}
	for (int i = 0; i < BOXES; i++) {
		const axVec3 d = ourBoxes.ends[i] - bulletBoxes.ends[i];
		if (std::fabs(d.x) > 2.0f || std::fabs(d.y) > 2.0f || std::fabs(d.z) > 1.0f) {
			return axStr::FormatRotating("box %d rests at (%s) in ours, (%s) in Bullet", i,
				ourBoxes.ends[i].ToString(1), bulletBoxes.ends[i].ToString(1));
		}
	}
	return "";
}

// Our boxes' motion digest as the step makes it now; a change to the step
// that moves them otherwise shows on the pair's line.
const char *const BOXES_MOTION = "3686400 bytes c649d466";

// Each side's time a step until its last box rests, their ratio, and
// whether our boxes moved as recorded, for the pair's line.
std::string FallFigures() {
	if (!ourBoxes.ran || !bulletBoxes.ran || ourBoxes.restTic == 0 || bulletBoxes.restTic == 0) {
		return std::string();
	}
	const double ours = ourBoxes.seconds, bullet = bulletBoxes.seconds;
	return axStr::FormatRotating("a step until the last box rests %.3f ms in ours (%d steps), %.3f ms in Bullet's (%d "
								 "steps): %.2f; motion %s",
		1e3 * ours, ourBoxes.restTic + 1, 1e3 * bullet, bulletBoxes.restTic + 1, ours / bullet,
		ourBoxes.motion == BOXES_MOTION ? "as recorded" : (ourBoxes.motion + ", recorded " + BOXES_MOTION).c_str());
}

// Empty when both walkers stood on the same step at the turn and came back
// to the floor beside each other.
std::string SameWalk() {
	if (!ourWalk.ran || !bulletWalk.ran) {
		return "one side did not run";
	}
	const struct {
		const char *what;
		const axVec3 &ours;
		const axVec3 &bullet;
	} points[] = { { "turn", ourWalk.turn, bulletWalk.turn }, { "end", ourWalk.end, bulletWalk.end } };
	for (const auto &p : points) {
		const axVec3 d = p.ours - p.bullet;
		if (std::fabs(d.x) > 16.0f || std::fabs(d.y) > 1.0f || std::fabs(d.z) > 1.0f) {
			return axStr::FormatRotating("the %s is (%s) in ours, (%s) in Bullet", p.what, p.ours.ToString(1),
				p.bullet.ToString(1));
		}
	}
	if (ourWalk.turn.z < 16.0f) {
		return "neither climbed the stair";
	}
	return "";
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

// The player walks up the stair from its foot and back: each iteration one
// walk from the start, two legs of LEG_TICS.
void BM_PlayerMove(benchmark::State &state) {
	axBenchRoom room(AddMovementRoomMap);
	axPlayer *player = SpawnAt<axPlayer>(1);
	auto phys = std::make_unique<axPhysics_Player>();
	phys->SetSelf(player);
	phys->SetClipBox(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 74)), 1.0f);
	phys->SetContents(CONTENTS_BODY);
	phys->SetClipMask(CONTENTS_SOLID | CONTENTS_PLAYERCLIP);
	phys->SetSpeed(140.0f, 80.0f);
	phys->SetMaxStepHeight(18.0f);
	phys->SetMaxJumpHeight(48.0f);
	player->SetPhysics(phys.get());
	axUsercmd cmd;
	std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	cmd.forwardMove = 127;
	ourWalk = walkEnd_t();
	for (auto _ : state) {
		phys->SetOrigin(axVec3(-100, 0, 0.25f));
		phys->SetLinearVelocity(axVec3::origin);
		for (int tic = 0; tic < 2 * LEG_TICS; tic++) {
			phys->SetPlayerInput(cmd, axAngles(0.0f, tic < LEG_TICS ? 0.0f : 180.0f, 0.0f));
			gameLocal.time += 16;
			phys->Evaluate(16, gameLocal.time);
			if (tic == LEG_TICS - 1) {
				ourWalk.turn = phys->GetOrigin();
			}
		}
	}
	ourWalk.end = phys->GetOrigin();
	ourWalk.ran = true;
	state.counters["turn z"] = ourWalk.turn.z;
	state.counters["end x"] = ourWalk.end.x;
	state.SetItemsProcessed(state.iterations() * 2 * LEG_TICS);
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
// The players' summed places on the tenth tic, for the player pairs' checks.
void RecordPlayerPlaces(const char *benchmark, const benchmark::State &state, const std::vector<axPlayer *> &players) {
	axVec3 sum(0, 0, 0);
	for (const axPlayer *player : players) {
		const axVec3 &origin = player->physicsObject.PlayerGetOrigin();
		sum += axVec3(std::fabs(origin.x), std::fabs(origin.y), origin.z);
	}
	axBenchRecordNumbers(std::string(benchmark) + "/" + std::to_string(state.range(0)), {sum.x, sum.y, sum.z});
}

const int CHECKED_PLAYER_TIC = 10;

void BM_PlayerThink(benchmark::State &state) {
	axBenchRoom room(AddMovementRoomMap);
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
		if (++tic == CHECKED_PLAYER_TIC) {
			state.PauseTiming();
			RecordPlayerPlaces("BM_PlayerThink", state, players);
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(state.iterations() * count);
	UnspawnPlayers(count);
}

// The same players' physics alone, given the same commands.
void BM_PlayerPhysics(benchmark::State &state) {
	axBenchRoom room(AddMovementRoomMap);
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
		if (++tic == CHECKED_PLAYER_TIC) {
			state.PauseTiming();
			RecordPlayerPlaces("BM_PlayerPhysics", state, players);
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(state.iterations() * count);
	UnspawnPlayers(count);
}

// The same walk by Bullet's character controller with a box of the
// player's size (Bullet's origin is the box's centre), stepping up 18.
void BM_BulletCharacter(benchmark::State &state) {
	axBenchRoom room(AddMovementRoomMap);
	btGhostPairCallback ghostCallback;
	axBulletLevel bullet(btVector3(0, 0, -1066));
	bullet.broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
	btDiscreteDynamicsWorld &world = bullet.world;
	btBoxShape box(btVector3(16.0f, 16.0f, 37.0f));
	btPairCachingGhostObject ghost;
	ghost.setCollisionShape(&box);
	ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
	btKinematicCharacterController controller(&ghost, &box, 18.0f, btVector3(0, 0, 1));
	controller.setGravity(btVector3(0, 0, -1066));
	world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
		btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
	const auto feet = [&ghost]() {
		const btVector3 &o = ghost.getWorldTransform().getOrigin();
		return axVec3(o.x(), o.y(), o.z() - 37.0f);
	};
	bulletWalk = walkEnd_t();
	for (auto _ : state) {
		controller.reset(&world);
		controller.warp(btVector3(-100, 0, 37.25f));
		for (int tic = 0; tic < 2 * LEG_TICS; tic++) {
			controller.setWalkDirection(btVector3(tic < LEG_TICS ? 140.0f * TIC : -140.0f * TIC, 0, 0));
			controller.updateAction(&world, TIC);
			if (tic == LEG_TICS - 1) {
				bulletWalk.turn = feet();
			}
		}
	}
	bulletWalk.end = feet();
	bulletWalk.ran = true;
	state.counters["turn z"] = bulletWalk.turn.z;
	state.counters["end x"] = bulletWalk.end.x;
	state.SetItemsProcessed(state.iterations() * 2 * LEG_TICS);
	world.removeCollisionObject(&ghost);
}

// A 16 by 16 grid of boxes 48 apart over the floor, 72 to 132 high: each
// falls alone.
axVec3 BoxStart(int i) {
	return axVec3(-360.0f + 48.0f * (i % 16), -360.0f + 48.0f * (i / 16), 72.0f + 4.0f * (i % 16));
}

void BM_RigidBoxesToRest(benchmark::State &state) {
	axBenchRoom room(AddFallRoomMap);
	std::vector<std::unique_ptr<axPhysics_RigidBody>> bodies;
	for (int i = 0; i < BOXES; i++) {
		axMoveable *ent = SpawnAt<axMoveable>(1 + i);
		bodies.push_back(std::make_unique<axPhysics_RigidBody>());
		bodies.back()->SetSelf(ent);
		bodies.back()->SetClipBox(axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8)), 0.02f);
		bodies.back()->SetContents(CONTENTS_SOLID);
		bodies.back()->SetBouncyness(BOUNCYNESS);
		ent->SetPhysics(bodies.back().get());
	}
	ourBoxes = boxesEnd_t();
	// One drop from the start, its steps counted; with states, every box's
	// origin, axis and velocities at every tic, else only until every box
	// rests: a resting body steps no more.
	auto drop = [&bodies](std::vector<float> *states) {
		for (int i = 0; i < BOXES; i++) {
			bodies[i]->SetOrigin(BoxStart(i));
			bodies[i]->SetAxis(axMat3::identity);
			bodies[i]->SetLinearVelocity(axVec3::origin);
			bodies[i]->SetAngularVelocity(axVec3::origin);
		}
		for (int tic = 0; tic < FALL_TICS; tic++) {
			gameLocal.time += 16;
			bool moving = false;
			for (int i = 0; i < BOXES; i++) {
				bodies[i]->Evaluate(16, gameLocal.time);
				moving |= !bodies[i]->IsAtRest();
				if (states) {
					for (const axVec3 *v : { &bodies[i]->GetOrigin(), &bodies[i]->GetAxis()[0], &bodies[i]->GetAxis()[1],
							 &bodies[i]->GetAxis()[2], &bodies[i]->GetLinearVelocity(), &bodies[i]->GetAngularVelocity() }) {
						states->insert(states->end(), v->ToFloatPtr(), v->ToFloatPtr() + 3);
					}
				}
			}
			if (moving) {
				ourBoxes.restTic = tic + 1;
			} else if (!states) {
				return tic + 1;
			}
		}
		return FALL_TICS;
	};
	// Hashed bit for bit: the label that shows a change to the step left the
	// boxes' motion as it was.
	std::vector<float> states;
	drop(&states);
	ourBoxes.motion = axBenchDigest(states.data(), states.size() * sizeof(float));
	state.SetLabel("motion " + ourBoxes.motion);
	long steps = 0;
	const std::clock_t start = std::clock();
	for (auto _ : state) {
		steps += drop(nullptr);
	}
	ourBoxes.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / steps;
	ourBoxes.ends.clear();
	for (int i = 0; i < BOXES; i++) {
		ourBoxes.ends.push_back(bodies[i]->GetOrigin());
		ourBoxes.moving += !bodies[i]->IsAtRest();
	}
	ourBoxes.ran = true;
	state.counters["rest tic"] = ourBoxes.restTic;
	state.SetItemsProcessed(steps);
	for (int i = 0; i < BOXES; i++) {
		gameLocal.entities[1 + i]->SetPhysics(nullptr);
	}
	bodies.clear();
	for (int i = 0; i < BOXES; i++) {
		Unspawn(1 + i);
	}
}

// Bullet's bodies of the same mass, damping per step, bounciness and rest
// speeds, in the metres its tolerances are made for, on the room's brushes
// as static boxes: the room's restitution 1 makes the pair's the boxes' own,
// and a body falls asleep after four steps under the speeds, not at the top
// of a bounce (ours rests only on a support).
void BM_BulletBoxesToRest(benchmark::State &state) {
	axBenchRoom room(AddFallRoomMap);
	const float m = METRES_PER_UNIT;
	btDefaultCollisionConfiguration config;
	btCollisionDispatcher dispatcher(&config);
	btDbvtBroadphase broadphase;
	btSequentialImpulseConstraintSolver solver;
	btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
	world.setGravity(btVector3(0, 0, -1066 * m));
	world.getSolverInfo().m_restitutionVelocityThreshold = REST_SPEED * m;
	// The room's brushes as static boxes.
	std::vector<std::unique_ptr<btBoxShape>> wallShapes;
	std::vector<std::unique_ptr<btRigidBody>> walls;
	for (const axBounds &b : FallRoomBrushes()) {
		const axVec3 half = (b[1] - b[0]) * (0.5f * m);
		const axVec3 centre = b.GetCenter() * m;
		wallShapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
		walls.push_back(std::make_unique<btRigidBody>(0.0f, nullptr, wallShapes.back().get()));
		btTransform at;
		at.setIdentity();
		at.setOrigin(btVector3(centre.x, centre.y, centre.z));
		walls.back()->setWorldTransform(at);
		walls.back()->setRestitution(1.0f);
		world.addRigidBody(walls.back().get());
	}
	const btScalar deactivationTime = gDeactivationTime;
	gDeactivationTime = 4.0f * TIC;
	// The same mass as ours: 16 cubed at density 0.02.
	const float mass = 16.0f * 16.0f * 16.0f * 0.02f;
	// Ours takes 0.6 of the momentum a second off at each step's rate.
	const float damping = 1.0f - std::pow(1.0f - 0.6f * TIC, 1.0f / TIC);
	btBoxShape boxShape(btVector3(8 * m, 8 * m, 8 * m));
	btVector3 inertia;
	boxShape.calculateLocalInertia(mass, inertia);
	std::vector<std::unique_ptr<btRigidBody>> boxes;
	for (int i = 0; i < BOXES; i++) {
		boxes.push_back(std::make_unique<btRigidBody>(mass, nullptr, &boxShape, inertia));
		boxes.back()->setDamping(damping, damping);
		boxes.back()->setRestitution(BOUNCYNESS);
		boxes.back()->setSleepingThresholds(REST_SPEED * m, REST_ROTATION);
		world.addRigidBody(boxes.back().get());
	}
	bulletBoxes = boxesEnd_t();
	long steps = 0;
	const std::clock_t start = std::clock();
	for (auto _ : state) {
		for (int i = 0; i < BOXES; i++) {
			btTransform at;
			at.setIdentity();
			const axVec3 p = BoxStart(i) * m;
			at.setOrigin(btVector3(p.x, p.y, p.z));
			boxes[i]->setWorldTransform(at);
			boxes[i]->setLinearVelocity(btVector3(0, 0, 0));
			boxes[i]->setAngularVelocity(btVector3(0, 0, 0));
			boxes[i]->activate(true);
		}
		// A sleeping body wakes only to a moving one.
		for (int tic = 0; tic < FALL_TICS; tic++) {
			world.stepSimulation(TIC, 0, TIC);
			steps++;
			bool moving = false;
			for (int i = 0; i < BOXES; i++) {
				moving |= boxes[i]->isActive();
			}
			if (!moving) {
				break;
			}
			bulletBoxes.restTic = tic + 1;
		}
	}
	bulletBoxes.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / steps;
	bulletBoxes.ends.clear();
	for (int i = 0; i < BOXES; i++) {
		const btVector3 &o = boxes[i]->getWorldTransform().getOrigin();
		bulletBoxes.ends.emplace_back(o.x() / m, o.y() / m, o.z() / m);
		bulletBoxes.moving += boxes[i]->isActive();
	}
	bulletBoxes.ran = true;
	state.counters["rest tic"] = bulletBoxes.restTic;
	state.SetItemsProcessed(steps);
	for (auto &box : boxes) {
		world.removeRigidBody(box.get());
	}
	for (auto &wall : walls) {
		world.removeRigidBody(wall.get());
	}
	gDeactivationTime = deactivationTime;
}

void StartMove(axPhysics_Parametric &p, int i) {
	p.SetLinearInterpolation(0, 500, 500, 4000, axVec3(i, 0, 0), axVec3(i, 0, 64));
	p.SetAngularExtrapolation(EXTRAP_LINEAR, 0, 4000, axAngles(0, 0, 0), axAngles(0, 90, 0), axAngles(0, 0, 0));
}

// The movers' places at one time, summed, for the movers' pair's check.
constexpr int CHECKED_MOVER_TIME = 2000;

struct moverPlace_t {
	axVec3 origin;
	axMat3 axis;
};

void RecordMoverPlaces(const char *benchmark, const std::vector<moverPlace_t> &places) {
	axVec3 origins(0, 0, 0), forwards(0, 0, 0);
	for (const moverPlace_t &place : places) {
		origins += place.origin;
		forwards += place.axis[0];
	}
	axBenchRecordNumbers(benchmark, {origins.x, origins.y, origins.z, forwards.x, forwards.y, forwards.z});
}

void BM_ParametricMovers(benchmark::State &state) {
	axBenchRoom room(AddMovementRoomMap);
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
	std::vector<moverPlace_t> places;
	for (auto &mover : movers) {
		mover->Evaluate(16, CHECKED_MOVER_TIME);
		places.push_back({mover->GetOrigin(), mover->GetAxis()});
	}
	RecordMoverPlaces("BM_ParametricMovers", places);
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
	auto evaluate = [&movers](int at) {
		for (plainMover_t &m : movers) {
			m.origin = m.linear.GetCurrentValue(static_cast<float>(at));
			axAngles a = m.angular.GetCurrentValue(static_cast<float>(at));
			a.Normalize360();
			m.axis = a.ToMat3();
			benchmark::DoNotOptimize(m.axis);
		}
	};
	for (auto _ : state) {
		time = (time + 16) % 4000;
		evaluate(time);
	}
	evaluate(CHECKED_MOVER_TIME);
	std::vector<moverPlace_t> places;
	for (const plainMover_t &m : movers) {
		places.push_back({m.origin, m.axis});
	}
	RecordMoverPlaces("BM_PlainInterpolation", places);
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
		axNearPair("BM_PlayerThink/1", "BM_PlayerPhysics/1",
			"one player's move, in the same place on the tenth tic (1e-4); ours also runs the rest of its think", 1e-4),
		axNearPair("BM_PlayerThink/32", "BM_PlayerPhysics/32",
			"32 players' moves, in the same places on the tenth tic (1e-4); ours also runs the rest of their thinks",
			1e-4),
		{"BM_PlayerMove", "BM_BulletCharacter",
			"a walker up the same stair and back to the floor; the turn and the end checked alike", SameWalk},
		{"BM_RigidBoxesToRest", "BM_BulletBoxesToRest",
			"256 boxes dropped until every one rests, each where the other side's does; ours come to rest later, "
			"so the steps timed differ (see the rest tics)",
			SameFall, FallFigures},
		axNearPair("BM_ParametricMovers", "BM_PlainInterpolation",
			"the same movers' positions interpolated: the same places at one time within 1e-4", 1e-4),
	};
}
