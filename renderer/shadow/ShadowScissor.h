// The screen rectangle of the shadow an entity casts from a light.
#ifndef VORN3_RENDERER_SHADOW_SHADOWSCISSOR_H
#define VORN3_RENDERER_SHADOW_SHADOWSCISSOR_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"
#include "renderer/frontend/ScreenRect.h"

// The screen rectangle of the shadow one entity casts from one light: the
// bounds of the light's box intersected with the entity box's shadow, both
// convex polyhedra in homogeneous coordinates. Everything lives in small
// fixed lists on the stack; the topology of the box and of its shadow for
// each of the 64 sets of lit faces is kept in templates built on first use.

// A list of at most N entries; an append past N is refused and remembered.
template <class T, int N>
struct scissorList_t {
	int num = 0;
	bool overflowed = false;
	T items[N];

	bool Append(const T &item) {
		if (num == N) {
			overflowed = true;
			return false;
		}
		items[num++] = item;
		return true;
	}
	T &operator[](int i) { return items[i]; }
	const T &operator[](int i) const { return items[i]; }
};

using scissorIndexes_t = scissorList_t<int, 4>;

struct scissorPolygon_t {
	scissorIndexes_t vi;
	// The polygon across edge k (vertex k to k + 1), -1 for none.
	scissorIndexes_t ni;
	// Positive side outside.
	axVec4 plane;
};

struct scissorEdge_t {
	int vi[2];
	int pi[2];
};

// Every point R_PolyhedronShadowScissor can produce: 30 from the shadow's
// edges and 24 from the light box's.
constexpr int MAX_SCISSOR_SEGMENT_POINTS = 54;
using scissorSegments_t = scissorList_t<axVec4, MAX_SCISSOR_SEGMENT_POINTS>;

struct scissorPolyhedron_t {
	scissorList_t<axVec4, 16> v;
	scissorList_t<scissorPolygon_t, 9> p;
	scissorList_t<scissorEdge_t, 15> e;

	bool Overflowed() const { return v.overflowed || p.overflowed || e.overflowed; }
};

axVec4 R_HomogeneousDirection(const axVec4 &a, const axVec4 &b);
axVec4 R_HomogeneousPlane(const axVec4 &a, const axVec4 &b, const axVec4 &c);
scissorIndexes_t R_IntQuad(int a, int b, int c, int d);
axVec3 R_HomogeneousToPoint(const axVec4 &p);

void R_LinkPolyhedronEdges(scissorPolyhedron_t &polyhedron);
scissorPolyhedron_t R_BoxPolyhedron(const axBounds &bounds);
// The occluder extruded away from the light (w 1) to infinity, closed by the
// occluder's faces that the light sees. Empty when the light sees none.
scissorPolyhedron_t R_ShadowPolyhedron(const scissorPolyhedron_t &occluder, const axVec4 &light);
// The parts of the segments (pairs of points) behind every plane.
void R_ClipSegmentsToPolyhedron(const scissorPolyhedron_t &polyhedron, const scissorSegments_t &in,
	scissorSegments_t &out);

// What the scissor needs of a light, an entity and a view, in world space;
// matrices with the translation in elements 12 to 14.
struct shadowScissorInput_t {
	// The light's frustum-triangle bounds and where its shadows fall from.
	axBounds lightBounds;
	axVec3 lightOrigin;
	// The entity's reference bounds and model matrix.
	axBounds referenceBounds;
	const float *modelMatrix;
	// The view's world-to-eye and projection matrices and its viewport.
	const float *worldViewMatrix;
	const float *projectionMatrix;
	axScreenRect viewport;
	// The view light's scissor, which also stands in where the shadow
	// reaches behind the eye.
	axScreenRect lightScissor;
};

// A world point in the view's clip space: through its world-to-eye matrix,
// then its projection.
axVec4 R_WorldToClip(const shadowScissorInput_t &in, const axVec4 &point);

// What the rectangle is made of, for drawing: the light's box, the entity's
// placed box, the clipped segments the rectangle bounds, and whether it was
// measured from them (false when a point behind the eye or a full list gave
// the light's scissor instead).
struct shadowScissorParts_t {
	scissorPolyhedron_t lightVolume;
	scissorPolyhedron_t occluder;
	scissorSegments_t segments;
	bool measured = false;
};

// The shadow's pixel rectangle cut by the light's scissor; parts, when
// given, receives what it was made of.
axScreenRect R_ShadowScissorRect(const shadowScissorInput_t &in, shadowScissorParts_t *parts = nullptr);
// The same for the entity's shadow from the light in the view; the light
// has its frustum triangles and its record in the view. With
// r_useInteractionScissors -2 the light's box is drawn in red, the entity's
// in blue, the segments in green and a rectangle that is not empty in
// yellow, through the view's render world.
axScreenRect R_PolyhedronShadowScissor(const class axRenderLightLocal *light, const class axRenderEntityLocal *entity,
	const struct viewDef_t *view);
// Each edge, or each segment (consecutive points), divided by w, as a line
// in the world; points at infinity (w 0) draw nothing.
void R_DrawPolyhedronEdges(class axRenderWorld &world, const scissorPolyhedron_t &polyhedron, const axVec4 &color);
void R_DebugDrawSegmentList(class axRenderWorld &world, const scissorSegments_t &segments, const axVec4 &color);

#endif
