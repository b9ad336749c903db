// Building articulated figures: body values, masses, refusals and the tree.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "tests/game/physics/AFTest.h"

namespace {

using AFBuildTest = axAFTest;

// One body goes through the whole table in order, so what it holds after the loop comes from the
// last accepted call of each setter. A refused call that stored even part of its values would show
// up there.
TEST_F(AFBuildTest, BodyValuesOutOfRangeWarnAndStoreNothing) {
	// NaN compares false with both ends of a range, so a check for "below the minimum or above the
	// maximum" would let it pass. Being constexpr, it can be used in the lambdas without a
	// capture.
	constexpr float nan = std::numeric_limits<float>::quiet_NaN();
	std::unique_ptr<axAFBody> b(Box("b", axVec3(4, 4, 4), axVec3(0, 0, 0)));
	struct Case {
		std::function<void(axAFBody &)> set;
		// Null marks a call that must be accepted in silence. The texts print one decimal, which
		// is why 1.01 is refused but reads as 1.0.
		const char *warning;
	} cases[] = {
		{ [](axAFBody &x) { x.SetFriction(0.5f, 0.5f, 3.0f); }, nullptr },
		{ [](axAFBody &x) { x.SetFriction(1.01f, 0.5f, 0.5f); },
			"axAFBody::SetFriction: friction out of range, linear = 1.0, angular = 0.5, contact = 0.5" },
		{ [](axAFBody &x) { x.SetFriction(0.5f, -0.2f, 0.5f); },
			"axAFBody::SetFriction: friction out of range, linear = 0.5, angular = -0.2, contact = 0.5" },
		{ [](axAFBody &x) { x.SetBouncyness(1.0f); }, nullptr },
		{ [](axAFBody &x) { x.SetBouncyness(0.0f); }, nullptr },
		{ [](axAFBody &x) { x.SetBouncyness(-0.1f); }, "axAFBody::SetBouncyness: bouncyness out of range, bounce = -0.1" },
		// No number lies in a range.
		{ [](axAFBody &x) { x.SetFriction(nan, 0.5f, 0.5f); },
			"axAFBody::SetFriction: friction out of range, linear = nan, angular = 0.5, contact = 0.5" },
		{ [](axAFBody &x) { x.SetFriction(0.5f, nan, 0.5f); },
			"axAFBody::SetFriction: friction out of range, linear = 0.5, angular = nan, contact = 0.5" },
		{ [](axAFBody &x) { x.SetFriction(0.5f, 0.5f, nan); },
			"axAFBody::SetFriction: friction out of range, linear = 0.5, angular = 0.5, contact = nan" },
		{ [](axAFBody &x) { x.SetBouncyness(nan); }, "axAFBody::SetBouncyness: bouncyness out of range, bounce = nan" },
	};
	for (const Case &c : cases) {
		common->Clear();
		c.set(*b);
		if (c.warning) {
			// Comparing the whole list also demands that a refused call warns exactly once.
			EXPECT_EQ(common->warnings, std::vector<std::string>{ c.warning });
		} else {
			// The streamed text is evaluated only when the check fails, so warnings[0] is not read
			// from an empty list.
			EXPECT_TRUE(common->warnings.empty()) << common->warnings[0];
		}
	}
	// Contact friction may exceed 1: the 3.0 of the first row was taken and outlived five refused
	// SetFriction calls. The bounce is the 0.0 that followed 1.0, not the refused -0.1 or NaN.
	EXPECT_EQ(b->contactFriction, 3.0f);
	EXPECT_EQ(b->linearFriction, 0.5f);
	EXPECT_EQ(b->bouncyness, 0.0f);
	// The figure's defaults, which bodies without their own take, refuse it too.
	axPhysics_AF *af = Figure();
	af->SetDefaultFriction(0.1f, 0.2f, 0.3f);
	// NaN stands in a different place each time, so each of the three values has to be checked on
	// its own.
	for (const axVec3 &bad : { axVec3(nan, 0.5f, 0.5f), axVec3(0.5f, nan, 0.5f), axVec3(0.5f, 0.5f, nan) }) {
		af->SetDefaultFriction(bad.x, bad.y, bad.z);
	}
	// Box sets no friction of its own here, so the values read after AddBody are the figure's 0.1,
	// 0.2 and 0.3.
	axAFBody *plain = Box("plain", axVec3(4, 4, 4), axVec3(0, 0, 0));
	af->AddBody(plain);
	EXPECT_EQ(plain->linearFriction, 0.1f);
	EXPECT_EQ(plain->angularFriction, 0.2f);
	EXPECT_EQ(plain->contactFriction, 0.3f);
}

TEST_F(AFBuildTest, MassesAndCentresOfMass) {
	common->Clear();
	// The last argument is a density of zero, which gives no usable mass. The body falls back to
	// mass 1, which keeps its inverse finite. The warning comes while Box builds the body, so the
	// log is cleared before it.
	std::unique_ptr<axAFBody> flat(Box("flat", axVec3(4, 4, 4), axVec3(0, 0, 0), 0.0f));
	EXPECT_EQ(common->warnings, std::vector<std::string>{ "axAFBody::SetDensity: invalid mass for body 'flat'" });
	EXPECT_EQ(flat->mass, 1.0f);
	EXPECT_EQ(flat->inverseMass, 1.0f);
	// A box off its origin: its centre of mass is warned about once and forced to zero.
	struct Case {
		// The box is shifted in x and y only. The tolerance lies between 0.00005, which passes
		// silently, and 0.001, which warns; the centre ends at exactly zero in all three cases.
		float offset;
		size_t warnings;
	} cases[] = { { 0.00005f, 0 }, { 0.001f, 1 }, { 2.0f, 1 } };
	for (const Case &c : cases) {
		common->Clear();
		axTraceModel trm;
		trm.SetupBox(axBounds(axVec3(-4 + c.offset, -4 + c.offset, -4), axVec3(4 + c.offset, 4 + c.offset, 4)));
		axAFBody body("off", new axClipModel(trm), 1.0f);
		EXPECT_EQ(common->warnings.size(), c.warnings) << c.offset;
		if (c.warnings) {
			EXPECT_EQ(common->warnings[0], "axAFBody::SetDentity: center of mass not at origin for body 'off'");
		}
		EXPECT_EQ(body.centerOfMass, axVec3(0, 0, 0));
		// A box's tensor is diagonal: its inverse is the reciprocal diagonal.
		for (int i = 0; i < 3; i++) {
			// The comparison is exact, so the inverse has to come from this same division; another
			// way of inverting could differ in the last bits.
			EXPECT_EQ(body.inverseInertiaTensor[i][i], 1.0f / body.inertiaTensor[i][i]);
		}
		body.UpdateSpatialInertia();
		// With the centre of mass at zero, the linear and angular parts of the spatial inertia do
		// not couple, so the sparse form holds even for the box that was 2 units off.
		EXPECT_TRUE(body.fl.sparseInertia);
	}
	std::unique_ptr<axAFBody> b(Box("dir", axVec3(4, 4, 4), axVec3(0, 0, 0)));
	axVec3 dir;
	// Until a direction is set the getter answers false.
	EXPECT_FALSE(b->GetFrictionDirection(dir));
	// The turn is made before the direction is set, so the round trip is tried on a rotated body.
	// Converting between world and body axes in only one of the two calls would bring (0, 1, 0)
	// back 30 degrees off, with a y of about 0.87.
	b->current->axis = axRotation(axVec3::origin, axVec3(0, 0, 1), 30.0f).ToMat3();
	b->SetFrictionDirection(axVec3(0, 1, 0));
	ASSERT_TRUE(b->GetFrictionDirection(dir));
	EXPECT_TRUE(dir.Compare(axVec3(0, 1, 0), 1e-6f));
}

TEST_F(AFBuildTest, AddingRefusesWithTheErrors) {
	// A figure of a head and a torso joined at the neck, and the pieces the
	// refusals offer it. Each refusal is a game error, which drops the room:
	// every case builds its own, the pieces going with the figure.
	struct pieces_t {
		axPhysics_AF *af;
		// These three are added to the figure and go with it, hence plain pointers; the pieces
		// below stay outside it and need owners of their own.
		axAFBody *head, *torso;
		axAFConstraint *neck;
		std::unique_ptr<axAFBody> same, stranger, shapeless;
		// Members are destroyed in reverse order, so these constraints go before the spare bodies
		// that some of them point to.
		std::unique_ptr<axAFConstraint> twin, noBody, foreign1, foreign2, self;
	};
	std::unique_ptr<pieces_t> p;
	const auto build = [&] {
		p = std::make_unique<pieces_t>();
		p->af = Figure();
		p->head = Box("Head", axVec3(4, 4, 4), axVec3(0, 0, 50));
		p->torso = Box("torso", axVec3(4, 4, 4), axVec3(0, 0, 40));
		p->af->AddBody(p->head);
		p->af->AddBody(p->torso);
		// Differs from "Head" in case only: names are matched without regard to case, as "NECK"
		// shows for constraints and the lookup of "HEAD" further down for bodies.
		p->same.reset(Box("head", axVec3(4, 4, 4), axVec3(0, 0, 0)));
		p->stranger.reset(Box("stranger", axVec3(4, 4, 4), axVec3(0, 0, 0)));
		// Made without Box, so it has a name but no clip model.
		p->shapeless = std::make_unique<axAFBody>();
		p->shapeless->name = "ghost";
		p->neck = new axAFConstraint_BallAndSocketJoint("neck", p->head, p->torso);
		p->af->AddConstraint(p->neck);
		p->twin.reset(new axAFConstraint_BallAndSocketJoint("NECK", p->head, p->torso));
		// Only the first body is required. A null second body is accepted and ties the first to
		// the world, as TreeRules does.
		p->noBody.reset(new axAFConstraint_BallAndSocketJoint("nobody", nullptr, p->torso));
		p->foreign1.reset(new axAFConstraint_BallAndSocketJoint("f1", p->stranger.get(), p->torso));
		p->foreign2.reset(new axAFConstraint_BallAndSocketJoint("f2", p->head, p->stranger.get()));
		p->self.reset(new axAFConstraint_BallAndSocketJoint("self", p->head, p->head));
		// Runs when the game error drops the room. The loose constraints point at head and torso,
		// so p goes before the figures that hold those bodies.
		levelSession.levelOwned = [&] {
			p.reset();
			figures.clear();
		};
	};
	struct Case {
		std::function<void(pieces_t &)> call;
		// Compared letter for letter, including the newline that some of the texts end with.
		const char *error;
	} cases[] = {
		{ [](pieces_t &p) { p.af->AddBody(p.shapeless.get()); }, "axPhysics_AF::AddBody: body 'ghost' has no clip model." },
		{ [](pieces_t &p) { p.af->AddBody(p.head); }, "axPhysics_AF::AddBody: body 'Head' added twice." },
		{ [](pieces_t &p) { p.af->AddBody(p.same.get()); },
			"axPhysics_AF::AddBody: a body with the name 'head' already exists." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.neck); }, "axPhysics_AF::AddConstraint: constraint 'neck' added twice." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.twin.get()); },
			"axPhysics_AF::AddConstraint: a constraint with the name 'NECK' already exists." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.noBody.get()); },
			"axPhysics_AF::AddConstraint: body1 == NULL on constraint 'nobody'." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.foreign1.get()); },
			"axPhysics_AF::AddConstraint: body1 of constraint 'f1' is not part of the articulated figure." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.foreign2.get()); },
			"axPhysics_AF::AddConstraint: body2 of constraint 'f2' is not part of the articulated figure." },
		{ [](pieces_t &p) { p.af->AddConstraint(p.self.get()); },
			"axPhysics_AF::AddConstraint: body1 and body2 of constraint 'self' are the same." },
		{ [](pieces_t &p) { p.af->GetBodyId(p.stranger.get()); },
			"GetBodyId: body 'stranger' is not part of the articulated figure.\n" },
		{ [](pieces_t &p) { p.af->GetBodyId("leg"); },
			"GetBodyId: no body with the name 'leg' is not part of the articulated figure.\n" },
		{ [](pieces_t &p) { p.af->GetConstraintId(p.self.get()); },
			"GetConstraintId: constraint 'self' is not part of the articulated figure.\n" },
		{ [](pieces_t &p) { p.af->GetConstraintId("knee"); },
			"GetConstraintId: no constraint with the name 'knee' is not part of the articulated figure.\n" },
		{ [](pieces_t &p) { p.af->GetBody(2); }, "GetBody: no body with id 2 exists\n" },
		{ [](pieces_t &p) { p.af->GetConstraint(-1); }, "GetConstraint: no constraint with id -1 exists\n" },
		{ [](pieces_t &p) { p.af->DeleteBody(5); }, "DeleteBody: no body with id 5." },
		{ [](pieces_t &p) { p.af->DeleteConstraint(1); }, "DeleteConstraint: no constraint with id 1." },
		{ [](pieces_t &p) { p.af->ForceBodyId(p.stranger.get(), 0); },
			"ForceBodyId: body 'stranger' is not part of the articulated figure.\n" },
		{ [](pieces_t &p) { p.af->ForceBodyId(p.head, 2); }, "ForceBodyId: no body with id 2 exists\n" },
		{ [](pieces_t &p) { p.af->ForceBodyId(p.torso, -1); }, "ForceBodyId: no body with id -1 exists\n" },
	};
	for (const Case &c : cases) {
		build();
		common->Clear();
		EXPECT_THROW(c.call(*p), axException) << c.error;
		// An assert rather than an expect, because back() on an empty list is undefined.
		ASSERT_FALSE(common->errors.empty()) << c.error;
		EXPECT_EQ(common->errors.back(), c.error);
		// Null proves that the error really dropped the room and ran levelOwned, and did not
		// merely throw.
		EXPECT_EQ(p, nullptr);
		// The dropped room has to be set up again before the next build, including the one after
		// the loop.
		StartAgain();
	}
	build();
	axPhysics_AF *af = p->af;
	EXPECT_EQ(af->GetNumBodies(), 2);
	EXPECT_EQ(af->GetNumConstraints(), 1);
	// GetBodyId takes a body or a name, so the cast picks the overload. A null body gives -1,
	// while a body that is not in the figure is an error.
	EXPECT_EQ(af->GetBodyId(static_cast<axAFBody *>(nullptr)), -1);
	EXPECT_EQ(af->GetBodyId("HEAD"), 0);
	EXPECT_EQ(af->GetBody("nobody"), nullptr);
	common->Clear();
	// Deleting by an unknown name only warns and carries on, unlike deleting by an unknown number,
	// which is an error in the table above.
	af->DeleteBody("leg");
	af->DeleteConstraint("knee");
	EXPECT_EQ(common->warnings,
		(std::vector<std::string>{
			"DeleteBody: no body found in the articulated figure with the name 'leg' for entity 'ragdoll' type 'axEntity'.",
			"DeleteConstraint: no constriant found in the articulated figure with the name 'knee' for entity 'ragdoll' "
			"type 'axEntity'." }));
	// Deleting a body takes its constraints and renumbers the clip models.
	af->DeleteBody("head");
	EXPECT_EQ(af->GetNumConstraints(), 0);
	// The torso had id 1 and moves to 0, and its clip model follows.
	EXPECT_EQ(af->GetBody(0)->clipModel->GetId(), 0);
}

