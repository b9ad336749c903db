// Clipping of polygons and quads in clip space.
#include "renderer/view/ClipSpaceClip.h"

#include <cmath>

namespace {

// The fraction of the way from a to b where g crosses zero, ga and gb the
// signed distances at a and b.
float CrossingFraction(float ga, float gb) {
	const float denominator = ga - gb;
	if (std::fabs(denominator) <= r_divisionGuard) {
		return 1.0f;
	}
	const float t = ga / denominator;
	return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

axVec4 Lerp(const axVec4 &a, const axVec4 &b, float t) {
	return axVec4(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
}

}  // namespace

int R_ClipPolygonToPlane(axVec4 *dest, const axVec4 *src, int count, int index, float side) {
	int written = 0;
	for (int i = 0; i < count; i++) {
		const axVec4 &a = src[i];
		const axVec4 &b = src[i + 1 == count ? 0 : i + 1];
		const bool aIn = a.w > side * a[index];
		const bool bIn = b.w > side * b[index];
		if (aIn) {
			dest[written++] = a;
		}
		if (aIn != bIn) {
			const float ga = side * a.w - a[index];
			const float gb = side * b.w - b[index];
			dest[written++] = Lerp(a, b, CrossingFraction(ga, gb));
		}
	}
	return written;
}

int R_ClipQuadToView(axVec4 points[MAX_CLIPPED_QUAD_POINTS]) {
	axVec4 other[MAX_CLIPPED_QUAD_POINTS];

	// The near plane, z > -w, on the four input points.
	int count = 0;
	for (int i = 0; i < 4; i++) {
		const axVec4 &a = points[i];
		const axVec4 &b = points[(i + 1) & 3];
		const float da = a.z + a.w;
		const float db = b.z + b.w;
		const bool aIn = da > 0.0f;
		const bool bIn = db > 0.0f;
		if (aIn) {
			other[count++] = a;
		}
		if (aIn != bIn) {
			// The crossing of -(z + w), which is da's negation on both ends.
			other[count++] = Lerp(a, b, CrossingFraction(-da, -db));
		}
	}

	count = R_ClipPolygonToPlane(points, other, count, 2, 1.0f);
	count = R_ClipPolygonToPlane(other, points, count, 1, -1.0f);
	count = R_ClipPolygonToPlane(points, other, count, 1, 1.0f);
	count = R_ClipPolygonToPlane(other, points, count, 0, -1.0f);
	return R_ClipPolygonToPlane(points, other, count, 0, 1.0f);
}
