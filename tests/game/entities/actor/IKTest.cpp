// Inverse kinematics: two bones, walking legs and reaching arms.
#include <cmath>
#include <memory>
#include <string>

#include "game/GameWorld.h"
#include "game/entities/actor/IK.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "game/framework/SaveGame.h"
#include "tests/game/entities/af/AFEntityTest.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// Checks the two-bone solver on bare numbers, then walk and reach IK on an animated vorn. For the
// figures the joints are named by keys in spawnArgs, which Init reads together with the pose
// animation; Evaluate then sets joint modifications, and these reach the joint positions when
// CreateFrame builds the frame. Walk IK needs two evaluations, the first of which records and
// moves nothing, while reach IK acts on its first. ClearJointMods gives the animated pose back.
TEST(IKSolverTest, TwoBonesBendTowardsTheirDirectionOrMeetHalfwayOutOfReach) {
	const struct {
		axVec3 end;
		float len0, len1;
		bool reached;
		axVec3 joint;
	} cases[] = {
		// A 3-4-5 triangle bent towards +x.
		{axVec3(0, 0, -5), 3, 4, true, axVec3(2.4f, 0, -1.8f)},
		{axVec3(0, 0, -8), 3, 4, false, axVec3(0, 0, -4)},
		{axVec3(0, 0, -0.5f), 3, 4, false, axVec3(0, 0, -0.25f)},
	};
	// With lengths 3 and 4 the end can be between 1 and 7 away. At 5 the joint lies (9 - 16 + 25)
	// / 10 = 1.8 along the line and sqrt(9 - 3.24) = 2.4 towards the bend direction; 8 is too far
	// and 0.5 too near, so both give the midpoint and false.
	for (const auto &c : cases) {
		axVec3 joint;
		EXPECT_EQ(axIK::SolveTwoBones(axVec3(0, 0, 0), c.end, axVec3(1, 0, 0), c.len0, c.len1, joint), c.reached);
		EXPECT_TRUE(joint.Compare(c.joint, 1e-3f)) << joint.ToString();
	}
	axMat3 axis;
	// The result is the bone's length, 10 - 4. The first axis runs along the bone, the second is
	// the given direction with its part along the bone taken out, so (1 0 1) becomes (1 0 0).
	EXPECT_FLOAT_EQ(axIK::GetBoneAxis(axVec3(0, 0, 10), axVec3(0, 0, 4), axVec3(1, 0, 1), axis), 6.0f);
	EXPECT_TRUE(axis[0].Compare(axVec3(0, 0, -1), 1e-4f));
	EXPECT_TRUE(axis[1].Compare(axVec3(1, 0, 0), 1e-4f));
	EXPECT_TRUE(axis[2].Compare(axis[1].Cross(axis[0]), 1e-4f));
}

// Walk IK on a vorn standing in the room, its legs named by keys.
class IKWalkTest : public axAFEntityTest {
protected:
	// The keys go in after the spawn, so the spawn itself doesn't see them and they wait for the
	// Init a test calls. The figures share one name, so a test deletes one, or starts the room
	// again, before it makes the next.
	axAnimatedEntity *Figure(std::initializer_list<std::pair<const char *, const char *>> keys) {
		axAnimatedEntity *figure =
			static_cast<axAnimatedEntity *>(SpawnArgs({{"classname", "vorn_animated"}, {"name", "figure"}}));
		for (const auto &kv : keys) {
			figure->spawnArgs.Set(kv.first, kv.second);
		}
		return figure;
	}
	// Fills in the keys that are not there yet, so what a test set before stands. Foot and ankle
	// name the same joint.
	void Legs(axAnimatedEntity *figure) {
		const char *keys[][2] = {{"ik_numLegs", "2"}, {"ik_foot1", "foot_left"}, {"ik_ankle1", "foot_left"},
			{"ik_knee1", "knee_left"}, {"ik_hip1", "thigh_left"}, {"ik_foot2", "foot_right"},
			{"ik_ankle2", "foot_right"}, {"ik_knee2", "knee_right"}, {"ik_hip2", "thigh_right"},
			{"ik_waist", "hips"}};
		for (const auto &kv : keys) {
			if (!figure->spawnArgs.FindKey(kv[0])) {
				figure->spawnArgs.Set(kv[0], kv[1]);
			}
		}
	}
};

