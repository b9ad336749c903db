// 4 x 4 matrix products and inverses, light projections, and projected
// bounds of boxes on the screen.
#include "renderer/view/MatrixHelpers.h"

#include <cstring>

#include "lib/math/Math.h"
#include "renderer/RenderWorld.h"
#include "renderer/view/BoxCorners.h"
#include "renderer/view/ClipSpaceClip.h"

namespace {

// Multiplies and inverts matrices, builds view and light matrices, and measures where a box lands
// on the screen. The plain bounds function projects the eight corners and goes infinite when one
// is not in front of the eye. The clipped one cuts the six faces to the view first and asks
// R_NearPlaneEye whether the viewer is inside the box. Both gather points by growing bounds that
// start inside out, then optionally map them to 0..1. The constant below stands for infinity in
// those bounds.
constexpr float INFINITE_EXTENT = 1e30f;
// Magnitude below which R_MatrixInverse gives up. Small scales can reach it: a uniform 1e-6 has
// determinant 1e-18 and is refused, though R_MatrixFullInverse can invert it.
constexpr float SINGULAR_DETERMINANT = 1e-16f;
constexpr float EYE_INSIDE_MARGIN = 0.1f;

// The two tests are independent, not either-or: the first point added to inside-out bounds has to
// set both the minimum and the maximum.
void Grow(axBounds &bounds, const axVec3 &p) {
	for (int i = 0; i < 3; i++) {
		if (p[i] < bounds[0][i]) {
			bounds[0][i] = p[i];
		}
		if (p[i] > bounds[1][i]) {
			bounds[1][i] = p[i];
		}
	}
}

// Maps -1..1 onto 0..1 and clamps, so -0.5 becomes 0.25 and infinite extents become 0 or 1. Bounds
// that received no point stay inside out, with minimum 1 and maximum 0.
void ToWindowSpace(axBounds &bounds) {
	for (int i = 0; i < 2; i++) {
		for (int j = 0; j < 3; j++) {
			const float v = (bounds[i][j] + 1.0f) * 0.5f;
			bounds[i][j] = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
		}
	}
}

}  // namespace

void R_MatrixMultiply(const float a[16], const float b[16], float out[16]) {
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			out[r * 4 + c] =
				a[r * 4 + 0] * b[0 * 4 + c] + a[r * 4 + 1] * b[1 * 4 + c] + a[r * 4 + 2] * b[2 * 4 + c] + a[r * 4 + 3] * b[3 * 4 + c];
		}
	}
}

void R_MatrixTranspose(const float in[16], float out[16]) {
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			out[r * 4 + c] = in[c * 4 + r];
		}
	}
}

bool R_MatrixInverse(const float in[16], float out[16]) {
	// 2 x 2 determinants of the upper two rows and of the lower two.
	const float s0 = in[0] * in[5] - in[4] * in[1];
	const float s1 = in[0] * in[6] - in[4] * in[2];
	const float s2 = in[0] * in[7] - in[4] * in[3];
	const float s3 = in[1] * in[6] - in[5] * in[2];
	const float s4 = in[1] * in[7] - in[5] * in[3];
	const float s5 = in[2] * in[7] - in[6] * in[3];
	const float c5 = in[10] * in[15] - in[14] * in[11];
	const float c4 = in[9] * in[15] - in[13] * in[11];
	const float c3 = in[9] * in[14] - in[13] * in[10];
	const float c2 = in[8] * in[15] - in[12] * in[11];
	const float c1 = in[8] * in[14] - in[12] * in[10];
	const float c0 = in[8] * in[13] - in[12] * in[9];

	// Each upper determinant meets the lower one of the two remaining columns, so s0 from columns
	// 0 and 1 pairs with c5 from columns 2 and 3. A scaling by 2 gives s0 = 4, c5 = 2 and a
	// determinant of 8.
	const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
	if (axMath::Fabs(det) < SINGULAR_DETERMINANT) {
		return false;
	}
	const float inv = 1.0f / det;
	out[0] = (in[5] * c5 - in[6] * c4 + in[7] * c3) * inv;
	out[1] = (-in[1] * c5 + in[2] * c4 - in[3] * c3) * inv;
	out[2] = (in[13] * s5 - in[14] * s4 + in[15] * s3) * inv;
	out[3] = (-in[9] * s5 + in[10] * s4 - in[11] * s3) * inv;
	out[4] = (-in[4] * c5 + in[6] * c2 - in[7] * c1) * inv;
	out[5] = (in[0] * c5 - in[2] * c2 + in[3] * c1) * inv;
	out[6] = (-in[12] * s5 + in[14] * s2 - in[15] * s1) * inv;
	out[7] = (in[8] * s5 - in[10] * s2 + in[11] * s1) * inv;
	out[8] = (in[4] * c4 - in[5] * c2 + in[7] * c0) * inv;
	out[9] = (-in[0] * c4 + in[1] * c2 - in[3] * c0) * inv;
	out[10] = (in[12] * s4 - in[13] * s2 + in[15] * s0) * inv;
	out[11] = (-in[8] * s4 + in[9] * s2 - in[11] * s0) * inv;
	out[12] = (-in[4] * c3 + in[5] * c1 - in[6] * c0) * inv;
	out[13] = (in[0] * c3 - in[1] * c1 + in[2] * c0) * inv;
	out[14] = (-in[12] * s3 + in[13] * s1 - in[14] * s0) * inv;
	out[15] = (in[8] * s3 - in[9] * s1 + in[10] * s0) * inv;
	return true;
}