TEST_F(AFBuildTest, TreeRules) {
	struct Case {
		const char *name;
		bool linearTime;
		bool loop;
		bool toWorld;
		bool split;
		// With three bodies, each primary constraint joins two groups into one, so trees plus
		// primaries make 3 in each row: 1 + 2, 2 + 1 and 3 + 0. A joint that closes a ring or ties
		// to the world is auxiliary. Without linear time all four constraints are auxiliary and
		// each body is its own tree, with no warning.
		int trees;
		int primary;
		int auxiliary;
		bool warning;
	} cases[] = {
		{ "chain", true, false, false, false, 1, 2, 0, false },
		{ "loop", true, true, false, false, 1, 2, 1, false },
		{ "world", true, false, true, false, 1, 2, 1, false },
		{ "two groups", true, false, false, true, 2, 1, 0, true },
		{ "no linear time", false, true, true, false, 3, 0, 4, false },
	};
	int slot = 1;
	for (const Case &c : cases) {
		// A global setting, and nothing in this test turns it back on: the last row leaves it off
		// for the mass checks after the loop.
		af_useLinearTime.SetBool(c.linearTime);
		// Each figure gets its own entity slot. The increment comes after the call, so the entity
		// of this figure is at slot - 1, where the expected warning looks up its name.
		axPhysics_AF *af = Figure(slot++);
		axAFBody *b[3];
		for (int i = 0; i < 3; i++) {
			b[i] = Box(axStr::FormatRotating("b%d", i), axVec3(4, 4, 4), axVec3(20.0f * i, 0, 100));
			af->AddBody(b[i]);
		}
		af->AddConstraint(new axAFConstraint_BallAndSocketJoint("j1", b[1], b[0]));
		// Without j2 the third body hangs on nothing and forms the second tree.
		if (!c.split) {
			af->AddConstraint(new axAFConstraint_BallAndSocketJoint("j2", b[2], b[1]));
		}
		if (c.loop) {
			af->AddConstraint(new axAFConstraint_BallAndSocketJoint("loop", b[2], b[0]));
		}
		if (c.toWorld) {
			af->AddConstraint(new axAFConstraint_BallAndSocketJoint("world", b[0], nullptr));
		}
		common->Clear();
		af->BuildTrees();
		EXPECT_EQ(af->GetTrees().Num(), c.trees) << c.name;
		EXPECT_EQ(af->GetPrimaryConstraints().Num(), c.primary) << c.name;
		EXPECT_EQ(af->GetAuxiliaryConstraints().Num(), c.auxiliary) << c.name;
		EXPECT_EQ(!common->warnings.empty(), c.warning) << c.name;
		if (c.warning) {
			EXPECT_EQ(common->warnings[0], std::string("Articulated figure has multiple separate tree structures for entity '") +
				gameLocal.entities[slot - 1]->GetName() + "' type 'axEntity'.");
		}
		// The counts alone would not tell which joint was left out of the tree; it has to be the
		// closing one, not j1 or j2.
		if (c.loop && c.linearTime) {
			EXPECT_FALSE(af->GetConstraint("loop")->fl.isPrimary);
		}
	}
	// A forced total mass: 10 and 30 become 25 and 75, the tensors grow by 2.5.
	axPhysics_AF *af = Figure(slot++);
	axAFBody *light = Box("light", axVec3(4, 4, 4), axVec3(0, 0, 100));
	axAFBody *heavy = Box("heavy", axVec3(4, 4, 4), axVec3(20, 0, 100));
	light->mass = 10.0f;
	heavy->mass = 30.0f;
	// Taken before BuildTrees, which does the scaling. The factor is 100 / (10 + 30) = 2.5, and it
	// applies to the tensor as it stands, although the mass was set by hand.
	const float inertia = light->inertiaTensor[0][0];
	af->AddBody(light);
	af->AddBody(heavy);
	af->SetForceTotalMass(100.0f);
	af->BuildTrees();
	EXPECT_FLOAT_EQ(light->mass, 25.0f);
	EXPECT_FLOAT_EQ(heavy->mass, 75.0f);
	EXPECT_FLOAT_EQ(light->inertiaTensor[0][0], 2.5f * inertia);
	EXPECT_FLOAT_EQ(af->GetTotalMass(), 100.0f);
	// Nothing to scale: no bodies, or no mass.
	axPhysics_AF *empty = Figure(slot++);
	empty->SetForceTotalMass(100.0f);
	empty->BuildTrees();
	// The total reads as the forced value even with no body to carry it.
	EXPECT_EQ(empty->GetTotalMass(), 100.0f);
	axPhysics_AF *massless = Figure(slot++);
	axAFBody *zero = Box("zero", axVec3(4, 4, 4), axVec3(0, 0, 100));
	zero->mass = 0.0f;
	massless->AddBody(zero);
	massless->SetForceTotalMass(100.0f);
	massless->BuildTrees();
	// Dividing 100 by a total of zero would give infinity, and zero times that is NaN; the mass
	// has to stay a plain zero.
	EXPECT_EQ(zero->mass, 0.0f);
}

