// A ragdoll step of our articulated figure beside two Bullet ragdolls of the
// same bodies and joints falling onto a floor at 60 Hz: a Featherstone
// multibody of spherical and revolute links, and rigid bodies joined by
// cone-twist and hinge constraints; our figure once with its bodies
// colliding with each other, and once without, as the multibody's links;
// and our symmetric LCP on a ragdoll step's bounded rows beside Bullet's
// Dantzig solver on the same problem. A hanging chain's step and a buggy's
// on its four suspensions beside Bullet's chains and raycast vehicle. Each
// ragdoll iteration is one whole fall from the same start, so both sides
// time the same steps, and a ragdoll pair prints its ratio only when every
// figure of both sides lies on the floor where the other's does.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Featherstone/btMultiBody.h>
#include <BulletDynamics/Featherstone/btMultiBodyConstraintSolver.h>
#include <BulletDynamics/Featherstone/btMultiBodyDynamicsWorld.h>
#include <BulletDynamics/Featherstone/btMultiBodyLinkCollider.h>
#include <BulletDynamics/MLCPSolvers/btDantzigSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "game/physics/AFConstraint_Suspension.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics_AF.h"
#include "lib/math/MatX.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

const float DENSITY = 0.01f;
const float GRAVITY = 1066.0f;
// Both sides step 16 ms, as the game's tic.
const int STEP_MSEC = 16;
const float STEP = STEP_MSEC * 0.001f;
// Steps after which the ragdolls start their fall again.
const int FALL_STEPS = 120;

// One body of the ragdoll: its half sizes and centre, the body it hangs
// from, and the joint to it (a hinge about hingeAxis, or a ball).
struct ragdollBody_t {
	axVec3 half;
	axVec3 centre;
	int parent;
	bool hinge;
	axVec3 anchor;
	axVec3 hingeAxis;
};

const ragdollBody_t ragdoll[15] = {
	{ { 6, 4, 3 }, { 0, 0, 40 }, -1, false, {}, {} },
	{ { 6, 4, 3 }, { 0, 0, 47 }, 0, false, { 0, 0, 43.5f }, {} },
	{ { 7, 4, 3 }, { 0, 0, 54 }, 1, false, { 0, 0, 50.5f }, {} },
	{ { 8, 4, 3 }, { 0, 0, 61 }, 2, false, { 0, 0, 57.5f }, {} },
	{ { 3, 3, 4 }, { 0, 0, 70 }, 3, false, { 0, 0, 65 }, {} },
	{ { 4, 2, 2 }, { 12.5f, 0, 60 }, 3, false, { 8.5f, 0, 60 }, {} },
	{ { 4, 2, 2 }, { 21, 0, 60 }, 5, true, { 16.75f, 0, 60 }, { 0, 1, 0 } },
	{ { 2, 2, 1 }, { 27.5f, 0, 60 }, 6, false, { 25.25f, 0, 60 }, {} },
	{ { 4, 2, 2 }, { -12.5f, 0, 60 }, 3, false, { -8.5f, 0, 60 }, {} },
	{ { 4, 2, 2 }, { -21, 0, 60 }, 8, true, { -16.75f, 0, 60 }, { 0, 1, 0 } },
	{ { 2, 2, 1 }, { -27.5f, 0, 60 }, 9, false, { -25.25f, 0, 60 }, {} },
	{ { 2.5f, 2.5f, 7 }, { 4, 0, 29.5f }, 0, false, { 4, 0, 37 }, {} },
	{ { 2, 2, 7 }, { 4, 0, 15 }, 11, true, { 4, 0, 22.25f }, { 1, 0, 0 } },
	{ { 2.5f, 2.5f, 7 }, { -4, 0, 29.5f }, 0, false, { -4, 0, 37 }, {} },
	{ { 2, 2, 7 }, { -4, 0, 15 }, 13, true, { -4, 0, 22.25f }, { 1, 0, 0 } },
};

float Mass(const ragdollBody_t &b) {
	return DENSITY * 8.0f * b.half.x * b.half.y * b.half.z;
}

// Where ragdoll i of a grid starts; its push along x tips it over.
axVec3 Place(int i) {
	return axVec3(-900.0f + 120.0f * (i % 16), -900.0f + 120.0f * (i / 16), 8.0f);
}

btVector3 Bt(const axVec3 &v) {
	return btVector3(v.x, v.y, v.z);
}

// Where each figure of one side lay after its last fall: the mean of its
// bodies' centres and the highest and lowest of them.
struct figureEnd_t {
	axVec3 mean;
	float top;
	float bottom;
};

struct fallEnd_t {
	std::vector<figureEnd_t> figures;
};

// The ends by benchmark name, for the pairs' checks.
std::map<std::string, fallEnd_t> fallEnds;

// Folds the centres of one figure's 15 bodies into its end.
figureEnd_t FigureEnd(const axVec3 (&centres)[15]) {
	figureEnd_t end{ axVec3::origin, -1e30f, 1e30f };
	for (const axVec3 &c : centres) {
		end.mean += c * (1.0f / 15.0f);
		end.top = c.z > end.top ? c.z : end.top;
		end.bottom = c.z < end.bottom ? c.z : end.bottom;
	}
	return end;
}

// A standing figure's highest centre is its head's at 70 and its lowest its
// shins' at 15: a fallen one lies below this, above the floor.
const float LYING_TOP = 24.0f;
// How far apart two sides' fallen figures may lie: the same push, the same
// fall, different solvers.
const float FIGURE_SPREAD = 24.0f;

// Empty when every figure of both runs fell and lies where the other's
// does, else why not.
std::string SameFall(const std::string &ours, const std::string &theirs) {
	const auto a = fallEnds.find(ours);
	const auto b = fallEnds.find(theirs);
	if (a == fallEnds.end() || b == fallEnds.end() || a->second.figures.size() != b->second.figures.size()) {
		return "one side did not run";
	}
	for (size_t i = 0; i < a->second.figures.size(); i++) {
		const figureEnd_t *sides[2] = { &a->second.figures[i], &b->second.figures[i] };
		for (const figureEnd_t *e : sides) {
			if (e->top > LYING_TOP || e->bottom < 0.0f) {
				return axStr::FormatRotating("figure %d of %s ends with centres from %.1f to %.1f high",
					static_cast<int>(i), e == sides[0] ? ours.c_str() : theirs.c_str(), e->bottom, e->top);
			}
		}
		const axVec3 d = sides[0]->mean - sides[1]->mean;
		if (std::fabs(d.x) > FIGURE_SPREAD || std::fabs(d.y) > FIGURE_SPREAD) {
			return axStr::FormatRotating("figure %d lies at (%s) in ours, (%s) in Bullet's", static_cast<int>(i),
				sides[0]->mean.ToString(1), sides[1]->mean.ToString(1));
		}
	}
	return "";
}

