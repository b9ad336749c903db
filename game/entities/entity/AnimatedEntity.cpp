// axAnimatedEntity: the animator's update each think, model changes, joint
// transforms and the script events that read and set joints.
#include "game/entities/entity/AnimatedEntity.h"

#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/core/WorkMemory.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

// Keeps an entity's render data in step with its animator. SetModel and Restore connect the render
// entity to the animator's joints, and UpdateAnimation refreshes bounds and visuals when the pose
// changes. Joint lookups convert model-space results to world space, or build a separate frame
// without touching the live pose. The script events are thin calls onto these, with results handed
// back through axThread.
const axEventDef EV_GetJointHandle("getJointHandle", "s", 'd');
const axEventDef EV_ClearAllJoints("clearAllJoints");
const axEventDef EV_ClearJoint("clearJoint", "d");
// The format letters must match the handler's parameters, here two integers and a vector. The
// third argument of the getters is the return type, so a 'v' event has to answer with ReturnVector
// and a 'd' event with ReturnInt.
const axEventDef EV_SetJointPos("setJointPos", "ddv");
const axEventDef EV_SetJointAngle("setJointAngle", "ddv");
const axEventDef EV_GetJointPos("getJointPos", "d", 'v');
const axEventDef EV_GetJointAngle("getJointAngle", "d", 'v');

CLASS_DECLARATION(axEntity, axAnimatedEntity)
	EVENT(EV_GetJointHandle, axAnimatedEntity::Event_GetJointHandle)
	EVENT(EV_ClearAllJoints, axAnimatedEntity::Event_ClearAllJoints)
	EVENT(EV_ClearJoint, axAnimatedEntity::Event_ClearJoint)
	EVENT(EV_SetJointPos, axAnimatedEntity::Event_SetJointPos)
	EVENT(EV_SetJointAngle, axAnimatedEntity::Event_SetJointAngle)
	EVENT(EV_GetJointPos, axAnimatedEntity::Event_GetJointPos)
	EVENT(EV_GetJointAngle, axAnimatedEntity::Event_GetJointAngle)
END_CLASS

void axAnimatedEntity::Save(axSaveGame *savefile) const {
	animator.Save(savefile);
}

void axAnimatedEntity::Restore(axRestoreGame *savefile) {
	animator.Restore(savefile);
	// Without an animator model the entity may show a plain model, which has no joints to connect.
	if (!animator.ModelHandle()) {
		return;
	}
	// The callback and the joint pointer are addresses in the running program, so they are set
	// afresh instead of being taken from a save. The render world then gets the corrected entity
	// if it already holds a definition; -1 means it holds none.
	renderEntity.callback = axEntity::ModelCallback;
	renderEntity.numJoints = animator.GetJoints(&renderEntity.joints);
	animator.GetBounds(gameLocal.time, renderEntity.bounds);
	if (modelDefHandle != -1) {
		gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandle, &renderEntity);
	}
}

// Physics runs first so that the pose and the drawing use the entity's new place.
void axAnimatedEntity::Think() {
	RunPhysics();
	UpdateAnimation();
	Present();
	UpdateDamageEffects();
}

void axAnimatedEntity::UpdateAnimation() {
	if (!(thinkFlags & THINK_ANIMATE) || !animator.ModelHandle()) {
		return;
	}
	// A hidden entity skips only the servicing; its bounds still follow a changed pose below.
	if (!IsHidden()) {
		animator.ServiceAnims(gameLocal.previousTime, gameLocal.time);
	}
	// ForceUpdate makes this test pass for an unchanged pose. The flag is cleared at the end, so
	// one request causes one refresh.
	if (!animator.FrameChanged(gameLocal.time)) {
		return;
	}
	animator.GetBounds(gameLocal.time, renderEntity.bounds);
	// Only the x extents are compared: a minimum of 8 with a maximum of -8 is reported. The bounds
	// are used all the same.
	if (renderEntity.bounds[0].x > renderEntity.bounds[1].x && !IsHidden()) {
		gameLocal.DPrintf("%d: inside out bounds\n", gameLocal.time);
	}
	UpdateVisuals();
	animator.ClearForceUpdate();
}

