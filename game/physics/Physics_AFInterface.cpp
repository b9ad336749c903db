// axPhysics_AF's side of the physics interface: mass, contents, bounds,
// clipping, impulses, velocities, position and its saved state.
#include "game/physics/Physics_AF.h"

#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Clip.h"
#include "game/physics/ClipModel.h"

namespace {

// Answers the general physics interface for a figure made of many bodies. An id within the list
// picks one body; any other id means the whole figure, a neutral result or no action, depending on
// the call. A spatial velocity holds the linear part in its first three numbers and the angular
// part in the last three, and the small helpers here split and refill it. Moves of the whole
// figure end in Translate or Rotate, which carry the constraints along, wake the figure and relink
// its clip models. SetPushed measures against the poses that SaveState stored, so the save must
// come before the move.
axVec3 Linear(const axVec6 &v) {
	return axVec3(v[0], v[1], v[2]);
}
axVec3 Angular(const axVec6 &v) {
	return axVec3(v[3], v[4], v[5]);
}
void SetLinear(axVec6 &v, const axVec3 &l) {
	v[0] = l.x;
	v[1] = l.y;
	v[2] = l.z;
}
void SetAngular(axVec6 &v, const axVec3 &a) {
	v[3] = a.x;
	v[4] = a.y;
	v[5] = a.z;
}

// The velocity getters hand out references.
axVec3 linearVelocityResult, angularVelocityResult, pushedLinearResult, pushedAngularResult;
// The bounds getters do the same for the whole figure. These results are shared by all figures, so
// a returned reference holds its value only until the next such call; copy it to keep it.
axBounds boundsResult, absBoundsResult;

}

// Does nothing: the clip models used here are those the bodies carry.
void axPhysics_AF::SetClipModel(axClipModel *, int, bool, float) {}

axClipModel *axPhysics_AF::GetClipModel(int id) const {
	return id >= 0 && id < bodies.Num() ? bodies[id]->clipModel : nullptr;
}

int axPhysics_AF::GetNumClipModels() const {
	return bodies.Num();
}

void axPhysics_AF::SetMass(float mass, int id) {
	if (id < 0 || id >= bodies.Num()) {
		// Only the request is stored here; totalMass, which GetMass returns for such an id, is not
		// touched.
		forceTotalMass = mass;
	}
	changed = true;
}

float axPhysics_AF::GetMass(int id) const {
	return id >= 0 && id < bodies.Num() ? bodies[id]->mass : totalMass;
}

void axPhysics_AF::SetContents(int contents, int id) {
	if (id >= 0 && id < bodies.Num()) {
		bodies[id]->clipModel->SetContents(contents);
		return;
	}
	for (axAFBody *b : bodies) {
		b->clipModel->SetContents(contents);
	}
}

int axPhysics_AF::GetContents(int id) const {
	if (id >= 0 && id < bodies.Num()) {
		return bodies[id]->clipModel->GetContents();
	}
	// The figure's contents are the union of its bodies' bits: bodies with 1 and 4 give 5.
	int contents = 0;
	for (const axAFBody *b : bodies) {
		contents |= b->clipModel->GetContents();
	}
	return contents;
}

void axPhysics_AF::SetClipMask(int mask, int id) {
	axPhysics_Base::SetClipMask(mask, id);
}

const axBounds &axPhysics_AF::GetBounds(int id) const {
	if (id >= 0 && id < bodies.Num()) {
		return bodies[id]->clipModel->GetBounds();
	}
	if (bodies.Num() == 0) {
		boundsResult.Zero();
		return boundsResult;
	}
	// The joint bounds are in the frame of body 0. With body 0 at (10, 0, 0) and unturned, a body
	// at (10, 0, 20) has its bounds moved by (0, 0, 20) before they are added.
	const axAFBody *b0 = bodies[0];
	boundsResult = b0->clipModel->GetBounds();
	const axMat3 invAxis = b0->current->axis.Transpose();
	for (int i = 1; i < bodies.Num(); i++) {
		const axAFBody *b = bodies[i];
		axBounds moved;
		moved.FromTransformedBounds(b->clipModel->GetBounds(), (b->current->origin - b0->current->origin) * invAxis,
			b->current->axis * invAxis);
		boundsResult.AddBounds(moved);
	}
	return boundsResult;
}

