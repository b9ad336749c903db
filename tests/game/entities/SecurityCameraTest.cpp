// The security camera: its sweep, sighting players, the alarm and spotlight.
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/GameLocal.h"
#include "game/entities/Light.h"
#include "game/entities/SecurityCamera.h"
#include "tests/game/entities/moveable/MoveableTest.h"

namespace {

// A camera of the box model at (10, 0, 64) looking along +x, in the second
// of two areas; a player stands where each test puts it.
class SecurityCameraTest : public axMoveableTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/cameratest.def",
			"entityDef test_camera { \"spawnclass\" \"axSecurityCamera\" \"model\" \"models/test/box.obj\" }\n");
		axMoveableTest::SetUp();
		LayOutTwoAreas();
	}
	void TearDown() override {
		gameLocal.numClients = 0;
		axMoveableTest::TearDown();
	}
	axSecurityCamera *Camera(std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", "test_camera");
		dict.Set("name", "cam");
		dict.Set("origin", "10 0 64");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axSecurityCamera *>(ent);
	}
	axPlayer *PlayerAt(const axVec3 &origin) {
		axPlayer *player = PlayerBody(0);
		gameLocal.numClients = 1;
		player->GetPhysics()->SetOrigin(origin);
		return player;
	}
	// Runs the camera's frames and events up to the time.
	static void Until(axSecurityCamera *camera, int time) {
		while (gameLocal.time < time) {
			gameLocal.previousTime = gameLocal.time;
			gameLocal.time += 16;
			camera->Think();
			ServiceEvents();
		}
	}
	static float Yaw(const axEntity *ent) { return ent->GetPhysics()->GetAxis().ToAngles().yaw; }
};

TEST_F(SecurityCameraTest, TheSweepTurnsTowardLowerYawUnlessTheAngleIsNegative) {
	for (const char *angle : {"90", "-90"}) {
		axSecurityCamera *camera = Camera({{"sweepAngle", angle}, {"sweepSpeed", "1"}});
		EXPECT_EQ(camera->SweepsReversed(), angle[0] == '-');
		const int start = gameLocal.time;
		Until(camera, start + 512);
		const float yaw = Yaw(camera);
		EXPECT_NEAR(std::fabs(yaw), 90.0f * 512.0f / 1000.0f, 1.0f) << angle;
		EXPECT_EQ(yaw < 0.0f, angle[0] != '-') << angle;
		delete camera;
	}
}

TEST_F(SecurityCameraTest, ACameraWithoutHealthNeverLooksButItsSweepEventsGoOn) {
	PlayerAt(axVec3(100, 0, 64));
	axSecurityCamera *camera = Camera({{"health", "0"}, {"sweepSpeed", "0.5"}, {"sightTime", "0.1"}});
	EXPECT_FALSE(camera->flags.takedamage);
	const int start = gameLocal.time;
	Until(camera, start + 16);
	EXPECT_FALSE(camera->thinkFlags & THINK_RUN);
	Until(camera, start + 600);
	EXPECT_EQ(Yaw(camera), 0.0f) << "it never turns";
	EXPECT_EQ(camera->GetAlertState(), CAMERA_SWEEPING) << "nor sees the player";
	Until(camera, start + 1100);
	EXPECT_TRUE(camera->IsSweeping()) << "the pause and the reverse sweep came and went";
}

TEST_F(SecurityCameraTest, APlayerAtExactlyTheScanDistanceIsSeenAndANotargetOneNever) {
	const struct {
		float x;
		bool notarget;
		bool seen;
	} cases[] = {{210.0f, false, true}, {210.5f, false, false}, {100.0f, true, false}};
	axSecurityCamera *camera = Camera({{"scanDist", "200"}});
	for (const auto &c : cases) {
		axPlayer *player = PlayerAt(axVec3(c.x, 0, 64));
		player->flags.notarget = c.notarget;
		EXPECT_EQ(camera->PlayerInView(), c.seen) << c.x << " " << c.notarget;
		delete player;
	}
	// Behind the camera, outside the view cone.
	PlayerAt(axVec3(-50, 0, 64));
	EXPECT_FALSE(camera->PlayerInView());
}

