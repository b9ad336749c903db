// The map compiler's optimisation of triangle groups on a plane: edges, vertices and limits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "tools/dmap/DmapOptimize.h"

#include "tests/tools/dmap/DmapTest.h"
#include "tests/tools/dmap/RecordedOptimizerView.h"

namespace {

// Groups on the floor plane z = 0 (facing up); its projection maps world
// (x, y) to (x, -y), so front faces run clockwise seen from above.
class DmapOptimizeTest : public axDmapTest {
protected:
	void SetUp() override {
		axDmapTest::SetUp();
		// Both settings follow the base SetUp, and the plane number is looked up anew for each
		// test. Group() stamps it on its groups and AddTri() copies it from there to the
		// triangles.
		dmapState.noTJunc = true;
		floor = FindFloatPlane(axPlane(axVec3(0, 0, 1), 0));
	}
	void TearDown() override {
		// Group() links what it makes into this one list, so a test never frees its own groups.
		// They go before the base fixture tears down.
		FreeTriGroupList(groups);
		axDmapTest::TearDown();
	}

	// The texture coordinates repeat x and y, so a vertex made by interpolation can be checked: at
	// (1, 1) its st must also be (1, 1).
	static axDrawVert Corner(float x, float y, float z = 0) {
		axDrawVert v = {};
		v.xyz = axVec3(x, y, z);
		v.st = axVec2(x, y);
		v.normal = axVec3(0, 0, 1);
		return v;
	}
	// The zeroed memory leaves the triangle list empty and both projection axes zero.
	// OptimizeTriGroup fills in the axes; tests that call the lower steps directly must set them
	// first.
	triGroup_t *Group() {
		triGroup_t *group = static_cast<triGroup_t *>(Mem_AllocZeroed(sizeof(triGroup_t)));
		group->planeNum = floor;
		group->next = groups;
		groups = group;
		return group;
	}
	// Pushes at the head, so the triangle added last is met first. The corners must run clockwise
	// seen from above to count as front facing.
	static void AddTri(triGroup_t *group, const axDrawVert &a, const axDrawVert &b, const axDrawVert &c) {
		dmapTri_t *tri = NewTri();
		tri->v[0] = a;
		tri->v[1] = b;
		tri->v[2] = c;
		tri->planeNum = group->planeNum;
		tri->next = group->triList;
		group->triList = tri;
	}
	static float Area(const triGroup_t *group) {
		float area = 0;
		for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
			area += TriArea(tri);
		}
		return area;
	}
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }
	// The 2 x 1 strip of four triangles.
	triGroup_t *Strip() {
		// Corners a, b, c run along y = 0 and d, e, f along y = 1. Only b and e lie in the middle
		// of a straight side, so they are the ones that can go without changing the outline.
		triGroup_t *group = Group();
		const axDrawVert a = Corner(0, 0), b = Corner(1, 0), c = Corner(2, 0);
		const axDrawVert d = Corner(0, 1), e = Corner(1, 1), f = Corner(2, 1);
		AddTri(group, a, d, e);
		AddTri(group, a, e, b);
		AddTri(group, b, e, f);
		AddTri(group, b, f, c);
		return group;
	}
	// Every corner's position and texture coordinates, in list order.
	static std::vector<float> Corners(const triGroup_t *group) {
		std::vector<float> corners;
		for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
			for (const axDrawVert &v : tri->v) {
				corners.insert(corners.end(), {v.xyz.x, v.xyz.y, v.xyz.z, v.st.x, v.st.y});
			}
		}
		return corners;
	}
	// Drops z and sorts, so that a comparison does not depend on the order in which the points
	// were drawn.
	static std::vector<std::pair<float, float>> Sorted(const std::vector<axVec3> &points) {
		std::vector<std::pair<float, float>> sorted;
		for (const axVec3 &p : points) {
			sorted.emplace_back(p.x, p.y);
		}
		std::sort(sorted.begin(), sorted.end());
		return sorted;
	}

	int floor = 0;
	triGroup_t *groups = nullptr;
};

