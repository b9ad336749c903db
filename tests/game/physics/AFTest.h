// The figure physics tests' fixture: boxes made into bodies in the box room.
#ifndef VORN3_TESTS_GAME_PHYSICS_AFTEST_H
#define VORN3_TESTS_GAME_PHYSICS_AFTEST_H

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "game/physics/AFConstraint_UniversalJoint.h"
#include "game/physics/AFMath.h"
#include "game/physics/AFTree.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics_AF.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/physics/PhysicsTest.h"

// The angle of a cosine in degrees.
inline float LimitDegrees(float cosine) {
	return axAFMath::ClampedAcos(cosine) * axMath::RAD2DEG;
}

// The height of a body's lowest vertex at its current pose.
inline float LowestPoint(const axAFBody &body) {
	const axTraceModel *trm = body.GetClipModel()->GetTraceModel();
	float lowest = axMath::INFINITY_VALUE;
	for (int i = 0; i < trm->numVerts; i++) {
		lowest = std::min(lowest, (body.current->origin + trm->verts[i] * body.current->axis).z);
	}
	return lowest;
}

// How far past its limit a joint's body axis stands, in degrees (0 within).
inline float LimitExcess(const axAFConstraint_Joint *joint) {
	const axAFBody *b1 = joint->body1;
	const axAFBody *b2 = joint->body2;
	if (const axAFConstraint_ConeLimit *cone = joint->GetConeLimit()) {
		const axVec3 a = cone->bodyAxis * b1->current->axis;
		const axVec3 c = cone->coneAxis * b2->current->axis;
		return std::max(0.0f, LimitDegrees(a * c) - LimitDegrees(cone->cosAngle));
	}
	const axAFConstraint_PyramidLimit *pyramid = joint->GetPyramidLimit();
	const axVec3 a = pyramid->bodyAxis * b1->current->axis;
	const axVec3 q1 = pyramid->pyramidBasis[0] * b2->current->axis;
	const axVec3 q2 = pyramid->pyramidBasis[1] * b2->current->axis;
	const axVec3 p = pyramid->pyramidBasis[2] * b2->current->axis;
	axVec3 in1 = a - (a * q2) * q2;
	in1.Normalize();
	axVec3 in2 = a - (a * q1) * q1;
	in2.Normalize();
	return std::max(0.0f, std::max(LimitDegrees(in1 * p) - LimitDegrees(pyramid->cosAngle[0]),
							  LimitDegrees(in2 * p) - LimitDegrees(pyramid->cosAngle[1])));
}

// Writes a constraint's record and reads it into another, which must take
// the record whole.
inline std::string SaveOf(const axAFConstraint &c) {
	return ForgedSave([&](axSaveGame &save) { c.Save(&save); });
}
inline void RestoreFrom(axAFConstraint &c, const std::string &bytes) {
	axMemoryFile file("test.sav", bytes);
	axRestoreGame restore(&file);
	restore.ReadBuildNumber();
	c.Restore(&restore);
	EXPECT_EQ(file.Tell(), file.Length());
}

// Articulated figures in the box room: boxes made into bodies, figures owned
// by the test and gone before the entities.
class axAFTest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		levelSession.levelOwned = [this] { figures.clear(); };
	}
	void TearDown() override {
		figures.clear();
		af_useSymmetry.SetString("1");
		af_useLinearTime.SetString("1");
		af_skipLimits.SetString("0");
		af_showTimings.SetString("0");
		af_skipFriction.SetString("0");
		axPhysicsTest::TearDown();
	}

	// A box body of the half sizes at the origin.
	static axAFBody *Box(const char *name, const axVec3 &half, const axVec3 &origin, float density = 0.01f) {
		axTraceModel trm;
		trm.SetupBox(axBounds(-half, half));
		axAFBody *body = new axAFBody(name, new axClipModel(trm), density);
		body->current->origin = origin;
		*body->next = *body->current;
		return body;
	}
	// An empty figure of a new entity in the slot, falling under the world's gravity.
	axPhysics_AF *Figure(int slot = 1, const char *name = "ragdoll") {
		axEntity *ent = Spawn<axEntity>(slot, name);
		figures.push_back(std::make_unique<axPhysics_AF>());
		axPhysics_AF *af = figures.back().get();
		af->SetSelf(ent);
		af->SetGravity(gameLocal.gravity);
		af->SetClipMask(CONTENTS_SOLID);
		ent->SetPhysics(af);
		return af;
	}
	// Starts the figure moving under its weight, as a woken figure does.
	static void Wake(axPhysics_AF *af) {
		af->PutToRest();
		af->Activate();
	}
	// Evaluates frames of 16 ms from the game time on.
	static void Run(axPhysics_AF *af, int frames) {
		for (int i = 0; i < frames; i++) {
			gameLocal.time += 16;
			af->Evaluate(16, gameLocal.time);
		}
	}

	// Five boxes along x at height z, joined by two ball-and-socket joints
	// (cone limits), a universal joint (pyramid limit) and a hinge (cone limit).
	axPhysics_AF *Chain(float z = 100.0f, int slot = 1) {
		axPhysics_AF *af = Figure(slot);
		const axVec3 half(8.0f, 3.0f, 3.0f);
		axAFBody *b[5];
		for (int i = 0; i < 5; i++) {
			b[i] = Box(axStr::FormatRotating("link%d", i), half, axVec3(-80.0f + 18.0f * i, 128.0f, z));
			af->AddBody(b[i]);
		}
		const axVec3 x(1, 0, 0), y(0, 1, 0), zAxis(0, 0, 1);
		auto anchor = [&](int i) { return axVec3(-80.0f + 18.0f * i + 9.0f, 128.0f, z); };
		auto *bs1 = new axAFConstraint_BallAndSocketJoint("bs1", b[1], b[0]);
		bs1->SetAnchor(anchor(0));
		bs1->SetConeLimit(x, 60.0f, x);
		af->AddConstraint(bs1);
		auto *bs2 = new axAFConstraint_BallAndSocketJoint("bs2", b[2], b[1]);
		bs2->SetAnchor(anchor(1));
		bs2->SetConeLimit(x, 40.0f, x);
		af->AddConstraint(bs2);
		auto *uj = new axAFConstraint_UniversalJoint("universal", b[3], b[2]);
		uj->SetAnchor(anchor(2));
		uj->SetShafts(x, -x);
		uj->SetPyramidLimit(x, zAxis, 50.0f, 30.0f);
		af->AddConstraint(uj);
		auto *hinge = new axAFConstraint_Hinge("hinge", b[4], b[3]);
		hinge->SetAnchor(anchor(3));
		hinge->SetAxis(y);
		hinge->SetLimit(x, 90.0f, x);
		af->AddConstraint(hinge);
		Wake(af);
		return af;
	}

	std::vector<std::unique_ptr<axPhysics_AF>> figures;
};

#endif
