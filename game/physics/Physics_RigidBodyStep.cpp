// The rigid body's simulation step: integration, the collision along the
// move and its impulse, contacts, the rest test, contact friction and the
// drop to the floor.
#include "game/physics/Physics_RigidBody.h"

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_Static.h"
#include "lib/geometry/Winding.h"

namespace {

// Advances a rigid body by one time step. Evaluate leads: a bound body is simply placed by its
// master, a resting one is skipped, one told to drop is swept down, and a free one is integrated,
// swept from its old pose to the new, and stopped at the first hit. A hit changes the momenta
// through an impulse, and after relinking, the contacts decide whether the body rests or is slowed
// by friction. The order matters, because contacts are gathered from the linked pose and the rest
// test reads those contacts. What the integrator works on is not quite the body's own state: it
// uses the centre of mass and a transposed orientation.
const float STOP_SPEED = 10.0f;
const float CONTACT_EPSILON = 0.25f;
const int MAX_CONTACTS = 10;

// The matrix times the column vector.
axVec3 MulColumn(const axMat3 &m, const axVec3 &v) {
	// Each row is dotted with the vector. The form `v * m`, used for positions, multiplies from
	// the other side and gives the transpose's result.
	return axVec3(m[0] * v, m[1] * v, m[2] * v);
}

}

// Called back by the integrator with the state as Integrate packed it: 0 to 2 centre of mass, 3 to
// 11 transposed orientation, 12 to 14 linear and 15 to 17 angular momentum. The derivatives go out
// in the same layout.
void axPhysics_RigidBody::ComputeDerivatives(const float, const void *userData, const float *state, float *derivatives) {
	const axPhysics_RigidBody *p = static_cast<const axPhysics_RigidBody *>(userData);
	const axMat3 S(axVec3(state[3], state[4], state[5]), axVec3(state[6], state[7], state[8]),
		axVec3(state[9], state[10], state[11]));
	const axVec3 P(state[12], state[13], state[14]);
	const axVec3 L(state[15], state[16], state[17]);
	// S is the orientation transposed: its world inverse inertia is the body's own.
	const axMat3 worldInverseInertia = p->WorldInverseInertia(S.Transpose());
	const axVec3 w = MulColumn(worldInverseInertia, L);
	// This matrix times a vector is the cross product of w with it, so `skew * S` gives the rate
	// at which the body's axes, the columns of S, turn.
	const axMat3 skew(axVec3(0.0f, -w.z, w.y), axVec3(w.z, 0.0f, -w.x), axVec3(-w.y, w.x, 0.0f));
	const axMat3 rate = skew * S;
	const axVec3 velocity = P * p->inverseMass;
	// Friction here is drag in proportion to momentum: 0.6 on a momentum of 100 takes it off at 60
	// a second. Gravity is absent because Integrate adds it afterwards.
	const axVec3 force = p->current.externalForce - p->linearFriction * P;
	const axVec3 torque = p->current.externalTorque - p->angularFriction * L;
	for (int i = 0; i < 3; i++) {
		derivatives[i] = velocity[i];
		derivatives[3 + i] = rate[0][i];
		derivatives[6 + i] = rate[1][i];
		derivatives[9 + i] = rate[2][i];
		derivatives[12 + i] = force[i];
		derivatives[15 + i] = torque[i];
	}
}

