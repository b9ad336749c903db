// The movement tests' fixture: the movement room in the clip world.
#ifndef VORN3_TESTS_GAME_PHYSICS_MOVEMENTTEST_H
#define VORN3_TESTS_GAME_PHYSICS_MOVEMENTTEST_H

#include "game/GameWorld.h"
#include "game/entities/Worldspawn.h"
#include "tests/game/physics/PhysicsTest.h"

// The movement room loaded into the clip world, with the world entity in
// its slot and a game clock the test drives in 16 ms tics.
class axMovementTest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
#ifdef VORN3_MATERIAL_PARSER
		// The ladder and water surfaces need the material bodies read.
		axMaterial::InstallParser();
#endif
		decls.AddDeclFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
		axMapFile source;
		AddMovementRoomMap(source);
		LoadLevel(source, "maps/movement");
		Spawn<axWorldspawn>(ENTITYNUM_WORLD, "world");
	}
	void TearDown() override {
		axPhysicsTest::TearDown();
#ifdef VORN3_MATERIAL_PARSER
		// Other fixtures of the program read materials unparsed.
		axMaterial::RemoveParser();
#endif
	}
	// Without the renderer's material parser (the big-endian build) the
	// ladder and water materials are plain solid walls.
	static bool SurfacesParsed() {
		const axMaterial *ladder = declManager->FindMaterial("textures/ladder", false);
		return ladder && (ladder->GetSurfaceFlags() & SURF_LADDER);
	}
	// Advances the clock by one tic and evaluates the physics over it.
	bool Tic(axPhysics *phys, int msec = 16) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += msec;
		return phys->Evaluate(msec, gameLocal.time);
	}
};

#endif
