// axClipModel, an entity body's collision shape in the clip world.
#ifndef VORN3_GAME_PHYSICS_CLIPMODEL_H
#define VORN3_GAME_PHYSICS_CLIPMODEL_H

#include <cstring>

#include "collision/CollisionModel.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axClip;
class axEntity;
class axMaterial;
class axSaveGame;
class axRestoreGame;
struct clipLink_t;

// The ball round a trace model's vertices in its own frame: placed with any
// axis, the shape lies within radius of the centre turned by it.
struct traceModelBall_t {
	axVec3 centre;
	float radius;
};

// One stored trace model of the program-wide cache, with its mass
// properties at density 1 and its ball.
struct traceModelCacheEntry_t {
	explicit traceModelCacheEntry_t(const axTraceModel &model) : trm(model) {}

	// Never changed while the entry lives: queries know it by its serial.
	axSealedTraceModel trm;
	int refCount;
	float volume;
	axVec3 centerOfMass;
	axMat3 inertiaTensor;
	traceModelBall_t ball;
};

// The collision shape of one body of an entity, placed in the clip world:
// a collision model loaded by name, a trace model shared through the
// trace-model cache, or the exact triangles of a render entity.
class axClipModel {
	friend class axClip;

public:
	axClipModel();
	explicit axClipModel(const char *name);
	explicit axClipModel(const axTraceModel &trm);
	explicit axClipModel(int renderModelHandle);
	// A further reference to the same shape, unlinked.
	explicit axClipModel(const axClipModel *model);
	~axClipModel();

	axClipModel(const axClipModel &) = delete;
	axClipModel &operator=(const axClipModel &) = delete;

	// False, with point bounds at the origin, when the manager has no such model.
	bool LoadModel(const char *name);
	void LoadModel(const axTraceModel &trm);
	void LoadModel(int renderModelHandle);

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Link(axClip &clp);
	void Link(axClip &clp, axEntity *ent, int newId, const axVec3 &newOrigin, const axMat3 &newAxis,
		int renderModelHandle = -1);
	void Unlink();
	// Unlinks as Unlink does, keeping the link records aside: a Link soon
	// after whose bounds reach the same leaves takes them back instead of
	// walking the sector tree and counting the links afresh.
	void UnlinkForRelink();
	// Unlinks; the caller links at the new place.
	void SetPosition(const axVec3 &newOrigin, const axMat3 &newAxis);
	void Enable();
	void Disable();
	void SetMaterial(const axMaterial *m) { material = m; }
	const axMaterial *GetMaterial() const { return material; }
	// Its links keep a copy for the sector walk.
	void SetContents(int newContents);
	int GetContents() const { return contents; }
	void SetEntity(axEntity *newEntity) { entity = newEntity; }
	axEntity *GetEntity() const { return entity; }
	void SetId(int newId) { clipId = newId; }
	int GetId() const { return clipId; }
	void SetOwner(axEntity *newOwner) { owner = newOwner; }
	axEntity *GetOwner() const { return owner; }
	const axBounds &GetBounds() const { return bounds; }
	const axBounds &GetAbsBounds() const { return absoluteBounds; }
	const axVec3 &GetOrigin() const { return origin; }
	const axMat3 &GetAxis() const { return axis; }
	// The shape's bounds turned and moved by FromTransformedBounds where
	// the clip model was linked, when asked of those bounds placed at its
	// own origin and axis (the members themselves), or null.
	const axBounds *PlacedBounds(const axBounds &shape, const axVec3 &at, const axMat3 &atAxis) const {
		return placed && &at == &origin && &atAxis == &axis && std::memcmp(&shape, &bounds, sizeof(bounds)) == 0
				   ? &placedBounds
				   : nullptr;
	}
	bool IsTraceModel() const { return traceModelCacheIndex != -1; }
	bool IsRenderModel() const { return renderModelHandle != -1; }
	bool IsLinked() const { return sectorLinks != nullptr; }
	bool IsEnabled() const { return enabled; }
	// The collision handle the queries trace against: the named model, the
	// manager's trace-model slot, or 0 (with a warning) for neither.
	cmHandle_t Handle() const;
	const axTraceModel *GetTraceModel() const;
	// The ball of the trace model; none without one.
	const traceModelBall_t *GetTraceModelBall() const;
	void GetMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const;

	// Nonzero when the manager has a collision model of that name.
	static cmHandle_t CheckModel(const char *name);

	// The trace-model cache.
	static int AllocTraceModel(const axTraceModel &trm);
	static void FreeTraceModel(int traceModelCacheIndex);
	static const axTraceModel *GetCachedTraceModel(int traceModelCacheIndex);
	static int GetTraceModelHashKey(const axTraceModel &trm);
	static void ClearTraceModelCache();
	static int TraceModelCacheSize();
	static int NumCachedTraceModels();
	// The reference count of an entry, -1 for an index outside the cache.
	static int TraceModelRefCount(int traceModelCacheIndex);
	static void SaveTraceModels(axSaveGame *savefile);
	static void RestoreTraceModels(axRestoreGame *savefile);

	// The margin every link and touch query widens bounds by.
	static const axVec3 linkMargin;

private:
	bool enabled;
	axEntity *entity;
	int clipId;
	axEntity *owner;
	axVec3 origin;
	axMat3 axis;
	axBounds bounds;
	axBounds absoluteBounds;
	// bounds by origin and axis as the last link turned them; placed holds
	// while none of the three has changed since.
	axBounds placedBounds;
	bool placed;
	const axMaterial *material;
	int contents;
	cmHandle_t collisionModelHandle;
	int traceModelCacheIndex;
	int renderModelHandle;
	clipLink_t *sectorLinks;
	// The sides of the sector planes the walk that made the links met: bounds
	// on the same sides of them all reach the same leaves in the same order.
	struct linkSides_t {
		axVec3 lowAbove;    // bounds[0] beyond these: the walk went to the front
		axVec3 lowAtMost;   // bounds[0] at most these
		axVec3 highBelow;   // bounds[1] below these: the walk went to the back
		axVec3 highAtLeast; // bounds[1] at least these: the walk went down both sides
		const void *tree;   // the sector tree walked
		bool Hold(const axBounds &b) const;
	};
	linkSides_t linkSides;
	// The records UnlinkForRelink kept, out of their leaves' lists; the
	// sectors' link counts still hold them where the clip model was enabled,
	// which only the searches' skipping of empty sectors reads. Made in the
	// clip world's tree of that number.
	clipLink_t *liftedLinks;
	bool liftedCounted;
	unsigned int liftedTree;
	// Stamp of the last touch query that collected this clip model; it wraps
	// as an unsigned count in a long level.
	unsigned int touchCount;

	void Init();
	// A model not linked yet has walked no tree: the state it saves is the same every time.
	void ForgetLinkSides();
	// No placed bounds, and zero ones: a clip model prints the same
	// whatever it was placed at before.
	void ForgetPlaced();
	// Takes back the kept records' counts and frees them.
	void DropLifted();
	static traceModelCacheEntry_t *CachedEntry(int traceModelCacheIndex);
	// Gives the trace-model reference back, if any.
	void FreeModel();
};

#endif
