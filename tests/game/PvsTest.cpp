// The PVS over rows of areas and portals: sight, handles and closed portals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/Pvs.h"
#include "lib/core/Exception.h"
#include "lib/geometry/Winding.h"
#include "tests/support/CorridorWorld.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Areas along x, 100 units each, joined by square portals across x. Each
// area lists its own record of a portal, the winding facing back into it as
// a compiled level's does; the tests choose the portals' heights and sizes.
class PvsWorld : public axAreaRowWorld {
public:
	explicit PvsWorld(int numAreas) : axAreaRowWorld(numAreas) {}

	void Join(int a, int b, float z = 0.0f, float half = 50.0f, int blocking = 0) {
		const float x = 100.0f * static_cast<float>(b > a ? b : a);
		axWinding w;
		w.AddPoint(axVec3(x, -half, z - half));
		w.AddPoint(axVec3(x, -half, z + half));
		w.AddPoint(axVec3(x, half, z + half));
		w.AddPoint(axVec3(x, half, z - half));
		Add(a, b, w, blocking);
		Add(b, a, w, blocking);
	}

private:
	void Add(int from, int into, const axWinding &w, int blocking) {
		AddFacingRecord(from, into, w, axVec3(100.0f * static_cast<float>(from) + 50.0f, 0.0f, 0.0f), blocking);
	}
};

class PvsTest : public testing::Test {
protected:
	void Build(PvsWorld &world) {
		gameLocal.gameRenderWorld = &world;
		common->Clear();
		pvs.Init();
	}
	void TearDown() override {
		pvs.Shutdown();
		gameLocal.gameRenderWorld = nullptr;
	}
	// The areas a handle holds, as digits.
	std::string Areas(pvsHandle_t h) const {
		std::string set;
		for (int i = 0; i < pvs.NumAreas(); i++) {
			if (pvs.InCurrentPVS(h, i)) {
				set += static_cast<char>('0' + i);
			}
		}
		return set;
	}
	std::string Row(int area, axPVSType type = PVS_STATIC_ONLY) {
		const pvsHandle_t h = pvs.SetupCurrentPVS(area, type);
		const std::string set = Areas(h);
		pvs.FreeCurrentPVS(h);
		return set;
	}

	axCommonRecording common;
	axPVS pvs;
};

TEST_F(PvsTest, RowsOfLevelsWithAndWithoutPortals) {
	// Areas and no portals: every area sees every other.
	PvsWorld closed(3);
	Build(closed);
	EXPECT_EQ(pvs.NumPortals(), 0);
	EXPECT_EQ(Row(0), "012");
	EXPECT_NE(common->printed.find("    0 bytes passage memory used to build PVS\n"), std::string::npos);
	EXPECT_NE(common->printed.find("    0 areas visible on average\n"), std::string::npos);
	EXPECT_NE(common->printed.find("    3 areas\n    0 portals\n"), std::string::npos) << common->printed;

	// Two joined areas and a third without portals.
	PvsWorld pair(3);
	pair.Join(0, 1);
	Build(pair);
	EXPECT_EQ(pvs.NumPortals(), 2);
	EXPECT_EQ(Row(0), "01");
	EXPECT_EQ(Row(1), "01");
	EXPECT_EQ(Row(2), "2");
	EXPECT_NE(common->printed.find("    1 areas visible on average\n"), std::string::npos) << common->printed;
	EXPECT_NE(common->printed.find("   12 bytes PVS data\n"), std::string::npos);
}

