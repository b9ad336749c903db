/*
 * Keeps an entity's render data in step with its animator. SetModel and Restore hook the
 * animator's joints and bounds into renderEntity, and each think then runs the animations and
 * refreshes the bounds when the pose changed. Joint queries either read the animator's current
 * pose, placed in the world, or build a separate frame in model space. The script events are thin
 * wrappers over these and the animator.
 */
#include "game/entities/AnimatedEntity.h"

#include "game/GameEdit.h"
#include "game/GameLocal.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/core/WorkMemory.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

const axEventDef EV_GetJointHandle("getJointHandle", "s", 'd');
const axEventDef EV_SetJointAngle("setJointAngle", "ddv");
const axEventDef EV_GetJointPos("getJointPos", "d", 'v');

CLASS_DECLARATION(axEntity, axAnimatedEntity)
	EVENT(EV_GetJointHandle, axAnimatedEntity::Event_GetJointHandle)
	EVENT(EV_SetJointAngle, axAnimatedEntity::Event_SetJointAngle)
	EVENT(EV_GetJointPos, axAnimatedEntity::Event_GetJointPos)
END_CLASS

void axAnimatedEntity::Save(axSaveGame *savefile) const {
	animator.Save(savefile);
}

void axAnimatedEntity::Restore(axRestoreGame *savefile) {
	animator.Restore(savefile);
	if (!animator.ModelHandle()) {
		return;
	}
	// The callback and the joint pointer are taken anew, since addresses from the saving session
	// mean nothing here.
	renderEntity.callback = axEntity::ModelCallback;
	renderEntity.numJoints = animator.GetJoints(&renderEntity.joints);
	animator.GetBounds(gameLocal.time, renderEntity.bounds);
	// A handle of -1 means there is no render definition to update.
	if (modelDefHandle != -1) {
		gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandle, &renderEntity);
	}
}

void axAnimatedEntity::Think() {
	RunPhysics();
	// Runs before Present so that new bounds and visuals go out in the same think.
	UpdateAnimation();
	Present();
	UpdateDamageEffects();
}

void axAnimatedEntity::UpdateAnimation() {
	if (!(thinkFlags & THINK_ANIMATE) || !animator.ModelHandle()) {
		return;
	}
	if (!IsHidden()) {
		animator.ServiceAnims(gameLocal.previousTime, gameLocal.time);
	}
	// An unchanged pose ends here, which spares the bounds and the visual update.
	if (!animator.FrameChanged(gameLocal.time)) {
		return;
	}
	animator.GetBounds(gameLocal.time, renderEntity.bounds);
	// A minimum above the maximum, such as 8 against -8, marks bounds that enclose nothing. It is
	// only reported, and the update goes on.
	if (renderEntity.bounds[0].x > renderEntity.bounds[1].x && !IsHidden()) {
		gameLocal.DPrintf("%d: inside out bounds\n", gameLocal.time);
	}
	UpdateVisuals();
	// Cleared last, once the forced update has been carried out.
	animator.ClearForceUpdate();
}

void axAnimatedEntity::SetModel(const char *modelname) {
	FreeModelDef();
	renderEntity.hModel = animator.SetModel(modelname);
	// The animator found no model under this name, so the base class loads it as a plain one,
	// without joints or callback.
	if (!renderEntity.hModel) {
		axEntity::SetModel(modelname);
		return;
	}
	// A skin already chosen for the entity wins over the definition's own.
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
	// The render origin and axis must be current before the joint is placed by them.
	UpdateModelTransform();
	// From model to world space: rotate, then translate. A joint at (10, 0, 0) on an entity at
	// (100, 0, 0) yawed 90 degrees lands at (100, 10, 0).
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
	// With 40 joints in the animator but 30 in the model, handle 35 passes the check above yet
	// would read past the 30-entry frame below.
	if (jointHandle >= numJoints) {
		return false;
	}
	axWorkScope scope;
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, numJoints);
	gameEdit->ANIM_CreateAnimFrame(model, anim->MD5Anim(0), numJoints, frame, frameTime,
		animator.ModelDef()->GetOffset(), animator.GetRemoveOriginOffset());
	// The frame lives in scoped work memory, so the results are copied out before the scope ends.
	offset = frame[jointHandle].ToVec3();
	axis = frame[jointHandle].ToMat3();
	return true;
}

void axAnimatedEntity::Event_GetJointHandle(const char *jointname) {
	axThread::ReturnInt(animator.GetJointHandle(jointname));
}

void axAnimatedEntity::Event_SetJointAngle(int jointnum, int transformType, const axVec3 &angles) {
	animator.SetJointAxis(jointnum, transformType, axAngles(angles.x, angles.y, angles.z).ToMat3());
}

void axAnimatedEntity::Event_GetJointPos(int jointnum) {
	axVec3 offset;
	axMat3 axis;
	if (!GetJointWorldTransform(jointnum, gameLocal.time, offset, axis)) {
		gameLocal.Warning("Joint # %d out of range on entity '%s'", jointnum, GetName());
		// The script still receives a value, the zero vector, for a bad joint.
		offset.Zero();
	}
	axThread::ReturnVector(offset);
}
