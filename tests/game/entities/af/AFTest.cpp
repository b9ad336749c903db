// The figure controller: binding bodies and joints, loading, poses and saves.
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/af/AF.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_Joint.h"
#include "game/physics/AFConstraint_Slider.h"
#include "game/physics/AFConstraint_Spring.h"
#include "lib/core/Exception.h"
#include "tests/game/entities/af/AFEntityTest.h"

namespace {

// Small figures for single cases: one without bodies, one that spells its joint "Origin", one with
// "spine" held by two bodies, one with a weld, a slider and two springs, and one with a joint the
// model lacks. The tests below repeat names and numbers from this text, so a change here has to be
// made there as well.
const char CASES_AF[] = "articulatedFigure no_bodies { settings { totalMass 10 } }\n"
						"articulatedFigure upper_origin { body \"b\" { joint \"Origin\" "
						"model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) } }\n"
						"articulatedFigure twice { "
						"body \"a\" { joint \"origin\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 0, 0, 36 ) "
						"containedJoints \"origin hips spine\" } "
						"body \"b\" { joint \"spine\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 0, 0, 44 ) "
						"containedJoints \"spine chest\" } }\n"
						"articulatedFigure kinds { "
						"body \"a\" { joint \"origin\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 0, 0, 36 ) } "
						"body \"b\" { joint \"spine\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 0, 0, 44 ) } "
						"body \"c\" { joint \"chest\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 4, 0, 52 ) } "
						"fixed \"weld\" { body1 \"b\" body2 \"a\" } "
						"slider \"rail\" { body1 \"c\" body2 \"b\" axis ( 0, 0, 2 ) } "
						"spring \"coil\" { body1 \"c\" body2 \"a\" anchor1 ( 4, 0, 53 ) anchor2 ( 0, 0, 35 ) "
						"stretch 2 compress 3 damping 0.5 restLength 12 minLength 4 maxLength 20 } "
						"spring \"hang\" { body1 \"a\" body2 \"world\" anchor1 ( 0, 0, 36 ) anchor2 ( 0, 0, 90 ) } }\n"
						"articulatedFigure lost_joint { "
						"body \"a\" { joint \"origin\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) } "
						"body \"b\" { joint \"nosuch\" model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) } }\n";

// The figure controller on an animated vorn in the room.
class AFTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		AddDecls("af/cases.af", CASES_AF);
		figure = static_cast<axAnimatedEntity *>(SpawnArgs({{"classname", "vorn_animated"}, {"name", "figure"}}));
		ASSERT_NE(figure, nullptr);
		// The figure's entity would own it: it goes before the level.
		levelSession.levelOwned = [this] { af.reset(); };
	}
	void TearDown() override {
		// The figure's clip models go before the entities.
		af.reset();
		axAFEntityTest::TearDown();
	}
	// Builds a new controller for each call, which destroys the one before it. The messages are
	// cleared after that and just before the load, so they hold what this load said. The
	// controller stays in af even if the load is refused or throws, which lets a test ask IsLoaded
	// afterwards. A null animator is passed on as it is, for the test of that refusal.
	bool Load(const char *file, axAnimator *animator) {
		af = std::make_unique<axAF>();
		af->SetAnimator(animator);
		common->Clear();
		return af->Load(figure, file);
	}

	axAnimatedEntity *figure = nullptr;
	std::unique_ptr<axAF> af;
};

TEST_F(AFTest, TheVornFigureBindsEveryBodyAndJoint) {
	// The file is given with its extension here and without it in other tests; either way the
	// figure found is "vorn".
	ASSERT_TRUE(Load("vorn.af", figure->GetAnimator()));
	EXPECT_TRUE(af->IsLoaded());
	EXPECT_FALSE(af->IsActive());
	EXPECT_STREQ(af->GetName(), "vorn");
	// The streamed warnings[0] is evaluated when the check fails, and then there is at least one
	// warning to read.
	EXPECT_TRUE(common->warnings.empty()) << common->warnings[0];
	const axPhysics_AF *phys = af->GetPhysics();
	ASSERT_EQ(phys->GetNumBodies(), 14);
	EXPECT_EQ(phys->GetBody(0)->GetName(), axStr("pelvis"));
	// One constraint fewer than bodies: the count of a tree in which each body but the root hangs
	// from another.
	EXPECT_EQ(phys->GetNumConstraints(), 13);
	EXPECT_EQ(af->GetJointMods().Num(), 14);
	// Every joint has its body; the eyes ride in the head.
	axAnimator *animator = figure->GetAnimator();
	// This table has an entry for each joint of the model and gives the body that carries it,
	// while GetJointMods has one entry for each body.
	ASSERT_EQ(af->GetJointBody().Num(), animator->NumJoints());
	EXPECT_EQ(af->GetJointBody()[animator->GetJointHandle("eye_left")], phys->GetBodyId("head"));
	// The pelvis follows the origin's first child, the hips, by its axis.
	EXPECT_EQ(af->GetJointMods()[0].jointHandle, animator->GetJointHandle("hips"));
	EXPECT_EQ(af->GetJointMods()[0].jointMod, AF_JOINTMOD_AXIS);
	// A loaded figure does not collide until it starts.
	EXPECT_FALSE(phys->GetBody(0)->GetClipModel()->IsEnabled());
}

