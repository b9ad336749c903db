// Decals: a polygon's projection volume, its triangles clipped onto a
// model's surfaces, faded by time and drawn as a surface of their own.
#include "renderer/models/ModelDecal.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "lib/simd/Simd.h"
#include "renderer/Alloca16.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/models/Model.h"
#include "renderer/view/DrawSurfaces.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// Projects a textured four-point polygon onto model surfaces and keeps the pieces as timed
// triangles. CreateProjectionInfo turns the polygon into planes and texture axes in world space,
// GlobalProjectionToLocal moves them into a model's space, and ProjectOntoModel clips the model's
// triangles against them. The pieces pass through AddFadedPolygon to AddPolygon, which stores them
// in a chain of fixed-size decals, one material to each. RemoveExpired must be given the head of
// that chain and returns the new one, while AddDrawSurface draws a single decal of it.
constexpr int DECAL_POINTS = 4;
constexpr float CLIP_EPSILON = 0.1f;
// Triangles facing further away from the projection than this take nothing.
constexpr float FACING_LIMIT = -0.1f;

// A colour channel of 0 to 1 scaled by 255, truncated and held to a byte.
unsigned char ColorByte(float value) {
	const int32_t v = axMath::TruncateToInt(value * 255.0f);
	return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A unit normal, nearly axial ones snapped onto their axis; false for none.
bool UnitNormal(axVec3 &normal) {
	if (normal.Normalize() == 0.0f) {
		return false;
	}
	normal.FixDegenerateNormal();
	return true;
}

// A local point p lies at p * axis + origin in the world, so the normal is dotted with each axis
// and the origin's part goes into the distance. The plane x = 10, seen from an origin at x = 4
// without rotation, becomes x = 6. Nothing is normalised, so scaled texture axes convert the same
// way.
axPlane PlaneToLocal(const axPlane &plane, const axVec3 &origin, const axMat3 &axis) {
	const axVec3 normal = plane.Normal();
	axPlane local;
	local.SetNormal(axVec3(normal * axis[0], normal * axis[1], normal * axis[2]));
	local[3] = plane[3] + normal * origin;
	return local;
}

}  // namespace

axRenderModelDecal::axRenderModelDecal() : material(nullptr), nextDecal(nullptr) {
	std::memset(static_cast<void *>(&tri), 0, sizeof(tri));
	// The triangles point into this object's own arrays, so a plain copy of a decal would still
	// refer to the arrays of the first.
	tri.verts = verts;
	tri.indexes = indexes;
	tri.bounds.Zero();
}

axRenderModelDecal *axRenderModelDecal::Alloc() {
	return new axRenderModelDecal();
}

void axRenderModelDecal::Free(axRenderModelDecal *decal) {
	delete decal;
}

