// The physics base and static kinds: contacts, masters, gravity and snapshots.
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Physics_StaticMulti.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/physics/MovementTest.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/game/physics/TestPhysics.h"

namespace {

// Exercises the base, static and multi-slot static physics kinds directly, mostly inside the box
// room. Test entities get either their default physics or a box physics owned by the fixture, and
// some tests build a physics object on the stack. The tests then change masters, origins, contacts
// or clip models and read the result back from the physics and its clip models. Snapshot tests
// write one object's state and read it into a fresh object, comparing the bits written and read.
const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));

class PhysicsTest : public axPhysicsTest {
protected:
	void TearDown() override {
		// The box physics go first, while their entities and the clip world still exist. The base
		// TearDown removes both.
		physics.clear();
		axPhysicsTest::TearDown();
	}
	std::vector<std::unique_ptr<axTestBoxPhysics>> physics;
};

TEST(PhysicsRoundTime, RoundsUpToWholeFrames) {
	// Negative times round up too, towards zero, but a whole negative frame does not stay put. The
	// values fit (t + 15) / 16 * 16 with division that drops the fraction: 17 gives 32, -17 gives
	// 0 and -32 gives -16.
	const int cases[][2] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {-17, 0}, {-32, -16}};
	for (const auto &c : cases) {
		EXPECT_EQ(axPhysics::RoundTimeToFrame(c[0]), c[1]) << c[0];
	}
}

#ifdef VORN3_MATERIAL_PARSER
// The movement room installs the renderer's material parser for its ladder
// and water; the fixtures after it read materials unparsed again.
TEST(MovementFixture, TheNextTestReadsMaterialsUnparsed) {
	// The fixture is run by hand inside a plain test, so that its whole cycle from SetUp to
	// TearDown is over before the check below.
	struct probe_t : axMovementTest {
		void TestBody() override { EXPECT_TRUE(SurfacesParsed()); }
		void Run() {
			SetUp();
			TestBody();
			TearDown();
		}
		using axMovementTest::SurfacesParsed;
	} probe;
	probe.Run();
	// A new declaration manager reads the same material text again, now with the parser removed,
	// so the ladder lacks its surface flag.
	axTestDeclManager decls;
	decls.AddDeclFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
	EXPECT_FALSE(probe_t::SurfacesParsed());
}
#endif

TEST_F(PhysicsTest, TheInterfaceCannotBeCreatedByName) {
	EXPECT_THROW(axClass::CreateInstanceByName("axPhysics"), axException);
	ASSERT_FALSE(common->errors.empty());
	EXPECT_EQ(common->errors.back(), "Cannot instanciate abstract class axPhysics.");
	// The concrete kinds, the base among them, can be made by name, and each one counts as an
	// axPhysics.
	for (const char *kind : {"axPhysics_Base", "axPhysics_Static", "axPhysics_StaticMulti", "axPhysics_Actor"}) {
		std::unique_ptr<axClass> made(axClass::CreateInstanceByName(kind));
		ASSERT_NE(made, nullptr) << kind;
		EXPECT_TRUE(made->IsType(axPhysics::Type));
	}
}

TEST_F(PhysicsTest, SettingPhysicsGivesTheDefaultsShapeAway) {
	LoadRoom();
	axEntity *ent = Spawn(1, "crate");
	GiveBox(ent, crate, axVec3(0, 0, 50));
	axPhysics *defaults = ent->GetPhysics();
	ASSERT_EQ(defaults->GetNumClipModels(), 1);
	axTestBoxPhysics *box = GiveBoxPhysics(physics, ent, crate, axVec3(0, 0, 50));
	EXPECT_EQ(ent->GetPhysics(), box);
	// An entity's shape belongs to the physics in use: the default object loses its clip model as
	// soon as another physics is set.
	EXPECT_EQ(defaults->GetNumClipModels(), 0);
	// Null does not leave the entity without physics but brings back the same default object as
	// before.
	ent->SetPhysics(nullptr);
	EXPECT_EQ(ent->GetPhysics(), defaults);
}

