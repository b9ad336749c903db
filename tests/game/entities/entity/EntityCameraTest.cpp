// Cameras: animated frames, cuts, passes, fixed cameras and cinematics.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/script/ScriptValues.h"
#include "tests/support/Md5CameraWriter.h"

namespace {

// Frames along x, 10 units apart, looking down x with a 90 degree view.
axMd5CameraDesc Track(int frames, int frameRate, std::vector<int> cuts = {}) {
	axMd5CameraDesc desc;
	desc.frameRate = frameRate;
	desc.cuts = cuts;
	for (int i = 0; i < frames; i++) {
		axMd5CameraDesc::frame_t f = {};
		f.pos[0] = 10.0f * static_cast<float>(i);
		f.fov = 90.0f;
		desc.frames.push_back(f);
	}
	return desc;
}

class EntityCameraTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		// The views keep the 4:3 shape whatever the screen.
		r_aspectRatio.SetInteger(0);
		// Cinematics play only while a living player watches.
		SpawnArgs({{"classname", "info_player_start"}});
		SpawnArgs({{"classname", "player_vornmarine"}, {"spawn_entnum", "0"}, {"name", "player1"}});
		gameLocal.numClients = 1;
		// The start activates its targets at the first frame; the saves of
		// the cameras alone hold no event for the start or the player.
		axEvent::ServiceEvents();
	}
	void TearDown() override {
		r_aspectRatio.SetInteger(-1);
		axEntityTest::TearDown();
	}

	// A camera of the file written from the description, with the keys.
	axCameraAnim *Camera(const char *name, const axMd5CameraDesc &desc,
		std::initializer_list<std::pair<const char *, const char *>> keys = {}) {
		const std::string path = std::string("cameras/") + name + ".md5camera";
		decls.AddFile(path, WriteMd5Camera(desc));
		axDict dict;
		dict.Set("classname", "func_cameraanim");
		dict.Set("name", name);
		dict.Set("anim", "take");
		dict.Set("anim take", path.c_str());
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<axCameraAnim *>(ent);
	}
	// The view's x a time after the start.
	float ViewX(axCamera *camera, int start, int elapsed) {
		gameLocal.time = start + elapsed;
		renderView_t view = {};
		camera->GetViewParms(&view);
		return view.viewOrigin.x;
	}
	// The error of a camera spawned on the file; a refused spawn leaves its
	// entity, so each is named anew.
	std::string LoadError(const axMd5CameraDesc &desc) {
		const std::string name = "bad" + std::to_string(++refused);
		const std::string path = "cameras/" + name;
		decls.AddFile(path + ".md5camera", WriteMd5Camera(desc));
		return SpawnError({{"classname", "func_cameraanim"}, {"name", name.c_str()}, {"anim", "take"},
			{"anim take", path.c_str()}});
	}

	int refused = 0;
};

TEST_F(EntityCameraTest, FramesAreBlendedAtTheirRateAndNeverAcrossACut) {
	struct Case {
		int frameRate;
		std::vector<int> cuts;
		int elapsed;
		float x;
	} cases[] = {
		{24, {}, 0, 0.0f},
		{24, {}, 125, 30.0f},
		{24, {}, 100, 24.0f},  // frame 2 and 0.4 of the way to 3
		{60, {}, 16, 10.0f},
		{60, {}, 31, 10.0f},   // a tic's frame, never blended
		{60, {}, 32, 20.0f},
		{24, {3}, 104, 24.96f},
		{24, {3}, 125, 40.0f}, // frame 3 is the file's fourth entry
		{24, {3}, 146, 45.04f},
	};
	int n = 0;
	for (const Case &c : cases) {
		const std::string name = "cam" + std::to_string(n++);
		axCameraAnim *camera = Camera(name.c_str(), Track(10, c.frameRate, c.cuts));
		camera->Start();
		const int start = gameLocal.time;
		EXPECT_NEAR(ViewX(camera, start, c.elapsed), c.x, 1e-3f) << c.frameRate << " fps at " << c.elapsed;
		camera->Stop();
		gameLocal.time = start;
	}

	// The two entries of a cut's moment are never blended.
	axCameraAnim *cut = Camera("cut", Track(10, 24, {3}));
	cut->Start();
	const int start = gameLocal.time;
	for (int elapsed = 0; elapsed < 300; elapsed++) {
		const float x = ViewX(cut, start, elapsed);
		EXPECT_FALSE(x > 30.0f && x < 40.0f) << elapsed << ": " << x;
	}
}