// A square floor level and our ragdolls on it.
struct ourScene_t {
	axMemoryFileSystem files;
	axMapFile map;
	std::vector<std::unique_ptr<axPhysics_AF>> figures;
	int steps = 0;
};

ourScene_t *ours = nullptr;

void FreeOurs() {
	if (!ours) {
		return;
	}
	ours->figures.clear();
	for (axEntity *&ent : gameLocal.entities) {
		delete ent;
		ent = nullptr;
	}
	gameLocal.clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	collisionModelManager->FreeMap();
	declManager->Shutdown();
	delete ours;
	ours = nullptr;
}

void ResetOurs() {
	for (size_t r = 0; r < ours->figures.size(); r++) {
		axPhysics_AF *af = ours->figures[r].get();
		for (int i = 0; i < 15; i++) {
			axAFBody *b = af->GetBody(i);
			b->current->origin = ragdoll[i].centre + Place(static_cast<int>(r));
			b->current->axis.Identity();
		}
		af->UpdateClipModels();
		af->PutToRest();
		af->Activate();
		// The push after the rest, which stops every body, as Bullet's
		// bodies start with it.
		for (int i = 0; i < 15; i++) {
			af->GetBody(i)->current->spatialVelocity = axVec6(30, 0, 0, 0, 0, 0);
		}
	}
	ours->steps = 0;
}

// The floor and ceiling level, empty.
void OpenOurs() {
	FreeOurs();
	ours = new ourScene_t;
	ours->files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	declManager->Init();
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(-2048, -2048, -16), axVec3(2048, 2048, 0)), "textures/wall");
	AddBoxBrush(world, axBounds(axVec3(-2048, -2048, 512), axVec3(2048, 2048, 528)), "textures/wall");
	source.AddEntity(world);
	WriteAndParseMap(source, "maps/bench", ours->map);
	collisionModelManager->LoadMap(&ours->map);
	gameLocal.clip.Init();
	gameLocal.gravity.Set(0, 0, -GRAVITY);
}

// A figure of the scene, of an entity of its own in the slot, awake for
// good.
axPhysics_AF *AddOurFigure(int slot, const char *name, bool selfCollision) {
	axEntity *ent = new axEntity;
	ent->entityNumber = slot;
	ent->name = name;
	gameLocal.entities[slot] = ent;
	ours->figures.push_back(std::make_unique<axPhysics_AF>());
	axPhysics_AF *af = ours->figures.back().get();
	af->SetSelf(ent);
	af->SetGravity(gameLocal.gravity);
	af->SetClipMask(CONTENTS_SOLID);
	af->SetComeToRest(false);
	af->SetSelfCollision(selfCollision);
	ent->SetPhysics(af);
	return af;
}

void BuildOurs(int count, bool selfCollision = true) {
	OpenOurs();
	for (int r = 0; r < count; r++) {
		axPhysics_AF *af = AddOurFigure(r + 1, "ragdoll", selfCollision);
		axAFBody *bodies[15];
		for (int i = 0; i < 15; i++) {
			axTraceModel trm;
			trm.SetupBox(axBounds(-ragdoll[i].half, ragdoll[i].half));
			axClipModel *model = new axClipModel(trm);
			model->SetContents(CONTENTS_SOLID);
			bodies[i] = new axAFBody(axStr::FormatRotating("body%d", i), model, DENSITY);
			bodies[i]->current->origin = ragdoll[i].centre + Place(r);
			*bodies[i]->next = *bodies[i]->current;
			af->AddBody(bodies[i]);
		}
		for (int i = 1; i < 15; i++) {
			const ragdollBody_t &d = ragdoll[i];
			const axVec3 anchor = d.anchor + Place(r);
			if (d.hinge) {
				auto *h = new axAFConstraint_Hinge(axStr::FormatRotating("joint%d", i), bodies[i], bodies[d.parent]);
				h->SetAnchor(anchor);
				h->SetAxis(d.hingeAxis);
				af->AddConstraint(h);
			} else {
				auto *j = new axAFConstraint_BallAndSocketJoint(axStr::FormatRotating("joint%d", i), bodies[i],
					bodies[d.parent]);
				j->SetAnchor(anchor);
				af->AddConstraint(j);
			}
		}
	}
	ResetOurs();
}

// One step of every figure of the scene.
void StepOurFigures() {
	gameLocal.time += STEP_MSEC;
	for (auto &af : ours->figures) {
		af->Evaluate(STEP_MSEC, gameLocal.time);
	}
}

// Steps every figure of the scene, putting them back as they started every
// FALL_STEPS steps, untimed.
void StepOurs(benchmark::State &state, void (*reset)()) {
	for (auto _ : state) {
		StepOurFigures();
		if (++ours->steps == FALL_STEPS) {
			state.PauseTiming();
			reset();
			state.ResumeTiming();
		}
	}
}

// One whole run of every figure from the start, untimed, for the pairs' checks.
void RunOnce(void (*reset)()) {
	reset();
	for (int step = 0; step < FALL_STEPS; step++) {
		StepOurFigures();
	}
}

// Every body's origin, axis and velocity at every step of one whole run of
// the freshly built scene, hashed bit for bit: the label that shows a change
// to the solver left the figures' motion as it was.
std::string OurMotionDigest() {
	std::vector<float> states;
	for (int step = 0; step < FALL_STEPS; step++) {
		StepOurFigures();
		for (auto &af : ours->figures) {
			for (int i = 0; i < af->GetNumBodies(); i++) {
				const axAFBodyState &b = *af->GetBody(i)->current;
				states.insert(states.end(), b.origin.ToFloatPtr(), b.origin.ToFloatPtr() + 3);
				states.insert(states.end(), b.axis.ToFloatPtr(), b.axis.ToFloatPtr() + 9);
				states.insert(states.end(), b.spatialVelocity.ToFloatPtr(), b.spatialVelocity.ToFloatPtr() + 6);
			}
		}
	}
	return axBenchDigest(states.data(), states.size() * sizeof(float));
}

