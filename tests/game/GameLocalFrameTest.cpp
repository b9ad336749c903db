// A game frame: the clock, the thinking order, the active list and the view.
#include "tests/game/LevelTest.h"

#include <functional>

#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/entities/Camera.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "tests/support/CorridorWorld.h"

// An entity that thinks every frame and then does what its test asks.
class axThinkTestEntity : public axEntity {
	CLASS_PROTOTYPE(axThinkTestEntity);

public:
	void Spawn() { BecomeActive(THINK_RUN); }
	// The base class's Think is not called, so a turn is only the count and the action. Nothing
	// here touches the entity after the action, which may remove entities from the active list.
	void Think() override {
		thinks++;
		if (action) {
			action(this);
		}
	}

	int thinks = 0;
	std::function<void(axThinkTestEntity *)> action;
};

CLASS_DECLARATION(axEntity, axThinkTestEntity)
END_CLASS

namespace {

const std::string WORLD = MapEntity("\"classname\" \"worldspawn\"");
const std::string START =
	MapEntity("\"classname\" \"info_player_start\" \"origin\" \"64 256 0\" \"angle\" \"90\"");

class GameLocalFrameTest : public axLevelTest {
protected:
	// The name matters: the tests find and remove these entities by it, and ActiveOrder prints it.
	axThinkTestEntity *Thinker(const char *name) {
		axDict args;
		args.Set("name", name);
		return static_cast<axThinkTestEntity *>(gameLocal.SpawnEntityType(axThinkTestEntity::Type, &args));
	}
	// The names of the active entities in their order.
	static std::string ActiveOrder() {
		std::string order;
		for (const axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
			order += std::string(order.empty() ? "" : " ") + ent->GetName();
		}
		return order;
	}
};

TEST_F(GameLocalFrameTest, FramesAdvanceTheClockUnlessTimeStops) {
	Start(WORLD + START);
	game->SpawnPlayer(0);
	// A frame lasts 16 ms, so 100 frames end at 1600 with the previous one at 1584.
	for (int i = 0; i < 100; i++) {
		game->RunFrame(nullptr);
	}
	EXPECT_EQ(gameLocal.time, 1600);
	EXPECT_EQ(gameLocal.previousTime, 1584);
	EXPECT_EQ(gameLocal.framenum, 100);
	const axGameFrameResult result = game->RunFrame(nullptr);
	EXPECT_EQ(result.health, 100);
	EXPECT_FALSE(result.runAgain);

	axThinkTestEntity *thinker = Thinker("thinker");
	// The frame under g_stopTime runs, but the clock stays at the 1616 of the frame before it and
	// no entity gets its turn.
	g_stopTime.SetBool(true);
	game->RunFrame(nullptr);
	g_stopTime.SetBool(false);
	EXPECT_EQ(gameLocal.time, 1616);
	EXPECT_EQ(thinker->thinks, 0);
	game->RunFrame(nullptr);
	EXPECT_EQ(gameLocal.time, 1632);
	EXPECT_EQ(thinker->thinks, 1);

	// No gravity would leave falling things without a direction.
	g_gravity.SetFloat(0.0f);
	// The frame itself writes 1 back into the setting, and the gravity vector follows it.
	game->RunFrame(nullptr);
	EXPECT_EQ(g_gravity.GetFloat(), 1.0f);
	EXPECT_EQ(gameLocal.GetGravity(), axVec3(0.0f, 0.0f, -1.0f));
}

TEST_F(GameLocalFrameTest, TheCombatLevelFollowsTheLastDamageAndHit) {
	Start(WORLD + START);
	game->SpawnPlayer(0);
	// 700 frames bring the clock to 11200 ms, so even a hit 10000 ms ago has a time above 0, which
	// stands for never.
	for (int i = 0; i < 700; i++) {
		game->RunFrame(nullptr);
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	// Milliseconds before the coming frame's time; 0 for never.
	const struct {
		int damagedAgo, hitAgo, combat;
	} cases[] = {{0, 0, 0}, {2000, 0, 10}, {10000, 0, 0}, {9999, 0, 49}, {0, 3000, 15}, {2000, 1000, 15},
		{10000, 2000, 10}};
	// Damage and hit each add 50 * ago / 10000 while less than 10000 ms old, and nothing after
	// that. So 2000 and 1000 ms give 10 + 5 = 15, and 9999 ms gives 49.995, cut to 49.
	for (const auto &c : cases) {
		// The frame moves the clock on before it works out the level, so the ages count from the
		// coming time and not from the present one.
		const int next = gameLocal.time + USERCMD_MSEC;
		player->lastDamageTime = c.damagedAgo ? next - c.damagedAgo : 0;
		player->lastHitTime = c.hitAgo ? next - c.hitAgo : 0;
		EXPECT_EQ(game->RunFrame(nullptr).combat, c.combat) << c.damagedAgo << " " << c.hitAgo;
	}
}

TEST_F(GameLocalFrameTest, TeamMastersThinkFirstAndRemovalsDuringThinksAreSafe) {
	Start(WORLD + START);
	game->SpawnPlayer(0);
	// The level's entities present themselves once, then rest.
	game->RunFrame(nullptr);
	axThinkTestEntity *a = Thinker("a");
	axThinkTestEntity *b = Thinker("b");
	axThinkTestEntity *c = Thinker("c");
	axThinkTestEntity *d = Thinker("d");
	// The player thinks every frame; its weapon, which the player presents,
	// waits in the list behind it.
	EXPECT_EQ(ActiveOrder(), "player1 player1_weapon a b c d");
	// Binding b makes d the master of a team. The sort moves d to the front and leaves the others
	// in their order.
	b->Bind(d, false);
	gameLocal.sortTeamMasters = true;
	gameLocalObject.SortActiveEntityList();
	EXPECT_EQ(ActiveOrder(), "d player1 player1_weapon a b c");

	// One entity removes the entity after it, another removes itself through
	// the command: the loop goes on to the right one, the removal waits.
	a->action = [](axThinkTestEntity *) { delete gameLocal.FindEntity("b"); };
	c->action = [](axThinkTestEntity *) { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "remove c"); };
	game->RunFrame(nullptr);
	EXPECT_EQ(gameLocal.FindEntity("b"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("c"), nullptr);
	EXPECT_EQ(d->thinks, 1);
	EXPECT_EQ(a->thinks, 1);
	EXPECT_EQ(ActiveOrder(), "d player1 player1_weapon a");
	// The actions are still set: a now finds no b, and deleting a null pointer does nothing. Two
	// turns each for a and d make 4.
	game->RunFrame(nullptr);
	EXPECT_EQ(a->thinks + d->thinks, 4);
}

TEST_F(GameLocalFrameTest, TheActiveListOfALevelOfItsWorld) {
	Start(WORLD);
	// The world is active until it has presented itself once; without this frame the list would
	// not be empty.
	game->RunFrame(nullptr);
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "listActiveEntities");
	EXPECT_EQ(common->printed, " Num  EntityDef            Class                Name\n" + std::string(68, '-') +
								   "\n...0 active entities\n");
}

TEST_F(GameLocalFrameTest, TheFieldOfViewWidensToTheScreen) {
	// The engine's configuration is global, so it is kept here and put back at the end of the
	// test.
	const axGLConfig engine = glConfig;
	const struct {
		int aspect;
		int width, height;
		float fovX, fovY;
	} cases[] = {
		{0, 0, 0, 90.0f, 73.74f},
		{1, 0, 0, 106.26f, 73.74f},
		{2, 0, 0, 100.39f, 73.74f},
		{-1, 1280, 1024, 90.0f, 77.32f},
		{-1, 1920, 1080, 106.26f, 73.74f},
		{-1, 0, 1024, 90.0f, 73.74f},
	};
	// The 90 degrees are meant for a 4:3 screen, where the height gets 2 * atan(3/4) = 73.74. A
	// wider screen keeps that height and widens: 16:9 gives 2 * atan(3/4 * 16/9) = 106.26. The
	// narrower 1280 by 1024 keeps the 90 and grows in height to 2 * atan(4/5) = 77.32. Aspect -1
	// takes the window's size, and a width of 0 falls back to 4:3.
	for (const auto &c : cases) {
		r_aspectRatio.SetInteger(c.aspect);
		glConfig.windowWidth = c.width;
		glConfig.windowHeight = c.height;
		float fovX, fovY;
		gameLocal.CalcFov(90.0f, fovX, fovY);
		EXPECT_NEAR(fovX, c.fovX, 0.01f) << c.aspect << " " << c.width;
		EXPECT_NEAR(fovY, c.fovY, 0.01f) << c.aspect << " " << c.width;
	}
	r_aspectRatio.SetInteger(0);
	float fovX, fovY;
	EXPECT_THROW(gameLocal.CalcFov(0.0f, fovX, fovY), axException);
	glConfig = engine;
}

TEST_F(GameLocalFrameTest, TheViewIsTheStartsOrTheCamerasWhileTheLivingPlayerWatches) {
	Start(WORLD + START +
		  MapEntity("\"classname\" \"func_cameraview\" \"name\" \"cam\" \"origin\" \"10 20 30\" \"cinematic_remove\" \"0\"") +
		  MapEntity("\"classname\" \"func_static\" \"name\" \"extra\" \"cinematic_remove\" \"1\""));
	game->SpawnPlayer(0);
	axPlayer *player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->health, 100);
	const renderView_t *view = player->GetRenderView();
	// The player stands 5 units above its start, its eyes above that.
	const axVec3 eyes(64.0f, 256.0f, 5.0f + pm_normalviewheight.GetFloat());
	EXPECT_EQ(view->viewOrigin, eyes);
	EXPECT_NEAR(view->viewAxis[0].y, 1.0f, 1e-5f);
	axCamera *cam = static_cast<axCamera *>(gameLocal.FindEntity("cam"));
	RunUntil(32);

