// Moving a figure's bodies by their velocities, holding back approach into
// contacts, and the impulses of the collisions the step found.
#include "game/physics/Physics_AF.h"

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Contact.h"

namespace {

// Scales the three floats at v to at most length max (0 = no cap).
void CapLength(float *v, float max) {
	if (max <= 0.0f) {
		return;
	}
	const float sqr = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
	if (sqr > max * max) {
		const float s = max * axMath::InvSqrt(sqr);
		v[0] *= s;
		v[1] *= s;
		v[2] *= s;
	}
}

// Takes away the part of a body's next linear velocity that runs into the
// contact normal (sign +1) or out of it (sign -1, the other body) faster
// than the body may still approach the surface.
void RemoveApproach(axAFBody *body, const axVec3 &normal, float sign, float allowed) {
	axVec6 &v = body->next->spatialVelocity;
	const float vn = sign * (v[0] * normal.x + v[1] * normal.y + v[2] * normal.z) + allowed;
	if (vn <= 0.0f) {
		for (int i = 0; i < 3; i++) {
			v[i] -= 1.0001f * vn * sign * normal[i];
		}
	}
}

}

void axPhysics_AF::Integrate(float timeStep) {
	const float maxLinear = af_maxLinearVelocity.GetFloat() / timeStep;
	const float maxAngular = af_maxAngularVelocity.GetFloat() / timeStep;
	for (axAFBody *b : bodies) {
		b->InverseMassMultiply(b->acceleration.ToFloatPtr(), b->totalForce.ToFloatPtr());
		for (int i = 0; i < 6; i++) {
			b->next->spatialVelocity[i] = b->current->spatialVelocity[i] + timeStep * b->acceleration[i];
		}
		CapLength(b->next->spatialVelocity.ToFloatPtr(), maxLinear);
		CapLength(b->next->spatialVelocity.ToFloatPtr() + 3, maxAngular);
	}
	CorrectContactVelocities();
	// Each pass runs over every body before the next starts: a body's
	// normalisations depend one on another, the bodies' do not, and short
	// passes let the processor overlap them.
	for (axAFBody *b : bodies) {
		axAFBodyState &c = *b->current;
		axAFBodyState &n = *b->next;
		const axVec6 &v = n.spatialVelocity;
		n.origin = c.origin + timeStep * axVec3(v[0], v[1], v[2]);
		axVec3 w(v[3], v[4], v[5]);
		const float speed = w.Normalize();
		n.axis = c.axis;
		if (speed != 0.0f) {
			const axRotation rotation(axVec3::origin, w, -speed * timeStep * axMath::RAD2DEG);
			n.axis = c.axis * rotation.ToMat3();
		}
	}
	for (axAFBody *b : bodies) {
		b->next->axis[0].Normalize();
	}
	for (axAFBody *b : bodies) {
		axMat3 &axis = b->next->axis;
		axis[2] = axis[0].Cross(axis[1]);
		axis[2].Normalize();
	}
	for (axAFBody *b : bodies) {
		axMat3 &axis = b->next->axis;
		axis[1] = axis[2].Cross(axis[0]);
		axis[1].Normalize();
		axVec6 &v = b->next->spatialVelocity;
		for (int i = 0; i < 3; i++) {
			v[i] *= 1.0f - b->linearFriction;
			v[3 + i] *= 1.0f - b->angularFriction;
		}
	}
}

void axPhysics_AF::CorrectContactVelocities() {
	for (int i = 0; i < contactBodies.Num(); i++) {
		const axAFConstraint_Contact *c = contactConstraints[i];
		// Two bodies of the figure share what is left of the gap.
		const float allowed = c->body2 ? 0.5f * c->GetApproachSpeed() : c->GetApproachSpeed();
		RemoveApproach(c->body1, c->GetContact().normal, 1.0f, allowed);
		if (c->body2) {
			RemoveApproach(c->body2, c->GetContact().normal, -1.0f, allowed);
		}
	}
}

bool axPhysics_AF::ApplyCollisionImpulse(axAFBody *body, const axTraceResult &collision, float timeStep) {
	(void)timeStep;
	const int num = collision.c.entityNum;
	axEntity *ent = num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr;
	if (!ent || ent == self) {
		return false;
	}
	const axVec3 &p = collision.c.point;
	const axVec3 &normal = collision.c.normal;
	const axImpactInfo info = ent->GetImpactInfo(self, collision.c.clipIdentifier, p);
	const axAFBodyState &c = *body->current;
	const axVec3 r = p - (c.origin + body->centerOfMass * c.axis);
	const axVec6 &sv = c.spatialVelocity;
	axVec3 v = axVec3(sv[0], sv[1], sv[2]) + axVec3(sv[3], sv[4], sv[5]).Cross(r) - info.velocity;
	float vn = v * normal;
	if (vn > 0.0f) {
		vn = normal * normal;
		v = normal;
	}
	const axMat3 invInertia = body->WorldInverseInertia();
	float denominator = body->inverseMass + normal * (r.Cross(normal) * invInertia).Cross(r);
	if (info.invMass != 0.0f) {
		denominator += info.invMass + normal * (info.position.Cross(normal) * info.invInertiaTensor).Cross(info.position);
	}
	const float j = -(body->bouncyness * vn + vn) / denominator;
	ent->ApplyImpulse(self, collision.c.clipIdentifier, p, -j * normal);
	return self->Collide(collision, v);
}

bool axPhysics_AF::ApplyCollisionImpulses(float timeStep) {
	for (const AFCollision_t &collision : collisions) {
		if (ApplyCollisionImpulse(collision.body, collision.trace, timeStep)) {
			return true;
		}
	}
	return false;
}
