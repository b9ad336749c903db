// Portal connections: closed doors, bad areas and portals, and finding a portal.
#include <functional>
#include <string>

#include "lib/core/Exception.h"
#include "tests/renderer/world/WorldTest.h"

// Checks how the blocking bits on a doorway decide whether two areas count as connected, and how
// the world answers area, connection and portal numbers out of range. Each test begins with the
// two-room level freshly loaded, where portal 1 is the only one and joins areas 0 and 1. Tests
// change that portal through SetPortalState and then ask Connected about one kind of connection at
// a time.
class PortalConnectionsTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		ASSERT_EQ("", Load("two", TwoRoomProc()));
	}
	bool Connected(portalConnection_t connection) { return world->AreasAreConnected(0, 1, connection); }
};

TEST_F(PortalConnectionsTest, AClosedDoorSeparatesOnlyTheKindsItBlocks) {
	EXPECT_TRUE(Connected(PS_BLOCK_VIEW));
	world->SetPortalState(1, PS_BLOCK_VIEW);
	EXPECT_EQ(PS_BLOCK_VIEW, world->GetPortalState(1));
	EXPECT_FALSE(Connected(PS_BLOCK_VIEW));
	EXPECT_TRUE(Connected(PS_BLOCK_LOCATION));
	EXPECT_TRUE(Connected(PS_BLOCK_AIR));
	world->SetPortalState(1, PS_BLOCK_VIEW | PS_BLOCK_LOCATION);
	EXPECT_FALSE(Connected(PS_BLOCK_LOCATION));
	EXPECT_TRUE(Connected(PS_BLOCK_AIR));

	// The same bits again change no stamp.
	const int counter = world->connectionCounter;
	world->SetPortalState(1, PS_BLOCK_VIEW | PS_BLOCK_LOCATION);
	EXPECT_EQ(counter, world->connectionCounter);

	// Higher bits are kept, never flooded.
	world->SetPortalState(1, 8);
	EXPECT_EQ(8, world->GetPortalState(1));
	EXPECT_TRUE(Connected(PS_BLOCK_VIEW));
	EXPECT_TRUE(Connected(PS_BLOCK_LOCATION));

	// A load opens every portal.
	world->SetPortalState(1, PS_BLOCK_ALL);
	ASSERT_EQ("", Load("two", TwoRoomProc(), 2));
	EXPECT_EQ(0, world->GetPortalState(1));
	EXPECT_TRUE(Connected(PS_BLOCK_VIEW));
}

TEST_F(PortalConnectionsTest, BadAreasConnectionsAndPortals) {
	// A negative area answers false before the other arguments are judged: area 5 and connection 3
	// would raise errors beside valid areas.
	EXPECT_FALSE(world->AreasAreConnected(-1, 5, PS_BLOCK_VIEW));
	EXPECT_FALSE(world->AreasAreConnected(0, -1, static_cast<portalConnection_t>(3)));
	EXPECT_EQ("axRenderWorldLocal::AreAreasConnected: bad parms: 0, 2",
		ErrorOf([&] { world->AreasAreConnected(0, 2, PS_BLOCK_VIEW); }));
	// A connection must be a single flooded bit: 0 has none, 3 has two and 8 lies above them.
	for (const int connection : {0, 3, 8}) {
		EXPECT_EQ("axRenderWorldLocal::AreasAreConnected: bad connection number: " + std::to_string(connection) + "\n",
			ErrorOf([&] { world->AreasAreConnected(0, 1, static_cast<portalConnection_t>(connection)); }));
	}
	// Number 0 means no portal, as FindPortal returns it, so setting it is ignored and reading it
	// gives 0.
	world->SetPortalState(0, PS_BLOCK_VIEW);
	EXPECT_EQ(0, world->GetPortalState(0));
	EXPECT_EQ("SetPortalState: bad portal number 2", ErrorOf([&] { world->SetPortalState(2, 1); }));
	EXPECT_EQ("SetPortalState: bad portal number -1", ErrorOf([&] { world->SetPortalState(-1, 1); }));
	EXPECT_EQ("GetPortalState: bad portal number 2", ErrorOf([&] { world->GetPortalState(2); }));
}

TEST_F(PortalConnectionsTest, FindPortalTakesTheFirstTouchingPolygon) {
	EXPECT_EQ(1, world->FindPortal(axBounds(axVec3(-8, -8, 0), axVec3(8, 8, 8))));
	// Touching counts.
	EXPECT_EQ(1, world->FindPortal(axBounds(axVec3(0, 32, 128), axVec3(8, 40, 140))));
	// The box begins at x = 1, clear of the doorway's plane at x = 0.
	EXPECT_EQ(0, world->FindPortal(axBounds(axVec3(1, -8, 0), axVec3(8, 8, 8))));
	EXPECT_EQ(1, world->NumPortals());
}