// Each iteration one whole fall of every figure from the start.
void AFRagdollSteps(benchmark::State &state, bool selfCollision) {
	const int count = static_cast<int>(state.range(0));
	BuildOurs(count, selfCollision);
	state.SetLabel("motion " + OurMotionDigest());
	BuildOurs(count, selfCollision);
	for (auto _ : state) {
		state.PauseTiming();
		ResetOurs();
		state.ResumeTiming();
		for (int step = 0; step < FALL_STEPS; step++) {
			StepOurFigures();
		}
	}
	fallEnd_t &end = fallEnds[(selfCollision ? "BM_AFRagdollStep/" : "BM_AFRagdollStepApart/") + std::to_string(count)];
	end.figures.clear();
	for (auto &af : ours->figures) {
		axVec3 centres[15];
		for (int i = 0; i < 15; i++) {
			centres[i] = af->GetBody(i)->current->origin;
		}
		end.figures.push_back(FigureEnd(centres));
	}
	state.SetItemsProcessed(state.iterations() * FALL_STEPS * count);
	FreeOurs();
}

void BM_AFRagdollStep(benchmark::State &state) {
	AFRagdollSteps(state, true);
}
BENCHMARK(BM_AFRagdollStep)->Arg(1)->Arg(10)->Arg(50);

// Bodies that do not collide with the others of their figure, as the
// multibody's links do not: the same work as Bullet's multibody.
void BM_AFRagdollStepApart(benchmark::State &state) {
	AFRagdollSteps(state, false);
}
BENCHMARK(BM_AFRagdollStepApart)->Arg(1)->Arg(10)->Arg(50);

// Bullet's world, floor and shapes, whatever the ragdolls are made of.
struct bulletScene_t {
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher{ &configuration };
	btDbvtBroadphase broadphase;
	std::unique_ptr<btConstraintSolver> solver;
	std::unique_ptr<btDiscreteDynamicsWorld> world;
	btBoxShape floorShape{ btVector3(2048, 2048, 8) };
	std::unique_ptr<btRigidBody> floor;
	std::vector<std::unique_ptr<btBoxShape>> shapes;
	std::vector<std::unique_ptr<btRigidBody>> bodies;
	std::vector<std::unique_ptr<btTypedConstraint>> constraints;
	std::vector<std::unique_ptr<btMultiBody>> multiBodies;
	std::vector<std::unique_ptr<btMultiBodyLinkCollider>> colliders;

	void AddFloor() {
		world->setGravity(btVector3(0, 0, -GRAVITY));
		btTransform t;
		t.setIdentity();
		t.setOrigin(btVector3(0, 0, -8));
		floor = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape);
		floor->setWorldTransform(t);
		world->addRigidBody(floor.get());
		for (const ragdollBody_t &b : ragdoll) {
			shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
		}
	}
	~bulletScene_t() {
		for (auto &c : constraints) {
			world->removeConstraint(c.get());
		}
		for (auto &b : bodies) {
			world->removeRigidBody(b.get());
		}
		if (auto *mw = dynamic_cast<btMultiBodyDynamicsWorld *>(world.get())) {
			for (auto &c : colliders) {
				mw->removeCollisionObject(c.get());
			}
			for (auto &m : multiBodies) {
				mw->removeMultiBody(m.get());
			}
		}
		world->removeRigidBody(floor.get());
	}
};

btVector3 Inertia(btBoxShape &shape, float mass) {
	btVector3 inertia;
	shape.calculateLocalInertia(mass, inertia);
	return inertia;
}

std::unique_ptr<bulletScene_t> RigidRagdolls(int count) {
	auto s = std::make_unique<bulletScene_t>();
	s->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
	s->world = std::make_unique<btDiscreteDynamicsWorld>(&s->dispatcher, &s->broadphase, s->solver.get(), &s->configuration);
	s->AddFloor();
	for (int r = 0; r < count; r++) {
		btRigidBody *bodies[15];
		for (int i = 0; i < 15; i++) {
			const float mass = Mass(ragdoll[i]);
			btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s->shapes[i].get(), Inertia(*s->shapes[i], mass));
			s->bodies.push_back(std::make_unique<btRigidBody>(info));
			bodies[i] = s->bodies.back().get();
			btTransform t;
			t.setIdentity();
			t.setOrigin(Bt(ragdoll[i].centre + Place(r)));
			bodies[i]->setWorldTransform(t);
			bodies[i]->setLinearVelocity(btVector3(30, 0, 0));
			bodies[i]->setActivationState(DISABLE_DEACTIVATION);
			s->world->addRigidBody(bodies[i]);
		}
		for (int i = 1; i < 15; i++) {
			const ragdollBody_t &d = ragdoll[i];
			const btVector3 inChild = Bt(d.anchor - d.centre);
			const btVector3 inParent = Bt(d.anchor - ragdoll[d.parent].centre);
			if (d.hinge) {
				s->constraints.push_back(std::make_unique<btHingeConstraint>(*bodies[i], *bodies[d.parent], inChild,
					inParent, Bt(d.hingeAxis), Bt(d.hingeAxis)));
			} else {
				btTransform a, b;
				a.setIdentity();
				a.setOrigin(inChild);
				b.setIdentity();
				b.setOrigin(inParent);
				auto cone = std::make_unique<btConeTwistConstraint>(*bodies[i], *bodies[d.parent], a, b);
				cone->setLimit(SIMD_PI, SIMD_PI, SIMD_PI);
				s->constraints.push_back(std::move(cone));
			}
			s->world->addConstraint(s->constraints.back().get(), true);
		}
	}
	return s;
}

