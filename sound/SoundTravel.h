// Where an emitter is heard from, and the search through the portals.
#ifndef VORN3_SOUND_SOUNDTRAVEL_H
#define VORN3_SOUND_SOUNDTRAVEL_H

#include "lib/math/Vector.h"

class axRenderWorld;

// Where an emitter is heard from: its straight and path distances to the
// listener and the point of the last portal on the path.
struct soundLocation_t {
	// The largest maximum distance of the emitter's active channels (metres).
	float maxDistance;
	// The area the emitter was last found in, -1 none.
	int lastArea;
	// Game units.
	axVec3 heardFrom;
	// Metres.
	float directDistance;
	// Metres once located; game units while the portal search runs.
	float distance;
};

// The listener a search runs toward.
struct soundListener_t {
	axVec3 origin;     // game units
	axVec3 position;   // metres
	int area;          // -1 outside every area
	axRenderWorld *renderWorld;
	// Game units added for each portal that blocks view or air (a closed door).
	float doorDistanceAdd;
};

// Finds the path distance of an emitter at origin whose channels reach
// location.maxDistance: straight within the listener's area, otherwise the
// shortest way through the area portals.
void LocateEmitterPath(const axVec3 &origin, const soundListener_t &listener, soundLocation_t &location);

// The portal search from an area at a point reached after distance (game
// units); shortens location.distance and sets heardFrom when a shorter way
// to the listener's area is found.
struct soundPathStep_t;
void FindPortalPath(const soundListener_t &listener, int depth, const soundPathStep_t *prev, int area,
	float distance, const axVec3 &point, soundLocation_t &location);

// How far the search goes, in portal crossings.
constexpr int SOUND_MAX_PORTAL_DEPTH = 10;
constexpr float SOUND_METRES_PER_UNIT = 0.0254f;
constexpr float SOUND_UNITS_PER_METRE = 39.37008f;

#endif