// Info is written only once every test has passed; on false it is left as it was.
bool axRenderModelDecal::CreateProjectionInfo(decalProjection_t &info, const axFixedWinding &winding,
	const axVec3 &projectionOrigin, bool parallel, float fadeDepth, const axMaterial *material, int startTime) {
	if (winding.GetNumPoints() != DECAL_POINTS) {
		axLib::common->Printf("axRenderModelDecal::CreateProjectionInfo: winding must have %d points\n", DECAL_POINTS);
		return false;
	}
	axPlane windingPlane;
	winding.GetPlane(windingPlane);
	if (windingPlane.Normal().LengthSqr() == 0.0f) {
		return false;
	}
	// The texture axes: one s or t unit apart in the polygon's plane is one
	// unit of distance along the axis.
	const axVec5 &p0 = winding[0];
	const axVec3 d1 = winding[1].ToVec3() - p0.ToVec3();
	const axVec3 d2 = winding[2].ToVec3() - p0.ToVec3();
	const float ds1 = winding[1].s - p0.s, dt1 = winding[1].t - p0.t;
	const float ds2 = winding[2].s - p0.s, dt2 = winding[2].t - p0.t;
	// Zero when the first three points lie on one line in texture space, which leaves no s and t
	// directions to solve for. The fourth point takes no part in the mapping.
	const float det = ds1 * dt2 - dt1 * ds2;
	if (det == 0.0f) {
		return false;
	}
	const float invDet = 1.0f / det;
	// The steps in space that raise s by one and t by one, solved from the two polygon edges.
	const axVec3 u = (d1 * dt2 - d2 * dt1) * invDet;
	const axVec3 v = (d2 * ds1 - d1 * ds2) * invDet;
	if (u.LengthSqr() == 0.0f || v.LengthSqr() == 0.0f) {
		return false;
	}

	info.projectionOrigin = projectionOrigin;
	info.material = material;
	info.parallel = parallel;
	info.fadeDepth = fadeDepth;
	info.startTime = startTime;
	// A caller that wants surfaces which refuse overlays marked too has to set this afterwards.
	info.force = false;

	// How far the projection origin stands in front of the polygon; the volume reaches from the
	// polygon to that distance.
	const float depth = windingPlane.Distance(projectionOrigin);
	winding.GetBounds(info.projectionBounds);
	if (parallel) {
		info.projectionBounds[0] -= axVec3(depth, depth, depth);
		info.projectionBounds[1] += axVec3(depth, depth, depth);
	} else {
		info.projectionBounds.AddPoint(projectionOrigin);
	}

	const axVec3 windingNormal = windingPlane.Normal();
	for (int i = 0; i < DECAL_POINTS; i++) {
		const axVec3 a = winding[i].ToVec3();
		const axVec3 edge = winding[(i + 1) % DECAL_POINTS].ToVec3() - a;
		// Each side plane holds one edge and runs along the projection: along the polygon's normal
		// when parallel, otherwise through the projection origin.
		axVec3 normal = parallel ? windingNormal.Cross(edge) : (projectionOrigin - a).Cross(edge);
		UnitNormal(normal);
		info.boundingPlanes[i].SetNormal(normal);
		info.boundingPlanes[i].FitThroughPoint(a);
	}
	// The volume lies behind all six planes. With a depth of 32, a point 10 in front of the
	// polygon is at -22 from plane 4 and -10 from plane 5; one 40 in front is at 8 from plane 4,
	// so outside.
	info.boundingPlanes[4] = windingPlane;
	info.boundingPlanes[4][3] -= depth;
	info.boundingPlanes[5] = -windingPlane;
	// Behind the first plane lies the band within fadeDepth of the polygon, behind the second the
	// band within fadeDepth of the far end. With depth 32 and fadeDepth 8 these are 0 to 8 and 24
	// to 32.
	info.fadePlanes[0] = windingPlane;
	info.fadePlanes[0][3] -= fadeDepth;
	info.fadePlanes[1] = -windingPlane;
	info.fadePlanes[1][3] += depth - fadeDepth;

	// Dividing by the squared length makes one step of u count as one unit of s. If s rises by 1
	// over 64 units, the axis is 1/64 long and a point 32 along gains 0.5.
	info.textureAxis[0].SetNormal(u * (1.0f / u.LengthSqr()));
	info.textureAxis[0][3] = p0.s - info.textureAxis[0].Normal() * p0.ToVec3();
	info.textureAxis[1].SetNormal(v * (1.0f / v.LengthSqr()));
	info.textureAxis[1][3] = p0.t - info.textureAxis[1].Normal() * p0.ToVec3();
	return true;
}

void axRenderModelDecal::GlobalProjectionToLocal(decalProjection_t &localInfo, const decalProjection_t &info,
	const axVec3 &origin, const axMat3 &axis) {
	for (int i = 0; i < 6; i++) {
		localInfo.boundingPlanes[i] = PlaneToLocal(info.boundingPlanes[i], origin, axis);
	}
	for (int i = 0; i < 2; i++) {
		localInfo.fadePlanes[i] = PlaneToLocal(info.fadePlanes[i], origin, axis);
		localInfo.textureAxis[i] = PlaneToLocal(info.textureAxis[i], origin, axis);
	}
	// The transpose undoes the rotation only while the axis is orthonormal; fadeDepth is copied
	// unchanged for the same reason, as lengths stay the same.
	localInfo.projectionOrigin = (info.projectionOrigin - origin) * axis.Transpose();
	localInfo.projectionBounds.FromTransformedBounds(info.projectionBounds + (-origin), axVec3(0.0f, 0.0f, 0.0f),
		axis.Transpose());
	localInfo.material = info.material;
	localInfo.parallel = info.parallel;
	localInfo.fadeDepth = info.fadeDepth;
	localInfo.startTime = info.startTime;
	localInfo.force = info.force;
}