// selfCollision: the links of one figure collide with each other (Bullet
// leaves out a link and its parent), as our bodies of one figure do.
template <bool selfCollision> std::unique_ptr<bulletScene_t> MultiBodyRagdolls(int count) {
	auto s = std::make_unique<bulletScene_t>();
	s->solver = std::make_unique<btMultiBodyConstraintSolver>();
	auto *solver = static_cast<btMultiBodyConstraintSolver *>(s->solver.get());
	s->world = std::make_unique<btMultiBodyDynamicsWorld>(&s->dispatcher, &s->broadphase, solver, &s->configuration);
	auto *world = static_cast<btMultiBodyDynamicsWorld *>(s->world.get());
	s->AddFloor();
	for (int r = 0; r < count; r++) {
		const float baseMass = Mass(ragdoll[0]);
		s->multiBodies.push_back(
			std::make_unique<btMultiBody>(14, baseMass, Inertia(*s->shapes[0], baseMass), false, false));
		btMultiBody *mb = s->multiBodies.back().get();
		btTransform base;
		base.setIdentity();
		base.setOrigin(Bt(ragdoll[0].centre + Place(r)));
		mb->setBaseWorldTransform(base);
		for (int i = 1; i < 15; i++) {
			const ragdollBody_t &d = ragdoll[i];
			const float mass = Mass(d);
			const btVector3 parentToPivot = Bt(d.anchor - ragdoll[d.parent].centre);
			const btVector3 pivotToCom = Bt(d.centre - d.anchor);
			if (d.hinge) {
				mb->setupRevolute(i - 1, mass, Inertia(*s->shapes[i], mass), d.parent - 1, btQuaternion::getIdentity(),
					Bt(d.hingeAxis), parentToPivot, pivotToCom, true);
			} else {
				mb->setupSpherical(i - 1, mass, Inertia(*s->shapes[i], mass), d.parent - 1, btQuaternion::getIdentity(),
					parentToPivot, pivotToCom, true);
			}
		}
		mb->finalizeMultiDof();
		// The velocities exist once the degrees of freedom are counted.
		mb->setBaseVel(btVector3(30, 0, 0));
		mb->setCanSleep(false);
		mb->setHasSelfCollision(selfCollision);
		world->addMultiBody(mb);
		for (int i = 0; i < 15; i++) {
			s->colliders.push_back(std::make_unique<btMultiBodyLinkCollider>(mb, i - 1));
			btMultiBodyLinkCollider *col = s->colliders.back().get();
			col->setCollisionShape(s->shapes[i].get());
			btTransform t;
			t.setIdentity();
			t.setOrigin(Bt(ragdoll[i].centre + Place(r)));
			col->setWorldTransform(t);
			world->addCollisionObject(col, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
			if (i == 0) {
				mb->setBaseCollider(col);
			} else {
				mb->getLink(i - 1).m_collider = col;
			}
		}
	}
	return s;
}

// Where the chain's links (or each buggy's chassis centre and up axis) lie
// after one whole run from the start, by benchmark name.
std::map<std::string, std::vector<axVec3>> stepEnds;

// Steps Bullet's scene of the count (the benchmark's argument), made again
// every FALL_STEPS steps, untimed.
template <class Scene, std::unique_ptr<Scene> (*Make)(int)> void BM_BulletStep(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	std::unique_ptr<Scene> scene = Make(count);
	int steps = 0;
	for (auto _ : state) {
		scene->world->stepSimulation(STEP, 0, STEP);
		if (++steps == FALL_STEPS) {
			state.PauseTiming();
			scene = Make(count);
			steps = 0;
			state.ResumeTiming();
		}
	}
	// Where one whole run from the start ends, for the pair's check.
	scene = Make(count);
	for (int step = 0; step < FALL_STEPS; step++) {
		scene->world->stepSimulation(STEP, 0, STEP);
	}
	stepEnds[EndName(*scene) + std::to_string(count)] = EndPoints(*scene);
	state.SetItemsProcessed(state.iterations() * count);
}

// Where each ragdoll's bodies are in Bullet's scene.
figureEnd_t BulletFigureEnd(const bulletScene_t &scene, int r) {
	axVec3 centres[15];
	for (int i = 0; i < 15; i++) {
		const btCollisionObject *body = scene.multiBodies.empty()
											? static_cast<const btCollisionObject *>(scene.bodies[15 * r + i].get())
											: scene.colliders[15 * r + i].get();
		const btVector3 &o = body->getWorldTransform().getOrigin();
		centres[i] = axVec3(o.x(), o.y(), o.z());
	}
	return FigureEnd(centres);
}

// Each iteration one whole fall of Bullet's ragdolls, made again untimed.
template <std::unique_ptr<bulletScene_t> (*Make)(int)> void BM_BulletFall(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	std::unique_ptr<bulletScene_t> scene;
	for (auto _ : state) {
		state.PauseTiming();
		scene.reset();
		scene = Make(count);
		state.ResumeTiming();
		for (int step = 0; step < FALL_STEPS; step++) {
			scene->world->stepSimulation(STEP, 0, STEP);
		}
	}
	const char *name = scene->multiBodies.empty()              ? "BM_BulletRigidBodyStep/"
		: scene->multiBodies[0]->hasSelfCollision() ? "BM_BulletMultiBodyStepColliding/"
													: "BM_BulletMultiBodyStep/";
	fallEnd_t &end = fallEnds[name + std::to_string(count)];
	end.figures.clear();
	for (int r = 0; r < count; r++) {
		end.figures.push_back(BulletFigureEnd(*scene, r));
	}
	state.SetItemsProcessed(state.iterations() * FALL_STEPS * count);
}
BENCHMARK_TEMPLATE(BM_BulletFall, MultiBodyRagdolls<true>)
	->Name("BM_BulletMultiBodyStepColliding")
	->Arg(1)
	->Arg(10)
	->Arg(50);
BENCHMARK_TEMPLATE(BM_BulletFall, MultiBodyRagdolls<false>)->Name("BM_BulletMultiBodyStep")->Arg(1)->Arg(10)->Arg(50);
BENCHMARK_TEMPLATE(BM_BulletFall, RigidRagdolls)->Name("BM_BulletRigidBodyStep")->Arg(1)->Arg(10)->Arg(50);

// A chain of 32 links of 24 by 4 held at one end, let go level so that it
// swings down and its far end sweeps the floor: our figure of boxes on ball
// joints beside Bullet's multibody of spherical links and its rigid bodies
// on point-to-point constraints. Neither collides with itself.
const int CHAIN_LINKS = 32;
const axVec3 CHAIN_HALF(12, 2, 2);
const axVec3 CHAIN_TOP(-400, 0, 480);

axVec3 LinkCentre(int i) {
	return CHAIN_TOP + axVec3(CHAIN_HALF.x * (2 * i + 1), 0, 0);
}

float LinkMass() {
	return DENSITY * 8.0f * CHAIN_HALF.x * CHAIN_HALF.y * CHAIN_HALF.z;
}

// Empty when both chains held together (no two links' centres further apart
// than a link and a half: either side's joints drift some units under the
// swing) and swung off their level start, else why not.
std::string SameSwing(const std::string &ours, const std::string &theirs) {
	for (const std::string &name : { ours, theirs }) {
		const auto found = stepEnds.find(name);
		if (found == stepEnds.end() || found->second.size() != static_cast<size_t>(CHAIN_LINKS)) {
			return name + " did not run";
		}
		const std::vector<axVec3> &links = found->second;
		for (int i = 1; i < CHAIN_LINKS; i++) {
			const float gap = (links[i] - links[i - 1]).Length();
			if (gap > 3.0f * CHAIN_HALF.x) {
				return axStr::FormatRotating("%s's links %d and %d lie %.1f apart", name.c_str(), i - 1, i, gap);
			}
		}
		const float swung = (links.back() - LinkCentre(CHAIN_LINKS - 1)).Length();
		if (swung < 2.0f * CHAIN_HALF.x) {
			return axStr::FormatRotating("%s's far end moved only %.1f", name.c_str(), swung);
		}
	}
	return "";
}

void ResetOurChain() {
	axPhysics_AF *af = ours->figures[0].get();
	for (int i = 0; i < CHAIN_LINKS; i++) {
		axAFBody *b = af->GetBody(i);
		b->current->origin = LinkCentre(i);
		b->current->axis.Identity();
		b->current->spatialVelocity.Zero();
	}
	af->UpdateClipModels();
	af->PutToRest();
	af->Activate();
	ours->steps = 0;
}

void BuildOurChain() {
	OpenOurs();
	axPhysics_AF *af = AddOurFigure(1, "chain", false);
	axAFBody *previous = nullptr;
	for (int i = 0; i < CHAIN_LINKS; i++) {
		axTraceModel trm;
		trm.SetupBox(axBounds(-CHAIN_HALF, CHAIN_HALF));
		axClipModel *model = new axClipModel(trm);
		model->SetContents(CONTENTS_SOLID);
		axAFBody *body = new axAFBody(axStr::FormatRotating("link%d", i), model, DENSITY);
		body->current->origin = LinkCentre(i);
		*body->next = *body->current;
		af->AddBody(body);
		// The first link hangs from the world.
		auto *joint = new axAFConstraint_BallAndSocketJoint(axStr::FormatRotating("joint%d", i), body, previous);
		joint->SetAnchor(LinkCentre(i) - axVec3(CHAIN_HALF.x, 0, 0));
		af->AddConstraint(joint);
		previous = body;
	}
	ResetOurChain();
}

// The chain's motion digest as the solver makes it now; a change to the
// solver that moves the chain otherwise shows on the pairs' lines.
const char *const CHAIN_MOTION = "276480 bytes 8dcfef3c";
std::string chainMotion;

void BM_AFChainStep(benchmark::State &state) {
	BuildOurChain();
	chainMotion = OurMotionDigest();
	state.SetLabel("motion " + chainMotion);
	BuildOurChain();
	StepOurs(state, ResetOurChain);
	RunOnce(ResetOurChain);
	std::vector<axVec3> &links = stepEnds["BM_AFChainStep"];
	links.clear();
	for (int i = 0; i < CHAIN_LINKS; i++) {
		links.push_back(ours->figures[0]->GetBody(i)->current->origin);
	}
	state.counters["links"] = CHAIN_LINKS;
	FreeOurs();
}
BENCHMARK(BM_AFChainStep);

// Bullet's chain, its links' shape shared.
struct bulletChain_t : bulletScene_t {
	btBoxShape linkShape{ Bt(CHAIN_HALF) };
};

// One chain, whatever the count.
std::unique_ptr<bulletChain_t> MultiBodyChain(int) {
	auto s = std::make_unique<bulletChain_t>();
	s->solver = std::make_unique<btMultiBodyConstraintSolver>();
	auto *solver = static_cast<btMultiBodyConstraintSolver *>(s->solver.get());
	s->world = std::make_unique<btMultiBodyDynamicsWorld>(&s->dispatcher, &s->broadphase, solver, &s->configuration);
	auto *world = static_cast<btMultiBodyDynamicsWorld *>(s->world.get());
	s->AddFloor();
	const float mass = LinkMass();
	// A fixed base at the top, the links hanging from it.
	s->multiBodies.push_back(std::make_unique<btMultiBody>(CHAIN_LINKS, 0.0f, btVector3(0, 0, 0), true, false));
	btMultiBody *mb = s->multiBodies.back().get();
	btTransform base;
	base.setIdentity();
	base.setOrigin(Bt(CHAIN_TOP));
	mb->setBaseWorldTransform(base);
	const btVector3 half(CHAIN_HALF.x, 0, 0);
	for (int i = 0; i < CHAIN_LINKS; i++) {
		mb->setupSpherical(i, mass, Inertia(s->linkShape, mass), i - 1, btQuaternion::getIdentity(),
			i == 0 ? btVector3(0, 0, 0) : half, half, true);
	}
	mb->finalizeMultiDof();
	mb->setCanSleep(false);
	mb->setHasSelfCollision(false);
	world->addMultiBody(mb);
	for (int i = 0; i < CHAIN_LINKS; i++) {
		s->colliders.push_back(std::make_unique<btMultiBodyLinkCollider>(mb, i));
		btMultiBodyLinkCollider *col = s->colliders.back().get();
		col->setCollisionShape(&s->linkShape);
		btTransform t;
		t.setIdentity();
		t.setOrigin(Bt(LinkCentre(i)));
		col->setWorldTransform(t);
		world->addCollisionObject(col, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
		mb->getLink(i).m_collider = col;
	}
	return s;
}

// The chain's links where they lie.
std::vector<axVec3> EndPoints(const bulletChain_t &s) {
	std::vector<axVec3> links;
	for (int i = 0; i < CHAIN_LINKS; i++) {
		const btVector3 o = s.multiBodies.empty() ? s.bodies[i]->getWorldTransform().getOrigin()
												  : s.multiBodies[0]->getLink(i).m_collider->getWorldTransform().getOrigin();
		links.push_back(axVec3(o.x(), o.y(), o.z()));
	}
	return links;
}

std::string EndName(const bulletChain_t &s) {
	return s.multiBodies.empty() ? "BM_BulletRigidChainStep/" : "BM_BulletMultiBodyChainStep/";
}

std::unique_ptr<bulletChain_t> RigidChain(int) {
	auto s = std::make_unique<bulletChain_t>();
	s->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
	s->world = std::make_unique<btDiscreteDynamicsWorld>(&s->dispatcher, &s->broadphase, s->solver.get(), &s->configuration);
	s->AddFloor();
	const float mass = LinkMass();
	btRigidBody *previous = nullptr;
	const btVector3 half(CHAIN_HALF.x, 0, 0);
	for (int i = 0; i < CHAIN_LINKS; i++) {
		btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &s->linkShape, Inertia(s->linkShape, mass));
		s->bodies.push_back(std::make_unique<btRigidBody>(info));
		btRigidBody *body = s->bodies.back().get();
		btTransform t;
		t.setIdentity();
		t.setOrigin(Bt(LinkCentre(i)));
		body->setWorldTransform(t);
		body->setActivationState(DISABLE_DEACTIVATION);
		s->world->addRigidBody(body);
		if (previous) {
			s->constraints.push_back(std::make_unique<btPoint2PointConstraint>(*body, *previous, -half, half));
		} else {
			s->constraints.push_back(std::make_unique<btPoint2PointConstraint>(*body, -half));
		}
		// Linked bodies do not collide, as our links do not.
		s->world->addConstraint(s->constraints.back().get(), true);
		previous = body;
	}
	return s;
}

BENCHMARK_TEMPLATE(BM_BulletStep, bulletChain_t, MultiBodyChain)->Name("BM_BulletMultiBodyChainStep")->Arg(1);
BENCHMARK_TEMPLATE(BM_BulletStep, bulletChain_t, RigidChain)->Name("BM_BulletRigidChainStep")->Arg(1);

// Buggies of one chassis box on four wheels, driven forward on the floor:
// ours on suspensions, each a sweep of its wheel down its travel a step,
// beside Bullet's raycast vehicle, each wheel a ray. The numbers are the
// game's defaults: travel 32 up and 20 down, spring 200, damping 400, tyre
// friction 0.8, wheels of 16, the front pair driving at 1000 with 25000.
const axVec3 BUGGY_HALF(48, 26, 8);
const float BUGGY_MASS = 300.0f;
const float BUGGY_HEIGHT = 40.0f;
const axVec3 BUGGY_WHEELS[4] = { { 40, 32, -16 }, { 40, -32, -16 }, { -40, 32, -16 }, { -40, -32, -16 } };
const float WHEEL_RADIUS = 16.0f;

axVec3 BuggyPlace(int i) {
	return axVec3(-1800.0f, -1800.0f + 160.0f * i, BUGGY_HEIGHT);
}

struct ourBuggies_t {
	std::unique_ptr<axClipModel> wheel;
	std::vector<axAFConstraint_Suspension *> suspensions;
};
ourBuggies_t *buggies = nullptr;

void ResetOurBuggies() {
	for (size_t r = 0; r < ours->figures.size(); r++) {
		axPhysics_AF *af = ours->figures[r].get();
		axAFBody *b = af->GetBody(0);
		b->current->origin = BuggyPlace(static_cast<int>(r));
		b->current->axis.Identity();
		b->current->spatialVelocity.Zero();
		af->UpdateClipModels();
		af->PutToRest();
		af->Activate();
	}
	ours->steps = 0;
}

void FreeOurBuggies() {
	FreeOurs();
	delete buggies;
	buggies = nullptr;
}

void BuildOurBuggies(int count) {
	FreeOurBuggies();
	OpenOurs();
	buggies = new ourBuggies_t;
	axTraceModel foot;
	const axVec3 square[4] = { { 2, 2, 0 }, { 2, -2, 0 }, { -2, -2, 0 }, { -2, 2, 0 } };
	foot.SetupPolygon(square, 4);
	foot.Translate(axVec3(0, 0, -WHEEL_RADIUS));
	buggies->wheel = std::make_unique<axClipModel>(foot);
	const float density = BUGGY_MASS / (8.0f * BUGGY_HALF.x * BUGGY_HALF.y * BUGGY_HALF.z);
	for (int r = 0; r < count; r++) {
		axPhysics_AF *af = AddOurFigure(r + 1, "buggy", false);
		axTraceModel trm;
		trm.SetupBox(axBounds(-BUGGY_HALF, BUGGY_HALF));
		// The wheels sweep through the chassis: it holds nothing solid.
		axClipModel *model = new axClipModel(trm);
		model->SetContents(CONTENTS_CORPSE);
		axAFBody *chassis = new axAFBody("chassis", model, density);
		chassis->current->origin = BuggyPlace(r);
		*chassis->next = *chassis->current;
		af->AddBody(chassis);
		for (int w = 0; w < 4; w++) {
			auto *wheel = new axAFConstraint_Suspension();
			wheel->Setup(axStr::FormatRotating("suspension%d", w), chassis, BuggyPlace(r) + BUGGY_WHEELS[w],
				axMat3::identity, buggies->wheel.get());
			wheel->SetSuspension(32, 20, 200, 400, 0.8f);
			wheel->EnableMotor(w < 2);
			wheel->SetMotorVelocity(1000);
			wheel->SetMotorForce(25000);
			af->AddConstraint(wheel);
			buggies->suspensions.push_back(wheel);
		}
	}
	ResetOurBuggies();
}

void BM_AFVehicleStep(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	BuildOurBuggies(count);
	StepOurs(state, ResetOurBuggies);
	RunOnce(ResetOurBuggies);
	std::vector<axVec3> &ends = stepEnds["BM_AFVehicleStep/" + std::to_string(count)];
	ends.clear();
	for (auto &af : ours->figures) {
		const axAFBody *chassis = af->GetBody(0);
		ends.push_back(chassis->current->origin);
		ends.push_back(chassis->current->axis[2]);
	}
	state.SetItemsProcessed(state.iterations() * count);
	FreeOurBuggies();
}
BENCHMARK(BM_AFVehicleStep)->Arg(1)->Arg(16);

struct bulletBuggies_t : bulletScene_t {
	btBoxShape chassisShape{ Bt(BUGGY_HALF) };
	std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
	std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
	~bulletBuggies_t() {
		for (auto &v : vehicles) {
			world->removeAction(v.get());
		}
	}
};

// Each buggy's chassis centre and up axis.
std::vector<axVec3> EndPoints(const bulletBuggies_t &s) {
	std::vector<axVec3> ends;
	for (const auto &chassis : s.bodies) {
		const btTransform &t = chassis->getWorldTransform();
		ends.push_back(axVec3(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()));
		const btVector3 up = t.getBasis().getColumn(2);
		ends.push_back(axVec3(up.x(), up.y(), up.z()));
	}
	return ends;
}

std::string EndName(const bulletBuggies_t &) {
	return "BM_BulletRaycastVehicleStep/";
}

// Empty when every buggy of both sides stands on its wheels and drove off
// its place, else why not.
std::string SameDrive(const std::string &ours, const std::string &theirs) {
	const auto a = stepEnds.find(ours);
	const auto b = stepEnds.find(theirs);
	if (a == stepEnds.end() || b == stepEnds.end() || a->second.size() != b->second.size()) {
		return "one side did not run";
	}
	for (const auto *side : { &*a, &*b }) {
		const std::vector<axVec3> &ends = side->second;
		for (size_t r = 0; r * 2 < ends.size(); r++) {
			const axVec3 &centre = ends[r * 2];
			const axVec3 moved = centre - BuggyPlace(static_cast<int>(r));
			if (ends[r * 2 + 1].z < 0.9f || centre.z < 0.0f || centre.z > BUGGY_HEIGHT + 32.0f) {
				return axStr::FormatRotating("%s's buggy %d does not stand on its wheels", side->first.c_str(),
					static_cast<int>(r));
			}
			const float driven = axVec3(moved.x, moved.y, 0.0f).Length();
			if (driven < 2.0f * BUGGY_HALF.x) {
				return axStr::FormatRotating("%s's buggy %d drove only %.1f", side->first.c_str(), static_cast<int>(r), driven);
			}
		}
	}
	return "";
}

std::unique_ptr<bulletBuggies_t> BulletBuggies(int count) {
	auto s = std::make_unique<bulletBuggies_t>();
	s->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
	s->world = std::make_unique<btDiscreteDynamicsWorld>(&s->dispatcher, &s->broadphase, s->solver.get(), &s->configuration);
	s->AddFloor();
	s->raycaster = std::make_unique<btDefaultVehicleRaycaster>(s->world.get());
	btRaycastVehicle::btVehicleTuning tuning;
	tuning.m_suspensionStiffness = 200.0f / BUGGY_MASS * 4.0f;
	tuning.m_suspensionDamping = 2.0f;
	tuning.m_suspensionCompression = 2.0f;
	tuning.m_frictionSlip = 0.8f;
	tuning.m_maxSuspensionTravelCm = 52.0f * 100.0f;
	tuning.m_maxSuspensionForce = 1e7f;
	for (int r = 0; r < count; r++) {
		btRigidBody::btRigidBodyConstructionInfo info(BUGGY_MASS, nullptr, &s->chassisShape,
			Inertia(s->chassisShape, BUGGY_MASS));
		s->bodies.push_back(std::make_unique<btRigidBody>(info));
		btRigidBody *chassis = s->bodies.back().get();
		btTransform t;
		t.setIdentity();
		t.setOrigin(Bt(BuggyPlace(r)));
		chassis->setWorldTransform(t);
		chassis->setActivationState(DISABLE_DEACTIVATION);
		s->world->addRigidBody(chassis);
		s->vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, chassis, s->raycaster.get()));
		btRaycastVehicle *vehicle = s->vehicles.back().get();
		vehicle->setCoordinateSystem(1, 2, 0);
		for (int w = 0; w < 4; w++) {
			vehicle->addWheel(Bt(BUGGY_WHEELS[w] + axVec3(0, 0, 32)), btVector3(0, 0, -1), btVector3(0, -1, 0), 52.0f,
				WHEEL_RADIUS, tuning, w < 2);
		}
		for (int w = 0; w < 2; w++) {
			vehicle->applyEngineForce(25000.0f, w);
		}
		s->world->addAction(vehicle);
	}
	return s;
}

