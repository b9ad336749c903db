// axForce_Drag: its damping, the grabbed point and pulling it each step.
#include "game/physics/Force_Drag.h"

#include "game/physics/ClipModel.h"
#include "game/physics/Physics.h"
#include "lib/math/Rotation.h"

// Steers one body by overwriting its velocities, so that a chosen point on it moves toward a
// target. SetPhysics picks the body and the point in body space, and each Evaluate turns and pulls
// that body about its centre of mass until RemovePhysics drops it.
CLASS_DECLARATION(axForce, axForce_Drag)
END_CLASS

void axForce_Drag::SetDamping(float newDamping) {
	// At 1 the pull in Evaluate would vanish; a refused value leaves the old damping.
	if (newDamping >= 0.0f && newDamping < 1.0f) {
		damping = newDamping;
	}
}

void axForce_Drag::SetPhysics(axPhysics *newPhysics, int newId, const axVec3 &newPoint) {
	physics = newPhysics;
	id = newId;
	point = newPoint;
}

axVec3 axForce_Drag::GetDraggedPoint() const {
	return physics->GetOrigin(id) + point * physics->GetAxis(id);
}

void axForce_Drag::Evaluate(int) {
	if (!physics) {
		return;
	}
	axVec3 centerOfMass(0.0f, 0.0f, 0.0f);
	const axClipModel *clipModel = physics->GetClipModel(id);
	if (clipModel && clipModel->IsTraceModel()) {
		float mass;
		axMat3 inertiaTensor;
		clipModel->GetMassProperties(1.0f, mass, centerOfMass, inertiaTensor);
	}
	const axVec3 &origin = physics->GetOrigin(id);
	const axMat3 &axis = physics->GetAxis(id);
	const axVec3 c = origin + centerOfMass * axis;
	const axVec3 d = origin + point * axis;
	axVec3 dir1 = dragPosition - c;
	axVec3 dir2 = d - c;
	const float l1 = dir1.Normalize();
	const float l2 = dir2.Normalize();
	// With the dragged point on the centre of mass there is no direction to turn or pull by.
	if (l1 == 0.0f && l2 == 0.0f) {
		return;
	}
	const float dot = dir1 * dir2;
	// Rounding can carry the dot product of two unit vectors past 1, where the arc cosine has no
	// value.
	const float angle = dot <= -1.0f ? axMath::PI : (dot >= 1.0f ? 0.0f : axMath::ACos(dot));
	const axRotation rotation(c, dir2.Cross(dir1), angle * axMath::RAD2DEG);
	physics->SetAngularVelocity(rotation.ToAngularVelocity() / 0.016f, id);
	// With damping 0.5, l1 20 and l2 10, the pull adds 10 * 0.5 / 0.016 = 312.5 units per second.
	const axVec3 velocity = physics->GetLinearVelocity(id) * damping + dir1 * ((l1 - l2) * (1.0f - damping) / 0.016f);
	physics->SetLinearVelocity(velocity, id);
}

void axForce_Drag::RemovePhysics(const axPhysics *phys) {
	if (physics == phys) {
		physics = nullptr;
	}
}
