// axClipModel: building it from a name, a trace model or a render model,
// the trace-model cache, linking it into the clip world, and saving it.
#include "game/physics/ClipModel.h"

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

const axVec3 axClipModel::linkMargin(1.0f, 1.0f, 1.0f);

namespace {

// An entity reference of a restored clip model; anything else is damage.
axEntity *RestoredEntity(axRestoreGame *savefile, axClass *obj) {
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axClipModel::Restore: '%s' is not an entity", obj->GetClassname());
	}
	return static_cast<axEntity *>(obj);
}

}

void axClipModel::Init() {
	enabled = true;
	entity = nullptr;
	id = 0;
	owner = nullptr;
	origin.Zero();
	axis.Identity();
	bounds.Zero();
	absBounds.Zero();
	material = nullptr;
	contents = CONTENTS_BODY;
	collisionModelHandle = 0;
	traceModelIndex = -1;
	renderModelHandle = -1;
	clipLinks = nullptr;
	ForgetLinkSides();
	touchCount = ~0u;
}

void axClipModel::ForgetLinkSides() {
	linkSides.lowAbove.Zero();
	linkSides.lowAtMost.Zero();
	linkSides.highBelow.Zero();
	linkSides.highAtLeast.Zero();
	linkSides.tree = nullptr;
}

axClipModel::axClipModel() {
	Init();
}

axClipModel::axClipModel(const char *name) {
	Init();
	LoadModel(name);
}

axClipModel::axClipModel(const axTraceModel &trm) {
	Init();
	LoadModel(trm);
}

axClipModel::axClipModel(int renderModelHandle) {
	Init();
	contents = CONTENTS_RENDERMODEL;
	LoadModel(renderModelHandle);
}

axClipModel::axClipModel(const axClipModel *model) {
	enabled = model->enabled;
	entity = model->entity;
	id = model->id;
	owner = model->owner;
	origin = model->origin;
	axis = model->axis;
	bounds = model->bounds;
	absBounds = model->absBounds;
	material = model->material;
	contents = model->contents;
	collisionModelHandle = model->collisionModelHandle;
	traceModelIndex = -1;
	if (model->traceModelIndex != -1) {
		LoadModel(*GetCachedTraceModel(model->traceModelIndex));
	}
	renderModelHandle = model->renderModelHandle;
	clipLinks = nullptr;
	ForgetLinkSides();
	touchCount = ~0u;
}

axClipModel::~axClipModel() {
	Unlink();
	FreeModel();
}

void axClipModel::FreeModel() {
	if (traceModelIndex != -1) {
		FreeTraceModel(traceModelIndex);
		traceModelIndex = -1;
	}
}

bool axClipModel::LoadModel(const char *name) {
	renderModelHandle = -1;
	FreeModel();
	collisionModelHandle = collisionModelManager->LoadModel(name, false);
	if (!collisionModelHandle) {
		bounds.Zero();
		return false;
	}
	collisionModelManager->GetModelBounds(collisionModelHandle, bounds);
	collisionModelManager->GetModelContents(collisionModelHandle, contents);
	return true;
}

void axClipModel::LoadModel(const axTraceModel &trm) {
	collisionModelHandle = 0;
	renderModelHandle = -1;
	FreeModel();
	traceModelIndex = AllocTraceModel(trm);
	bounds = trm.bounds;
}

void axClipModel::LoadModel(int handle) {
	collisionModelHandle = 0;
	renderModelHandle = handle;
	if (renderModelHandle != -1 && gameLocal.gameRenderWorld) {
		if (const renderEntity_t *renderEntity = gameLocal.gameRenderWorld->GetRenderEntity(renderModelHandle)) {
			bounds = renderEntity->bounds;
		}
	}
	FreeModel();
}

cmHandle_t axClipModel::CheckModel(const char *name) {
	return collisionModelManager->LoadModel(name, false);
}

cmHandle_t axClipModel::Handle() const {
	// A restored name the manager no longer knows leaves -1: no model.
	if (collisionModelHandle > 0) {
		return collisionModelHandle;
	}
	if (traceModelIndex != -1) {
		return collisionModelManager->SetupTrmModel(*GetCachedTraceModel(traceModelIndex), material);
	}
	gameLocal.Warning("axClipModel::Handle: clip model %d on '%s' (%x) is not a collision or trace model", id,
		entity ? entity->GetName() : "", entity ? entity->entityNumber : 0);
	return 0;
}

const axTraceModel *axClipModel::GetTraceModel() const {
	return traceModelIndex != -1 ? GetCachedTraceModel(traceModelIndex) : nullptr;
}

