// Restoring saved objects, references and events, and refused saves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "collision/CollisionModel.h"
#include "framework/UsercmdGen.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "lib/core/Dict.h"
#include "lib/core/Swap.h"
#include "lib/geometry/TraceModel.h"
#include "lib/geometry/Winding.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"
#include "tests/game/GameTest.h"
#include "tests/game/SaveStreams.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullSound.h"

namespace {

// Saves a small set of linked objects to bytes, loads them back and compares them, then feeds
// damaged and made-up bytes to the same reading code and expects it to refuse. MakeScene builds
// the objects, and Save, Delete and Load take them through the round trip. TestPart notes its
// calls in steps, a list shared by the objects, so a test clears it before each phase. Bytes for
// the refusals come from Forged or from cutting a sound save, and the checks cover the message as
// well as objects and events left behind.
std::vector<std::string> steps;

// One letter for each argument of Event_Saved, in order: integer, string, vector, entity and
// trace. The two must change together.
const axEventDef EV_TestSaved("testSaved", "dsvet");

// A part that refers to another object and keeps a few values.
class TestPart : public axClass {
	CLASS_PROTOTYPE(TestPart);

public:
	// The fields go out in the order Restore reads them, so a change here needs the same change
	// there. The partner is written as a reference; its contents are saved through its own entry
	// in the object list.
	void Save(axSaveGame *savefile) const {
		steps.push_back("save part");
		savefile->WriteInt(value);
		savefile->WriteString(label.Text());
		savefile->WriteObject(partner);
	}
	void Restore(axRestoreGame *savefile) {
		steps.push_back("restore part");
		savefile->ReadInt(value);
		savefile->ReadString(label);
		// The partner may come later in the object list, as b does for a in MakeScene. Only the
		// pointer is kept here, because the fields behind it may not have been read yet.
		savefile->ReadObject(partner);
	}
	// Does nothing: the event is there to take an argument of each kind through a save.
	void Event_Saved(int, const char *, const axVec3 &, axEntity *, axTraceResult *) {}

	int value = 0;
	axStr label;
	// Not owned. It may point at another part or at the holder, and each of those is deleted on
	// its own.
	axClass *partner = nullptr;
};

// Adds nothing to save: its inherited step runs once.
class TestEcho : public TestPart {
	CLASS_PROTOTYPE(TestEcho);
};

// An entity that keeps shapes and settings, and counts its visual rebuilds.
class TestHolder : public axEntity {
	CLASS_PROTOTYPE(TestHolder);

public:
	// The holder owns its clip model. The pointer starts as null and deleting null does nothing,
	// so a holder whose restore was cut short can be freed as well.
	~TestHolder() override { delete clip; }
	// The order must match Restore. The entity number is not written here; the round-trip test
	// sets it again by hand after the load.
	void Save(axSaveGame *savefile) const {
		savefile->WriteString(name.Text());
		savefile->WriteDict(&spawnArgs);
		savefile->WriteTraceModel(trm);
		savefile->WriteClipModel(clip);
		savefile->WriteWinding(winding);
		savefile->WriteUsercmd(cmd);
		savefile->WriteRenderView(view);
		savefile->WriteRenderLight(light);
		savefile->WriteTrace(trace);
	}
	void Restore(axRestoreGame *savefile) {
		savefile->ReadString(name);
		savefile->ReadDict(&spawnArgs);
		savefile->ReadTraceModel(trm);
		savefile->ReadClipModel(clip);
		savefile->ReadWinding(winding);
		savefile->ReadUsercmd(cmd);
		savefile->ReadRenderView(view);
		savefile->ReadRenderLight(light);
		savefile->ReadTrace(trace);
	}

	axTraceModel trm;
	axClipModel *clip = nullptr;
	axWinding winding;
	axUsercmd cmd = {};
	renderView_t view = {};
	renderLight_t light = {};
	axTraceResult trace = {};
};

class TestEmitter : public axNullSoundEmitter {
public:
	// This number stands for the emitter in a save, and EmitterForIndex below turns the same 3
	// back into the pointer.
	int Index() const override { return 3; }
	float CurrentAmplitude() override { return 0.0f; }
};

// A sound world whose state is three bytes, with one emitter.
class TestSoundWorld : public axNullSoundWorld {
public:
	axSoundEmitter *EmitterForIndex(int index) override { return index == 3 ? &emitter : nullptr; }
	void StopAllSounds() override { stopped = true; }
	void WriteToSaveGame(axFile *savefile) override { savefile->Write("SND", 3); }
	// Has to take exactly the three bytes that were written, or whatever follows in the save would
	// be read from the wrong place.
	void ReadFromSaveGame(axFile *savefile) override {
		char state[3] = {};
		savefile->Read(state, 3);
		// The length is given because the three characters have no terminating zero.
		read.assign(state, 3);
	}
	bool stopped = false;
	std::string read;
	TestEmitter emitter;
};

}