TEST_F(PhysicsTest, TheBaseKindKeepsContactsAndTheEntitiesOnIt) {
	LoadRoom();
	gameLocal.gravity.Set(0, 0, -1066);
	axPhysics_Base fresh;
	EXPECT_EQ(fresh.GetGravity(), axVec3(0, 0, -1066));
	EXPECT_TRUE(fresh.GetGravityNormal().Compare(axVec3(0, 0, -1), 1e-6f));
	EXPECT_EQ(fresh.GetNumContacts(), 0);
	EXPECT_EQ(fresh.GetClipMask(), 0);
	EXPECT_FALSE(fresh.HasGroundContacts());
	axTraceResult tr;
	// Starts at a value other than 0, so the check below shows that the base kind itself writes 0.
	tr.fraction = 0.5f;
	fresh.ClipTranslation(tr, axVec3(1, 0, 0), nullptr);
	EXPECT_EQ(tr.fraction, 0.0f);

	axEntity *base = Spawn(1, "base");
	axEntity *rider = Spawn(2, "rider");
	axEntity *other = Spawn(3, "other");
	axTestBoxPhysics *p = GiveBoxPhysics(physics, base, crate, axVec3(0, 0, 8.1f));
	p->AddContactEntity(rider);
	// Adding the same entity twice keeps one entry.
	p->AddContactEntity(rider);
	EXPECT_EQ(p->contactEntities.Num(), 1);
	delete rider;
	// The slot is cleared by hand because TearDown deletes whatever the table still points to.
	gameLocal.entities[2] = nullptr;
	// The entity passed here was never added. The call still empties the list, because it also
	// drops the entry whose entity has been deleted.
	p->RemoveContactEntity(other);
	EXPECT_EQ(p->contactEntities.Num(), 0);
	p->AddContactEntity(other);
	ASSERT_EQ(p->contactEntities.Num(), 1);
	EXPECT_EQ(gameLocal.EntityFromHandle(p->contactEntities[0]), other);

	// Standing on the floor; gathering twice appends.
	ASSERT_TRUE(p->EvaluateContacts());
	const int n = p->GetNumContacts();
	EXPECT_TRUE(p->HasGroundContacts());
	EXPECT_TRUE(p->IsGroundEntity(ENTITYNUM_WORLD));
	EXPECT_FALSE(p->IsGroundEntity(3));
	p->GatherGroundContacts(p->clipModel);
	EXPECT_EQ(p->GetNumContacts(), 2 * n);
	// Clearing sets the count to 0 but keeps the memory for the next gathering.
	const int capacity = p->contacts.NumAllocated();
	p->ClearContacts();
	EXPECT_EQ(p->GetNumContacts(), 0);
	EXPECT_EQ(p->contacts.NumAllocated(), capacity);
	// A wall beside is no ground.
	p->contacts.Append(axContactInfo{});
	// This normal is at right angles to gravity, so the contact does not hold the object up.
	p->contacts[0].normal = axVec3(1, 0, 0);
	EXPECT_FALSE(p->HasGroundContacts());
}

TEST_F(PhysicsTest, OutsideTheWorldIsMoreThan128UnitsBeyondIt) {
	LoadRoom();
	axEntity *ent = Spawn(1, "stray");
	const axBounds &world = gameLocal.clip.GetWorldBounds();
	// The box's bounds (with the link margin) touch the widened world: inside.
	axTestBoxPhysics *p = GiveBoxPhysics(physics, ent, crate, axVec3(world[1].x + 128 + 9, 0, 0));
	ASSERT_EQ(p->GetAbsBounds()[0].x, world[1].x + 128);
	EXPECT_FALSE(p->IsOutsideWorldBounds());
	p->Translate(axVec3(1, 0, 0));
	EXPECT_TRUE(p->IsOutsideWorldBounds());
}

