// The touches of moving boxes against trigger volumes: the clip world's
// touch query with the exact contents test the entity base runs, beside
// Bullet's ghost objects collecting the overlaps of the same boxes in a
// dynamic AABB broadphase.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Times 32 boxes walking among 500 trigger volumes, once through the game's clip world and once
// through Bullet, and counts the touches in both. The two benchmarks take the same layout from a
// fixed seed and move the boxes by the same function of the frame number, so their counts can be
// compared. Each gathers candidates from a broad query, tests them exactly, and notes the running
// total as it stands after 256 frames. That total is recorded as a text under the benchmark's
// name, and the pair returned at the end ties the two names together.
const int NUM_TRIGGERS = 500;
const int NUM_BOXES = 32;
// A 64-unit volume and a 16-unit box touch when their centres are within 40 units on both axes, so
// a trigger covers 80 by 80 units: 500 * 6400 / (2048 * 2048) is about 0.76 touches a box, some 24
// a frame, fewer near the edges.
const float AREA = 2048.0f;
const axBounds volume(axVec3(-32, -32, 0), axVec3(32, 32, 64));
const axBounds box(axVec3(-8, -8, 0), axVec3(8, 8, 16));

// Where the triggers stand and where each box starts and heads.
struct layout_t {
	std::vector<axVec3> triggers;
	std::vector<axVec3> starts;
	std::vector<axVec3> steps;
};

// The seed is fixed, so the two benchmarks can call this separately and still get the same bodies.
// All draws come from one generator in sequence, so another trigger count also moves the boxes.
layout_t Layout() {
	std::mt19937 random(21);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	layout_t layout;
	for (int i = 0; i < NUM_TRIGGERS; i++) {
		layout.triggers.emplace_back(unit(random) * AREA, unit(random) * AREA, 0.0f);
	}
	for (int i = 0; i < NUM_BOXES; i++) {
		layout.starts.emplace_back(unit(random) * AREA, unit(random) * AREA, 0.0f);
		// Up to 4 units either way on x and y, so after 128 steps a box is at most 512 units from
		// its start on an axis, and may be outside the area.
		layout.steps.emplace_back(unit(random) * 8.0f - 4.0f, unit(random) * 8.0f - 4.0f, 0.0f);
	}
	return layout;
}

// A box's place in a frame: walking back and forth over 256 frames.
axVec3 BoxAt(const layout_t &layout, int i, int frame) {
	// The mask wraps the count: frame 100 is 100 steps out, 128 the far end, 200 is 56 steps out
	// on the way back, and 256 is the start again.
	const int t = frame & 255;
	return layout.starts[i] + layout.steps[i] * static_cast<float>(t < 128 ? t : 256 - t);
}

// The touches of the boxes' first full swing (256 frames), for the pair's check.
constexpr int SWING_FRAMES = 256;

// The benchmark library picks the number of iterations, so whole-run totals would differ between
// the sides. A run that never reaches frame 256 says so instead of giving a partial count.
void RecordSwing(const char *benchmark, int frames, int64_t touches) {
	axBenchRecord(benchmark, frames >= SWING_FRAMES ? std::to_string(touches) + " touches in a swing"
												  : std::string("fewer frames than a swing"));
}

void BM_TriggerTouches(benchmark::State &state) {
	axMemoryFileSystem files;
	files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	declManager->Init();
	axMapFile source, map;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(0, 0, -16), axVec3(AREA, AREA, 0)), "textures/wall");
	source.AddEntity(world);
	WriteAndParseMap(source, "maps/bench_triggers", map);
	collisionModelManager->LoadMap(&map);
	gameLocal.clip.Init();
	const layout_t layout = Layout();
	// One entity owns all the clip models; their ids tell them apart, 0 to 499 for triggers and
	// 500 to 531 for boxes.
	auto owner = std::make_unique<axEntity>();
	owner->entityNumber = 1;
	axTraceModel volumeModel, boxModel;
	volumeModel.SetupBox(volume);
	boxModel.SetupBox(box);
	std::vector<std::unique_ptr<axClipModel>> triggers, boxes;
	for (int i = 0; i < NUM_TRIGGERS; i++) {
		triggers.push_back(std::make_unique<axClipModel>(volumeModel));
		// The query in the loop asks for these contents, which keeps the solid boxes, linked into
		// the same clip world, out of what it looks for.
		triggers.back()->SetContents(CONTENTS_TRIGGER);
		triggers.back()->Link(gameLocal.clip, owner.get(), i, layout.triggers[i], axMat3::identity);
	}
	for (int i = 0; i < NUM_BOXES; i++) {
		boxes.push_back(std::make_unique<axClipModel>(boxModel));
		boxes.back()->SetContents(CONTENTS_SOLID);
	}
	std::vector<axClipModel *> list(axClip::MAX_CANDIDATES);
	int frame = 0;
	int64_t touches = 0;
	int64_t swing = 0;
	for (auto _ : state) {
		frame++;
		for (int i = 0; i < NUM_BOXES; i++) {
			axClipModel &b = *boxes[i];
			// Linking again at the new place is the move, and is timed. It has to come before the
			// query, which takes its bounds from the linked box.
			b.Link(gameLocal.clip, owner.get(), NUM_TRIGGERS + i, BoxAt(layout, i, frame), axMat3::identity);
			const int num = gameLocal.clip.ClipModelsTouchingBounds(b.GetAbsBounds(), CONTENTS_TRIGGER, list.data(),
				axClip::MAX_CANDIDATES);
			for (int j = 0; j < num; j++) {
				// Overlapping bounds only make a candidate. Nonzero contents count as one touch,
				// whichever bits are set.
				touches += gameLocal.clip.ContentsModel(b.GetOrigin(), &b, b.GetAxis(), -1, list[j]->Handle(),
							   list[j]->GetOrigin(), list[j]->GetAxis()) != 0;
			}
		}
		if (frame == SWING_FRAMES) {
			swing = touches;
		}
	}
	benchmark::DoNotOptimize(touches);
	RecordSwing("BM_TriggerTouches", frame, swing);
	state.counters["touches/frame"] = static_cast<double>(touches) / static_cast<double>(state.iterations());
	// The clip models go before the entity and the clip world they were linked with, and the
	// collision map and declarations go last.
	boxes.clear();
	triggers.clear();
	owner.reset();
	gameLocal.clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	collisionModelManager->FreeMap();
	declManager->Shutdown();
}
BENCHMARK(BM_TriggerTouches);