TEST_F(DmapOptimizeTest, StripOfFourTrianglesBecomesTwo) {
	triGroup_t *group = Group();
	const axDrawVert a = Corner(0, 0), b = Corner(1, 0), c = Corner(2, 0);
	const axDrawVert d = Corner(0, 1), e = Corner(1, 1), f = Corner(2, 1);
	AddTri(group, a, d, e);
	AddTri(group, a, e, b);
	AddTri(group, b, e, f);
	AddTri(group, b, f, c);
	// The six outer edges, the wall b-e and the diagonals a-e and b-f go in. Once b and e are
	// gone, a rectangle with one diagonal is left.
	OptimizeAreaGroups(groups);
	EXPECT_TRUE(Printed("----- OptimizeAreaGroups Results -----\n     4 tris in\n"
						"     2 tris after edge removal optimization\n     2 tris after final t junction fixing\n"))
		<< common->printed;
	ASSERT_EQ(TriListLength(group->triList), 2);
	// The area of the 2 x 1 rectangle must stay whole: two triangles alone would not prove that
	// nothing was lost or covered twice.
	EXPECT_FLOAT_EQ(Area(group), 2.0f);
	for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		EXPECT_EQ(tri->planeNum, floor);
		for (const axDrawVert &v : tri->v) {
			EXPECT_NE(v.xyz.x, 1.0f) << "a middle vertex survived";
		}
	}
}

// The view is cleared over the group's projected bounds grown by 2 in x and
// y, once with the split outlines and once with the pruned ones, each
// followed by the new interior edges and the filled triangles.
TEST_F(DmapOptimizeTest, DrawShowsTheGraphBeforeAndAfterPruning) {
	axRecordedOptimizerView view;
	// The scope installs the recorder for as long as it lives, so it has to stand before the
	// optimiser is called.
	axOptimizerViewScope scope(&view);
	dmapState.drawFlag = true;
	OptimizeTriGroup(Strip());
	ASSERT_EQ(view.pictures.size(), 2u);
	EXPECT_EQ(view.unclearedDraws, 0);
	const axVec4 white(1, 1, 1, 1);
	// The floor projects (x, y) to (x, -y).
	using pointList = std::vector<std::pair<float, float>>;
	const pointList all = {{0, -1}, {0, 0}, {1, -1}, {1, 0}, {2, -1}, {2, 0}};
	const pointList corners = {{0, -1}, {0, 0}, {2, -1}, {2, 0}};
	struct pictureCase_t {
		pointList points;
		int outlines;
		int triangles;
	};
	// Before pruning there are 9 edges, 6 around the border and 3 inside, bounding 4 triangles.
	// After it the 4 sides of the rectangle are left, and 2 triangles.
	const pictureCase_t cases[] = {{all, 9, 4}, {corners, 4, 2}};
	for (size_t i = 0; i < 2; i++) {
		const axRecordedOptimizerView::picture_t &picture = view.pictures[i];
		// The projected strip spans x 0 to 2 and y -1 to 0. Grown by 2 on each side that gives
		// (-2, -3) to (4, 2), the same for both pictures although the second has fewer vertices.
		EXPECT_EQ(picture.area[0], axVec3(-2, -3, 0)) << i;
		EXPECT_EQ(picture.area[1], axVec3(4, 2, 0)) << i;
		EXPECT_EQ(Sorted(picture.points), cases[i].points) << i;
		// Outlines are told from new interior edges by colour alone, white being kept for the
		// outlines.
		const int outlines = static_cast<int>(
			std::count_if(picture.lines.begin(), picture.lines.end(), [&](const auto &l) { return l.color == white; }));
		EXPECT_EQ(outlines, cases[i].outlines) << i;
		EXPECT_EQ(static_cast<int>(picture.triangles.size()), cases[i].triangles) << i;
		EXPECT_GT(picture.flushes, 0) << i;
	}
	// The one new interior edge after pruning is a diagonal of the rectangle.
	const auto &lines = view.pictures[1].lines;
	// Four white sides and one interior edge. Interior edges are drawn after the outlines, so the
	// last line is the diagonal.
	ASSERT_EQ(lines.size(), 5u);
	const auto &diagonal = lines.back();
	EXPECT_NE(diagonal.color, white);
	// Absolute differences accept either of the rectangle's two diagonals, drawn from either end.
	EXPECT_EQ(std::fabs(diagonal.a.x - diagonal.b.x), 2.0f);
	EXPECT_EQ(std::fabs(diagonal.a.y - diagonal.b.y), 1.0f);
}