BENCHMARK_TEMPLATE(BM_BulletStep, bulletBuggies_t, BulletBuggies)->Name("BM_BulletRaycastVehicleStep")->Arg(1)->Arg(16);

// The bounded problem of a ragdoll step.
struct ragdollProblem_t {
	axMatX A;
	axVecX rhs, lo, hi;
	std::vector<int> box;
};

// Keeps the largest problem the figure hands over.
class axCapturingLCP : public axLCP {
public:
	explicit axCapturingLCP(ragdollProblem_t &p) : problem(p) {}
	bool Solve(axMatX &a, axVecX &x, const axVecX &b, const axVecX &l, const axVecX &h, const int *boxIndex) override {
		if (a.GetNumRows() > problem.A.GetNumRows()) {
			problem.A = a;
			problem.rhs = b;
			problem.lo = l;
			problem.hi = h;
			problem.box.assign(boxIndex, boxIndex + a.GetNumRows());
		}
		return inner->Solve(a, x, b, l, h, boxIndex);
	}

private:
	ragdollProblem_t &problem;
	std::unique_ptr<axLCP> inner{ axLCP::AllocSymmetric() };
};

// The largest bounded problem of a ragdoll's fall onto the floor.
// Freed before the library shuts down, which owns the matrix storage.
ragdollProblem_t *problem = nullptr;

