// Boxes and their shadows against a clip-space volume: culling, depth
// ranges, and the frustum's planes and corners taken from a matrix.
#include "renderer/view/ClipVolume.h"

#include <cmath>

#include "renderer/view/BoxCorners.h"
#include "renderer/view/ClipSpaceClip.h"
#include "renderer/view/MatrixBuilders.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

constexpr float INFINITE_EXTENT = 1e30f;

// The corner moved along the direction onto the plane; false when the
// direction runs along the plane and never meets it.
bool ExtrudedCorner(const axVec3 &corner, const axVec3 &direction, const axPlane &plane, axVec3 &moved) {
	const float along = plane.Normal() * direction;
	if (std::fabs(along) <= r_divisionGuard) {
		return false;
	}
	moved = corner - direction * (plane.Distance(corner) / along);
	return true;
}

// The box's corners, then with extrude the corners on the plane: 8 or 16
// points, or 0 when the direction never meets the plane.
int BoxPoints(const axBounds &bounds, const axVec3 *direction, const axPlane *plane, axVec3 points[16]) {
	for (int corner = 0; corner < 8; corner++) {
		points[corner] = R_BoxBitCorner(bounds, corner);
		if (direction && !ExtrudedCorner(points[corner], *direction, *plane, points[8 + corner])) {
			return 0;
		}
	}
	return direction ? 16 : 8;
}

bool CullPoints(const float m[16], const axVec3 *points, int count, unsigned int &bits, bool zeroToOne) {
	bits = 0x3f;
	for (int i = 0; i < count; i++) {
		unsigned int pointBits;
		R_CullPointToClip(m, points[i], pointBits, zeroToOne);
		bits &= pointBits;
	}
	return bits != 0;
}

float WindowDepth(float z) {
	const float v = (z + 1.0f) * 0.5f;
	return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void DepthOfPoints(float &min, float &max, const float m[16], const axVec3 *points, int count, bool windowSpace) {
	float lo = INFINITE_EXTENT, hi = -INFINITE_EXTENT;
	for (int i = 0; i < count; i++) {
		const axVec4 clip = R_TransformPoint4(m, points[i]);
		const float z = clip.w > r_divisionGuard ? clip.z / clip.w : -INFINITE_EXTENT;
		lo = z < lo ? z : lo;
		hi = z > hi ? z : hi;
	}
	if (windowSpace) {
		const float mappedMin = (lo + 1.0f) * 0.5f;
		const float mappedMax = (hi + 1.0f) * 0.5f;
		min = mappedMin < 0.0f ? 0.0f : mappedMin;
		max = mappedMax > 1.0f ? 1.0f : mappedMax;
	}
}

// Whether the face's quad walks the edge, in either direction.
bool FaceHasEdge(const int (&face)[4], const int (&edge)[2]) {
	for (int i = 0; i < 4; i++) {
		const int a = face[i], b = face[(i + 1) & 3];
		if ((a == edge[0] && b == edge[1]) || (a == edge[1] && b == edge[0])) {
			return true;
		}
	}
	return false;
}

// The clip-space quad clipped to the view volume, its depths added.
void AddClippedQuad(const axVec4 &a, const axVec4 &b, const axVec4 &c, const axVec4 &d, float &lo, float &hi) {
	axVec4 points[MAX_CLIPPED_QUAD_POINTS] = { a, b, c, d };
	const int count = R_ClipQuadToView(points);
	for (int i = 0; i < count; i++) {
		if (points[i].w > r_divisionGuard) {
			const float z = points[i].z / points[i].w;
			lo = z < lo ? z : lo;
			hi = z > hi ? z : hi;
		}
	}
}

}  // namespace

bool R_CullBoundsToClip(const float m[16], const axBounds &bounds, unsigned int &bits, bool zeroToOne) {
	axVec3 points[16];
	return CullPoints(m, points, BoxPoints(bounds, nullptr, nullptr, points), bits, zeroToOne);
}

bool R_CullExtrudedBoundsToClip(const float m[16], const axBounds &bounds, const axVec3 &direction,
	const axPlane &plane, unsigned int &bits, bool zeroToOne) {
	axVec3 points[16];
	const int count = BoxPoints(bounds, &direction, &plane, points);
	if (count == 0) {
		bits = 0;
		return false;
	}
	return CullPoints(m, points, count, bits, zeroToOne);
}

void R_DepthBoundsOfBox(float &min, float &max, const float m[16], const axBounds &bounds, bool windowSpace) {
	axVec3 points[16];
	DepthOfPoints(min, max, m, points, BoxPoints(bounds, nullptr, nullptr, points), windowSpace);
}

