// The editing interface's lookups of entity-class models and animations and
// the posing of a model from one animation, with no entity or animator.

#include "framework/services/GameEdit.h"

#include <cstring>
#include <memory>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimManager.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/Dict.h"
#include "lib/core/Heap.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "renderer/models/Model.h"

namespace {

// Finds the models and animations that entity classes name, and poses a model from one animation
// without an entity. The lookups go from class name to entity definition, then through its "model"
// key to a model definition, and give null, zero or an empty string where a step fails.
// ANIM_CreateMeshForAnim builds on them: it picks the animation, offset and skin, has
// ANIM_CreateAnimFrame write the joint matrices and makes a mesh from those. Joint matrices belong
// to the caller of ANIM_CreateAnimFrame, which keeps scratch data for the length of the call.
const axDeclModelDef *ModelDefNamed(const char *name) {
	return static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, name, false));
}

// The model definition an entity definition names, when it has a model.
const axDeclModelDef *ModelDefForEntityDefDict(const axDict &args) {
	const axDeclModelDef *modelDef = ModelDefNamed(args.GetString("model"));
	return modelDef && modelDef->ModelHandle() ? modelDef : nullptr;
}

// The anim of a 1-based number, or null outside the definition's anims.
const axAnim *AnimOfNumber(const axDeclModelDef &modelDef, int animNum) {
	// NumAnims is an exclusive limit: when it is 4, the numbers 1 to 3 pass, while 0 and 4 give
	// null.
	return animNum >= 1 && animNum < modelDef.NumAnims() ? modelDef.GetAnim(animNum) : nullptr;
}

}

axRenderModel *axGameEdit::ANIM_GetModelFromEntityDef(const char *classname) {
	const axDict *args = gameLocal.FindEntityDefDict(classname, false);
	return args ? ANIM_GetModelFromEntityDefDict(args) : nullptr;
}

// Gives a reference, either to the offset held by the model definition or to the shared zero
// vector when the class has no usable model.
const axVec3 &axGameEdit::ANIM_GetModelOffsetFromEntityDef(const char *classname) {
	const axDict *args = gameLocal.FindEntityDefDict(classname, false);
	const axDeclModelDef *modelDef = args ? ModelDefForEntityDefDict(*args) : nullptr;
	return modelDef ? modelDef->GetOffset() : axVec3::origin;
}

axRenderModel *axGameEdit::ANIM_GetModelFromEntityDefDict(const axDict *args) {
	const char *name = args->GetString("model");
	const axDeclModelDef *modelDef = ModelDefNamed(name);
	axRenderModel *model = modelDef ? modelDef->ModelHandle() : nullptr;
	// The "model" key may name a model file and not a definition, so the same name is tried with
	// the model manager.
	if (!model) {
		model = renderModelManager->FindModel(name);
	}
	// The default model stands for one that could not be had, so it is reported as null.
	// ANIM_GetModelFromName makes no such test and hands on what the manager returns.
	return model && !model->IsDefaultModel() ? model : nullptr;
}

axRenderModel *axGameEdit::ANIM_GetModelFromName(const char *modelName) {
	const axDeclModelDef *modelDef = ModelDefNamed(modelName);
	if (modelDef && modelDef->ModelHandle()) {
		return modelDef->ModelHandle();
	}
	return renderModelManager->FindModel(modelName);
}

const axMD5Anim *axGameEdit::ANIM_GetAnimFromEntityDef(const char *classname, const char *animname) {
	const axDict *args = gameLocal.FindEntityDefDict(classname, false);
	const axDeclModelDef *modelDef = args ? ModelDefNamed(args->GetString("model")) : nullptr;
	if (!modelDef) {
		return nullptr;
	}
	// A name that is not found needs no test of its own, because AnimOfNumber turns a number
	// outside the range into null.
	const axAnim *anim = AnimOfNumber(*modelDef, modelDef->AnimNumberByName(animname));
	return anim ? anim->MD5Anim(0) : nullptr;
}

int axGameEdit::ANIM_GetNumAnimsFromEntityDef(const axDict *args) {
	const axDeclModelDef *modelDef = ModelDefNamed(args->GetString("model"));
	// The count serves as the limit for ANIM_GetAnimNameFromEntityDef: a caller goes from 1 to
	// below it.
	return modelDef ? modelDef->NumAnims() : 0;
}

const char *axGameEdit::ANIM_GetAnimNameFromEntityDef(const axDict *args, int animNum) {
	const axDeclModelDef *modelDef = ModelDefNamed(args->GetString("model"));
	const axAnim *anim = modelDef ? AnimOfNumber(*modelDef, animNum) : nullptr;
	// An unknown definition or number gives an empty string, so the result can be printed without
	// a null test.
	return anim ? anim->FullName() : "";
}

const axMD5Anim *axGameEdit::ANIM_GetAnim(const char *fileName) { return animManager.GetAnim(fileName); }

// Accepts the null that the lookups return for a missing animation.
int axGameEdit::ANIM_GetLength(const axMD5Anim *anim) { return anim ? anim->Length() : 0; }

int axGameEdit::ANIM_GetNumFrames(const axMD5Anim *anim) { return anim ? anim->NumFrames() : 0; }

