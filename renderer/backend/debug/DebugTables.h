// The debug lines, polygons and texts queued for the back end.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_DEBUGTABLES_H
#define VORN3_RENDERER_BACKEND_DEBUG_DEBUGTABLES_H

#include "renderer/backend/BackEnd.h"

#include <cstdint>

#include "lib/core/Str.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// The lines, polygons and texts the render worlds' debug drawing queues for
// the back end. An entry's lifetime is the caller's plus the table's clock
// (the time of its last clear); a clear keeps the entries whose lifetime is
// later than its time, time 0 keeps none. Full tables ignore what is added.

constexpr int MAX_DEBUG_LINES = 16384;
constexpr int MAX_DEBUG_POLYGONS = 8192;
constexpr int MAX_DEBUG_TEXT = 512;

struct rbDebugLine_t {
	axVec4 color;
	axVec3 start;
	axVec3 end;
	bool depthTest;
	int32_t lifeTime;
};

struct rbDebugPolygon_t {
	axVec4 color;
	// Owned; grown to the polygon's points.
	axWinding winding;
	bool depthTest;
	int32_t lifeTime;
};

struct rbDebugText_t {
	axStr text;
	axVec3 origin;
	float scale;
	axVec4 color;
	// Its second row points to the text's left, its third up.
	axMat3 viewAxis;
	// 0 left, 1 centred, 2 right.
	int32_t align;
	int32_t lifeTime;
	bool depthTest;
};


// What the tables hold, for the debug pass.
int RB_NumDebugLines();
const rbDebugLine_t *RB_DebugLines();
int RB_NumDebugPolygons();
const rbDebugPolygon_t *RB_DebugPolygons();
int RB_NumDebugText();
const rbDebugText_t *RB_DebugText();

#endif
