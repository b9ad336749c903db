// Movement physics saved and restored, snapshots and refused records.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Physics_Monster.h"
#include "game/physics/Physics_Parametric.h"
#include "game/physics/Physics_Player.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/physics/MovementTest.h"

namespace {

// An entity that saves its slot and takes it back, with the physics it had.
class axTestMovingEntity : public axEntity {
	// Gives the class the type information by which a save can name it and a restore create it.
	CLASS_PROTOTYPE(axTestMovingEntity);

public:
	void Save(axSaveGame *savefile) const {
		savefile->WriteInt(entityNumber);
		savefile->WriteObject(GetPhysics());
	}
	// Reads in the order Save wrote: the slot, then the physics. The physics is only remembered
	// here; the test attaches it once the whole load is done.
	void Restore(axRestoreGame *savefile) {
		savefile->ReadInt(entityNumber);
		axClass *phys;
		savefile->ReadObject(phys);
		restoredPhysics = static_cast<axPhysics *>(phys);
		gameLocal.entities[entityNumber] = this;
	}
	axPhysics *restoredPhysics = nullptr;
};

}

// Stands outside the unnamed namespace, whose names remain visible in the rest of the file.
CLASS_DECLARATION(axEntity, axTestMovingEntity)
END_CLASS

namespace {

const axBounds monsterBox(axVec3(-16, -16, 0), axVec3(16, 16, 68));
const axBounds crateBox(axVec3(-8, -8, -8), axVec3(8, 8, 8));

// Sends a value through the packing and back, so a test can demand the exact result instead of a
// tolerance. With 10 mantissa bits the steps between 64 and 128 are 0.0625, so 123.456 becomes
// 123.4375.
float Packed(float f, int exponentBits, int mantissaBits) {
	return axMath::BitsToFloat(axMath::FloatToBits(f, exponentBits, mantissaBits), exponentBits, mantissaBits);
}

// Only the written side is packed here; the read side has already been through the stream, and
// each component must match exactly.
bool PackedEqual(const axVec3 &read, const axVec3 &written, int e, int m) {
	for (int i = 0; i < 3; i++) {
		if (read[i] != Packed(written[i], e, m)) {
			return false;
		}
	}
	return true;
}

class MovementSaveTest : public axMovementTest {
protected:
	void SetUp() override {
		axMovementTest::SetUp();
		// The physics objects are the test's: they go before the entities.
		levelSession.levelOwned = [this] { DeletePhysics(); };
	}
	void TearDown() override {
		DeletePhysics();
		axMovementTest::TearDown();
	}
	// Every entity lets go before the first delete, so none is left pointing at a freed object.
	// The list is emptied at the end, so a second call, as from TearDown after a test has called
	// it, deletes nothing twice.
	void DeletePhysics() {
		for (axEntity *ent : gameLocal.entities) {
			if (ent) {
				ent->SetPhysics(nullptr);
			}
		}
		for (axPhysics *phys : physics) {
			delete phys;
		}
		physics.clear();
	}
	template <class T> T *Give(int slot, const axBounds &bounds, const axVec3 &origin, int mask = CONTENTS_SOLID) {
		// An entity already in the slot is kept, which lets a test spawn a real player first.
		// Otherwise a moving test entity is made, the kind that can save its physics.
		axEntity *ent = gameLocal.entities[slot] ? gameLocal.entities[slot] : Spawn<axTestMovingEntity>(slot, "moving");
		T *phys = static_cast<T *>(axClass::CreateInstanceByName(T::Type.classname));
		// The instance is a plain pointer, so this list is what gets it deleted.
		physics.push_back(phys);
		phys->SetSelf(ent);
		phys->SetClipBox(bounds, 0.02f);
		phys->SetContents(CONTENTS_SOLID);
		phys->SetClipMask(mask);
		phys->SetOrigin(origin);
		ent->SetPhysics(phys);
		return phys;
	}
	std::vector<axPhysics *> physics;
};

TEST_F(MovementSaveTest, SnapshotsCarryPlainFieldsExactlyAndPackedOnesToTheirBits) {
	axPhysics_Monster *monster = Give<axPhysics_Monster>(1, monsterBox, axVec3(-100, 0, 0));
	monster->SetLinearVelocity(axVec3(123.456f, -7.25f, 0.1f));
	Snapshot snap;
	snap.Write(*monster);
	axPhysics_Monster monsterCopy;
	snap.Read(monsterCopy);
	// Equal counts show that reading takes as many bits as writing produced; a field missing on
	// one side would break this.
	EXPECT_EQ(snap.BitsRead(), snap.BitsWritten());
	EXPECT_EQ(monsterCopy.GetLinearVelocity().x, Packed(123.456f, 5, 10));
	EXPECT_TRUE(PackedEqual(monsterCopy.GetLinearVelocity(), monster->GetLinearVelocity(), 5, 10));
	EXPECT_EQ(monsterCopy.GetRestStartTime(), monster->GetRestStartTime());

	axPhysics_RigidBody *body = Give<axPhysics_RigidBody>(2, crateBox, axVec3(33.3f, 44.4f, 55.5f));
	body->SetAxis(axAngles(10, 20, 30).ToMat3());
	body->SetLinearVelocity(axVec3(10.1f, 20.2f, -30.3f));
	Snapshot bodySnap;
	bodySnap.Write(*body);
	axPhysics_RigidBody bodyCopy;
	bodySnap.Read(bodyCopy);
	EXPECT_EQ(bodySnap.BitsRead(), bodySnap.BitsWritten());
	EXPECT_EQ(bodyCopy.GetOrigin(), body->GetOrigin());
	EXPECT_TRUE(bodyCopy.GetAxis().Compare(body->GetAxis(), 1e-5f));
	// The tolerance is one percent of the speed: about 0.38 for a speed of about 37.8.
	EXPECT_TRUE(bodyCopy.GetLinearVelocity().Compare(body->GetLinearVelocity(), 0.01f * body->GetLinearVelocity().Length()));

	axPhysics_Parametric *mover = Give<axPhysics_Parametric>(3, crateBox, axVec3(1, 2, 3));
	mover->SetLinearInterpolation(100, 200, 300, 1000, axVec3(1, 2, 3), axVec3(4, 5, 6));
	mover->SetAngularExtrapolation(EXTRAP_LINEAR, 50, 500, axAngles(1, 2, 3), axAngles(4, 5, 6), axAngles(7, 8, 9));
	// Time 400 lies inside both moves, the linear one from 100 to 1100 and the angular one from 50
	// to 550, so the snapshot is taken in mid-motion.
	mover->Evaluate(16, 400);
	Snapshot moverSnap;
	moverSnap.Write(*mover);
	axPhysics_Parametric moverCopy;
	moverSnap.Read(moverCopy);
	EXPECT_EQ(moverSnap.BitsRead(), moverSnap.BitsWritten());
	EXPECT_EQ(moverCopy.GetOrigin(), mover->GetOrigin());
	EXPECT_EQ(moverCopy.GetTime(), 400);
	EXPECT_EQ(moverCopy.GetLinearEndTime(), mover->GetLinearEndTime());
	EXPECT_EQ(moverCopy.GetAngularEndTime(), mover->GetAngularEndTime());

	// Spawned before Give, which then puts the physics on this player instead of a test entity.
	axPlayer *playerEnt = Spawn<axPlayer>(4, "player");
	axPhysics_Player *player = Give<axPhysics_Player>(4, monsterBox, axVec3(-200, 10, 0.25f));
	player->SetLinearVelocity(axVec3(77.7f, -1.5f, 3.25f));
	player->SetMovementType(PM_DEAD);
	player->SetKnockBack(300);
	Snapshot playerSnap;
	playerSnap.Write(*player);
	axPhysics_Player playerCopy;
	playerSnap.Read(playerCopy);
	EXPECT_EQ(playerSnap.BitsRead(), playerSnap.BitsWritten());
	EXPECT_EQ(playerCopy.PlayerGetOrigin(), player->PlayerGetOrigin());
	EXPECT_TRUE(PackedEqual(playerCopy.GetLinearVelocity(), player->GetLinearVelocity(), 5, 10));
	// The knockback must set its flag and no other, with the 300 milliseconds as its timer.
	EXPECT_EQ(playerCopy.GetMovementFlags(), PMF_TIME_KNOCKBACK);
	EXPECT_EQ(playerCopy.GetMovementTime(), 300);
	(void)playerEnt;
}

// Saved and restored, each kind runs on as the copy that was not saved.
TEST_F(MovementSaveTest, RestoredMoversRunOnAsTheUnsavedOnes) {
	axPhysics_Monster *monster = Give<axPhysics_Monster>(1, monsterBox, axVec3(-100, 0, 0.25f));
	axPhysics_RigidBody *body = Give<axPhysics_RigidBody>(2, crateBox, axVec3(-300, 100, 150));
	axPhysics_Parametric *mover = Give<axPhysics_Parametric>(3, crateBox, axVec3(300, 100, 100));
	mover->SetLinearInterpolation(0, 500, 500, 3000, axVec3(300, 100, 100), axVec3(300, 100, 200));
	axPhysics_Player *player = Give<axPhysics_Player>(4, monsterBox, axVec3(-200, -100, 0.25f),
		CONTENTS_SOLID | CONTENTS_PLAYERCLIP);
	player->SetSpeed(140.0f, 80.0f);
	player->SetMaxStepHeight(16.0f);
	axUsercmd cmd;
	std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	cmd.forwardMove = 127;
	// Both runs go through here, so they get the same steps and input. The monster needs its delta
	// anew each tic because a tic uses it up.
	const auto run = [&](axPhysics_Monster *m, axPhysics_RigidBody *b, axPhysics_Parametric *p, axPhysics_Player *pl,
						 int tics) {
		for (int i = 0; i < tics; i++) {
			gameLocal.time += 16;
			m->SetDelta(axVec3(2, 0, 0));
			m->Evaluate(16, gameLocal.time);
			b->Evaluate(16, gameLocal.time);
			p->Evaluate(16, gameLocal.time);
			pl->SetPlayerInput(cmd, axAngles(0, 0, 0));
			pl->Evaluate(16, gameLocal.time);
		}
	};
	// Some tics before the save, so that the saved state is one of movers already under way.
	run(monster, body, mover, player, 10);
	std::vector<axClass *> objects;
	// Entities first, then physics, each in slot order. The loaded list is read by the same order,
	// so its first four objects are the entities.
	for (int slot = 1; slot <= 4; slot++) {
		objects.push_back(gameLocal.entities[slot]);
	}
	for (axPhysics *phys : physics) {
		objects.push_back(phys);
	}
	const std::string bytes = SaveObjects(objects);
	const int savedTime = gameLocal.time;
	run(monster, body, mover, player, 50);
	// These are the reference positions, 50 tics after the save, which the restored movers have to
	// reach.
	const axVec3 expected[4] = {monster->GetOrigin(), body->GetOrigin(), mover->GetOrigin(), player->GetOrigin()};

	for (int slot = 1; slot <= 4; slot++) {
		gameLocal.entities[slot]->SetPhysics(nullptr);
	}
	for (axPhysics *phys : physics) {
		delete phys;
	}
	// The objects are deleted already; leaving them listed would have TearDown delete them again.
	physics.clear();
	for (int slot = 1; slot <= 4; slot++) {
		delete gameLocal.entities[slot];
		gameLocal.entities[slot] = nullptr;
	}
	// Emptied so that the restored clip models cannot lean on trace models left from the first
	// run.
	axClipModel::ClearTraceModelCache();
	// The movers work with absolute times, so the clock has to go back to the moment of the save.
	gameLocal.time = savedTime;
	const std::vector<axClass *> loaded = LoadObjects(bytes);
	ASSERT_EQ(loaded.size(), 8u);
	for (int i = 0; i < 4; i++) {
		axTestMovingEntity *ent = static_cast<axTestMovingEntity *>(loaded[i]);
		// Taking the restored physics into the list makes the fixture delete it, and keeps slot
		// order for the casts below.
		physics.push_back(ent->restoredPhysics);
		ent->SetPhysics(ent->restoredPhysics);
	}
	run(static_cast<axPhysics_Monster *>(physics[0]), static_cast<axPhysics_RigidBody *>(physics[1]),
		static_cast<axPhysics_Parametric *>(physics[2]), static_cast<axPhysics_Player *>(physics[3]), 50);
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(physics[i]->GetOrigin().Compare(expected[i], 1e-3f))
			<< i << ": " << physics[i]->GetOrigin().ToString() << " vs " << expected[i].ToString();
	}
}