// Goes through the refusals that return false and leave the controller unloaded, then the one that
// throws. The "upper_origin" row also shows that joint names are matched by case: "Origin" does
// not count as the origin joint.
TEST_F(AFTest, LoadRefusesWhatCannotBeBoundWithItsWarning) {
	struct loadCase_t {
		const char *file;
		bool animator;
		const char *model;
		const char *warning;
	} cases[] = {
		{"vorn", false, "monster_vorn", "Couldn't load af '' for entity 'figure' at (0 0 0): NULL animator\n"},
		{"no_bodies", true, "monster_vorn",
			"axAF::Load: articulated figure 'no_bodies' for entity 'figure' at (0 0 0) has no body which modifies "
			"the origin joint."},
		{"upper_origin", true, "monster_vorn",
			"axAF::Load: articulated figure 'upper_origin' for entity 'figure' at (0 0 0) has no body which modifies "
			"the origin joint."},
		{"vorn.af", true, "vorn_nopose",
			"axAF::Load: articulated figure 'vorn' for entity 'figure' at (0 0 0) has no modified animation "
			"'af_pose'"},
		// A model that names no definition is named as the entity gave it.
		{"vorn.af", true, "nothing_here",
			"axAF::Load: articulated figure 'vorn' for entity 'figure' at (0 0 0) has no or defaulted modelDef "
			"'nothing_here'"},
		{"vorn.af", true, "",
			"axAF::Load: articulated figure 'vorn' for entity 'figure' at (0 0 0) has no modelDef: the entity names "
			"no model"},
	};
	for (const loadCase_t &c : cases) {
		common->Clear();
		// The key is set along with the model because the last two messages speak of the name the
		// entity was given, which the animator cannot supply when no definition was found.
		figure->spawnArgs.Set("model", c.model);
		figure->SetModel(c.model);
		EXPECT_FALSE(Load(c.file, c.animator ? figure->GetAnimator() : nullptr)) << c.file;
		// The return value and the controller's own state have to agree on the refusal.
		EXPECT_FALSE(af->IsLoaded()) << c.file;
		// Printed, as every refusal a user must see.
		EXPECT_EQ(common->printed, std::string(c.warning) + (c.warning[std::strlen(c.warning) - 1] == '\n' ? "" : "\n"));
	}
	// A body on a joint the model lacks stops the game.
	figure->SetModel("monster_vorn");
	// The good model is put back first, since the last row left the entity with an empty name.
	// ADD_FAILURE is reached if Load returns at all, whatever it returns; the catch block then
	// compares the full text, which a bare check for a throw would not do.
	try {
		Load("lost_joint", figure->GetAnimator());
		ADD_FAILURE() << "loaded";
	} catch (const axException &err) {
		EXPECT_STREQ(err.GetError(), "axAF for entity 'figure' at (0 0 0) modifies unknown joint 'nosuch'");
	}
}

TEST_F(AFTest, AJointContainedTwiceWarnsOfTheFirstBodyAndGoesToTheSecond) {
	ASSERT_TRUE(Load("twice", figure->GetAnimator()));
	axAnimator *animator = figure->GetAnimator();
	// The double joint is reported ahead of the joints without a body, so it is entry 0.
	EXPECT_EQ(common->warnings[0], "twice: joint 'spine' is already contained by body 'a'");
	EXPECT_EQ(af->GetJointBody()[animator->GetJointHandle("spine")], af->GetPhysics()->GetBodyId("b"));
	// Every joint no body holds is named, and the load still succeeds.
	EXPECT_EQ(common->warnings.size(), 1u + animator->NumJoints() - 4);
	// The two bodies hold four different joints: origin, hips, spine and chest. A skeleton of 20
	// joints would give 1 warning for the double one and 16 for the rest, 17 in all. The neck is
	// the first of those left over.
	EXPECT_EQ(common->warnings[1],
		"axAF::Load: articulated figure 'twice' for entity 'figure' at (0 0 0) joint 'neck' is not contained by a "
		"body");
}

