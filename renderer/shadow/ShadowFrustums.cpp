// The frustums a light's shadows are built in, and their projection matrix.
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/ShadowVolume.h"

namespace {

// A point light's box sides in the order +x, -x, +y, -y, +z, -z: the four
// corners (bit j of a corner number set for the + side of axis j) and, per
// edge, the corner across the neighbouring side.
constexpr int SIDE_CORNERS[6][4] = {
	{7, 5, 1, 3}, {4, 6, 2, 0}, {6, 7, 3, 2}, {5, 4, 0, 1}, {6, 4, 5, 7}, {3, 1, 0, 2},
};
constexpr int SIDE_NEIGHBOURS[6][4] = {
	{4, 4, 2, 2}, {7, 7, 1, 1}, {5, 5, 0, 0}, {6, 6, 3, 3}, {0, 0, 3, 3}, {5, 5, 6, 6},
};

axPlane PlaneThrough(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
	// Degenerate corners leave a plane that has every point on it.
	axPlane plane(0.0f, 0.0f, 0.0f, 0.0f);
	plane.FromPoints(a, b, c);
	return plane;
}

} // namespace

void R_ShadowProjectionMatrix(const axVec3 &origin, const axPlane &plane, float m[16]) {
	const float l[4] = {origin.x, origin.y, origin.z, 1.0f};
	const float g = plane.a * l[0] + plane.b * l[1] + plane.c * l[2] + plane.d * l[3];
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			m[r * 4 + c] = -plane[c] * l[r] + (r == c ? g : 0.0f);
		}
	}
}

void R_BuildShadowFrustums(axRenderLightLocal *light) {
	const renderLight_t &parms = light->parms;
	if (!parms.pointLight) {
		castFrustum_t &frustum = light->castFrustums[0];
		frustum.planeCount = 6;
		for (int i = 0; i < 6; i++) {
			frustum.planes[i] = -light->frustum[i];
		}
		frustum.addClipSilhouettes = true;
		light->castFrustumCount = 1;
		return;
	}

	bool centerOutside = false;
	for (int j = 0; j < 3; j++) {
		if (parms.lightCenter[j] > parms.lightRadius[j] || -parms.lightCenter[j] > parms.lightRadius[j]) {
			centerOutside = true;
		}
	}
	axVec3 corners[8];
	for (int n = 0; n < 8; n++) {
		corners[n] = parms.origin;
		for (int j = 0; j < 3; j++) {
			corners[n] += parms.axis[j] * ((n & (1 << j)) ? parms.lightRadius[j] : -parms.lightRadius[j]);
		}
	}

	const axVec3 &origin = light->globalLightOrigin;
	int count = 0;
	for (int side = 0; side < 6; side++) {
		const axVec3 *c[4];
		for (int e = 0; e < 4; e++) {
			c[e] = &corners[SIDE_CORNERS[side][e]];
		}
		const axPlane far = PlaneThrough(*c[0], *c[1], *c[2]);
		if (far.Distance(origin) < 0.0f) {
			continue;
		}
		castFrustum_t &frustum = light->castFrustums[count++];
		frustum.planeCount = 6;
		frustum.planes[5] = frustum.planes[4] = far;
		frustum.addClipSilhouettes = centerOutside;
		for (int e = 0; e < 4; e++) {
			const axVec3 &a = *c[(e + 1) % 4];
			const axVec3 &b = *c[e];
			frustum.planes[e] = PlaneThrough(a, b, origin);
			if (centerOutside) {
				const axPlane neighbour = PlaneThrough(a, b, corners[SIDE_NEIGHBOURS[side][e]]);
				if (neighbour.Distance(origin) < 0.0f) {
					frustum.planes[e] = neighbour;
				}
			}
		}
	}
	light->castFrustumCount = count;
}
