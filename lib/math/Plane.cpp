// axPlane's type, the plane of points, the line where two planes meet and text.
#include "lib/math/Plane.h"

#include "lib/core/Str.h"
#include "lib/math/Mat2.h"

const axPlane axPlane::zero(0.0f, 0.0f, 0.0f, 0.0f);

int axPlane::Type() const {
	if (a != 0.0f) {
		if (b != 0.0f) {
			return c != 0.0f ? TYPE_NONAXIAL : TYPE_ZEROZ;
		}
		if (c != 0.0f) {
			return TYPE_ZEROY;
		}
		return a > 0.0f ? TYPE_X : TYPE_NEGX;
	}
	if (b == 0.0f) {
		// A normal of all zeros also ends up here and answers TYPE_NEGZ.
		return c > 0.0f ? TYPE_Z : TYPE_NEGZ;
	}
	if (c != 0.0f) {
		return TYPE_ZEROX;
	}
	return b > 0.0f ? TYPE_Y : TYPE_NEGY;
}

bool axPlane::FromPoints(const axVec3 *points, int numPoints) {
	if (numPoints == 1) {
		a = 0.0f;
		b = 0.0f;
		c = 1.0f;
		d = -points[0].z;
		return true;
	}
	if (numPoints == 2) {
		// Upward, perpendicular to the segment in the vertical plane through
		// it: the plane holds the segment and the horizontal across it.
		const axVec3 e = points[1] - points[0];
		// Its dot product with e is 0 and its z is never negative: e = (1, 0, 1) gives (-1, 0, 1).
		axVec3 normal(-e.x * e.z, -e.y * e.z, e.x * e.x + e.y * e.y);
		normal *= axMath::InvSqrt(normal.LengthSqr());
		normal.FixDegenerateNormal();
		SetNormal(normal);
		d = -(normal * points[0]);
		return true;
	}

	axVec3 sum(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < numPoints; i++) {
		sum += points[i];
	}
	const axVec3 center = sum * (1.0f / static_cast<float>(numPoints));
	float sxx = 0.0f, sxy = 0.0f, syy = 0.0f, sxz = 0.0f, syz = 0.0f;
	for (int i = 0; i < numPoints; i++) {
		const axVec3 dv = points[i] - center;
		sxx += dv.x * dv.x;
		sxy += dv.x * dv.y;
		syy += dv.y * dv.y;
		sxz += dv.x * dv.z;
		syz += dv.y * dv.z;
	}
	axMat2 m(sxx, sxy, sxy, syy);
	// Points in a vertical plane have x and y offsets along one line, so sxx * syy equals sxy *
	// sxy and there is no inverse.
	if (!m.InverseSelf()) {
		return false;
	}
	// The inverse times (sxz, syz) gives the slopes of z along x and y; points on z = 2x have
	// slopes 2 and 0, hence (-2, 0, 1) before scaling.
	axVec3 normal(-(m[0][0] * sxz + m[0][1] * syz), -(m[1][0] * sxz + m[1][1] * syz), 1.0f);
	normal *= axMath::InvSqrt(normal.x * normal.x + normal.y * normal.y + 1.0f);
	normal.FixDegenerateNormal();
	SetNormal(normal);
	d = -(normal * center);
	return true;
}

bool axPlane::PlaneIntersection(const axPlane &plane, axVec3 &start, axVec3 &dir) const {
	const axVec3 n = Normal();
	const axVec3 m = plane.Normal();
	const float nn = n * n;
	const float nm = n * m;
	const float mm = m * m;
	// This equals the squared length of n x m. The two products nearly cancel for close normals,
	// so they are formed in double precision.
	const double det = static_cast<double>(nn) * mm - static_cast<double>(nm) * nm;
	if (std::fabs(static_cast<float>(det)) < 1e-6f) {
		return false;
	}
	const double invDet = 1.0 / det;
	// g and h solve n * start = -d and m * start = -plane.d. The planes x = 2 and y = 3 give g =
	// 2, h = 3 and start (2, 3, 0).
	const float g = static_cast<float>((plane.d * nm - d * mm) * invDet);
	const float h = static_cast<float>((d * nm - plane.d * nn) * invDet);
	dir = n.Cross(m);
	start = n * g + m * h;
	return true;
}

const char *axPlane::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