// The drawing changes nothing of the output, and nothing is drawn unless
// the option is given and there is a view.
TEST_F(DmapOptimizeTest, DrawingLeavesTheTrianglesAsTheyWere) {
	// The reference is optimised before the loop installs a view, and every case below starts from
	// an identical fresh strip.
	triGroup_t *reference = Strip();
	OptimizeTriGroup(reference);
	struct drawCase_t {
		bool drawFlag;
		bool view;
		size_t pictures;
	};
	const drawCase_t cases[] = {{true, true, 2}, {true, false, 0}, {false, true, 0}};
	for (const drawCase_t &c : cases) {
		axRecordedOptimizerView view;
		// The recorder exists even when the scope is given null, so its picture count can still be
		// checked to be zero.
		axOptimizerViewScope scope(c.view ? &view : nullptr);
		dmapState.drawFlag = c.drawFlag;
		triGroup_t *group = Strip();
		OptimizeTriGroup(group);
		// Compares exact floats in list order, so a change in triangle order or in the starting
		// corner would fail too, not only a change of shape.
		EXPECT_EQ(Corners(group), Corners(reference)) << c.drawFlag << c.view;
		EXPECT_EQ(view.pictures.size(), c.pictures) << c.drawFlag << c.view;
		EXPECT_EQ(view.unclearedDraws, 0) << c.drawFlag << c.view;
	}
}

TEST_F(DmapOptimizeTest, FloorGroupProjectsAlongX) {
	triGroup_t *group = Group();
	AddTri(group, Corner(0, 0), Corner(0, 1), Corner(1, 0));
	OptimizeTriGroup(group);
	// The axes were zero when the group was made, so these values come from OptimizeTriGroup. The
	// tests below that call single steps set the same two axes by hand.
	EXPECT_EQ(group->axis[0], axVec3(1, 0, 0));
	EXPECT_EQ(group->axis[1], axVec3(0, -1, 0));
	EXPECT_EQ(TriListLength(group->triList), 1);
}

TEST_F(DmapOptimizeTest, BackwardsInputAddsNoEdgesAndIsLost) {
	triGroup_t *group = Group();
	// Runs counter-clockwise seen from above, the reverse of a front face here. It gives no edges,
	// so there is nothing to rebuild and the group ends with an empty list.
	AddTri(group, Corner(0, 0), Corner(1, 0), Corner(0, 1));
	OptimizeTriGroup(group);
	EXPECT_TRUE(Printed("WARNING: backwards triangle in input!\n"));
	EXPECT_EQ(group->triList, nullptr);
}

TEST_F(DmapOptimizeTest, CornersAtOnePositionKeepTheFirstAttributes) {
	triGroup_t *group = Group();
	axDrawVert other = Corner(1, 1);
	// Same position as the (1, 1) corner of the next triangle but other texture coordinates, so
	// the surviving st tells which of the two was kept.
	other.st = axVec2(5, 5);
	// The list is pushed at the head: the second tri added is met first.
	AddTri(group, Corner(0, 0), Corner(0, 1), other);
	AddTri(group, Corner(0, 0), Corner(1, 1), Corner(1, 0));
	OptimizeTriGroup(group);
	int seen = 0;
	for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		for (const axDrawVert &v : tri->v) {
			if (v.xyz == axVec3(1, 1, 0)) {
				// The triangle with st (1, 1) was added second, is therefore met first, and its
				// attributes win over the (5, 5) of the other.
				EXPECT_EQ(v.st, axVec2(1, 1));
				seen++;
			}
		}
	}
	// Without this the test would pass if no corner at (1, 1) came out at all.
	EXPECT_GT(seen, 0);
}

