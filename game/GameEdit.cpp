#include "game/GameEdit.h"

#include "framework/DeclEntityDef.h"
#include "game/anim/MD5Anim.h"
#include "game/GameLocal.h"
#include "lib/core/Dict.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {
axGameEdit gameEditLocal;
}

axGameEdit *gameEdit = &gameEditLocal;

void axGameEdit::ParseSpawnArgsToRenderLight(const axDict *args, renderLight_t *renderLight) {
	*renderLight = renderLight_t{};
	renderLight->axis.Identity();
	renderLight->pointLight = true;
	args->GetVector("origin", "", renderLight->origin);
	args->GetVector("light_radius", "300 300 300", renderLight->lightRadius);
	axVec3 color;
	args->GetVector("_color", "1 1 1", color);
	for (int i = 0; i < 3; i++) {
		renderLight->shaderParms[i] = color[i];
	}
	renderLight->shaderParms[3] = 1.0f;
}

void axGameEdit::ParseSpawnArgsToRenderEntity(const axDict *args, renderEntity_t *renderEntity) {
	*renderEntity = renderEntity_t{};
	const char *modelName = args->GetString("model", "");
	if (modelName[0]) {
		renderEntity->hModel = renderModelManager->FindModel(modelName);
	}
	if (renderEntity->hModel) {
		renderEntity->bounds = renderEntity->hModel->Bounds(renderEntity);
	} else {
		renderEntity->bounds.Zero();
	}
	args->GetVector("origin", "0 0 0", renderEntity->origin);
	renderEntity->axis.Identity();
}

const axDict *axGameEdit::FindEntityDefDict(const char *name, bool makeDefault) const {
	const axDecl *decl = nullptr;
	if (gameLocal.isMultiplayer) {
		decl = declManager->FindType(DECL_ENTITYDEF, axStr::FormatRotating("%s_mp", name), false);
	}
	if (!decl) {
		decl = declManager->FindType(DECL_ENTITYDEF, name, makeDefault);
	}
	return decl ? &static_cast<const axDeclEntityDef *>(decl)->dict : nullptr;
}

const axMD5Anim *axGameEdit::ANIM_GetAnimFromEntityDef(const char *, const char *) { return nullptr; }

int axGameEdit::ANIM_GetLength(const axMD5Anim *) { return 0; }

void axGameEdit::ANIM_CreateAnimFrame(const axRenderModel *model, const axMD5Anim *anim, int numJoints,
	axJointMat *frame, int time, const axVec3 &offset, bool removeOriginOffset) {
	if (!model || model->IsDefaultModel() || !anim) {
		return;
	}
	if (numJoints != model->NumJoints()) {
		gameLocal.Error("ANIM_CreateAnimFrame: different # of joints in renderEntity_t than in model (%s)",
			model->Name());
	}
	if (!model->NumJoints()) {
		return;
	}
	if (!frame) {
		gameLocal.Error("ANIM_CreateAnimFrame: NULL joint frame pointer on model (%s)", model->Name());
	}
	if (numJoints != anim->NumJoints()) {
		gameLocal.Warning("Model '%s' has different # of joints than anim '%s'", model->Name(), anim->Name());
		for (int i = 0; i < numJoints; i++) {
			frame[i].SetRotation(axMat3::identity);
			frame[i].SetTranslation(offset);
		}
		return;
	}
	axWorkScope scope;
	int *index = AX_WORK_INTS(scope, numJoints);
	int *parents = AX_WORK_INTS(scope, numJoints);
	const axMD5Joint *joints = model->GetJoints();
	for (int i = 0; i < numJoints; i++) {
		index[i] = i;
		parents[i] = joints[i].parent ? static_cast<int>(joints[i].parent - joints) : -1;
	}
	axJointQuat *pose = AX_WORK_ARRAY(scope, axJointQuat, numJoints);
	axFrameBlend blend;
	anim->TimeToFrame(time, 1, blend);
	anim->BlendedPose(blend, pose, index, numJoints);
	SIMDProcessor->ConvertJointQuatsToJointMats(frame, pose, numJoints);
	frame[0].SetTranslation(removeOriginOffset ? offset : frame[0].ToVec3() + offset);
	SIMDProcessor->TransformJoints(frame, parents, 1, numJoints - 1);
}
