#include "game/GameEdit.h"

#include "framework/DeclEntityDef.h"
#include "game/GameLocal.h"
#include "lib/core/Dict.h"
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

// The lookups above hand out no animation, so there is nothing to pose.
void axGameEdit::ANIM_CreateAnimFrame(const axRenderModel *, const axMD5Anim *, int, axJointMat *, int, const axVec3 &,
	bool) {}