// A deleted constraint leaves the lists of its bodies at once: a push or a
// restored state gathers contacts through them before the next step
// rebuilds the trees.
TEST_F(AFBuildTest, DeletingLeavesNoBodyHoldingWhatWentAway) {
	LoadRoom();
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(4, 4, 4), axVec3(0, 0, 100));
	axAFBody *b = Box("b", axVec3(4, 4, 4), axVec3(20, 0, 100));
	af->AddBody(a);
	af->AddBody(b);
	auto *joint = new axAFConstraint_BallAndSocketJoint("joint", b, a);
	joint->SetAnchor(axVec3(10, 0, 100));
	af->AddConstraint(joint);
	af->AddConstraint(new axAFConstraint_Fixed("weld", a, nullptr));
	// Fills the lists that the deletions must then clean. It is not called again below, so a stale
	// entry would not be hidden by a rebuild.
	af->BuildTrees();
	ASSERT_EQ(a->constraints.Num(), 2);
	af->DeleteConstraint("weld");
	ASSERT_EQ(a->constraints.Num(), 1);
	EXPECT_EQ(a->constraints[0], joint);
	// Only the sum is checked, since whether the joint is primary or auxiliary depends on
	// af_useLinearTime.
	EXPECT_EQ(af->GetPrimaryConstraints().Num() + af->GetAuxiliaryConstraints().Num(), 1);
	// No result is checked: the call walks the constraint lists and must not meet the deleted
	// weld.
	af->EvaluateContacts();
	// Deleting a body takes its joint from the other body too.
	af->DeleteBody("b");
	EXPECT_EQ(a->constraints.Num(), 0);
	EXPECT_EQ(af->GetPrimaryConstraints().Num() + af->GetAuxiliaryConstraints().Num(), 0);
	af->EvaluateContacts();
}