void axPhysics_RigidBody::Integrate(float deltaTime, axRigidBodyState &next) {
	// The state integrated: the centre of mass, the orientation's transpose
	// and the momenta, laid out as the body's own 18 floats.
	float start[18];
	// A free body turns about its centre of mass, so that is the point to integrate; the origin is
	// found again at the end.
	const axVec3 centre = WorldCenterOfMass();
	const axMat3 &O = current.orientation;
	for (int i = 0; i < 3; i++) {
		start[i] = centre[i];
		start[3 + i] = O[i][0];
		start[6 + i] = O[i][1];
		start[9 + i] = O[i][2];
		start[12 + i] = current.linearMomentum[i];
		start[15 + i] = current.angularMomentum[i];
	}
	// Writes 18 floats from position onward, through orientation and both momenta. The other
	// fields of `next` stay unset and must not be read.
	integrator->Evaluate(start, &next.position.x, 0.0f, deltaTime);
	axMat3 &o = next.orientation;
	// A straight step along the turning rate stretches the axes and skews them: (1, 0, 0) moved to
	// (1, 0.1, 0) is about 1.005 long. Row 0 keeps its direction, row 2 is made square to rows 0
	// and 1, and row 1 is rebuilt from those two, so the matrix is a pure rotation again.
	o[0].Normalize();
	o[2] = o[0].Cross(o[1]);
	o[2].Normalize();
	o[1] = o[2].Cross(o[0]);
	o[1].Normalize();
	// Added after the position was integrated, so gravity gained in this step first moves the body
	// in the next one.
	next.linearMomentum += deltaTime * mass * gravityVector;
	// The transpose has to be undone before the next line, which uses the orientation to get from
	// the centre of mass back to the origin.
	next.orientation.TransposeSelf();
	next.position = next.position - centerOfMass * next.orientation;
}

bool axPhysics_RigidBody::CheckForCollisions(
	float, axRigidBodyState &next, axTraceResult &collision, clipGathering_t &near) {
	// The turn from the old orientation to the new one, made about the body's origin, because the
	// sweep starts from the old pose.
	axRotation rotation = (current.orientation.Transpose() * next.orientation).ToRotation();
	rotation.SetOrigin(current.position);
	if (!gameLocal.clip.Motion(collision, current.position, next.position, rotation, clipModel, current.orientation,
			clipMask, self, &near, false, TouchesWorld())) {
		return false;
	}
	// After a hit the pose is where the sweep stopped, and the momenta go back to those at the
	// start of the step: the gravity, drag and forces just integrated are dropped, and the
	// collision impulse works on the speed before them.
	next.position = collision.endpos;
	next.orientation = collision.endAxis;
	next.linearMomentum = current.linearMomentum;
	next.angularMomentum = current.angularMomentum;
	return true;
}

float axPhysics_RigidBody::ImpulseNumerator(float normalVelocity) const {
	// The speed is negative when approaching. With bouncyness 0.6 an approach of -100 gives 160,
	// enough to stop the body and send it back at 60. Anything slower than 10 gives a flat 10, so
	// a weak touch still pushes the surfaces apart.
	return normalVelocity > -STOP_SPEED ? STOP_SPEED : -(1.0f + bouncyness) * normalVelocity;
}

bool axPhysics_RigidBody::CollisionImpulse(const axTraceResult &collision, axVec3 &impulse) {
	axImpactInfo info;
	// If the entity slot is empty, the zeros stand for a still obstacle of infinite mass, since an
	// inverse mass of 0 adds nothing to the denominator.
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	if (axEntity *ent = gameLocal.entities[collision.c.entityNum]) {
		info = ent->GetImpactInfo(self, collision.c.clipIdentifier, collision.c.point);
	}
	const axVec3 &n = collision.c.normal;
	const axVec3 r = collision.c.point - WorldCenterOfMass();
	const axMat3 w = WorldInverseInertia();
	// The speed at the point of contact relative to the other entity, taken before the impulse;
	// the owner's callback is given this value.
	const axVec3 velocity =
		inverseMass * current.linearMomentum + MulColumn(w, current.angularMomentum).Cross(r) - info.velocity;
	const float vn = velocity * n;
	const float numerator = ImpulseNumerator(vn);
	// How much the speed along the normal changes for one unit of impulse, spin included. For a
	// central hit on the world at mass 2 it is 0.5: an approach of -100 gives 160 / 0.5 = 320, and
	// the momentum goes from -200 to 120, a speed of 60.
	float denominator = inverseMass + (MulColumn(w, r.Cross(n)).Cross(r)) * n;
	if (info.invMass != 0.0f) {
		denominator += info.invMass +
					   (MulColumn(info.invInertiaTensor, info.position.Cross(n)).Cross(info.position)) * n;
	}
	impulse = (numerator / denominator) * n;
	current.linearMomentum += impulse;
	current.angularMomentum += r.Cross(impulse);
	// A body that could hardly move before the hit loses half its momentum, which calms one that
	// is wedged or jittering against a surface.
	if (collision.fraction < 0.0001f) {
		current.linearMomentum *= 0.5f;
		current.angularMomentum *= 0.5f;
	}
	// True from the owner tells Evaluate to stop the body. The struck entity has not been pushed
	// yet; Evaluate does that with the negated impulse.
	return self->Collide(collision, velocity);
}

