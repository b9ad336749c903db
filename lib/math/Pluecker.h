// axPluecker, a line in Pluecker coordinates.
#ifndef VORN3_LIB_MATH_PLUECKER_H
#define VORN3_LIB_MATH_PLUECKER_H

#include "lib/math/Vector.h"

class axPlane;

// A line in Pluecker coordinates: p[2], p[4] and p[5] carry the direction,
// and one permuted inner product tells on which side one line passes
// another.
class axPluecker {
public:
	float p[6];

	axPluecker() = default;
	constexpr axPluecker(float a1, float a2, float a3, float a4, float a5, float a6) : p{ a1, a2, a3, a4, a5, a6 } {}

	float operator[](int index) const { return p[index]; }
	float &operator[](int index) { return p[index]; }

	bool Compare(const axPluecker &a) const {
		for (int i = 0; i < 6; i++) {
			if (p[i] != a.p[i]) {
				return false;
			}
		}
		return true;
	}
	bool operator==(const axPluecker &a) const { return Compare(a); }
	bool operator!=(const axPluecker &a) const { return !Compare(a); }

	void Zero() {
		for (float &v : p) {
			v = 0.0f;
		}
	}
	// The line from start to end.
	void FromLine(const axVec3 &start, const axVec3 &end) {
		p[0] = start.x * end.y - end.x * start.y;
		p[1] = start.x * end.z - end.x * start.z;
		p[2] = start.x - end.x;
		p[3] = start.y * end.z - end.y * start.z;
		p[4] = start.z - end.z;
		p[5] = end.y - start.y;
	}
	// The line where two planes meet; false, with the coordinates stored all
	// the same, for parallel planes.
	bool FromPlanes(const axPlane &p1, const axPlane &p2);
	// Valid when there is a direction.
	bool IsValid() const { return p[2] != 0.0f || p[4] != 0.0f || p[5] != 0.0f; }

	// Zero for coplanar lines; its sign tells the side.
	float PermutedInnerProduct(const axPluecker &a) const {
		return p[0] * a.p[4] + p[1] * a.p[5] + p[2] * a.p[3] + p[3] * a.p[2] + p[4] * a.p[0] + p[5] * a.p[1];
	}
	// The squared distance between the two lines, -1 for parallel ones.
	float Distance3DSqr(const axPluecker &a) const;

	int GetDimension() const { return 6; }
	const float *ToFloatPtr() const { return p; }
	float *ToFloatPtr() { return p; }
	// The six coordinates as text.
	const char *ToString(int precision) const;

	static const axPluecker zero;
};

static_assert(sizeof(axPluecker) == 6 * sizeof(float), "axPluecker is six floats");

#endif