const axBounds &axPhysics_AF::GetAbsBounds(int id) const {
	if (id >= 0 && id < bodies.Num()) {
		return bodies[id]->clipModel->GetAbsBounds();
	}
	if (bodies.Num() == 0) {
		absBoundsResult.Zero();
		return absBoundsResult;
	}
	// Absolute bounds already share the world's frame, so they are merged without a transform.
	absBoundsResult = bodies[0]->clipModel->GetAbsBounds();
	for (int i = 1; i < bodies.Num(); i++) {
		absBoundsResult.AddBounds(bodies[i]->clipModel->GetAbsBounds());
	}
	return absBoundsResult;
}

// No clock is kept here, as GetTime reads the game's time directly.
void axPhysics_AF::UpdateTime(int) {}

int axPhysics_AF::GetTime() const {
	return gameLocal.time;
}

axImpactInfo axPhysics_AF::GetImpactInfo(int id, const axVec3 &point) const {
	axImpactInfo info;
	// An unknown id returns all zeros; ApplyCollisionImpulse adds nothing to its denominator for
	// an inverse mass of zero.
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	if (id < 0 || id >= bodies.Num()) {
		return info;
	}
	const axAFBody *b = bodies[id];
	info.invMass = 1.0f / b->mass;
	info.invInertiaTensor = b->WorldInverseInertia();
	info.position = point - b->current->origin;
	// The velocity is that of the point, not of the body: at an arm of (3, 0, 0), a spin of (0, 0,
	// 2) adds (0, 6, 0) to the linear part.
	info.velocity = Linear(b->current->spatialVelocity) + Angular(b->current->spatialVelocity).Cross(info.position);
	return info;
}

void axPhysics_AF::ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) {
	// Squared lengths are compared, which saves a root. An impulse exactly at the threshold still
	// counts: with a threshold of 5, (3, 4, 0) gives 25 against 25 and is applied.
	if (id < 0 || id >= bodies.Num() || noImpact || impulse.LengthSqr() < impulseThreshold * impulseThreshold) {
		return;
	}
	axAFBody *b = bodies[id];
	// The current velocity changes at once, and Integrate starts from it in its next step.
	axVec6 &v = b->current->spatialVelocity;
	SetLinear(v, Linear(v) + b->inverseMass * impulse);
	SetAngular(v, Angular(v) + (point - b->current->origin).Cross(impulse) * b->WorldInverseInertia());
	Activate();
}

void axPhysics_AF::AddForce(int id, const axVec3 &point, const axVec3 &force) {
	// Unlike ApplyImpulse, this has no lower limit: a small force also wakes the figure.
	if (noImpact || id < 0 || id >= bodies.Num()) {
		return;
	}
	bodies[id]->AddForce(point, force);
	Activate();
}

bool axPhysics_AF::IsAtRest() const {
	// Zero is a valid start time, so only a negative value means awake.
	return current.restStartTime >= 0;
}

int axPhysics_AF::GetRestStartTime() const {
	return current.restStartTime;
}

bool axPhysics_AF::IsPushable() const {
	if (noImpact) {
		return false;
	}
	// A figure bound to a master can be pushed only when forcePushable is set.
	return masterBody ? forcePushable : true;
}

void axPhysics_AF::SaveState() {
	saved = current;
	for (axAFBody *b : bodies) {
		// The state is copied by value, so later moves leave it alone. RestoreState returns to it
		// and SetPushed takes it as the start of the push.
		b->saved = *b->current;
	}
}

void axPhysics_AF::RestoreState() {
	current = saved;
	for (axAFBody *b : bodies) {
		*b->current = b->saved;
	}
	// Contacts are not among the values restored above, so they are found anew, after the bodies
	// have their old poses back.
	EvaluateContacts();
}