void axGameEdit::ANIM_CreateAnimFrame(const axRenderModel *model, const axMD5Anim *anim, int numJoints,
	axJointMat *frame, int time, const axVec3 &offset, bool removeOriginOffset) {
	// Without a real model or an animation the frame is left as the caller passed it.
	if (!model || model->IsDefaultModel() || !anim) {
		return;
	}
	if (numJoints != model->NumJoints()) {
		gameLocal.Error("ANIM_CreateAnimFrame: different # of joints in renderEntity_t than in model (%s)",
			model->Name());
	}
	// Tested before the frame pointer, so a model without joints may come with a null frame.
	if (!model->NumJoints()) {
		return;
	}
	if (!frame) {
		gameLocal.Error("ANIM_CreateAnimFrame: NULL joint frame pointer on model (%s)", model->Name());
	}
	// The animation's joints cannot be paired with the model's here, so a neutral pose is written
	// and the caller still gets defined matrices.
	if (numJoints != anim->NumJoints()) {
		gameLocal.Warning("Model '%s' has different # of joints than anim '%s'", model->Name(), anim->Name());
		for (int i = 0; i < numJoints; i++) {
			frame[i].SetRotation(axMat3::identity);
			frame[i].SetTranslation(offset);
		}
		return;
	}
	// Owns the three scratch arrays below, which must not be used after the function ends.
	axWorkScope scope;
	int *index = AX_WORK_INTS(scope, numJoints);
	int *parents = AX_WORK_INTS(scope, numJoints);
	const axMD5Joint *joints = model->GetJoints();
	for (int i = 0; i < numJoints; i++) {
		// An identity list, which makes BlendedPose fill every joint of the model.
		index[i] = i;
		// Turns the parent pointer into an index into the same array; a joint without a parent
		// gets -1.
		parents[i] = joints[i].parent ? static_cast<int>(joints[i].parent - joints) : -1;
	}
	axJointQuat *pose = AX_WORK_ARRAY(scope, axJointQuat, numJoints);
	axFrameBlend blend;
	anim->TimeToFrame(time, 1, blend);
	anim->BlendedPose(blend, pose, index, numJoints);
	// These matrices are still relative to each joint's parent; TransformJoints below brings them
	// into model space.
	SIMDProcessor->ConvertJointQuatsToJointMats(frame, pose, numJoints);
	// The root must be placed before the children are transformed, so that they inherit the
	// offset. With the flag set, the offset replaces the root's animated position; otherwise it is
	// added, so (0, 0, 40) and (0, 0, 2) give (0, 0, 42).
	frame[0].SetTranslation(removeOriginOffset ? offset : frame[0].ToVec3() + offset);
	// Starts at joint 1, as the root has no parent to be multiplied with.
	SIMDProcessor->TransformJoints(frame, parents, 1, numJoints - 1);
}

axRenderModel *axGameEdit::ANIM_CreateMeshForAnim(axRenderModel *model, const char *classname, const char *animname,
	int frame, bool removeOriginOffset) {
	if (!model || model->IsDefaultModel()) {
		return nullptr;
	}
	const axDict *args = gameLocal.FindEntityDefDict(classname, false);
	if (!args) {
		return nullptr;
	}
	renderEntity_t ent;
	std::memset(&ent, 0, sizeof(ent));
	ent.bounds.Clear();
	const axMD5Anim *md5anim = nullptr;
	axVec3 offset = axVec3::origin;
	// With a model definition the animation must be one of its own; an unknown name ends the call
	// and does not fall through to the file lookup.
	if (const axDeclModelDef *modelDef = ModelDefForEntityDefDict(*args)) {
		const axAnim *anim = AnimOfNumber(*modelDef, modelDef->AnimNumberByName(animname));
		if (!anim) {
			return nullptr;
		}
		md5anim = anim->MD5Anim(0);
		ent.overrideSkin = modelDef->Skin();
		offset = modelDef->GetOffset();
	} else {
		axStr fileName = animname;
		axStr extension;
		fileName.ExtractFileExtension(extension);
		// A name without an extension is a key of the entity definition: "walk" reads the key
		// "anim walk". One with an extension is taken as the file itself.
		if (!extension.Length()) {
			fileName = args->GetString(axStr::FormatRotating("anim %s", animname));
		}
		md5anim = animManager.GetAnim(fileName.Text());
	}
	if (!md5anim) {
		return nullptr;
	}
	const char *skin = args->GetString("skin");
	// Comes after the model definition's skin was set, so the entity definition's own skin wins.
	if (skin[0]) {
		ent.overrideSkin = declManager->FindSkin(skin);
	}
	ent.numJoints = model->NumJoints();
	// Freed also when a joint count that does not fit stops the operation.
	const std::unique_ptr<void, void (*)(void *)> joints(
		Mem_AllocAligned(ent.numJoints * static_cast<int>(sizeof(axJointMat))), Mem_FreeAligned);
	ent.joints = static_cast<axJointMat *>(joints.get());
	// Converts a frame number to milliseconds at 24 frames a second, in whole numbers: frame 12 is
	// 500 and frame 1 is 41.
	ANIM_CreateAnimFrame(model, md5anim, ent.numJoints, ent.joints, frame * 1000 / 24, offset, removeOriginOffset);
	return model->InstantiateDynamicModel(&ent, nullptr, nullptr);
}