TEST_F(DmapOptimizeTest, VerboseCountsTheExteriorEdgesTwice) {
	dmapState.verbose = true;
	triGroup_t *group = Group();
	AddTri(group, Corner(0, 0), Corner(0, 1), Corner(1, 1));
	AddTri(group, Corner(0, 0), Corner(1, 1), Corner(1, 0));
	OptimizeTriGroup(group);
	// A unit square cut by one diagonal: 4 sides and the diagonal make 5 edges over 4 vertices.
	// Nothing crosses, so the splitting step leaves both counts alone.
	EXPECT_TRUE(Printed("----\n     2 original tris\n     5 original edges\n     5 edges after splits\n"
						"     4 original vertexes\n     4 vertexes after splits\n"))
		<< common->printed;
	// The line of original exterior edges is expected twice in a row. All four corners of the
	// square are needed, so none is freed.
	EXPECT_TRUE(Printed("     1 original interior edges\n     4 original exterior edges\n"
						"     4 original exterior edges\n     4 optimized exterior edges\n     4 verts kept\n"
						"     0 verts freed\n"))
		<< common->printed;
	EXPECT_TRUE(Printed("     2 tris out\n"));
}

TEST_F(DmapOptimizeTest, CrossingInputEdgesSplitAtOneNewVertex) {
	triGroup_t *group = Group();
	group->axis[0] = axVec3(1, 0, 0);
	group->axis[1] = axVec3(0, -1, 0);
	// The vertex and edge tables are global and keep what earlier groups left. Setting the counts
	// to zero empties them before a step is called on its own.
	numOptVerts = 0;
	numOptEdges = 0;
	optBounds.Clear();
	// Braced initialisers are evaluated left to right, so the four corners take slots 0 to 3 and
	// the crossing point becomes vertex 4.
	const optInputEdge_t edges[2] = {
		{LookupOptVertex(Corner(0, 0), group), LookupOptVertex(Corner(2, 2), group)},
		{LookupOptVertex(Corner(0, 2), group), LookupOptVertex(Corner(2, 0), group)},
	};
	SplitCrossingEdges(group, edges, 2);
	// The diagonals of a 2 x 2 square meet once at (1, 1). One vertex is added to the four, and
	// each of the two edges becomes two halves, 4 in all.
	EXPECT_EQ(numOptVerts, 5);
	EXPECT_EQ(numOptEdges, 4);
	EXPECT_EQ(optVerts[4].v.xyz, axVec3(1, 1, 0));
	EXPECT_EQ(optVerts[4].v.st, axVec2(1, 1));
	EXPECT_FALSE(Printed("duplicated optEdge"));
}

TEST_F(DmapOptimizeTest, VertexNearlyOnItsNeighboursLineIsRemoved) {
	const struct {
		// The distance of the middle vertex from the line between its neighbours, which runs along
		// y = 0. The limit lies between 0.05 and 0.2.
		float offset;
		bool removed;
	} cases[] = {{0.05f, true}, {0.2f, false}};
	triGroup_t *group = Group();
	group->axis[0] = axVec3(1, 0, 0);
	group->axis[1] = axVec3(0, -1, 0);
	for (const auto &c : cases) {
		numOptVerts = 0;
		numOptEdges = 0;
		optVertex_t *a = LookupOptVertex(Corner(0, 0), group);
		optVertex_t *v = LookupOptVertex(Corner(1, c.offset), group);
		optVertex_t *b = LookupOptVertex(Corner(2, 0), group);
		optIsland_t island = {group, nullptr, nullptr, nullptr};
		AddOptEdgeOnce(a, v);
		AddOptEdgeOnce(v, b);
		// RemoveIfColinear works on the island's own edge list, so the edges just made must be
		// linked into it first.
		for (int i = 0; i < numOptEdges; i++) {
			optEdges[i].islandLink = island.edges;
			island.edges = &optEdges[i];
		}
		RemoveIfColinear(v, &island);
		// A removed vertex is one that no edge uses any more; its slot in the table stays.
		EXPECT_EQ(v->edges == nullptr, c.removed) << c.offset;
		ASSERT_NE(island.edges, nullptr);
		if (c.removed) {
			// The edges a-v and v-b must have become one edge between a and b, in either
			// direction, with nothing left behind it in the island.
			EXPECT_TRUE(EdgeEndsAt(island.edges, a) && EdgeEndsAt(island.edges, b));
			EXPECT_EQ(island.edges->islandLink, nullptr);
		}
	}
}