// The player's ground trace is a checked record: one naming entity 5000 is
// refused. The trace is the last record that names the world, after the
// contacts of the base.
TEST_F(MovementSaveTest, APlayerSaveWhoseGroundTraceNamesEntity5000IsRefused) {
	axPhysics_Player *player = Give<axPhysics_Player>(4, monsterBox, axVec3(-200, -100, 0.25f));
	gameLocal.time += 16;
	player->Evaluate(16, gameLocal.time);
	// The search below relies on this: only a player standing on the world has a ground trace that
	// names it.
	ASSERT_TRUE(player->GetGroundEntity() == gameLocal.entities[ENTITYNUM_WORLD]);
	std::string bytes = SaveObjects({gameLocal.entities[4], player});
	// The length is given because the text contains zero bytes, at which a plain C string would
	// end.
	const std::string world("\xfe\x0f\x00\x00", 4);
	const size_t at = bytes.rfind(world);
	ASSERT_NE(at, std::string::npos);
	// Four bytes replace four, so everything after them stays where it was.
	bytes.replace(at, 4, std::string("\x88\x13\x00\x00", 4));
	// The saved objects go before the load, as a level's go before a restore.
	DeletePhysics();
	delete gameLocal.entities[4];
	// Drops earlier messages, so that the error looked at below comes from the load.
	common->Clear();
	EXPECT_THROW(LoadObjects(bytes), axException);
	// The refused load took its objects with it, and the error the room.
	EXPECT_EQ(gameLocal.entities[4], nullptr);
	ASSERT_FALSE(common->errors.empty());
	// The message has to name the number, which ties the refusal to the changed record and not to
	// some other damage.
	EXPECT_NE(common->errors.back().find("5000"), std::string::npos) << common->errors.back();
}

}