bool axPhysics_RigidBody::EvaluateContacts() {
	// Outside a step there is no gathering to reuse, so the query searches for itself.
	return GatherContacts(nullptr);
}

bool axPhysics_RigidBody::TouchesWorld() const {
	for (int i = 0; i < contacts.Num(); i++) {
		if (contacts[i].entityNum == ENTITYNUM_WORLD) {
			return true;
		}
	}
	return false;
}

bool axPhysics_RigidBody::GatherContacts(const clipGathering_t *near) {
	// Must be asked before the contacts are cleared, as it looks through the old ones.
	const bool worldNear = TouchesWorld();
	ClearContacts();
	// Makes room for the query to write through the address of the first element; the list is cut
	// to the number found afterwards.
	contacts.SetNum(MAX_CONTACTS, false);
	// One step's worth of gravity is added, so a body with no momentum still looks for contacts
	// below itself.
	axVec3 linear = current.linearMomentum + current.lastTimeStep * gravityVector * mass;
	linear.Normalize();
	axVec3 angular = current.angularMomentum;
	angular.Normalize();
	const axVec6 dir(linear.x, linear.y, linear.z, angular.x, angular.y, angular.z);
	const int num = gameLocal.clip.Contacts(&contacts[0], MAX_CONTACTS, clipModel->GetOrigin(), dir, CONTACT_EPSILON,
		clipModel, clipModel->GetAxis(), clipMask, self, near, worldNear);
	contacts.SetNum(num, false);
	RegisterWithContactEntities();
	return num != 0;
}

bool axPhysics_RigidBody::TestIfAtRest() const {
	if (current.atRest >= 0) {
		return true;
	}
	// Fewer than three points cannot span an area for the body to stand on.
	if (contacts.Num() < 3) {
		return false;
	}
	axVec3 normal(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < contacts.Num(); i++) {
		normal += contacts[i].normal;
	}
	normal.Normalize();
	// The averaged normal must point against gravity to within about 45 degrees, as 0.7 is roughly
	// the cosine of 45.6. A body held mostly by a steep slope or a wall keeps moving.
	if (normal * gravityNormal > -0.7f) {
		return false;
	}
	const axVec3 &g = gravityNormal;
	axFixedWinding hull;
	for (int i = 0; i < contacts.Num(); i++) {
		const axVec3 &p = contacts[i].point;
		// Contact points are flattened along gravity into one plane, where their hull is the area
		// of support. Points in a line leave fewer than three corners and fail below.
		hull.ExtendConvexHull(p - (p * g) * g, g, 0.1f);
	}
	if (hull.GetNumPoints() < 3) {
		return false;
	}
	const axVec3 com = WorldCenterOfMass();
	// The body would tip over unless its centre of mass, flattened the same way, lies over that
	// area.
	if (!hull.PointInside(g, com - (com * g) * g, 0.0f)) {
		return false;
	}
	const axVec3 v = inverseMass * current.linearMomentum;
	const float gv = v * g;
	// Sliding may be up to 10 and movement along gravity up to 20 either way; beyond that the body
	// is still in motion, however well supported.
	if ((v - gv * g).Length() > STOP_SPEED || gv > 2.0f * STOP_SPEED || gv < -2.0f * STOP_SPEED) {
		return false;
	}
	const axMat3 &R = current.orientation;
	const axVec3 w = MulColumn(R * inverseInertiaTensor * R.Transpose(), current.angularMomentum);
	// The squared spin is held against 10, so the limit on the spin itself is about 3.16 radians a
	// second.
	return w.LengthSqr() <= STOP_SPEED;
}