TEST_F(IKWalkTest, InitReadsTheLegsOrRefusesWithItsMessage) {
	// No legs, or fewer than none: nothing to solve.
	for (const char *count : {"", "0", "-3"}) {
		axAnimatedEntity *figure = Figure({});
		if (count[0]) {
			figure->spawnArgs.Set("ik_numLegs", count);
		}
		axIK_Walk ik;
		// Init's true means no failure, not that there is something to solve: with no legs
		// IsInitialized stays false.
		EXPECT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0))) << count;
		EXPECT_FALSE(ik.IsInitialized()) << count;
		EXPECT_EQ(ik.GetNumLegs(), 0) << count;
		delete figure;
	}
	axAnimatedEntity *figure = Figure({{"ik_footSize", "0"}});
	Legs(figure);
	axIK_Walk ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	EXPECT_TRUE(ik.IsInitialized());
	// A bit mask, not a count: legs 1 and 2 give 1 | 2 = 3.
	EXPECT_EQ(ik.GetEnabledLegs(), 3);
	EXPECT_EQ(ik.GetFootModel(), nullptr);
	// IsInitialized depends on this cvar too. It outlives the test, so it goes back on before
	// anything else runs.
	ik_enable.SetBool(false);
	EXPECT_FALSE(ik.IsInitialized());
	ik_enable.SetBool(true);
	delete figure;

	const struct {
		const char *key;
		const char *value;
		const char *error;
	} refused[] = {
		{"ik_knee2", "nosuch", "axIK_Walk::Init: invalid knee joint 'nosuch'\n"},
		{"ik_foot1", "", "axIK_Walk::Init: invalid foot joint ''"},
		{"ik_waist", "tail", "axIK_Walk::Init: invalid waist joint 'tail'\n"},
	};
	// The bad key goes in through Figure so that Legs leaves it alone. Init has to throw, and the
	// failure after it is reached when it did not; the messages are compared whole, a closing
	// newline included.
	for (const auto &r : refused) {
		axAnimatedEntity *bad = Figure({{r.key, r.value}});
		Legs(bad);
		axIK_Walk badIk;
		try {
			badIk.Init(bad, "ik_pose", axVec3(0, 0, 0));
			ADD_FAILURE() << r.key;
		} catch (const axException &err) {
			EXPECT_STREQ(err.GetError(), r.error);
		}
		// The error dropped the room with the figure.
		StartAgain();
	}
	axAnimatedEntity *noPose = Figure({});
	Legs(noPose);
	axIK_Walk noPoseIk;
	common->Clear();
	// A missing pose animation is milder than a missing joint: Init warns and returns false
	// instead of throwing, so the room stands and the figure is still the test's to delete.
	EXPECT_FALSE(noPoseIk.Init(noPose, "no_pose", axVec3(0, 0, 0)));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axIK::Init: IK for entity 'figure' at (0 0 0) has no modified animation.");
	delete noPose;
}

TEST_F(IKWalkTest, TheFirstEvaluationRecordsAndTheSecondMovesTheWaistOffTheGround) {
	axAnimatedEntity *figure = Figure({{"ik_waistShift", "-6"}});
	Legs(figure);
	axIK_Walk ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	axAnimator *animator = figure->GetAnimator();
	const int hips = animator->GetJointHandle("hips");
	const int foot = animator->GetJointHandle("foot_left");
	axVec3 hipsBefore, footBefore;
	axMat3 axis;
	animator->GetJointTransform(hips, gameLocal.time, hipsBefore, axis);
	animator->GetJointTransform(foot, gameLocal.time, footBefore, axis);

	ik.Evaluate();
	EXPECT_FALSE(ik.IsActive());
	ik.Evaluate();
	EXPECT_TRUE(ik.IsActive());
	// Off the ground every shift is 0: the waist moves by its shift alone
	// and the feet keep their heights.
	EXPECT_TRUE(ik.GetWaistOffset().Compare(axVec3(0, 0, -6), 1e-4f)) << ik.GetWaistOffset().ToString();
	// Game time has not moved, so the frame is built again by hand to bring in the new
	// modifications.
	ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
	axVec3 hipsAfter, footAfter;
	animator->GetJointTransform(hips, gameLocal.time, hipsAfter, axis);
	animator->GetJointTransform(foot, gameLocal.time, footAfter, axis);
	// The hips sink by 6 while the foot stays put, so the leg's bend takes up the difference.
	EXPECT_TRUE(hipsAfter.Compare(hipsBefore + axVec3(0, 0, -6), 1e-3f)) << hipsAfter.ToString();
	EXPECT_TRUE(footAfter.Compare(footBefore, 1e-2f)) << footAfter.ToString();

	ik.ClearJointMods();
	EXPECT_FALSE(ik.IsActive());
	ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
	animator->GetJointTransform(hips, gameLocal.time, hipsAfter, axis);
	EXPECT_TRUE(hipsAfter.Compare(hipsBefore, 1e-4f));
	// Resetting the legs records again before it moves anything.
	ik.EnableAll();
	ik.Evaluate();
	EXPECT_FALSE(ik.IsActive());
	delete figure;
}

}  // namespace

