// A Pluecker line from two planes, the distance of two lines and text.
#include "lib/math/Pluecker.h"

#include "lib/core/Str.h"
#include "lib/math/Plane.h"

const axPluecker axPluecker::zero(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

bool axPluecker::FromPlanes(const axPlane &p1, const axPlane &p2) {
	p[0] = p1.c * p2.d - p1.d * p2.c;
	p[1] = p1.d * p2.b - p1.b * p2.d;
	p[2] = p1.b * p2.c - p1.c * p2.b;
	p[3] = p1.a * p2.d - p1.d * p2.a;
	p[4] = p1.a * p2.b - p1.b * p2.a;
	p[5] = p1.a * p2.c - p1.c * p2.a;
	return p[2] != 0.0f || p[5] != 0.0f || p[4] != 0.0f;
}

float axPluecker::Distance3DSqr(const axPluecker &a) const {
	// The cross product of the two directions, in the order the coordinates
	// hold them.
	const axVec3 dir(p[5] * a.p[2] - p[2] * a.p[5], p[2] * a.p[4] - p[4] * a.p[2], p[4] * a.p[5] - p[5] * a.p[4]);
	if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f) {
		return -1.0f;
	}
	const float lengthSqr = dir.LengthSqr();
	const float d = PermutedInnerProduct(a) / lengthSqr;
	return d * d * lengthSqr;
}

const char *axPluecker::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