TEST_F(PhysicsTest, StaticPhysicsFollowsItsMasterOnly) {
	LoadRoom();
	axPhysics_Static fresh;
	EXPECT_EQ(fresh.GetOrigin(), axVec3::origin);
	EXPECT_EQ(fresh.GetNumClipModels(), 0);
	// With no clip model of its own the object reports a count of 0, yet GetClipModel returns the
	// clip world's default and not null.
	EXPECT_EQ(fresh.GetClipModel(), gameLocal.clip.DefaultClipModel());
	EXPECT_EQ(fresh.GetAbsBounds(), axBounds(axVec3::origin));
	EXPECT_TRUE(fresh.IsAtRest());
	EXPECT_FALSE(fresh.IsPushable());

	axEntity *master = Spawn(1, "master");
	axEntity *ent = Spawn(2, "lamp");
	GiveBox(master, crate, axVec3(100, 0, 0));
	// A master is placed where its render entity shows it.
	master->SetAxis(axMat3(0, 1, 0, -1, 0, 0, 0, 0, 1));
	axPhysics *p = ent->GetPhysics();
	GiveBox(ent, crate, axVec3(0, 0, 0));
	axClipModel *box = p->GetClipModel();
	// Setting the model that is already set must keep it alive, since the object goes on using it.
	p->SetClipModel(box, 0, true, 1.0f);
	EXPECT_EQ(p->GetClipModel(), box);
	ent->bindMaster = master;
	p->SetMaster(master, false);
	p->SetOrigin(axVec3(10, 0, 0));
	// The origin is given in the master's space. The master's axis turns local +x into world +y,
	// so (10, 0, 0) becomes (100, 10, 0).
	EXPECT_TRUE(p->GetOrigin().Compare(axVec3(100, 10, 0), 1e-5f));
	const axMat3 tilt = axRotation(axVec3::origin, axVec3(1, 0, 0), 30).ToMat3();
	p->SetAxis(tilt);
	EXPECT_EQ(p->GetAxis(), tilt);
	EXPECT_TRUE(box->IsLinked());
	EXPECT_EQ(box->GetOrigin(), p->GetOrigin());
	// Orientation asked for later is not taken.
	p->SetMaster(master, true);
	// Evaluate returns true only if the object moved. The master has stood still here. Once it
	// moves 50 along y, the object goes from y 10 to 60 and keeps its own tilt.
	EXPECT_FALSE(p->Evaluate(16, 16));
	master->SetOrigin(axVec3(100, 50, 0));
	EXPECT_TRUE(p->Evaluate(16, 32));
	EXPECT_TRUE(p->GetOrigin().Compare(axVec3(100, 60, 0), 1e-5f));
	EXPECT_EQ(p->GetAxis(), tilt);

	// SetClipBox replaces the shape by a box linked where the object is.
	p->SetClipBox(axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2)), 1.0f);
	ASSERT_NE(p->GetClipModel(), nullptr);
	EXPECT_EQ(p->GetClipModel()->GetBounds(), axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2)));
	EXPECT_TRUE(p->GetClipModel()->IsLinked());
	EXPECT_EQ(p->GetClipModel()->GetOrigin(), p->GetOrigin());
}

TEST_F(PhysicsTest, StaticGravityIsTakenOnceAndSnapshotsRoundTrip) {
	axPhysics_Static a;
	const axVec3 gravity = a.GetGravity();
	const float old = g_gravity.GetFloat();
	g_gravity.SetFloat(old + 100);
	// A later change of the cvar does not reach an object that already has its gravity.
	EXPECT_EQ(a.GetGravity(), gravity);
	EXPECT_EQ(a.GetGravityNormal(), axVec3(0, 0, -1));
	// The cvar is global, so its old value is put back for the tests that follow.
	g_gravity.SetFloat(old);

	const axMat3 turned = axRotation(axVec3::origin, axVec3(0, 0, 1), 70).ToMat3();
	a.SetOrigin(axVec3(1, 2, 3));
	a.SetAxis(turned);
	Snapshot snap;
	snap.Write(a);
	EXPECT_LE(snap.BitsWritten(), 12 * 33);
	axPhysics_Static b;
	snap.Read(b);
	// The reader must consume exactly what was written, or whatever follows in the same message
	// would be read from the wrong bit.
	EXPECT_EQ(snap.BitsRead(), snap.BitsWritten());
	EXPECT_EQ(b.GetOrigin(), axVec3(1, 2, 3));
	EXPECT_TRUE(b.GetAxis().Compare(turned, 1e-5f));
}