void axRenderModelDecal::ProjectOntoModel(const axRenderModel *model, const decalProjection_t &localInfo) {
	for (int surfNum = 0; surfNum < model->NumSurfaces(); surfNum++) {
		const modelSurface_t *surf = model->Surface(surfNum);
		const srfTriangles_t *stri = surf->geometry;
		if (stri == nullptr || surf->material == nullptr || stri->numVerts <= 0) {
			continue;
		}
		if (!localInfo.force && !surf->material->AllowOverlays()) {
			continue;
		}
		if (!stri->bounds.IntersectsBounds(localInfo.projectionBounds)) {
			continue;
		}
		axAlloca16Holder cullHolder;
		unsigned char *cullBits = static_cast<unsigned char *>(AOS4_Alloca16(stri->numVerts, cullHolder));
		SIMDProcessor->DecalPointCull(cullBits, localInfo.boundingPlanes, stri->verts, stri->numVerts);

		const axVec3 projectionNormal = localInfo.boundingPlanes[4].Normal();
		for (int i = 0, t = 0; i + 2 < stri->numIndexes; i += 3, t++) {
			const int v[3] = {stri->indexes[i], stri->indexes[i + 1], stri->indexes[i + 2]};
			// A bit common to all three vertices means that they are outside the same plane, so
			// the triangle can't reach the volume. Bits 1, 3 and 5 share bit 0 and are skipped; 1,
			// 2 and 4 share none and go on to be clipped.
			if ((cullBits[v[0]] & cullBits[v[1]] & cullBits[v[2]]) != 0) {
				continue;
			}
			// Face planes are per triangle, hence the separate counter t. Where they are not
			// calculated the facing test is passed over and the triangle is kept.
			if (stri->facePlanes != nullptr && stri->facePlanesCalculated &&
				stri->facePlanes[t].Normal() * projectionNormal < FACING_LIMIT) {
				continue;
			}
			axFixedWinding w;
			w.SetNumPoints(3);
			for (int k = 0; k < 3; k++) {
				const axVec3 &xyz = stri->verts[v[k]].xyz;
				axVec3 texturePoint = xyz;
				if (!localInfo.parallel) {
					// Textured where the line to the origin meets the polygon's plane.
					const axPlane &plane = localInfo.boundingPlanes[5];
					const float denom = plane.Normal() * (xyz - localInfo.projectionOrigin);
					if (denom != 0.0f) {
						// The step along the line that brings the distance to the plane to zero.
						// With the polygon at height 0, the origin at 32 and a vertex at 16, the
						// distance is -16 and denom 16, so f is -1 and the point lands at height
						// 0. A line parallel to the plane never meets it, and the vertex itself is
						// used.
						const float f = plane.Distance(xyz) / denom;
						texturePoint = xyz + f * (localInfo.projectionOrigin - xyz);
					}
				}
				// Texture coordinates travel with the points, so clipping interpolates them at new
				// corners.
				w[k] = axVec5(xyz.x, xyz.y, xyz.z, localInfo.textureAxis[0].Distance(texturePoint),
					localInfo.textureAxis[1].Distance(texturePoint));
			}
			const unsigned int orBits = cullBits[v[0]] | cullBits[v[1]] | cullBits[v[2]];
			for (int j = 0; j < 6 && w.GetNumPoints() > 0; j++) {
				// A plane with no vertex outside it can't cut the triangle and is skipped. The
				// others are negated because the clip keeps the front side, while the volume is
				// behind them.
				if ((orBits & (1u << j)) != 0) {
					w.ClipInPlace(-localInfo.boundingPlanes[j], CLIP_EPSILON, false);
				}
			}
			if (w.GetNumPoints() == 0) {
				continue;
			}
			AddFadedPolygon(w, localInfo.material, localInfo.fadePlanes, localInfo.fadeDepth, localInfo.startTime);
		}
	}
}

