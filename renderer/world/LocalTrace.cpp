// A segment traced against a surface's triangles in its own space.
#include "renderer/world/LocalTrace.h"

#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"
#include "lib/simd/Simd.h"
#include "renderer/Alloca16.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Units a triangle is widened by for the edge tests, far above the rounding
// of a hit point and far below anything a player could see.
constexpr float EDGE_SLACK = 0.0001f;

// Every vertex more than the radius to one side of a plane through the
// segment (planes 0 and 1: bit i against bit i + 4), or all before its
// start or all past its end (bit 2 against bit 3).
bool CullBitsMiss(unsigned int bits) {
	return ((bits ^ (bits >> 4)) & 3) != 0 || ((bits ^ (bits >> 1)) & 4) != 0;
}

// The point on the triangle's plane against edge (first, second) of the
// triangle whose third corner is third.
bool EdgeAccepts(const axVec3 &point, const axVec3 &first, const axVec3 &second, const axVec3 &third,
	const axVec3 &normal, float radiusSqr) {
	const axVec3 cross = (first - point).Cross(second - point);
	// normal * cross is the point's distance outside the edge times the
	// edge's length. The triangles on either side of a shared edge each put
	// the hit point on their own plane, so a point on the edge may round to
	// just outside both (and the cull drops the far side's triangles that
	// only touch the segment): a hair of slack keeps the seam closed.
	const float outside = normal * cross;
	if (outside <= 0.0f || outside * outside <= EDGE_SLACK * EDGE_SLACK * (second - first).LengthSqr()) {
		return true;
	}
	if (radiusSqr == 0.0f) {
		return false;
	}
	if (cross.LengthSqr() > radiusSqr * (second - first).LengthSqr()) {
		return false;
	}
	// Beyond a corner along both its edges only the corner itself is near.
	const axVec3 *corners[2][2] = {{&first, &second}, {&second, &first}};
	for (const auto &c : corners) {
		const axVec3 toCorner = *c[0] - point;
		if (toCorner * (*c[0] - *c[1]) < 0.0f && toCorner * (*c[0] - third) < 0.0f &&
			toCorner.LengthSqr() > radiusSqr) {
			return false;
		}
	}
	return true;
}

}  // namespace

localTraceResult_t R_TraceLocalTriangles(const axVec3 &start, const axVec3 &end, float radius, srfTriangles_t *tri) {
	localTraceResult_t hit;
	hit.fraction = 1.0f;
	hit.point.Zero();
	hit.normal.Zero();
	hit.indexes[0] = hit.indexes[1] = hit.indexes[2] = 0;
	const axVec3 delta = end - start;
	if (delta.LengthSqr() == 0.0f || tri->numVerts <= 0 || tri->numIndexes < 3) {
		return hit;
	}
	// A hit lies on a triangle's plane within the radius of the triangle:
	// inside the surface's bounds grown by the radius.
	axBounds grown = tri->bounds;
	grown[0] -= axVec3(radius, radius, radius);
	grown[1] += axVec3(radius, radius, radius);
	if (!grown.LineIntersection(start, end)) {
		return hit;
	}
	axVec3 dir = delta;
	dir.Normalize();

	axPlane planes[4];
	axVec3 side(-dir.y, dir.x, 0.0f);
	if (side.LengthSqr() == 0.0f) {
		side.Set(1.0f, 0.0f, 0.0f);
	} else {
		side.Normalize();
	}
	planes[0].SetNormal(side);
	planes[0].FitThroughPoint(start);
	planes[1].SetNormal(side.Cross(dir));
	planes[1].FitThroughPoint(start);
	planes[2].SetNormal(dir);
	planes[2].FitThroughPoint(start);
	planes[3].SetNormal(-dir);
	planes[3].FitThroughPoint(end);

	axAlloca16Holder cullHolder;
	unsigned char *cullBits = static_cast<unsigned char *>(AOS4_Alloca16(tri->numVerts, cullHolder));
	unsigned char allBits;
	SIMDProcessor->TracePointCull(cullBits, allBits, radius, planes, tri->verts, tri->numVerts);
	if (CullBitsMiss(allBits)) {
		return hit;
	}

	const float radiusSqr = radius * radius;
	if (tri->facePlanes == nullptr || !tri->facePlanesCalculated) {
		R_DeriveFacePlanes(tri);
	}
	const int32_t *indexes = tri->indexes;
	const axPlane *facePlane = tri->facePlanes;
	for (int i = 0; i + 2 < tri->numIndexes; i += 3, facePlane++) {
		const int i0 = indexes[i], i1 = indexes[i + 1], i2 = indexes[i + 2];
		if (CullBitsMiss(cullBits[i0] | cullBits[i1] | cullBits[i2])) {
			continue;
		}
		const float d1 = facePlane->Distance(start);
		const float d2 = facePlane->Distance(end);
		if (!(d2 < d1) || d1 < 0.0f || d2 > 0.0f) {
			continue;
		}
		const float f = d1 / (d1 - d2);
		if (f < 0.0f || f >= hit.fraction) {
			continue;
		}
		const axVec3 point = start + f * delta;
		const axVec3 &a = tri->verts[i0].xyz;
		const axVec3 &b = tri->verts[i1].xyz;
		const axVec3 &c = tri->verts[i2].xyz;
		const axVec3 normal = facePlane->Normal();
		if (!EdgeAccepts(point, a, b, c, normal, radiusSqr) || !EdgeAccepts(point, b, c, a, normal, radiusSqr) ||
			!EdgeAccepts(point, c, a, b, normal, radiusSqr)) {
			continue;
		}
		hit.fraction = f;
		hit.point = point;
		hit.normal = normal;
		hit.indexes[0] = i0;
		hit.indexes[1] = i1;
		hit.indexes[2] = i2;
	}
	return hit;
}