void R_DepthBoundsOfExtrudedBox(float &min, float &max, const float m[16], const axBounds &bounds,
	const axVec3 &direction, const axPlane &plane, bool windowSpace) {
	axVec3 points[16];
	const int count = BoxPoints(bounds, &direction, &plane, points);
	if (count == 0) {
		if (windowSpace) {
			min = 0.0f;
			max = 1.0f;
		}
		return;
	}
	DepthOfPoints(min, max, m, points, count, windowSpace);
}

void R_ShadowVolumeDepthBounds(float &min, float &max, const float m[16], const axBounds &bounds,
	const axVec3 &point, bool windowSpace) {
	axVec4 corners[8], pushed[8];
	for (int corner = 0; corner < 8; corner++) {
		const axVec3 p = R_BoxFaceCorner(bounds, corner);
		corners[corner] = R_TransformPoint4(m, p);
		pushed[corner] = R_TransformPoint4(m, p - point, 0.0f);
	}
	// The faces that see the point (all of them from inside) by its outside
	// code: bit f is face f of the box.
	unsigned int code = 0;
	for (int i = 0; i < 3; i++) {
		code |= (point[i] < bounds[0][i] ? 1u : 0u) << i;
		code |= (point[i] > bounds[1][i] ? 8u : 0u) << i;
	}
	bool facing[6];
	for (int f = 0; f < 6; f++) {
		facing[f] = code == 0 || (code & (1u << f)) != 0;
	}

	// The eye is where the near plane's centre comes from; in the box or in
	// its shadow the range reaches the near plane.
	axVec3 eye;
	axBounds enlarged;
	const bool eyeInShadow = R_NearPlaneEye(m, bounds, eye, enlarged) &&
							 (enlarged.ContainsPoint(eye) || enlarged.LineIntersection(point, eye));
	float lo = eyeInShadow ? -1.0f : INFINITE_EXTENT;
	float hi = -INFINITE_EXTENT;

	for (int f = 0; f < 6; f++) {
		if (facing[f]) {
			const int(&q)[4] = R_BOX_FACES[f];
			AddClippedQuad(corners[q[0]], corners[q[1]], corners[q[2]], corners[q[3]], lo, hi);
			AddClippedQuad(pushed[q[0]], pushed[q[1]], pushed[q[2]], pushed[q[3]], lo, hi);
		}
	}
	// The outline seen from the point: edges of exactly one facing face.
	for (const int(&edge)[2] : R_BOX_EDGES) {
		int faces = 0;
		for (int f = 0; f < 6; f++) {
			faces += facing[f] && FaceHasEdge(R_BOX_FACES[f], edge);
		}
		if (code == 0 || faces == 1) {
			const int a = edge[0], b = edge[1];
			AddClippedQuad(corners[a], corners[b], pushed[b], pushed[a], lo, hi);
		}
	}
	min = windowSpace ? WindowDepth(lo) : lo;
	max = windowSpace ? WindowDepth(hi) : hi;
}

void R_FrustumPlanesFromMatrix(axPlane planes[6], const float m[16], bool zeroToOne, bool normalise) {
	const float *w = m + 12;
	for (int axis = 0; axis < 3; axis++) {
		const float *row = m + axis * 4;
		axPlane &lower = planes[axis * 2];
		axPlane &upper = planes[axis * 2 + 1];
		if (zeroToOne) {
			lower = axPlane(row[0], row[1], row[2], row[3]);
		} else {
			lower = axPlane(w[0] + row[0], w[1] + row[1], w[2] + row[2], w[3] + row[3]);
		}
		upper = axPlane(w[0] - row[0], w[1] - row[1], w[2] - row[2], w[3] - row[3]);
	}
	if (!normalise) {
		return;
	}
	for (int i = 0; i < 6; i++) {
		const float length = planes[i].Normal().Length();
		if (length > r_divisionGuard) {
			const float inv = 1.0f / length;
			planes[i] = axPlane(planes[i].a * inv, planes[i].b * inv, planes[i].c * inv, planes[i].d * inv);
		}
	}
}

void R_FrustumCornersFromMatrix(frustumCorners_t &corners, const float m[16], const axBounds &bounds) {
	for (int corner = 0; corner < 8; corner++) {
		axVec3 p;
		R_HomogeneousToPoint(R_TransformPoint4(m, R_BoxBitCorner(bounds, corner)), p);
		corners.x[corner] = p.x;
		corners.y[corner] = p.y;
		corners.z[corner] = p.z;
	}
}

int R_FrustumCornersPlaneSide(const frustumCorners_t &corners, const axPlane &plane) {
	int side = 0;
	for (int corner = 0; corner < 8; corner++) {
		const float d = plane.Distance(axVec3(corners.x[corner], corners.y[corner], corners.z[corner]));
		side |= d >= 0.0f ? 1 : 2;
	}
	return side;
}
