// An entity's save record, laid out by hand, and forged ones refused.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "sound/SoundShader.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// Little-endian fields of a record, laid out by hand.
class axRecord {
public:
	axRecord &Int(int32_t v) {
		const uint32_t u = static_cast<uint32_t>(v);
		for (int i = 0; i < 4; i++) {
			bytes += static_cast<char>((u >> (8 * i)) & 0xff);
		}
		return *this;
	}
	axRecord &Float(float f) {
		int32_t v;
		std::memcpy(&v, &f, sizeof(v));
		return Int(v);
	}
	axRecord &Bool(bool b) {
		bytes += static_cast<char>(b ? 1 : 0);
		return *this;
	}
	axRecord &Str(const std::string &s) {
		Int(static_cast<int32_t>(s.size()));
		bytes += s;
		return *this;
	}
	axRecord &Vec3(float x, float y, float z) { return Float(x).Float(y).Float(z); }
	axRecord &Raw(const std::string &raw) {
		bytes += raw;
		return *this;
	}

	std::string bytes;
};

class EntitySaveTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		savedManager = uiManager;
		uiManager = &guiManager;
	}
	void TearDown() override {
		uiManager = savedManager;
		axEntityTest::TearDown();
	}

	// The entity's own record in a save of the objects, in their order.
	static std::string Record(const axEntity *ent, const std::vector<axClass *> &objects) {
		axMemoryFile file("record.sav");
		axSaveGame save(&file);
		for (axClass *obj : objects) {
			save.AddObject(obj);
		}
		ent->Save(&save);
		return file.bytes;
	}
	// What the writer gives for the entity's physics, which its record holds.
	static std::string PhysicsRecord(const axEntity *ent, const std::vector<axClass *> &objects) {
		axMemoryFile file("physics.sav");
		axSaveGame save(&file);
		for (axClass *obj : objects) {
			save.AddObject(obj);
		}
		save.WriteStaticObject(*ent->GetPhysics());
		return file.bytes;
	}

	// A rider bound to a master, with two targets, waiting scripts, flags, a
	// render entity with a skin and two GUIs, and a sound reference.
	void Build() {
		Compile("void opened() {}\nvoid closed() {}\n"
				"void waitOpen() { sys.onSignal(4, $rider, \"opened\"); sys.wait(100); }\n"
				"void waitClose() { sys.onSignal(4, $rider, \"closed\"); sys.onSignal(9, $rider, \"opened\"); sys.wait(100); }\n");
		master = SpawnTest("master");
		rider = SpawnTest("rider", {{"origin", "0 0 16"}, {"target1", "master"}, {"target2", "other"}});
		other = SpawnTest("other");
		rider->FindTargets();
		rider->Bind(master, true);
		ASSERT_EQ(ScriptRunError(gameLocal.program, "waitOpen"), "");
		ASSERT_EQ(ScriptRunError(gameLocal.program, "waitClose"), "");

		rider->StartSound("snd_none", 1, 0, false, nullptr);
		rider->StartSoundShader(declManager->FindSound("tone"), 1, 0, false, nullptr);
		renderEntity_t &re = rider->renderEntity;
		re.hModel = nullptr;
		re.bodyId = 3;
		re.bounds = axBounds(axVec3(-1, -2, -3), axVec3(4, 5, 6));
		re.suppressSurfaceInView = 7;
		re.suppressShadowInView = 8;
		re.suppressShadowForLight = 9;
		re.allowSurfaceInView = 10;
		// Where its physics stands, as a restore shows it again.
		re.origin = axVec3(0, 0, 16);
		re.axis = axMat3::identity;
		re.overrideMaterial = nullptr;
		re.referenceMaterial = nullptr;
		re.overrideSkin = declManager->FindSkin("skins/test");
		for (int i = 0; i < MAX_ENTITY_SHADER_PARMS; i++) {
			re.shaderParms[i] = 0.5f * static_cast<float>(i);
		}
		guiB.uniqued = true;
		re.gui[0] = &guiA;
		re.gui[1] = &guiB;
		re.gui[2] = nullptr;
		re.depthHackAmount = 0.25f;
		re.noSelfShadow = true;
		re.noShadow = false;
		re.noDynamicInteractions = true;
		re.viewModelDepthHack = false;
		re.forceUpdate = 1;

		axSoundRef &ref = rider->refSound;
		ref.shader = declManager->FindSound("tone");
		ref.origin = axVec3(0, 0, 16);
		ref.listenerId = rider->entityNumber + 1;
		ref.diversity = 0.75f;
		ref.waitfortrigger = true;
		ref.parms = {16.0f, 512.0f, -3.0f, 0.5f, 4, 2};

		axEntity::entityFlags_s &f = rider->flags;
		f.notarget = true;
		f.noknockback = false;
		f.takedamage = true;
		f.hidden = false;
		f.solidForTeam = false;
		f.forcePhysicsUpdate = false;
		f.selected = true;
		f.neverDormant = true;
		f.isDormant = false;
		f.hasAwakened = true;
		f.networkSync = true;
		rider->health = 42;
		rider->dormantStartTime = 123;
		rider->GetNumPVSAreas();
		objects = {master, rider, other};
	}

	// The rider's record as the fixture gives it.
	std::string Fixture() {
		axRecord r;
		r.Int(rider->entityNumber).Int(rider->entityDefNumber).Int(-1).Int(0);
		// The spawn arguments in their order.
		r.Int(rider->spawnArgs.GetNumKeyVals());
		for (int i = 0; i < rider->spawnArgs.GetNumKeyVals(); i++) {
			r.Str(rider->spawnArgs.GetKeyVal(i)->GetKey().Text()).Str(rider->spawnArgs.GetKeyVal(i)->GetValue().Text());
		}
		r.Str("rider").Str("");
		r.Int(rider->thinkFlags).Int(123).Bool(false).Int(0);
		r.Int(42);
		at.targets = r.bytes.size();
		r.Int(2).Int(rider->targets[0].GetSpawnId()).Int(rider->targets[1].GetSpawnId());
		// Twelve flags in two bytes, their word's byte and bit order reversed.
		r.Raw(std::string("\x0d\x95", 2));

		// The render entity: no model, no materials, a skin, an emitter and
		// two GUIs with their state.
		r.Str("").Int(rider->entityNumber).Int(3);
		r.Vec3(-1, -2, -3).Vec3(4, 5, 6);
		r.Int(7).Int(8).Int(9).Int(10);
		r.Vec3(0, 0, 16).Vec3(1, 0, 0).Vec3(0, 1, 0).Vec3(0, 0, 1);
		r.Str("").Str("").Str("skins/test");
		at.emitter = r.bytes.size();
		r.Int(1);
		for (int i = 0; i < 12; i++) {
			r.Float(0.5f * static_cast<float>(i));
		}
		r.Str("guis/a.gui").Bool(false).Str("guis/a.gui");
		r.Str("guis/b.gui").Bool(true).Str("guis/b.gui");
		r.Str("");
		r.Float(0.25f).Bool(true).Bool(false).Bool(true).Bool(false).Int(1);
		r.Int(rider->modelDefHandle);

		// The sound reference.
		r.Int(1).Vec3(0, 0, 16).Int(rider->entityNumber + 1).Str("tone").Float(0.75f).Bool(true);
		r.Float(16).Float(512).Float(-3).Float(0.5f).Int(4).Int(2);

		// Bound to the master (object 1) at no joint and no body, in its team.
		at.master = r.bytes.size();
		r.Int(1).Int(-1).Int(-1).Int(1);
		at.chain = r.bytes.size();
		r.Int(0);
		r.Raw(PhysicsRecord(rider, objects));
		r.Int(rider->GetNumPVSAreas());
		for (int i = 0; i < MAX_PVS_AREAS; i++) {
			r.Int(rider->GetPVSAreas()[i]);
		}
		// Signal 4 waited for by two threads, signal 9 by the second.
		r.Bool(true);
		for (int signal = 0; signal < NUM_SIGNALS; signal++) {
			if (signal == 4) {
				at.signal = r.bytes.size();
				r.Int(2).Int(waitOpenThread).Str("opened").Int(waitCloseThread).Str("closed");
			} else if (signal == 9) {
				r.Int(1).Int(waitCloseThread).Str("opened");
			} else {
				r.Int(0);
			}
		}
		r.Int(-1);
		return r.bytes;
	}

	axStateGuiManager guiManager;
	axUserInterfaceManager *savedManager = nullptr;
	axStateGui guiA{"guis/a.gui"};
	axStateGui guiB{"guis/b.gui"};
	axTestEntity *master = nullptr;
	axTestEntity *rider = nullptr;
	axTestEntity *other = nullptr;
	std::vector<axClass *> objects;
	// Where fields of the fixture begin.
	struct {
		size_t targets, emitter, master, chain, signal;
	} at = {};
	int waitOpenThread = 1;
	int waitCloseThread = 2;
};

