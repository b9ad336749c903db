// A level's physics and clip models saved and restored, forged records refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Physics_StaticMulti.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/game/physics/TestPhysics.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// An entity that saves its slot and name and takes its slot back on restore.
class axTestSavedEntity : public axEntity {
	CLASS_PROTOTYPE(axTestSavedEntity);

public:
	// Restore must read the slot and the name in the order they are written here.
	void Save(axSaveGame *savefile) const {
		savefile->WriteInt(entityNumber);
		savefile->WriteString(name.Text());
	}
	void Restore(axRestoreGame *savefile) {
		savefile->ReadInt(entityNumber);
		savefile->ReadString(name);
		gameLocal.entities[entityNumber] = this;
	}
};

}

// Registers the class by name, which Make relies on when it creates an instance through
// CreateInstanceByName.
CLASS_DECLARATION(axEntity, axTestSavedEntity)
END_CLASS

namespace {

// The clip world's default model has this same shape and shares its cached trace model, so another
// size here would change the reference counts expected below.
const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));

class PhysicsSaveTest : public axPhysicsTest {
protected:
	void TearDown() override {
		// Only the physics objects are deleted here. The entities sit in gameLocal.entities and
		// the base TearDown deletes them, so deleting them here too would free them twice.
		for (axClass *obj : objects) {
			if (!obj->IsType(axEntity::Type)) {
				delete obj;
			}
		}
		objects.clear();
		axPhysicsTest::TearDown();
	}

	std::string Save() { return SaveObjects(objects); }
	// Loaded objects join the list, so TearDown frees them as it does those made by hand. When
	// loading throws, nothing is added.
	void Load(const std::string &bytes) {
		const std::vector<axClass *> loaded = LoadObjects(bytes);
		objects.insert(objects.end(), loaded.begin(), loaded.end());
	}
	static std::string Forged(const std::function<void(axSaveGame &)> &write) { return ForgedSave(write); }
	void ExpectRefused(const std::string &bytes, const std::string &message) {
		// Errors left from an earlier case are dropped first, so the last one compared below
		// belongs to this load.
		common->Clear();
		EXPECT_THROW(Load(bytes), axException);
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), message);
	}
	template <class T> T *Make(const char *classname) {
		// The cast is unchecked: classname must name T or a class derived from it.
		T *obj = static_cast<T *>(axClass::CreateInstanceByName(classname));
		objects.push_back(obj);
		return obj;
	}
	static axClipModel *Box() {
		axTraceModel trm;
		trm.SetupBox(crate);
		return new axClipModel(trm);
	}

	// Kept in creation order, which is also the order of saving. After a load the tests find each
	// object by its index.
	std::vector<axClass *> objects;
};

