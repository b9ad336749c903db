// axBounds, the axis-aligned box.
#ifndef VORN3_LIB_GEOMETRY_BOUNDS_H
#define VORN3_LIB_GEOMETRY_BOUNDS_H

#include "lib/geometry/PlaneSide.h"
#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

class axRotation;

// An axis-aligned box, [0] the minimum and [1] the maximum corner. The
// cleared state has every minimum at +INFINITY_VALUE and every maximum at
// -INFINITY_VALUE; a minimum above its maximum on any axis means empty.
// Corner i takes x from [(i ^ (i >> 1)) & 1], y from [(i >> 1) & 1] and z
// from [(i >> 2) & 1]: 0 to 3 run around the bottom face, 4 to 7 above them.
class axBounds {
public:
	axBounds() = default;
	constexpr axBounds(const axVec3 &mins, const axVec3 &maxs) : b{ mins, maxs } {}
	explicit constexpr axBounds(const axVec3 &point) : b{ point, point } {}

	const axVec3 &operator[](int index) const { return b[index]; }
	axVec3 &operator[](int index) { return b[index]; }
	axBounds operator+(const axVec3 &t) const { return axBounds(b[0] + t, b[1] + t); }
	axBounds &operator+=(const axVec3 &t) {
		b[0] += t;
		b[1] += t;
		return *this;
	}

	bool Compare(const axBounds &a) const { return b[0].Compare(a.b[0]) && b[1].Compare(a.b[1]); }
	bool Compare(const axBounds &a, float epsilon) const {
		return b[0].Compare(a.b[0], epsilon) && b[1].Compare(a.b[1], epsilon);
	}
	bool operator==(const axBounds &a) const { return Compare(a); }
	bool operator!=(const axBounds &a) const { return !Compare(a); }

	void Clear() {
		b[0].Set(axMath::INFINITY_VALUE, axMath::INFINITY_VALUE, axMath::INFINITY_VALUE);
		b[1].Set(-axMath::INFINITY_VALUE, -axMath::INFINITY_VALUE, -axMath::INFINITY_VALUE);
	}
	void Zero() {
		b[0].Zero();
		b[1].Zero();
	}
	bool IsCleared() const { return b[0].x > b[1].x || b[0].y > b[1].y || b[0].z > b[1].z; }

	// True when a corner moved; a point on the boundary moves none.
	bool AddPoint(const axVec3 &v) {
		// Selects rather than branches, so that loops of these run without
		// jumps; the same comparisons pick the same values.
		bool expanded = false;
		for (int i = 0; i < 3; i++) {
			const float p = v[i];
			const float lo = b[0][i];
			const float hi = b[1][i];
			expanded |= (p < lo) | (p > hi);
			b[0][i] = p < lo ? p : lo;
			b[1][i] = p > hi ? p : hi;
		}
		return expanded;
	}
	bool AddBounds(const axBounds &a) {
		bool expanded = false;
		for (int i = 0; i < 3; i++) {
			const float alo = a.b[0][i];
			const float ahi = a.b[1][i];
			const float lo = b[0][i];
			const float hi = b[1][i];
			expanded |= (alo < lo) | (ahi > hi);
			b[0][i] = alo < lo ? alo : lo;
			b[1][i] = ahi > hi ? ahi : hi;
		}
		return expanded;
	}
	// Inclusive of the faces.
	bool ContainsPoint(const axVec3 &p) const {
		return p.x >= b[0].x && p.y >= b[0].y && p.z >= b[0].z && p.x <= b[1].x && p.y <= b[1].y && p.z <= b[1].z;
	}

	// Overlapping on every axis; touching counts.
	bool IntersectsBounds(const axBounds &a) const {
		return a.b[1].x >= b[0].x && a.b[1].y >= b[0].y && a.b[1].z >= b[0].z && a.b[0].x <= b[1].x &&
			   a.b[0].y <= b[1].y && a.b[0].z <= b[1].z;
	}

	axVec3 GetCenter() const { return (b[0] + b[1]) * 0.5f; }
	// 0 unless the minimum lies strictly below the maximum on every axis.
	float GetVolume() const {
		if (b[0].x >= b[1].x || b[0].y >= b[1].y || b[0].z >= b[1].z) {
			return 0.0f;
		}
		return (b[1].x - b[0].x) * (b[1].y - b[0].y) * (b[1].z - b[0].z);
	}
	// Radius of the smallest sphere about the origin, or about center, that
	// holds the bounds.
	float GetRadius() const;
	float GetRadius(const axVec3 &center) const;

	// Signed distance of the nearest point, 0 when the bounds cross the plane.
	float PlaneDistance(const axPlane &plane) const;
	// SIDE_FRONT, SIDE_BACK or SIDE_CROSS; never SIDE_ON.
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;
	// Touching counts as intersecting.
	bool LineIntersection(const axVec3 &start, const axVec3 &end) const;
	// scale is the fraction of dir to the entry point: 0 from inside,
	// negative for a hit behind the start.
	bool RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale) const;
	void ToPoints(axVec3 points[8]) const;

	// No points give cleared bounds.
	void FromPoints(const axVec3 *points, int numPoints);
	void FromTransformedBounds(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis);
	void FromPointTranslation(const axVec3 &point, const axVec3 &translation);
	void FromBoundsTranslation(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis,
							   const axVec3 &translation);
	// Everything the point or the bounds (placed by origin and axis) sweep
	// through during the rotation.
	void FromPointRotation(const axVec3 &point, const axRotation &rotation);
	void FromBoundsRotation(const axBounds &bounds, const axVec3 &origin, const axMat3 &axis,
							const axRotation &rotation);

	static const axBounds zero;

private:
	axVec3 b[2];
};

static_assert(sizeof(axBounds) == 6 * sizeof(float), "axBounds is six floats");

#endif