TEST_F(EntitySaveTest, TheRecordIsTheFixtureAndComesBackTheSame) {
	Build();
	ASSERT_NE(rider, nullptr);
	const std::string fixture = Fixture();
	EXPECT_EQ(Record(rider, objects), fixture);
	EXPECT_EQ(rider->renderEntity.gui[0], &guiA);

	// Through a whole save and back, the restored rider writes the same record.
	// The waiting threads stay out of it.
	for (int thread : {waitOpenThread, waitCloseThread}) {
		axThread::GetThread(thread)->CancelEvents(&EV_Thread_Execute);
	}
	const std::string save = SaveObjects(objects);
	rider->renderEntity.gui[0] = rider->renderEntity.gui[1] = nullptr;
	// The game reads the spawn ids before the objects, as it saved them.
	std::vector<int> spawnIds;
	for (const axEntity *ent : {master, rider, other}) {
		spawnIds.push_back(gameLocal.spawnIds[ent->entityNumber]);
	}
	const std::vector<int> slots = {master->entityNumber, rider->entityNumber, other->entityNumber};
	DeleteEntities();
	for (size_t i = 0; i < slots.size(); i++) {
		gameLocal.spawnIds[slots[i]] = spawnIds[i];
	}
	std::vector<axClass *> restored;
	try {
		restored = LoadObjects(save);
	} catch (const axException &err) {
		FAIL() << err.GetError();
	}
	ASSERT_EQ(restored.size(), 3u);
	for (axClass *obj : restored) {
		axEntity *ent = static_cast<axEntity *>(obj);
		gameLocal.entities[ent->entityNumber] = ent;
	}
	rider = static_cast<axTestEntity *>(restored[1]);
	master = static_cast<axTestEntity *>(restored[0]);
	other = static_cast<axTestEntity *>(restored[2]);
	objects = restored;
	EXPECT_EQ(rider->GetBindMaster(), master);
	EXPECT_EQ(master->GetTeamChain(), rider);
	EXPECT_TRUE(rider->HasSignal(9));
	// The fixture first: it asks for the PVS areas, which the restore left
	// to be found again.
	const std::string expected = Fixture();
	EXPECT_EQ(Record(rider, restored), expected);
	rider->renderEntity.gui[0] = rider->renderEntity.gui[1] = nullptr;
}

