// The map compiler's T-junctions: vertices merged on the grid, split edges, collapsed triangles.
#include "lib/core/Heap.h"
#include "tests/tools/dmap/DmapTest.h"

namespace {

// Runs the T-junction pass and its vertex hash over small hand-made triangles and counts what
// comes out. AddTri collects the triangles in one group, made on first use. TearDown frees that
// group and its triangles, then the hash, and last resets the compiler state.
class DmapTjunctionTest : public axDmapTest {
protected:
	void TearDown() override {
		for (triGroup_t *g = groups, *next; g != nullptr; g = next) {
			// Read before the group is freed, as the loop still needs the link.
			next = g->next;
			DeleteTriList(g->triList);
			Mem_Free(g);
		}
		ClearHashVertices();
		axDmapTest::TearDown();
	}
	void AddTri(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
		if (groups == nullptr) {
			groups = static_cast<triGroup_t *>(Mem_AllocZeroed(sizeof(triGroup_t)));
		}
		dmapTri_t *t = NewTri();
		t->v[0].xyz = a;
		t->v[1].xyz = b;
		t->v[2].xyz = c;
		for (axDrawVert &v : t->v) {
			v.normal = axVec3(0, 0, 1);
		}
		t->next = groups->triList;
		groups->triList = t;
	}

	triGroup_t *groups = nullptr;
};

TEST_F(DmapTjunctionTest, NearbyVerticesMergeOnTheGrid) {
	AddTri(axVec3(0, 0, 0), axVec3(64, 0, 0), axVec3(0, 64, 0));
	HashGroupListVertices(groups);
	axVec3 a(10.01f, 5.0f, 0.0f);
	// With a grid of 1/32, 5.04 snaps to 161 steps, one past the 160 of 5.0, and still finds the
	// same vertex; two steps, as in far, make a new one.
	axVec3 b(10.0f, 5.04f, 0.0f);
	axVec3 far(10.0f + 2.0f / 32.0f, 5.0f, 0.0f);
	hashVertex_t *ha = FindHashVertex(a);
	EXPECT_EQ(FindHashVertex(b), ha);
	// FindHashVertex writes the snapped position back into its argument: 10.01 has become 10.
	EXPECT_EQ(a, axVec3(10, 5, 0));
	EXPECT_NE(FindHashVertex(far), ha);
}

struct tjunctionCase_t {
	const char *what;
	float offset; // of the far triangle's corner from the shared edge
	int trianglesOut;
};

TEST_F(DmapTjunctionTest, VerticesOnEdgesSplitThem) {
	// The big triangle's edge from (0 0 0) to (64 0 0) has the small
	// triangle's corner (32 offset 0) near its middle.
	const tjunctionCase_t cases[] = {
		{"on the edge", 0.0f, 3},
		{"snapped one grid step off", 0.03f, 3},
		{"snapped two grid steps off", -0.07f, 2},
	};
	for (const tjunctionCase_t &c : cases) {
		TearDown();
		// TearDown leaves the pointer to the freed group behind, and AddTri would go on using it.
		groups = nullptr;
		AddTri(axVec3(0, 0, 0), axVec3(0, 64, 0), axVec3(64, 0, 0));
		AddTri(axVec3(32, c.offset, 0), axVec3(48, -16, 0), axVec3(16, -16, 0));
		FixAreaGroupsTjunctions(groups);
		// A split turns the big triangle into two, which with the small one makes three; without
		// it both stay as they are.
		EXPECT_EQ(GroupListTriCount(groups), c.trianglesOut) << c.what;
		ClearHashVertices();
	}
}

TEST_F(DmapTjunctionTest, TrianglesCollapsingOnTheGridAreDropped) {
	// 0.01 is a third of a grid step and snaps to 0, so two corners become one point.
	AddTri(axVec3(0, 0, 0), axVec3(0.01f, 0, 0), axVec3(0, 64, 0));
	AddTri(axVec3(0, 0, 0), axVec3(8, 0, 0), axVec3(0, 8, 0));
	dmapState.verbose = true;
	FixAreaGroupsTjunctions(groups);
	EXPECT_EQ(GroupListTriCount(groups), 1);
	EXPECT_NE(common->printed.find("----- FixAreaGroupsTjunctions -----\n     2 triangles in\n"), std::string::npos);
	EXPECT_NE(common->printed.find("     1 triangles out\n"), std::string::npos);
}

} // namespace