// The first name is the parent, the second the class itself. Declared this way the class can be
// made from its name, which is how MakeScene and the forged saves refer to it.
CLASS_DECLARATION(axClass, TestPart)
	EVENT(EV_TestSaved, TestPart::Event_Saved)
END_CLASS

CLASS_DECLARATION(TestPart, TestEcho)
END_CLASS

CLASS_DECLARATION(axEntity, TestHolder)
END_CLASS

namespace {

class RestoreGameTest : public axGameTest {
protected:
	void TearDown() override {
		axClipModel::ClearTraceModelCache();
		// The sound world is a local of the test body and is gone by now, so the pointer is
		// cleared before the base class tears down.
		gameLocal.gameSoundWorld = nullptr;
		axGameTest::TearDown();
	}

	template <class T>
	T *Create(const char *classname) {
		// The cast is not checked: T must be the named class or one of its bases, as when a
		// TestEcho is asked for as a TestPart.
		return static_cast<T *>(axClass::CreateInstanceByName(classname));
	}

	std::string Save(const std::vector<axClass *> &objects) { return SaveObjects(objects); }
	std::vector<axClass *> Load(const std::string &bytes) { return LoadObjects(bytes); }

	// The load fails with the message, and every object it made is gone.
	void ExpectRefused(const std::string &bytes, const std::string &message) {
		// Counted before the load, so objects that already exist do not matter and only leftovers
		// of the refused load show.
		const int objects = axClass::GetClassObjectCount();
		common->Clear();
		EXPECT_THROW(Load(bytes), axException);
		// The last error is the one that ended the load.
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), message);
		EXPECT_EQ(axClass::GetClassObjectCount(), objects);
		EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	}

	std::string Forged(const std::function<void(axSaveGame &)> &write) { return ForgedSave(write); }

	// A holder, two parts that refer to each other and to it, and an echo,
	// with an event of every argument kind queued.
	std::vector<axClass *> MakeScene() {
		TestHolder *holder = Create<TestHolder>("TestHolder");
		holder->name = "holder";
		// Entity number, table slot and spawn id are set together, because the event queued below
		// takes the holder as its entity argument.
		holder->entityNumber = 7;
		gameLocal.entities[7] = holder;
		gameLocal.spawnIds[7] = 3;
		holder->spawnArgs.Set("classname", "holder");
		holder->spawnArgs.Set("origin", "1 2 3");
		holder->trm.SetupBox(16.0f);
		holder->clip = new axClipModel;
		holder->clip->LoadModel(holder->trm);
		holder->clip->SetContents(5);
		holder->winding.SetNumPoints(3);
		holder->winding[2] = axVec5(axVec3(1, 2, 3), axVec2(4, 5));
		holder->cmd.angles[1] = -300;
		holder->cmd.sequence = 99;
		holder->view.width = 640;
		holder->view.shaderParms[11] = 0.5f;
		holder->light.pointLight = true;
		holder->light.lightRadius = axVec3(300, 300, 200);
		holder->light.shader = decls.FindMaterial("lights/round", true);
		holder->light.shaderParms[3] = 0.25f;
		// Without a sound world the emitter stays null, so the truncation test can use the same
		// scene.
		holder->light.soundEmitter = gameLocal.gameSoundWorld ? gameLocal.gameSoundWorld->EmitterForIndex(3) : nullptr;
		holder->trace.fraction = 0.75f;
		holder->trace.c.material = decls.FindMaterial("textures/metal", true);

		TestPart *a = Create<TestPart>("TestPart");
		// Held as a TestPart, but its real class must come back from the save.
		TestPart *b = Create<TestPart>("TestEcho");
		a->value = 11;
		a->label = "first";
		a->partner = b;
		b->value = 22;
		// With the order a, holder, b in the returned list, a refers forward to b and b refers
		// back to the holder, so references are tested in both directions.
		b->partner = holder;

		axTraceResult hit = {};
		hit.fraction = 0.5f;
		hit.c.contents = 3;
		hit.c.material = decls.FindMaterial("textures/glass", true);
		// The delays count from this time: 40 + 10 and 40 + 20 make the two events due at 50 and
		// 60.
		gameLocal.time = 40;
		a->PostEventMS(&EV_TestSaved, 10, 4, "text", axVec3(1, 2, 3), holder, &hit);
		b->PostEventMS(&EV_SafeRemove, 20);
		return {a, holder, b};
	}

	void Delete(const std::vector<axClass *> &objects) {
		for (axClass *obj : objects) {
			delete obj;
		}
		// Empties the whole table, so no slot keeps pointing at a deleted holder.
		for (axEntity *&ent : gameLocal.entities) {
			ent = nullptr;
		}
	}
};