TEST_F(EntityCameraTest, PassesEndByCycleAndFireTheTargets) {
	// Ten frames at 24 fps: the last is reached at 375 ms, a pass is 416 ms.
	struct Case {
		const char *cycle;
		int endsAt;
	} cases[] = {{"", 375}, {"0", 375}, {"1", 375}, {"3", 375 + 2 * 416}, {"-1", -1}};
	SpawnTest("after");
	int n = 0;
	for (const Case &c : cases) {
		const std::string name = "loop" + std::to_string(n++);
		axCameraAnim *camera = Camera(name.c_str(), Track(10, 24), {{"cycle", c.cycle}, {"target", "after"}});
		camera->FindTargets();
		axTestEntity *after = static_cast<axTestEntity *>(gameLocal.FindEntity("after"));
		after->log.clear();
		camera->Start();
		const int start = gameLocal.time;
		int endedAt = -1;
		for (int elapsed = 0; elapsed < 20000 && endedAt < 0; elapsed++) {
			ViewX(camera, start, elapsed);
			if (gameLocal.GetCamera() != camera) {
				endedAt = elapsed;
			}
		}
		EXPECT_EQ(endedAt, c.endsAt) << "cycle " << c.cycle;
		EXPECT_EQ(after->log, c.endsAt < 0 ? std::vector<std::string>{} : std::vector<std::string>{"activated by none"})
			<< "cycle " << c.cycle;
		camera->Stop();
		gameLocal.time = start;
	}
}

TEST_F(EntityCameraTest, ALoopOfNoTimeEndsAndLongRunsKeepTheirFrame) {
	// Two frames at 3000 fps: a pass of no whole millisecond ends the loop.
	axCameraAnim *quick = Camera("quick", Track(2, 3000), {{"cycle", "-1"}});
	quick->Start();
	int start = gameLocal.time;
	EXPECT_EQ(ViewX(quick, start, 1), 10.0f);
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);

	// 36 minutes at 1000 fps go beyond 32 bits of frames x milliseconds.
	axCameraAnim *fast = Camera("fast", Track(1000, 1000), {{"cycle", "-1"}});
	fast->Start();
	start = gameLocal.time;
	EXPECT_EQ(ViewX(fast, start, 36 * 60 * 1000 + 500), 5000.0f);
	EXPECT_EQ(gameLocal.GetCamera(), fast);
}

TEST_F(EntityCameraTest, AStoppedCameraHandsTheViewToTheOneItStarts) {
	axCameraAnim *first = Camera("first", Track(10, 24), {{"target", "second"}});
	axMd5CameraDesc far = Track(10, 24);
	for (axMd5CameraDesc::frame_t &f : far.frames) {
		f.pos[0] += 1000.0f;
	}
	// The second starts the first again at its end: each end hands over once.
	axCameraAnim *second = Camera("second", far, {{"target", "first"}});
	first->FindTargets();
	second->FindTargets();
	first->Start();
	const int start = gameLocal.time;
	EXPECT_EQ(ViewX(first, start, 400), 1000.0f);
	EXPECT_EQ(gameLocal.GetCamera(), second);
	EXPECT_EQ(ViewX(second, start + 400, 400), 0.0f);
	EXPECT_EQ(gameLocal.GetCamera(), first);
}