void axPhysics_RigidBody::ContactFriction(float) {
	const axMat3 w = WorldInverseInertia();
	const axVec3 com = WorldCenterOfMass();
	// Contacts are worked through one after another, each seeing the momenta the previous one
	// left, so their order affects the result. The surface itself is taken to be still.
	for (int i = 0; i < contacts.Num(); i++) {
		const axVec3 &n = contacts[i].normal;
		const axVec3 r = contacts[i].point - com;
		const axVec3 v = inverseMass * current.linearMomentum + MulColumn(w, current.angularMomentum).Cross(r);
		const axVec3 vn = (v * n) * n;
		axVec3 f = -(v - vn);
		// Normalize returns the sliding speed and leaves the direction against the slide. The
		// impulse then removes the contactFriction share of it: at 0.5 a slide of 40 at this point
		// drops to 20, at 0 it is untouched.
		const float friction = f.Normalize();
		const float fDenominator = inverseMass + (MulColumn(w, r.Cross(f)).Cross(r)) * f;
		if (fDenominator != 0.0f) {
			const axVec3 impulse = (contactFriction * friction / fDenominator) * f;
			current.linearMomentum += impulse;
			current.angularMomentum += r.Cross(impulse);
		}
		// Movement still going into the surface is cancelled in full and without bounce, so a body
		// does not sink into what it lies on. The approach was measured before the friction
		// impulse above.
		if (vn * n < 0.0f) {
			axVec3 h = -vn;
			const float approach = h.Normalize();
			const axVec3 impulse = (approach / (inverseMass + (MulColumn(w, r.Cross(h)).Cross(r)) * h)) * h;
			current.linearMomentum += impulse;
			current.angularMomentum += r.Cross(impulse);
		}
	}
}

// Stamping the game time makes IsAtRest true and lets Evaluate return early; the entity stops
// thinking on physics until Activate undoes both.
void axPhysics_RigidBody::Rest() {
	current.atRest = gameLocal.time;
	current.linearMomentum.Zero();
	current.angularMomentum.Zero();
	self->BecomeInactive(THINK_PHYSICS);
}

bool axPhysics_RigidBody::InSolid() const {
	// The body itself is left out of the test, or it would find its own clip model.
	if (!gameLocal.clip.Contents(current.position, clipModel, current.orientation, clipMask, self)) {
		return false;
	}
	gameLocal.DWarning("rigid body in solid for entity '%s' type '%s' at (%s)", self->GetName(),
		self->GetClassname(), current.position.ToString(0));
	return true;
}

bool axPhysics_RigidBody::RestIfInSolid() {
	if (!InSolid()) {
		return false;
	}
	Rest();
	// The order to drop is given up as well, or the body would try again once woken.
	dropToFloor = false;
	return true;
}

void axPhysics_RigidBody::DropToFloorAndRest() {
	if (testSolid) {
		// Tested just once for each DropToFloor call, before the first sweep.
		testSolid = false;
		if (RestIfInSolid()) {
			return;
		}
	}
	axTraceResult tr;
	// Falls at most 128 units a step. From 300 units up it goes 128, 128 and then about 44, and a
	// further step that finds no room to move puts it to rest.
	gameLocal.clip.Translation(tr, current.position, current.position + gravityNormal * 128.0f, clipModel,
		current.orientation, clipMask, self);
	current.position = tr.endpos;
	Link();
	if (tr.fraction == 0.0f) {
		EvaluateContacts();
		// Only warns: the body is put to rest below even if it is poorly supported.
		if (!TestIfAtRest()) {
			gameLocal.DWarning("rigid body not at rest for entity '%s' type '%s' at (%s)", self->GetName(),
				self->GetClassname(), current.position.ToString(0));
		}
	} else if (IsOutsideWorldBounds()) {
		gameLocal.Warning("rigid body outside world bounds for entity '%s' type '%s' at (%s)", self->GetName(),
			self->GetClassname(), current.position.ToString(0));
	} else {
		// The drop is still under way: dropToFloor stays set, and the next step sweeps on from
		// here.
		return;
	}
	Rest();
	dropToFloor = false;
}