// Welds, sliders and springs are built as their declaration gives them,
// from the bodies where the figure places them; loaded again, the same
// objects are kept.
TEST_F(AFTest, DeclaredWeldsSlidersAndSpringsAreBuilt) {
	ASSERT_TRUE(Load("kinds", figure->GetAnimator()));
	axPhysics_AF *phys = af->GetPhysics();
	ASSERT_EQ(phys->GetNumConstraints(), 4);
	// dynamic_cast gives null both for a missing constraint and for one of another class, so the
	// single assertion after the four casts checks name and kind together.
	auto *weld = dynamic_cast<axAFConstraint_Fixed *>(phys->GetConstraint("weld"));
	auto *rail = dynamic_cast<axAFConstraint_Slider *>(phys->GetConstraint("rail"));
	auto *coil = dynamic_cast<axAFConstraint_Spring *>(phys->GetConstraint("coil"));
	auto *hang = dynamic_cast<axAFConstraint_Spring *>(phys->GetConstraint("hang"));
	ASSERT_TRUE(weld && rail && coil && hang);
	const axAFBody *a = phys->GetBody("a"), *b = phys->GetBody("b"), *c = phys->GetBody("c");
	EXPECT_EQ(weld->GetBody1(), b);
	EXPECT_EQ(weld->GetBody2(), a);
	// The weld keeps where body1 stands as seen from body2. Here b is at height 44 and a at 36, so
	// the offset is 8 up, turned into the axes of a.
	EXPECT_TRUE(weld->offset.Compare(axAFMath::ToBody(a->current->axis, b->current->origin - a->current->origin), 1e-4f));
	// The declaration gives the axis as ( 0, 0, 2 ); the slider has it at length 1.
	EXPECT_TRUE(rail->WorldAxis().Compare(axVec3(0, 0, 1), 1e-5f)) << rail->WorldAxis().ToString();
	EXPECT_EQ(rail->GetBody2(), b);
	// Anchors are declared in the figure's space and kept in the body's own: 53 against the body's
	// 52 leaves 1 up, and the transposed axis turns that into the body's frame. The second anchor,
	// 35 against 36, leaves 1 down.
	EXPECT_TRUE(coil->anchor1.Compare(axVec3(0, 0, 1) * c->current->axis.Transpose(), 1e-4f)) << coil->anchor1.ToString();
	EXPECT_TRUE(coil->anchor2.Compare(axVec3(0, 0, -1) * a->current->axis.Transpose(), 1e-4f)) << coil->anchor2.ToString();
	EXPECT_EQ(coil->kstretch, 2.0f);
	EXPECT_EQ(coil->kcompress, 3.0f);
	EXPECT_EQ(coil->damping, 0.5f);
	EXPECT_EQ(coil->restLength, 12.0f);
	EXPECT_EQ(coil->minLength, 4.0f);
	EXPECT_EQ(coil->maxLength, 20.0f);
	EXPECT_EQ(hang->GetBody2(), nullptr);
	// The world end has no body to be measured from, so the anchor stays the declared point.
	EXPECT_TRUE(hang->anchor2.Compare(axVec3(0, 0, 90), 1e-4f)) << hang->anchor2.ToString();
	// Built where the bodies stand, they ask for no correction.
	for (axAFConstraint *k : { static_cast<axAFConstraint *>(weld), static_cast<axAFConstraint *>(rail) }) {
		// Evaluate fills in the rows that are read next. An offset or axis stored in the wrong
		// frame would show up here as a bias away from 0.
		k->Evaluate(62.5f);
		for (int i = 0; i < k->Rows(); i++) {
			EXPECT_NEAR(k->bias1[i], 0.0f, 1e-3f) << k->GetName().Text() << " " << i;
		}
	}
	common->Clear();
	// Called on the same controller and not through the fixture's Load, which would make a new one
	// and with it new constraints.
	ASSERT_TRUE(af->Load(figure, "kinds"));
	EXPECT_EQ(phys->GetConstraint("weld"), weld);
	EXPECT_EQ(phys->GetConstraint("coil"), coil);
	EXPECT_EQ(phys->GetNumConstraints(), 4);
}

