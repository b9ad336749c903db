// Locations, portal entities and secrets over areas joined by portals.
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/Portal.h"
#include "game/entities/Secret.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

// Three areas along x: A (x < 0), B (0 to 100) and C (100 on), joined by
// the portals A|B (handle 1) and B|C (handle 2).
class PortalTest : public axMoverTest {
protected:
	void SetUp() override {
		axMoverTest::SetUp();
		renderWorld.areas = {{axBounds(axVec3(-256, -256, 0), axVec3(-0.001f, 256, 256))},
			{axBounds(axVec3(0, -256, 0), axVec3(99.999f, 256, 256))},
			{axBounds(axVec3(100, -256, 0), axVec3(256, 256, 256))}};
		renderWorld.portals = {{{0, 1}, 0, axBounds(axVec3(0, -32, 0), axVec3(0, 32, 128))},
			{{1, 2}, 0, axBounds(axVec3(100, -32, 0), axVec3(100, 32, 128))}};
		common->Clear();
	}
	axLocationEntity *Location(const char *entName, const char *origin) {
		return Spawn<axLocationEntity>("info_location", entName, {{"origin", origin}});
	}
	const char *LocationAt(float x) {
		const axLocationEntity *location = gameLocal.LocationForPoint(axVec3(x, 0, 64));
		return location ? location->GetName() : "none";
	}
};

TEST_F(PortalTest, TheFirstLocationOfAConnectedGroupNamesItAndALaterOneWarns) {
	EXPECT_STREQ(LocationAt(50), "none");
	Location("room_a", "-50 0 64");
	Location("room_b", "150 0 64");
	gameLocalObject.SpreadLocations();
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"location entity 'room_b' overlaps 'room_a'"}));
	for (float x : {-50.0f, 50.0f, 150.0f}) {
		EXPECT_STREQ(LocationAt(x), "room_a") << x;
	}
	EXPECT_STREQ(LocationAt(900), "none");

	// A separator on the portal between B and C gives each group its own name.
	common->Clear();
	Spawn<axLocationSeparatorEntity>("info_locationSeparator", "sep", {{"origin", "100 0 64"}});
	EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_LOCATION);
	gameLocalObject.SpreadLocations();
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_STREQ(LocationAt(50), "room_a");
	EXPECT_STREQ(LocationAt(150), "room_b");
}

TEST_F(PortalTest, ALocationInTheVoidOrWithoutAPortalSaysSo) {
	axLocationEntity *lost = Location("lost", "900 0 64");
	gameLocalObject.SpreadLocations();
	EXPECT_NE(common->printed.find("SpreadLocations: location 'lost' is not in a valid area\n"), std::string::npos)
		<< common->printed;
	EXPECT_STREQ(LocationAt(50), "none");
	// An absent "location" takes the name; a present empty one stays empty.
	EXPECT_STREQ(lost->GetLocation(), "lost");
	axLocationEntity *blank = Spawn<axLocationEntity>("info_location", "blank", {{"location", ""}});
	EXPECT_STREQ(blank->GetLocation(), "");
	Spawn<axLocationSeparatorEntity>("info_locationSeparator", "nowhere", {{"origin", "50 0 64"}});
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"LocationSeparator 'nowhere' didn't contact a portal"}));
}

TEST_F(PortalTest, PortalEntitiesSwitchTheirPortal) {
	axFuncPortal *portal = Spawn<axFuncPortal>("func_portal", "fp", {{"origin", "0 0 0"}, {"start_on", "1"}});
	EXPECT_EQ(portal->GetPortal(), 1);
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_ALL);
	portal->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(renderWorld.portals[0].blockingBits, PS_BLOCK_NONE);

	// A vacuum separator seals its portal against air until activated, and
	// an activation only opens it.
	auto *seal = Spawn<axVacuumSeparatorEntity>("info_vacuumSeparator", "seal", {{"origin", "100 0 64"}});
	EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_AIR | PS_BLOCK_LOCATION);
	for (int i = 0; i < 2; i++) {
		seal->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_NONE);
	}

	// The first vacuum entity names the vacuum area; a second one warns.
	gameLocal.vacuumAreaNum = -1;
	Spawn<axVacuumEntity>("info_vacuum", "air", {{"origin", "150 0 64"}});
	Spawn<axVacuumEntity>("info_vacuum", "more", {{"origin", "-50 0 64"}});
	EXPECT_EQ(gameLocal.vacuumAreaNum, 2);
	EXPECT_EQ(common->warnings, (std::vector<std::string>{"axVacuumEntity::Spawn: multiple axVacuumEntity in level"}));
	gameLocal.vacuumAreaNum = -1;
}

TEST_F(PortalTest, AServerTellsItsClientsOfAPortalBeforeItsOwnWorldChanges) {
	axRecordingNetworkSystem network;
	gameLocal.SetPortalState(2, PS_BLOCK_ALL);
	ASSERT_EQ(network.sent.size(), 1u);
	EXPECT_EQ(network.sent[0].to, "all");
	// Message 19 in a byte, the portal in 32 bits, the bits in 3.
	EXPECT_EQ(network.sent[0].bytes, (std::vector<unsigned char>{19, 2, 0, 0, 0, 7}));
	EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_ALL);
	// A client only changes its own world.
	gameLocal.isClient = true;
	gameLocal.SetPortalState(2, PS_BLOCK_NONE);
	gameLocal.isClient = false;
	EXPECT_EQ(network.sent.size(), 1u);
	EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_NONE);
}

TEST_F(PortalTest, FindingASecretMarksEverySecretOfItsNumber) {
	auto *a = Spawn<axSecret>("test_secret", "a", {{"SecretNum", "3"}});
	auto *b = Spawn<axSecret>("test_secret", "b", {{"SecretNum", "3"}});
	auto *c = Spawn<axSecret>("test_secret", "c", {{"SecretNum", "4"}});
	gameLocal.MarkSecretFound(3);
	EXPECT_TRUE(a->IsFound());
	EXPECT_TRUE(b->IsFound());
	EXPECT_FALSE(c->IsFound());
}

}