// A player in an area the camera cannot see into is not looked for, even
// straight ahead within reach.
TEST_F(SecurityCameraTest, APlayerOutsideTheCamerasPvsIsNeverSeen) {
	for (const bool portal : {true, false}) {
		renderWorld.areas = {{axBounds(axVec3(-256, -256, 0), axVec3(99.999f, 256, 256))},
			{axBounds(axVec3(100, -256, 0), axVec3(256, 256, 256))}};
		renderWorld.portals.clear();
		if (portal) {
			renderWorld.portals = {{{0, 1}, 0}};
		}
		gameLocal.pvs.Shutdown();
		gameLocal.pvs.Init();
		axSecurityCamera *camera = Camera();
		axPlayer *player = PlayerAt(axVec3(150, 0, 64));
		player->UpdateVisuals();
		player->Present();
		EXPECT_EQ(camera->PlayerInView(), portal) << portal;
		delete player;
		delete camera;
	}
}

TEST_F(SecurityCameraTest, AShortSightingResumesTheSweepAndALongOneRaisesTheAlarm) {
	axTestEntity *alarm = SpawnTest("alarm");
	axSecurityCamera *camera =
		Camera({{"sweepSpeed", "2"}, {"sightTime", "1"}, {"sightResume", "0.5"}, {"target", "alarm"}});
	axPlayer *player = PlayerAt(axVec3(-100, 0, 64));
	const int start = gameLocal.time;
	Until(camera, start + 496);
	const float stopped = Yaw(camera);
	player->GetPhysics()->SetOrigin(axVec3(100, 0, 64));
	Until(camera, start + 512);
	EXPECT_EQ(camera->GetAlertState(), CAMERA_SPOTTED);
	EXPECT_FALSE(camera->IsSweeping());
	Until(camera, start + 1008);
	player->GetPhysics()->SetOrigin(axVec3(-100, 0, 64));
	Until(camera, start + 1024);
	EXPECT_EQ(camera->GetAlertState(), CAMERA_LOST_SIGHT);
	Until(camera, start + 1504);
	EXPECT_EQ(camera->GetAlertState(), CAMERA_LOST_SIGHT);
	Until(camera, start + 1536);
	EXPECT_EQ(camera->GetAlertState(), CAMERA_SWEEPING);
	EXPECT_NEAR(Yaw(camera), stopped, 2.0f) << "on from where it stopped";
	EXPECT_TRUE(alarm->log.empty());
	// Seen for the whole sight time: the alarm goes off once.
	player->GetPhysics()->SetOrigin(axVec3(100, 0, 64));
	Until(camera, start + 1552);
	ASSERT_EQ(camera->GetAlertState(), CAMERA_SPOTTED);
	Until(camera, start + 2560);
	EXPECT_EQ(camera->GetAlertState(), CAMERA_ALARMED);
	EXPECT_EQ(alarm->log.size(), 1u);
	EXPECT_EQ(camera->renderEntity.shaderParms[7], static_cast<float>(CAMERA_ALARMED));
}

TEST_F(SecurityCameraTest, SpawnNeedsACollisionModelAndTheSpotlightFollowsTheCamera) {
	EXPECT_EQ(SpawnError({{"classname", "test_camera"}, {"name", "blind"}, {"model", ""}}),
		"axSecurityCamera 'blind': cannot load collision model ");
	// The refusal dropped the room; the camera stands in a new one.
	StartAgain();
	axSecurityCamera *camera = Camera({{"spotLight", "1"}});
	EXPECT_EQ(camera->spawnArgs.GetString("cameraTarget"), std::string("cam"));
	ServiceEvents();
	axEntity *spot = nullptr;
	for (axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axLight::Type)) {
			spot = ent;
		}
	}
	ASSERT_NE(spot, nullptr);
	EXPECT_EQ(spot->GetBindMaster(), camera);
	EXPECT_EQ(spot->spawnArgs.GetString("light_target"), std::string("200 0 0"));
}

