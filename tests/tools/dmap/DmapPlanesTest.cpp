// The map compiler's plane table: the order of plane pairs, snapped normals and hash probes.
#include "tests/tools/dmap/DmapTest.h"

namespace {

class DmapPlanesTest : public axDmapTest {};

// Compares exactly, with no tolerance. Negative zero equals zero here, so a negated zero component
// passes.
void ExpectPlane(const axPlane &p, float a, float b, float c, float d) {
	EXPECT_EQ(p.a, a);
	EXPECT_EQ(p.b, b);
	EXPECT_EQ(p.c, c);
	EXPECT_EQ(p.d, d);
}

TEST_F(DmapPlanesTest, NegativeAxialPlaneStoresThePositivePlaneFirst) {
	// Planes are stored as pairs of opposites. For an axial normal the positive one takes the even
	// slot, so the negative plane asked for comes back as 1.
	EXPECT_EQ(FindFloatPlane(axPlane(0, 0, -1, 64)), 1);
	ASSERT_EQ(dmapState.planes.Num(), 2);
	ExpectPlane(dmapState.planes[0], 0, 0, 1, -64);
	ExpectPlane(dmapState.planes[1], 0, 0, -1, 64);
	EXPECT_EQ(FindFloatPlane(axPlane(0, 0, 1, -64)), 0);
	EXPECT_EQ(dmapState.planes.Num(), 2);
}

TEST_F(DmapPlanesTest, OtherPlanesStoreThemselvesFirst) {
	// Not along an axis, so it keeps the first slot as given and its opposite goes into the
	// second.
	const axPlane slanted(0.6f, 0.0f, 0.8f, -10.0f);
	EXPECT_EQ(FindFloatPlane(slanted), 0);
	ExpectPlane(dmapState.planes[1], -0.6f, -0.0f, -0.8f, 10.0f);
	EXPECT_EQ(FindFloatPlane(-slanted), 1);
}

struct snapCase_t {
	axPlane in;
	bool fixed;
	axPlane out;
};

TEST_F(DmapPlanesTest, NormalsSnapOntoTheirAxisAndReportTheFix) {
	// In order: a short axial normal, with -63.996 rounded to -64; a slanted plane left alone; a
	// zero normal, which becomes (0, 0, -1); and a tiny y dropped, while 2.3 is too far from an
	// integer to round.
	const snapCase_t cases[] = {
		{axPlane(0, 0, 0.5f, -63.996f), true, axPlane(0, 0, 1, -64)},
		{axPlane(0.6f, 0, 0.8f, 5.5f), false, axPlane(0.6f, 0, 0.8f, 5.5f)},
		{axPlane(0, 0, 0, 3.5f), true, axPlane(0, 0, -1, 3.5f)},
		{axPlane(1, 0.0001f, 0, 2.3f), true, axPlane(1, 0, 0, 2.3f)},
	};
	for (const snapCase_t &c : cases) {
		// Emptied each time, so that no case can match a plane stored by an earlier one.
		dmapState.Reset();
		bool fixed = false;
		const int n = FindFloatPlane(c.in, &fixed);
		EXPECT_EQ(fixed, c.fixed);
		ExpectPlane(dmapState.planes[n], c.out.a, c.out.b, c.out.c, c.out.d);
	}
}

TEST_F(DmapPlanesTest, NoFixIsNeverCleared) {
	bool fixed = true;
	// The flag is only ever set, never reset, so a caller can gather it over several lookups but
	// must clear it first.
	FindFloatPlane(axPlane(1, 0, 0, 8), &fixed);
	EXPECT_TRUE(fixed);
}

TEST_F(DmapPlanesTest, DistancesWithinTheEpsilonMatch) {
	EXPECT_EQ(FindFloatPlane(axPlane(1, 0, 0, -100)), 0);
	EXPECT_EQ(FindFloatPlane(axPlane(1, 0, 0, -100.005f)), 0);
	// 0.005 off still finds plane 0, while 0.02 off makes a new pair at 2 and 3.
	EXPECT_EQ(FindFloatPlane(axPlane(1, 0, 0, -100.02f)), 2);
	EXPECT_EQ(dmapState.planes.Num(), 4);
}

TEST_F(DmapPlanesTest, NeighbouringHashKeysAreProbed) {
	EXPECT_EQ(FindFloatPlane(axPlane(0, 1, 0, -7.999f)), 0);
	EXPECT_EQ(FindFloatPlane(axPlane(0, 1, 0, -8.0f)), 0);
	EXPECT_EQ(FindFloatPlane(axPlane(0, -1, 0, 8.0f)), 1);
}

TEST_F(DmapPlanesTest, ResetEmptiesThePlanesAndTheFlags) {
	FindFloatPlane(axPlane(1, 0, 0, -1));
	dmapState.verbose = true;
	dmapState.shadowOptLevel = 3;
	dmapState.Reset();
	EXPECT_EQ(dmapState.planes.Num(), 0);
	EXPECT_FALSE(dmapState.verbose);
	EXPECT_EQ(dmapState.shadowOptLevel, 0);
	EXPECT_TRUE(dmapState.drawBounds.IsCleared());
	// Index 0 is handed out again, so the lookup has forgotten the old planes too.
	EXPECT_EQ(FindFloatPlane(axPlane(0, 0, 1, -1)), 0);
}

} // namespace
