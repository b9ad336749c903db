// Decal projections and the decals they leave on a model.
#ifndef VORN3_RENDERER_MODELS_MODELDECAL_H
#define VORN3_RENDERER_MODELS_MODELDECAL_H

#include "lib/geometry/Bounds.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"
#include "renderer/trisurf/TriSurf.h"

class axFixedWinding;
class axMaterial;
class axRenderModel;
class axWinding;
struct visibleEntity_t;

// A decal projection: the volume a four-point polygon sweeps from its
// origin (or along its normal when parallel), with the planes that fade it
// and the axes that texture it. Every plane's front faces out of the volume.
struct decalProjection_t {
	axVec3 projectionOrigin;
	axBounds projectionBounds;
	// 0 to 3 one per polygon edge, 4 the polygon's plane moved through the
	// origin, 5 the polygon's plane reversed.
	axPlane boundingPlanes[6];
	axPlane fadePlanes[2];
	// A point's distances give its s and t.
	axPlane textureAxis[2];
	const axMaterial *material;
	bool parallel;
	float fadeDepth;
	int startTime;
	// Also onto surfaces whose material takes no overlays.
	bool force;
};

// The pieces of a model's triangles a projection cut out, textured and
// coloured, in decals of fixed capacity chained per entity. A polygon is
// stored whole in one decal of its material.
class axRenderModelDecal {
public:
	static const int MAX_DECAL_VERTS = 40;
	static const int MAX_DECAL_INDEXES = 60;

	axRenderModelDecal();
	axRenderModelDecal(const axRenderModelDecal &) = delete;
	axRenderModelDecal &operator=(const axRenderModelDecal &) = delete;

	static axRenderModelDecal *Alloc();
	// One decal; the chain after it stays.
	static void Free(axRenderModelDecal *decal);

	// False, with nothing filled, for a polygon of other than four points,
	// one without a plane, or one whose texture coordinates span no area.
	static bool CreateProjectionInfo(decalProjection_t &info, const axFixedWinding &winding,
		const axVec3 &projectionOrigin, bool parallel, float fadeDepth, const axMaterial *material, int startTime);
	// The projection in the space of an entity placed at origin with axis.
	static void GlobalProjectionToLocal(decalProjection_t &localInfo, const decalProjection_t &info,
		const axVec3 &origin, const axMat3 &axis);

	// Called on the chain's head: cuts the model's triangles against the
	// local projection and stores the pieces, adding decals at the end.
	void ProjectOntoModel(const axRenderModel *model, const decalProjection_t &localInfo);
	// The polygon split at the fade planes, each piece stored whole.
	void AddFadedPolygon(const axWinding &w, const axMaterial *material, const axPlane fadePlanes[2],
		float fadeDepth, int startTime);
	void AddPolygon(const axWinding &w, const axMaterial *material, const axPlane fadePlanes[2], float fadeDepth,
		int startTime);

	// Drops the triangles older than their material's stay and fade times,
	// and the decals left empty; the new head.
	static axRenderModelDecal *RemoveExpired(axRenderModelDecal *decals, int time);
	// Adds the decal to the current view as a draw surface of the entity,
	// its fading triangles coloured for the view's time.
	void AddDrawSurface(const visibleEntity_t *space);

	const axMaterial *Material() const { return material; }
	const srfTriangles_t &Triangles() const { return tri; }
	const int *IndexStartTimes() const { return indexStartTime; }
	float VertexDepthFade(int vertex) const { return vertDepthFade[vertex]; }
	axRenderModelDecal *Next() const { return nextDecal; }

private:
	const axMaterial *material;
	srfTriangles_t tri;
	axDrawVert verts[MAX_DECAL_VERTS];
	float vertDepthFade[MAX_DECAL_VERTS];
	int32_t indexes[MAX_DECAL_INDEXES];
	int indexStartTime[MAX_DECAL_INDEXES];
	axRenderModelDecal *nextDecal;

	// Whether the triangles and their vertices expired by the time are gone.
	bool RemoveExpiredTriangles(int time);
};

#endif
