// Optimising, clustering and the printed figures of a navigation file.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/aas/TwoRoomAAS.h"

namespace {

// Each test gets its own copy of the two-room file, loaded in SetUp, so a test may change its
// arrays and links freely. If the load fails, the fatal assertion keeps the test body from running
// on an empty file.
class AASFileUpkeepTest : public testing::Test, public axTwoRoomFile {
protected:
	void SetUp() override { ASSERT_TRUE(file.Load(TWO_ROOM_NAME, 0)); }

	// Every vertex, edge and face some area reaches through its lists.
	void ExpectNothingUnreached() const {
		// Indices are signed, the sign giving only direction, so std::abs comes before each
		// lookup. The sets count an edge shared by two faces once.
		std::set<int> faceSeen, edgeSeen, vertexSeen;
		for (int i = 0; i < file.areas.Num(); i++) {
			const aasArea_t &area = file.areas[i];
			for (int j = 0; j < area.numFaces; j++) {
				const aasFace_t &face = file.faces[std::abs(file.faceIndex[area.firstFace + j])];
				faceSeen.insert(std::abs(file.faceIndex[area.firstFace + j]));
				for (int k = 0; k < face.numEdges; k++) {
					const int e = std::abs(file.edgeIndex[face.firstEdge + k]);
					edgeSeen.insert(e);
					vertexSeen.insert(file.edges[e].vertexNum[0]);
					vertexSeen.insert(file.edges[e].vertexNum[1]);
				}
			}
		}
		// Entry 0 of faces and edges is a dummy that no list should reach, hence the minus one.
		// Vertices have no dummy, so their whole count must be reached.
		EXPECT_EQ(static_cast<int>(faceSeen.size()), file.faces.Num() - 1);
		EXPECT_EQ(static_cast<int>(edgeSeen.size()), file.edges.Num() - 1);
		EXPECT_EQ(static_cast<int>(vertexSeen.size()), file.vertices.Num());
	}