TEST_F(PhysicsSaveTest, ALevelComesBackWithItsIndicesHandlesLinksAndCounts) {
	LoadRoom();
	axTestSavedEntity *lamp = Make<axTestSavedEntity>("axTestSavedEntity");
	axTestSavedEntity *crateEnt = Make<axTestSavedEntity>("axTestSavedEntity");
	lamp->entityNumber = 5;
	lamp->name = "lamp";
	crateEnt->entityNumber = 6;
	crateEnt->name = "crate";
	gameLocal.entities[5] = lamp;
	gameLocal.entities[6] = crateEnt;
	// A handle resolves only while the table holds the serial it was made with. Lamp's handle in
	// the body's contact list is checked after the load, so these two serials must be the same
	// then.
	gameLocal.spawnIds[5] = 3;
	gameLocal.spawnIds[6] = 9;

	axPhysics_Static *still = Make<axPhysics_Static>("axPhysics_Static");
	still->SetSelf(lamp);
	still->SetOrigin(axVec3(10, 20, 30));
	still->SetClipModel(Box(), 0, true, 1.0f);
	axPhysics_StaticMulti *multi = Make<axPhysics_StaticMulti>("axPhysics_StaticMulti");
	multi->SetSelf(crateEnt);
	multi->SetClipModel(Box(), 0, true, 1.0f);
	// Setting slot 2 with only slot 0 in use makes three slots, and slot 1 between them gets the
	// clip world's default model.
	multi->SetClipModel(Box(), 2, true, 1.0f);
	multi->SetOrigin(axVec3(-50, 0, 40), 2);
	axTestBoxPhysics *body = Make<axTestBoxPhysics>("axTestBoxPhysics");
	body->SetSelf(crateEnt);
	// The box reaches 8 below its origin, so its bottom is 0.1 above the floor at 0, near enough
	// to count as contact.
	body->origin = axVec3(0, 0, 8.1f);
	body->SetClipBox(axBounds(axVec3(-4, -4, -8), axVec3(4, 4, 8)), 1.0f);
	body->SetClipMask(CONTENTS_SOLID);
	ASSERT_TRUE(body->EvaluateContacts());
	body->AddContactEntity(lamp);
	const int numContacts = body->GetNumContacts();
	ASSERT_EQ(axClipModel::NumCachedTraceModels(), 2);
	// The clip world's default box is the same box.
	ASSERT_EQ(axClipModel::TraceModelRefCount(0), 4);

	const std::string bytes = Save();
	// Everything goes, as at a map change: the physics before their owners.
	for (auto obj = objects.rbegin(); obj != objects.rend(); ++obj) {
		delete *obj;
	}
	// Emptied so that the loaded objects start again at index 0 and TearDown does not delete the
	// old ones a second time.
	objects.clear();
	gameLocal.entities[5] = gameLocal.entities[6] = nullptr;
	// With the cache empty, the models and counts seen after the load can come only from the saved
	// bytes and the default model.
	axClipModel::ClearTraceModelCache();

	// The game's own record brings the table's spawn identifiers back.
	gameLocal.spawnIds[5] = 3;
	gameLocal.spawnIds[6] = 9;
	Load(bytes);
	ASSERT_EQ(objects.size(), 5u);
	lamp = static_cast<axTestSavedEntity *>(objects[0]);
	still = static_cast<axPhysics_Static *>(objects[2]);
	multi = static_cast<axPhysics_StaticMulti *>(objects[3]);
	body = static_cast<axTestBoxPhysics *>(objects[4]);
	EXPECT_EQ(gameLocal.entities[5], lamp);
	ASSERT_EQ(axClipModel::NumCachedTraceModels(), 2);
	EXPECT_EQ(axClipModel::TraceModelRefCount(0), 4);
	// Index 1 is the body's own smaller box. It returns to the cache, but no clip model counts as
	// its user after the load.
	EXPECT_EQ(axClipModel::TraceModelRefCount(1), 0);


	axClipModel *clip = still->GetClipModel();
	ASSERT_TRUE(clip->IsTraceModel());
	EXPECT_EQ(*gameLocal.clip.DefaultClipModel()->GetTraceModel(), *clip->GetTraceModel());
	EXPECT_TRUE(clip->IsLinked());
	EXPECT_FALSE(clip->IsRenderModel());
	EXPECT_EQ(clip->GetOrigin(), axVec3(10, 20, 30));
	EXPECT_EQ(clip->GetEntity(), lamp);
	axClipModel *list[8];
	// The query is a single point with a mask of all contents, and it finds just the static
	// object's box. The multi object's boxes, around the origin and (-50, 0, 40), do not reach it.
	EXPECT_EQ(gameLocal.clip.ClipModelsTouchingBounds(axBounds(axVec3(10, 20, 30)), -1, list, 8), 1);
	EXPECT_EQ(multi->GetNumClipModels(), 3);
	EXPECT_EQ(multi->GetClipModel(1), gameLocal.clip.DefaultClipModel());
	EXPECT_EQ(multi->GetClipModel(2)->GetId(), 2);
	EXPECT_EQ(multi->GetOrigin(2), axVec3(-50, 0, 40));
	EXPECT_TRUE(multi->GetClipModel(2)->IsLinked());
	EXPECT_EQ(body->GetNumContacts(), numContacts);
	EXPECT_EQ(body->GetContact(0).entityNum, ENTITYNUM_WORLD);
	ASSERT_EQ(body->contactEntities.Num(), 1);
	EXPECT_EQ(gameLocal.EntityFromHandle(body->contactEntities[0]), lamp);
}

// A clip-model record after an empty object list and event queue.
void WriteClipRecord(axSaveGame &s, int traceModelCacheIndex) {
	s.WriteBool(true);
	s.WriteBool(true);
	s.WriteObject(nullptr);
	s.WriteInt(0);
	s.WriteObject(nullptr);
	s.WriteVec3(axVec3::origin);
	s.WriteMat3(axMat3::identity);
	s.WriteBounds(crate);
	s.WriteBounds(crate);
	s.WriteMaterial(nullptr);
	s.WriteInt(CONTENTS_SOLID);
	s.WriteString("");
	// The one field the callers vary. It indexes the table written by WriteTraceModels: with one
	// model there, 0 is in range and 1 is just past the end.
	s.WriteInt(traceModelCacheIndex);
	s.WriteInt(-1);
	s.WriteBool(false);
	s.WriteInt(-1);
}

