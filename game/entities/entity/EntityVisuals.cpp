// How an entity shows itself: its render entity following the physics, the
// render world's definition, model, skin, colour and shader parameters,
// hiding, PVS areas and the remote view of its camera target.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

// Keeps the render entity in step with the physics and hands it to the render world. Changes of
// model, skin, colour or visibility go through UpdateVisuals, which recomputes the transform,
// drops the cached PVS areas and sets THINK_VISUALS; Present later adds or updates the definition
// under modelDefHandle, where -1 means there is none. For animated models the renderer calls back
// through ModelCallback for the pose. PVS areas are worked out when they are next asked for.
void axEntity::UpdateModelTransform() {
	axVec3 origin;
	axMat3 axis;
	if (GetPhysicsToVisualTransform(origin, axis)) {
		// The visual axis applies first, then the physics one, and the offset is turned by both.
		// An offset of (16, 0, 0) with an identity visual axis lands 16 units along the entity's
		// own first axis.
		renderEntity.axis = axis * physics->GetAxis();
		renderEntity.origin = physics->GetOrigin() + origin * renderEntity.axis;
	} else {
		renderEntity.axis = physics->GetAxis();
		renderEntity.origin = physics->GetOrigin();
	}
}

void axEntity::UpdateModel() {
	UpdateModelTransform();
	// An animator with a model poses it when the renderer asks for it.
	if (GetAnimator() && GetAnimator()->ModelHandle()) {
		renderEntity.callback = axEntity::ModelCallback;
	}
	// The cached areas belong to the old place or bounds.
	ClearPVSAreas();
	// This requests the update; nothing reaches the render world before Present.
	BecomeActive(THINK_VISUALS);
}

void axEntity::UpdateVisuals() {
	UpdateModel();
	UpdateSound();
}

void axEntity::Present() {
	if (!gameLocal.isNewFrame || !(thinkFlags & THINK_VISUALS)) {
		return;
	}
	// The camera's view is fetched just for screens that a player may see.
	if (cameraTarget && gameLocal.InPlayerPVS(this)) {
		renderEntity.remoteView = cameraTarget->GetRenderView();
	}
	// A screen first presented out of every player's sight (as the level's
	// spawn presents it) looks again each frame until one sees it, so that
	// it shows its camera's view once it is seen.
	if (!cameraTarget || renderEntity.remoteView) {
		BecomeInactive(THINK_VISUALS);
	}
	PresentModelDefChange();
}

void axEntity::PresentModelDefChange() {
	// Hidden entities stop here, so the THINK_VISUALS set by Hide does not bring back the
	// definition it freed.
	if (!renderEntity.hModel || IsHidden() || !gameLocal.gameRenderWorld) {
		return;
	}
	if (modelDefHandle == -1) {
		modelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&renderEntity);
	} else {
		gameLocal.gameRenderWorld->UpdateEntityDef(modelDefHandle, &renderEntity);
	}
}

void axEntity::ReleaseCameraScreens() {
	// Other entities that show this one through their camera target let go of it and of its view.
	// A remote view taken from elsewhere is left alone.
	for (axEntity *ent : gameLocal.entities) {
		if (!ent || ent == this || ent->cameraTarget != this) {
			continue;
		}
		ent->cameraTarget = nullptr;
		if (ent->renderEntity.remoteView == renderView) {
			ent->renderEntity.remoteView = nullptr;
			// The render world keeps its own copy of the view's address.
			if (ent->modelDefHandle != -1 && gameLocal.gameRenderWorld) {
				gameLocal.gameRenderWorld->UpdateEntityDef(ent->modelDefHandle, &ent->renderEntity);
			}
		}
	}
}

bool axEntity::ModelCallback(renderEntity_t *renderEntity, const renderView_t *renderView) {
	const int num = renderEntity->entityNum;
	// The renderer knows the entity by number only, so the number is checked before it indexes the
	// table.
	axEntity *ent = num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr;
	if (!ent) {
		gameLocal.Error("axEntity::ModelCallback: callback with NULL game entity");
	}
	return ent->UpdateRenderEntity(renderEntity, renderView);
}

// The animator builds the frame of the game time.
bool axEntity::UpdateRenderEntity(renderEntity_t *, const renderView_t *) {
	// No pose is built while a cinematic is being skipped.
	if (gameLocal.skipCinematic) {
		return false;
	}
	axAnimator *animator = GetAnimator();
	return animator ? animator->CreateFrame(gameLocal.time, false) : false;
}

void axEntity::SetModel(const char *modelname) {
	// The old definition goes before the model changes; the next Present adds a new one.
	FreeModelDef();
	renderEntity.hModel = renderModelManager->FindModel(modelname);
	if (renderEntity.hModel) {
		renderEntity.hModel->Reset();
	}
	// Callback and joints belonged to the old model. They are cleared before the bounds are asked
	// for, and UpdateVisuals sets the callback again if an animator has a model.
	renderEntity.callback = nullptr;
	renderEntity.numJoints = 0;
	renderEntity.joints = nullptr;
	if (renderEntity.hModel) {
		renderEntity.bounds = renderEntity.hModel->Bounds(&renderEntity);
	} else {
		renderEntity.bounds.Zero();
	}
	UpdateVisuals();
}

void axEntity::SetSkin(const axDeclSkin *skin) {
	renderEntity.overrideSkin = skin;
	UpdateVisuals();
}

// An index out of range gives a warning and changes nothing.
void axEntity::SetShaderParm(int parmnum, float value) {
	if (parmnum < 0 || parmnum >= MAX_ENTITY_SHADER_PARMS) {
		gameLocal.Warning("shader parm index (%d) out of range", parmnum);
		return;
	}
	renderEntity.shaderParms[parmnum] = value;
	UpdateVisuals();
}