	const struct {
		int health;
		bool watches;
	} cases[] = {{0, false}, {100, true}};
	// The dead player comes first, since a camera set for him is ignored; the living one leaves
	// the camera set for the checks below.
	for (const auto &c : cases) {
		player->health = c.health;
		gameLocal.SetCamera(cam);
		EXPECT_EQ(gameLocal.inCinematic, c.watches) << c.health;
		EXPECT_EQ(gameLocal.GetCamera(), c.watches ? cam : nullptr) << c.health;
	}
	// The player's next frame looks through the camera.
	player->ComputeRenderView();
	EXPECT_EQ(player->GetRenderView()->viewOrigin, axVec3(10.0f, 20.0f, 30.0f));
	EXPECT_EQ(gameLocalObject.cinematicSkipTime, gameLocal.time + 2000);
	// What the cinematic removes goes at the next event service.
	axEvent::ServiceEvents();
	// The camera has cinematic_remove 0 and stays, as the scripts below still need to find it.
	EXPECT_EQ(gameLocal.FindEntity("extra"), nullptr);
	// The skip is taken at once, although the clock still stands before cinematicSkipTime.
	EXPECT_EQ(game->HandleESC(nullptr), ESC_IGNORE);
	EXPECT_TRUE(gameLocal.skipCinematic);