const ragdollProblem_t &RagdollProblem() {
	if (!problem) {
		problem = new ragdollProblem_t;
		BuildOurs(1);
		ours->figures[0]->SetLCP(new axCapturingLCP(*problem));
		for (int i = 0; i < 60; i++) {
			gameLocal.time += 16;
			ours->figures[0]->Evaluate(16, gameLocal.time);
		}
		FreeOurs();
	}
	return *problem;
}

// Each solver's answer to the problem (ours, then Dantzig's), empty when it failed.
std::vector<float> lcpSolutions[2];
const char *const LCP_SOLVERS[2] = { "our", "Dantzig's" };

// How far an answer may miss the problem's conditions: a force counts as at
// a bound within this share of the largest force, and an acceleration as 0
// within this share of the largest term of its row (A's products and b).
// The captured problem has more than one answer, so the two solvers' forces
// differ by far more than this while both meet the conditions.
const double LCP_FORCE_TOLERANCE = 1e-5;
const double LCP_ACCEL_TOLERANCE = 1e-4;

// An answer's largest miss of the conditions, as a share of its row's
// largest term, and its row (-1 for none).
struct lcpBreach_t {
	int row = -1;
	double share = 0.0;
};

// The answer's largest miss of a = A·f - b with a = 0 strictly inside the
// bounds, a >= 0 at the lower and a <= 0 at the upper. Both solvers fix a
// boxed row's bounds, its box row's force times its own, when the boxed
// row's turn comes, and later clamps may still move that force (friction
// left on a contact whose force fell to 0, none on one whose force grew): a
// boxed row is held to the conditions of some such bounds, a = 0 or the
// force pushing against a (0 for bounds of no width).
lcpBreach_t LcpBreach(const ragdollProblem_t &p, const std::vector<float> &f) {
	const int n = p.A.GetNumRows();
	double largestForce = 1.0;
	for (const float x : f) {
		largestForce = std::max(largestForce, static_cast<double>(std::fabs(x)));
	}
	const double forceSlack = LCP_FORCE_TOLERANCE * largestForce;
	lcpBreach_t worst;
	for (int i = 0; i < n; i++) {
		double a = -p.rhs[i];
		double scale = std::max(std::fabs(a), 1e-6);
		for (int j = 0; j < n; j++) {
			const double term = static_cast<double>(p.A[i][j]) * f[j];
			a += term;
			scale = std::max(scale, std::fabs(term));
		}
		const bool boxed = p.box[i] >= 0 && (p.lo[i] != -1e30f || p.hi[i] != 1e30f);
		double miss;
		if (boxed) {
			miss = f[i] > forceSlack ? std::max(0.0, a) : f[i] < -forceSlack ? std::max(0.0, -a) : 0.0;
		} else if (f[i] < p.lo[i] - forceSlack || f[i] > p.hi[i] + forceSlack) {
			return { i, axMath::INFINITY_VALUE };
		} else {
			const bool atLo = f[i] <= p.lo[i] + forceSlack, atHi = f[i] >= p.hi[i] - forceSlack;
			miss = atLo && atHi ? 0.0 : atLo ? std::max(0.0, -a) : atHi ? std::max(0.0, a) : std::fabs(a);
		}
		if (miss / scale > worst.share) {
			worst = { i, miss / scale };
		}
	}
	return worst;
}