// A count of 0 writes an empty table, for records that carry no clip model.
void WriteTraceModels(axSaveGame &s, int count) {
	axTraceModel trm;
	trm.SetupBox(crate);
	s.WriteInt(count);
	for (int i = 0; i < count; i++) {
		s.WriteTraceModel(trm);
		s.WriteFloat(1.0f);
		s.WriteVec3(axVec3::origin);
		s.WriteMat3(axMat3::identity);
	}
}

// One state is two pairs of origin and axis. The static kind writes one state, the multi kind a
// count and then that many.
void WriteState(axSaveGame &s) {
	s.WriteVec3(axVec3::origin);
	s.WriteMat3(axMat3::identity);
	s.WriteVec3(axVec3::origin);
	s.WriteMat3(axMat3::identity);
}

// Each forged record is well formed up to the value under test, so the expected message shows that
// this value was refused and not an earlier field.
TEST_F(PhysicsSaveTest, ForgedRecordsAreRefused) {
	struct Case {
		const char *message;
		std::function<void(axSaveGame &)> write;
	};
	// Starts a record with a list of one object of the given class, the trace model table and a
	// null object reference. The case's own fields follow.
	const auto header = [](axSaveGame &s, const char *classname, int traceModels) {
		s.WriteInt(1);
		s.WriteString(classname);
		s.WriteInt(0);
		WriteTraceModels(s, traceModels);
		s.WriteObject(nullptr);
	};
	const auto contact = [](int entityNum) {
		// The number is captured by value because the returned writer runs after this call has
		// ended and its parameter is gone.
		return [entityNum](axSaveGame &s) {
			s.WriteInt(1);
			s.WriteString("axPhysics_Base");
			s.WriteInt(0);
			WriteTraceModels(s, 0);
			s.WriteObject(nullptr);
			s.WriteInt(0);
			s.WriteVec3(axVec3::origin);
			s.WriteVec3(axVec3::origin);
			s.WriteInt(1);
			axContactInfo c = {};
			c.entityNum = entityNum;
			s.WriteContactInfo(c);
			s.WriteInt(0);
		};
	};
	const Case cases[] = {
		{"axClipModel::Restore: invalid trace model index 1",
			[&](axSaveGame &s) {
				header(s, "axPhysics_Static", 1);
				WriteState(s);
				WriteClipRecord(s, 1);
			}},
		{"axClipModel::Restore: invalid trace model index -2",
			[&](axSaveGame &s) {
				header(s, "axPhysics_Static", 1);
				WriteState(s);
				WriteClipRecord(s, -2);
			}},
		{"axRestoreGame::ReadContactInfo: invalid entity number 4096", contact(4096)},
		{"axRestoreGame::ReadContactInfo: invalid entity number -1", contact(-1)},
		{"axPhysics_StaticMulti::Restore: 2 clip models for 1 states",
			[&](axSaveGame &s) {
				// One state is announced and then two clip models. The counts have to agree, so
				// the restore stops there.
				header(s, "axPhysics_StaticMulti", 0);
				s.WriteInt(1);
				WriteState(s);
				s.WriteInt(2);
				s.WriteClipModel(nullptr);
				s.WriteClipModel(nullptr);
				s.WriteBool(false);
				s.WriteBool(false);
			}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		ExpectRefused(Forged(c.write), c.message);
	}

	// A trace record names an entity too.
	axMemoryFile file("trace.sav");
	{
		axSaveGame save(&file);
		axTraceResult tr = {};
		tr.c.entityNum = 5000;
		save.WriteTrace(tr);
		// The size is taken before Close and the bytes are cut back to it afterwards, so the file
		// holds the trace record and nothing that Close may add.
		const size_t size = file.bytes.size();
		save.Close();
		file.bytes.resize(size);
	}
	axMemoryFile in("trace.sav", file.bytes);
	axRestoreGame restore(&in);
	axTraceResult tr;
	common->Clear();
	EXPECT_THROW(restore.ReadTrace(tr), axException);
	EXPECT_EQ(common->errors.back(), "axRestoreGame::ReadContactInfo: invalid entity number 5000");
}

}
