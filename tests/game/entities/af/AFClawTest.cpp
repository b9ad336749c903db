// The claw's fingers opening and closing, its saves and figures it refuses.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/af/AFClaw.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "tests/game/entities/af/AFEntityTest.h"
#include "tests/support/SkeletalFigure.h"

namespace {

// The shipped claw hanging in the room, and a claw figure whose third
// finger's hinge has another name.
class ClawTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		AddPropFigure("claw", ClawFigure());
		decls.AddFile("def/vehicles.def", ShippedSourceFile("def/vehicles.def"));
		std::string figureText = ShippedSourceFile("af/vorn_claw.af");
		decls.AddFile("af/vorn_claw.af", figureText);
		// Both edits are needed: the new name keeps this figure apart from the shipped one, and
		// the renamed third hinge is what the claw will look for in vain. The finger's body stays.
		Replace(figureText, "articulatedFigure vorn_claw", "articulatedFigure claw_three_fingers");
		Replace(figureText, "hinge \"claw3\"", "hinge \"knuckle3\"");
		AddDecls("af/claw_three_fingers.af", figureText);
		AddDecls("def/claw_test.def", "entityDef claw_three_fingers { \"spawnclass\" \"axAFEntity_ClawFourFingers\" "
									  "\"model\" \"vorn_claw\" \"articulatedFigure\" \"claw_three_fingers\" }\n");
	}
	// Replaces the first match. A failed ASSERT leaves this function but not its caller, so a test
	// goes on with unchanged text after the failure is recorded.
	static void Replace(std::string &text, const std::string &from, const std::string &to) {
		const size_t at = text.find(from);
		ASSERT_NE(at, std::string::npos) << from;
		text.replace(at, from.size(), to);
	}
	axAFEntity_ClawFourFingers *Claw(const char *name) {
		axDict dict;
		dict.Set("classname", "func_claw_vorn");
		dict.Set("name", name);
		dict.Set("origin", "0 0 120");
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<axAFEntity_ClawFourFingers *>(ent);
	}
	void RunFrames(int frames) { RunUntil(gameLocal.time + frames * USERCMD_MSEC); }
	// How far finger i's body stands out from the claw's axis.
	static float Reach(axAFEntity_ClawFourFingers *claw, int i) {
		const axVec3 out = claw->GetAFPhysics()->GetOrigin(claw->GetAFPhysics()->GetBodyId(("finger" +
			std::to_string(i + 1)).c_str())) - claw->GetPhysics()->GetOrigin(0);
		return axVec2(out.x, out.y).Length();
	}
};

TEST_F(ClawTest, FingersOpenHalfADegreeAStepToTheAngleAndCloseAgain) {
	axAFEntity_ClawFourFingers *claw = Claw("claw");
	// The claw has to come to rest first: the closed reach is measured from there, and the check
	// after the event can then show that the event woke it.
	RunFrames(120);
	ASSERT_TRUE(claw->GetAFPhysics()->IsAtRest());
	float closed[axAFEntity_ClawFourFingers::NUM_FINGERS];
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(claw->GetFinger(i)->GetAngle(), 0.0f, 0.5f) << i;
		closed[i] = Reach(claw, i);
	}
	claw->ProcessEvent(&EV_SetFingerAngle, 30.0f);
	EXPECT_FALSE(claw->GetAFPhysics()->IsAtRest());
	// 20 steps of half a degree make 10. The 60 after that could add 30 more, but the fingers stop
	// at the 30 asked for, reached after 60 steps in all.
	RunFrames(20);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(claw->GetFinger(i)->GetAngle(), 10.0f, 1.0f) << i;
	}
	RunFrames(60);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(claw->GetFinger(i)->GetAngle(), 30.0f, 0.5f) << i;
		// A finger 24 long turned 30 degrees at its knuckle: its middle 6 out.
		EXPECT_NEAR(Reach(claw, i) - closed[i], 6.0f, 0.5f) << i;
	}
	claw->ProcessEvent(&EV_SetFingerAngle, 0.0f);
	// 60 steps lead back to 0; the other 20 leave time to settle.
	RunFrames(80);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(claw->GetFinger(i)->GetAngle(), 0.0f, 0.5f) << i;
		EXPECT_NEAR(Reach(claw, i), closed[i], 0.3f) << i;
	}
	delete claw;
}

