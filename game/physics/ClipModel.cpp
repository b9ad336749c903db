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

// Holds one collision shape as a named collision model, a reference into the trace-model cache or
// a render entity's handle, and each loader drops the other two forms. Link derives absoluteBounds
// from bounds, origin and axis, then has axClip reuse the link records or make new ones. Save and
// Restore must handle the same fields in the same order. The cache has to be filled before
// Restore, because only an index into it is saved.
const axVec3 axClipModel::linkMargin(1.0f, 1.0f, 1.0f);

namespace {

// An entity reference of a restored clip model; anything else is damage.
axEntity *RestoredEntity(axRestoreGame *savefile, axClass *obj) {
	// Null passes through, as entity and owner may both be unset. The type is checked before the
	// cast below relies on it.
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axClipModel::Restore: '%s' is not an entity", obj->GetClassname());
	}
	return static_cast<axEntity *>(obj);
}

}

// Releases nothing, so it suits only a fresh object: on one in use it would lose the link records
// and the cache reference.
void axClipModel::Init() {
	enabled = true;
	entity = nullptr;
	clipId = 0;
	owner = nullptr;
	origin.Zero();
	axis.Identity();
	bounds.Zero();
	absoluteBounds.Zero();
	ForgetPlaced();
	material = nullptr;
	contents = CONTENTS_BODY;
	collisionModelHandle = 0;
	traceModelCacheIndex = -1;
	renderModelHandle = -1;
	sectorLinks = nullptr;
	liftedLinks = nullptr;
	liftedCounted = false;
	liftedTree = 0;
	ForgetLinkSides();
	// The clip world's counter also starts at ~0u and is raised before use, so the first search
	// stamps 0. A stamp equal to the search's would make CollectLeaf skip this clip model.
	touchCount = ~0u;
}

// Needed wherever bounds, origin or axis change without a new placing, or PlacedBounds could
// return the box of an earlier place.
void axClipModel::ForgetPlaced() {
	placedBounds.Zero();
	placed = false;
}

void axClipModel::ForgetLinkSides() {
	// Zero sides make Hold fail for any bounds, since no low side is both above 0 and at most 0.
	// The null tree rules out a relink as well.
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
	// Replaces the CONTENTS_BODY from Init; loading a render model leaves contents alone.
	contents = CONTENTS_RENDERMODEL;
	LoadModel(renderModelHandle);
}

axClipModel::axClipModel(const axClipModel *model) {
	enabled = model->enabled;
	entity = model->entity;
	clipId = model->clipId;
	owner = model->owner;
	origin = model->origin;
	axis = model->axis;
	bounds = model->bounds;
	absoluteBounds = model->absoluteBounds;
	ForgetPlaced();
	material = model->material;
	contents = model->contents;
	collisionModelHandle = model->collisionModelHandle;
	// Must be -1 before LoadModel, whose FreeModel would otherwise give back an index never set.
	// The load then takes a reference for this copy, separate from the source's.
	traceModelCacheIndex = -1;
	if (model->traceModelCacheIndex != -1) {
		LoadModel(*GetCachedTraceModel(model->traceModelCacheIndex));
	}
	// Set after the load, which resets it to -1.
	renderModelHandle = model->renderModelHandle;
	sectorLinks = nullptr;
	liftedLinks = nullptr;
	liftedCounted = false;
	liftedTree = 0;
	ForgetLinkSides();
	touchCount = ~0u;
}

axClipModel::~axClipModel() {
	// The leaves' records point at this object, so they have to go before it does.
	Unlink();
	FreeModel();
}

void axClipModel::FreeModel() {
	if (traceModelCacheIndex != -1) {
		FreeTraceModel(traceModelCacheIndex);
		// Cleared so that a second call cannot give the same reference back twice.
		traceModelCacheIndex = -1;
	}
}

// On failure contents keep their earlier value. A linked clip model keeps its old absoluteBounds
// until the next Link.
bool axClipModel::LoadModel(const char *name) {
	ForgetPlaced();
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
	ForgetPlaced();
	collisionModelHandle = 0;
	renderModelHandle = -1;
	// The old reference goes back before the new index overwrites it.
	FreeModel();
	traceModelCacheIndex = AllocTraceModel(trm);
	bounds = trm.bounds;
}

// Bounds stay as they were when there is no render world or it has no entity for the handle.
void axClipModel::LoadModel(int handle) {
	ForgetPlaced();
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
	if (traceModelCacheIndex != -1) {
		return collisionModelManager->SetupTrmModel(*GetCachedTraceModel(traceModelCacheIndex), material);
	}
	// A clip model with only a render handle also ends here, so callers test IsRenderModel first
	// to avoid the warning.
	gameLocal.Warning("axClipModel::Handle: clip model %d on '%s' (%x) is not a collision or trace model", clipId,
		entity ? entity->GetName() : "", entity ? entity->entityNumber : 0);
	return 0;
}

const axTraceModel *axClipModel::GetTraceModel() const {
	return traceModelCacheIndex != -1 ? GetCachedTraceModel(traceModelCacheIndex) : nullptr;
}

const traceModelBall_t *axClipModel::GetTraceModelBall() const {
	return traceModelCacheIndex != -1 ? &CachedEntry(traceModelCacheIndex)->ball : nullptr;
}