TEST_F(AFTest, LoadingAgainKeepsTheBodiesAndConstraintsAndRebuildsTheTables) {
	ASSERT_TRUE(Load("vorn", figure->GetAnimator()));
	axPhysics_AF *phys = af->GetPhysics();
	// The figure's objects in order.
	const auto objects = [phys]() {
		// The clip models are listed beside their bodies, so that a body kept with a replaced clip
		// model would be noticed. Order counts too, since the vectors are compared entry by entry.
		std::vector<const void *> list;
		for (int i = 0; i < phys->GetNumBodies(); i++) {
			list.push_back(phys->GetBody(i));
			list.push_back(phys->GetBody(i)->GetClipModel());
		}
		for (int i = 0; i < phys->GetNumConstraints(); i++) {
			list.push_back(phys->GetConstraint(i));
		}
		return list;
	};
	const std::vector<const void *> before = objects();
	common->Clear();
	// Again the controller itself is called, because the fixture's helper would replace it and
	// free the objects that phys and the list point to.
	ASSERT_TRUE(af->Load(figure, "vorn"));
	EXPECT_EQ(objects(), before);
	// Still 14 and not 28: the second load fills the table anew instead of adding to it.
	EXPECT_EQ(af->GetJointMods().Num(), 14);
}

TEST_F(AFTest, ThePoseFollowsTheSkeletonAndTheStartedFigureDrivesItBack) {
	axAnimator *animator = figure->GetAnimator();
	ASSERT_TRUE(Load("vorn", animator));
	const int idle = animator->GetAnimByName("idle");
	animator->CycleAnim(ANIMCHANNEL_ALL, idle, gameLocal.time, 0);
	// Half a second into the cycle, so that the pose is taken from within the animation and not
	// from its first moment.
	const int time = gameLocal.time + 500;
	af->SetupPose(figure, time);
	for (const afJointConversion_t &conv : af->GetJointMods()) {
		axVec3 o;
		axMat3 a;
		ASSERT_TRUE(animator->GetJointTransform(conv.jointHandle, time, o, a));
		// The body sits on its joint as in the pose it was measured in.
		const axAFBody *body = af->GetPhysics()->GetBody(conv.bodyId);
		// From the inside out: the body's offset is turned by the joint's axis and added to the
		// joint's place, which gives a point in the model's space; the entity's axis and origin
		// then carry it into the world.
		const axVec3 expected = figure->renderEntity.origin + (o + conv.jointBodyOrigin * a) * figure->renderEntity.axis;
		EXPECT_TRUE(body->current->origin.Compare(expected, 1e-3f)) << body->GetName().Text();
	}
	// The same time again moves nothing, and ChangePose does not divide by 0.
	af->GetPhysics()->GetBody(3)->current->origin.Set(1, 2, 3);
	// The body was set to ( 1, 2, 3 ) as a marker. A pose worked out anew would overwrite it, so
	// finding it unchanged shows that both calls did nothing. For ChangePose the time passed since
	// the last pose is 0, which could not serve as a divisor.
	af->SetupPose(figure, time);
	af->ChangePose(figure, time);
	EXPECT_EQ(af->GetPhysics()->GetBody(3)->current->origin, axVec3(1, 2, 3));
	// A later time makes the pose be taken again, which also clears the marker before the figure
	// is started.
	af->SetupPose(figure, time + 16);

	gameLocal.time = time + 16;
	af->Start();
	EXPECT_TRUE(af->IsActive());
	EXPECT_EQ(figure->GetPhysics(), af->GetPhysics());
	// The order matters: UpdateAnimation hands the bodies' pose to the animator, and CreateFrame
	// then builds the joints that the loop reads.
	ASSERT_TRUE(af->UpdateAnimation());
	ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
	// Starts at 1 to leave out the pelvis, whose entry names the hips although its body is tied to
	// the origin joint.
	for (int i = 1; i < af->GetJointMods().Num(); i++) {
		const afJointConversion_t &conv = af->GetJointMods()[i];
		axVec3 o;
		axMat3 a;
		ASSERT_TRUE(animator->GetJointTransform(conv.jointHandle, gameLocal.time, o, a));
		// The way back from body to joint: the entity's turn is taken off on the right and the
		// turn between joint and body on the left. A transposed rotation is its own inverse, so no
		// true inverse is needed.
		EXPECT_TRUE(a.Compare(conv.jointBodyAxis.Transpose() * af->GetPhysics()->GetBody(conv.bodyId)->current->axis *
								   figure->renderEntity.axis.Transpose(),
			1e-3f))
			<< animator->GetJointName(conv.jointHandle);
	}
}

