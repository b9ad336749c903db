#ifndef VORN3_GAME_PHYSICS_CLIP_H
#define VORN3_GAME_PHYSICS_CLIP_H

#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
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

#endif