void R_AxisOriginToMatrix(const axVec3 &origin, const axMat3 &axis, float out[16]) {
	for (int r = 0; r < 3; r++) {
		// The axis vectors become columns, so the local point (1, 0, 0) lands at origin + axis[0].
		out[r * 4 + 0] = axis[0][r];
		out[r * 4 + 1] = axis[1][r];
		out[r * 4 + 2] = axis[2][r];
		out[r * 4 + 3] = origin[r];
	}
	out[12] = out[13] = out[14] = 0.0f;
	out[15] = 1.0f;
}

void R_AxisToViewMatrix(const axVec3 &origin, const axMat3 &axis, float out[16]) {
	const axVec3 &forward = axis[0];
	const axVec3 &left = axis[1];
	const axVec3 &up = axis[2];
	// With unit, perpendicular axes these rows are the inverse rotation, and the dot product with
	// the origin moves the eye to zero. A point 5 units ahead gets z = -5.
	const axVec3 rows[3] = { -left, up, -forward };
	for (int r = 0; r < 3; r++) {
		out[r * 4 + 0] = rows[r].x;
		out[r * 4 + 1] = rows[r].y;
		out[r * 4 + 2] = rows[r].z;
		out[r * 4 + 3] = -(rows[r] * origin);
	}
	out[12] = out[13] = out[14] = 0.0f;
	out[15] = 1.0f;
}

void R_LightProjectTexture(const renderLight_t &light, float out[16]) {
	std::memset(out, 0, 16 * sizeof(float));
	// Half the inverse radius plus 0.5 takes a radius of 100 from -100..100 onto 0..1. The radii
	// are divisors and must not be zero.
	out[0] = 0.5f / light.lightRadius.x;
	out[5] = 0.5f / light.lightRadius.y;
	out[10] = 0.5f / light.lightRadius.z;
	out[3] = out[7] = out[11] = 0.5f;
	out[15] = 1.0f;
}

void R_LightProjectPlanes(const renderLight_t &light, float out[16]) {
	const axVec3 &target = light.target;
	axVec3 normal = target;
	const float dist = normal.Normalize();

	// Scaled so that, for right and up perpendicular to the target, target + right has s / w = 1
	// and target + up has t / w = 0; the minus sign makes t run downwards. Adding a share of the
	// normal below puts the target itself at 0.5 in both.
	const axVec3 s0 = light.right * (dist * 0.5f / light.right.LengthSqr());
	const axVec3 t0 = light.up * (-dist * 0.5f / light.up.LengthSqr());
	const axVec3 s = s0 + normal * (0.5f - (s0 * target) / dist);
	const axVec3 t = t0 + normal * (0.5f - (t0 * target) / dist);

	// The near and far distances along the target, kept from collapsing.
	float nearDist = light.start * normal;
	if (nearDist < 8.0f) {
		nearDist = 8.0f;
	}
	float farDist = light.end * normal;
	if (farDist < 16.0f) {
		farDist = 16.0f;
	}
	// Depth over w is scale * (d - near) / d at distance d along the target. With near 8 and far
	// 80 the scale is 1.1, so depth is 0 at 8 and reaches 1 at 88, the sum of both distances.
	const float scale = (farDist + nearDist) / farDist;

	const axVec3 rows[4] = { s, t, normal * scale, normal };
	const float offsets[4] = { 0.0f, 0.0f, -scale * nearDist, 0.0f };
	for (int r = 0; r < 4; r++) {
		out[r * 4 + 0] = rows[r].x;
		out[r * 4 + 1] = rows[r].y;
		out[r * 4 + 2] = rows[r].z;
		out[r * 4 + 3] = offsets[r];
	}
}