namespace {

TEST_F(IKWalkTest, ARestoreWithoutTheOwnersAnimatorFindsNoPoseAnim) {
	axTestEntity *owner = SpawnTest("owner");
	owner->spawnArgs.Set("ik_numLegs", "2");
	axIK_Walk ik;
	common->Clear();
	EXPECT_FALSE(ik.Init(owner, "ik_pose", axVec3(0, 0, 0)));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axIK::Init: IK for entity 'owner' at (0 0 0) has no model set.");

	axMemoryFile file("ik.sav");
	{
		axSaveGame save(&file);
		save.WriteBuildNumber();
		// The owner is registered before ik.Save, which refers to it, and the reading below
		// repeats the order: build number, objects, then the IK.
		save.AddObject(owner);
		save.WriteObjectList();
		ik.Save(&save);
	}
	axMemoryFile in("ik.sav", file.bytes);
	axRestoreGame restore(&in);
	restore.ReadBuildNumber();
	restore.CreateObjects();
	axIK_Walk back;
	common->Clear();
	back.Restore(&restore);
	EXPECT_EQ(back.GetModifiedAnim(), 0);
	ASSERT_EQ(common->warnings.size(), 1u);
	// The owner's own record is not read yet: it has no name.
	EXPECT_EQ(common->warnings[0], "axIK::Restore: IK for entity '' at (0 0 0) has no model set.");
	delete restore.GetObject(1);
}

}  // namespace

namespace {

TEST_F(IKWalkTest, EachFootStandsOnTheFloorUnderIt) {
	axAnimatedEntity *figure = Figure({});
	Legs(figure);
	auto grounded = std::make_unique<axGroundedPhysics>();
	grounded->SetSelf(figure);
	grounded->SetOrigin(axVec3(0, 0, 0));
	// The figure gets a bare pointer and the test keeps ownership, which is why
	// SetPhysics(nullptr) comes before the reset at the end: otherwise the figure would be deleted
	// while pointing to freed physics.
	figure->SetPhysics(grounded.get());
	// A step 8 high under the left foot, none under the right.
	std::unique_ptr<axClipModel> step(
		LinkedBox(SpawnTest("step"), axBounds(axVec3(-8, 1, 0), axVec3(8, 10, 8)), axVec3(0, 0, 0)));
	axIK_Walk ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	axAnimator *animator = figure->GetAnimator();
	const int left = animator->GetJointHandle("foot_left");
	const int right = animator->GetJointHandle("foot_right");
	axVec3 leftBefore, rightBefore, after;
	axMat3 axis;
	animator->GetJointTransform(left, gameLocal.time, leftBefore, axis);
	animator->GetJointTransform(right, gameLocal.time, rightBefore, axis);
	// The first call records, the second moves. The ground is there from the start, so the left
	// foot reaches its full height at once, unlike the foot in the plat test, which gains its
	// ground between the two calls.
	ik.Evaluate();
	ik.Evaluate();
	ASSERT_TRUE(ik.IsActive());
	// The lower foot holds the waist at the floor, which the traces find a
	// hair above the surface.
	const float hair = ik.GetWaistOffset().z;
	EXPECT_GE(hair, 0.0f);
	EXPECT_LT(hair, 0.5f);
	ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
	animator->GetJointTransform(left, gameLocal.time, after, axis);
	// The step lifts the left foot by its 8 plus the hair, the right one by the hair alone. The
	// waist follows the smaller shift, and the left leg bends for the remaining 8.
	EXPECT_TRUE(after.Compare(leftBefore + axVec3(0, 0, 8 + hair), 0.05f)) << after.ToString();
	animator->GetJointTransform(right, gameLocal.time, after, axis);
	EXPECT_TRUE(after.Compare(rightBefore + axVec3(0, 0, hair), 0.05f)) << after.ToString();
	ik.ClearJointMods();
	figure->SetPhysics(nullptr);
	grounded.reset();
	delete figure;
}

// Ground that comes and goes, whose one contact may be with a plat.
class axContactPhysics : public axPhysics_Static {
public:
	bool HasGroundContacts() const override { return grounded; }
	int GetNumContacts() const override { return grounded && contact.entityNum >= 0 ? 1 : 0; }
	const axContactInfo &GetContact(int) const override { return contact; }
	bool grounded = false;
	axContactInfo contact = {};
};

TEST_F(IKWalkTest, AnklesOnAPlatFollowTheFloorAtOnceAndElsewhereAreSmoothed) {
	// The left foot is lifted 8 the frame the floor appears under it: a
	// quarter of the way at the shipped smoothing, all of it on a plat.
	const struct {
		const char *spawnclass;
		float fraction;
	} cases[] = {{"axTestEntity", 0.25f}, {"axPlat", 1.0f}};
	// 8 * 0.25 = 2 is expected over the test entity and 8 * 1 = 8 over the plat, with 0.3 to spare
	// for the hair.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.spawnclass);
		axAnimatedEntity *figure = Figure({});
		Legs(figure);
		// Spawned 400 below, out of the way of the step; it matters as the entity the contact
		// names, and its spawnclass is what the two rounds differ in.
		axEntity *under = SpawnArgs({{"classname", "test_entity"}, {"spawnclass", c.spawnclass}, {"name", "under"},
			{"size", "16 16 16"}, {"origin", "0 0 -400"}});
		ASSERT_NE(under, nullptr);
		auto physics = std::make_unique<axContactPhysics>();
		physics->SetSelf(figure);
		physics->SetOrigin(axVec3(0, 0, 0));
		physics->contact.entityNum = under->entityNumber;
		figure->SetPhysics(physics.get());
		std::unique_ptr<axClipModel> step(
			LinkedBox(SpawnTest("step"), axBounds(axVec3(-8, 1, 0), axVec3(8, 10, 8)), axVec3(0, 0, 0)));
		axIK_Walk ik;
		ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
		axAnimator *animator = figure->GetAnimator();
		const int left = animator->GetJointHandle("foot_left");
		axVec3 before, after;
		axMat3 axis;
		animator->GetJointTransform(left, gameLocal.time, before, axis);
		// Evaluated without ground first, so that the recorded ankle height is the animated one;
		// the ground appears after it, and the second evaluation has a jump of 8 to smooth or
		// follow.
		ik.Evaluate();
		physics->grounded = true;
		ik.Evaluate();
		ASSERT_TRUE(ik.IsActive());
		ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
		animator->GetJointTransform(left, gameLocal.time, after, axis);
		// The traces find the floor a hair above the step.
		EXPECT_NEAR(after.z - before.z, 8.0f * c.fraction, 0.3f);
		// Taken down in order: the physics leaves the figure before it is freed, and the step's
		// clip model goes before its entity. The names are then free for the next round.
		ik.ClearJointMods();
		figure->SetPhysics(nullptr);
		physics.reset();
		step.reset();
		delete gameLocal.FindEntity("step");
		delete under;
		delete figure;
	}
}

}  // namespace

