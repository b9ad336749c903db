// How far a sound travels to the listener: through portals, closed doors and area limits.
#include <gtest/gtest.h>

#include "sound/SoundTravel.h"
#include "tests/support/CorridorWorld.h"

namespace {

struct travel_t {
	soundListener_t listener;
	soundLocation_t location;
};

travel_t Locate(axRenderWorld *world, const axVec3 &emitter, const axVec3 &listenerOrigin, float maxDistance) {
	travel_t t = {};
	t.listener.origin = listenerOrigin;
	t.listener.position = listenerOrigin * SOUND_METRES_PER_UNIT;
	t.listener.area = world ? world->PointInArea(listenerOrigin) : 0;
	t.listener.renderWorld = world;
	t.listener.doorDistanceAdd = 150.0f;
	t.location.maxDistance = maxDistance;
	t.location.lastArea = -1;
	LocateEmitterPath(emitter, t.listener, t.location);
	return t;
}

constexpr float M = SOUND_METRES_PER_UNIT;

TEST(SoundTravelTest, SameAreaIsHeardStraightFromTheEmitter) {
	axCorridorWorld world(3);
	const travel_t t = Locate(&world, axVec3(10, 20, 0), axVec3(60, 20, 0), 100.0f);
	// The fast root is within a few tenths of a percent.
	EXPECT_NEAR(t.location.distance, 50.0f * M, 0.003f * 50.0f * M);
	EXPECT_EQ(t.location.distance, t.location.directDistance);
	EXPECT_EQ(t.location.heardFrom, axVec3(10, 20, 0));
	EXPECT_EQ(t.location.lastArea, 0);
}

TEST(SoundTravelTest, PathsBendThroughPortalsAndClosedDoorsAddTheirDistance) {
	struct pathCase_t {
		int blocking;
		float extra;
	} cases[] = { { 0, 0.0f }, { PS_BLOCK_VIEW, 150.0f }, { PS_BLOCK_AIR, 150.0f }, { PS_BLOCK_LOCATION, 0.0f } };
	for (const pathCase_t &c : cases) {
		axCorridorWorld world(2);
		world.Block(0, 1, c.blocking);
		// Off the portal's side: the line to the listener misses it and the
		// crossing is pulled onto the portal's edge at y = 50.
		const travel_t t = Locate(&world, axVec3(50, 200, 0), axVec3(150, 200, 0), 1000.0f);
		const float toPortal = (axVec3(100, 50, 0) - axVec3(50, 200, 0)).Length();
		const float fromPortal = (axVec3(150, 200, 0) - axVec3(100, 50, 0)).Length();
		const float expected = (toPortal + c.extra + fromPortal) * M;
		EXPECT_NEAR(t.location.distance, expected, 0.003f * expected) << c.blocking;
		EXPECT_NEAR(t.location.heardFrom.x, 100.0f, 0.01f);
		EXPECT_NEAR(t.location.heardFrom.y, 50.0f, 0.01f);
		EXPECT_NEAR(t.location.directDistance, 100.0f * M, 0.003f * 100.0f * M);
	}
}

TEST(SoundTravelTest, TenCrossingsAreHeardAndElevenAreNot) {
	axCorridorWorld world(12);
	const travel_t ten = Locate(&world, axVec3(50, 0, 0), axVec3(1050, 0, 0), 1000.0f);
	EXPECT_NEAR(ten.location.distance, 1000.0f * M, 0.003f * 1000.0f * M);
	const travel_t eleven = Locate(&world, axVec3(50, 0, 0), axVec3(1150, 0, 0), 1000.0f);
	EXPECT_GE(eleven.location.distance, 1000.0f);
}

TEST(SoundTravelTest, TheShorterOfTwoPortalsWins) {
	axCorridorWorld world(2);
	// A second opening high above the first; the emitter stands below.
	world.AddPortal(0, 1, 100.0f, 400.0f, 0);
	const travel_t t = Locate(&world, axVec3(50, 0, 400), axVec3(150, 0, 400), 1000.0f);
	EXPECT_NEAR(t.location.heardFrom.z, 400.0f, 0.01f);
	EXPECT_NEAR(t.location.distance, 100.0f * M, 0.003f * 100.0f * M);
}

TEST(SoundTravelTest, OutOfReachListenerOutsideAndNoAreaCases) {
	axCorridorWorld world(2);
	// Beyond the maximum distance: the straight distance, heardFrom untouched.
	travel_t t = Locate(&world, axVec3(50, 0, 0), axVec3(150, 0, 0), 1.0f);
	EXPECT_NEAR(t.location.distance, 100.0f * M, 0.003f * 100.0f * M);
	EXPECT_EQ(t.location.heardFrom, axVec3(0, 0, 0));
	// A listener outside every area keeps the limit, so nothing is heard.
	t = Locate(&world, axVec3(50, 0, 0), axVec3(-50, 0, 0), 100.0f);
	EXPECT_EQ(t.listener.area, -1);
	EXPECT_GE(t.location.distance, 100.0f);
	// No render world: straight.
	t = Locate(nullptr, axVec3(50, 0, 0), axVec3(150, 0, 0), 100.0f);
	EXPECT_EQ(t.location.heardFrom, axVec3(50, 0, 0));
	// No positive maximum distance: never audible.
	t = Locate(&world, axVec3(50, 0, 0), axVec3(60, 0, 0), 0.0f);
	EXPECT_GE(t.location.distance, t.location.maxDistance);
}

}  // namespace