void axPhysics_AF::SetOrigin(const axVec3 &newOrigin, int) {
	if (bodies.Num() == 0) {
		return;
	}
	axVec3 target = newOrigin;
	if (masterBody) {
		// With a master the origin is given in the master's frame: for an unturned master at (100,
		// 0, 0), (0, 0, 10) becomes (100, 0, 10).
		target = masterBody->current->origin + newOrigin * masterBody->current->axis;
	}
	// Body 0 lands on the target and the others move by the same amount, so the figure keeps its
	// pose.
	Translate(target - bodies[0]->current->origin);
}

void axPhysics_AF::SetAxis(const axMat3 &newAxis, int) {
	if (bodies.Num() == 0) {
		return;
	}
	const axAFBody *b0 = bodies[0];
	const axMat3 target = masterBody ? newAxis * masterBody->current->axis : newAxis;
	// This is the turn still missing: the current axis times its own transpose cancels out, which
	// leaves the target once Rotate multiplies it on.
	axRotation rotation = (b0->current->axis.Transpose() * target).ToRotation();
	// Turning about body 0's origin leaves that body in place and swings the others around it.
	rotation.SetOrigin(b0->current->origin);
	Rotate(rotation);
}

void axPhysics_AF::Translate(const axVec3 &translation, int) {
	// While world constraints are locked, the constraints stay where they are and only the bodies
	// move.
	if (!worldConstraintsLocked) {
		for (axAFConstraint *c : constraints) {
			c->Translate(translation);
		}
	}
	for (axAFBody *b : bodies) {
		b->current->origin += translation;
	}
	Activate();
	// Linking comes last, since the clip models must take up the new poses.
	LinkBodies();
}

void axPhysics_AF::Rotate(const axRotation &rotation, int) {
	if (!worldConstraintsLocked) {
		for (axAFConstraint *c : constraints) {
			c->Rotate(rotation);
		}
	}
	const axMat3 &m = rotation.ToMat3();
	for (axAFBody *b : bodies) {
		// The offset from the pivot is turned, then the pivot is added back, so a body on the
		// pivot keeps its place.
		b->current->origin = (b->current->origin - rotation.origin) * m + rotation.origin;
		b->current->axis *= m;
	}
	Activate();
	LinkBodies();
}

const axVec3 &axPhysics_AF::GetOrigin(int id) const {
	return id >= 0 && id < bodies.Num() ? bodies[id]->current->origin : axVec3::origin;
}

const axMat3 &axPhysics_AF::GetAxis(int id) const {
	return id >= 0 && id < bodies.Num() ? bodies[id]->current->axis : axMat3::identity;
}

void axPhysics_AF::SetLinearVelocity(const axVec3 &velocity, int id) {
	if (id < 0 || id >= bodies.Num()) {
		return;
	}
	// Only the linear half is replaced; the spin stays as it was.
	SetLinear(bodies[id]->current->spatialVelocity, velocity);
	Activate();
}

void axPhysics_AF::SetAngularVelocity(const axVec3 &velocity, int id) {
	if (id < 0 || id >= bodies.Num()) {
		return;
	}
	SetAngular(bodies[id]->current->spatialVelocity, velocity);
	Activate();
}

const axVec3 &axPhysics_AF::GetLinearVelocity(int id) const {
	if (id < 0 || id >= bodies.Num()) {
		return axVec3::origin;
	}
	linearVelocityResult = Linear(bodies[id]->current->spatialVelocity);
	return linearVelocityResult;
}

const axVec3 &axPhysics_AF::GetAngularVelocity(int id) const {
	if (id < 0 || id >= bodies.Num()) {
		return axVec3::origin;
	}
	angularVelocityResult = Angular(bodies[id]->current->spatialVelocity);
	return angularVelocityResult;
}

void axPhysics_AF::ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const {
	NearestTrace(results, [&](axTraceResult &trace, const axAFBody *b) {
		// Each body is traced with its own clip mask, not one mask for the figure.
		TraceClipModel(trace, b->clipModel, translation, model, b->clipMask);
	});
}