void axPhysics_RigidBody::DebugDraw() const {
	// Every step asks: the local player is looked up only for a drawing.
	if (!rb_showBodies.GetBool() && !rb_showActive.GetBool() && !rb_showMass.GetBool() && !rb_showInertia.GetBool() &&
		!rb_showVelocity.GetBool()) {
		return;
	}
	const axPlayer *player = gameLocal.GetLocalPlayer();
	if (rb_showBodies.GetBool() || (rb_showActive.GetBool() && current.atRest < 0)) {
		// Without a local player the models are still drawn, as seen from the world origin; the
		// text figures below need the player's view angles and are left out.
		const axVec3 view = player ? player->GetPhysics()->GetOrigin() : axVec3::origin;
		collisionModelManager->DrawModel(clipModel->Handle(), clipModel->GetOrigin(), clipModel->GetAxis(), view, 0.0f);
	}
	if (player && gameLocal.gameRenderWorld && (rb_showMass.GetBool() || rb_showInertia.GetBool())) {
		// The figures face the local player and float over the body, the
		// tensor three lines below the mass so both read at once.
		const axMat3 viewAxis = player->GetViewAngles().ToMat3();
		const axVec4 cyan(0.0f, 1.0f, 1.0f, 1.0f);
		if (rb_showMass.GetBool()) {
			gameLocal.gameRenderWorld->DebugText(axStr::FormatRotating("\n%1.2f", mass), current.position, 0.08f,
				cyan, viewAxis, 1, 0, false);
		}
		if (rb_showInertia.GetBool()) {
			const axMat3 &I = inertiaTensor;
			gameLocal.gameRenderWorld->DebugText(
				axStr::FormatRotating("\n\n\n( %.1f %.1f %.1f )\n( %.1f %.1f %.1f )\n( %.1f %.1f %.1f )", I[0].x,
					I[0].y, I[0].z, I[1].x, I[1].y, I[1].z, I[2].x, I[2].y, I[2].z),
				current.position, 0.05f, cyan, viewAxis, 1, 0, false);
		}
	}
	if (rb_showVelocity.GetBool()) {
		DebugDrawVelocity(clipModel->GetId(), 0.1f, 4.0f);
	}
}

