// Contact rows against sinking and for bouncing, the gap still left to a
// surface, and the contact friction with its optional motor.
#include "game/physics/AFConstraint_Contact.h"

#include <algorithm>
#include <cstring>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

namespace {

// The two friction tangents of a contact normal.
void Tangents(const axVec3 &n, axVec3 &t1, axVec3 &t2) {
	const float xy = n.x * n.x + n.y * n.y;
	// A normal along z has no horizontal part to turn by 90 degrees, and its inverse root would
	// have no finite value. For (0, 0, 1) the tangents are (1, 0, 0) and (0, -1, 0).
	if (xy == 0.0f) {
		t1.Set(1.0f, 0.0f, 0.0f);
	} else {
		const float g = axMath::InvSqrt(xy);
		t1.Set(-n.y * g, n.x * g, 0.0f);
	}
	t2 = t1.Cross(n);
}

// The contact friction scaled by the figure's contact friction scale when one is set.
float ScaledContactFriction(const axPhysics_AF *phys, float friction) {
	return friction * phys->GetContactFrictionScale();
}

axVec3 Linear(const axVec6 &v) {
	return axVec3(v[0], v[1], v[2]);
}
axVec3 Angular(const axVec6 &v) {
	return axVec3(v[3], v[4], v[5]);
}

}

axAFConstraint_Contact::axAFConstraint_Contact() : approachSpeed(0.0f), frictionConstraint(nullptr) {
	kind = CONSTRAINT_CONTACT;
	name = "contact";
	SetRowCount(1);
	std::memset(static_cast<void *>(&contact), 0, sizeof(contact));
}

axAFConstraint_Contact::~axAFConstraint_Contact() {
	delete frictionConstraint;
}

// Builds the single row along the normal from the bodies' current poses and velocities. The
// constraint's physics must be set beforehand, since the last time step is read from it.
void axAFConstraint_Contact::Setup(axAFBody *b1, axAFBody *b2, const axContactInfo &c, float gap) {
	body1 = b1;
	body2 = b2;
	contact = c;
	const axVec3 &n = c.normal;
	const axVec3 r1 = c.point - body1->current->origin;
	// The row measures the speed of the contact point along the normal, so v below is negative
	// while the bodies approach each other.
	axAFMath::SetRow(jacobian1, 0, n, r1.Cross(n));
	const axVec6 &v1 = body1->current->spatialVelocity;
	float v = 0.0f;
	for (int i = 0; i < 6; i++) {
		v += jacobian1[0][i] * v1[i];
	}
	if (body2) {
		const axVec3 r2 = c.point - body2->current->origin;
		axAFMath::SetRow(jacobian2, 0, -n, -r2.Cross(n));
		const axVec6 &v2 = body2->current->spatialVelocity;
		for (int i = 0; i < 6; i++) {
			v += jacobian2[0][i] * v2[i];
		}
		bias2[0] = 0.0f;
	}
	// A feature still short of the surface may close the gap within the
	// step; holding it where it is would leave the body hanging above the
	// surface, on a contact it only finds again every other step. It bounces
	// once it touches.
	const float timeStep = physics->GetState().lastTimeStep;
	// The speed that uses up the gap in one step: a gap of 0.1 and a step of 0.02 allow 5 units a
	// second. Without a gap or a past step it is 0, and the bounce rule applies.
	approachSpeed = gap > 0.0f && timeStep > 0.0f ? gap / timeStep : 0.0f;
	if (approachSpeed > 0.0f) {
		bias1[0] = approachSpeed;
	} else {
		// A negative bias asks for a speed away from the surface: an approach at -10 with
		// bouncyness 0.3 gives -3, so the body leaves at 3. Approaches of 2 or slower get no
		// bounce, which lets a body come to rest.
		bias1[0] = body1->bouncyness > 0.0f && v < -2.0f ? v * body1->bouncyness : 0.0f;
	}
	rowEpsilon[0] = 1e-6f;
	// The contact can push the bodies apart but not pull them together.
	lowerBound[0] = 0.0f;
	upperBound[0] = axMath::INFINITY_VALUE;
	boxConstraint = nullptr;
	boxIndex[0] = -1;
}