// Fade is stored per vertex and blended linearly between, so a polygon is cut where a fade band
// begins. Each piece cut off behind a plane is added at once, and the rest goes on to the next
// plane. A polygon that crosses neither is added whole.
void axRenderModelDecal::AddFadedPolygon(const axWinding &w, const axMaterial *mat, const axPlane fadePlanes[2],
	float fadeDepth, int startTime) {
	axFixedWinding front;
	front.SetNumPoints(0);
	for (int i = 0; i < w.GetNumPoints(); i++) {
		front.AddPoint(w[i]);
	}
	axFixedWinding back;
	for (int i = 0; i < 2; i++) {
		if (front.Split(&back, fadePlanes[i], CLIP_EPSILON) == axPlane::SIDE_CROSS) {
			AddPolygon(back, mat, fadePlanes, fadeDepth, startTime);
		}
	}
	AddPolygon(front, mat, fadePlanes, fadeDepth, startTime);
}

// The polygon goes to the first decal in the chain, from this one on, that has room and either the
// same material or none yet. It becomes a fan, so 5 points need 3 triangles and 9 indexes.
void axRenderModelDecal::AddPolygon(const axWinding &w, const axMaterial *mat, const axPlane fadePlanes[2],
	float fadeDepth, int startTime) {
	const int n = w.GetNumPoints();
	const int newIndexes = 3 * (n - 2);
	// Nothing a clipped triangle makes is this large, and no decal holds it.
	if (n < 3 || n > MAX_DECAL_VERTS - 1 || newIndexes > MAX_DECAL_INDEXES - 1) {
		return;
	}
	axRenderModelDecal *decal = this;
	for (;;) {
		if ((decal->material == nullptr || decal->material == mat) && decal->tri.numVerts + n <= MAX_DECAL_VERTS - 1 &&
			decal->tri.numIndexes + newIndexes <= MAX_DECAL_INDEXES - 1) {
			break;
		}
		if (decal->nextDecal == nullptr) {
			// An empty decal holds any polygon that passed the size test above, so it needs no
			// check of its own.
			decal->nextDecal = Alloc();
			decal = decal->nextDecal;
			break;
		}
		decal = decal->nextDecal;
	}
	decal->material = mat;
	const decalInfo_t &info = mat->GetDecalInfo();
	const int first = decal->tri.numVerts;
	for (int i = 0; i < n; i++) {
		const axVec3 p = w[i].ToVec3();
		float fade = 1.0f;
		if (fadeDepth > 0.0f) {
			// With depth 32 and fadeDepth 8, a point 6 from the polygon is at -2 from the first
			// plane: f is 0.25 and the fade 0.75. A point 30 away gives a negative f here and 0.75
			// from the second plane, so a fade of 0.25. In between both are negative and the fade
			// stays 1.
			float f = -fadePlanes[0].Distance(p) / fadeDepth;
			if (f < 0.0f) {
				f = -fadePlanes[1].Distance(p) / fadeDepth;
			}
			if (f >= 0.0f) {
				fade = f > 0.99f ? 0.0f : 1.0f - f;
			}
		}
		axDrawVert &vert = decal->verts[first + i];
		std::memset(static_cast<void *>(&vert), 0, sizeof(vert));
		vert.xyz = p;
		vert.st[0] = w[i].s;
		vert.st[1] = w[i].t;
		for (int k = 0; k < 4; k++) {
			vert.color[k] = ColorByte(info.start[k] * fade);
		}
		// Kept apart from the colour so that AddDrawSurface can work out the colour afresh as the
		// decal ages.
		decal->vertDepthFade[first + i] = fade;
	}
	for (int j = 2; j < n; j++) {
		const int at = decal->tri.numIndexes;
		decal->indexes[at] = first;
		decal->indexes[at + 1] = first + j - 1;
		decal->indexes[at + 2] = first + j;
		decal->indexStartTime[at] = decal->indexStartTime[at + 1] = decal->indexStartTime[at + 2] = startTime;
		decal->tri.numIndexes += 3;
	}
	decal->tri.numVerts += n;
}