	gameLocal.SetCamera(nullptr);
	EXPECT_FALSE(gameLocal.inCinematic);
	EXPECT_EQ(gameLocalObject.cinematicStopTime, gameLocal.time + USERCMD_MSEC);
	player->ComputeRenderView();
	EXPECT_EQ(player->GetRenderView()->viewOrigin, eyes);
	EXPECT_EQ(game->HandleESC(nullptr), ESC_MAIN);

	// Scripts switch to a camera and back; an entity that is no camera is their error.
	const auto script = [](const char *line) {
		axCmdArgs args;
		// The script line goes in as one whole argument behind the command's name.
		args.AppendArg("script");
		args.AppendArg(line);
		cmdSystem->BufferCommandArgs(CMD_EXEC_NOW, args);
	};
	script("sys.setCamera($cam);");
	EXPECT_EQ(gameLocal.GetCamera(), cam);
	script("sys.firstPerson();");
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);
	common->Clear();
	EXPECT_THROW(script("sys.setCamera($player1);"), axException);
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);
	// Reading the last error of an empty list would be undefined, so the test stops here if there
	// is none.
	ASSERT_FALSE(common->errors.empty());
	EXPECT_NE(common->errors.back().find("Entity is not a camera"), std::string::npos) << common->errors.back();
}