// Empty when each solver's answer meets the problem's conditions, else why not.
std::string BothSolve() {
	const ragdollProblem_t &p = RagdollProblem();
	for (const int side : { 0, 1 }) {
		const std::vector<float> &f = lcpSolutions[side];
		if (f.empty() || f.size() != static_cast<size_t>(p.A.GetNumRows())) {
			return std::string(side ? "Dantzig's solver" : "our solver") + " failed or did not run";
		}
		const lcpBreach_t breach = LcpBreach(p, f);
		if (breach.share > LCP_ACCEL_TOLERANCE) {
			return axStr::FormatRotating("row %d of %s answer misses its condition (force %g, %.3g of the row)",
				breach.row, LCP_SOLVERS[side], f[breach.row], breach.share);
		}
	}
	return "";
}

// Each side's largest miss, for the pair's line.
std::string LcpFigures() {
	const ragdollProblem_t &p = RagdollProblem();
	std::string text;
	for (const int side : { 0, 1 }) {
		if (lcpSolutions[side].empty() || lcpSolutions[side].size() != static_cast<size_t>(p.A.GetNumRows())) {
			continue;
		}
		const lcpBreach_t b = LcpBreach(p, lcpSolutions[side]);
		text += axStr::FormatRotating("%s%s answer's largest miss %.2g of its row (row %d)", text.empty() ? "" : ", ",
			LCP_SOLVERS[side], b.share, b.row);
	}
	return text;
}

