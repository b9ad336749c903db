#include "game/entities/AnimatedEntity.h"

#include "game/GameEdit.h"
#include "lib/core/WorkMemory.h"
#include "renderer/models/Model.h"

CLASS_DECLARATION(axEntity, axAnimatedEntity)
END_CLASS

bool axAnimatedEntity::GetJointTransformForAnim(int jointHandle, int animNum, int frameTime, axVec3 &offset,
	axMat3 &axis) const {
	const axAnim *anim = animator.GetAnim(animNum);
	const axRenderModel *model = animator.ModelHandle();
	if (!anim || !model || model->IsDefaultModel() || jointHandle < 0 || jointHandle >= animator.NumJoints()) {
		return false;
	}
	// A skeleton changed under the animator has a joint count of its own.
	const int numJoints = model->NumJoints();
	if (jointHandle >= numJoints) {
		return false;
	}
	axWorkScope scope;
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, numJoints);
	gameEdit->ANIM_CreateAnimFrame(model, anim->MD5Anim(0), numJoints, frame, frameTime,
		animator.ModelDef()->GetOffset(), animator.GetRemoveOriginOffset());
	offset = frame[jointHandle].ToVec3();
	axis = frame[jointHandle].ToMat3();
	return true;
}