TEST_F(RestoreGameTest, ObjectsReferencesAndEventsComeBack) {
	TestSoundWorld sound;
	gameLocal.gameSoundWorld = &sound;
	const std::vector<axClass *> saved = MakeScene();
	steps.clear();
	const std::string bytes = Save(saved);
	// Three objects but two steps: the holder notes nothing, and the echo runs the inherited Save
	// once, not again for its own class.
	EXPECT_EQ(steps, (std::vector<std::string>{"save part", "save part"}));
	EXPECT_NE(bytes.find("SND"), std::string::npos);
	// The originals and the cached shapes go before the load, so what is compared below can only
	// come from the bytes. The queued events go with their objects.
	Delete(saved);
	axClipModel::ClearTraceModelCache();
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);

	steps.clear();
	const std::vector<axClass *> loaded = Load(bytes);
	EXPECT_TRUE(sound.stopped);
	EXPECT_EQ(sound.read, "SND");
	EXPECT_EQ(steps, (std::vector<std::string>{"restore part", "restore part"}));
	ASSERT_EQ(loaded.size(), 3u);
	// The casts rely on the loaded list keeping the saved order: a, holder, b.
	TestPart *a = static_cast<TestPart *>(loaded[0]);
	TestHolder *holder = static_cast<TestHolder *>(loaded[1]);
	TestPart *b = static_cast<TestPart *>(loaded[2]);
	EXPECT_STREQ(b->GetClassname(), "TestEcho");
	EXPECT_EQ(a->value, 11);
	EXPECT_STREQ(a->label.Text(), "first");
	EXPECT_EQ(a->partner, b);
	EXPECT_EQ(b->partner, holder);
	EXPECT_STREQ(holder->spawnArgs.GetString("origin"), "1 2 3");
	axTraceModel box;
	box.SetupBox(16.0f);
	EXPECT_TRUE(holder->trm == box);
	ASSERT_NE(holder->clip, nullptr);
	EXPECT_EQ(holder->clip->GetContents(), 5);
	ASSERT_NE(holder->clip->GetTraceModel(), nullptr);
	// Compared by value; the cache was emptied, so the clip model's shape had to be rebuilt from
	// the save.
	EXPECT_TRUE(*holder->clip->GetTraceModel() == box);
	EXPECT_EQ(holder->winding.GetNumPoints(), 3);
	EXPECT_EQ(holder->winding[2][4], 5.0f);
	EXPECT_EQ(holder->cmd.angles[1], -300);
	EXPECT_EQ(holder->cmd.sequence, 99);
	EXPECT_EQ(holder->view.width, 640);
	EXPECT_EQ(holder->view.shaderParms[11], 0.5f);
	EXPECT_TRUE(holder->light.pointLight);
	EXPECT_FALSE(holder->light.parallel);
	EXPECT_EQ(holder->light.lightRadius.z, 200.0f);
	ASSERT_NE(holder->light.shader, nullptr);
	EXPECT_STREQ(holder->light.shader->GetName(), "lights/round");
	EXPECT_EQ(holder->light.shaderParms[3], 0.25f);
	EXPECT_EQ(holder->light.soundEmitter, &sound.emitter);
	EXPECT_EQ(holder->light.prelightModel, nullptr);
	EXPECT_EQ(holder->trace.fraction, 0.75f);
	ASSERT_NE(holder->trace.c.material, nullptr);
	EXPECT_STREQ(holder->trace.c.material->GetName(), "textures/metal");

	// The queue came back in order, due at its saved times.
	EXPECT_EQ(axEvent::NumQueuedEvents(), 2);
	// The event for a refers to the holder, so the holder gets back its number, slot and spawn id
	// before the queue runs.
	holder->entityNumber = 7;
	gameLocal.entities[7] = holder;
	gameLocal.spawnIds[7] = 3;
	// The later of the two due times, 50 and 60, so one call serves both events.
	gameLocal.time = 60;
	const int objects = axClass::GetClassObjectCount();
	axEvent::ServiceEvents();
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	// The echo removed itself.
	EXPECT_EQ(axClass::GetClassObjectCount(), objects - 1);
	// Only these two are left to delete; b went with its remove event.
	Delete({a, holder});
}

