// The elevator: trips between floors, its doors and panels, blocking.
#include <cstring>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/mover/Door.h"
#include "game/entities/mover/Elevator.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/text/Lexer.h"
#include "tests/game/entities/mover/MoverTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// A shaft of two floors 128 apart: the car, a door on each floor and the
// car's inner door, all sliding up; a panel that shows the floor.
class ElevatorTest : public axMoverTest {
protected:
	void Build(std::initializer_list<std::pair<const char *, const char *>> carArgs = {}) {
		panel = SpawnTest("panel");
		panel->renderEntity.gui[0] = &gui;
		const auto door = [&](const char *doorName, const char *origin) {
			return Spawn<axDoor>("func_door", doorName,
				{{"size", "64 8 64"}, {"origin", origin}, {"angle", "-1"}, {"no_touch", "1"}, {"speed", "200"}});
		};
		floor1 = door("door1", "0 40 8");
		floor2 = door("door2", "0 40 136");
		inner = door("inner", "0 -40 8");
		axDict args;
		args.Set("classname", "func_elevator");
		args.Set("name", "car");
		args.Set("size", "64 64 8");
		args.Set("floorPos_1", "0 0 0");
		args.Set("floorPos_2", "0 0 128");
		args.Set("floorDoor_1", "door1");
		args.Set("floorDoor_2", "door2");
		args.Set("innerdoor", "inner");
		args.Set("statusGui", "panel");
		for (const auto &kv : carArgs) {
			args.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &ent));
		car = static_cast<axElevator *>(ent);
		ServiceEvents();
	}
	// Frames until the condition holds; false when it does not by the time.
	template <class F> bool RunUntilTrue(F condition, int until) {
		while (!condition()) {
			if (gameLocal.time >= until) {
				return false;
			}
			gameLocalObject.RunFrame(nullptr);
		}
		return true;
	}
	// The car at floor 1 with its doors open, as its first thinks leave it.
	void Arrive(std::initializer_list<std::pair<const char *, const char *>> carArgs = {}) {
		Build(carArgs);
		ASSERT_TRUE(RunUntilTrue([&] { return floor1->GetMoverState() == BINARY_POS2; }, 1000));
	}
	std::string Floor() const { return gui.GetStateString("floor", "?"); }

	axStateGui gui;
	axTestEntity *panel = nullptr;
	axDoor *floor1 = nullptr;
	axDoor *floor2 = nullptr;
	axDoor *inner = nullptr;
	axElevator *car = nullptr;
};

TEST_F(ElevatorTest, ALevelScriptSendsTheCarUpOnceEveryDoorIsShut) {
	Compile("void goUp() { sys.getEntity(\"car\").gotoFloor(2); }\n");
	Arrive();
	EXPECT_EQ(car->GetCurrentFloor(), 1);
	EXPECT_EQ(Floor(), "1");
	EXPECT_EQ(inner->GetBindMaster(), car);
	ASSERT_EQ(ScriptRunError(gameLocal.program, "goUp"), "");
	// The open inner door holds the trip back, asking again every half
	// second, until its own wait has shut it; the car has not moved.
	gameLocalObject.RunFrame(nullptr);
	EXPECT_EQ(car->GetState(), ELEVATOR_READY);
	ASSERT_TRUE(RunUntilTrue([&] { return car->GetState() == ELEVATOR_DOORS_CLOSING; }, 6000));
	EXPECT_EQ(inner->GetMoverState(), BINARY_POS1);
	EXPECT_NE(floor1->GetMoverState(), BINARY_POS2);
	EXPECT_FALSE(floor1->IsEnabled());
	EXPECT_FLOAT_EQ(Z(car), 0.0f);
	gameLocalObject.RunFrame(nullptr);
	EXPECT_EQ(car->GetCurrentFloor(), 2);
	EXPECT_EQ(Floor(), "");
	ASSERT_TRUE(RunUntilTrue([&] { return Z(car) == 128.0f; }, 12000));
	gameLocalObject.RunFrame(nullptr);
	EXPECT_EQ(Floor(), "2");
	EXPECT_EQ(floor2->GetMoverState(), BINARY_1TO2);
	EXPECT_EQ(inner->GetMoverState(), BINARY_1TO2);
	EXPECT_EQ(floor1->GetMoverState(), BINARY_POS1);
	// The inner door rode up with the car.
	EXPECT_NEAR(Z(inner), 136.0f, 8.0f);
}

TEST_F(ElevatorTest, FloorsWithoutAnEntryAreNoTrip) {
	Arrive();
	car->ProcessEvent(&EV_GotoFloor, 5);
	EXPECT_EQ(car->GetState(), ELEVATOR_READY);
	EXPECT_EQ(floor1->GetMoverState(), BINARY_POS2);
	EXPECT_TRUE(floor1->IsEnabled());
	// Nor from a panel or an activation.
	const char text[] = "changefloor 7";
	axLexer src;
	src.LoadMemory(text, static_cast<int>(sizeof(text) - 1), "gui");
	EXPECT_TRUE(car->HandleSingleGuiCommand(panel, &src));
	car->spawnArgs.Set("trigger", "1");
	car->spawnArgs.Set("triggerFloor", "3");
	car->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(gameLocal.time + 1000);
	EXPECT_EQ(car->GetState(), ELEVATOR_READY);
	EXPECT_EQ(car->GetPendingFloor(), 1);
}