// Uses the lower contact friction of the two bodies, then either adds friction rows to the figure
// or changes body1's velocity at once, as af_useImpulseFriction decides.
void axAFConstraint_Contact::ApplyFriction(float invTimeStep) {
	float friction = body1->contactFriction;
	if (body2 && body2->contactFriction < friction) {
		friction = body2->contactFriction;
	}
	friction = ScaledContactFriction(physics, friction);
	// Written as a negation so that NaN ends here as well as zero and negative friction.
	if (!(friction > 0.0f)) {
		return;
	}
	if (!af_useImpulseFriction.GetBool()) {
		if (!frictionConstraint) {
			frictionConstraint = new axAFConstraint_ContactFriction;
		}
		frictionConstraint->contactConstraint = this;
		frictionConstraint->body1 = body1;
		frictionConstraint->body2 = body2;
		frictionConstraint->Add(physics, invTimeStep);
		return;
	}
	const axVec3 r = contact.point - body1->current->origin;
	axVec6 &vel = body1->current->spatialVelocity;
	const axVec3 v = Linear(vel) + Angular(vel).Cross(r);
	// Taking away the part along the normal leaves the sliding velocity, which the impulse
	// opposes.
	const axVec3 t = v - contact.normal * (contact.normal * v);
	axVec3 dir = -t;
	const float speed = dir.Normalize();
	const axMat3 invInertia = body1->WorldInverseInertia();
	// This is the change in the point's speed along dir for a unit impulse, from both translation
	// and rotation. With 0.5 and 0.3 for these, a slide of 8 and friction 0.5, the impulse is 0.5
	// * 8 / 0.8 = 5, which takes away 4, half the slide.
	const float denominator = body1->inverseMass + dir * (r.Cross(dir) * invInertia).Cross(r);
	const float magnitude = friction * speed / denominator;
	const axVec3 impulse = magnitude * dir;
	const axVec6 impulse6(impulse.x, impulse.y, impulse.z, 0.0f, 0.0f, 0.0f);
	axVec6 angularImpulse = impulse6;
	const axVec3 torque = r.Cross(impulse);
	angularImpulse[3] = torque.x;
	angularImpulse[4] = torque.y;
	angularImpulse[5] = torque.z;
	float dv[6];
	// Relies on inverseMassMatrix, so UpdateSpatialInertia must have run for the current axis.
	body1->InverseMassMultiply(dv, angularImpulse.ToFloatPtr());
	for (int i = 0; i < 6; i++) {
		vel[i] += dv[i];
	}
}

void axAFConstraint_Contact::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
	axVec3 t1, t2;
	Tangents(contact.normal, t1, t2);
	world->DebugLine(white, contact.point, contact.point + 6.0f * contact.normal, 0, true);
	world->DebugLine(white, contact.point - 2.0f * t1, contact.point + 2.0f * t1, 0, true);
	world->DebugLine(white, contact.point - 2.0f * t2, contact.point + 2.0f * t2, 0, true);
}

axAFConstraint_ContactFriction::axAFConstraint_ContactFriction() : contactConstraint(nullptr) {
	kind = CONSTRAINT_FRICTION;
	name = "contactFriction";
	SetRowCount(2);
}

bool axAFConstraint_ContactFriction::Add(axPhysics_AF *phys, float invTimeStep) {
	(void)invTimeStep;
	physics = phys;
	float friction = ScaledContactFriction(phys, body1->contactFriction);
	const axContactInfo &c = contactConstraint->GetContact();
	const axVec3 &n = c.normal;
	const axVec3 r1 = c.point - body1->current->origin;
	const axVec3 r2 = body2 ? c.point - body2->current->origin : axVec3::origin;
	axVec3 dirs[2];
	int rows;
	axVec3 f;
	// A preferred direction gives one row, with friction along that line alone; otherwise two
	// tangents cover the contact plane.
	if (body1->GetFrictionDirection(f)) {
		f *= 1.0f - n * f;
		f.Normalize();
		dirs[0] = f;
		rows = 1;
	} else {
		Tangents(n, dirs[0], dirs[1]);
		rows = 2;
		if (body2) {
			friction = std::min(friction, body2->contactFriction);
		}
	}
	axVec3 m;
	const bool motor = body1->GetContactMotorDirection(m) && body1->contactMotorForce > 0.0f;
	// The count runs from one to three and can differ between steps, so the rows are sized anew,
	// which also clears old entries and biases.
	SetRowCount(rows + (motor ? 1 : 0));
	for (int i = 0; i < rows; i++) {
		axAFMath::SetRow(jacobian1, i, dirs[i], r1.Cross(dirs[i]));
		if (body2) {
			axAFMath::SetRow(jacobian2, i, -dirs[i], -r2.Cross(dirs[i]));
		}
		// These bounds are coefficients, not forces: boxIndex 0 ties them to row 0 of the contact
		// set as boxConstraint. Friction 0.6 under a normal force of 100 allows -60 to 60.
		lowerBound[i] = -friction;
		upperBound[i] = friction;
		boxIndex[i] = 0;
	}
	boxConstraint = contactConstraint;
	if (motor) {
		m *= 1.0f - n * m;
		m.Normalize();
		axAFMath::SetRow(jacobian1, rows, -m, r1.Cross(-m));
		if (body2) {
			axAFMath::SetRow(jacobian2, rows, -m, r2.Cross(-m));
		}
		// The row of body1 points along -m, so a positive bias drives the body along m at the
		// motor's velocity.
		bias1[rows] = body1->contactMotorVelocity;
		lowerBound[rows] = -body1->contactMotorForce;
		upperBound[rows] = body1->contactMotorForce;
		// The motor's bounds are plain forces and do not scale with the contact's normal force,
		// hence no box row.
		boxIndex[rows] = -1;
	}
	AddToFrame(phys);
	return true;
}