// An id of 0 or more is the body's own number. A negative one stands for a joint, counted as -1 -
// id: -1 is joint 0, and an eye's joint leads to the head that carries it. The id -1001 would be
// joint 1000, which the model does not have, and gives body 0.
TEST_F(AFTest, ClipModelIdentifiersMapToTheBodiesOfTheirJoints) {
	ASSERT_TRUE(Load("vorn", figure->GetAnimator()));
	const int head = af->GetPhysics()->GetBodyId("head");
	const int eye = figure->GetAnimator()->GetJointHandle("eye_right");
	const struct {
		int id;
		int body;
	} cases[] = {{5, 5}, {0, 0}, {-1, af->GetJointBody()[0]}, {-1 - eye, head}, {-1 - 1000, 0}};
	for (const auto &c : cases) {
		EXPECT_EQ(af->BodyForClipModelId(c.id), c.body) << c.id;
	}
}

TEST_F(AFTest, BindConstraintsAreAddedByKindAndRemovedByName) {
	// The key holds the constraint's name after "bindConstraint", and the value holds its kind, a
	// body and, for the two joint kinds, the joint to anchor at. The first three are good; the
	// others fail by joint, by kind and by body.
	figure->spawnArgs.Set("bindConstraint ball1", "ballAndSocket pelvis hips");
	figure->spawnArgs.Set("bindConstraint uni1", "universal chest chest");
	figure->spawnArgs.Set("bindConstraint fix1", "fixed pelvis");
	figure->spawnArgs.Set("bindConstraint lost1", "ballAndSocket pelvis nosuch");
	figure->spawnArgs.Set("bindConstraint odd1", "weld pelvis");
	figure->spawnArgs.Set("bindConstraint nobody1", "fixed nobody");
	ASSERT_TRUE(Load("vorn", figure->GetAnimator()));
	axPhysics_AF *phys = af->GetPhysics();
	// Counted after the load and before the binding, so that the constraints added and later
	// removed can be told from the figure's own.
	const int count = phys->GetNumConstraints();
	af->AddBindConstraints();
	EXPECT_TRUE(af->HasBindConstraints());
	// A bad entry costs one warning and does not stop those that follow. The warnings come in the
	// order in which the keys were set.
	const std::vector<std::string> warnings = {"axAF::AddBindConstraints: joint 'nosuch' not found",
		"axAF::AddBindConstraints: unknown constraint type 'weld' on entity 'figure'",
		"axAF::AddBindConstraints: body 'nobody' not found on entity 'figure'"};
	EXPECT_EQ(common->warnings, warnings);
	// The constraint whose joint is missing is not left without an anchor.
	EXPECT_EQ(phys->GetConstraint("lost1"), nullptr);
	ASSERT_NE(phys->GetConstraint("ball1"), nullptr);
	ASSERT_NE(phys->GetConstraint("uni1"), nullptr);
	const axAFConstraint *fixed = phys->GetConstraint("fix1");
	ASSERT_NE(fixed, nullptr);
	EXPECT_EQ(fixed->GetType(), CONSTRAINT_FIXED);
	EXPECT_EQ(fixed->GetBody1(), phys->GetBody("pelvis"));
	EXPECT_EQ(fixed->GetBody2(), nullptr);
	// Six keys, three constraints: the refused ones leave nothing behind.
	EXPECT_EQ(phys->GetNumConstraints(), count + 3);
	const axAFConstraint_Joint *ball = static_cast<const axAFConstraint_Joint *>(phys->GetConstraint("ball1"));
	EXPECT_EQ(ball->GetBody2(), nullptr);
	axVec3 hips;
	axMat3 axis;
	// The anchor has to lie where the hips joint is in the world at this time, not at the origin
	// of the pelvis body.
	figure->GetJointWorldTransform(figure->GetAnimator()->GetJointHandle("hips"), gameLocal.time, hips, axis);
	EXPECT_TRUE(ball->GetAnchor().Compare(hips, 1e-3f)) << ball->GetAnchor().ToString();

	// Moving a world-bound anchor, and the names it cannot move.
	common->Clear();
	af->SetConstraintPosition("ball1", hips + axVec3(0, 0, 10));
	EXPECT_TRUE(ball->GetAnchor().Compare(hips + axVec3(0, 0, 10), 1e-3f));
	// An unknown name and a joint between two of the figure's own bodies are both refused with a
	// warning; "neck" exists, but it has no end in the world to move.
	af->SetConstraintPosition("nothing", hips);
	af->SetConstraintPosition("neck", hips);
	const std::vector<std::string> refused = {
		"can't find a constraint with the name 'nothing'", "constraint 'neck' does not bind to another entity"};
	EXPECT_EQ(common->warnings, refused);

	af->RemoveBindConstraints();
	EXPECT_FALSE(af->HasBindConstraints());
	// Back to the count from before the binding, so the figure's own constraints were left alone.
	EXPECT_EQ(phys->GetNumConstraints(), count);
}