namespace {

// Reach IK on the same vorn: its arms hang straight down from the shoulders
// (z 57) past the elbows (46) to the hands (37).
class IKReachTest : public IKWalkTest {
protected:
	void Arms(axAnimatedEntity *figure) {
		const char *keys[][2] = {{"ik_numArms", "2"}, {"ik_hand1", "hand_left"}, {"ik_elbow1", "elbow_left"},
			{"ik_shoulder1", "shoulder_left"}, {"ik_hand2", "hand_right"}, {"ik_elbow2", "elbow_right"},
			{"ik_shoulder2", "shoulder_right"}};
		for (const auto &kv : keys) {
			if (!figure->spawnArgs.FindKey(kv[0])) {
				figure->spawnArgs.Set(kv[0], kv[1]);
			}
		}
	}
	axVec3 Joint(axAnimatedEntity *figure, const char *name) {
		axVec3 origin;
		axMat3 axis;
		axAnimator *animator = figure->GetAnimator();
		// Builds the frame when the joint modifications changed it.
		animator->CreateFrame(gameLocal.time, true);
		animator->GetJointTransform(animator->GetJointHandle(name), gameLocal.time, origin, axis);
		return origin;
	}
};

TEST_F(IKReachTest, InitReadsAtMostTwoArmsOrRefusesWithItsMessage) {
	for (const char *count : {"", "0", "-1"}) {
		axAnimatedEntity *figure = Figure({});
		if (count[0]) {
			figure->spawnArgs.Set("ik_numArms", count);
		}
		axIK_Reach ik;
		EXPECT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0))) << count;
		EXPECT_FALSE(ik.IsInitialized()) << count;
		delete figure;
	}
	axAnimatedEntity *figure = Figure({{"ik_numArms", "3"}});
	Arms(figure);
	axIK_Reach ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	EXPECT_TRUE(ik.IsInitialized());
	// The third arm asked for is dropped. The enabled arms are bits again, 1 | 2 = 3.
	EXPECT_EQ(ik.GetNumArms(), 2);
	EXPECT_EQ(ik.GetEnabledArms(), 3);
	delete figure;

	const struct {
		const char *key;
		const char *value;
		const char *error;
	} refused[] = {
		{"ik_hand1", "paw", "axIK_Reach::Init: invalid hand joint 'paw'"},
		{"ik_elbow2", "", "axIK_Reach::Init: invalid elbow joint ''\n"},
		{"ik_shoulder1", "wing", "axIK_Reach::Init: invalid shoulder joint 'wing'\n"},
	};
	for (const auto &r : refused) {
		axAnimatedEntity *bad = Figure({{r.key, r.value}});
		Arms(bad);
		axIK_Reach badIk;
		try {
			badIk.Init(bad, "ik_pose", axVec3(0, 0, 0));
			ADD_FAILURE() << r.key;
		} catch (const axException &err) {
			EXPECT_STREQ(err.GetError(), r.error);
		}
		// The throw took the room and the figure with it, so there is no delete here, and the next
		// figure needs a fresh room.
		StartAgain();
	}
}