const traceModelBall_t *axClipModel::GetTraceModelBall() const {
	return traceModelIndex != -1 ? &CachedEntry(traceModelIndex)->ball : nullptr;
}

void axClipModel::GetMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const {
	const traceModelCacheEntry_t *entry = traceModelIndex != -1 ? CachedEntry(traceModelIndex) : nullptr;
	if (!entry) {
		gameLocal.Error("axClipModel::GetMassProperties: clip model %d on '%s' is not a trace model\n", id,
			entity ? entity->GetName() : "");
	}
	mass = entry->volume * density;
	centerOfMass = entry->centerOfMass;
	inertiaTensor = entry->inertiaTensor * density;
}

void axClipModel::Link(axClip &clp, axEntity *ent, int newId, const axVec3 &newOrigin, const axMat3 &newAxis,
	int renderHandle) {
	entity = ent;
	id = newId;
	origin = newOrigin;
	axis = newAxis;
	if (renderHandle != -1) {
		renderModelHandle = renderHandle;
		if (gameLocal.gameRenderWorld) {
			if (const renderEntity_t *renderEntity = gameLocal.gameRenderWorld->GetRenderEntity(renderHandle)) {
				bounds = renderEntity->bounds;
			}
		}
	}
	Link(clp);
}

void axClipModel::Link(axClip &clp) {
	if (!entity) {
		return;
	}
	if (bounds.IsCleared()) {
		if (clipLinks) {
			Unlink();
		}
		return;
	}
	if (axis == axMat3::identity) {
		absBounds[0] = bounds[0] + origin;
		absBounds[1] = bounds[1] + origin;
	} else {
		absBounds.FromTransformedBounds(bounds, origin, axis);
	}
	absBounds[0] -= linkMargin;
	absBounds[1] += linkMargin;
	// A body stepping inside its leaves keeps its links.
	if (clipLinks && clp.RelinkInPlace(this)) {
		return;
	}
	if (clipLinks) {
		Unlink();
	}
	clp.LinkClipModel(this);
}

void axClipModel::SetPosition(const axVec3 &newOrigin, const axMat3 &newAxis) {
	if (clipLinks) {
		Unlink();
	}
	origin = newOrigin;
	axis = newAxis;
}

void axClipModel::Save(axSaveGame *savefile) const {
	savefile->WriteBool(enabled);
	savefile->WriteObject(entity);
	savefile->WriteInt(id);
	savefile->WriteObject(owner);
	savefile->WriteVec3(origin);
	savefile->WriteMat3(axis);
	savefile->WriteBounds(bounds);
	savefile->WriteBounds(absBounds);
	savefile->WriteMaterial(material);
	savefile->WriteInt(contents);
	savefile->WriteString(collisionModelHandle >= 0 ? collisionModelManager->GetModelName(collisionModelHandle) : "");
	savefile->WriteInt(traceModelIndex);
	savefile->WriteInt(renderModelHandle);
	savefile->WriteBool(clipLinks != nullptr);
	savefile->WriteInt(static_cast<int>(touchCount));
}

void axClipModel::Restore(axRestoreGame *savefile) {
	axClass *obj;
	savefile->ReadBool(enabled);
	savefile->ReadObject(obj);
	entity = RestoredEntity(savefile, obj);
	savefile->ReadInt(id);
	savefile->ReadObject(obj);
	owner = RestoredEntity(savefile, obj);
	savefile->ReadVec3(origin);
	savefile->ReadMat3(axis);
	savefile->ReadBounds(bounds);
	savefile->ReadBounds(absBounds);
	savefile->ReadMaterial(material);
	savefile->ReadInt(contents);
	axStr collisionModelName;
	savefile->ReadString(collisionModelName);
	collisionModelHandle = collisionModelName.Length() ? collisionModelManager->LoadModel(collisionModelName.Text(), false) : -1;
	int index;
	savefile->ReadInt(index);
	if (index < -1 || index >= NumCachedTraceModels()) {
		savefile->Error("axClipModel::Restore: invalid trace model index %d", index);
	}
	traceModelIndex = index;
	if (traceModelIndex >= 0) {
		CachedEntry(traceModelIndex)->refCount++;
	}
	savefile->ReadInt(renderModelHandle);
	bool linked;
	savefile->ReadBool(linked);
	int stamp;
	savefile->ReadInt(stamp);
	renderModelHandle = -1;
	clipLinks = nullptr;
	touchCount = ~0u;
	if (linked) {
		Link(gameLocal.clip);
	}
}
