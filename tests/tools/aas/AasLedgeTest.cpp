// Ledges: their volumes, how collinear floor edges join, the lookup that
// finds the ledges an edge may join, and the ledges of compiled rooms.

#include <random>
#include <vector>

#include "framework/aas/AASFileLocal.h"
#include "tests/tools/aas/AasTest.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/Ledge.h"

namespace {

// Checks ledges at three depths: the planes of one ledge built by hand, the ledge list the build
// grows edge by edge, and the printed counts and area flags of a whole compile. One more test
// holds the lookup's candidates against a plain scan of the ledges by the join rule. The step
// height of 18 set before each test decides in the compile whether a drop is a ledge; the volume
// test passes the same 18 by hand.
class AasLedgeTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		settings.maxStepHeight = 18;
	}
	// Whether the point lies inside the ledge's volume.
	static bool Inside(const axLedge &ledge, const axVec3 &point) {
		// The planes face outwards, so one plane with the point more than 0.01 in front of it is
		// enough to put the point outside.
		for (int i = 0; i < ledge.numPlanes; i++) {
			if (ledge.planes[i].Distance(point) > 0.01f) {
				return false;
			}
		}
		return true;
	}

	axAASSettings settings;
	// Constructed from settings, which therefore has to be declared before it.
	axTestBuild build{settings};
	const axVec3 down{0, 0, -1};
};