TEST_F(IKReachTest, AWallBetweenShoulderAndHandHoldsTheHandBackAndTheOtherArmHangsOn) {
	axAnimatedEntity *figure = Figure({});
	Arms(figure);
	// A shelf across the left arm's reach, 4 thick, its top at 44; none
	// under the right arm.
	std::unique_ptr<axClipModel> shelf(
		LinkedBox(SpawnTest("shelf"), axBounds(axVec3(-6, 4, 40), axVec3(6, 14, 44)), axVec3(0, 0, 0)));
	const axVec3 rightBefore = Joint(figure, "hand_right");
	const axVec3 rightElbowBefore = Joint(figure, "elbow_right");
	axIK_Reach ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	ik.Evaluate();
	ASSERT_TRUE(ik.IsActive());

	const axVec3 hand = Joint(figure, "hand_left");
	const axVec3 elbow = Joint(figure, "elbow_left");
	// The trace stops a hair above the shelf.
	EXPECT_TRUE(hand.Compare(axVec3(0, 9, 44.25f), 0.1f)) << hand.ToString();
	// The arm keeps its lengths and the elbow bends back, towards -x.
	EXPECT_NEAR((elbow - axVec3(0, 9, 57)).Length(), 11.0f, 0.05f);
	EXPECT_NEAR((hand - elbow).Length(), 9.0f, 0.05f);
	// Shoulder to hand is now 57 - 44.25 = 12.75 instead of 20, with bones of 11 and 9. That puts
	// the elbow about 7.9 down the line and 7.6 out to the side, so -1 is a loose bound that
	// checks the direction.
	EXPECT_LT(elbow.x, -1.0f) << elbow.ToString();
	EXPECT_TRUE(Joint(figure, "hand_right").Compare(rightBefore, 0.05f)) << Joint(figure, "hand_right").ToString();
	EXPECT_TRUE(Joint(figure, "elbow_right").Compare(rightElbowBefore, 0.05f));

	ik.ClearJointMods();
	EXPECT_FALSE(ik.IsActive());
	// Without modifications the hand hangs at its animated height again, below the shelf: the IK
	// held it back, not a collision.
	EXPECT_TRUE(Joint(figure, "hand_left").Compare(axVec3(0, 9, 37), 1e-3f));
	delete figure;
}

TEST_F(IKReachTest, AnArmWhoseShoulderIsItsHandKeepsTheAnimatedPose) {
	// With both ends on one joint the distance is 0 and the arm has no direction to solve along.
	// Init still accepts these keys, so the case has to be dealt with in Evaluate.
	axAnimatedEntity *figure = Figure({{"ik_shoulder1", "hand_left"}});
	Arms(figure);
	const axVec3 before = Joint(figure, "elbow_left");
	axIK_Reach ik;
	ASSERT_TRUE(ik.Init(figure, "ik_pose", axVec3(0, 0, 0)));
	ik.Evaluate();
	const axVec3 elbow = Joint(figure, "elbow_left");
	const axVec3 hand = Joint(figure, "hand_left");
	// No NaN (which Compare would take for any value): the joints stand
	// where the animation put them.
	for (const axVec3 &v : {elbow, hand}) {
		EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << v.ToString();
	}
	EXPECT_TRUE(elbow.Compare(before, 1e-3f)) << elbow.ToString();
	EXPECT_TRUE(hand.Compare(axVec3(0, 9, 37), 1e-3f)) << hand.ToString();
	delete figure;
}

}  // namespace
