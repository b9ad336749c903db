// axWinding2D, the small convex polygon in the plane.
#ifndef VORN3_LIB_GEOMETRY_WINDING2D_H
#define VORN3_LIB_GEOMETRY_WINDING2D_H

#include "lib/core/Assert.h"
#include "lib/geometry/PlaneSide.h"
#include "lib/math/Vector.h"

constexpr int MAX_WINDING2D_POINTS = 16;

// A small convex polygon in the plane, held inline. A line is an axVec3:
// normal (x, y) and offset z, the distance of q being x * q.x + y * q.y + z.
// The outward normal of the edge from a to b is (a.y - b.y, b.x - a.x), so
// the normal polygon runs clockwise with y up and has a negative area.
class axWinding2D {
public:
	axWinding2D() : numPoints(0) {}

	void Clear() { numPoints = 0; }
	int GetNumPoints() const { return numPoints; }
	const axVec2 &operator[](int index) const {
		axassert(index >= 0 && index < numPoints);
		return p[index];
	}
	axVec2 &operator[](int index) {
		axassert(index >= 0 && index < numPoints);
		return p[index];
	}
	// False, changing nothing, when the winding is full.
	bool AddPoint(const axVec2 &point) {
		if (numPoints >= MAX_WINDING2D_POINTS) {
			return false;
		}
		p[numPoints++] = point;
		return true;
	}

	axWinding2D *Copy() const { return new axWinding2D(*this); }
	axWinding2D *Reverse() const;
	float GetArea() const;
	axVec2 GetCenter() const;
	float GetRadius(const axVec2 &center) const;
	void GetBounds(axVec2 bounds[2]) const;
	bool IsTiny() const;
	bool IsHuge() const;
	void Print() const;

	float PlaneDistance(const axVec3 &plane) const;
	axPlaneSide PlaneSide(const axVec3 &plane, float epsilon) const;
	// The tolerance scales with each edge's length.
	bool PointInside(const axVec2 &point, float epsilon) const;
	bool SegmentIntersects(const axVec2 &start, const axVec2 &end) const;
	// Where the ray's line enters and leaves, the smaller magnitude first,
	// and through which edges (edges may be null).
	bool IntersectRay(const axVec2 &start, const axVec2 &dir, float &scale1, float &scale2, int *edges) const;

	// Moves every edge out by d.
	void Expand(float d);
	// Grows the polygon by the box between bounds[0] and bounds[1] (the
	// positions of a box's origin where it overlaps the polygon), with
	// bevels at corners where the edge normals turn across an axis. When
	// the result would need more than 16 points it becomes the rectangle of
	// the polygon's bounds grown the same way, which holds that result.
	void ExpandForBox(const axVec2 bounds[2]);
	// Keeps the part in front of the line; a result over 15 points leaves the
	// winding as it is.
	bool ClipInPlace(const axVec3 &plane, float epsilon, bool keepOn);
	// New windings for both sides. A piece that would need more than 16
	// points leaves the winding uncut: both sides receive it whole.
	axPlaneSide Split(const axVec3 &plane, float epsilon, axWinding2D **front, axWinding2D **back) const;

private:
	int numPoints;
	axVec2 p[MAX_WINDING2D_POINTS];
};

#endif
