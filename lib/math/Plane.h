// axPlane, a plane as normal and distance.
#ifndef VORN3_LIB_MATH_PLANE_H
#define VORN3_LIB_MATH_PLANE_H

#include "lib/math/Vector.h"

// A plane a, b, c, d: (a, b, c) is the normal and n * p + d the signed
// distance of the point p (positive in front), so d is the negated distance
// of the plane from the origin along its normal.
class axPlane {
public:
	// What Type answers, from the normal's components tested for exact zero.
	static constexpr int TYPE_X = 0;
	static constexpr int TYPE_Y = 1;
	static constexpr int TYPE_Z = 2;
	static constexpr int TYPE_NEGX = 3;
	static constexpr int TYPE_NEGY = 4;
	static constexpr int TYPE_NEGZ = 5;
	// Types below this one are along an axis.
	static constexpr int TYPE_TRUEAXIAL = 6;
	static constexpr int TYPE_ZEROX = 6;
	static constexpr int TYPE_ZEROY = 7;
	static constexpr int TYPE_ZEROZ = 8;
	static constexpr int TYPE_NONAXIAL = 9;

	// Which side of the plane a point lies on.
	static constexpr int SIDE_FRONT = 0;
	static constexpr int SIDE_BACK = 1;
	static constexpr int SIDE_ON = 2;
	static constexpr int SIDE_CROSS = 3;

	float a;
	float b;
	float c;
	float d;

	axPlane() = default;
	constexpr axPlane(float a, float b, float c, float d) : a(a), b(b), c(c), d(d) {}
	constexpr axPlane(const axVec3 &normal, float dist) : a(normal.x), b(normal.y), c(normal.z), d(-dist) {}

	float operator[](int index) const { return (&a)[index]; }
	float &operator[](int index) { return (&a)[index]; }
	axPlane operator-() const { return axPlane(-a, -b, -c, -d); }

	bool Compare(const axPlane &p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
	bool Compare(const axPlane &p, float epsilon) const {
		return std::fabs(a - p.a) <= epsilon && std::fabs(b - p.b) <= epsilon && std::fabs(c - p.c) <= epsilon &&
			   std::fabs(d - p.d) <= epsilon;
	}
	bool operator==(const axPlane &p) const { return Compare(p); }
	bool operator!=(const axPlane &p) const { return !Compare(p); }

	void Zero() { a = b = c = d = 0.0f; }
	axVec3 Normal() const { return axVec3(a, b, c); }
	void SetNormal(const axVec3 &normal) {
		a = normal.x;
		b = normal.y;
		c = normal.z;
	}
	// The distance of the plane from the origin along its normal.
	float Dist() const { return -d; }
	void SetDist(float dist) { d = -dist; }

	// Scales the normal to unit length and returns its old length; with
	// fixDegenerate a nearly axial normal is snapped onto its axis.
	float Normalize(bool fixDegenerate = true) {
		axVec3 normal = Normal();
		const float length = normal.Normalize();
		if (fixDegenerate) {
			normal.FixDegenerateNormal();
		}
		SetNormal(normal);
		return length;
	}
	// Moves the plane along its normal to pass through the point.
	void FitThroughPoint(const axVec3 &p) { d = -(Normal() * p); }
	// The plane through three points, its normal (p1 - p2) x (p3 - p2)
	// normalised; false when the points lie on a line.
	bool FromPoints(const axVec3 &p1, const axVec3 &p2, const axVec3 &p3, bool fixDegenerate = true) {
		SetNormal((p1 - p2).Cross(p3 - p2));
		if (Normalize(fixDegenerate) == 0.0f) {
			return false;
		}
		d = -(Normal() * p2);
		return true;
	}
	float Distance(const axVec3 &v) const { return a * v.x + b * v.y + c * v.z + d; }
	int Side(const axVec3 &v, float epsilon = 0.0f) const {
		const float dist = Distance(v);
		if (dist > epsilon) {
			return SIDE_FRONT;
		}
		if (dist < -epsilon) {
			return SIDE_BACK;
		}
		return SIDE_ON;
	}

	// 0 to 9, the TYPE_ constants.
	int Type() const;
	// The least-squares fit of z as a linear function of x and y through the
	// points (a horizontal plane for one point, the vertical plane's upward
	// neighbour through two); false, leaving the plane unchanged, for points
	// in a vertical plane.
	bool FromPoints(const axVec3 *points, int numPoints);
	// The line where this plane meets the other: start is its point nearest
	// the origin, dir the cross product of the normals. False, leaving both
	// unchanged, for nearly parallel planes.
	bool PlaneIntersection(const axPlane &plane, axVec3 &start, axVec3 &dir) const;

	int GetDimension() const { return 4; }
	const float *ToFloatPtr() const { return &a; }
	float *ToFloatPtr() { return &a; }
	// a, b, c and d as text.
	const char *ToString(int precision = 2) const;

	static const axPlane zero;
};

static_assert(sizeof(axPlane) == 4 * sizeof(float), "axPlane is four floats");

#endif