bool axPhysics_RigidBody::Evaluate(int timeStepMSec, int) {
	const float timeStep = timeStepMSec * 0.001f;
	current.lastTimeStep = timeStep;

	// A bound body is not integrated or tested for collisions; its pose is its local pose carried
	// through the master's.
	if (hasMaster) {
		const axVec3 oldPosition = current.position;
		const axMat3 oldOrientation = current.orientation;
		const axMasterTransform master = axStaticPhysics::MasterPosition(self);
		current.position = master.ToWorld(current.localOrigin);
		current.orientation = isOrientated ? current.localAxis * master.axis : current.localAxis;
		Link();
		// A step of no time places the body and keeps its momenta.
		if (timeStep > 0.0f) {
			// Momentum is worked out from the distance covered, so velocity queries are right
			// while bound and the body keeps that speed when released. Moving 4 units in 0.016 s
			// at mass 2 gives 2 * 250 = 500.
			current.linearMomentum = mass * ((current.position - oldPosition) / timeStep);
			current.angularMomentum =
				((current.orientation * oldOrientation.Transpose()).ToAngularVelocity() / timeStep) * inertiaTensor;
		}
		current.externalForce.Zero();
		current.externalTorque.Zero();
		return current.position != oldPosition || current.orientation != oldOrientation;
	}
	if (current.atRest >= 0 || timeStep <= 0.0f) {
		DebugDraw();
		return false;
	}
	if (dropToFloor) {
		DropToFloorAndRest();
		current.externalForce.Zero();
		current.externalTorque.Zero();
		return true;
	}

	// The step's own queries pass its clip model by, so it stays where it
	// was linked until the owner hears of a collision: a body stepping
	// inside its leaves then keeps its links.
	// Only the integrated part of the next state is worked out and taken
	// on: the rest stays the current one's.
	axRigidBodyState next;
	Integrate(timeStep, next);
	axTraceResult collision;
	clipGathering_t near;
	const bool collided = CheckForCollisions(timeStep, next, collision, near);
	if (collided) {
		// What the owner's collision callback asks meets the world without
		// it; the gathering, which left it out, holds on.
		const bool held = gameLocal.clip.Holds(near);
		clipModel->UnlinkForRelink();
		if (held) {
			gameLocal.clip.Renew(near, nullptr);
		}
	}
	// Stopped where it started: inside solid, the impulses and friction of
	// contacts all round would only feed it speed it can never use. The
	// owner still hears of what holds it, so a projectile bursts there.
	if (collided && collision.fraction == 0.0f && InSolid()) {
		axVec3 impulse;
		// Run for the owner's callback; Rest then wipes the momentum this adds, and the impulse is
		// not passed on to the other entity.
		CollisionImpulse(collision, impulse);
		Rest();
		// The model was unlinked for the callback, so it has to be put back before leaving.
		Link();
		return false;
	}
	// Pose and momenta are taken on before the impulse, which measures its arm from the centre of
	// mass at the place of impact and adds to the current momenta.
	current.position = next.position;
	current.orientation = next.orientation;
	current.linearMomentum = next.linearMomentum;
	current.angularMomentum = next.angularMomentum;
	axVec3 impulse(0.0f, 0.0f, 0.0f);
	if (collided && CollisionImpulse(collision, impulse)) {
		// Only stamps the time here. TestIfAtRest answers true at once for a stamped body, so the
		// Rest call below finishes the job unless noContact skips it.
		current.atRest = gameLocal.time;
	}
	// The body's own link leaves what the motion gathered good: its
	// contact query passes it.
	const bool gathered = gameLocal.clip.Holds(near);
	Link();
	if (gathered) {
		gameLocal.clip.Renew(near, clipModel);
	}
	DebugDraw();
	bool cameToRest = false;
	if (!noContact) {
		GatherContacts(&near);
		if (TestIfAtRest()) {
			Rest();
			cameToRest = true;
		} else {
			ContactFriction(timeStep);
		}
	}
	// A body that has just come to rest wakes no one, so a settled pile can stay asleep.
	if (current.atRest < 0) {
		WakeContactEntities();
	}
	if (collided) {
		axEntity *ent = gameLocal.entities[collision.c.entityNum];
		// The push is held back only when both sides are at rest, as an impulse could wake the
		// other again; an empty entity slot is passed over.
		if (ent && (!cameToRest || !ent->IsAtRest())) {
			ent->ApplyImpulse(self, collision.c.clipIdentifier, collision.c.point, -impulse);
		}
	}
	current.lastTimeStep = timeStep;
	// Pushes and forces count for a single step and must be given anew for the next.
	current.pushVelocity.Zero();
	current.externalForce.Zero();
	current.externalTorque.Zero();
	if (IsOutsideWorldBounds()) {
		gameLocal.Warning("rigid body moved outside world bounds for entity '%s' type '%s' at (%s)", self->GetName(),
			self->GetClassname(), current.position.ToString(0));
		// Stopped here, or it would go on falling outside the world.
		Rest();
	}
	// True even if the body came to rest in this step, since its pose may have changed on the way.
	return true;
}
