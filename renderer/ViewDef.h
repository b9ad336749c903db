// The records of one view the front end builds and the back end reads.
#ifndef VORN3_RENDERER_VIEWDEF_H
#define VORN3_RENDERER_VIEWDEF_H

#include <cstdint>

#include "lib/geometry/Frustum.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "renderer/RenderParms.h"
#include "renderer/frontend/ScreenRect.h"

// The records one view's front end builds and the back end reads. All live
// in frame memory: never freed one by one, valid until their set is reset,
// so they point at each other freely. View definitions, view entities and
// view lights are allocated cleared; draw surfaces and pointer arrays not.

class axImage;
class axMaterial;
class axRenderEntityLocal;
class axRenderLightLocal;
class axRenderWorldLocal;
struct drawSurface_t;
struct srfTriangles_t;
struct vertCache_t;

// drawSurface_t flags: the eye is inside this surface's shadow.
const int DSF_VIEW_INSIDE_SHADOW = 1;

// One entity definition as one view sees it; a view's worldEntity stands
// for the world itself.
struct visibleEntity_t {
	visibleEntity_t *next;
	// Null for the world and for GUI surfaces.
	axRenderEntityLocal *definition;
	// The portal-flow rectangles the entity is seen through, narrowed by
	// its projected bounds.
	axScreenRect scissor;
	// Drawn with the weapon depth range.
	bool weaponDepth;
	float depthOffset;
	// Model to world, translation in 12 to 14.
	float modelMatrix[16];
	// modelMatrix x the view's world-to-eye matrix.
	float modelViewMatrix[16];
	// Projection x model-view; filled only when shadow mapping is on.
	float mvpMatrix[16];
};

// One light definition as one view sees it.
struct visibleLight_t {
	visibleLight_t *next;
	axRenderLightLocal *definition;
	// Its depth range also picks the shadow-map level of detail.
	axScreenRect scissor;
	bool eyeInsideLight;
	bool eyeSeesLightOrigin;
	// 63 when the eye is inside the light volume.
	int32_t eyeShadowPlaneBits;
	// World space.
	axVec3 lightOrigin;
	axPlane projectionPlanes[4];
	axPlane fogPlane;
	// The light volume as triangles.
	const srfTriangles_t *volumeSurface;
	const axMaterial *material;
	// The material's evaluated registers, in frame memory.
	const float *registers;
	axImage *falloffImage;
	// Chains through drawSurface_t::nextOnLight.
	drawSurface_t *shadowsGlobal;
	drawSurface_t *litLocal;
	drawSurface_t *shadowsLocal;
	drawSurface_t *litGlobal;
	drawSurface_t *litTranslucent;
	bool isPoint;
	bool isParallel;
	axVec3 center;
	// 0 to 4.
	int32_t shadowLod;
	float shadowMatrix[16];
};

// One surface of one view.
struct drawSurface_t {
	// With the render thread, a frame copy of the record, so the back end
	// sees it as it was when the frame was built.
	const srfTriangles_t *surface;
	// The surface's space: the view's worldEntity for world geometry.
	const visibleEntity_t *entity;
	const axMaterial *material;
	// The material's sort plus the view's small per-surface bias.
	float sortKey;
	// The material's register values for this surface.
	const float *registers;
	// The chain of a visibleLight_t list.
	drawSurface_t *nextOnLight;
	axScreenRect scissor;
	// DSF_ bits.
	int32_t flags;
	// Per-frame texture coordinates generated for the surface, or null.
	vertCache_t *texCoordCache;
	// The caller's surface, also when surface is a frame copy.
	const srfTriangles_t *callerSurface;
};

// One rendered view. A subview points into its parent and is queued before
// it, so the back end draws it first.
struct viewDef_t {
	// The caller's view parameters, copied.
	renderView_t renderView;
	float projection[16];
	// The world itself: identity model matrix, world-to-eye model-view
	// matrix, and the view's shadow-map matrix as its third.
	visibleEntity_t worldEntity;
	// Null for a 2-D view.
	axRenderWorldLocal *renderWorld;
	// The view's time x 0.001.
	float timeSeconds;
	// Where portal flow starts: the view origin, or just in front of a
	// mirror.
	axVec3 flowOrigin;
	bool subview;
	// Reflected an odd number of times: the back end reverses the winding.
	bool mirrored;
	bool xraySubview;
	// 1 for a mirror, whose plane clips what lies behind it.
	int32_t clipPlaneCount;
	axPlane clipPlane;
	// Pixels of the window.
	axScreenRect viewport;
	// What may be drawn, relative to the viewport's lower-left corner.
	axScreenRect scissor;
	// Null for a top-level view.
	viewDef_t *parentView;
	// The parent's surface that produced this subview.
	const drawSurface_t *sourceSurface;
	// Grown by copying when full; sorted by sort key after collection.
	drawSurface_t **drawSurfaces;
	int32_t drawSurfaceCount;
	int32_t drawSurfaceCapacity;
	// Newest first, linked through next.
	visibleLight_t *lightList;
	visibleEntity_t *entityList;
	// Normals point out of the volume: 0 and 1 the sides, 2 and 3 bottom
	// and top, 4 through the eye facing backward.
	axPlane frustumPlanes[5];
	axFrustum frustumVolume;
	// The area holding flowOrigin; -1 outside the world or without portals.
	int32_t originArea;
	// One flag per area of the world: reachable from originArea.
	bool *areaConnected;
};

#endif