void BM_AFRagdollLCP(benchmark::State &state) {
	const ragdollProblem_t &p = RagdollProblem();
	std::unique_ptr<axLCP> lcp(axLCP::AllocSymmetric());
	axMatX A;
	axVecX x(p.A.GetNumRows());
	bool solved = false;
	for (auto _ : state) {
		A = p.A;
		solved = lcp->Solve(A, x, p.rhs, p.lo, p.hi, p.box.data());
		benchmark::DoNotOptimize(solved);
	}
	lcpSolutions[0].assign(solved ? p.A.GetNumRows() : 0, 0.0f);
	for (size_t i = 0; i < lcpSolutions[0].size(); i++) {
		lcpSolutions[0][i] = x[static_cast<int>(i)];
	}
	state.counters["rows"] = p.A.GetNumRows();
}
BENCHMARK(BM_AFRagdollLCP);

void BM_DantzigRagdollLCP(benchmark::State &state) {
	const ragdollProblem_t &p = RagdollProblem();
	const int n = p.A.GetNumRows();
	btMatrixXu A(n, n);
	btVectorXu b(n), lo(n), hi(n), x(n);
	btAlignedObjectArray<int> box;
	box.resize(n);
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			A.setElem(i, j, p.A[i][j]);
		}
		b[i] = p.rhs[i];
		lo[i] = p.lo[i];
		hi[i] = p.hi[i];
		box[i] = p.box[i];
	}
	btDantzigSolver solver;
	bool solved = false;
	for (auto _ : state) {
		for (int i = 0; i < n; i++) {
			x[i] = 0.0f;
		}
		solved = solver.solveMLCP(A, b, x, lo, hi, box, 1);
		benchmark::DoNotOptimize(solved);
	}
	lcpSolutions[1].assign(solved ? static_cast<size_t>(n) : 0, 0.0f);
	for (size_t i = 0; i < lcpSolutions[1].size(); i++) {
		lcpSolutions[1][i] = x[static_cast<int>(i)];
	}
}
BENCHMARK(BM_DantzigRagdollLCP);

// Whether our chain moved as recorded, for the chain pairs' lines.
std::string ChainMotionFigure() {
	if (chainMotion.empty()) {
		return std::string();
	}
	return chainMotion == CHAIN_MOTION ? "motion as recorded"
									   : "motion " + chainMotion + ", recorded " + CHAIN_MOTION;
}

}

std::vector<axBenchRatio> AFRatios() {
	std::vector<axBenchRatio> ratios;
	for (const char *n : { "1", "10", "50" }) {
		const std::string a(n);
		// Each pair collides the bodies of one figure alike: both sides, or neither.
		const struct {
			const char *ours, *theirs, *alike;
		} pairs[] = {
			{ "BM_AFRagdollStep/", "BM_BulletMultiBodyStepColliding/",
				" ragdolls' whole falls onto the floor, the bodies of a figure colliding; each figure checked lying where "
				"the other's does" },
			{ "BM_AFRagdollStep/", "BM_BulletRigidBodyStep/",
				" ragdolls' whole falls, the bodies colliding, each checked lying alike; roughly fair: ours solves an "
				"LCP per figure, Bullet's constraints iterate" },
			{ "BM_AFRagdollStepApart/", "BM_BulletMultiBodyStep/",
				" ragdolls' whole falls onto the floor, no figure's bodies colliding with each other; each checked "
				"lying alike" },
		};
		for (const auto &pair : pairs) {
			const std::string ours = pair.ours + a, theirs = pair.theirs + a;
			ratios.push_back({ ours, theirs, a + pair.alike, [ours, theirs] { return SameFall(ours, theirs); } });
		}
	}
	ratios.push_back({ "BM_AFRagdollLCP", "BM_DantzigRagdollLCP",
		"solve the same bounded problem of a ragdoll step, each answer checked against the problem's conditions "
		"(a = A·f - b is 0 inside the bounds, pushes outward at a bound)",
		BothSolve, LcpFigures });
	ratios.push_back({ "BM_AFChainStep", "BM_BulletMultiBodyChainStep/1",
		"a 32-link chain let go level swinging down, not colliding with itself; each checked to hold together and "
		"swing",
		[] { return SameSwing("BM_AFChainStep", "BM_BulletMultiBodyChainStep/1"); }, ChainMotionFigure });
	ratios.push_back({ "BM_AFChainStep", "BM_BulletRigidChainStep/1",
		"the same chain's swing, on point-to-point constraints; each checked to hold together and swing",
		[] { return SameSwing("BM_AFChainStep", "BM_BulletRigidChainStep/1"); }, ChainMotionFigure });
	for (const char *n : { "1", "16" }) {
		const std::string ours = "BM_AFVehicleStep/" + std::string(n);
		const std::string theirs = "BM_BulletRaycastVehicleStep/" + std::string(n);
		ratios.push_back({ ours, theirs,
			std::string(n) + " buggies driven forward on four suspended wheels; each checked to stand on its wheels "
							 "and drive off its place",
			[ours, theirs] { return SameDrive(ours, theirs); } });
	}
	return ratios;
}

void AFBenchShutdown() {
	FreeOurBuggies();
	delete problem;
	problem = nullptr;
}
