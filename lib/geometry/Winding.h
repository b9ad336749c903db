// axWinding, the planar convex polygon, and axFixedWinding, held inline.
#ifndef VORN3_LIB_GEOMETRY_WINDING_H
#define VORN3_LIB_GEOMETRY_WINDING_H

#include "lib/core/Assert.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/PlaneSide.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

constexpr int MAX_POINTS_ON_WINDING = 64;

// A planar convex polygon: a loop of points with texture coordinates, its
// normal on the side from which the points run clockwise. Storage grows in
// whole steps of four points and never shrinks by itself. Operations that
// return windings hand the caller heap objects to delete.
class axWinding {
public:
	axWinding() : numPoints(0), p(nullptr), allocedSize(0) {}
	explicit axWinding(int n) : axWinding() {
		if (n > 0) {
			ReAllocate(n, false);
		}
	}
	axWinding(const axVec3 *verts, int n);
	axWinding(const axWinding &other);
	axWinding &operator=(const axWinding &other);
	virtual ~axWinding();

	virtual void Clear();
	// Capacity for at least n points, rounded up to a multiple of 4; with
	// keep the points that fit survive. False when the storage cannot grow.
	virtual bool ReAllocate(int n, bool keep);

	bool EnsureAlloced(int n, bool keep) { return n <= allocedSize || ReAllocate(n, keep); }
	int GetNumPoints() const { return numPoints; }
	// New points hold whatever the storage held.
	void SetNumPoints(int n) {
		if (EnsureAlloced(n, true)) {
			numPoints = n;
		}
	}
	int GetAllocedSize() const { return allocedSize; }
	const axVec5 &operator[](int index) const {
		axassert(index >= 0 && index < numPoints);
		return p[index];
	}
	axVec5 &operator[](int index) {
		axassert(index >= 0 && index < numPoints);
		return p[index];
	}
	// Appends; false when the storage cannot grow.
	bool AddPoint(const axVec5 &v) {
		if (!EnsureAlloced(numPoints + 1, true)) {
			return false;
		}
		p[numPoints++] = v;
		return true;
	}
	bool AddPoint(const axVec3 &v) { return AddPoint(axVec5(v.x, v.y, v.z, 0.0f, 0.0f)); }

	axWinding *Copy() const;
	axWinding *Reverse() const;
	void ReverseSelf();
	// The square of half-size 2^18 about the plane's point nearest the origin,
	// facing along the normal.
	void BaseForPlane(const axVec3 &normal, float dist);
	void BaseForPlane(const axPlane &plane) { BaseForPlane(plane.Normal(), plane.Dist()); }

	// Index errors are fatal; a full fixed winding is left as it is.
	void insertPoint(const axVec3 &point, int spot);
	void removePoint(int index);

	float GetArea() const;
	axVec3 GetCenter() const;
	float GetRadius(const axVec3 &center) const;
	// Fewer than three points give an all-zero plane.
	void GetPlane(axVec3 &normal, float &dist) const;
	// Axial normals are snapped onto their axis.
	void GetPlane(axPlane &plane) const;
	void GetBounds(axBounds &bounds) const;
	// 0 when the winding crosses the plane, INFINITY_VALUE when empty.
	float PlaneDistance(const axPlane &plane) const;
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;
	// Whether either winding reaches more than 0.2 in front of the other's plane.
	bool IsConcaveWith(const axWinding &other, const axVec3 &normal1, const axVec3 &normal2, float dist1,
					   float dist2) const;
	bool PointInside(const axVec3 &normal, const axVec3 &point, float epsilon) const;
	bool SegmentIntersects(const axPlane &windingPlane, const axVec3 &start, const axVec3 &end,
						   bool backFaceCull) const;
	bool IntersectRay(const axPlane &windingPlane, const axVec3 &start, const axVec3 &dir, float &scale,
					  bool backFaceCull) const;
	// At most two edges longer than 0.2.
	bool IsTiny() const;
	// A coordinate at or beyond the world limit of 2^17.
	bool IsHuge() const;
	// Validates and, with print, reports the first fault.
	bool Check(bool print) const;
	void Print() const;
	static float TriangleArea(const axVec3 &a, const axVec3 &b, const axVec3 &c);

	// Keeps the part in front of the plane. Clip deletes this winding and
	// answers null when nothing remains; ClipInPlace empties it and answers
	// false. A winding that cannot hold the result is left as it is.
	axWinding *Clip(const axPlane &plane, float epsilon, bool keepOn);
	bool ClipInPlace(const axPlane &plane, float epsilon, bool keepOn);
	// New windings for the parts in front and behind; the pieces on both
	// sides of a cut edge get bit-identical split points.
	axPlaneSide Split(const axPlane &plane, float epsilon, axWinding **front, axWinding **back) const;
	void RemoveEqualPoints(float epsilon);
	void RemoveColinearPoints(const axVec3 &normal, float epsilon);
	// Grows this hull in the plane with the given normal by the points of
	// other, or by one point.
	void ExtendConvexHull(const axWinding *other, const axVec3 &normal, float epsilon);
	void ExtendConvexHull(const axVec3 &point, const axVec3 &normal, float epsilon);
	// The convex union of two windings sharing an edge in opposite
	// directions; null when they share none or the union is not convex. keep
	// keeps corners where the edges meet in a straight line.
	axWinding *MergeAcrossEdge(const axWinding *other, const axVec3 &planeNormal, bool keep) const;
	// Inserts the point into the edge whose inside it lies on.
	bool SplitEdgeAtPoint(const axVec3 &point, const axPlane &plane, float epsilon);

protected:
	int numPoints;
	axVec5 *p;
	int allocedSize;

	// How a clip ended.
	enum class ClipResult { KEPT, EMPTIED, CLIPPED };
	ClipResult ClipPoints(const axPlane &plane, float epsilon, bool keepOn);
};

// A winding with its 64 points inline: it never allocates and refuses, with
// a printed warning, to hold more.
class axFixedWinding : public axWinding {
public:
	axFixedWinding() {
		p = data;
		allocedSize = MAX_POINTS_ON_WINDING;
	}
	axFixedWinding(const axFixedWinding &other) : axFixedWinding() { *this = other; }
	axFixedWinding &operator=(const axFixedWinding &other) {
		numPoints = other.numPoints;
		for (int i = 0; i < numPoints; i++) {
			data[i] = other.data[i];
		}
		return *this;
	}
	~axFixedWinding() override { p = nullptr; }

	void Clear() override { numPoints = 0; }
	bool ReAllocate(int n, bool keep) override;

	using axWinding::Split;
	// This winding keeps the part in front, back receives the part behind.
	// SIDE_FRONT with both left as they are when either runs out of room.
	axPlaneSide Split(axWinding *back, const axPlane &plane, float epsilon);

protected:
	axVec5 data[MAX_POINTS_ON_WINDING];
};

#endif
