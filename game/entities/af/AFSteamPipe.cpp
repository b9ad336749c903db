// axAFEntity_SteamPipe: the random jet that shakes the pipe's free end and
// the steam model drawn at that body.
#include "game/entities/af/AFSteamPipe.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/framework/SaveGame.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_SteamPipe)
END_CLASS

axAFEntity_SteamPipe::~axAFEntity_SteamPipe() {
	FreeSteamModelDef();
}

void axAFEntity_SteamPipe::FreeSteamModelDef() {
	if (steamModelDefHandle >= 0 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(steamModelDefHandle);
	}
	steamModelDefHandle = -1;
}

void axAFEntity_SteamPipe::Spawn() {
	// Without a figure (a client's entity known only by its class) the pipe
	// keeps its own physics and blows no steam.
	if (!LoadAF()) {
		gameLocal.Printf("axSteamPipe '%s': no articulatedFigure, so no steam\n", GetName());
		return;
	}
	SetCombatModel();
	SetPhysics(af.GetPhysics());
	flags.takedamage = true;
	SetupSteam();
}

void axAFEntity_SteamPipe::SetupSteam() {
	const char *steamBodyName = spawnArgs.GetString("steamBody", "");
	steamForce = spawnArgs.GetFloat("steamForce", "2000");
	steamUpForce = spawnArgs.GetFloat("steamUpForce", "10");
	steamBody = af.GetPhysics()->GetBodyId(steamBodyName);
	// The jet blows at the steam body's own origin, wherever the pipe hangs.
	force.SetPosition(af.GetPhysics(), steamBody, axVec3(0.0f, 0.0f, 0.0f));
	InitSteamRenderEntity();
	BecomeActive(THINK_RUN);
}

void axAFEntity_SteamPipe::InitSteamRenderEntity() {
	FreeSteamModelDef();
	steamRenderEntity = renderEntity_t{};
	steamRenderEntity.shaderParms[0] = 1.0f;
	steamRenderEntity.shaderParms[1] = 1.0f;
	steamRenderEntity.shaderParms[2] = 1.0f;
	const char *modelName = spawnArgs.GetString("model_steam", "");
	if (!modelName[0]) {
		return;
	}
	axRenderModel *model = nullptr;
	if (axStr::FindChar(modelName, '.') < 0) {
		const axDeclModelDef *modelDef =
			static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, modelName, false));
		model = modelDef ? modelDef->ModelHandle() : nullptr;
	}
	if (!model) {
		model = renderModelManager->FindModel(modelName);
	}
	steamRenderEntity.hModel = model;
	steamRenderEntity.bounds = model ? model->Bounds(&steamRenderEntity) : axBounds(axVec3(0.0f, 0.0f, 0.0f));
	steamRenderEntity.origin = af.GetPhysics()->GetOrigin(steamBody);
	steamRenderEntity.axis = af.GetPhysics()->GetAxis(steamBody);
	if (model && gameLocal.gameRenderWorld) {
		steamModelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&steamRenderEntity);
	}
}

void axAFEntity_SteamPipe::Think() {
	if (thinkFlags & THINK_RUN) {
		const float c1 = gameLocal.random.CRandomFloat();
		const float c2 = gameLocal.random.CRandomFloat();
		steamDir.Set(steamForce * c1, steamForce * c2, steamUpForce);
		force.SetForce(steamDir);
		force.Evaluate(gameLocal.time);
	}
	if (steamModelDefHandle >= 0) {
		steamRenderEntity.origin = af.GetPhysics()->GetOrigin(steamBody);
		steamRenderEntity.axis = af.GetPhysics()->GetAxis(steamBody);
		gameLocal.gameRenderWorld->UpdateEntityDef(steamModelDefHandle, &steamRenderEntity);
	}
	axAFEntity_Base::Think();
}

void axAFEntity_SteamPipe::Save(axSaveGame *) const {}

void axAFEntity_SteamPipe::Restore(axRestoreGame *) {
	if (!af.IsLoaded()) {
		return;
	}
	// The figure came back with the base; the steam is set up on it again.
	SetPhysicsPointer(af.GetPhysics());
	SetupSteam();
}
