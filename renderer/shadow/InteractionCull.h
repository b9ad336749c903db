// What the lit-triangle and shadow builders work out once per surface.
#ifndef VORN3_RENDERER_SHADOW_INTERACTIONCULL_H
#define VORN3_RENDERER_SHADOW_INTERACTIONCULL_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"

class axMaterial;
class axRenderLightLocal;
struct renderEntity_t;
struct srfTriangles_t;

// The marker of cull bits that says every vertex is inside the light.
#define LIGHT_CULL_ALL_FRONT (reinterpret_cast<unsigned char *>(-1))
// How far inside a light plane a point must be to count as inside.
constexpr float LIGHT_CLIP_EPSILON = 0.1f;

// What an interaction works out once per surface and light, shared by the
// lit-triangle and shadow builders; renderer static memory.
struct interactionCullInfo_t {
	// One byte per triangle, set when it faces the light, and a trailing 1
	// for the missing second triangle of an edge that has only one.
	unsigned char *facing;
	// One byte per vertex, bit i set when the vertex is not clearly inside
	// light plane i; or LIGHT_CULL_ALL_FRONT.
	unsigned char *cullBits;
	// The light's six planes in the entity's space, facing into the light.
	axPlane localClipPlanes[6];
};

// The entity is given by its model matrix (translation in elements 12 to
// 14). Neither recomputes what the cull information already holds.
void R_CalcInteractionFacing(const float modelMatrix[16], srfTriangles_t *tri, const axRenderLightLocal *light,
	interactionCullInfo_t &cullInfo);
void R_CalcLightCullBits(const float modelMatrix[16], const srfTriangles_t *tri, const axRenderLightLocal *light,
	interactionCullInfo_t &cullInfo);
void R_FreeCullInfo(interactionCullInfo_t &cullInfo);

// The triangles of the surface the light reaches (and faces, unless back
// faces are lit too), sharing its vertices; null when none is left.
srfTriangles_t *R_BuildLitTriangles(const float modelMatrix[16], const renderEntity_t &entity, srfTriangles_t *tri,
	const axRenderLightLocal *light, const axMaterial *material, interactionCullInfo_t &cullInfo);
// Whether anything of the triangle lies inside the planes the bits name.
bool R_ClipTriToLightPlanes(const axVec3 &a, const axVec3 &b, const axVec3 &c, int planeBits, const axPlane planes[6]);

// The least and greatest distance of the box's corners from the plane.
float R_BoundsMinDistance(const axBounds &bounds, const axPlane &plane);
float R_BoundsMaxDistance(const axBounds &bounds, const axPlane &plane);

#endif