TEST_F(AFBuildTest, SortingAndIdentifiers) {
	axPhysics_AF *af = Figure();
	axAFBody *child = Box("child", axVec3(4, 4, 4), axVec3(0, 0, 100));
	axAFBody *root = Box("root", axVec3(4, 4, 4), axVec3(20, 0, 100));
	af->AddBody(child);
	af->AddBody(root);
	af->AddConstraint(new axAFConstraint_BallAndSocketJoint("j", child, root));
	af->BuildTrees();
	// Needs af_useLinearTime on; without it the two bodies would be two trees.
	ASSERT_EQ(af->GetTrees().Num(), 1);
	// Root was added second but comes first: a joint's second body is the parent, and parents
	// stand before their children.
	EXPECT_EQ(af->GetTrees()[0]->bodies[0], root);
	EXPECT_EQ(af->GetTrees()[0]->bodies[1], child);
	// ForceBodyId swaps the entries only.
	af->ForceBodyId(root, 0);
	EXPECT_EQ(af->GetBody(0), root);
	// Root was added second, so its clip model had id 1 and keeps it, although the body now stands
	// at entry 0.
	EXPECT_EQ(root->clipModel->GetId(), 1);
	// The physics interface answers identifiers out of range with its defaults.
	EXPECT_EQ(af->GetClipModel(7), nullptr);
	EXPECT_EQ(af->GetOrigin(-3), axVec3(0, 0, 0));
	EXPECT_TRUE(af->GetAxis(9).IsIdentity());
	EXPECT_EQ(af->GetLinearVelocity(9), axVec3(0, 0, 0));
	// An inverse mass of zero reads as a body that cannot be pushed.
	EXPECT_EQ(af->GetImpactInfo(9, axVec3(1, 2, 3)).invMass, 0.0f);
	// Velocity for an unknown id is dropped, not passed on to another body.
	af->SetLinearVelocity(axVec3(1, 0, 0), 9);
	EXPECT_EQ(af->GetLinearVelocity(0), axVec3(0, 0, 0));
	// For mass and contents, -1 means the whole figure: the total mass, and the contents bits of
	// all bodies combined.
	EXPECT_EQ(af->GetMass(-1), af->GetTotalMass());
	EXPECT_EQ(af->GetContents(-1), child->clipModel->GetContents() | root->clipModel->GetContents());
	EXPECT_EQ(Figure(2, "empty")->GetContents(-1), 0);
	// SetMass: in range it marks the figure changed only.
	const float mass = child->mass;
	// Entry 1 is the child since ForceBodyId moved root to 0. Its mass stays as it was.
	af->SetMass(100.0f, 1);
	EXPECT_EQ(child->mass, mass);
	// With -1 the value becomes the total for the whole figure, and the next BuildTrees scales the
	// bodies to it.
	af->SetMass(100.0f, -1);
	af->BuildTrees();
	EXPECT_FLOAT_EQ(af->GetMass(-1), 100.0f);
}

}