void R_ProjectedBounds(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace) {
	out[0].Set(INFINITE_EXTENT, INFINITE_EXTENT, INFINITE_EXTENT);
	out[1].Set(-INFINITE_EXTENT, -INFINITE_EXTENT, -INFINITE_EXTENT);
	for (int corner = 0; corner < 8; corner++) {
		const axVec4 clip = R_TransformPoint4(m, R_BoxBitCorner(bounds, corner));
		// Dividing by a w near zero or negative would blow the point up or mirror it. Once the
		// other branch has widened the bounds, later corners cannot narrow them, as Grow only
		// extends. If no corner is in front, the z maximum keeps its negative start value.
		if (clip.w > r_divisionGuard) {
			const float inv = 1.0f / clip.w;
			Grow(out, axVec3(clip.x * inv, clip.y * inv, clip.z * inv));
		} else {
			// At or behind the eye plane the projection spans everything but
			// the depth of the corners in front.
			out[0].Set(-INFINITE_EXTENT, -INFINITE_EXTENT, -INFINITE_EXTENT);
			out[1].x = INFINITE_EXTENT;
			out[1].y = INFINITE_EXTENT;
		}
	}
	if (windowSpace) {
		ToWindowSpace(out);
	}
}

void R_ProjectedBoundsNone(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace) {
	(void)out, (void)m, (void)bounds, (void)windowSpace;
}

void R_ClippedProjectedBounds(axBounds &out, const float m[16], const axBounds &bounds, bool windowSpace) {
	axVec4 corners[8];
	for (int corner = 0; corner < 8; corner++) {
		corners[corner] = R_TransformPoint4(m, R_BoxFaceCorner(bounds, corner));
	}

	// Each face keeps at most one point per clip plane beyond its four.
	axVec4 points[6 * MAX_CLIPPED_QUAD_POINTS];
	int numPoints = 0;
	for (const int(&face)[4] : R_BOX_FACES) {
		// Faces are packed one after another: each is clipped in place at the end of the list, and
		// the next starts after the points that remain. The array holds the maximum for all six,
		// so a face has room to gain points.
		axVec4 *quad = points + numPoints;
		for (int i = 0; i < 4; i++) {
			quad[i] = corners[face[i]];
		}
		numPoints += R_ClipQuadToView(quad);
	}

	// With the eye inside the box the depth range reaches the near plane.
	axVec3 eye;
	axBounds enlarged;
	// The containment test runs only after R_NearPlaneEye succeeds, as eye and enlarged are not
	// filled for a singular matrix.
	const bool eyeInside = R_NearPlaneEye(m, bounds, eye, enlarged) && enlarged.ContainsPoint(eye);
	// With the eye inside, the minimum depth starts at -1, which becomes 0 in window space. A box
	// fully out of view otherwise leaves the bounds inside out.
	out[0].Set(INFINITE_EXTENT, INFINITE_EXTENT, eyeInside ? -1.0f : INFINITE_EXTENT);
	out[1].Set(-INFINITE_EXTENT, -INFINITE_EXTENT, -INFINITE_EXTENT);

	for (int i = 0; i < numPoints; i++) {
		const float inv = 1.0f / points[i].w;
		Grow(out, axVec3(points[i].x * inv, points[i].y * inv, points[i].z * inv));
	}
	if (windowSpace) {
		ToWindowSpace(out);
	}
}

bool R_NearPlaneEye(const float m[16], const axBounds &bounds, axVec3 &eye, axBounds &enlarged) {
	float inverse[16];
	if (!R_MatrixInverse(m, inverse)) {
		return false;
	}
	// Transforms the clip point (0, 0, -1, 1) back by subtracting the inverse's third column from
	// its fourth. For a projection with near distance 1 this gives (0, 0, -1), one unit ahead of
	// the viewpoint.
	const float w = inverse[15] - inverse[14];
	eye.Set((inverse[3] - inverse[2]) / w, (inverse[7] - inverse[6]) / w, (inverse[11] - inverse[10]) / w);
	const axVec3 margin(EYE_INSIDE_MARGIN, EYE_INSIDE_MARGIN, EYE_INSIDE_MARGIN);
	enlarged = axBounds(bounds[0] - margin, bounds[1] + margin);
	return true;
}

bool R_CullPointToClip(const float m[16], const axVec3 &point, unsigned int &bits, bool zeroToOne) {
	const axVec4 clip = R_TransformPoint4(m, point);
	// The lower limit serves all three axes, so zeroToOne suits matrices that map x and y onto
	// 0..1 as well as z.
	const float lower = zeroToOne ? 0.0f : -clip.w;
	bits = 0;
	for (int axis = 0; axis < 3; axis++) {
		// Points exactly on a plane count as outside. Clip (3, 0, 0, 2) sets only the upper x bit,
		// value 2, with the limit at -2; with zeroToOne, y and z also touch 0 and the result is 2
		// + 4 + 16 = 22. With a negative w one axis can set both of its bits.
		if (clip[axis] <= lower) {
			bits |= 1u << (axis * 2);
		}
		if (clip[axis] >= clip.w) {
			bits |= 2u << (axis * 2);
		}
	}
	return bits != 0;
}