TEST_F(EntityCameraTest, OneScriptWaitsForTheActiveCamera) {
	Compile("float a, b, c;\n"
			"void waitA() { a = 1; sys.waitFor($cam); a = 2; }\n"
			"void waitB() { b = 1; sys.waitFor($cam); b = 2; }\n"
			"void waitC() { c = 1; sys.waitFor($cam); c = 2; }\n");
	axCameraAnim *camera = Camera("cam", Track(10, 24));
	const auto value = [](const char *name) { return ScriptFloat(gameLocal.program, name); };
	// Not active: no wait.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "waitA"), "");
	EXPECT_EQ(value("a"), 2.0f);
	camera->Start();
	EXPECT_EQ(ScriptRunError(gameLocal.program, "waitB"), "");
	EXPECT_EQ(value("b"), 1.0f);
	// A second thread is not taken while one waits.
	EXPECT_EQ(ScriptRunError(gameLocal.program, "waitC"), "");
	EXPECT_EQ(value("c"), 2.0f);
	camera->Stop();
	axEvent::ServiceEvents();
	EXPECT_EQ(value("b"), 2.0f);
}

TEST_F(EntityCameraTest, AFixedCameraTakesActivateOnlyWithTrigger) {
	axEntity *still = SpawnArgs({{"classname", "func_cameraview"}, {"name", "still"}});
	axEntity *switched = SpawnArgs({{"classname", "func_cameraview"}, {"name", "switched"}, {"trigger", "1"}});
	still->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);
	switched->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(gameLocal.GetCamera(), switched);
	switched->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);
}

// The player's sounds come from the camera whose view is shown, the
// private one before the game's, and from his eyes again without one.
TEST_F(EntityCameraTest, ThePlayersSoundsComeFromTheCameraShown) {
	auto *player = static_cast<axPlayer *>(gameLocal.entities[0]);
	ASSERT_NE(player, nullptr);
	axEntity *cinematic = SpawnArgs({{"classname", "func_cameraview"}, {"name", "cinematic"}, {"origin", "-50 20 30"}});
	auto *own = static_cast<axCamera *>(
		SpawnArgs({{"classname", "func_cameraview"}, {"name", "own"}, {"origin", "300 40 64"}, {"angle", "90"}}));
	const auto heard = [player] {
		axVec3 origin;
		axMat3 axis;
		EXPECT_TRUE(player->GetPhysicsToSoundTransform(origin, axis));
		return player->GetPhysics()->GetOrigin() + origin * axis;
	};
	const axVec3 eyes = heard();
	gameLocal.SetCamera(static_cast<axCamera *>(cinematic));
	EXPECT_TRUE(heard().Compare(axVec3(-50.0f, 20.0f, 30.0f), 0.01f)) << heard().ToString();
	player->SetPrivateCameraView(own);
	EXPECT_TRUE(heard().Compare(axVec3(300.0f, 40.0f, 64.0f), 0.01f)) << heard().ToString();
	player->SetPrivateCameraView(nullptr);
	gameLocal.SetCamera(nullptr);
	EXPECT_TRUE(heard().Compare(eyes, 0.01f)) << heard().ToString();
}

TEST_F(EntityCameraTest, TheShippedOrbitAndFilesRefusedOnLoad) {
	axCameraAnim *orbit = Camera("orbit", OrbitCamera());
	EXPECT_EQ(orbit->NumFrames(), 24);
	EXPECT_EQ(orbit->NumCuts(), 1);

	struct Case {
		const char *what;
		axMd5CameraDesc desc;
		const char *error;
	};
	std::vector<Case> cases;
	const auto with = [](auto change) {
		axMd5CameraDesc desc = Track(4, 24, {2});
		change(desc);
		return desc;
	};
	cases.push_back({"version", with([](axMd5CameraDesc &d) { d.version = 9; }), "Invalid version 9.  Should be version 10"});
	cases.push_back({"rate", with([](axMd5CameraDesc &d) { d.frameRate = 0; }), "Invalid framerate: 0"});
	cases.push_back({"cuts", with([](axMd5CameraDesc &d) { d.numCuts = 5; }), "Invalid number of camera cuts: 5"});
	cases.push_back({"cut 0", with([](axMd5CameraDesc &d) { d.cuts = {0}; }), "Invalid camera cut"});
	cases.push_back({"cut at end", with([](axMd5CameraDesc &d) { d.cuts = {4}; }), "Invalid camera cut"});
	cases.push_back({"cuts back", with([](axMd5CameraDesc &d) { d.cuts = {2, 1}; }), "Invalid camera cut"});
	cases.push_back({"cut twice", with([](axMd5CameraDesc &d) { d.cuts = {2, 2}; }), "Invalid camera cut"});
	cases.push_back({"frames", with([](axMd5CameraDesc &d) { d.numFrames = 0; }), "Invalid number of frames: 0"});
	cases.push_back({"huge", with([](axMd5CameraDesc &d) { d.numFrames = 100000000; }),
		"Invalid number of frames: 100000000"});
	for (const Case &c : cases) {
		const std::string error = LoadError(c.desc);
		EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
	}
	EXPECT_EQ(SpawnError({{"classname", "func_cameraanim"}, {"name", "none"}}), "Missing 'anim' key on 'none'");
	EXPECT_EQ(SpawnError({{"classname", "func_cameraanim"}, {"name", "lost"}, {"anim", "take"}}),
		"Missing 'anim take' key on 'lost'");
	EXPECT_EQ(SpawnError({{"classname", "func_cameraanim"}, {"name", "gone"}, {"anim", "take"},
				  {"anim take", "cameras/gone"}}),
		"Unable to load 'cameras/gone.md5camera' on 'gone'");
}

