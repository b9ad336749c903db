#ifndef VORN3_GAME_PHYSICS_CLIP_H
#define VORN3_GAME_PHYSICS_CLIP_H

#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "collision/CollisionModel.h"
#include "lib/geometry/TraceModel.h"

class axSaveGame;
class axRestoreGame;

// A collision shape placed in the clip world. Clip models built from the
// same trace model share one entry of a cache, which a save game carries
// once ahead of every object.
class axClipModel {
public:
	axClipModel() = default;
	~axClipModel();

	axClipModel(const axClipModel &) = delete;
	axClipModel &operator=(const axClipModel &) = delete;

	// Gives the clip model the shape of the trace model, shared through the cache.
	void LoadModel(const axTraceModel &trm);
	// The cached trace model, or null without one.
	const axTraceModel *GetTraceModel() const;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	static void SaveTraceModels(axSaveGame *savefile);
	static void RestoreTraceModels(axRestoreGame *savefile);
	static void ClearTraceModelCache();
	static int NumCachedTraceModels();

	bool enabled = true;
	int contents = 0;
	axBounds bounds;

private:
	int traceModelIndex = -1;
};

class axEntity;

// The clip world. Until the level's world collision model and the entities'
// clip models are linked into it, every query finds nothing: a translation
// runs its whole way.
class axClip {
public:
	// Moves the clip model (a point when null) from start to end; true when
	// something was hit.
	bool Translation(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
		const axMat3 &trmAxis, int contentMask, const axEntity *passEntity);

	// The clip model a query loads a trace model into for the moment.
	axClipModel scratchClipModel;
};

#endif