// A save with one field of the rider's record forged is refused with the
// reader's error, and no entity is left behind.
TEST_F(EntitySaveTest, ForgedRecordsAreRefused) {
	// The entities built and saved, then deleted for their restore.
	const auto build = [this] {
		Build();
		ASSERT_NE(rider, nullptr);
		for (int thread : {waitOpenThread, waitCloseThread}) {
			axThread::GetThread(thread)->CancelEvents(&EV_Thread_Execute);
		}
	};
	build();
	const std::string fixture = Fixture();
	const std::string save = SaveObjects(objects);
	const size_t record = save.find(fixture);
	ASSERT_NE(record, std::string::npos);
	const std::vector<int> slots = {master->entityNumber, rider->entityNumber, other->entityNumber};

	struct Case {
		size_t field;
		int32_t value;
		const char *error;
	} cases[] = {
		{at.targets, -1, "axEntity::Restore: targets: invalid count -1"},
		{at.targets, 0x40000000, "axEntity::Restore: targets: invalid count 1073741824"},
		{at.emitter, 99, "axRestoreGame::ReadSoundEmitter: no emitter 99"},
		{at.master, 2, "axEntity::Restore: 'rider' is bound to itself"},
		{at.chain, 1, "axEntity::Restore: the team of 'rider' loops"},
		{at.signal, -1, "axEntity::Restore: signals: invalid count -1"},
		{at.signal, 17, "axEntity::Restore: 17 threads wait for one signal"},
	};
	for (const Case &c : cases) {
		// Each refusal drops the room: every case builds it again.
		if (!rider) {
			StartAgain();
			build();
		}
		rider->renderEntity.gui[0] = rider->renderEntity.gui[1] = nullptr;
		DeleteEntities();
		rider = nullptr;
		std::string forged = save;
		const std::string value = axRecord().Int(c.value).bytes;
		forged.replace(record + c.field, 4, value);
		common->Clear();
		EXPECT_THROW(LoadObjects(forged), axException) << c.error;
		ASSERT_FALSE(common->errors.empty()) << c.error;
		EXPECT_EQ(common->errors.back(), c.error);
		for (int slot : slots) {
			EXPECT_EQ(gameLocal.entities[slot], nullptr);
		}
	}
}

} // namespace