// The colour lives in shader parameters 0 to 2. The fourth is left as it is; the four-part
// overload sets that too.
void axEntity::SetColor(float red, float green, float blue) {
	renderEntity.shaderParms[0] = red;
	renderEntity.shaderParms[1] = green;
	renderEntity.shaderParms[2] = blue;
	UpdateVisuals();
}

void axEntity::SetColor(const axVec3 &color) {
	SetColor(color[0], color[1], color[2]);
}

void axEntity::GetColor(axVec3 &out) const {
	out.Set(renderEntity.shaderParms[0], renderEntity.shaderParms[1], renderEntity.shaderParms[2]);
}

void axEntity::SetColor(const axVec4 &color) {
	for (int i = 0; i < 4; i++) {
		renderEntity.shaderParms[i] = color[i];
	}
	UpdateVisuals();
}

void axEntity::GetColor(axVec4 &out) const {
	for (int i = 0; i < 4; i++) {
		out[i] = renderEntity.shaderParms[i];
	}
}

void axEntity::FreeModelDef() {
	if (modelDefHandle != -1) {
		if (gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->FreeEntityDef(modelDefHandle);
		}
		// Reset even without a render world, so that a stale handle is not used later.
		modelDefHandle = -1;
	}
}

void axEntity::Hide() {
	if (IsHidden()) {
		return;
	}
	flags.hidden = true;
	FreeModelDef();
	UpdateVisuals();
}

void axEntity::Show() {
	if (!IsHidden()) {
		return;
	}
	// Hide left no definition, so the next Present adds one.
	flags.hidden = false;
	UpdateVisuals();
}

void axEntity::UpdatePVSAreas() {
	const int MAX_QUERY_AREAS = 32;
	int areas[MAX_QUERY_AREAS];
	axBounds modelAbsBounds;
	modelAbsBounds.FromTransformedBounds(renderEntity.bounds, renderEntity.origin, renderEntity.axis);
	// The query has room for more areas than are kept, which shows when the bounds span too many.
	int num = gameLocal.pvs.GetPVSAreas(modelAbsBounds, areas, MAX_QUERY_AREAS);
	if (num > MAX_PVS_AREAS) {
		// Too many: the areas of a small cube at the centre stand for them.
		const axVec3 center = modelAbsBounds.GetCenter();
		// A cube of 128 units a side.
		const axBounds cube(center - axVec3(64.0f, 64.0f, 64.0f), center + axVec3(64.0f, 64.0f, 64.0f));
		num = gameLocal.pvs.GetPVSAreas(cube, areas, MAX_PVS_AREAS);
	}
	numPVSAreas = num < MAX_PVS_AREAS ? num : MAX_PVS_AREAS;
	// Unused slots are zeroed, so no area of an earlier place stays behind.
	for (int i = 0; i < MAX_PVS_AREAS; i++) {
		pvsAreas[i] = i < numPVSAreas ? areas[i] : 0;
	}
}

void axEntity::UpdatePVSAreas(const axVec3 &pos) {
	const int area = gameLocal.pvs.GetPVSArea(pos);
	// A point in no area gives a negative number, kept as a count of 0. That still counts as
	// known, so it is not worked out again until the areas are cleared.
	numPVSAreas = area >= 0 ? 1 : 0;
	pvsAreas[0] = area >= 0 ? area : 0;
	for (int i = 1; i < MAX_PVS_AREAS; i++) {
		pvsAreas[i] = 0;
	}
}

int axEntity::GetNumPVSAreas() {
	// A negative count marks the areas as out of date.
	if (numPVSAreas < 0) {
		UpdatePVSAreas();
	}
	return numPVSAreas;
}

const int *axEntity::GetPVSAreas() {
	if (numPVSAreas < 0) {
		UpdatePVSAreas();
	}
	return pvsAreas;
}

bool axEntity::PhysicsTeamInPVS(pvsHandle_t pvsHandle) {
	if (teamMaster) {
		// One visible part is enough for the whole team, whichever member is asked.
		for (axEntity *part = teamMaster; part; part = part->teamChain) {
			if (gameLocal.pvs.InCurrentPVS(pvsHandle, part->GetPVSAreas(), part->GetNumPVSAreas())) {
				return true;
			}
		}
		return false;
	}
	return gameLocal.pvs.InCurrentPVS(pvsHandle, GetPVSAreas(), GetNumPVSAreas());
}

void axEntity::Event_UpdateCameraTarget() {
	cameraTarget = gameLocal.FindEntity(spawnArgs.GetString("cameraTarget"));
	if (cameraTarget) {
		// Keys beginning with "target" are tried in turn, and the first that names a target_null
		// gives the direction. The camera and this entity both take on that axis.
		for (const axKeyValue *kv = cameraTarget->spawnArgs.MatchPrefix("target"); kv;
			 kv = cameraTarget->spawnArgs.MatchPrefix("target", kv)) {
			axEntity *ent = gameLocal.FindEntity(kv->GetValue().Text());
			if (ent && axStr::CompareNoCase(ent->GetEntityDefName(), "target_null") == 0) {
				axVec3 dir = ent->GetPhysics()->GetOrigin() - cameraTarget->GetPhysics()->GetOrigin();
				dir.Normalize();
				cameraTarget->SetAxis(dir.ToMat3());
				SetAxis(dir.ToMat3());
				break;
			}
		}
	}
	UpdateVisuals();
}