// The interior edges, taken through the pass's grids, against every pair
// tested against every edge of the island in the order of their lengths,
// equal lengths in island order: the same edges in the same order, on
// layouts of exact grids (many equal lengths, lines of vertices), rotated
// and far-off coordinates that the float tests round, and vertices nearly
// on one slanted line.
TEST_F(DmapOptimizeTest, InteriorEdgesAreThoseOfEveryPairAgainstEveryEdge) {
	struct layout_t {
		const char *name;
		std::vector<std::pair<float, float>> points;
	};
	uint32_t seed = 12345;
	auto random = [&seed]() {
		// A fixed seed gives the same points on every run. The unsigned product wraps at 32 bits,
		// and the top 24 bits divided by 2^24 give a float from 0 up to but not including 1,
		// without rounding.
		seed = seed * 1664525u + 1013904223u;
		return static_cast<float>(seed >> 8) / 16777216.0f;
	};
	std::vector<layout_t> layouts(5);
	layouts[0].name = "grid";
	layouts[1].name = "rotated grid";
	for (int y = 0; y < 11; y++) {
		for (int x = 0; x < 11; x++) {
			layouts[0].points.push_back({x * 16.0f, y * 16.0f});
			const float c = std::cos(0.5f), s = std::sin(0.5f);
			layouts[1].points.push_back({(x * c - y * s) * 13.7f + 300.0f, (x * s + y * c) * 13.7f - 90.0f});
		}
	}
	layouts[2].name = "far off";
	layouts[3].name = "nearly one slanted line";
	layouts[4].name = "scattered";
	for (int i = 0; i < 120; i++) {
		// Between 16384 and 32768 neighbouring floats are 1/512 apart, so these points land on a
		// coarse raster and the tests on them round.
		layouts[2].points.push_back({30000.0f + random() * 64.0f, -20000.0f + random() * 64.0f});
		const float t = random() * 400.0f;
		// The y offset is at most 0.0005 from the line y = 0.3x, so nearly every triple of
		// vertices is almost in line.
		layouts[3].points.push_back({t, t * 0.3f + (random() - 0.5f) * 1e-3f});
		layouts[4].points.push_back({random() * 200.0f, random() * 120.0f});
	}
	triGroup_t *group = Group();
	group->axis[0] = axVec3(1, 0, 0);
	group->axis[1] = axVec3(0, -1, 0);
	// The layout's vertices in island order, each with an edge to its
	// neighbour in the list, and a run of walls across it.
	auto build = [&](const layout_t &layout, optIsland_t &island) {
		numOptVerts = 0;
		numOptEdges = 0;
		island = {group, nullptr, nullptr, nullptr};
		std::vector<optVertex_t *> verts;
		for (const auto &p : layout.points) {
			verts.push_back(LookupOptVertex(Corner(p.first, p.second), group));
		}
		// Joins entries 0-1, 2-3 and so on. A list of odd length, such as the 121 points of a
		// grid, leaves its last entry without a partner.
		for (size_t i = 0; i + 1 < verts.size(); i += 2) {
			AddOptEdgeOnce(verts[i], verts[i + 1]);
		}
		for (size_t i = 1; i + 8 < verts.size(); i += 17) {
			AddOptEdgeOnce(verts[i], verts[i + 8]);
		}
		// Pushing at the head makes the island order the reverse of the table order. Equal lengths
		// are resolved by this order, so both runs must build it alike.
		for (int i = 0; i < numOptVerts; i++) {
			optVerts[i].islandLink = island.verts;
			island.verts = &optVerts[i];
		}
		for (int i = 0; i < numOptEdges; i++) {
			optEdges[i].islandLink = island.edges;
			island.edges = &optEdges[i];
		}
	};
	// Edges are listed as vertex indexes from a given table slot on, in the order they were added,
	// so the results of two separate builds can be compared.
	auto edges = [](int from) {
		std::vector<std::pair<long, long>> list;
		for (int i = from; i < numOptEdges; i++) {
			list.push_back({optEdges[i].vertA - optVerts, optEdges[i].vertB - optVerts});
		}
		return list;
	};
	for (const layout_t &layout : layouts) {
		optIsland_t island;
		build(layout, island);
		// Both builds make the same input edges, so everything from this slot on was added by the
		// step under test.
		const int before = numOptEdges;
		std::vector<optVertex_t *> order;
		for (optVertex_t *v = island.verts; v != nullptr; v = v->islandLink) {
			// Vertices that no edge uses take no part in the pairing.
			if (v->edges != nullptr) {
				order.push_back(v);
			}
		}
		struct pair_t {
			optVertex_t *a, *b;
			float length;
		};
		std::vector<pair_t> pairs;
		for (size_t i = 0; i < order.size(); i++) {
			for (size_t j = i + 1; j < order.size(); j++) {
				pairs.push_back({order[i], order[j], OptLength((order[i]->pv - order[j]->pv).LengthSqr())});
			}
		}
		// The sort must be stable. Both diagonals of a 16 unit grid cell have the same length, and
		// whichever is tried first blocks the other, so the order of ties changes the result.
		std::stable_sort(pairs.begin(), pairs.end(), [](const pair_t &x, const pair_t &y) { return x.length < y.length; });
		for (const pair_t &p : pairs) {
			// An accepted edge joins the island at once and counts against every later, longer
			// pair.
			AddInteriorEdgeIfClear(&island, p.a, p.b);
		}
		const std::vector<std::pair<long, long>> expected = edges(before);
		EXPECT_FALSE(expected.empty()) << layout.name;

		// The first run has added its edges to the tables and the island, so the second must start
		// from a new build.
		build(layout, island);
		FillInteriorEdges(&island);
		EXPECT_EQ(edges(before), expected) << layout.name;
	}
	numOptVerts = 0;
	numOptEdges = 0;
}