TEST_F(RestoreGameTest, EveryTruncationIsRefused) {
	const std::vector<axClass *> saved = MakeScene();
	const std::string bytes = Save(saved);
	Delete(saved);
	// Tries each prefix, from no bytes at all to one byte short of the whole save.
	for (size_t length = 0; length < bytes.size(); length++) {
		SCOPED_TRACE(length);
		axClipModel::ClearTraceModelCache();
		const int objects = axClass::GetClassObjectCount();
		common->Clear();
		EXPECT_THROW(Load(bytes.substr(0, length)), axException);
		EXPECT_EQ(axClass::GetClassObjectCount(), objects);
		EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
		// Stops at the first length that fails, rather than repeating the failure for the lengths
		// after it.
		if (HasFailure()) {
			break;
		}
	}
}

// One queued event in its save form: due time 0, names, object, argument size.
void WriteEvent(axSaveGame &s, const char *event, const char *classname, int object, int argsize) {
	s.WriteInt(0);
	s.WriteString(event);
	s.WriteString(classname);
	s.WriteInt(object);
	s.WriteInt(argsize);
}

TEST_F(RestoreGameTest, ForgedCountsAndNamesAreRefused) {
	struct Case {
		const char *message;
		std::function<void(axSaveGame &)> write;
	};
	// The forged bytes follow the order of loading: object count, class names, event count,
	// events, then the count of trace models. Each case is sound up to its one bad value, so an
	// earlier check cannot answer in its place.
	const Case cases[] = {
		{"axRestoreGame::CreateObjects: invalid count 1000000", [](axSaveGame &s) { s.WriteInt(1000000); }},
		{"axRestoreGame::CreateObjects: invalid count -1", [](axSaveGame &s) { s.WriteInt(-1); }},
		{"axRestoreGame::ReadString: invalid length", [](axSaveGame &s) { s.WriteInt(1); s.WriteInt(-5); }},
		{"axRestoreGame::ReadString: invalid length", [](axSaveGame &s) { s.WriteInt(1); s.WriteInt(1 << 30); }},
		{"axRestoreGame::CreateObjects: Unknown class 'NoSuchClass'",
			[](axSaveGame &s) { s.WriteInt(1); s.WriteString("NoSuchClass"); }},
		{"Cannot instanciate abstract class axClass.", [](axSaveGame &s) { s.WriteInt(1); s.WriteString("axClass"); }},
		{"axEvent::Restore: invalid count 99999", [](axSaveGame &s) { s.WriteInt(0); s.WriteInt(99999); }},
		{"axEvent::Restore: unknown event 'noSuchEvent'",
			[](axSaveGame &s) {
				s.WriteInt(0);
				s.WriteInt(1);
				WriteEvent(s, "noSuchEvent", "TestPart", 0, 0);
			}},
		{"axEvent::Restore: unknown class 'NoClass' on event 'remove'",
			[](axSaveGame &s) {
				s.WriteInt(0);
				s.WriteInt(1);
				WriteEvent(s, "remove", "NoClass", 0, 0);
			}},
		{"axRestoreGame::ReadObject: invalid object index",
			[](axSaveGame &s) {
				s.WriteInt(1);
				s.WriteString("TestPart");
				s.WriteInt(1);
				// One object was created, so 1 is the last valid index and 2 is just past it.
				WriteEvent(s, "remove", "TestPart", 2, 0);
			}},
		{"axEvent::Restore: arg size (0) doesn't match saved arg size(4) on event 'remove'",
			[](axSaveGame &s) {
				s.WriteInt(1);
				s.WriteString("TestPart");
				s.WriteInt(1);
				// The object index is valid here, so the check of the argument size is reached:
				// the remove event takes no arguments, but the record claims four bytes.
				WriteEvent(s, "remove", "TestPart", 1, 4);
				s.WriteInt(0);
			}},
		{"axClipModel::RestoreTraceModels: invalid count 5",
			[](axSaveGame &s) {
				s.WriteInt(0);
				s.WriteInt(0);
				// With no objects and no events, the third integer is read as the count of trace
				// models.
				s.WriteInt(5);
			}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		ExpectRefused(Forged(c.write), c.message);
	}
}

// Each count and index of a trace model, damaged in an otherwise sound record.
TEST_F(RestoreGameTest, DamagedTraceModelsAreRefused) {
	axTraceModel box;
	box.SetupBox(8.0f);
	struct Case {
		int offset;
		int value;
		const char *message;
	};
	// Byte offset of the edge count: 4 for the shape type, 4 for the vertex count and 32 vertices
	// of 12 bytes, so 8 + 384 = 392.
	const int edges = 392;
	// Past the edge count and 33 edge slots of 20 bytes: 392 + 4 + 660 = 1056. From here the first
	// polygon has its edge count 44 bytes on and its first edge number 48 bytes on.
	const int polys = edges + 4 + 33 * 20;
	// A box has 8 vertices and 12 edges, so vertex index 8 and edge number 13 are the first ones
	// out of range. An edge number of 0 names no edge, and INT32_MIN has no positive counterpart
	// that fits an int.
	const Case cases[] = {
		{0, 10, "axRestoreGame::ReadTraceModel: invalid shape type 10"},
		{4, 33, "axRestoreGame::ReadTraceModel: invalid vertex count 33"},
		{4, -1, "axRestoreGame::ReadTraceModel: invalid vertex count -1"},
		{edges, 33, "axRestoreGame::ReadTraceModel: invalid edge count 33"},
		{edges + 4 + 20, 8, "axRestoreGame::ReadTraceModel: invalid vertex index on edge 1"},
		{polys, 17, "axRestoreGame::ReadTraceModel: invalid polygon count 17"},
		{polys + 44, 17, "axRestoreGame::ReadTraceModel: invalid edge count 17 on polygon 0"},
		{polys + 48, 13, "axRestoreGame::ReadTraceModel: invalid edge number on polygon 0"},
		{polys + 48, 0, "axRestoreGame::ReadTraceModel: invalid edge number on polygon 0"},
		{polys + 48, INT32_MIN, "axRestoreGame::ReadTraceModel: invalid edge number on polygon 0"},
	};
	// Forged begins with the build number. Its four bytes are cut off so that the offsets above
	// count from the shape type.
	const std::string record = Forged([&](axSaveGame &s) { s.WriteTraceModel(box); }).substr(4);
	// The offsets hold only for this layout. If the size changes, they have to be worked out
	// again.
	ASSERT_EQ(record.size(), 2828u);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		std::string damaged = record;
		std::memcpy(&damaged[c.offset], &c.value, 4);
		// The value was copied in the byte order of the machine, while the record is
		// little-endian. On a big-endian machine the outer and the inner bytes are exchanged,
		// turning 1 2 3 4 into 4 3 2 1.
		if (SwapIsBigEndian()) {
			std::swap(damaged[c.offset], damaged[c.offset + 3]);
			std::swap(damaged[c.offset + 1], damaged[c.offset + 2]);
		}
		axMemoryFile file("test.sav", damaged);
		axRestoreGame restore(&file);
		axTraceModel read;
		common->Clear();
		EXPECT_THROW(restore.ReadTraceModel(read), axException);
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], c.message);
	}
	// The undamaged record has to load, which shows that the refusals above come from the changed
	// value and not from the record itself.
	axMemoryFile sound("test.sav", record);
	axRestoreGame restore(&sound);
	axTraceModel read;
	restore.ReadTraceModel(read);
	EXPECT_TRUE(read == box);
}