	axAASFileLocal file;
};

TEST_F(AASFileUpkeepTest, OptimizeKeepsOnlyFloorGeometry) {
	// A link over the floor edge area 1 shares with area 2, and one over a
	// wall's edge.
	const aasFace_t &floor = file.faces[1];
	const int sharedEdge = std::abs(file.edgeIndex[floor.firstEdge + 2]);
	const aasFace_t &wall = file.faces[2];
	const int wallEdge = std::abs(file.edgeIndex[wall.firstEdge + 1]);
	file.areas[1].reach->edgeNum = sharedEdge;
	// The negative number means the edge is crossed in reverse, so Optimize meets both signs.
	file.areas[2].reach->edgeNum = -wallEdge;
	// Copied by value, because Optimize renumbers edges and vertices: afterwards only the position
	// can show that the link still names the same edge.
	const axVec3 sharedStart = file.vertices[file.edges[sharedEdge].vertexNum[0]];

	file.Optimize();
	ExpectNothingUnreached();
	// Three floor faces of four edges, one edge between each pair of rooms
	// stored once, on eight corners.
	EXPECT_EQ(file.edges.Num(), 1 + 10);
	EXPECT_EQ(file.vertices.Num(), 8);
	// The face count includes the dummy. Walls lose their edges but stay in the array, so face
	// numbers held elsewhere keep their meaning.
	EXPECT_EQ(file.faces.Num(), 17);
	EXPECT_EQ(file.edges.GetGranularity(), 16);
	for (int i = 1; i < file.faces.Num(); i++) {
		const aasFace_t &face = file.faces[i];
		EXPECT_EQ(face.numEdges > 0, (face.flags & FACE_FLAG_FLOOR) != 0) << "face " << i;
	}
	const axReachability *over = file.areas[1].reach;
	// Fatal, since the number indexes the edge array on the next line. The kept link is
	// renumbered, while the one over the dropped wall edge falls back to 0.
	ASSERT_GT(over->edgeNum, 0);
	EXPECT_TRUE(file.vertices[file.edges[over->edgeNum].vertexNum[0]].Compare(sharedStart));
	EXPECT_EQ(file.areas[2].reach->edgeNum, 0);
	// Each face keeps the direction it runs the shared edge in.
	const aasFace_t &first = file.faces[std::abs(file.faceIndex[file.areas[1].firstFace])];
	const aasFace_t &second = file.faces[std::abs(file.faceIndex[file.areas[2].firstFace])];
	// Compares all 16 pairs of the two floors' edges. A shared edge stored once appears as n in
	// one floor and -n in the other, so exactly one pair may match.
	int runs = 0;
	for (int k = 0; k < 4; k++) {
		for (int l = 0; l < 4; l++) {
			if (file.edgeIndex[first.firstEdge + k] == -file.edgeIndex[second.firstEdge + l]) {
				runs++;
			}
		}
	}
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(file.PointAreaNum(axVec3(72, 32, 16)), 2);
}

TEST_F(AASFileUpkeepTest, OptimizeWithoutFloorsLeavesTheDummyEdgeOnly) {
	for (int i = 0; i < file.faces.Num(); i++) {
		file.faces[i].flags = 0;
	}
	file.Optimize();
	EXPECT_EQ(file.edges.Num(), 1);
	EXPECT_EQ(file.vertices.Num(), 0);
	EXPECT_EQ(file.edgeIndex.Num(), 0);
	// Such a file writes and loads again.
	ASSERT_TRUE(file.Write("maps/bare.aas48", 0));
	axAASFileLocal again;
	EXPECT_TRUE(again.Load("maps/bare.aas48", 0));
}

TEST_F(AASFileUpkeepTest, ClustersReachabilitiesAndDepth) {
	EXPECT_EQ(file.MaxTreeDepth(), 8);
	EXPECT_EQ(file.NumReachabilities(), 5);
	file.DeleteReachabilities();
	EXPECT_EQ(file.NumReachabilities(), 0);
	for (int i = 0; i < file.areas.Num(); i++) {
		// Both list heads are checked, as a count of zero alone would not show a pointer left
		// behind in an area.
		EXPECT_EQ(file.areas[i].reach, nullptr);
		EXPECT_EQ(file.areas[i].rev_reach, nullptr);
	}
	file.DeleteClusters();
	ASSERT_EQ(file.portals.Num(), 1);
	ASSERT_EQ(file.clusters.Num(), 1);
	EXPECT_EQ(file.portalIndex.Num(), 0);
	EXPECT_EQ(file.clusters[0].numAreas + file.clusters[0].numPortals + file.portals[0].areaNum, 0);

	// On a file that was never loaded, DeleteClusters still creates the single portal and cluster,
	// so its result does not depend on what was there before.
	axAASFileLocal empty;
	empty.DeleteClusters();
	EXPECT_EQ(empty.portals.Num(), 1);
	EXPECT_EQ(empty.clusters.Num(), 1);
	EXPECT_EQ(empty.MaxTreeDepth(), 0);
	// Node 0 is a placeholder and node 1 the root. Both children of the root are negative, so they
	// are not nodes and the depth is 1.
	empty.nodes.Append(aasNode_t{});
	empty.nodes.Append(aasNode_t{0, {-1, -2}});
	EXPECT_EQ(empty.MaxTreeDepth(), 1);
}

TEST_F(AASFileUpkeepTest, CopyBaseLeavesTheLinks) {
	const axReachability &from = *file.areas[3].reach->next;
	axReachability copy = {};
	// Only the address of this link matters: CopyBase must leave next pointing at it.
	axReachability link = {};
	copy.next = &link;
	copy.CopyBase(from);
	EXPECT_EQ(copy.travelType, from.travelType);
	EXPECT_EQ(copy.toAreaNum, from.toAreaNum);
	EXPECT_EQ(copy.fromAreaNum, 3);
	EXPECT_TRUE(copy.end.Compare(from.end));
	EXPECT_EQ(copy.travelTime, from.travelTime);
	EXPECT_EQ(copy.next, &link);
	EXPECT_EQ(copy.rev_next, nullptr);
}

TEST_F(AASFileUpkeepTest, PrintedFigures) {
	axAASFileLocal figures;
	figures.clusters.Append(aasCluster_t{});
	// The reachable areas add up to 3 + 4 = 7. With two portals the cache is (3 * 3 + 3 * 2 + 4 *
	// 4 + 4 * 2) * 3 = 117 bytes, which prints as 0 KB.
	figures.clusters.Append(aasCluster_t{3, 3, 0, 0});
	figures.clusters.Append(aasCluster_t{4, 4, 0, 0});
	figures.portals.Append(aasPortal_t{});
	figures.portals.Append(aasPortal_t{});
	common->Clear();
	figures.PrintInfo();
	// The clusters and portals reserve 1024 of each.
	EXPECT_EQ(common->printed, "    28 KB file size\n     0 areas\n     0 max tree depth\n     7 reachable areas\n"
							   "     0 reachabilities\n     0 KB max routing cache\n");
	// Squares beyond 32 bits: (60000^2 + 60000 * 1) * 3 / 1024.
	axAASFileLocal large;
	large.clusters.Append(aasCluster_t{60000, 60000, 0, 0});
	large.portals.Append(aasPortal_t{});
	common->Clear();
	large.ReportRoutingEfficiency();
	EXPECT_EQ(common->printed, " 60000 reachable areas\n     0 reachabilities\n10547050 KB max routing cache\n");
	common->Clear();
	file.PrintInfo();
	EXPECT_NE(common->printed.find("     4 areas\n     8 max tree depth\n     4 reachable areas\n     5 reachabilities\n"),
		std::string::npos)
		<< common->printed;
	// A lower bound only, because structure sizes differ between platforms.
	EXPECT_GT(file.MemorySize(), 16 * static_cast<int>(sizeof(axPlane)) + 5 * static_cast<int>(sizeof(axReachability)));
}

} // namespace