// A restored camera reads its file again: what the file now holds plays.
TEST_F(EntityCameraTest, ARestoredCameraPlaysItsFileAsItNowStands) {
	axCameraAnim *camera = Camera("cam", Track(10, 24));
	camera->Start();
	const int start = gameLocal.time;
	EXPECT_EQ(ViewX(camera, start, 125), 30.0f);
	const std::string save = SaveObjects({camera});
	axMd5CameraDesc moved = Track(10, 24);
	for (axMd5CameraDesc::frame_t &f : moved.frames) {
		f.pos[0] += 1000.0f;
	}
	decls.AddFile("cameras/cam.md5camera", WriteMd5Camera(moved));
	const int slot = camera->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	gameLocal.SetCamera(nullptr);
	DeleteEntities();
	gameLocal.spawnIds[slot] = spawnId;
	const std::vector<axClass *> restored = LoadObjects(save);
	ASSERT_EQ(restored.size(), 1u);
	axCameraAnim *again = static_cast<axCameraAnim *>(restored[0]);
	gameLocal.entities[slot] = again;
	EXPECT_EQ(again->NumFrames(), 10);
	EXPECT_EQ(ViewX(again, start, 125), 1030.0f);
}

// While a cinematic is skipped no view is asked for: the camera's own
// think ends its pass.
// A camera started after the player took this frame's view gives that view
// at once; a view of an earlier time is left for the next frame.
TEST_F(EntityCameraTest, StartingRetakesAViewThePlayerTookThisFrame) {
	axCameraAnim *camera = Camera("cam", Track(10, 24), {{"old_origin", "0 0 -500"}});
	axPlayer *player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	for (int age : {1, 0}) {
		camera->Stop();
		player->ComputeRenderView();
		const axVec3 own = player->GetRenderView()->viewOrigin;
		gameLocal.time += age;
		camera->Start();
		const axVec3 seen = player->GetRenderView()->viewOrigin;
		EXPECT_EQ(seen == own, age != 0) << age << ": " << seen.ToString();
		if (!age) {
			EXPECT_TRUE(seen.Compare(axVec3(0, 0, 500), 1e-4f)) << seen.ToString();
		}
	}
}

TEST_F(EntityCameraTest, ASkippedCinematicEndsOnTheCamerasThink) {
	axCameraAnim *camera = Camera("cam", Track(10, 24), {{"cycle", "2"}});
	camera->Start();
	const int start = gameLocal.time;
	gameLocal.skipCinematic = true;
	gameLocal.time = start + 374;
	camera->Think();
	EXPECT_EQ(gameLocal.GetCamera(), camera);
	gameLocal.time = start + 375;
	camera->Think();
	EXPECT_EQ(gameLocal.GetCamera(), camera) << "a second pass follows";
	gameLocal.time = start + 375 + 416;
	camera->Think();
	EXPECT_EQ(gameLocal.GetCamera(), nullptr);
	gameLocal.skipCinematic = false;
}

} // namespace
