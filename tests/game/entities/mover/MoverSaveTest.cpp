// A level of moving doors, a car and portals saved and restored.
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/mover/Door.h"
#include "game/entities/mover/Elevator.h"
#include "game/entities/Portal.h"
#include "tests/game/LevelTest.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/ShippedData.h"

namespace {

// A level over a render world of two areas split at x 250: a door team of
// two leaves, the first on the portal between the areas; a portal entity
// on a second portal at x 250, y 200, shut at the start; an elevator
// beyond; a location in each area, kept apart by the two shut portals.
class MoverSaveTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/world.def", ShippedSourceFile("def/world.def"));
		axLevelTest::SetUp();
		Layout();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_location\" \"name\" \"west\" \"origin\" \"100 0 64\"") +
			  MapEntity("\"classname\" \"info_location\" \"name\" \"east\" \"origin\" \"400 0 64\"") +
			  MapEntity("\"classname\" \"func_door\" \"name\" \"left\" \"team\" \"gate\" \"size\" \"16 64 128\" "
						"\"origin\" \"250 0 0\" \"angle\" \"-1\" \"speed\" \"100\" \"no_touch\" \"1\"") +
			  MapEntity("\"classname\" \"func_door\" \"name\" \"right\" \"team\" \"gate\" \"size\" \"16 64 128\" "
						"\"origin\" \"250 -100 0\" \"angle\" \"-1\" \"speed\" \"100\" \"no_touch\" \"1\"") +
			  MapEntity("\"classname\" \"func_portal\" \"name\" \"fp\" \"size\" \"8 8 8\" \"origin\" \"250 200 0\" \"start_on\" \"1\"") +
			  MapEntity("\"classname\" \"func_elevator\" \"name\" \"car\" \"size\" \"32 32 8\" \"origin\" \"400 0 0\" "
						"\"floorPos_1\" \"400 0 0\" \"floorPos_2\" \"400 0 200\" \"move_time\" \"2\""));
	}
	void Layout() {
		world.areas = {{axBounds(axVec3(-512, -512, 0), axVec3(249.999f, 512, 512))},
			{axBounds(axVec3(250, -512, 0), axVec3(512, 512, 512))}};
		world.portals = {{{0, 1}, 0, axBounds(axVec3(250, -32, 0), axVec3(250, 32, 128))},
			{{0, 1}, 0, axBounds(axVec3(250, 190, 0), axVec3(250, 210, 64))}};
	}
	void Start(const std::string &entities) {
		fs.AddFile("maps/test.map", "Version 2\n" + entities);
		game->InitFromNewMap("maps/test.map", &world, nullptr, false, false, 0);
	}
	bool LoadInto(const std::string &bytes) {
		axMemoryFile load("test.save", bytes);
		return game->InitFromSaveGame("maps/test.map", &world, nullptr, &load);
	}
	static axEntity *Find(const char *entName) { return gameLocal.FindEntity(entName); }
	// What the level shows, as numbers: the time, the movers' heights and
	// states, the portals' bits and the location of each area.
	std::vector<float> State() {
		std::vector<float> state = {static_cast<float>(gameLocal.time)};
		for (const char *entName : {"left", "right", "car"}) {
			state.push_back(Find(entName)->GetPhysics()->GetOrigin().z);
		}
		for (const char *entName : {"left", "right"}) {
			state.push_back(static_cast<float>(static_cast<axDoor *>(Find(entName))->GetMoverState()));
		}
		const auto *car = static_cast<axElevator *>(Find("car"));
		state.push_back(static_cast<float>(car->GetCurrentFloor()));
		for (const auto &p : world.portals) {
			state.push_back(static_cast<float>(p.blockingBits));
		}
		for (float x : {100.0f, 400.0f}) {
			const axLocationEntity *location = gameLocal.LocationForPoint(axVec3(x, 0, 64));
			state.push_back(location ? static_cast<float>(location->entityNumber) : -1.0f);
		}
		return state;
	}

	axRecordingRenderWorld world;
};

