// The bakers' arithmetic without a window: the triangle hash, the trace,
// the texel loop and the dilations over meshes the tests build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfEnvironment.h"
#include "tools/renderbump/RenderBump.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

struct corner_t {
	axVec3 xyz;
	axVec2 st;
	axVec3 normal;
};

// A surface of the triangles (three corners each), tangents along x and z.
srfTriangles_t *Mesh(const std::vector<corner_t> &corners, const axVec3 &tangent0 = axVec3(1, 0, 0),
	const axVec3 &tangent1 = axVec3(0, 0, 1)) {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	const int n = static_cast<int>(corners.size());
	R_AllocStaticTriSurfVerts(tri, n);
	R_AllocStaticTriSurfIndexes(tri, n);
	for (int i = 0; i < n; i++) {
		axDrawVert &v = tri->verts[i];
		std::memset(static_cast<void *>(&v), 0, sizeof(v));
		v.xyz = corners[i].xyz;
		v.st = corners[i].st;
		v.normal = corners[i].normal;
		v.tangents[0] = tangent0;
		v.tangents[1] = tangent1;
		v.color[0] = v.color[1] = v.color[2] = v.color[3] = 255;
		tri->indexes[i] = i;
	}
	tri->numVerts = tri->numIndexes = n;
	R_BoundTriSurf(tri);
	R_DeriveFacePlanes(tri);
	return tri;
}

// The quad of x and z -1 ... 1 at y, facing -y (clockwise seen from -y),
// texture coordinates over the whole map.
std::vector<corner_t> Quad(float y, const axVec3 &normal = axVec3(0, -1, 0)) {
	const corner_t c0 = {axVec3(-1, y, -1), axVec2(0, 0), normal};
	const corner_t c1 = {axVec3(1, y, -1), axVec2(1, 0), normal};
	const corner_t c2 = {axVec3(1, y, 1), axVec2(1, 1), normal};
	const corner_t c3 = {axVec3(-1, y, 1), axVec2(0, 1), normal};
	return {c2, c1, c0, c3, c2, c0};
}

class RenderBumpBakeTest : public testing::Test {
protected:
	void TearDown() override {
		FreeTriHash(rb);
		R_FreeStaticTriSurf(rb.mesh);
		for (uint8_t *map : {rb.localPic, rb.globalPic, rb.colorPic}) {
			delete[] map;
		}
		delete[] rb.edgeDistances;
	}
	// A record over a high mesh, with maps of the size.
	void Record(srfTriangles_t *high, int size, float traceDist) {
		std::memset(&rb, 0, sizeof(rb));
		rb.mesh = high;
		rb.width = rb.height = size;
		rb.traceDist = traceDist;
		CreateTriHash(rb);
		const int texels = size * size;
		for (uint8_t **map : {&rb.localPic, &rb.globalPic, &rb.colorPic}) {
			*map = new uint8_t[texels * 4];
			for (int t = 0; t < texels; t++) {
				(*map)[t * 4] = (*map)[t * 4 + 1] = (*map)[t * 4 + 2] = 128;
				(*map)[t * 4 + 3] = 0;
			}
		}
		rb.edgeDistances = new float[texels];
		for (int t = 0; t < texels; t++) {
			rb.edgeDistances[t] = -1.0f;
		}
	}
	int Filled() const {
		int filled = 0;
		for (int t = 0; t < rb.width * rb.height; t++) {
			filled += rb.edgeDistances[t] != -1.0f;
		}
		return filled;
	}

	axCommonRecording common;
	renderBumpImage_t rb = {};
};

