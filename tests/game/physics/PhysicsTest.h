// The physics tests' fixture: a level's collision map and its clip world.
#ifndef VORN3_TESTS_GAME_PHYSICS_PHYSICSTEST_H
#define VORN3_TESTS_GAME_PHYSICS_PHYSICSTEST_H

#include <string>
#include <vector>

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Clip.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/game/GameTest.h"
#include "tests/support/CollisionMaps.h"

// The game with a level's collision map loaded and its clip world built over
// it; every entity, the clip world and the trace-model cache go after the test.
class axPhysicsTest : public axGameTest {
protected:
	void SetUp() override {
		axGameTest::SetUp();
		decls.AddDeclFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		gameLocal.gravity.Set(0.0f, 0.0f, -1066.0f);
	}
	void TearDown() override {
		for (axEntity *&ent : gameLocal.entities) {
			delete ent;
			ent = nullptr;
		}
		gameLocal.clip.Shutdown();
		axClipModel::ClearTraceModelCache();
		collisionModelManager->FreeMap();
		gameLocal.gameRenderWorld = nullptr;
		axGameTest::TearDown();
	}

	// Writes the map, loads its collision models and builds the clip world.
	void LoadLevel(axMapFile &source, const char *name = "maps/room") {
		ASSERT_TRUE(WriteAndParseMap(source, name, map));
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
	}
	// The box room of the collision fixtures: floor at 0, walls at ±256.
	void LoadRoom() {
		axMapFile source;
		AddBoxRoomMap(source, false);
		LoadLevel(source);
	}

	// An entity of the class in the slot, named, its render entity placed
	// where its physics is, as a spawn leaves it.
	template <class T = axEntity> T *Spawn(int slot, const char *name) {
		T *ent = new T;
		ent->entityNumber = slot;
		ent->name = name;
		gameLocal.entities[slot] = ent;
		// A serial as the game's spawns give one: never 0, so that the
		// handle of slot 0 is not none.
		gameLocal.spawnIds[slot] = gameLocal.spawnCount++;
		ent->UpdateVisuals();
		return ent;
	}
	// A box clip model linked for the entity at the origin.
	static axClipModel *LinkedBox(axEntity *ent, const axBounds &bounds, const axVec3 &origin, int id = 0,
		int contents = CONTENTS_SOLID) {
		axTraceModel trm;
		trm.SetupBox(bounds);
		axClipModel *model = new axClipModel(trm);
		model->SetContents(contents);
		model->Link(gameLocal.clip, ent, id, origin, axMat3::identity);
		return model;
	}
	// The entity's default physics given a box of the bounds at the origin.
	static void GiveBox(axEntity *ent, const axBounds &bounds, const axVec3 &origin, int contents = CONTENTS_SOLID) {
		ent->GetPhysics()->SetOrigin(origin);
		ent->GetPhysics()->SetClipBox(bounds, 1.0f);
		ent->GetPhysics()->SetContents(contents);
	}

	axMapFile map;
};
// Snapshot bytes of a write, read back from them against the same base.
struct Snapshot {
	uint8_t baseBytes[1024] = {};
	uint8_t newBytes[1024] = {};
	uint8_t deltaBytes[1024] = {};
	uint8_t readBytes[1024] = {};
	axBitMsg base, next, delta, read;

	Snapshot() {
		base.Init(baseBytes, sizeof(baseBytes));
		next.Init(newBytes, sizeof(newBytes));
		delta.Init(deltaBytes, sizeof(deltaBytes));
		read.Init(readBytes, sizeof(readBytes));
	}
	template <class P> void Write(const P &phys) {
		axBitMsgDelta msg;
		msg.Init(nullptr, &next, &delta);
		phys.WriteToSnapshot(msg);
	}
	template <class P> void Read(P &phys) {
		delta.BeginReading();
		axBitMsgDelta msg;
		msg.Init(nullptr, &read, static_cast<const axBitMsg *>(&delta));
		phys.ReadFromSnapshot(msg);
	}
	int BitsWritten() const { return delta.GetNumBitsWritten(); }
	int BitsRead() const { return delta.GetNumBitsRead(); }
};

#endif