btTransform At(const axVec3 &origin) {
	return btTransform(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
}

void BM_TriggerTouchesBulletGhosts(benchmark::State &state) {
	const layout_t layout = Layout();
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher(&configuration);
	btDbvtBroadphase broadphase;
	btGhostPairCallback ghostCallback;
	// Set before any object is added: Bullet fills a ghost's overlap list through this callback,
	// and without it the lists read below would stay empty.
	broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
	btCollisionWorld world(&dispatcher, &broadphase, &configuration);
	// Shapes about their centres, so the origins move up by half a height.
	btBoxShape volumeShape(btVector3(32, 32, 32));
	btBoxShape boxShape(btVector3(8, 8, 8));
	std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
	std::vector<std::unique_ptr<btCollisionObject>> boxes;
	for (int i = 0; i < NUM_TRIGGERS; i++) {
		ghosts.push_back(std::make_unique<btPairCachingGhostObject>());
		ghosts.back()->setCollisionShape(&volumeShape);
		ghosts.back()->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
		ghosts.back()->setWorldTransform(At(layout.triggers[i] + axVec3(0, 0, 32)));
		// A pair needs each side's group in the other's mask. Triggers accept only DefaultFilter,
		// so two triggers never pair, while a box and a trigger do.
		world.addCollisionObject(ghosts.back().get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
	}
	for (int i = 0; i < NUM_BOXES; i++) {
		boxes.push_back(std::make_unique<btCollisionObject>());
		boxes.back()->setCollisionShape(&boxShape);
		boxes.back()->setWorldTransform(At(layout.starts[i] + axVec3(0, 0, 8)));
		world.addCollisionObject(boxes.back().get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
	}
	int frame = 0;
	int64_t touches = 0;
	int64_t swing = 0;
	for (auto _ : state) {
		frame++;
		for (int i = 0; i < NUM_BOXES; i++) {
			boxes[i]->setWorldTransform(At(BoxAt(layout, i, frame) + axVec3(0, 0, 8)));
			// Setting the transform leaves the broadphase entry where it was; this moves it, and
			// without it the pairs would stay those of the starting places.
			world.updateSingleAabb(boxes[i].get());
		}
		broadphase.calculateOverlappingPairs(&dispatcher);
		// The broadphase's pairs are of grown boxes and drop out over several
		// frames: each is tested exactly, as ours tests each candidate.
		for (const auto &ghost : ghosts) {
			btVector3 ghostMin, ghostMax;
			ghost->getCollisionShape()->getAabb(ghost->getWorldTransform(), ghostMin, ghostMax);
			for (int k = 0; k < ghost->getNumOverlappingObjects(); k++) {
				const btCollisionObject *other = ghost->getOverlappingObject(k);
				btVector3 otherMin, otherMax;
				other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
				// Strict comparisons, so faces that just meet do not count: a volume at x 100 ends
				// at 132, where a box at x 140 begins. Heights always overlap here, 0 to 64
				// against 0 to 16, so x and y decide.
				touches += ghostMin.x() < otherMax.x() && otherMin.x() < ghostMax.x() && ghostMin.y() < otherMax.y() &&
						   otherMin.y() < ghostMax.y() && ghostMin.z() < otherMax.z() && otherMin.z() < ghostMax.z();
			}
		}
		if (frame == SWING_FRAMES) {
			swing = touches;
		}
	}
	benchmark::DoNotOptimize(touches);
	RecordSwing("BM_TriggerTouchesBulletGhosts", frame, swing);
	state.counters["touches/frame"] = static_cast<double>(touches) / static_cast<double>(state.iterations());
	// The world holds plain pointers to objects the vectors own, and the vectors, declared after
	// it, are destroyed first.
	for (const auto &ghost : ghosts) {
		world.removeCollisionObject(ghost.get());
	}
	for (const auto &b : boxes) {
		world.removeCollisionObject(b.get());
	}
}
BENCHMARK(BM_TriggerTouchesBulletGhosts);

}  // namespace

std::vector<axBenchRatio> TriggerRatios() {
	return {axRecordedPair("BM_TriggerTouches", "BM_TriggerTouchesBulletGhosts",
		"the same bodies' touches of the same triggers, as many touches in a swing")};
}