void axClipModel::GetMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const {
	const traceModelCacheEntry_t *entry = traceModelCacheIndex != -1 ? CachedEntry(traceModelCacheIndex) : nullptr;
	if (!entry) {
		gameLocal.Error("axClipModel::GetMassProperties: clip model %d on '%s' is not a trace model\n", clipId,
			entity ? entity->GetName() : "");
	}
	// The cache holds values for density 1, and mass and inertia scale with density while the
	// centre does not: a box of volume 4096 at density 0.5 has mass 2048.
	mass = entry->volume * density;
	centerOfMass = entry->centerOfMass;
	inertiaTensor = entry->inertiaTensor * density;
}

// With renderHandle -1 the render model and bounds are kept. The placed bounds may be out of date
// until Link(clp), which renews or forgets them on every path.
void axClipModel::Link(axClip &clp, axEntity *ent, int newId, const axVec3 &newOrigin, const axMat3 &newAxis,
	int renderHandle) {
	entity = ent;
	clipId = newId;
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
	// Without an entity, existing links stay untouched, whereas cleared bounds below take the clip
	// model out of the tree.
	if (!entity) {
		ForgetPlaced();
		return;
	}
	if (bounds.IsCleared()) {
		ForgetPlaced();
		Unlink();
		return;
	}
	// The margins are taken in the same step as the placing: the placed
	// bounds read back whole right after their stores would wait on them.
	if (axis == axMat3::identity) {
		ForgetPlaced();
		// Bounds of -8 to 8 at origin 100 become 91 to 109. Searches widen their own bounds by the
		// same margin, so shapes up to 2 units apart on an axis still meet.
		absoluteBounds[0] = (bounds[0] + origin) - linkMargin;
		absoluteBounds[1] = (bounds[1] + origin) + linkMargin;
	} else {
		// Kept without the margin, so that a query from this very place can reuse the turned box
		// through PlacedBounds.
		placedBounds.FromTransformedBounds(bounds, origin, axis);
		placed = true;
		absoluteBounds[0] = placedBounds[0] - linkMargin;
		absoluteBounds[1] = placedBounds[1] + linkMargin;
	}
	// A body stepping inside its leaves keeps its links.
	if (sectorLinks && clp.RelinkInPlace(this)) {
		return;
	}
	// Records set aside by UnlinkForRelink serve again only if the tree, the enabled state and the
	// leaves still match; otherwise Unlink below drops them.
	if (liftedLinks && clp.RelinkLifted(this)) {
		return;
	}
	// LinkClipModel adds to the sectorLinks list without emptying it, so old records must be gone
	// first.
	Unlink();
	clp.LinkClipModel(this);
}

void axClipModel::SetPosition(const axVec3 &newOrigin, const axMat3 &newAxis) {
	// absoluteBounds keep describing the old place until the next Link.
	Unlink();
	ForgetPlaced();
	origin = newOrigin;
	axis = newAxis;
}

void axClipModel::Save(axSaveGame *savefile) const {
	savefile->WriteBool(enabled);
	savefile->WriteObject(entity);
	savefile->WriteInt(clipId);
	savefile->WriteObject(owner);
	savefile->WriteVec3(origin);
	savefile->WriteMat3(axis);
	savefile->WriteBounds(bounds);
	savefile->WriteBounds(absoluteBounds);
	savefile->WriteMaterial(material);
	savefile->WriteInt(contents);
	// The name is stored in place of the handle, which Restore obtains again by loading it.
	savefile->WriteString(collisionModelHandle >= 0 ? collisionModelManager->GetModelName(collisionModelHandle) : "");
	savefile->WriteInt(traceModelCacheIndex);
	savefile->WriteInt(renderModelHandle);
	savefile->WriteBool(sectorLinks != nullptr);
	savefile->WriteInt(static_cast<int>(touchCount));
}

void axClipModel::Restore(axRestoreGame *savefile) {
	axClass *obj;
	savefile->ReadBool(enabled);
	savefile->ReadObject(obj);
	entity = RestoredEntity(savefile, obj);
	savefile->ReadInt(clipId);
	savefile->ReadObject(obj);
	owner = RestoredEntity(savefile, obj);
	savefile->ReadVec3(origin);
	savefile->ReadMat3(axis);
	savefile->ReadBounds(bounds);
	savefile->ReadBounds(absoluteBounds);
	ForgetPlaced();
	savefile->ReadMaterial(material);
	savefile->ReadInt(contents);
	axStr collisionModelName;
	savefile->ReadString(collisionModelName);
	// An empty name gives -1, which Handle treats as no model and Save writes as an empty name
	// again.
	collisionModelHandle = collisionModelName.Length() ? collisionModelManager->LoadModel(collisionModelName.Text(), false) : -1;
	int index;
	savefile->ReadInt(index);
	// With 5 cached entries, -1 to 4 pass. The index is used on the cache straight away, so it is
	// checked first.
	if (index < -1 || index >= NumCachedTraceModels()) {
		savefile->Error("axClipModel::Restore: invalid trace model index %d", index);
	}
	traceModelCacheIndex = index;
	if (traceModelCacheIndex >= 0) {
		// The index came from the file and not from AllocTraceModel, so the reference that
		// FreeModel later gives back is counted here.
		CachedEntry(traceModelCacheIndex)->refCount++;
	}
	savefile->ReadInt(renderModelHandle);
	bool linked;
	savefile->ReadBool(linked);
	int stamp;
	savefile->ReadInt(stamp);
	// The saved handle was read only to keep the stream in step; a later Link can supply a new
	// one.
	renderModelHandle = -1;
	DropLifted();
	sectorLinks = nullptr;
	touchCount = ~0u;
	// Only the fact of being linked is saved. Link makes the records afresh, so it comes after all
	// the fields it reads.
	if (linked) {
		Link(gameLocal.clip);
	}
}
