// The self-test of the point culls, triangle planes and tangents.
#include "lib/simd/SimdTest.h"

#include <vector>

#include "framework/Common.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

namespace axSIMDTest {

namespace {

// Compares the vertex and triangle operations of two processors on generated meshes of N vertices.
// The helpers build the vertices and a closed strip of triangles, and a test passes them to
// TestOperation with a lambda that runs the operation into slot r, 0 for testGeneric and 1 for
// testSimd, and a lambda that compares the slots. Cull bits must match exactly, while computed
// vectors and planes get a tolerance. Operations that change their input work on a copy per
// processor. Every test restarts the generator from TEST_SEED, so the order of draws within a test
// fixes its data.
constexpr int N = TEST_ELEMENTS;
// Three indexes for each of N triangles. There are as many triangles as vertices, so plane arrays
// of N entries hold one plane per triangle.
constexpr int NUM_INDEXES = N * 3;

// Only positions are drawn, three draws per vertex, for the culls.
std::vector<axDrawVert> RandomPositions(axLinearRandom &random, float scale) {
	std::vector<axDrawVert> verts(N);
	for (axDrawVert &v : verts) {
		v.xyz = RandomVector(random, scale);
	}
	return verts;
}

// Positions and texture coordinates, vertex by vertex.
std::vector<axDrawVert> RandomMappedVerts(axLinearRandom &random) {
	// Five draws per vertex. The texture coordinates matter because tangents are derived from how
	// they change across a triangle.
	std::vector<axDrawVert> verts(N);
	for (axDrawVert &v : verts) {
		v.xyz = RandomVector(random, 10.0f);
		v.st.x = SignedRandom(random, 1.0f);
		v.st.y = SignedRandom(random, 1.0f);
	}
	return verts;
}

// Positions, normals and tangents drawn axis by axis: x of all four, then y, then z.
std::vector<axDrawVert> RandomLitVerts(axLinearRandom &random) {
	std::vector<axDrawVert> verts(N);
	for (axDrawVert &v : verts) {
		// Twelve draws per vertex. Swapping the assignments or the two loops would change the data
		// of the tests that use this helper, including the light and view points they draw
		// afterwards.
		for (int c = 0; c < 3; c++) {
			v.xyz[c] = SignedRandom(random, 100.0f);
			v.normal[c] = SignedRandom(random, 1.0f);
			v.tangents[0][c] = SignedRandom(random, 1.0f);
			v.tangents[1][c] = SignedRandom(random, 1.0f);
		}
	}
	return verts;
}

// Triangle i joins vertices i, i + 1 and i + 2, wrapping.
std::vector<int> TriangleStrip() {
	// The remainder closes the strip: triangle 1022 joins 1022, 1023 and 0, and triangle 1023
	// joins 1023, 0 and 1. Thus every vertex belongs to exactly three triangles, and none is left
	// without one.
	std::vector<int> indexes(NUM_INDEXES);
	for (int i = 0; i < N; i++) {
		indexes[i * 3 + 0] = i;
		indexes[i * 3 + 1] = (i + 1) % N;
		indexes[i * 3 + 2] = (i + 2) % N;
	}
	return indexes;
}

// d first, then the normal.
bool SamePlane(const axPlane &a, const axPlane &b, float tolerance) {
	return Near(a.d, b.d, tolerance) && AllNear(a.ToFloatPtr(), b.ToFloatPtr(), 3, tolerance);
}

// Takes its argument by value because Normalize changes the vector in place, so the callers'
// vertices stay as the processors left them.
axVec3 Normalized(axVec3 v) {
	v.Normalize();
	return v;
}

// The normal and tangents of vertex i, compared after normalising; report
// prints which vector broke.
bool SameTangentSpace(const axDrawVert &a, const axDrawVert &b, int i, bool report) {
	// Normalising first means that only directions count, so processors that leave the vectors at
	// different lengths can still agree.
	const axVec3 expected[3] = {Normalized(a.normal), Normalized(a.tangents[0]), Normalized(a.tangents[1])};
	const axVec3 got[3] = {Normalized(b.normal), Normalized(b.tangents[0]), Normalized(b.tangents[1])};
	for (int k = 0; k < 3; k++) {
		// Count 1 compares the three components of one vector. The first vector out of tolerance
		// ends the function, so at most one message is printed per vertex.
		if (AllNear(&expected[k], &got[k], 1, 0.1f)) {
			continue;
		}
		if (report) {
			const char *const formats[3] = {"DeriveTangents: broken at normal %i\n -- expecting %s got %s",
				"DeriveTangents: broken at tangent0 %i -- expecting %s got %s\n",
				"DeriveTangents: broken at tangent1 %i -- expecting %s got %s\n"};
			axLib::common->Printf(formats[k], i, expected[k].ToString(2), got[k].ToString(2));
		}
		return false;
	}
	return true;
}

void TestTracePointCull() {
	// The planes come in pairs whose four numbers are negated, which is one plane facing both
	// ways. A vertex off the plane therefore lies in front of one and behind the other, so both
	// outcomes of each side test occur.
	const axPlane planes[4] = {
		axPlane(1, 0, 0, -5.3f), axPlane(-1, 0, 0, 5.3f), axPlane(0, 1, 0, -3.4f), axPlane(0, -1, 0, 3.4f)};
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomPositions(random, 10.0f);
	std::vector<unsigned char> bits[2] = {std::vector<unsigned char>(N), std::vector<unsigned char>(N)};
	// The combined bits are a second output of the call, compared along with the bits of the
	// single vertices.
	unsigned char allBits[2] = {0, 0};
	TestOperation(
		"TracePointCull()", N,
		[&](axSIMDProcessor *p, int r) {
			p->TracePointCull(bits[r].data(), allBits[r], 0.0f, planes, verts.data(), N);
		},
		[&]() { return bits[0] == bits[1] && allBits[0] == allBits[1]; });
}

void TestDecalPointCull() {
	// Three pairs of opposite planes, one pair for each axis, tested as above but without a
	// combined result.
	const axPlane planes[6] = {axPlane(1, 0, 0, -5.3f), axPlane(-1, 0, 0, 5.3f), axPlane(0, 1, 0, -4.4f),
		axPlane(0, -1, 0, 4.4f), axPlane(0, 0, 1, -3.5f), axPlane(0, 0, -1, 3.5f)};
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomPositions(random, 10.0f);
	std::vector<unsigned char> bits[2] = {std::vector<unsigned char>(N), std::vector<unsigned char>(N)};
	TestOperation(
		"DecalPointCull()", N,
		[&](axSIMDProcessor *p, int r) { p->DecalPointCull(bits[r].data(), planes, verts.data(), N); },
		[&]() { return bits[0] == bits[1]; });
}

void TestOverlayPointCull() {
	const axPlane planes[2] = {axPlane(0.3f, 0.2f, 0.9f, -5.3f), axPlane(0.9f, 0.2f, 0.3f, -4.3f)};
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomPositions(random, 10.0f);
	std::vector<unsigned char> bits[2] = {std::vector<unsigned char>(N), std::vector<unsigned char>(N)};
	// This cull also writes a pair of coordinates per vertex. These are computed values and get a
	// tolerance, while the bits must be equal.
	std::vector<axVec2> st[2] = {std::vector<axVec2>(N), std::vector<axVec2>(N)};
	TestOperation(
		"OverlayPointCull()", N,
		[&](axSIMDProcessor *p, int r) { p->OverlayPointCull(bits[r].data(), st[r].data(), planes, verts.data(), N); },
		[&]() {
			return EveryElement(
				N, [&](int i) { return bits[0][i] == bits[1][i] && AllNear(&st[0][i], &st[1][i], 1, 0.0001f); });
		});
}

void TestDeriveTriPlanes() {
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomMappedVerts(random);
	const std::vector<int> indexes = TriangleStrip();
	// One plane per triangle, not per vertex; the sizes agree because the strip has N triangles.
	std::vector<axPlane> planes[2] = {std::vector<axPlane>(N), std::vector<axPlane>(N)};
	TestOperation(
		"DeriveTriPlanes()", N,
		[&](axSIMDProcessor *p, int r) {
			p->DeriveTriPlanes(planes[r].data(), verts.data(), N, indexes.data(), NUM_INDEXES);
		},
		[&]() { return EveryElement(N, [&](int i) { return SamePlane(planes[0][i], planes[1][i], 0.1f); }); });
}

// Each processor keeps deriving into its own copy of the vertices.
void TestDeriveTangents() {
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> original = RandomMappedVerts(random);
	const std::vector<int> indexes = TriangleStrip();
	// The operation writes normals and tangents into the vertices it reads, so sharing one array
	// would let the first processor's results feed the second.
	std::vector<axDrawVert> verts[2] = {original, original};
	std::vector<axPlane> planes[2] = {std::vector<axPlane>(N), std::vector<axPlane>(N)};
	TestOperation(
		"DeriveTangents()", N,
		[&](axSIMDProcessor *p, int r) {
			p->DeriveTangents(planes[r].data(), verts[r].data(), N, indexes.data(), NUM_INDEXES);
		},
		[&]() {
			return EveryElement(N, [&](int i) {
				// The tangent space is checked first and the planes only if it agrees. A broken
				// vector prints its message and EveryElement stops there, so a failure gives one
				// message at most; a plane that differs gives none beyond the verdict.
				return SameTangentSpace(verts[0][i], verts[1][i], i, true) &&
					   SamePlane(planes[0][i], planes[1][i], 0.1f);
			});
		});
}

void TestDeriveUnsmoothedTangents() {
	axLinearRandom random(TEST_SEED);
	std::vector<axDrawVert> original(N);
	std::vector<axDominantTriangle> dominant(N);
	for (int v = 0; v < N; v++) {
		original[v].xyz = RandomVector(random, 10.0f);
		original[v].st.x = SignedRandom(random, 1.0f);
		original[v].st.y = SignedRandom(random, 1.0f);
		// The offsets are 1 to 8 here and 9 to 16 for the third vertex, so the three vertices of a
		// triangle always differ. The remainder wraps near the end: for v = 1020 and a draw of 5,
		// the second vertex is 1026 % 1024 = 2.
		dominant[v].secondVertex = (v + 1 + random.NextInt() % 8) % N;
		dominant[v].thirdVertex = (v + 9 + random.NextInt() % 8) % N;
		// The scales are drawn freely and not derived from the triangle. That is enough here, as
		// both processors get the same ones and only their agreement is tested.
		for (float &scale : dominant[v].scales) {
			scale = SignedRandom(random, 1.0f);
		}
	}
	std::vector<axDrawVert> verts[2] = {original, original};
	TestOperation(
		"DeriveUnsmoothedTangents()", N,
		[&](axSIMDProcessor *p, int r) { p->DeriveUnsmoothedTangents(verts[r].data(), dominant.data(), N); },
		[&]() {
			// Reporting is off because the messages in SameTangentSpace name DeriveTangents.
			return EveryElement(N, [&](int i) { return SameTangentSpace(verts[0][i], verts[1][i], i, false); });
		});
}

// Each processor keeps normalising its own copy in place.
void TestNormalizeTangents() {
	axLinearRandom random(TEST_SEED);
	std::vector<axDrawVert> original(N);
	for (axDrawVert &v : original) {
		for (int c = 0; c < 3; c++) {
			// Components up to 10 in magnitude give lengths well away from 1, so that normalising
			// has work to do.
			v.normal[c] = SignedRandom(random, 10.0f);
			v.tangents[0][c] = SignedRandom(random, 10.0f);
			v.tangents[1][c] = SignedRandom(random, 10.0f);
		}
	}
	std::vector<axDrawVert> verts[2] = {original, original};
	TestOperation(
		"NormalizeTangents()", N, [&](axSIMDProcessor *p, int r) { p->NormalizeTangents(verts[r].data(), N); },
		[&]() {
			return EveryElement(N, [&](int i) {
				const axDrawVert &a = verts[0][i];
				const axDrawVert &b = verts[1][i];
				// Compared as they are, without Normalized, because the length is part of the
				// result here and normalising again would hide a wrong one. Count 2 takes in both
				// tangents.
				return AllNear(&a.normal, &b.normal, 1, 0.01f) && AllNear(a.tangents, b.tangents, 2, 0.01f);
			});
		});
}

void TestCreateTextureSpaceLightVectors() {
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomLitVerts(random);
	const std::vector<int> indexes = TriangleStrip();
	// Drawn after the vertices and from the same range as their positions, so the light lies among
	// them.
	const axVec3 light = RandomVector(random, 100.0f);
	// One vector per vertex, and all N are compared. The strip uses every vertex, so an operation
	// that handles only indexed vertices still fills the whole array.
	std::vector<axVec3> vectors[2] = {std::vector<axVec3>(N), std::vector<axVec3>(N)};
	TestOperation(
		"CreateTextureSpaceLightVectors()", N,
		[&](axSIMDProcessor *p, int r) {
			p->CreateTextureSpaceLightVectors(vectors[r].data(), light, verts.data(), N, indexes.data(), NUM_INDEXES);
		},
		[&]() { return AllNear(vectors[0].data(), vectors[1].data(), N, 0.0001f); });
}

void TestCreateSpecularTextureCoords() {
	axLinearRandom random(TEST_SEED);
	const std::vector<axDrawVert> verts = RandomLitVerts(random);
	const std::vector<int> indexes = TriangleStrip();
	const axVec3 light = RandomVector(random, 100.0f);
	// The light must be drawn before the view point, or the two would trade values.
	const axVec3 view = RandomVector(random, 100.0f);
	std::vector<axVec4> coords[2] = {std::vector<axVec4>(N), std::vector<axVec4>(N)};
	TestOperation(
		"CreateSpecularTextureCoords()", N,
		[&](axSIMDProcessor *p, int r) {
			p->CreateSpecularTextureCoords(
				coords[r].data(), light, view, verts.data(), N, indexes.data(), NUM_INDEXES);
		},
		[&]() { return AllNear(coords[0].data(), coords[1].data(), N, 0.01f); });
}

void TestCreateShadowCache() {
	axLinearRandom random(TEST_SEED);
	std::vector<axDrawVert> verts(N);
	std::vector<int> remap(N);
	for (int i = 0; i < N; i++) {
		verts[i].xyz = RandomVector(random, 100.0f);
		// About half the entries start at -1 and the rest at 0, so both kinds of vertex are mixed
		// throughout the array.
		remap[i] = SignedRandom(random, 1.0f) > 0.0f ? -1 : 0;
	}
	const axVec3 light = RandomVector(random, 100.0f);
	// Room for two entries per vertex, the most that the comparisons below read.
	std::vector<axVec4> cache[2] = {std::vector<axVec4>(N * 2), std::vector<axVec4>(N * 2)};
	std::vector<int> remapped[2];
	int count[2] = {0, 0};
	TestOperation(
		"CreateShadowCache()", N,
		[&](axSIMDProcessor *p, int r) {
			// The call rewrites the table, so every run starts from a fresh copy. Otherwise the
			// second run would read the first one's output and the returned count could change.
			remapped[r] = remap;
			count[r] = p->CreateShadowCache(cache[r].data(), remapped[r].data(), light, verts.data(), N);
		},
		[&]() {
			for (int j = 0; j < N; j++) {
				// Only pairs the generic processor reported are compared: a count of 6 covers j =
				// 0 to 2, which is entries 0 to 5. Entries beyond that are not part of the result.
				// The remap table is compared in full.
				if (j < count[0] / 2 && !AllNear(&cache[0][j * 2], &cache[1][j * 2], 2, 0.01f)) {
					return false;
				}
				if (remapped[0][j] != remapped[1][j]) {
					return false;
				}
			}
			return count[0] == count[1];
		});
	// Reuses the cache arrays. There is no count this time, so all N * 2 entries are compared.
	TestOperation(
		"CreateVertexProgramShadowCache()", N,
		[&](axSIMDProcessor *p, int r) { p->CreateVertexProgramShadowCache(cache[r].data(), verts.data(), N); },
		[&]() { return AllNear(cache[0].data(), cache[1].data(), N * 2, 0.01f); });
}

}

// The order here only sets the order of the printed lines, since the tests share no data.
void TestGeometry() {
	TestTracePointCull();
	TestDecalPointCull();
	TestOverlayPointCull();
	TestDeriveTriPlanes();
	TestDeriveTangents();
	TestDeriveUnsmoothedTangents();
	TestNormalizeTangents();
	TestCreateTextureSpaceLightVectors();
	TestCreateSpecularTextureCoords();
	TestCreateShadowCache();
}

}