// The spotlight's cone ends where the camera looks, scanDist ahead, however
// the camera was turned when it came and as it sweeps on.
TEST_F(SecurityCameraTest, TheSpotlightLightsWhereTheCameraLooks) {
	for (const char *angle : {"0", "90", "-135"}) {
		axSecurityCamera *camera = Camera({{"spotLight", "1"}, {"angle", angle}, {"sweepSpeed", "1"}});
		ServiceEvents();
		const axLight *spot = nullptr;
		for (axEntity *ent : gameLocal.entities) {
			if (ent && ent->IsType(axLight::Type)) {
				spot = static_cast<const axLight *>(ent);
			}
		}
		ASSERT_NE(spot, nullptr) << angle;
		for (const int time : {0, 512}) {
			// Whole frames: the light moves with its master's team, a
			// frame's turn (5 units) behind at most.
			const int end = gameLocal.time + time;
			while (gameLocal.time < end) {
				gameLocalObject.RunFrame(nullptr);
			}
			const renderLight_t &light = spot->GetRenderLight();
			const axVec3 lit = light.origin + light.target * light.axis;
			const axVec3 looked = camera->GetPhysics()->GetOrigin() + camera->GetPhysics()->GetAxis()[0] * 200.0f;
			EXPECT_TRUE(lit.Compare(looked, 6.0f)) << angle << " " << time << ": " << lit.ToString() << " "
												   << looked.ToString();
		}
		EXPECT_NE(Yaw(camera), std::atof(angle)) << "it swept";
		delete camera;
		DeleteEntities();
	}
}

TEST_F(SecurityCameraTest, TheRenderViewLooksAlongTheFacingAxisWithTheScanFov) {
	axSecurityCamera *camera = Camera({{"scanFov", "60"}, {"viewOffset", "0 0 8"}, {"modelAxis", "1"}, {"flipAxis", "1"}});
	const renderView_t *view = camera->GetRenderView();
	EXPECT_EQ(view->fovX, 60.0f);
	EXPECT_EQ(view->fovY, 60.0f);
	EXPECT_EQ(view->viewOrigin, axVec3(10, 0, 72));
	EXPECT_TRUE(view->viewAxis[0].Compare(axVec3(0, -1, 0), 1e-5f)) << view->viewAxis[0].ToString();
}

// The level's spawn presents a screen before any player sees it: it looks
// again each frame, and once a player sees it it shows the camera's view
// until the camera goes.
TEST_F(SecurityCameraTest, AScreenPresentedUnseenShowsTheViewOnceAPlayerSeesIt) {
	axSecurityCamera *camera = Camera();
	axTestEntity *screen = SpawnTest("screen", {{"origin", "100 0 64"}, {"cameraTarget", "cam"}});
	ServiceEvents();
	ASSERT_EQ(screen->cameraTarget, camera);
	screen->Think();
	EXPECT_EQ(screen->renderEntity.remoteView, nullptr) << "no player sees it yet";
	gameLocal.playerPVS = gameLocal.pvs.SetupCurrentPVS(screen->GetPVSAreas(), screen->GetNumPVSAreas());
	screen->Think();
	gameLocal.pvs.FreeCurrentPVS(gameLocal.playerPVS);
	gameLocal.playerPVS.i = -1;
	EXPECT_EQ(screen->renderEntity.remoteView, camera->GetRenderView());
	EXPECT_FALSE(screen->thinkFlags & THINK_VISUALS) << "seen once, it stops looking";
	// The camera removed, the screen keeps no hold on its view.
	delete camera;
	EXPECT_EQ(screen->cameraTarget, nullptr);
	EXPECT_EQ(screen->renderEntity.remoteView, nullptr);
}

TEST_F(SecurityCameraTest, ASweepingCameraSavesAndRestoresToTheSameBytes) {
	axSecurityCamera *camera = Camera({{"sweepSpeed", "2"}});
	Until(camera, gameLocal.time + 320);
	std::string bytes;
	axSecurityCamera *again = RoundTrip(camera, bytes);
	EXPECT_TRUE(again->IsSweeping());
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

} // namespace