TEST_F(GameLocalFrameTest, ThePlayersSetIsSeenFromHisOwnCameraBeforeTheCinematicOne) {
	// The player stands in the first room; the cameras stand in the second and
	// the third. No portal joins the rooms, so each sees only its own.
	Start(WORLD + START +
		  MapEntity("\"classname\" \"func_cameraview\" \"name\" \"own\" \"origin\" \"250 0 0\"") +
		  MapEntity("\"classname\" \"func_cameraview\" \"name\" \"cinematic\" \"origin\" \"150 0 0\" "
					"\"cinematic_remove\" \"0\""));
	game->SpawnPlayer(0);
	axPlayer *player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	axAreaRowWorld rooms(3);
	// The visibility data is built from the render world, so it is shut down and built again after
	// the swap.
	gameLocal.gameRenderWorld = &rooms;
	gameLocal.pvs.Shutdown();
	gameLocal.pvs.Init();
	axCamera *own = static_cast<axCamera *>(gameLocal.FindEntity("own"));
	axCamera *cinematic = static_cast<axCamera *>(gameLocal.FindEntity("cinematic"));
	axEntity *placed[] = {player, own, cinematic};
	for (axEntity *ent : placed) {
		// Areas found before the swap belong to the old world; cleared, they are looked up again
		// in the rooms, where x 64, 150 and 250 fall in areas 0, 1 and 2.
		ent->ClearPVSAreas();
	}
	const struct {
		axCamera *privateCamera;
		axCamera *camera;
		const char *set;
	} cases[] = {
		{nullptr, nullptr, "0"},
		{own, nullptr, "2"},
		{own, cinematic, "2"},
		{nullptr, cinematic, "1"},
	};
	// The private camera wins over the cinematic one, and the player's own place counts only when
	// neither is set.
	for (const auto &c : cases) {
		player->SetPrivateCameraView(c.privateCamera);
		gameLocal.SetCamera(c.camera);
		gameLocalObject.SetupPlayerPVS();
		// The areas seen are written as digits, so "2" means the third room and no other.
		std::string set;
		for (int area = 0; area < 3; area++) {
			if (gameLocal.pvs.InCurrentPVS(gameLocal.playerPVS, area)) {
				set += static_cast<char>('0' + area);
			}
		}
		EXPECT_EQ(set, c.set) << (c.privateCamera != nullptr) << (c.camera != nullptr);
		EXPECT_TRUE(gameLocal.pvs.InCurrentPVS(gameLocal.playerConnectedAreas, c.set[0] - '0'));
		// Each setup takes two visibility sets, which must be given back before the next case sets
		// up its own.
		gameLocalObject.FreePlayerPVS();
	}
	gameLocal.SetCamera(nullptr);
	// The rooms are a local of this test, so the game must let go of them before they are
	// destroyed.
	gameLocal.pvs.Shutdown();
	gameLocal.gameRenderWorld = nullptr;
	gameLocal.pvs.Init();
}

} // namespace