TEST_F(AFTest, SavedStateComesBackAndMissingComponentsAreZero) {
	ASSERT_TRUE(Load("vorn", figure->GetAnimator()));
	axPhysics_AF *phys = af->GetPhysics();
	// These three numbers are exact in binary, so their text can be compared character by
	// character; the prefix with its closing space is 17 characters long.
	phys->GetBody(2)->current->origin.Set(1.25f, -2.5f, 30.125f);
	phys->GetBody(2)->current->axis = axMat3::identity;
	phys->GetBody(3)->current->axis = axAngles(10, 20, 30).ToMat3();
	axDict state;
	af->SaveState(state);
	EXPECT_EQ(state.GetNumKeyVals(), 14);
	// The origin as text, then the axis as angles.
	EXPECT_EQ(std::string(state.GetString("body chest")).substr(0, 17), "1.25 -2.5 30.125 ");
	// The origins are wiped so that finding them again proves that LoadState wrote them.
	for (int i = 0; i < phys->GetNumBodies(); i++) {
		phys->GetBody(i)->current->origin.Zero();
	}
	af->LoadState(state);
	EXPECT_TRUE(phys->GetBody(2)->current->origin.Compare(axVec3(1.25f, -2.5f, 30.125f), 1e-4f));
	EXPECT_TRUE(phys->GetBody(3)->current->axis.Compare(axAngles(10, 20, 30).ToMat3(), 1e-5f));

	common->Clear();
	axDict partial;
	// Two numbers where six are expected: the missing height and the three angles count as 0,
	// which gives ( 4, 5, 0 ) and an unturned axis.
	partial.Set("body waist", "4 5");
	// No body is called "tail", so this entry earns a warning, while the waist from the same
	// dictionary is still set.
	partial.Set("body tail", "1 2 3 0 0 0");
	af->LoadState(partial);
	EXPECT_EQ(phys->GetBody("waist")->current->origin, axVec3(4, 5, 0));
	EXPECT_TRUE(phys->GetBody("waist")->current->axis.Compare(axMat3::identity, 1e-6f));
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "Unknown body part tail in articulated figure vorn");
}

}  // namespace

namespace {

TEST_F(AFTest, ABodyStuckInTheFloorIsPushedOutAlongTheNormal) {
	ASSERT_TRUE(Load("vorn", figure->GetAnimator()));
	axPhysics_AF *phys = af->GetPhysics();
	// The whole figure is raised by 20 first, to keep the other bodies clear of the floor when the
	// foot is pushed into it.
	phys->Translate(axVec3(0, 0, 20));
	axAFBody *foot = phys->GetBody("foot_left");
	// The foot's box reaches 3 units into the floor.
	const float bottom = foot->current->origin.z + foot->GetClipModel()->GetBounds()[0].z;
	// If the foot's underside were at 21, it would be lowered by 24 and end at -3.
	foot->current->origin.z -= bottom + 3.0f;
	const axVec3 stuck = foot->current->origin;
	// With the variable off the test reports nothing and moves nothing, even though a body is
	// stuck.
	af_testSolid.SetBool(false);
	EXPECT_FALSE(af->TestSolid());
	EXPECT_EQ(foot->current->origin, stuck);
	af_testSolid.SetBool(true);
	EXPECT_TRUE(af->TestSolid());
	// Moved 11 straight up, the box goes from 3 below the floor to 8 above it; x and y stay as
	// they were.
	EXPECT_TRUE(foot->current->origin.Compare(stuck + axVec3(0, 0, 11), 0.01f)) << foot->current->origin.ToString();
	// A second call finds the foot already free, so one push was enough.
	EXPECT_FALSE(af->TestSolid());
}

}  // namespace