TEST_F(AasLedgeTest, TheVolumeReachesTheBoxIntoTheFloorPastBothEndsAndAStepUp) {
	axLedge along(axVec3(0, 0, 0), axVec3(64, 0, 0), down, nullptr);
	along.BuildVolumePlanes(down);
	// The planes have to exist before they can be pushed out by the box and the step. The volume
	// then spans x from 0 - 16 to 64 + 16, y from -16 to the edge, and z from -1 to 18. Apart from
	// the first point, those below lie 0.1 to 0.2 off one of these borders, well past the 0.01
	// that Inside allows.
	along.ExpandForBox(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 72)), 18);
	EXPECT_EQ(along.numPlanes, 6);
	EXPECT_EQ(along.numSplitPlanes, 4);
	EXPECT_EQ(along.numExpandedPlanes, 3);
	// The floor lies on -y of an edge from the start to the end along +x.
	struct pointCase_t {
		axVec3 point;
		bool inside;
	};
	const pointCase_t points[] = {
		{axVec3(32, -8, 5), true}, {axVec3(32, -15.9f, 5), true}, {axVec3(32, -16.2f, 5), false},
		{axVec3(32, 0.2f, 5), false}, {axVec3(-15.9f, -8, 5), true}, {axVec3(-16.2f, -8, 5), false},
		{axVec3(79.9f, -8, 5), true}, {axVec3(80.2f, -8, 5), false}, {axVec3(32, -8, -0.9f), true},
		{axVec3(32, -8, -1.2f), false}, {axVec3(32, -8, 17.9f), true}, {axVec3(32, -8, 18.2f), false},
	};
	for (const pointCase_t &c : points) {
		EXPECT_EQ(Inside(along, c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
	}
	axLedge slanted(axVec3(0, 0, 0), axVec3(64, 32, 0), down, nullptr);
	slanted.BuildVolumePlanes(down);
	// An edge that runs along neither axis gets two planes more than the axial one in each of the
	// three counts.
	EXPECT_EQ(slanted.numPlanes, 8);
	EXPECT_EQ(slanted.numSplitPlanes, 6);
	EXPECT_EQ(slanted.numExpandedPlanes, 5);
}

TEST_F(AasLedgeTest, CollinearEdgesJoinAtMostTwoLedgesAtATime) {
	axBrushBSPNode first;
	axBrushBSPNode second;
	auto edge = [&](float x0, float x1, float y = 0, axBrushBSPNode *leaf = nullptr) {
		build.MergeOrAppendLedge(axVec3(x0, y, 0), axVec3(x1, y, 0), leaf ? leaf : &second);
	};
	build.MergeOrAppendLedge(axVec3(0, 0, 0), axVec3(64, 0, 0), &first);
	// Starts where the first ledge ends, so that ledge grows to 96 and keeps its own node,
	// although this edge brings another.
	edge(64, 96);
	ASSERT_EQ(build.Ledges().Num(), 1);
	EXPECT_EQ(build.Ledges()[0].node, &first);
	edge(128, 192);
	edge(256, 320);
	// Overlapping the first, and beside it but off its line.
	edge(90, 100);
	// The x range lies within the first ledge, so the distance of 0.5 from its line alone makes
	// this a ledge of its own, the fourth beside those starting at 0, 128 and 256.
	edge(0, 64, 0.5f);
	ASSERT_EQ(build.Ledges().Num(), 4);
	// Between the first two: they become one, the third stays.
	edge(96, 128);
	ASSERT_EQ(build.Ledges().Num(), 3);
	// The joined ledge stays in slot 0 and the later ones move down, which puts the ledge from 256
	// at 1. Its two ends are accepted in either order.
	const axLedge &joined = build.Ledges()[0];
	EXPECT_TRUE(joined.start.Compare(axVec3(0, 0, 0)) || joined.end.Compare(axVec3(0, 0, 0)));
	EXPECT_TRUE(joined.start.Compare(axVec3(192, 0, 0)) || joined.end.Compare(axVec3(192, 0, 0)));
	EXPECT_TRUE(build.Ledges()[1].start.Compare(axVec3(256, 0, 0)));
}

TEST_F(AasLedgeTest, TheLookupFindsEveryLedgeAnEdgeMayJoin) {
	// Ledges along random lines, grown by points near their lines and
	// joined by edges; every ledge the join test takes is a candidate.
	std::mt19937 random(7);
	// The seed fixes the engine's numbers, but the standard leaves the distribution's algorithm to
	// the library, so the ledges may differ between platforms.
	std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
	std::uniform_real_distribution<float> near(-0.12f, 0.12f);
	axLedgeLookup lookup;
	std::vector<axLedge> ledges;
	for (int i = 0; i < 300; i++) {
		const axVec3 s(coordinate(random), coordinate(random), coordinate(random) * 0.01f);
		axVec3 dir(coordinate(random), coordinate(random), 0);
		dir.Normalize();
		ledges.push_back(axLedge(s, s + dir * 64.0f, down, nullptr));
		lookup.Append(ledges.back());
		// Adds i % 4 points, 100 apart, past the end at 64: lengths of about 64, 164, 264 and 364.
		// The lookup learns of the new extent through Grew, which takes the ledge's index in the
		// order of Append, the same order the candidates are compared in below.
		for (int k = 1; k <= i % 4; k++) {
			ledges.back().AddPoint(s + dir * (64.0f + 100.0f * k) + axVec3(near(random), near(random), near(random)));
			lookup.Grew(static_cast<int>(ledges.size()) - 1, ledges.back());
		}
	}
	std::vector<int> candidates;
	int taken = 0;
	for (size_t i = 0; i < ledges.size(); i++) {
		const axLedge &ledge = ledges[i];
		axVec3 dir = ledge.end - ledge.start;
		const float length = dir.Normalize();
		// The second point is 30 further on. At -0.08 of a ledge of 64 the first lies about 5
		// before the start and the second about 25 inside, so the second alone can take the ledge;
		// at 1.05 and 1.5 both lie past the end.
		for (const float t : {-0.08f, 0.0f, 0.5f, 1.0f, 1.05f, 1.5f}) {
			const axVec3 p1 = ledge.start + dir * (t * length) + axVec3(near(random), near(random), 0);
			const axVec3 p2 = p1 + dir * 30.0f;
			lookup.Candidates(p1, p2, candidates);
			for (size_t j = 0; j < ledges.size(); j++) {
				const axLedge &other = ledges[j];
				// The join rule written out: both points near planes 0 and 1, and at least one
				// between the ends. The random offsets reach 0.12 on two axes, so an edge may miss
				// even the ledge it was made from.
				const bool takes = std::fabs(other.planes[0].Distance(p1)) <= 0.1f &&
								   std::fabs(other.planes[0].Distance(p2)) <= 0.1f &&
								   std::fabs(other.planes[1].Distance(p1)) <= 0.1f &&
								   std::fabs(other.planes[1].Distance(p2)) <= 0.1f &&
								   (other.PointBetweenEnds(p1) || other.PointBetweenEnds(p2));
				if (takes) {
					taken++;
					// Checked one way: a candidate that the rule turns down is allowed, a missing
					// one fails.
					EXPECT_NE(std::find(candidates.begin(), candidates.end(), static_cast<int>(j)), candidates.end())
						<< i << " " << j;
				}
			}
		}
	}
	// Keeps the test from passing with few or no pairs that meet the rule.
	EXPECT_GT(taken, 500);
}

TEST_F(AasLedgeTest, OnlyDropsDeeperThanAStepMakeLedges) {
	struct dropCase_t {
		float height;
		const char *ledges;
	};
	// A drop of exactly the step height makes no ledge, one unit more makes one. The text for 19
	// ends before the subdivisions, whose number is left open.
	const dropCase_t cases[] = {
		{18, "[Ledge Subdivision]\n\r     0 ledges\n\r     0 subdivisions\n"},
		{19, "[Ledge Subdivision]\n\r     1 ledges\n"},
	};
	for (const dropCase_t &c : cases) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(256, 256, 256)), 16, AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(128, 0, 0), axVec3(256, 256, c.height)), AAS_WALL);
		WriteLevel(world, "64 128 0", "maps/drop");
		common->Clear();
		axAASBuild drop;
		settings.fileExtension = "aas48";
		settings.playerFlood = true;
		ASSERT_TRUE(drop.Build("maps/drop", &settings));
		EXPECT_TRUE(Printed(c.ledges)) << c.height << common->printed;
		int ledgeAreas = 0;
		// Area 0 is the dummy, so counting starts at 1.
		for (int i = 1; i < drop.GetFile()->areas.Num(); i++) {
			ledgeAreas += (drop.GetFile()->areas[i].flags & AREA_LEDGE) != 0;
		}
		EXPECT_EQ(ledgeAreas > 0, c.height > 18) << c.height;
	}
}

} // namespace