void axAnimatedEntity::SetModel(const char *modelname) {
	FreeModelDef();
	renderEntity.hModel = animator.SetModel(modelname);
	// A name the animator cannot resolve falls back to the base class, and the joint setup below
	// is skipped.
	if (!renderEntity.hModel) {
		axEntity::SetModel(modelname);
		return;
	}
	// A skin chosen beforehand wins over the model definition's own.
	if (!renderEntity.overrideSkin) {
		renderEntity.overrideSkin = animator.ModelDef()->Skin();
	}
	renderEntity.callback = axEntity::ModelCallback;
	renderEntity.numJoints = animator.GetJoints(&renderEntity.joints);
	animator.GetBounds(gameLocal.time, renderEntity.bounds);
	UpdateVisuals();
}

bool axAnimatedEntity::GetJointWorldTransform(int jointHandle, int currentTime, axVec3 &offset, axMat3 &axis) {
	if (!animator.GetJointTransform(jointHandle, currentTime, offset, axis)) {
		return false;
	}
	// The render origin and axis are brought up to date before use, or the result could lag behind
	// an entity that has moved. Vectors multiply from the left: a joint at (10, 0, 0) on an entity
	// at (100, 50, 0) turned 90 degrees in yaw lands at (100, 60, 0).
	UpdateModelTransform();
	offset = renderEntity.origin + offset * renderEntity.axis;
	axis *= renderEntity.axis;
	return true;
}

bool axAnimatedEntity::GetJointTransformForAnim(int jointHandle, int animNum, int frameTime, axVec3 &offset,
	axMat3 &axis) const {
	const axAnim *anim = animator.GetAnim(animNum);
	const axRenderModel *model = animator.ModelHandle();
	if (!anim || !model || model->IsDefaultModel() || jointHandle < 0 || jointHandle >= animator.NumJoints()) {
		return false;
	}
	// A skeleton changed under the animator has a joint count of its own.
	const int numJoints = model->NumJoints();
	// The frame below has one entry per joint of the model. If the animator counts 40 joints and
	// the model 32, joint 35 passes the first test and must be stopped here.
	if (jointHandle >= numJoints) {
		return false;
	}
	axWorkScope scope;
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, numJoints);
	// Only the anim's MD5 animation 0 is built. The joint's place is copied out before the scope
	// ends, since the frame is work memory.
	gameEdit->ANIM_CreateAnimFrame(model, anim->MD5Anim(0), numJoints, frame, frameTime,
		animator.ModelDef()->GetOffset(), animator.GetRemoveOriginOffset());
	offset = frame[jointHandle].ToVec3();
	axis = frame[jointHandle].ToMat3();
	return true;
}

// An unknown name returns -1, for which the position and angle getters warn.
void axAnimatedEntity::Event_GetJointHandle(const char *jointname) {
	axThread::ReturnInt(animator.GetJointHandle(jointname));
}

void axAnimatedEntity::Event_ClearAllJoints() {
	animator.ClearAllJoints();
}

void axAnimatedEntity::Event_ClearJoint(int jointnum) {
	animator.ClearJoint(jointnum);
}

void axAnimatedEntity::Event_SetJointPos(int jointnum, int transformType, const axVec3 &pos) {
	animator.SetJointPos(jointnum, transformType, pos);
}

// The vector holds pitch, yaw and roll, the order Event_GetJointAngle returns. The getter answers
// in world space, though, so its result is not generally a value to set back.
void axAnimatedEntity::Event_SetJointAngle(int jointnum, int transformType, const axVec3 &angles) {
	animator.SetJointAxis(jointnum, transformType, axAngles(angles.x, angles.y, angles.z).ToMat3());
}

bool axAnimatedEntity::JointWorldTransformOrWarn(int jointnum, axVec3 &offset, axMat3 &axis) {
	if (GetJointWorldTransform(jointnum, gameLocal.time, offset, axis)) {
		return true;
	}
	gameLocal.Warning("Joint # %d out of range on entity '%s'", jointnum, GetName());
	return false;
}

void axAnimatedEntity::Event_GetJointPos(int jointnum) {
	axVec3 offset;
	axMat3 axis;
	// A failed lookup returns the zero vector, which a script cannot tell from a joint at the
	// world origin; only the warning shows the difference.
	if (!JointWorldTransformOrWarn(jointnum, offset, axis)) {
		offset.Zero();
	}
	axThread::ReturnVector(offset);
}

void axAnimatedEntity::Event_GetJointAngle(int jointnum) {
	axVec3 offset;
	axMat3 axis;
	// The angles start at zero so that a failed lookup still returns a defined value.
	axVec3 angles(0.0f, 0.0f, 0.0f);
	if (JointWorldTransformOrWarn(jointnum, offset, axis)) {
		const axAngles a = axis.ToAngles();
		angles.Set(a.pitch, a.yaw, a.roll);
	}
	axThread::ReturnVector(angles);
}