// Vertices beyond the float range or not a number end the pass like any
// others.
TEST_F(DmapOptimizeTest, InteriorEdgesEndOnVerticesBeyondTheFloatRange) {
	triGroup_t *group = Group();
	group->axis[0] = axVec3(1, 0, 0);
	group->axis[1] = axVec3(0, -1, 0);
	const float huge = 1e30f;
	// 1e30 squared overflows a float to infinity, and infinity minus infinity is not a number.
	const float points[][2] = {{0, 0}, {1, 0}, {0, 1}, {huge * huge, 0}, {huge * huge - huge * huge, 2}, {3, 3}};
	// Leaving out the first point shifts the pairs joined below, so the extreme vertices get other
	// neighbours in the second round.
	for (int skip = 0; skip < 2; skip++) {
		numOptVerts = 0;
		numOptEdges = 0;
		optIsland_t island = {group, nullptr, nullptr, nullptr};
		for (int i = skip; i < 6; i++) {
			LookupOptVertex(Corner(points[i][0], points[i][1]), group);
		}
		for (int i = 0; i + 1 < numOptVerts; i += 2) {
			AddOptEdgeOnce(&optVerts[i], &optVerts[i + 1]);
		}
		for (int i = 0; i < numOptVerts; i++) {
			optVerts[i].islandLink = island.verts;
			island.verts = &optVerts[i];
		}
		for (int i = 0; i < numOptEdges; i++) {
			optEdges[i].islandLink = island.edges;
			island.edges = &optEdges[i];
		}
		FillInteriorEdges(&island);
		// Six vertices have 6 * 5 / 2 = 15 pairs, the most edges there can be if no pair is added
		// twice. The main point is that the call returns.
		EXPECT_LE(numOptEdges, 15) << skip;
	}
	numOptVerts = 0;
	numOptEdges = 0;
}

TEST_F(DmapOptimizeTest, FullVertexTableStopsTheRun) {
	triGroup_t *group = Group();
	group->axis[0] = axVec3(1, 0, 0);
	group->axis[1] = axVec3(0, -1, 0);
	// Only the count is raised; no vertices are filled in. The lookup must stop before it writes
	// one slot past the table.
	numOptVerts = MAX_OPT_VERTEXES;
	EXPECT_THROW(LookupOptVertex(Corner(12345, 678), group), axException);
	EXPECT_EQ(common->errors.back(), "MAX_OPT_VERTEXES");
	// Set back at once, since the raised count claims vertices that were never made.
	numOptVerts = 0;
}

} // namespace