// The high mesh: a back quad at y = 0 and a nearer one at y = -0.5 over
// the right half; a box of some depth for the hash.
std::vector<corner_t> Steps() {
	std::vector<corner_t> corners = Quad(0.0f);
	const axVec3 tilted(0.6f, -0.8f, 0.0f);
	const corner_t c0 = {axVec3(0, -0.5f, -1), axVec2(0, 0), tilted};
	const corner_t c1 = {axVec3(1, -0.5f, -1), axVec2(0, 0), tilted};
	const corner_t c2 = {axVec3(1, -0.5f, 1), axVec2(0, 0), tilted};
	const corner_t c3 = {axVec3(0, -0.5f, 1), axVec2(0, 0), tilted};
	for (const corner_t &c : {c2, c1, c0, c3, c2, c0}) {
		corners.push_back(c);
	}
	return corners;
}

TEST_F(RenderBumpBakeTest, TheTraceKeepsTheFarthestHitWithinTheTraceDistance) {
	Record(Mesh(Steps()), 8, 1.0f);
	EXPECT_NE(common->printed.find("4 triangles made "), std::string::npos);
	const axVec3 down(0, -1, 0);
	axVec3 normal;
	uint8_t color[4];
	ASSERT_TRUE(TraceToHighPoly(rb, axVec3(0.5f, 0, 0.2f), down, normal, color));
	EXPECT_NEAR(normal.x, 0.6f, 1e-5f);
	EXPECT_NEAR(normal.y, -0.8f, 1e-5f);
	EXPECT_EQ(color[0], 255);
	ASSERT_TRUE(TraceToHighPoly(rb, axVec3(-0.5f, 0, 0.2f), down, normal, color));
	EXPECT_NEAR(normal.y, -1.0f, 1e-5f);
	// From behind the back quad the near one is beyond the trace distance
	// ... of 0.6, and a ray beside the mesh hits nothing.
	rb.traceDist = 0.6f;
	ASSERT_TRUE(TraceToHighPoly(rb, axVec3(0.5f, 0.2f, 0.2f), down, normal, color));
	EXPECT_NEAR(normal.y, -1.0f, 1e-5f);
	EXPECT_FALSE(TraceToHighPoly(rb, axVec3(3, 0, 0), down, normal, color));
	// A ray facing the other way sees no front of a triangle.
	EXPECT_FALSE(TraceToHighPoly(rb, axVec3(0.5f, 0, 0.2f), axVec3(0, 1, 0), normal, color));
}

TEST_F(RenderBumpBakeTest, AFlatMeshOrAFullLinkTableStopsTheHash) {
	srfTriangles_t *flat = Mesh(Quad(0.0f));
	rb.mesh = flat;
	EXPECT_THROW(CreateTriHash(rb), axException);
	EXPECT_EQ(common->errors.back(),
		"CreateTriHash: bad bounds: (-1.000000 0.000000 -1.000000) to (1.000000 0.000000 1.000000)");
	R_FreeStaticTriSurf(flat);
	rb.mesh = nullptr;

	// Two triangles across the whole box link into every bin: two million
	// links need a second block.
	const axVec3 n(0, -1, 0);
	srfTriangles_t *big = Mesh({{axVec3(-1, -1, -1), axVec2(0, 0), n}, {axVec3(1, 1, 1), axVec2(0, 0), n},
		{axVec3(1, -1, 1), axVec2(0, 0), n}, {axVec3(-1, 1, -1), axVec2(0, 0), n}, {axVec3(1, 1, 1), axVec2(0, 0), n},
		{axVec3(-1, -1, 1), axVec2(0, 0), n}});
	rb.mesh = big;
	EXPECT_THROW(CreateTriHash(rb, 1), axException);
	EXPECT_EQ(common->errors.back(), "CreateTriHash: MAX_LINK_BLOCKS");
	FreeTriHash(rb);
	CreateTriHash(rb, 2);
	EXPECT_EQ(rb.hash->numLinkBlocks, 2);
	EXPECT_NE(common->printed.find("2 triangles made 2000000 links\n"), std::string::npos);
}