TEST_F(PvsTest, SightStopsWhereNoLineRunsThroughThePortals) {
	// A straight corridor sees end to end; one whose middle portal is raised
	// hides each end from the other, the areas between seeing both.
	PvsWorld straight(4);
	for (int i = 0; i < 3; i++) {
		straight.Join(i, i + 1, 0.0f, 10.0f);
	}
	Build(straight);
	EXPECT_EQ(Row(0), "0123");
	EXPECT_EQ(Row(3), "0123");

	PvsWorld bent(4);
	bent.Join(0, 1, 0.0f, 10.0f);
	bent.Join(1, 2, 100.0f, 10.0f);
	bent.Join(2, 3, 0.0f, 10.0f);
	Build(bent);
	EXPECT_EQ(Row(0), "012");
	EXPECT_EQ(Row(1), "0123");
	EXPECT_EQ(Row(2), "0123");
	EXPECT_EQ(Row(3), "123");
	EXPECT_TRUE(pvs.AreaSees(1, 3));
	EXPECT_FALSE(pvs.AreaSees(0, 3));
}

TEST_F(PvsTest, ClosedPortalsCutTheConnectedForms) {
	// 0 - 1 - 2 in a row, and 2 - 3 around a corner that the row of 0 lacks.
	PvsWorld world(4);
	world.Join(0, 1, 0.0f, 10.0f);
	world.Join(1, 2, 100.0f, 10.0f);
	world.Join(2, 3, 0.0f, 10.0f);
	Build(world);
	EXPECT_EQ(Row(0, PVS_STATIC_CONNECTED), "012");
	EXPECT_EQ(Row(0, PVS_CONNECTED_ONLY), "0123");
	world.Block(1, 2, PS_BLOCK_VIEW);
	EXPECT_EQ(Row(0, PVS_STATIC_CONNECTED), "01");
	EXPECT_EQ(Row(0, PVS_STATIC_ONLY), "012");
	EXPECT_EQ(Row(0, PVS_CONNECTED_ONLY), "01");
	// A portal closed to sound or air only still lets sight through.
	world.Block(1, 2, PS_BLOCK_AIR);
	EXPECT_EQ(Row(0, PVS_STATIC_CONNECTED), "012");
}

TEST_F(PvsTest, SetupsFromPointsBoundsAndLists) {
	PvsWorld world(4);
	world.Join(0, 1, 0.0f, 10.0f);
	world.Join(1, 2, 100.0f, 10.0f);
	world.Join(2, 3, 0.0f, 10.0f);
	Build(world);
	struct {
		std::vector<int> areas;
		unsigned int key;
		const char *set;
	} cases[] = {
		{{0}, 0, "012"},
		{{0, 3}, 3, "0123"},
		{{}, 0, ""},
		// Entries outside the table add nothing wherever they stand.
		{{-1, 3}, static_cast<unsigned int>(-1) ^ 3u, "123"},
		{{3, 9}, 3u ^ 9u, "123"},
		{{-1}, static_cast<unsigned int>(-1), ""},
		{{4}, 4, ""},
	};
	for (const auto &c : cases) {
		const pvsHandle_t h = pvs.SetupCurrentPVS(c.areas.data(), static_cast<int>(c.areas.size()));
		EXPECT_EQ(h.h, c.key);
		EXPECT_EQ(Areas(h), c.set) << c.areas.size();
		pvs.FreeCurrentPVS(h);
	}
	const pvsHandle_t point = pvs.SetupCurrentPVS(axVec3(350.0f, 0.0f, 0.0f));
	EXPECT_EQ(Areas(point), "123");
	EXPECT_TRUE(pvs.InCurrentPVS(point, axVec3(150.0f, 0.0f, 0.0f)));
	EXPECT_FALSE(pvs.InCurrentPVS(point, axVec3(50.0f, 0.0f, 0.0f)));
	EXPECT_FALSE(pvs.InCurrentPVS(point, axVec3(-50.0f, 0.0f, 0.0f)));
	const pvsHandle_t outside = pvs.SetupCurrentPVS(axVec3(-50.0f, 0.0f, 0.0f));
	EXPECT_EQ(outside.h, static_cast<unsigned int>(-1));
	EXPECT_EQ(Areas(outside), "");
	const pvsHandle_t bounds = pvs.SetupCurrentPVS(axBounds(axVec3(50, 0, 0), axVec3(150, 0, 0)));
	EXPECT_EQ(bounds.h, 1u);
	EXPECT_EQ(Areas(bounds), "0123");
	EXPECT_TRUE(pvs.InCurrentPVS(point, axBounds(axVec3(50, 0, 0), axVec3(150, 0, 0))));
	EXPECT_FALSE(pvs.InCurrentPVS(point, axBounds(axVec3(10, 0, 0), axVec3(20, 0, 0))));
	for (pvsHandle_t h : {point, outside, bounds}) {
		pvs.FreeCurrentPVS(h);
	}
}