TEST_F(RestoreGameTest, CountsBeyondTheFileAreRefused) {
	struct Case {
		const char *message;
		std::function<void(axRestoreGame &)> read;
	};
	const Case cases[] = {
		{"axRestoreGame::ReadDict: invalid count 1000000", [](axRestoreGame &r) { axDict dict; r.ReadDict(&dict); }},
		{"axRestoreGame::ReadWinding: invalid count 1000000", [](axRestoreGame &r) { axWinding w; r.ReadWinding(w); }},
		{"axRestoreGame::ReadString: invalid length", [](axRestoreGame &r) { axStr text; r.ReadString(text); }},
		{"axRestoreGame::Read: read past the end of the save game", [](axRestoreGame &r) { int skipped; axVec3 v; r.ReadInt(skipped); r.ReadVec3(v); }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		// The first integer serves as the count or length in the first three cases. The last case
		// skips it and has 4 of the 8 bytes left, where a vector needs 12.
		const std::string bytes = Forged([](axSaveGame &s) { s.WriteInt(1000000); s.WriteInt(1); }).substr(4);
		axMemoryFile file("test.sav", bytes);
		axRestoreGame restore(&file);
		common->Clear();
		EXPECT_THROW(c.read(restore), axException);
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], c.message);
	}
}

// What a refused object is freed with (a light's handle, its entity
// number) must not be a half-read value.
TEST_F(RestoreGameTest, AValueTheFileEndsInsideLeavesItsFieldAsItWas) {
	// Two bytes, where an integer needs four. The length is given because the text contains a zero
	// byte.
	axMemoryFile file("test.sav", std::string("\x05\x00", 2));
	axRestoreGame restore(&file);
	int handle = -1;
	EXPECT_THROW(restore.ReadInt(handle), axException);
	EXPECT_EQ(handle, -1);
	axVec3 v(1.0f, 2.0f, 3.0f);
	EXPECT_THROW(restore.ReadVec3(v), axException);
	EXPECT_EQ(v, axVec3(1.0f, 2.0f, 3.0f));
}

