// Point, box and trace queries of the navigation file's plane tree.
#include <gtest/gtest.h>

#include "tests/game/aas/TwoRoomAAS.h"

namespace {

// Checks point, trace, box and centre queries against the two-room file, whose layout is known:
// along x, area 1 spans 0 to 64, area 2 runs to 80 and area 3 to 144, while area 0 stands for
// solid. SetUp loads the file anew for each case, and a failed load keeps the case from running.
// The cases pair inputs with expected results worked out from that layout.
class AASFileQueriesTest : public testing::Test, public axTwoRoomFile {
protected:
	void SetUp() override { ASSERT_TRUE(file.Load(TWO_ROOM_NAME, 0)); }

	axAASFileLocal file;
};

TEST_F(AASFileQueriesTest, PointsFindTheirAreas) {
	struct pointCase_t {
		axVec3 point;
		int area;
	};
	const pointCase_t cases[] = {
		{axVec3(32, 32, 16), 1},
		{axVec3(72, 32, 16), 2},
		{axVec3(100, 32, 16), 3},
		// On a node plane: its front.
		{axVec3(64, 32, 16), 2},
		{axVec3(80, 32, 0), 3},
		{axVec3(32, 32, -5), 0},
		{axVec3(200, 32, 16), 0},
		{axVec3(32, -1, 16), 0},
	};
	for (const pointCase_t &c : cases) {
		EXPECT_EQ(file.PointAreaNum(c.point), c.area) << c.point.ToString();
	}
	// With nothing loaded there is no tree to walk, and the answer is 0, the same as for solid.
	axAASFileLocal empty;
	EXPECT_EQ(empty.PointAreaNum(axVec3(0, 0, 0)), 0);
}

TEST_F(AASFileQueriesTest, TracesThroughTheTree) {
	struct traceCase_t {
		const char *name;
		axVec3 start;
		axVec3 end;
		int flags;
		int getOutOfSolid;
		bool blocked;
		float fraction;
		axVec3 endpos;
		int planeNum;
		int blockingArea;
		std::vector<int> areas;
	};
	const axVec3 inSolid(32, 32, -5);
	// The fractions come from stopping 0.125 short of a plane. Into solid, that is 16 - 0.125 =
	// 15.875 of a path of 32; before area 2 at x = 64, it is 63.875 - 32 = 31.875 of 88.
	const traceCase_t cases[] = {
		{"through every area", axVec3(32, 32, 16), axVec3(120, 32, 16), 0, 0, false, 1.0f, axVec3(120, 32, 16), 0, 0,
			{1, 2, 3}},
		{"from solid", inSolid, axVec3(32, 32, 16), 0, 0, true, 0.0f, inSolid, 0, 0, {}},
		{"out of solid", inSolid, axVec3(32, 32, 16), 0, 1, false, 1.0f, axVec3(32, 32, 16), 0, 0, {1}},
		{"into solid", axVec3(32, 32, 16), axVec3(32, 32, -16), 0, 0, true, 15.875f / 32.0f, axVec3(32, 32, 0.125f),
			8, 0, {1}},
		// Stopped by a crouching area at 0.125 short of its plane, which is
		// turned to face the start.
		{"stopped by an area", axVec3(32, 32, 16), axVec3(120, 32, 16), AREA_CROUCH, 0, true, 31.875f / 88.0f,
			axVec3(63.875f, 32, 16), 3, 2, {1}},
		// Within 0.1 of a plane the segment stays on its side.
		{"grazing", axVec3(32, 32, 16), axVec3(63.95f, 32, 16), 0, 0, false, 1.0f, axVec3(63.95f, 32, 16), 0, 0, {1}},
	};
	for (const traceCase_t &c : cases) {
		int areas[8];
		axVec3 points[8];
		aasTrace_t trace;
		trace.flags = c.flags;
		trace.getOutOfSolid = c.getOutOfSolid;
		// The caller owns both arrays, and maxAreas tells the trace how much room they have. Eight
		// is more than the three areas a path can cross here.
		trace.maxAreas = 8;
		trace.areas = areas;
		trace.points = points;
		EXPECT_EQ(file.Trace(trace, c.start, c.end), c.blocked) << c.name;
		EXPECT_NEAR(trace.fraction, c.fraction, 1e-5f) << c.name;
		EXPECT_TRUE(trace.endpos.Compare(c.endpos, 1e-4f)) << c.name << ": " << trace.endpos.ToString(4);
		EXPECT_EQ(trace.planeNum, c.planeNum) << c.name;
		EXPECT_EQ(trace.blockingAreaNum, c.blockingArea) << c.name;
		// Only the first numAreas entries are compared, since the rest of the array was never set.
		EXPECT_EQ(std::vector<int>(areas, areas + trace.numAreas), c.areas) << c.name;
	}
	// Out of solid, the first area is recorded where the trace enters it.
	int area = 0;
	axVec3 point;
	aasTrace_t trace;
	trace.getOutOfSolid = 1;
	// Room for one area limits the record only: the trace goes on to its end, and lastAreaNum is
	// still 3.
	trace.maxAreas = 1;
	trace.areas = &area;
	trace.points = &point;
	file.Trace(trace, inSolid, axVec3(120, 32, 16));
	EXPECT_EQ(trace.numAreas, 1);
	EXPECT_EQ(area, 1);
	// The path rises from z = -5 and meets the floor near x = 53, so it enters area 1. The
	// recorded point lies 0.125 before the floor.
	EXPECT_NEAR(point.z, -0.125f, 1e-4f);
	EXPECT_EQ(trace.lastAreaNum, 3);
}

TEST_F(AASFileQueriesTest, ReachableAreasNearAPoint) {
	// Around x = 72 the full box spans 56 to 88, so it reaches areas 1 and 3 on either side of
	// area 2, which lacks AREA_FLOOR.
	const axBounds search(axVec3(-16, -16, -16), axVec3(16, 16, 16));
	struct reachCase_t {
		const char *name;
		axVec3 point;
		int areaFlags;
		int excluded;
		int area;
	};
	const reachCase_t cases[] = {
		{"in a passing area", axVec3(72, 32, 16), AREA_CROUCH, 0, 2},
		{"found by the growing boxes", axVec3(72, 32, 16), AREA_FLOOR, 0, 1},
		{"in solid below a room", axVec3(32, 32, -10), AREA_FLOOR, 0, 1},
		{"above the floor of no passing area", axVec3(72, 32, 16), AREA_LADDER, 0, 0},
		{"every area excluded", axVec3(100, 32, 16), AREA_FLOOR, TRAVEL_AIR, 0},
	};
	for (const reachCase_t &c : cases) {
		EXPECT_EQ(file.PointReachableAreaNum(c.point, search, c.areaFlags, c.excluded), c.area) << c.name;
	}
	// Where the bounds cross a plane the back is searched first.
	EXPECT_EQ(file.BoundsReachableAreaNum(axBounds(axVec3(60, 0, 0), axVec3(120, 10, 10)), AREA_FLOOR, 0), 1);
	// From x = 66 to 90 the box misses area 1, passes over area 2 for want of the floor flag and
	// finds area 3. Cut to 66 to 70, it lies in area 2 alone and finds none.
	EXPECT_EQ(file.BoundsReachableAreaNum(axBounds(axVec3(66, 0, 1), axVec3(90, 10, 10)), AREA_FLOOR, 0), 3);
	EXPECT_EQ(file.BoundsReachableAreaNum(axBounds(axVec3(66, 0, 1), axVec3(70, 10, 10)), AREA_FLOOR, 0), 0);
}

TEST_F(AASFileQueriesTest, PushPointIntoAnArea) {
	axVec3 inside(32, 32, 16);
	file.PushPointIntoAreaNum(1, inside);
	EXPECT_TRUE(inside.Compare(axVec3(32, 32, 16)));
	// 6 past the plane x = 64 and 5 below the floor: the point moves onto each plane it is outside
	// of, and y stays.
	axVec3 beside(70, 32, -5);
	file.PushPointIntoAreaNum(1, beside);
	EXPECT_TRUE(beside.Compare(axVec3(64, 32, 0)));
}

TEST_F(AASFileQueriesTest, CentresAndBounds) {
	EXPECT_TRUE(file.AreaBounds(1).Compare(axBounds(axVec3(0, -0.5f, 0), axVec3(64, 64, 64))));
	EXPECT_TRUE(file.areas[3].bounds.Compare(axBounds(axVec3(80, -0.5f, 0), axVec3(144, 64, 64))));
	// The middle of the bounds: y is (-0.5 + 64) / 2 = 31.75.
	EXPECT_TRUE(file.AreaCenter(1).Compare(axVec3(32, 31.75f, 32), 1e-4f)) << file.AreaCenter(1).ToString();
	// A point on the floor, 0.125 above it where the trace down stops.
	EXPECT_TRUE(file.areas[1].center.Compare(axVec3(32, 31.75f, 0.125f), 1e-4f)) << file.areas[1].center.ToString();
	const aasFace_t &floor = file.faces[1];
	EXPECT_TRUE(file.FaceCenter(1).Compare(axVec3(32, 31.75f, 0)));
	// The sign of a face number only tells the side, so both signs name one face.
	EXPECT_TRUE(file.FaceCenter(-1).Compare(file.FaceCenter(1)));
	EXPECT_TRUE(file.FaceBounds(1).Compare(axBounds(axVec3(0, -0.5f, 0), axVec3(64, 64, 0))));
	const int edgeNum = file.edgeIndex[floor.firstEdge];
	// The index list holds signed edge numbers, the sign giving the direction. Without abs a
	// negative one would reach before the start of the list.
	const aasEdge_t &edge = file.edges[std::abs(edgeNum)];
	EXPECT_TRUE(file.EdgeCenter(edgeNum).Compare((file.vertices[edge.vertexNum[0]] + file.vertices[edge.vertexNum[1]]) * 0.5f));
	EXPECT_TRUE(file.EdgeBounds(edgeNum).Compare(axBounds(axVec3(0, -0.5f, 0), axVec3(0, 64, 0))));
	// The dummy face has no edges.
	EXPECT_TRUE(file.FaceBounds(0).IsCleared());
	EXPECT_TRUE(file.FaceCenter(0).Compare(axVec3(0, 0, 0)));
	EXPECT_EQ(file.AreaContentsTravelFlags(2), TRAVEL_AIR);
}

} // namespace