TEST_F(PvsTest, HandlesMergeFreeAndRunOut) {
	PvsWorld world(3);
	world.Join(0, 1);
	Build(world);
	const pvsHandle_t a = pvs.SetupCurrentPVS(0);
	const pvsHandle_t b = pvs.SetupCurrentPVS(2);
	const pvsHandle_t ab = pvs.MergeCurrentPVS(a, b);
	EXPECT_EQ(ab.h, 2u);
	EXPECT_EQ(Areas(ab), "012");
	const pvsHandle_t self = pvs.MergeCurrentPVS(b, b);
	EXPECT_EQ(self.h, 0u);
	EXPECT_NE(self.i, b.i);
	EXPECT_EQ(Areas(self), "2");
	pvs.FreeCurrentPVS(ab);
	pvs.FreeCurrentPVS(ab);

	std::vector<pvsHandle_t> taken = {a, b, self};
	while (taken.size() < axPVS::MAX_CURRENT_PVS) {
		taken.push_back(pvs.SetupCurrentPVS(1));
	}
	try {
		pvs.SetupCurrentPVS(1);
		ADD_FAILURE() << "a ninth handle was given";
	} catch (const axException &) {
	}
	ASSERT_FALSE(common->errors.empty());
	EXPECT_EQ(common->errors.back(), "axPVS::AllocCurrentPVS: no free PVS left");
	for (pvsHandle_t h : taken) {
		pvs.FreeCurrentPVS(h);
	}
	// A handle whose slot now holds another key fails the check.
	const pvsHandle_t again = pvs.SetupCurrentPVS(2);
	EXPECT_THROW(pvs.InCurrentPVS(pvsHandle_t{again.i, 7u}, 0), axException);
	EXPECT_EQ(common->errors.back(), "axPVS::InCurrentPVS: invalid handle");
	EXPECT_THROW(pvs.FreeCurrentPVS(pvsHandle_t{8, 0u}), axException);
	EXPECT_EQ(common->errors.back(), "axPVS::FreeCurrentPVS: invalid handle");
	pvs.FreeCurrentPVS(again);
}

TEST_F(PvsTest, AWorldWithoutAreasSeesNothing) {
	PvsWorld none(0);
	Build(none);
	EXPECT_EQ(pvs.NumAreas(), 0);
	const pvsHandle_t h = pvs.SetupCurrentPVS(0);
	const int areas[] = {0, 1};
	const pvsHandle_t list = pvs.SetupCurrentPVS(areas, 2);
	EXPECT_FALSE(pvs.InCurrentPVS(h, 0));
	EXPECT_FALSE(pvs.InCurrentPVS(list, areas, 2));
	const pvsHandle_t merged = pvs.MergeCurrentPVS(h, list);
	EXPECT_FALSE(pvs.InCurrentPVS(merged, 0));
	for (pvsHandle_t handle : {h, list, merged}) {
		pvs.FreeCurrentPVS(handle);
	}
}

TEST_F(PvsTest, TheDataLineCountsKilobytesFrom1024Bytes) {
	// Rows of 12 bytes: 85 of them take 1020 bytes, 86 take 1032.
	PvsWorld small(85);
	Build(small);
	EXPECT_NE(common->printed.find(" 1020 bytes PVS data\n"), std::string::npos) << common->printed;
	PvsWorld big(86);
	Build(big);
	EXPECT_NE(common->printed.find("    1 KB PVS data\n"), std::string::npos) << common->printed;
}

} // namespace
