// axForce_Spring: its constants, its two end points and the force it puts
// on both bodies each step.
#include "game/physics/Force_Spring.h"

#include "game/physics/Physics.h"

// Ties two points together with a force that depends on their distance. InitSpring sets the
// constants and SetPosition the ends; each Evaluate places both points in the world, measures the
// gap and adds opposite forces to whichever ends have a body.
CLASS_DECLARATION(axForce, axForce_Spring)
END_CLASS

void axForce_Spring::InitSpring(float kStretch, float kCompress, float newDamping, float newRestLength) {
	kstretch = kStretch;
	kcompress = kCompress;
	damping = newDamping;
	restLength = newRestLength;
}

void axForce_Spring::SetPosition(axPhysics *newPhysics1, int newId1, const axVec3 &newP1, axPhysics *newPhysics2,
	int newId2, const axVec3 &newP2) {
	physics1 = newPhysics1;
	id1 = newId1;
	p1 = newP1;
	physics2 = newPhysics2;
	id2 = newId2;
	p2 = newP2;
}

void axForce_Spring::Evaluate(int) {
	axVec3 pos1 = p1, pos2 = p2;
	axVec3 velocity1(0.0f, 0.0f, 0.0f), velocity2(0.0f, 0.0f, 0.0f);
	if (physics1) {
		pos1 = physics1->GetOrigin(id1) + p1 * physics1->GetAxis(id1);
		if (damping > 0.0f) {
			velocity1 = physics1->GetImpactInfo(id1, pos1).velocity;
		}
	}
	if (physics2) {
		pos2 = physics2->GetOrigin(id2) + p2 * physics2->GetAxis(id2);
		if (damping > 0.0f) {
			velocity2 = physics2->GetImpactInfo(id2, pos2).velocity;
		}
	}
	axVec3 s = pos2 - pos1;
	const float lengthSqr = s * s;
	// Two coinciding points give no direction to pull along.
	if (lengthSqr == 0.0f) {
		return;
	}
	// Needs s before it is normalized: dividing by lengthSqr projects the relative velocity onto
	// the line between the points.
	const axVec3 dampingForce = (damping * ((velocity2 - velocity1) * s) / lengthSqr) * s;
	const float length = s.Normalize();
	if (length > restLength) {
		if (kstretch > 0.0f) {
			// With kstretch 100, rest length 10 and length 13, the spring part is 3 * 3 * 100 =
			// 900.
			const axVec3 force = ((length - restLength) * (length - restLength) * kstretch) * s - dampingForce;
			if (physics1) {
				physics1->AddForce(id1, pos1, force);
			}
			if (physics2) {
				physics2->AddForce(id2, pos2, -force);
			}
		}
	} else if (kcompress > 0.0f) {
		// Squaring loses the sign of length - restLength, so the signs are swapped below to push
		// the ends apart.
		const axVec3 force = ((length - restLength) * (length - restLength) * kcompress) * s - dampingForce;
		if (physics1) {
			physics1->AddForce(id1, pos1, -force);
		}
		if (physics2) {
			physics2->AddForce(id2, pos2, force);
		}
	}
}

void axForce_Spring::RemovePhysics(const axPhysics *phys) {
	if (physics1 == phys) {
		physics1 = nullptr;
	}
	// Both ends may be on the same physics object, so this is checked as well.
	if (physics2 == phys) {
		physics2 = nullptr;
	}
}