void axPhysics_AF::ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const {
	NearestTrace(results, [&](axTraceResult &trace, const axAFBody *b) {
		RotateClipModel(trace, b->clipModel, rotation, model, b->clipMask);
	});
}

int axPhysics_AF::ClipContents(const axClipModel *model) const {
	int contents = 0;
	for (const axAFBody *b : bodies) {
		// Bodies whose clip model is not a trace model add nothing to the result.
		if (b->clipModel->IsTraceModel()) {
			contents |= ClipModelContents(b->clipModel, model);
		}
	}
	return contents;
}

void axPhysics_AF::DisableClip() {
	for (axAFBody *b : bodies) {
		b->clipModel->Disable();
	}
}

void axPhysics_AF::EnableClip() {
	for (axAFBody *b : bodies) {
		b->clipModel->Enable();
	}
}

void axPhysics_AF::UnlinkClip() {
	for (axAFBody *b : bodies) {
		b->clipModel->Unlink();
	}
}

void axPhysics_AF::LinkClip() {
	LinkBodies();
}

void axPhysics_AF::SetMaster(axEntity *master, bool) {
	if (master) {
		axVec3 masterOrigin;
		axMat3 masterAxis;
		self->GetMasterPosition(masterOrigin, masterAxis);
		// Constraints without a second body are tied to the world. They go over to the master's
		// frame once, on binding; later calls with a master only refresh its pose, as converting
		// again would shift them twice.
		if (!masterBody) {
			masterBody = new axAFBody;
			axRotation rotation = masterAxis.Transpose().ToRotation();
			for (axAFConstraint *c : constraints) {
				if (!c->body2) {
					// Translation comes before rotation: with the master at (100, 0, 0), an anchor
					// at (110, 0, 0) first becomes (10, 0, 0) and is then turned into the master's
					// axes.
					c->Translate(-masterOrigin);
					c->Rotate(rotation);
				}
			}
			Activate();
		}
		masterBody->current->origin = masterOrigin;
		masterBody->current->axis = masterAxis;
	} else if (masterBody) {
		// Release undoes the binding in reverse order, rotation first and then translation, using
		// the last master pose recorded. The master body must therefore outlive the loop.
		axRotation rotation = masterBody->current->axis.ToRotation();
		for (axAFConstraint *c : constraints) {
			if (!c->body2) {
				c->Rotate(rotation);
				c->Translate(masterBody->current->origin);
			}
		}
		delete masterBody;
		masterBody = nullptr;
		Activate();
	}
}

void axPhysics_AF::SetPushed(int deltaTime) {
	// A push of no time gives no speed.
	if (bodies.Num() == 0 || deltaTime <= 0) {
		return;
	}
	const axAFBody *b0 = bodies[0];
	const axRotation rotation = (b0->saved.axis.Transpose() * b0->current->axis).ToRotation();
	// Milliseconds become a rate per second: 50 ms gives 20, so a move of 2 units counts as 40
	// units per second.
	const float invDelta = 1.0f / (deltaTime * 0.001f);
	const axVec3 linear = (b0->current->origin - b0->saved.origin) * invDelta;
	// The angle goes from degrees to radians and is negated to match Integrate, which turns a body
	// by the negative of its angular speed.
	const axVec3 angular = rotation.vec * -(rotation.angle * axMath::DEG2RAD) * invDelta;
	// The speed is added to what is there, so several pushes sum up.
	SetLinear(current.pushVelocity, Linear(current.pushVelocity) + linear);
	SetAngular(current.pushVelocity, Angular(current.pushVelocity) + angular);
}

const axVec3 &axPhysics_AF::GetPushedLinearVelocity(int) const {
	pushedLinearResult = Linear(current.pushVelocity);
	return pushedLinearResult;
}

const axVec3 &axPhysics_AF::GetPushedAngularVelocity(int) const {
	pushedAngularResult = Angular(current.pushVelocity);
	return pushedAngularResult;
}
