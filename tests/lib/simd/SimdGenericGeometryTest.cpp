// The generic SIMD processor's geometry: point culls, triangle planes, tangents and shadows.
#include "lib/simd/SimdGeneric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "lib/geometry/DrawVert.h"
#include "lib/math/Math.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

namespace {

axSIMD_Generic generic;

axDrawVert Vert(const axVec3 &xyz, const axVec2 &st = axVec2(0, 0)) {
	axDrawVert v = {};
	v.xyz = xyz;
	v.st = st;
	return v;
}

bool IsFinite(const axVec3 &v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(SimdGenericGeometry, TracePointCullSetsInsideAndOutsideBits) {
	// A box |x| <= 1, |y| <= 1 as four planes facing inward.
	const axPlane planes[4] = {axPlane(1, 0, 0, 1), axPlane(-1, 0, 0, 1), axPlane(0, 1, 0, 1), axPlane(0, -1, 0, 1)};
	const axDrawVert verts[3] = {Vert(axVec3(0, 0, 0)), Vert(axVec3(3, 0, 0)), Vert(axVec3(1.25f, -1.25f, 0))};
	unsigned char bytes[3];
	unsigned char all = 0xAA;
	generic.TracePointCull(bytes, all, 0.5f, planes, verts, 3);
	// Inside: every plane not negative even less the radius.
	EXPECT_EQ(bytes[0], 0x0F);
	// x = 3 is 4 behind plane 1, beyond the radius.
	EXPECT_EQ(bytes[1], 0x0D | 0x20);
	// 0.25 outside two planes, within the radius: both bit sets.
	EXPECT_EQ(bytes[2], 0x0F | 0x20 | 0x40);
	EXPECT_EQ(all, 0x6F);

	all = 0xAA;
	generic.TracePointCull(bytes, all, 0.5f, planes, verts, 0);
	EXPECT_EQ(all, 0);
}

TEST(SimdGenericGeometry, DecalPointCullCountsMinusZeroAsBehind) {
	axPlane planes[6];
	for (int i = 0; i < 6; i++) {
		planes[i] = axPlane(0, 0, 0, i == 3 ? -1.0f : 1.0f);
	}
	// Plane 0 passes through the vertex at a distance of +0.
	planes[0] = axPlane(1, 0, 0, 0);
	const axDrawVert verts[1] = {Vert(axVec3(0, 0, 0))};
	unsigned char bytes[1];
	generic.DecalPointCull(bytes, planes, verts, 1);
	EXPECT_EQ(bytes[0], 0x37);
	// Every term -0 makes a distance of -0, which counts as behind.
	planes[0] = axPlane(-1, -1, -1, -0.0f);
	generic.DecalPointCull(bytes, planes, verts, 1);
	EXPECT_EQ(bytes[0], 0x36);
}

// A float of the culls' sums and whether its sign is left open: an
// operation on two NaNs of opposite signs keeps either one's, as the
// compiler ordered the operands.
struct culled_t {
	float value;
	bool open;
};

culled_t Culled(culled_t a, culled_t b, float result) {
	const bool opposite = std::isnan(a.value) && std::isnan(b.value) &&
		axMath::FloatSignBitSet(a.value) != axMath::FloatSignBitSet(b.value);
	return { result, a.open || b.open || opposite };
}

culled_t operator+(culled_t a, culled_t b) {
	return Culled(a, b, a.value + b.value);
}

culled_t operator-(culled_t a, culled_t b) {
	return Culled(a, b, a.value - b.value);
}

culled_t operator*(culled_t a, culled_t b) {
	return Culled(a, b, a.value * b.value);
}

culled_t Distance(const axPlane &plane, const axVec3 &p) {
	const culled_t a{ plane[0], false }, b{ plane[1], false }, c{ plane[2], false }, d{ plane[3], false };
	return a * culled_t{ p.x, false } + b * culled_t{ p.y, false } + c * culled_t{ p.z, false } + d;
}

// A cull's byte as the sign bits of the distances, one plane at a time, and
// the bits whose sign the arithmetic does not fix.
struct cullByte_t {
	unsigned int bits = 0;
	unsigned int open = 0;
	void Set(int bit, culled_t f, bool negative) {
		bits |= static_cast<unsigned int>(axMath::FloatSignBitSet(f.value) == negative) << bit;
		open |= static_cast<unsigned int>(f.open) << bit;
	}
};

cullByte_t TraceBits(const axPlane *planes, float radius, const axVec3 &p) {
	cullByte_t byte;
	for (int i = 0; i < 4; i++) {
		const culled_t d = Distance(planes[i], p);
		byte.Set(i, d + culled_t{ radius, false }, false);
		byte.Set(i + 4, d - culled_t{ radius, false }, true);
	}
	return byte;
}

cullByte_t DecalBits(const axPlane *planes, const axVec3 &p) {
	cullByte_t byte;
	for (int i = 0; i < 6; i++) {
		byte.Set(i, Distance(planes[i], p), false);
	}
	return byte;
}

std::vector<float> CullValues() {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const float tiny = std::numeric_limits<float>::denorm_min();
	return { 0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -3.75f, 1e-30f, tiny, -tiny, 3e38f, -3e38f, inf, -inf, nan, -nan };
}

// Vertices of every three of the values, then points on the planes.
std::vector<axDrawVert> CullVerts(const axPlane *planes, int numPlanes) {
	const std::vector<float> values = CullValues();
	std::vector<axDrawVert> verts;
	for (const float x : values) {
		for (const float y : values) {
			for (const float z : values) {
				verts.push_back(Vert(axVec3(x, y, z)));
			}
		}
	}
	for (int i = 0; i < numPlanes; i++) {
		const axVec3 n = planes[i].Normal();
		if (std::isfinite(n * n) && n * n > 0.0f) {
			for (const float along : { 0.0f, 1.0f, -7.0f }) {
				const axVec3 foot = n * (-planes[i][3] / (n * n));
				verts.push_back(Vert(foot + n.Cross(axVec3(0.3f, 0.7f, 0.1f)) * along));
			}
		}
	}
	return verts;
}

// Plane sets whose coefficients are the cull values, each plane a rotation
// of the table, and the box and trace planes the callers make.
std::vector<std::vector<axPlane>> CullPlaneSets(int count) {
	const std::vector<float> values = CullValues();
	std::vector<std::vector<axPlane>> sets;
	const int n = static_cast<int>(values.size());
	for (int first = 0; first < n; first++) {
		std::vector<axPlane> set;
		for (int i = 0; i < count; i++) {
			const int k = first + 3 * i;
			set.emplace_back(values[k % n], values[(k + 1) % n], values[(k + 2) % n], values[(k + 5) % n]);
		}
		sets.push_back(set);
	}
	sets.push_back({ axPlane(1, 0, 0, -5.3f), axPlane(-1, 0, 0, 5.3f), axPlane(0, 1, 0, -3.4f), axPlane(0, -1, 0, 3.4f),
		axPlane(0, 0, 1, -3.5f), axPlane(0, 0, -1, 3.5f) });
	sets.back().resize(static_cast<size_t>(count));
	axVec3 dir(0.3f, -0.5f, 0.8f);
	dir.Normalize();
	axVec3 side(-dir.y, dir.x, 0.0f);
	side.Normalize();
	std::vector<axPlane> trace(4);
	trace[0].SetNormal(side);
	trace[0].FitThroughPoint(axVec3(1, 2, 3));
	trace[1].SetNormal(side.Cross(dir));
	trace[1].FitThroughPoint(axVec3(1, 2, 3));
	trace[2].SetNormal(dir);
	trace[2].FitThroughPoint(axVec3(1, 2, 3));
	trace[3].SetNormal(-dir);
	trace[3].FitThroughPoint(axVec3(2.5f, -1, 7));
	for (int i = 4; i < count; i++) {
		trace.push_back(axPlane(0, 0, 1, -2.5f));
	}
	sets.push_back(trace);
	return sets;
}

// Every bit the arithmetic fixes, over vertices and planes of zeros of both
// signs, infinities, NaNs, denormals, the largest floats and points on the
// planes.
TEST(SimdGenericGeometry, PointCullsGiveEachDistancesSignBits) {
	for (const std::vector<axPlane> &planes : CullPlaneSets(4)) {
		const std::vector<axDrawVert> verts = CullVerts(planes.data(), 4);
		const int n = static_cast<int>(verts.size());
		for (const float radius : CullValues()) {
			std::vector<unsigned char> bytes(verts.size(), 0xAA);
			unsigned char all = 0xAA;
			generic.TracePointCull(bytes.data(), all, radius, planes.data(), verts.data(), n);
			unsigned int written = 0;
			for (int v = 0; v < n; v++) {
				const cullByte_t expected = TraceBits(planes.data(), radius, verts[v].xyz);
				written |= bytes[v];
				ASSERT_EQ(bytes[v] & ~expected.open, expected.bits & ~expected.open)
					<< "vertex " << v << " radius " << radius << " planes " << planes[0].ToString(9) << ", "
					<< planes[1].ToString(9) << ", " << planes[2].ToString(9) << ", " << planes[3].ToString(9);
			}
			ASSERT_EQ(all, written);
		}
	}
	for (const std::vector<axPlane> &planes : CullPlaneSets(6)) {
		const std::vector<axDrawVert> verts = CullVerts(planes.data(), 6);
		std::vector<unsigned char> bytes(verts.size(), 0xAA);
		generic.DecalPointCull(bytes.data(), planes.data(), verts.data(), static_cast<int>(verts.size()));
		for (size_t v = 0; v < verts.size(); v++) {
			const cullByte_t expected = DecalBits(planes.data(), verts[v].xyz);
			ASSERT_EQ(bytes[v] & ~expected.open, expected.bits & ~expected.open)
				<< "vertex " << v << " plane 0 " << planes[0].ToString(9);
		}
	}
}

TEST(SimdGenericGeometry, OverlayPointCullInsideTheUnitSquare) {
	const axPlane planes[2] = {axPlane(1, 0, 0, 0), axPlane(0, 1, 0, 0)};
	const axDrawVert verts[3] = {Vert(axVec3(1, 0, 5)), Vert(axVec3(-0.5f, 2, 0)), Vert(axVec3(0.5f, 0.5f, 0))};
	unsigned char bytes[3];
	axVec2 st[3];
	generic.OverlayPointCull(bytes, st, planes, verts, 3);
	EXPECT_EQ(bytes[0], 0);
	EXPECT_EQ(st[0], axVec2(1, 0));
	// s < 0 and 1 - t < 0.
	EXPECT_EQ(bytes[1], 0x1 | 0x8);
	EXPECT_EQ(st[1], axVec2(-0.5f, 2));
	EXPECT_EQ(bytes[2], 0);
}

TEST(SimdGenericGeometry, DeriveTriPlanes) {
	const axDrawVert verts[4] = {
		Vert(axVec3(0, 0, 2)), Vert(axVec3(1, 0, 2)), Vert(axVec3(0, 1, 2)), Vert(axVec3(5, 5, 5))};
	const int indexes[6] = {0, 1, 2, 3, 3, 3};
	axPlane planes[2];
	generic.DeriveTriPlanes(planes, verts, 4, indexes, 6);
	// The normal (c - a) x (b - a) of a counter-clockwise triangle seen from
	// +z points down; RSqrt is approximate.
	EXPECT_NEAR(planes[0].a, 0.0f, 1e-6f);
	EXPECT_NEAR(planes[0].b, 0.0f, 1e-6f);
	EXPECT_NEAR(planes[0].c, -1.0f, 2e-3f);
	EXPECT_NEAR(planes[0].d, 2.0f, 4e-3f);
	// A triangle of one point: a zero normal and d of zero, no NaN.
	EXPECT_EQ(planes[1].Normal(), axVec3(0, 0, 0));
	EXPECT_EQ(planes[1].d, 0.0f);

	axPlane untouched = axPlane(7, 7, 7, 7);
	generic.DeriveTriPlanes(&untouched, verts, 4, indexes, 0);
	EXPECT_EQ(untouched, axPlane(7, 7, 7, 7));
}

TEST(SimdGenericGeometry, DeriveTangentsSumsUnitVectorsIntoTheCorners) {
	// Two triangles facing -z around vertex 0; the second is the first
	// mirrored in x with the same texture coordinates. Vertex 4 is named by
	// no index.
	std::vector<axDrawVert> verts = {Vert(axVec3(0, 0, 0), axVec2(0, 0)), Vert(axVec3(2, 0, 0), axVec2(1, 0)),
		Vert(axVec3(0, 2, 0), axVec2(0, 1)), Vert(axVec3(-2, 0, 0), axVec2(1, 0)), Vert(axVec3(9, 9, 9))};
	verts[1].normal = axVec3(100, 100, 100);
	verts[4].normal = axVec3(1, 2, 3);
	const int indexes[6] = {0, 1, 2, 0, 2, 3};
	axPlane planes[2];
	generic.DeriveTangents(planes, verts.data(), 5, indexes, 6);

	// The old normal of vertex 1 is replaced, not added to.
	EXPECT_TRUE(verts[1].normal.Compare(axVec3(0, 0, -1), 2e-3f));
	EXPECT_TRUE(verts[1].tangents[0].Compare(axVec3(1, 0, 0), 2e-3f));
	EXPECT_TRUE(verts[1].tangents[1].Compare(axVec3(0, 1, 0), 2e-3f));
	// Vertex 0 sums both triangles without normalising; the mirrored
	// mapping contributes the opposite first tangent.
	EXPECT_TRUE(verts[0].normal.Compare(axVec3(0, 0, -2), 4e-3f));
	EXPECT_TRUE(verts[0].tangents[0].Compare(axVec3(0, 0, 0), 1e-6f));
	EXPECT_TRUE(verts[0].tangents[1].Compare(axVec3(0, 2, 0), 4e-3f));
	EXPECT_EQ(verts[4].normal, axVec3(1, 2, 3));
	EXPECT_TRUE(planes[1].Normal().Compare(axVec3(0, 0, -1), 2e-3f));

	// Identical corners contribute zero vectors.
	std::vector<axDrawVert> point(1, Vert(axVec3(1, 1, 1), axVec2(0.5f, 0.5f)));
	const int same[3] = {0, 0, 0};
	generic.DeriveTangents(planes, point.data(), 1, same, 3);
	EXPECT_EQ(point[0].normal, axVec3(0, 0, 0));
	EXPECT_EQ(point[0].tangents[0], axVec3(0, 0, 0));
	EXPECT_EQ(point[0].tangents[1], axVec3(0, 0, 0));
}

// A mesh larger than the flags kept on the stack.
TEST(SimdGenericGeometry, LargeMeshesDeriveTangentsToo) {
	const int count = 10000;
	std::vector<axDrawVert> verts(count);
	std::vector<int> indexes;
	for (int i = 0; i < count; i++) {
		verts[i] = Vert(axVec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0),
			axVec2(static_cast<float>(i % 100), static_cast<float>(i / 100)));
	}
	for (int i = 0; i + 101 < count; i++) {
		if (i % 100 != 99) {
			indexes.insert(indexes.end(), {i, i + 1, i + 100});
		}
	}
	std::vector<axPlane> planes(indexes.size() / 3);
	generic.DeriveTangents(planes.data(), verts.data(), count, indexes.data(), static_cast<int>(indexes.size()));
	generic.NormalizeTangents(verts.data(), count);
	for (int i = 0; i < count - 101; i++) {
		ASSERT_TRUE(verts[i].normal.Compare(axVec3(0, 0, -1), 1e-2f)) << i;
		ASSERT_TRUE(verts[i].tangents[0].Compare(axVec3(1, 0, 0), 1e-2f)) << i;
	}
}

TEST(SimdGenericGeometry, DeriveUnsmoothedTangentsScalesTheDominantTriangle) {
	std::vector<axDrawVert> verts = {Vert(axVec3(0, 0, 0), axVec2(0, 0)), Vert(axVec3(2, 0, 0), axVec2(1, 0)),
		Vert(axVec3(0, 2, 0), axVec2(0, 1))};
	const axDominantTriangle dominant[3] = {{1, 2, {0.5f, -1.0f, 0.25f}}, {2, 0, {1, 1, 1}}, {0, 1, {1, 1, 1}}};
	generic.DeriveUnsmoothedTangents(verts.data(), dominant, 1);
	// n = (d1 x d0) * 0.25, t0 = (d0 d1t - d1 d0t) * 0.5, t1 = (t0 x n) * -1.
	EXPECT_EQ(verts[0].normal, axVec3(0, 0, -1));
	EXPECT_EQ(verts[0].tangents[0], axVec3(1, 0, 0));
	EXPECT_EQ(verts[0].tangents[1], axVec3(0, -1, 0));
	// Only the first vertex was asked for.
	EXPECT_EQ(verts[1].normal, axVec3(0, 0, 0));
}

TEST(SimdGenericGeometry, NormalizeTangentsMakesAnOrthonormalFrame) {
	axDrawVert verts[2] = {};
	verts[0].normal = axVec3(0, 0, 3);
	verts[0].tangents[0] = axVec3(2, 0, 1);
	verts[0].tangents[1] = axVec3(1, 4, -2);
	generic.NormalizeTangents(verts, 2);
	// RSqrt is good to about 0.2%, so the frame is orthonormal to that.
	EXPECT_TRUE(verts[0].normal.Compare(axVec3(0, 0, 1), 1e-2f));
	EXPECT_TRUE(verts[0].tangents[0].Compare(axVec3(1, 0, 0), 1e-2f));
	EXPECT_NEAR(verts[0].tangents[1] * verts[0].normal, 0.0f, 1e-2f);
	EXPECT_NEAR(verts[0].tangents[1].Length(), 1.0f, 1e-2f);
	// A zero frame stays zero, without NaN.
	EXPECT_EQ(verts[1].normal, axVec3(0, 0, 0));
	EXPECT_TRUE(IsFinite(verts[1].tangents[0]));
}

TEST(SimdGenericGeometry, LightingTouchesOnlyIndexedVertices) {
	std::vector<axDrawVert> verts(3);
	for (axDrawVert &v : verts) {
		v.normal = axVec3(0, 0, 1);
		v.tangents[0] = axVec3(1, 0, 0);
		v.tangents[1] = axVec3(0, 1, 0);
	}
	verts[2].xyz = axVec3(1, 1, 1);
	const int indexes[3] = {0, 2, 2};
	const axVec3 light(3, 4, 5);
	const axVec3 view(0, 0, -10);
	std::vector<axVec3> vectors(3, axVec3(-1, -1, -1));
	generic.CreateTextureSpaceLightVectors(vectors.data(), light, verts.data(), 3, indexes, 3);
	EXPECT_EQ(vectors[0], axVec3(3, 4, 5));
	EXPECT_EQ(vectors[1], axVec3(-1, -1, -1));
	EXPECT_EQ(vectors[2], axVec3(2, 3, 4));

	std::vector<axVec4> coords(3, axVec4(-1, -1, -1, -1));
	generic.CreateSpecularTextureCoords(coords.data(), light, view, verts.data(), 3, indexes, 3);
	// The sum of the unit vectors to light and viewer, not normalised.
	const axVec3 h = light * (1.0f / std::sqrt(50.0f)) + axVec3(0, 0, -1);
	EXPECT_TRUE(axVec3(coords[0].x, coords[0].y, coords[0].z).Compare(h, 1e-2f));
	EXPECT_EQ(coords[0].w, 1.0f);
	EXPECT_EQ(coords[1], axVec4(-1, -1, -1, -1));

	generic.CreateTextureSpaceLightVectors(vectors.data(), light, verts.data(), 3, indexes, 0);
	EXPECT_EQ(vectors[1], axVec3(-1, -1, -1));
}

TEST(SimdGenericGeometry, ShadowCacheRemap) {
	const axDrawVert verts[3] = {Vert(axVec3(1, 2, 3)), Vert(axVec3(4, 5, 6)), Vert(axVec3(7, 8, 9))};
	const axVec3 light(1, 1, 1);
	axVec4 cache[6];

	// Entries that are not 0 are skipped and kept.
	int remap[3] = {-1, 0, 5};
	EXPECT_EQ(generic.CreateShadowCache(cache, remap, light, verts, 3), 2);
	EXPECT_EQ(remap[0], -1);
	EXPECT_EQ(remap[1], 0);
	EXPECT_EQ(remap[2], 5);
	EXPECT_EQ(cache[0], axVec4(4, 5, 6, 1));
	EXPECT_EQ(cache[1], axVec4(3, 4, 5, 0));

	int none[3] = {-1, -1, -1};
	EXPECT_EQ(generic.CreateShadowCache(cache, none, light, verts, 3), 0);
	EXPECT_EQ(none[2], -1);

	int all[3] = {0, 0, 0};
	EXPECT_EQ(generic.CreateShadowCache(cache, all, light, verts, 3), 6);
	EXPECT_EQ(all[0], 0);
	EXPECT_EQ(all[1], 2);
	EXPECT_EQ(all[2], 4);
	EXPECT_EQ(cache[5], axVec4(6, 7, 8, 0));
	EXPECT_EQ(generic.CreateShadowCache(cache, all, light, verts, 0), 0);

	EXPECT_EQ(generic.CreateVertexProgramShadowCache(cache, verts, 3), 6);
	EXPECT_EQ(cache[4], axVec4(7, 8, 9, 1));
	EXPECT_EQ(cache[5], axVec4(7, 8, 9, 0));
	EXPECT_EQ(generic.CreateVertexProgramShadowCache(cache, verts, 0), 0);
}

}
