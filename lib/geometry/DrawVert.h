// axDrawVert, the render vertex.
#ifndef VORN3_LIB_GEOMETRY_DRAWVERT_H
#define VORN3_LIB_GEOMETRY_DRAWVERT_H

#include "lib/math/Vector.h"

// The render vertex. The renderer hands arrays of it to the graphics library
// with a stride of the whole record, so the fields follow without gaps.
class axDrawVert {
public:
	axVec3 xyz;
	axVec2 st;
	axVec3 normal;
	axVec3 tangents[2];
	unsigned char color[4];
};

static_assert(sizeof(axDrawVert) == 60, "axDrawVert is the 60-byte vertex the renderer strides by");

#endif