TEST_F(PhysicsTest, StaticMultiKeepsASlotPerClipModel) {
	LoadRoom();
	axEntity *glass = Spawn(1, "glass");
	axPhysics_StaticMulti multi;
	multi.SetSelf(glass);
	// A new object starts with one slot showing the default model, not with none.
	EXPECT_EQ(multi.GetNumClipModels(), 1);
	EXPECT_EQ(multi.GetClipModel(0), gameLocal.clip.DefaultClipModel());
	EXPECT_EQ(multi.GetOrigin(), axVec3::origin);
	EXPECT_TRUE(multi.GetBounds(-1).IsCleared());

	axTraceModel trm;
	trm.SetupBox(crate);
	axClipModel *shard = new axClipModel(trm);
	multi.SetClipModel(shard, 3, true, 1.0f);
	// Slot 3 needs slots 0 to 3, and the gaps show the default model. Clearing slot 3 below drops
	// the empty slots at the end again, down to the first.
	EXPECT_EQ(multi.GetNumClipModels(), 4);
	EXPECT_EQ(multi.GetClipModel(1), gameLocal.clip.DefaultClipModel());
	EXPECT_EQ(shard->GetId(), 3);
	EXPECT_TRUE(shard->IsLinked());
	multi.SetClipModel(nullptr, 3, true, 1.0f);
	EXPECT_EQ(multi.GetNumClipModels(), 1);
	// A negative identifier touches nothing.
	multi.SetClipModel(nullptr, -1, true, 1.0f);
	EXPECT_EQ(multi.GetNumClipModels(), 1);

	axClipModel *first = new axClipModel(trm);
	axClipModel *second = new axClipModel(trm);
	first->SetContents(1);
	second->SetContents(0x100);
	multi.SetClipModel(first, 0, true, 1.0f);
	multi.SetClipModel(second, 1, true, 1.0f);
	multi.SetOrigin(axVec3(10, 0, 0), 1);
	// Identifier -1 means all slots, and their contents are combined: 1 and 0x100 give 0x101.
	EXPECT_EQ(multi.GetContents(-1), 0x101);
	// Moving the whole set places slot 0 at the given origin and keeps the others at their
	// offsets. Slot 1 was 10 along x from slot 0, so it lands on (15, 5, 5).
	multi.SetOrigin(axVec3(5, 5, 5), -1);
	EXPECT_EQ(multi.GetOrigin(0), axVec3(5, 5, 5));
	EXPECT_EQ(multi.GetOrigin(1), axVec3(15, 5, 5));
	EXPECT_EQ(second->GetOrigin(), axVec3(15, 5, 5));

	// Bound, it follows its master each evaluation, moved or not.
	axEntity *frame = Spawn(2, "frame");
	frame->UpdateVisuals();
	glass->bindMaster = frame;
	multi.SetMaster(frame, true);
	EXPECT_TRUE(multi.Evaluate(16, 16));
	EXPECT_EQ(multi.GetOrigin(1), axVec3(15, 5, 5));

	// Snapshots read every announced record, keeping those of existing slots.
	Snapshot snap;
	snap.Write(multi);
	// The receiver has one slot and the snapshot two records. It reads both, so the bit counts
	// match, but keeps only the first and does not grow.
	axPhysics_StaticMulti single;
	snap.Read(single);
	EXPECT_EQ(snap.BitsRead(), snap.BitsWritten());
	EXPECT_EQ(single.GetNumClipModels(), 1);
	EXPECT_EQ(single.GetOrigin(0), axVec3(5, 5, 5));

	// Removing slot 0 leaves the former slot 1 in its place.
	multi.RemoveClipModel(0, true);
	EXPECT_EQ(multi.GetNumClipModels(), 1);
	EXPECT_EQ(multi.GetClipModel(0), second);
	common->Clear();
	axTraceResult tr;
	// The multi kind does not support these two queries. Each gives a warning, and the
	// translation's fraction is set to 0.
	multi.ClipTranslation(tr, axVec3(1, 0, 0), nullptr);
	EXPECT_EQ(tr.fraction, 0.0f);
	multi.ClipRotation(tr, axRotation(axVec3::origin, axVec3(0, 0, 1), 10), nullptr);
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"axPhysics_StaticMulti::ClipTranslation called",
		"axPhysics_StaticMulti::ClipRotation called"}));

	// A pane whose last shard broke off has no slot to move the set by.
	multi.RemoveClipModel(0, true);
	EXPECT_EQ(multi.GetNumClipModels(), 0);
	// With no slot 0 there is no reference for moving the set, so both calls change nothing and
	// the getters fall back to the zero origin and the identity axis.
	multi.SetOrigin(axVec3(1, 2, 3), -1);
	multi.SetAxis(axAngles(0, 90, 0).ToMat3(), -1);
	EXPECT_EQ(multi.GetOrigin(-1), axVec3::origin);
	EXPECT_EQ(multi.GetAxis(-1), axMat3::identity);
}

}
