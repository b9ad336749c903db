// A ragdoll tipped over the side edge of a step comes down off it and lies
// still on the step and the floor beside it within two seconds.
#include "tests/game/entities/af/AFEntityTest.h"

#include <algorithm>

#include "game/GameLocal.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/CollisionMaps.h"

namespace {

using AFSideEdgeTest = axAFEntityTest;

TEST_F(AFSideEdgeTest, ARagdollTippedOverAStepsSideEdgeLiesStillWithinTwoSeconds) {
	// The step is 16 high and covers y >= 0; the figure stands on it y
	// units in from its side edge, its hips pushed towards the edge.
	const struct {
		float y;
		const char *velocity;
	} scenes[] = {
		{4, "0 -50 0"}, {12, "0 -50 0"}, {16, "0 -50 0"}, {4, "0 -100 0"}, {8, "0 -100 0"},
		{12, "0 -100 0"}, {16, "0 -100 0"}, {12, "0 -75 0"}, {8, "-30 -60 0"}, {12, "30 -60 0"},
	};
	for (const auto &scene : scenes) {
		SCOPED_TRACE(testing::Message() << "y " << scene.y << " push " << scene.velocity);
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		axMapFile source;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 64.0f, "textures/wall");
		AddBoxBrush(world, axBounds(axVec3(-256, 0, 0), axVec3(256, 256, 16)), "textures/wall");
		source.AddEntity(world);
		LoadLevel(source);
		const axVec3 origin(0.0f, scene.y, 17.0f);
		axAFEntity_Generic *ragdoll =
			SpawnRagdoll("ragdoll1", {{"origin", origin.ToString()}, {"init_velocity", scene.velocity}});
		ASSERT_NE(ragdoll, nullptr);
		axPhysics_AF *phys = ragdoll->GetAFPhysics();
		ragdoll->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		const int start = gameLocal.time;
		// A body that touches what it meets has a contact with it, so the
		// collision check seldom stops it where it starts (only on a step
		// it comes within the margin of a face it was not moving towards).
		int heldAtTheStart = 0;
		while (!phys->IsAtRest() && gameLocal.time - start < 2000) {
			RunUntil(gameLocal.time + 16);
			for (const AFCollision_t &collision : phys->GetCollisions()) {
				heldAtTheStart += collision.trace.fraction == 0.0f;
			}
		}
		EXPECT_TRUE(phys->IsAtRest()) << "still moving 2 s after the push";
		EXPECT_LT(heldAtTheStart, 5);
		// It lies: no body stands or hangs above the step's top.
		float highest = 0.0f;
		int offTheStep = 0;
		for (int i = 0; i < phys->GetNumBodies(); i++) {
			highest = std::max(highest, phys->GetAbsBounds(i)[1].z);
			offTheStep += phys->GetOrigin(i).y < 0.0f;
		}
		EXPECT_LT(highest, 16.0f + 20.0f);
		EXPECT_GT(offTheStep, 0) << "it did not come down off the edge";
		delete ragdoll;
	}
}

}