TEST_F(ElevatorTest, APanelForTheCurrentFloorReopensItsDoorsAndTouchesComeEveryTwoSeconds) {
	Arrive({{"floorPos_3", "0 0 256"}});
	ASSERT_TRUE(RunUntilTrue([&] { return floor1->GetMoverState() == BINARY_POS1; }, 8000));
	const auto command = [&](const char *text) {
		axLexer src;
		src.LoadMemory(text, static_cast<int>(std::strlen(text)), "gui");
		return car->HandleSingleGuiCommand(panel, &src);
	};
	EXPECT_FALSE(command("changefloor"));
	EXPECT_FALSE(command("other 1"));
	// A ";" ends the command: the car takes it and does nothing.
	{
		const char text[] = "; changefloor 2";
		axLexer src;
		src.LoadMemory(text, static_cast<int>(sizeof(text) - 1), "gui");
		EXPECT_FALSE(car->HandleSingleGuiCommand(panel, &src));
		axToken next;
		ASSERT_TRUE(src.ReadToken(&next));
		EXPECT_STREQ(next.Text(), "changefloor");
	}
	EXPECT_TRUE(command("ChangeFloor 1"));
	EXPECT_EQ(floor1->GetMoverState(), BINARY_1TO2);
	EXPECT_EQ(inner->GetMoverState(), BINARY_1TO2);
	EXPECT_EQ(car->GetState(), ELEVATOR_READY);

	// A player's touch asks for the trigger floor a quarter second later;
	// one within two seconds of it is not taken.
	car->spawnArgs.Set("trigger", "1");
	car->spawnArgs.Set("triggerFloor", "2");
	axPlayer *player = PlayerBody(1);
	axTraceResult trace = {};
	car->ProcessEvent(&EV_Touch, static_cast<axEntity *>(player), &trace);
	const int touched = gameLocal.time;
	car->spawnArgs.Set("triggerFloor", "3");
	gameLocalObject.RunFrame(nullptr);
	car->ProcessEvent(&EV_Touch, static_cast<axEntity *>(player), &trace);
	ASSERT_TRUE(RunUntilTrue([&] { return car->GetPendingFloor() == 2; }, touched + 6000));
	EXPECT_FALSE(RunUntilTrue([&] { return car->GetPendingFloor() == 3; }, touched + 12000));
}

TEST_F(ElevatorTest, ABlockedCarGoesBackToTheFloorItCameFrom) {
	Arrive({{"damage", "3"}});
	car->ProcessEvent(&EV_GotoFloor, 2);
	ASSERT_TRUE(RunUntilTrue([&] { return Z(car) > 40.0f; }, 12000));
	axTestEntity *blocker = SpawnTest("blocker");
	// What it runs into is crushed, and the mover debugging names it.
	g_debugMover.SetBool(true);
	car->ProcessEvent(&EV_PartBlocked, static_cast<axEntity *>(blocker));
	g_debugMover.SetBool(false);
	EXPECT_EQ(blocker->damageScales, (std::vector<float>{3.0f}));
	EXPECT_NE(common->printed.find("'car' blocked by 'blocker'\n"), std::string::npos) << common->printed;
	car->ProcessEvent(&EV_TeamBlocked, static_cast<axEntity *>(car), static_cast<axEntity *>(blocker));
	EXPECT_EQ(car->GetPendingFloor(), 1);
	ASSERT_TRUE(RunUntilTrue([&] { return Z(car) == 0.0f && car->GetCurrentFloor() == 1; }, 16000));
	ASSERT_TRUE(RunUntilTrue([&] { return floor1->GetMoverState() == BINARY_1TO2; }, 17000));
	EXPECT_EQ(Floor(), "1");
}

TEST_F(ElevatorTest, ReturnTimeAndPauseOnFloor) {
	const struct {
		const char *returnTime, *pauseOnFloor;
		bool returns;
		int openDelay;
	} cases[] = {
		// "returnTime" 0 never brings the car back.
		{"0", "-1", false, 0},
		{"2", "-1", true, 0},
		{"0", "2", false, 1008},
	};
	for (const auto &c : cases) {
		Build({{"returnTime", c.returnTime}, {"returnFloor", "1"}, {"pauseOnFloor", c.pauseOnFloor},
			{"pauseTime", "1"}});
		ASSERT_TRUE(RunUntilTrue([&] { return floor1->GetMoverState() == BINARY_POS2; }, gameLocal.time + 1000));
		car->ProcessEvent(&EV_GotoFloor, 2);
		ASSERT_TRUE(RunUntilTrue([&] { return Z(car) == 128.0f; }, gameLocal.time + 12000));
		const int arrived = gameLocal.time;
		ASSERT_TRUE(RunUntilTrue([&] { return floor2->GetMoverState() == BINARY_1TO2; }, arrived + 2000));
		EXPECT_NEAR(gameLocal.time - arrived, c.openDelay, 32) << c.pauseOnFloor;
		const bool back = RunUntilTrue([&] { return car->GetCurrentFloor() == 1; }, gameLocal.time + 12000);
		EXPECT_EQ(back, c.returns) << c.returnTime;
		DeleteEntities();
	}
}

}