TEST_F(ClawTest, StoppedFingersHoldEachTheAngleItHadReached) {
	axAFEntity_ClawFourFingers *claw = Claw("claw");
	// The third finger opened ahead of the others.
	claw->GetFinger(2)->SetSteerAngle(12.0f);
	// Setting one finger's angle directly goes around the event that moves all four, so the claw
	// is woken by hand. The 12 degrees take 24 of the 60 frames.
	claw->GetAFPhysics()->Activate();
	RunFrames(60);
	claw->ProcessEvent(&EV_SetFingerAngle, 30.0f);
	// 10 frames add 5 degrees: the others go from 0 to 5, the third from 12 to 17. Stopping has to
	// keep these apart rather than pull the fingers to one angle.
	RunFrames(10);
	claw->ProcessEvent(&EV_StopFingers);
	float held[axAFEntity_ClawFourFingers::NUM_FINGERS];
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		held[i] = claw->GetFinger(i)->GetAngle();
	}
	EXPECT_NEAR(held[0], 5.0f, 1.0f);
	EXPECT_NEAR(held[2], 17.0f, 1.0f);
	// A finger still steered towards 30 would get there in this time, from 5 degrees in 50 steps.
	RunFrames(60);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(claw->GetFinger(i)->GetAngle(), held[i], 0.3f) << i;
	}
	delete claw;
}

TEST_F(ClawTest, ASavedClawOpensOnToItsAngle) {
	axAFEntity_ClawFourFingers *claw = Claw("claw");
	claw->ProcessEvent(&EV_SetFingerAngle, 30.0f);
	RunFrames(20);
	const float reached = claw->GetFinger(0)->GetAngle();
	// Its springs, within their range, had no rows when it was saved.
	axAFEntity_ClawFourFingers *restored =
		static_cast<axAFEntity_ClawFourFingers *>(SaveAndRestore({claw}).at(0));
	// The game's save carries its active list; it thought when it was saved.
	restored->activeListNode.AddToEnd(gameLocal.activeEntities);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		ASSERT_NE(restored->GetFinger(i), nullptr) << i;
		ASSERT_NE(restored->GetFinger(i)->GetSteering(), nullptr) << i;
		// The target came through the save as well as the angle reached, about 10; the 20 degrees
		// left take 40 of the 60 frames below.
		EXPECT_FLOAT_EQ(restored->GetFinger(i)->GetSteering()->steerAngle, 30.0f) << i;
		EXPECT_NEAR(restored->GetFinger(i)->GetAngle(), reached, 0.1f) << i;
	}
	RunFrames(60);
	for (int i = 0; i < axAFEntity_ClawFourFingers::NUM_FINGERS; i++) {
		EXPECT_NEAR(restored->GetFinger(i)->GetAngle(), 30.0f, 0.5f) << i;
	}
	delete restored;
}

TEST_F(ClawTest, ASaveOfAClawWhoseFigureLostAFingerIsRefusedNamingIt) {
	axAFEntity_ClawFourFingers *claw = Claw("claw");
	// Deleting the claw gives up its slot, so the spawn id is noted first and put back afterwards;
	// the load then finds the slot's id as it was at the save.
	const int slot = claw->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	const std::string bytes = SaveObjects({claw});
	delete claw;
	gameLocal.spawnIds[slot] = spawnId;
	// The claw's figure since lost its third finger's hinge.
	std::string figureText = ShippedSourceFile("af/vorn_claw.af");
	Replace(figureText, "hinge \"claw3\"", "hinge \"knuckle3\"");
	// Registered under the shipped path, this text takes the place of the figure the save was made
	// with.
	AddDecls("af/vorn_claw.af", figureText);
	try {
		LoadObjects(bytes);
		FAIL() << "restored";
	} catch (const axException &err) {
		EXPECT_NE(std::string(err.GetError()).find("has no claw constraint 'claw3'"), std::string::npos)
			<< err.GetError();
	}
}

TEST_F(ClawTest, AFigureWithoutAFingerHingeIsRefusedNamingIt) {
	// The refusal comes out of the spawn here, not out of a load, and identifies the claw by its
	// name key.
	const std::string error = SpawnError({{"classname", "claw_three_fingers"}, {"name", "lame"}});
	EXPECT_NE(error.find("axClaw_FourFingers 'lame': can't find claw constraint 'claw3'"), std::string::npos) << error;
}

}  // namespace