TEST_F(RestoreGameTest, AnEmitterNeedsASoundWorld) {
	const std::string bytes = Forged([](axSaveGame &s) {
		renderLight_t light = {};
		s.WriteRenderLight(light);
	}).substr(4);
	std::string withEmitter = bytes;
	// The emitter index is the last integer of the light's record, low byte first, so setting this
	// byte makes it 3. No sound world is set in this test that could supply that emitter.
	withEmitter[withEmitter.size() - 4] = 3;
	axMemoryFile file("test.sav", withEmitter);
	axRestoreGame restore(&file);
	renderLight_t light;
	EXPECT_THROW(restore.ReadRenderLight(light), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "axRestoreGame::ReadSoundEmitter: emitter 3 without a sound world");
}

TEST_F(RestoreGameTest, EmptyAndNullValuesReadBack) {
	// The reads below must follow this order exactly. The plain string monster_gone is taken up by
	// ReadModelDef, as a model definition is stored by its name.
	const std::string bytes = Forged([](axSaveGame &s) {
		s.WriteString("");
		s.WriteDict(nullptr);
		s.WriteMaterial(nullptr);
		s.WriteString("monster_gone");
		s.WriteClipModel(nullptr);
		s.WriteObject(nullptr);
	});
	axMemoryFile file("test.sav", bytes);
	axRestoreGame restore(&file);
	// The four leading bytes were not cut off here, so they have to be read before the first
	// value.
	restore.ReadBuildNumber();
	axStr text = "kept";
	restore.ReadString(text);
	EXPECT_STREQ(text.Text(), "");
	axDict dict;
	dict.Set("kept", "1");
	restore.ReadDict(&dict);
	// A null dictionary adds nothing when read and leaves the keys already there.
	EXPECT_STREQ(dict.GetString("kept"), "1");
	// Starts as a real material, so the null that is read shows up as a change.
	const axMaterial *material = decls.FindMaterial("x", true);
	restore.ReadMaterial(material);
	EXPECT_EQ(material, nullptr);
	// A model definition no declaration has is none, not a default.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	const axDeclModelDef *modelDef = nullptr;
	restore.ReadModelDef(modelDef);
	EXPECT_EQ(modelDef, nullptr);
	axClipModel *clip = nullptr;
	restore.ReadClipModel(clip);
	EXPECT_EQ(clip, nullptr);
	// Only a pointer that is not null is wanted here; nothing is read through it.
	axClass *obj = reinterpret_cast<axClass *>(&dict);
	// An empty table: index 0 is already out of it.
	EXPECT_THROW(restore.ReadObject(obj), axException);
}

}
