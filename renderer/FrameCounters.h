// The front end's per-frame performance counters.
#ifndef VORN3_RENDERER_FRAMECOUNTERS_H
#define VORN3_RENDERER_FRAMECOUNTERS_H

#include <cstdint>

// The front end's performance counters of one frame, each incremented by the
// code that does the counted work and cleared after every frame.
struct frameCounters_t {
	int32_t sphereCullIn;
	int32_t sphereCullClip;
	int32_t sphereCullOut;
	int32_t boxCullIn;
	int32_t boxCullOut;
	int32_t createInteractions;
	int32_t createLightTris;
	int32_t createShadowVolumes;
	int32_t md5Generated;
	int32_t entityDefCallbacks;
	int32_t allocCount;
	int32_t freeCount;
	int32_t visibleViewEntities;
	int32_t shadowViewEntities;
	int32_t viewLights;
	int32_t viewsCount;
	int32_t deformedSurfaces;
	int32_t deformedVerts;
	int32_t deformedIndexes;
	int32_t tangentIndexes;
	int32_t entityUpdates;
	int32_t lightUpdates;
	int32_t entityReferences;
	int32_t lightReferences;
	int32_t guiSurfs;
	int32_t frontEndMsec;
};

// The render system's counters.
extern frameCounters_t frameCounters;

#endif