TEST_F(RenderBumpBakeTest, TexelsOfAQuadTakeTheNormalsTheyHit) {
	Record(Mesh(Steps()), 8, 1.0f);
	srfTriangles_t *low = Mesh(Quad(0.0f));
	RenderBumpTriangles(low, rb);
	EXPECT_EQ(Filled(), 64);
	// Row 4, columns 1 and 6: the back quad's -y and the near one's tilt
	// (the tangent frame is x, z, -y: local (0.6, 0, 0.8)).
	const uint8_t *left = rb.localPic + (4 * 8 + 1) * 4;
	const uint8_t *right = rb.localPic + (4 * 8 + 6) * 4;
	EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{128, 128, 255, 255}));
	EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{204, 128, 229, 255}));
	const uint8_t *global = rb.globalPic + (4 * 8 + 6) * 4;
	EXPECT_EQ(std::vector<int>(global, global + 3), (std::vector<int>{204, 26, 128}));
	R_FreeStaticTriSurf(low);
}

TEST_F(RenderBumpBakeTest, DegenerateTexelsAndFramesLeaveTheMapsAsTheyWere) {
	struct case_t {
		const char *what;
		std::vector<corner_t> low;
		axVec3 tangent0;
		bool zeroHighNormals;
	};
	std::vector<corner_t> noArea = Quad(0.0f);
	for (corner_t &c : noArea) {
		c.st = axVec2(0.5f, 0.5f);
	}
	const std::vector<case_t> cases = {
		{"a triangle without texel area", noArea, axVec3(1, 0, 0), false},
		{"a frame that does not invert", Quad(0.0f), axVec3(0, 0, 0), false},
		{"a hit normal of no length", Quad(0.0f), axVec3(1, 0, 0), true},
	};
	for (const case_t &c : cases) {
		SCOPED_TRACE(c.what);
		TearDown();
		std::vector<corner_t> high = Steps();
		if (c.zeroHighNormals) {
			for (corner_t &corner : high) {
				corner.normal = axVec3(0, 0, 0);
			}
		}
		Record(Mesh(high), 8, 1.0f);
		srfTriangles_t *low = Mesh(c.low, c.tangent0);
		RenderBumpTriangles(low, rb);
		EXPECT_EQ(Filled(), 0);
		for (int t = 0; t < 64 * 4; t++) {
			ASSERT_EQ(rb.localPic[t], t % 4 == 3 ? 0 : 128) << t;
		}
		R_FreeStaticTriSurf(low);
	}
}

TEST_F(RenderBumpBakeTest, DilationReachesOneTexelFurtherEachPass) {
	// An 8 x 8 map, untouched but for texel (1, 1): the fill wraps.
	std::vector<uint8_t> normals(8 * 8 * 4, 128);
	std::vector<uint8_t> colours(8 * 8 * 4, 128);
	uint8_t *texel = &normals[(1 * 8 + 1) * 4];
	texel[0] = 228;
	texel[1] = 128;
	texel[2] = 128;
	uint8_t *colour = &colours[(1 * 8 + 1) * 4];
	colour[0] = 10;
	colour[1] = 20;
	colour[2] = 30;
	DilateNormalMap(normals.data(), 8, 8);
	DilateColorMap(colours.data(), 8, 8);
	int filled = 0;
	for (int t = 0; t < 64; t++) {
		filled += normals[t * 4] != 128;
	}
	EXPECT_EQ(filled, 9);
	EXPECT_EQ(normals[(0 * 8 + 0) * 4], 255);
	EXPECT_EQ(normals[(0 * 8 + 0) * 4 + 1], 128);
	EXPECT_EQ(colours[(2 * 8 + 2) * 4 + 2], 30);
	for (int pass = 0; pass < 3; pass++) {
		DilateNormalMap(normals.data(), 8, 8);
	}
	// Four passes from (1, 1) cover the whole wrapped map.
	for (int t = 0; t < 64; t++) {
		EXPECT_NE(normals[t * 4], 128) << t;
	}
	// Alpha is kept.
	EXPECT_EQ(normals[(5 * 8 + 5) * 4 + 3], 128);
}

} // namespace