// Needs a material, which RemoveExpired checks first. Returns false when no triangle is left, and
// the caller then frees the decal.
bool axRenderModelDecal::RemoveExpiredTriangles(int time) {
	const decalInfo_t &info = material->GetDecalInfo();
	// At time 10000, with a stay of 5000 and a fade of 2000, this is 3000: a triangle started at
	// 3000 goes, one started at 3001 stays.
	const int minTime = time - (info.stayTime + info.fadeTime);
	int kept = 0;
	for (int i = 0; i < tri.numIndexes; i += 3) {
		if (indexStartTime[i] > minTime) {
			for (int k = 0; k < 3; k++) {
				// Kept never passes i, so packing in place overwrites nothing still to be read.
				indexes[kept + k] = indexes[i + k];
				indexStartTime[kept + k] = indexStartTime[i + k];
			}
			kept += 3;
		}
	}
	tri.numIndexes = kept;
	if (kept == 0) {
		return false;
	}
	// Filled in only for vertices still in use, which are the only ones looked up. If just 3, 4
	// and 5 remain, they become 0, 1 and 2.
	int remap[MAX_DECAL_VERTS];
	bool used[MAX_DECAL_VERTS] = {};
	for (int i = 0; i < kept; i++) {
		used[indexes[i]] = true;
	}
	int numVerts = 0;
	for (int i = 0; i < tri.numVerts; i++) {
		if (!used[i]) {
			continue;
		}
		verts[numVerts] = verts[i];
		vertDepthFade[numVerts] = vertDepthFade[i];
		remap[i] = numVerts++;
	}
	for (int i = 0; i < kept; i++) {
		indexes[i] = remap[indexes[i]];
	}
	tri.numVerts = numVerts;
	return true;
}

axRenderModelDecal *axRenderModelDecal::RemoveExpired(axRenderModelDecal *decals, int time) {
	// A loop over the links: a chain has no length limit.
	axRenderModelDecal **link = &decals;
	// Link points at the pointer that leads to the current decal, so removing the head needs no
	// special case. It moves on only past a decal that stays.
	while (axRenderModelDecal *decal = *link) {
		if (decal->material == nullptr || !decal->RemoveExpiredTriangles(time)) {
			*link = decal->nextDecal;
			Free(decal);
			continue;
		}
		link = &decal->nextDecal;
	}
	return decals;
}

void axRenderModelDecal::AddDrawSurface(const visibleEntity_t *space) {
	// Must come before the material is read, since a decal that was never filled has none.
	if (tri.numIndexes == 0) {
		return;
	}
	const viewDef_t *view = renderSystemLocal.currentView;
	const decalInfo_t &info = material->GetDecalInfo();
	const int viewTime = view->renderView.time;
	for (int i = 0; i < tri.numIndexes; i += 3) {
		const int age = viewTime - indexStartTime[i];
		// Triangles still in their stay time keep the colour AddPolygon gave them. Passing this
		// test also means that fadeTime is above 0, so the division below is sound.
		if (age <= info.stayTime || age > info.stayTime + info.fadeTime) {
			continue;
		}
		// With a stay of 5000 and a fade of 2000, an age of 6000 gives 0.5, halfway from the start
		// to the end colour.
		const float f = static_cast<float>(age - info.stayTime) / static_cast<float>(info.fadeTime);
		float color[4];
		for (int k = 0; k < 4; k++) {
			color[k] = info.start[k] + f * (info.end[k] - info.start[k]);
		}
		for (int j = 0; j < 3; j++) {
			const int v = indexes[i + j];
			for (int k = 0; k < 4; k++) {
				// All triangles of one polygon share a start time and no two polygons share
				// vertices, so a vertex gets the same colour from each triangle using it.
				verts[v].color[k] = ColorByte(vertDepthFade[v] * color[k]);
			}
		}
	}
	// The frame keeps its own copy: the back end may draw it on the render
	// thread while the next frame expires triangles of this decal.
	auto *frameTri = static_cast<srfTriangles_t *>(R_FrameAlloc(static_cast<int>(sizeof(srfTriangles_t))));
	*frameTri = tri;
	const int indexBytes = tri.numIndexes * static_cast<int>(sizeof(int32_t));
	frameTri->indexes = static_cast<int32_t *>(R_FrameAlloc(indexBytes));
	std::memcpy(frameTri->indexes, indexes, static_cast<size_t>(indexBytes));
	frameTri->ambientCache =
		vertexCache.AllocFrameTemp(verts, tri.numVerts * static_cast<int>(sizeof(axDrawVert)));
	// Without room for the vertices the decal is left out of this view; its triangles stay for
	// later ones.
	if (frameTri->ambientCache == nullptr) {
		return;
	}
	R_AddDrawSurf(frameTri, space, &space->definition->parms, material, space->scissor);
}
