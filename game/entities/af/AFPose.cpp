// Starting, stopping and resting a figure, and posing its bodies from the
// animator's joints before it goes limp.
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AF.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"

// Clearing the animations and joints discards the pose they hold, so bodies must be posed from
// them before this runs. Once the entity's physics is physicsObj, CanPose refuses that entity and
// the simulation alone moves the bodies.
void axAF::Start() {
	if (!IsLoaded()) {
		return;
	}
	animator->ClearAllAnims(gameLocal.time, 0);
	animator->ClearAllJoints();
	self->SetPhysics(&physicsObj);
	physicsObj.EnableClip();
	physicsObj.Activate();
	isActive = true;
}

// With a positive time the bodies are posed twice, then and now, and the difference becomes their
// velocity. PutToRest comes first because the first pose leaves velocities as they are.
// UpdateAnimation must follow Start, since it does nothing while isActive is false.
void axAF::StartFromCurrentPose(int inheritVelocityTime) {
	if (!IsLoaded()) {
		return;
	}
	if (inheritVelocityTime > 0) {
		physicsObj.PutToRest();
		SetupPose(self, gameLocal.time - inheritVelocityTime);
		ChangePose(self, gameLocal.time);
	} else {
		SetupPose(self, gameLocal.time);
	}
	RelinkBodies();
	TestSolid();
	Start();
	UpdateAnimation();
	self->UpdateModel();
	self->Present();
}

// The entity's physics pointer is left alone here, so it still refers to the figure afterwards.
void axAF::Stop() {
	physicsObj.UnlinkClip();
	isActive = false;
}

void axAF::Rest() {
	physicsObj.PutToRest();
}

void axAF::RelinkBodies() {
	physicsObj.LinkClip();
}

// Refusing the time already posed saves repeated work and keeps the divisor in ChangePose from
// being zero.
bool axAF::CanPose(axEntity *ent, int time) const {
	return IsLoaded() && ent && ent->GetAnimator() && ent->GetRenderEntity() && ent->GetPhysics() != &physicsObj &&
		   time != poseTime;
}

// Takes each joint from model space to world space and places its body at a fixed offset from it.
// Only the linear part of the velocity, elements 0 to 2, is written, and only when invDelta is
// positive.
void axAF::PoseBodies(axEntity *ent, int time, float invDelta) {
	axAnimator *entAnimator = ent->GetAnimator();
	const renderEntity_t *re = ent->GetRenderEntity();
	for (const afJointConversion_t &conv : jointMods) {
		axAFBody *body = physicsObj.GetBody(conv.bodyId);
		axVec3 o;
		axMat3 a;
		entAnimator->GetJointTransform(conv.jointHandle, time, o, a);
		const axVec3 origin = re->origin + (o + conv.jointBodyOrigin * a) * re->axis;
		if (invDelta > 0.0f) {
			// Must be computed before the old origin is overwritten below.
			const axVec3 velocity = (origin - body->current->origin) * invDelta;
			for (int i = 0; i < 3; i++) {
				body->current->spatialVelocity[i] = velocity[i];
			}
		}
		body->current->origin = origin;
		body->current->axis = conv.jointBodyAxis * a * re->axis;
	}
}

void axAF::SetupPose(axEntity *ent, int time) {
	if (!CanPose(ent, time)) {
		return;
	}
	poseTime = time;
	PoseBodies(ent, time, 0.0f);
	if (isActive) {
		RelinkBodies();
	}
}

void axAF::ChangePose(axEntity *ent, int time) {
	if (!CanPose(ent, time)) {
		return;
	}
	// Times are in milliseconds: 100 ms since the last pose gives 10, so a body that moved 5 units
	// gets 50 units per second. A time before poseTime gives a negative value, and PoseBodies then
	// leaves velocities unchanged.
	const float invDelta = 1.0f / ((time - poseTime) * 0.001f);
	poseTime = time;
	PoseBodies(ent, time, invDelta);
	RelinkBodies();
}

// Solves for the model's origin and axis from body 0, which sits at baseOrigin and baseAxis within
// the model. The axis comes first because the origin needs it.
void axAF::GetRenderFrame(axVec3 &rO, axMat3 &rA) const {
	rA = baseAxis.Transpose() * physicsObj.GetAxis(0);
	rO = physicsObj.GetOrigin(0) - baseOrigin * rA;
}

bool axAF::UpdateAnimation() {
	if (!IsLoaded() || !isActive || !self->GetRenderEntity()) {
		return false;
	}
	// A resting figure is posed once more for each new rest start time, then skipped until that
	// time changes.
	if (physicsObj.IsAtRest()) {
		if (physicsObj.GetRestStartTime() == restStartTime) {
			return false;
		}
		restStartTime = physicsObj.GetRestStartTime();
	}
	axVec3 rO;
	axMat3 rA;
	GetRenderFrame(rO, rA);
	const axMat3 invRA = rA.Transpose();
	animator->InitAFPose();
	for (const afJointConversion_t &conv : jointMods) {
		if (conv.jointHandle == 0) {
			continue;
		}
		const axAFBody *body = physicsObj.GetBody(conv.bodyId);
		// Inverts PoseBodies: the body's offset from its joint is undone and the render frame
		// removed, leaving the joint in model space.
		const axMat3 axis = conv.jointBodyAxis.Transpose() * (body->current->axis * invRA);
		const axVec3 origin = (body->current->origin - conv.jointBodyOrigin * axis - rO) * invRA;
		animator->SetAFPoseJointMod(conv.jointHandle, conv.jointMod, axis, origin);
	}
	axBounds bounds = GetBounds();
	bounds[0] -= axVec3(5.0f, 5.0f, 5.0f);
	bounds[1] += axVec3(5.0f, 5.0f, 5.0f);
	animator->FinishAFPose(modifiedAnim, bounds, gameLocal.time);
	animator->SetAFPoseBlendWeight(1.0f);
	return true;
}

