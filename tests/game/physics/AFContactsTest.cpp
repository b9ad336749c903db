// The contacts a figure's bodies gather with the world each step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/AFConstraint_Contact.h"
#include "tests/game/physics/AFTest.h"

namespace {

class AFContactsTest : public axAFTest {
protected:
	void SetUp() override {
		axAFTest::SetUp();
		LoadRoom();
	}
	// The contact constraints of a lone box of the half size at the origin,
	// turned by the axis and moving along the velocity, the figure of a new
	// entity in the slot.
	std::vector<const axAFConstraint_Contact *> ContactsOfBox(int slot, const axVec3 &half, const axVec3 &origin,
		const axMat3 &axis, const axVec3 &velocity) {
		af = Figure(slot);
		axAFBody *box = Box("box", half, origin);
		box->current->axis = axis;
		*box->next = *box->current;
		af->AddBody(box);
		af->BuildTrees();
		box->current->spatialVelocity = axVec6(velocity.x, velocity.y, velocity.z, 0.0f, 0.0f, 0.0f);
		af->EvaluateContacts();
		af->SetupContactConstraints();
		axAFConstraint_Contact *list[16];
		const int num = af->GetBodyContactConstraints(0, list, 16);
		return std::vector<const axAFConstraint_Contact *>(list, list + num);
	}
	axPhysics_AF *af = nullptr;
};

// Contacts within 2 units of each other count as one only when they push
// the same way, and the one kept is the nearest. A thin bar lying in the
// corner of the floor and a wall, turned so that one of its edges rests on
// the floor and the next against the wall a unit and a bit away, is held by
// both; a small cube on the floor keeps one of its four corners; tilted,
// the corner it keeps is the one that touches.
TEST_F(AFContactsTest, NearContactsCountAsOneOnlyWhenTheyPushTheSameWay) {
	const float r = 0.6f * std::sqrt(2.0f);
	const struct {
		axVec3 half, origin;
		axMat3 axis;
		std::vector<axVec3> normals;
	} cases[] = {
		{ axVec3(0.6f, 4, 0.6f), axVec3(-256 + r, 100, r), axRotation(axVec3::origin, axVec3(0, 1, 0), 45.0f).ToMat3(),
			{ axVec3(1, 0, 0), axVec3(1, 0, 0), axVec3(0, 0, 1), axVec3(0, 0, 1) } },
		{ axVec3(0.5f, 0.5f, 0.5f), axVec3(100, 100, 0.9f), axMat3::identity, { axVec3(0, 0, 1) } },
		{ axVec3(0.5f, 0.5f, 0.5f), axVec3(100, 100, 1.2f), axRotation(axVec3::origin, axVec3(1, 1, 0), 20.0f).ToMat3(),
			{ axVec3(0, 0, 1) } },
	};
	int slot = 1;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.origin.ToString(2));
		const std::vector<const axAFConstraint_Contact *> found = ContactsOfBox(slot++, c.half, c.origin, c.axis,
			axVec3(-50, 0, -50));
		std::vector<axVec3> normals;
		for (const axAFConstraint_Contact *k : found) {
			normals.push_back(k->GetContact().normal);
			for (const axAFConstraint_Contact *other : found) {
				if (other != k && other->GetContact().normal * k->GetContact().normal > 0.9f) {
					EXPECT_GE((other->GetContact().point - k->GetContact().point).LengthSqr(), 4.0f);
				}
			}
		}
		std::sort(normals.begin(), normals.end(), [](const axVec3 &a, const axVec3 &b) { return a.z < b.z; });
		ASSERT_EQ(normals.size(), c.normals.size());
		for (size_t i = 0; i < normals.size(); i++) {
			EXPECT_TRUE(normals[i].Compare(c.normals[i], 0.001f)) << normals[i].ToString(2);
		}
		if (found.size() == 1) {
			// The lowest corner's contact, which lets it close no more than its gap.
			float lowest = 1e9f;
			for (int i = 0; i < 8; i++) {
				const axVec3 corner(i & 1 ? c.half.x : -c.half.x, i & 2 ? c.half.y : -c.half.y, i & 4 ? c.half.z : -c.half.z);
				lowest = std::min(lowest, (c.origin + corner * c.axis).z);
			}
			ASSERT_GT(lowest, 0.3f);
			EXPECT_NEAR(found[0]->GetContact().point.z, 0.25f, 0.01f);
			EXPECT_NEAR(found[0]->GetApproachSpeed() * af->GetState().lastTimeStep, lowest - 0.25f, 0.01f);
		}
	}
}

}