TEST_F(MoverSaveTest, ARestoredLevelGoesOnWithItsMovingDoorsTheCarAndEveryPortal) {
	EXPECT_EQ(world.portals[0].blockingBits, PS_BLOCK_ALL);
	EXPECT_NE(gameLocal.LocationForPoint(axVec3(100, 0, 64)), gameLocal.LocationForPoint(axVec3(400, 0, 64)));
	RunUntil(100);
	Find("right")->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	Find("fp")->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	Find("car")->ProcessEvent(&EV_GotoFloor, 2);
	RunUntil(800);
	const std::vector<float> saved = State();
	// Between its positions, the team open on its portal; the car on its way.
	EXPECT_EQ(saved[4], static_cast<float>(BINARY_1TO2));
	EXPECT_EQ(saved[5], static_cast<float>(BINARY_1TO2));
	EXPECT_GT(saved[3], 0.0f);
	EXPECT_LT(saved[3], 200.0f);
	EXPECT_EQ(saved[7], PS_BLOCK_NONE);
	EXPECT_EQ(saved[8], PS_BLOCK_NONE);
	const std::string bytes = Save();
	RunUntil(2400);
	const std::vector<float> ran = State();
	EXPECT_EQ(ran[3], 200.0f);

	// The render world forgets; the restore sets every portal again.
	for (auto &p : world.portals) {
		p.blockingBits = 5;
	}
	ASSERT_TRUE(LoadInto(bytes));
	EXPECT_EQ(State(), saved);
	RunUntil(2400);
	EXPECT_EQ(State(), ran);
}

// Restores of single records forged to carry what no save holds.
class MoverRestoreTest : public axEntityTest {
protected:
	template <class T> static std::string Refusal(T &obj, const std::string &bytes) {
		axMemoryFile file("test.sav", bytes);
		axRestoreGame restore(&file);
		restore.ReadBuildNumber();
		try {
			obj.Restore(&restore);
		} catch (const axException &err) {
			return err.GetError();
		}
		return "";
	}
};

TEST_F(MoverRestoreTest, OutOfRangeStatesCountsPortalsAndAreasAreRefused) {
	axMover_Binary mover;
	EXPECT_EQ(Refusal(mover, ForgedSave([](axSaveGame &save) {
		save.WriteVec3(axVec3(0, 0, 0));
		save.WriteVec3(axVec3(0, 0, 0));
		save.WriteInt(4);
	})),
		"axMover_Binary::Restore: mover state 4");
	// Each refusal drops the room: the next case has a new one.
	StartAgain();

	for (int count : {-1, 1000000}) {
		axElevator car;
		EXPECT_EQ(Refusal(car, ForgedSave([&](axSaveGame &save) {
			save.WriteInt(ELEVATOR_READY);
			save.WriteInt(count);
		})),
			"axElevator::Restore: floors: invalid count " + std::to_string(count));
		StartAgain();
	}

	renderWorld.portals = {{{0, 1}, 0}, {{0, 1}, 0}};
	axFuncPortal portal;
	EXPECT_EQ(Refusal(portal, ForgedSave([](axSaveGame &save) {
		save.WriteInt(3);
		save.WriteBool(true);
	})),
		"axFuncPortal::Restore: portal 3 of 2");
	StartAgain();
	renderWorld.portals = {{{0, 1}, 0}, {{0, 1}, 0}};
	axFuncPortal fine;
	EXPECT_EQ(Refusal(fine, ForgedSave([](axSaveGame &save) {
		save.WriteInt(2);
		save.WriteBool(true);
	})),
		"");
	EXPECT_EQ(renderWorld.portals[1].blockingBits, PS_BLOCK_ALL);

	LayOutTwoAreas();
	struct axLocations {
		void Restore(axRestoreGame *savefile) { gameLocalObject.RestoreLocations(*savefile); }
	} locations;
	EXPECT_EQ(Refusal(locations, ForgedSave([](axSaveGame &save) { save.WriteInt(3); })),
		"axGameLocal::InitFromSaveGame: number of areas in map differs from save game.");
}

}