axBounds axAF::GetBounds() const {
	axBounds bounds;
	bounds.Clear();
	axVec3 rO;
	axMat3 rA;
	GetRenderFrame(rO, rA);
	const axMat3 invRA = rA.Transpose();
	for (const afJointConversion_t &conv : jointMods) {
		const axAFBody *body = physicsObj.GetBody(conv.bodyId);
		axBounds b;
		b.FromTransformedBounds(body->GetClipModel()->GetBounds(), (body->current->origin - rO) * invRA,
			body->current->axis * invRA);
		bounds.AddBounds(b);
	}
	return bounds;
}

void axAF::GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) const {
	// The same relation as in GetRenderFrame, but relative to body 0 instead of in the world.
	origin = -baseOrigin;
	axis = baseAxis.Transpose();
}

axImpactInfo axAF::GetImpactInfo(axEntity *ent, int id, const axVec3 &point) {
	(void)ent;
	// Before the figure takes over, this brings the bodies to the animated pose of the current
	// time; afterwards CanPose refuses and the simulated state stays.
	SetupPose(self, gameLocal.time);
	return physicsObj.GetImpactInfo(BodyForClipModelId(id), point);
}

void axAF::ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) {
	(void)ent;
	SetupPose(self, gameLocal.time);
	physicsObj.ApplyImpulse(BodyForClipModelId(id), point, impulse);
}

void axAF::AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) {
	(void)ent;
	SetupPose(self, gameLocal.time);
	physicsObj.AddForce(BodyForClipModelId(id), point, force);
}

int axAF::BodyForClipModelId(int id) const {
	if (id >= 0) {
		return id;
	}
	// Negative ids encode joints as their complement: -1 is joint 0 and -5 is joint 4. Joints
	// beyond the table fall back to body 0.
	const int joint = ~id;
	return joint < jointBody.Num() ? jointBody[joint] : 0;
}

bool axAF::TestSolid() const {
	if (!IsLoaded() || !af_testSolid.GetBool()) {
		return false;
	}
	bool solid = false;
	for (int i = 0; i < physicsObj.GetNumBodies(); i++) {
		axAFBody *body = physicsObj.GetBody(i);
		axTraceResult trace;
		// Start and end are the same point, so this tests only where the body already stands.
		if (!gameLocal.clip.Translation(trace, body->current->origin, body->current->origin, body->GetClipModel(),
				body->current->axis, body->clipMask, self)) {
			continue;
		}
		const float depth = axMath::Fabs(trace.c.point * trace.c.normal - trace.c.dist);
		// Moves the body out along the contact normal with 8 units to spare: a depth of 2 shifts
		// it by 10.
		body->current->origin += trace.c.normal * (depth + 8.0f);
		gameLocal.DWarning("%s: body '%s' stuck in %d (normal = %.2f %.2f %.2f, depth = %.2f)", self->GetName(),
			body->GetName().Text(), trace.c.contents, trace.c.normal.x, trace.c.normal.y, trace.c.normal.z, depth);
		solid = true;
	}
	return solid;
}

int axAF::GetTouchingEntities(afTouch_t touchList[4096]) {
	if (!IsLoaded()) {
		return 0;
	}
	axClipModel *clipModels[4096];
	const int numClipModels =
		gameLocal.clip.ClipModelsTouchingBounds(physicsObj.GetAbsBounds(-1), -1, clipModels, 4096);
	int numTouching = 0;
	for (const afJointConversion_t &conv : jointMods) {
		axAFBody *body = physicsObj.GetBody(conv.bodyId);
		const axClipModel *bodyClip = body->GetClipModel();
		for (int j = 0; j < numClipModels; j++) {
			axClipModel *cm = clipModels[j];
			if (!cm || cm->GetEntity() == self || !cm->IsTraceModel() ||
				!cm->GetAbsBounds().IntersectsBounds(bodyClip->GetAbsBounds())) {
				continue;
			}
			if (gameLocal.clip.ContentsModel(body->current->origin, bodyClip, body->current->axis, -1, cm->Handle(),
					cm->GetOrigin(), cm->GetAxis())) {
				touchList[numTouching].entity = cm->GetEntity();
				touchList[numTouching].clipModel = cm;
				touchList[numTouching].body = body;
				numTouching++;
				// Clearing the slot reports each clip model once, under the first body that
				// touches it, so the count cannot exceed the 4096 entries of touchList.
				clipModels[j] = nullptr;
			}
		}
	}
	return numTouching;
}
