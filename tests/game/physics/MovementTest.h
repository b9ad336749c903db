#ifndef VORN3_TESTS_GAME_PHYSICS_MOVEMENTTEST_H
#define VORN3_TESTS_GAME_PHYSICS_MOVEMENTTEST_H

#include "game/entities/Worldspawn.h"
#include "tests/game/physics/PhysicsTest.h"

// The movement room loaded into the clip world, with the world entity in
// its slot and a game clock the test drives in 16 ms tics.
class axMovementTest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		// The ladder and water surfaces need the material bodies read.
		axMaterial::InstallParser();
		decls.AddDeclFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
		axMapFile source;
		AddMovementRoomMap(source);
		LoadLevel(source, "maps/movement");
		Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	}
	// Advances the clock by one tic and evaluates the physics over it.
	bool Tic(axPhysics *phys, int msec = 16) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += msec;
		return phys->Evaluate(msec, gameLocal.time);
	}
};

#endif
