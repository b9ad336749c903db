// The test model commands: their modes, saves and the model they show.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimBlend.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/TestModel.h"
#include "game/entities/player/Player.h"
#include "lib/core/Exception.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/LevelTest.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/support/QuietSession.h"

namespace {

// A level with the player looking along +y from (64 256 0) and an animated
// figure "walker"; the figure has walk (25 frames, 1 s), run (16, 625 ms)
// and still (1 frame).
class TestModelTest : public axLevelTest {
protected:
	// The figure's files and the session go in before axLevelTest::SetUp, the model manager before
	// Start, which spawns the walker with its model, and the player last, because the test model
	// commands place the model by the player's view.
	void SetUp() override {
		fs.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
		// The same mesh with the joint at TJ_ORIGIN renamed, so that a lookup of "origin" by name
		// fails on it; the box test needs such a model.
		axMd5Desc rootless = TestMesh();
		rootless.joints[TJ_ORIGIN].name = "root";
		fs.AddFile("models/test/rootless.md5mesh", WriteMd5Mesh(rootless));
		// At 24 frames a second 25 frames have 24 steps between them and last 1 s, 16 frames have
		// 15 steps and last 15 / 24 = 0.625 s, and a single frame lasts 0 s; the printed lengths
		// and the run times below count on this.
		fs.AddFile("models/test/walk.md5anim", WriteMd5Anim(TestAnim(25, 24, 63, WavyValue)));
		fs.AddFile("models/test/run.md5anim", WriteMd5Anim(TestAnim(16, 24, 63, WavyValue)));
		fs.AddFile("models/test/still.md5anim", WriteMd5Anim(TestAnim(1, 24, 63, WavyValue)));
		// Animations are numbered from 1 in the order they are declared, so walk is 1, run is 2
		// and still is 3; nextAnim, the completion list and the AnimNum checks depend on that
		// order.
		fs.AddFile("def/figure.def", "model figure { mesh " FIGURE_MESH " anim walk models/test/walk.md5anim\n"
									 " anim run models/test/run.md5anim anim still models/test/still.md5anim }\n"
									 "entityDef animated_figure { \"spawnclass\" \"axAnimatedEntity\" }\n"
									 "entityDef boxed_figure { \"model\" \"figure\" \"size\" \"20 10 60\" }\n"
									 "entityDef lost_figure { \"model\" \"models/test/lost.md5mesh\" }\n"
									 "model rootless { mesh models/test/rootless.md5mesh offset ( 5 0 0 ) }\n"
									 "entityDef rootless_figure { \"model\" \"rootless\" \"size\" \"20 10 60\" }\n"
									 "model called { mesh " FIGURE_MESH " anim walk models/test/walk.md5anim {\n"
									 " frame 2 object_call no_such_call\n } }\n"
									 "entityDef headed_figure { \"model\" \"figure\" \"def_head\" \"figure\" "
									 "\"head_joint\" \"head\" }\n"
									 "entityDef misheaded_figure { \"model\" \"figure\" \"def_head\" \"figure\" "
									 "\"head_joint\" \"neck_nowhere\" }\n"
									 "entityDef eared_figure { \"model\" \"figure\" \"def_head\" \"figure\" "
									 "\"head_joint\" \"head\" \"copy_joint ear_nowhere\" \"\" }\n");
		savedSession = session;
		// The global points into the fixture from here on, so TearDown has to put the old session
		// back before the fixture is destroyed.
		session = &quietSession;
		axLevelTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  // The player is placed 5 units above its start.
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"64 256 -5\" \"angle\" \"90\"") +
			  MapEntity("\"classname\" \"animated_figure\" \"name\" \"walker\" \"model\" \"figure\" "
						"\"origin\" \"0 128 0\""));
		game->SpawnPlayer(0);
		common->Clear();
	}
	void TearDown() override {
		// As the engine goes: the level, the models, the declarations (which
		// hold the animations), then the game with its animation cache.
		g_testModelAnimate.SetInteger(0);
		developer.SetBool(false);
		game->MapShutdown();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		game->Shutdown();
		session = savedSession;
	}
	// What the command printed.
	std::string Run(const char *text) {
		// Clearing first and executing at once, not at the next buffer run, makes the returned
		// text that of this command alone.
		common->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, text);
		return common->printed;
	}
	static axAnimatedEntity *Walker() { return static_cast<axAnimatedEntity *>(gameLocal.FindEntity("walker")); }
	static int TestModels() {
		int num = 0;
		for (const axEntity *ent : gameLocal.entities) {
			num += ent && ent->IsType(axTestModel::Type);
		}
		return num;
	}
	// The walker's pose and play at the game time, as numbers.
	static std::vector<float> WalkerState() {
		axAnimator *animator = Walker()->GetAnimator();
		EXPECT_TRUE(animator->CreateFrame(gameLocal.time, true));
		axJointMat *joints = nullptr;
		const int num = animator->GetJoints(&joints);
		std::vector<float> state = {static_cast<float>(gameLocal.time), static_cast<float>(num)};
		for (int i = 0; i < num; i++) {
			// A joint matrix is twelve floats. With the time and joint count, three numbers for
			// each of five channels and six for the bounds, the state has 2 + 12 * num + 15 + 6
			// numbers, which the save test compares with no tolerance.
			const float *m = joints[i].ToFloatPtr();
			state.insert(state.end(), m, m + 12);
		}
		for (int channel = 0; channel < 5; channel++) {
			const axAnimBlend *blend = animator->CurrentAnim(channel);
			state.insert(state.end(), {static_cast<float>(blend->AnimNum()), static_cast<float>(blend->GetStartTime()),
										  static_cast<float>(blend->FrameNumberAt(gameLocal.time))});
		}
		const axBounds &bounds = Walker()->GetRenderEntity()->bounds;
		state.insert(state.end(), {bounds[0].x, bounds[0].y, bounds[0].z, bounds[1].x, bounds[1].y, bounds[1].z});
		return state;
	}

	axQuietSession quietSession;
	axSession *savedSession = nullptr;
};

// The commands run in table order on one game, and a line's output can depend on the lines before
// it: the first eight find no test model, "testModel figure" adds it, and the final two remove it
// and find nothing to remove. Moving or adding a line can change what later ones print.
TEST_F(TestModelTest, TheCommandsSayWhatTheyDid) {
	// The player at 64 256 0 looks along +y, so a hundred units ahead is 64 356 0, and the model's
	// yaw of -90 is the player's 90 turned by 180 to face it. The animation steps wrap at both
	// ends: still is followed by walk, and walk is preceded by still.
	const struct {
		const char *command;
		// In the frame lines "^7" is a colour code, so "^72/16" shows as 2/16. Mode 3 starts run
		// at frame 1: next gives 2, prev gives 1, prev again wraps to 16 and next wraps back to 1;
		// "testAnim walk" starts again at 1, so the next step shows 2/25.
		const char *printed;
	} cases[] = {
		{"testAnim walk", "No testModel active.\n"},
		{"nextFrame", "No testModel active.\n"},
		{"testParticleStopTime", "No testModel active.\n"},
		{"keepTestModel", "No active testModel.\n"},
		{"testSkin", "No active testModel\n"},
		{"testShaderParm 1 2", "No active testModel\n"},
		{"testModel nothing_here", "Can't register model\n"},
		{"testModel models/test/lost.ma", "Can't register model\n"},
		{"testModel figure", "Added testmodel at origin = '64 356 0',  angles = '0 -90 0'\n"},
		{"testAnim", "usage: testanim <animname>\n"},
		{"testAnim fly", "Animation 'fly' not found.\n"},
		{"testAnim walk", "anim 'walk', 1.000 seconds, 25 frames\n"},
		{"testShaderParm 12 1", "parmNum 12 out of range\n"},
		{"testShaderParm -1 1", "parmNum -1 out of range\n"},
		{"testShaderParm 4", "USAGE: testShaderParm <parmNum> <float | \"time\">\n"},
		{"testShaderParm 4 TIME", ""},
		{"testShaderParm 5 0.25", ""},
		// Frame steps are for the frame-by-frame mode only.
		{"nextFrame", ""},
		{"nextAnim", "anim 'run', 0.625 seconds, 16 frames\n"},
		{"nextAnim", "anim 'still', 0.000 seconds, 1 frames\n"},
		{"nextAnim", "anim 'walk', 1.000 seconds, 25 frames\n"},
		{"prevAnim", "anim 'still', 0.000 seconds, 1 frames\n"},
		{"prevAnim", "anim 'run', 0.625 seconds, 16 frames\n"},
		{"set g_testModelAnimate 3", ""},
		{"nextFrame", "^5 Anim: ^7run\n^5Frame: ^72/16\n\n"},
		{"prevFrame", "^5 Anim: ^7run\n^5Frame: ^71/16\n\n"},
		{"prevFrame", "^5 Anim: ^7run\n^5Frame: ^716/16\n\n"},
		{"nextFrame", "^5 Anim: ^7run\n^5Frame: ^71/16\n\n"},
		{"testAnim walk", "anim 'walk', 1.000 seconds, 25 frames\n"},
		{"nextFrame", "^5 Anim: ^7walk\n^5Frame: ^72/25\n\n"},
		{"testBlend walk run", "usage: testblend <anim1> <anim2> <frames>\n"},
		{"testBlend walk fly 4", "Animation 'fly' not found.\n"},
		{"testBlend fly walk 4", "Animation 'fly' not found.\n"},
		{"testBlend run walk 6", ""},
		{"testSkin", "removing testSkin.\n"},
		{"testModel", "Removing testmodel " FIGURE_MESH "\n"},
		{"testModel", ""},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.command), c.printed) << c.command;
		// Checked inside the loop because the table's last lines remove the model. The stored
		// value is the negated game time in seconds, and the keyword is taken in upper case
		// although the usage text shows it in lower case.
		if (!strcmp(c.command, "testShaderParm 4 TIME")) {
			EXPECT_EQ(gameLocal.testModelEntity->GetRenderEntity()->shaderParms[4], -gameLocal.time * 0.001f);
		}
	}
	EXPECT_EQ(TestModels(), 0);

	// The model stands a hundred units along the view, looking down too.
	gameLocal.GetLocalPlayer()->SetViewAngles(axAngles(90.0f, 90.0f, 0.0f));
	// Pitch 90 is straight down, so the hundred units go into z while x and y stay at 64 256; the
	// model's angles follow the yaw alone.
	EXPECT_EQ(Run("testModel figure"), "Added testmodel at origin = '64 256 -100',  angles = '0 -90 0'\n");
}

TEST_F(TestModelTest, AKeptModelStaysWhenTheNextComes) {
	Run("testModel figure");
	axTestModel *kept = gameLocal.testModelEntity;
	ASSERT_NE(kept, nullptr);
	const std::string printed = Run("keepTestModel");
	EXPECT_EQ(printed.rfind("modelDef ", 0), 0u) << printed;
	EXPECT_EQ(printed.substr(printed.size() - 6), " kept\n");
	EXPECT_EQ(gameLocal.testModelEntity, nullptr);
	// Keeping the model clears testModelEntity, so a bare testModel has nothing to remove and
	// prints nothing.
	EXPECT_EQ(Run("testModel"), "");
	Run("testModel figure");
	EXPECT_NE(gameLocal.testModelEntity, kept);
	EXPECT_EQ(TestModels(), 2);
	// The kept one no longer hears the commands.
	Run("testAnim walk");
	RunUntil(gameLocal.time + 100);
	EXPECT_EQ(kept->GetAnimator()->CurrentAnim(0)->AnimNum(), 0);
	EXPECT_EQ(gameLocal.testModelEntity->GetAnimator()->CurrentAnim(0)->AnimNum(), 1);
}

TEST_F(TestModelTest, TheModesPlayTheAnimationTheirWay) {
	Run("testModel figure");
	axTestModel *model = gameLocal.testModelEntity;
	const axAnimator *animator = model->GetAnimator();
	// A cycle count of -1 repeats without end and 1 plays a single pass. Mode 3 is left out of the
	// table, as it steps frames by command and is tried at the end.
	const struct {
		int mode;
		int cycles;
		bool removeOrigin;
	} cases[] = {{0, 1, false}, {1, -1, true}, {2, -1, false}, {4, 1, false}};
	for (const auto &c : cases) {
		g_testModelAnimate.SetInteger(c.mode);
		Run("testAnim run");
		RunUntil(gameLocal.time + 32);
		// CurrentAnim is not const, while the pointer is; the cast is allowed because the animator
		// itself, the model's own, is not a const object.
		const axAnimBlend *blend = const_cast<axAnimator *>(animator)->CurrentAnim(0);
		EXPECT_EQ(blend->AnimNum(), 2) << c.mode;
		EXPECT_EQ(blend->CycleCount(), c.cycles) << c.mode;
		EXPECT_EQ(animator->GetRemoveOriginOffset(), c.removeOrigin) << c.mode;
	}
	// Mode 0 plays the pass again once it has run its length.
	g_testModelAnimate.SetInteger(0);
	Run("testAnim run");
	RunUntil(gameLocal.time + 32);
	const int start = const_cast<axAnimator *>(animator)->CurrentAnim(0)->GetStartTime();
	// Run lasts 625 ms, so 700 ms after its start the first pass is over and a second must have
	// begun, with a later start time.
	RunUntil(start + 700);
	EXPECT_GT(const_cast<axAnimator *>(animator)->CurrentAnim(0)->GetStartTime(), start);
	// Frame by frame shows the frame stepped to, from the first.
	g_testModelAnimate.SetInteger(3);
	Run("testAnim run");
	Run("nextFrame");
	Run("nextFrame");
	RunUntil(gameLocal.time + 32);
	EXPECT_EQ(const_cast<axAnimator *>(animator)->CurrentAnim(0)->FrameNumberAt(gameLocal.time), 3);
}

TEST_F(TestModelTest, AWholeGameSaveRestoresTheAnimationsAndDropsTheTestModel) {
	axAnimator *animator = Walker()->GetAnimator();
	// Three kinds of state go into the save: a cycle on channel 0, a single pass on channel 2 that
	// starts 100 ms later and blends in over 200 ms, and a joint set by hand. The pass lasts 625
	// ms, so it is not over when the game is saved at 448.
	animator->CycleAnim(0, animator->GetAnimByName("walk"), gameLocal.time, 0);
	animator->PlayAnim(2, animator->GetAnimByName("run"), gameLocal.time + 100, 200);
	animator->SetJointPos(TJ_HEAD, JMK_SET_LOCAL, axVec3(1.0f, 2.0f, 3.0f));
	RunUntil(400);
	Run("testModel figure");
	Run("testAnim run");
	RunUntil(448);
	const std::vector<float> saved = WalkerState();
	const std::string bytes = Save();
	RunUntil(1000);
	const std::vector<float> ran = WalkerState();
	common->Clear();
	ASSERT_TRUE(Load(bytes));
	EXPECT_NE(common->printed.find("Removing testmodel " FIGURE_MESH "\n"), std::string::npos);
	EXPECT_EQ(gameLocal.testModelEntity, nullptr);
	EXPECT_EQ(TestModels(), 0);
	// The state begins with the game time, so this also demands that the clock is back at the
	// moment of the save.
	EXPECT_EQ(WalkerState(), saved);
	// Still animating, as it was when saved.
	EXPECT_TRUE(Walker()->thinkFlags & THINK_ANIMATE);
	RunUntil(1000);
	// Going on from the save has to give the same numbers as the run without a break, which fails
	// if a start time, a blend or the set joint was lost.
	EXPECT_EQ(WalkerState(), ran);
	// A save of the restored game holds no test model either.
	ASSERT_TRUE(Load(Save()));
	EXPECT_EQ(TestModels(), 0);
}

// A test model with a head leaves nothing of either in a restored game, and
// a save of that game holds neither.
TEST_F(TestModelTest, ARestoreDropsTheTestModelsHeadWithIt) {
	auto entities = [] {
		int num = 0;
		for (const axEntity *ent : gameLocal.entities) {
			num += ent != nullptr;
		}
		return num;
	};
	RunUntil(100);
	const int before = entities();
	Run("testModel headed_figure");
	RunUntil(200);
	ASSERT_EQ(TestModels(), 1);
	// Two more: the test model's body and its head, which is an entity of its own.
	ASSERT_EQ(entities(), before + 2);
	ASSERT_TRUE(Load(Save()));
	EXPECT_EQ(TestModels(), 0);
	EXPECT_EQ(entities(), before);
	RunUntil(300);
	EXPECT_EQ(entities(), before);
	const std::string again = Save();
	ASSERT_TRUE(Load(again));
	EXPECT_EQ(entities(), before);
}

// A head the definition cannot join to the body is told of: the figure is
// shown without it, or without the joint it was to copy.
TEST_F(TestModelTest, AHeadThatCannotBeJoinedIsToldOf) {
	const struct {
		const char *command;
		const char *line;
	} cases[] = {
		{"testModel misheaded_figure", "Joint 'neck_nowhere' not found for 'head_joint'\n"},
		{"testModel eared_figure", "Unknown copy_joint 'ear_nowhere'\n"},
	};
	for (const auto &c : cases) {
		const std::string printed = Run(c.command);
		EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
		EXPECT_EQ(TestModels(), 1) << c.command;
	}
}

// Filled by Complete, which is handed over as a plain function and so cannot capture a local list;
// it outlives a test, so it has to be cleared before use.
std::vector<std::string> completed;
void Complete(const char *text) {
	completed.push_back(text);
}

TEST_F(TestModelTest, TheReadOutAndTheCompletionFollowTheCurrentModel) {
	completed.clear();
	cmdSystem->ArgCompletion("testAnim w", Complete);
	EXPECT_TRUE(completed.empty());
	cmdSystem->ArgCompletion("testModel ", Complete);
	for (const char *name : {"testModel boxed_figure", "testModel figure"}) {
		EXPECT_NE(std::find(completed.begin(), completed.end(), name), completed.end()) << name;
	}
	Run("testModel figure");
	completed.clear();
	cmdSystem->ArgCompletion("testAnim w", Complete);
	// The typed "w" does not filter: the list starts with an empty name and then goes through the
	// animations in the order of their numbers.
	EXPECT_EQ(completed, (std::vector<std::string>{"testAnim ", "testAnim walk", "testAnim run", "testAnim still"}));
	Run("testAnim walk");
	g_showTestModelFrame.SetBool(true);
	common->Clear();
	RunUntil(gameLocal.time + 16);
	g_showTestModelFrame.SetBool(false);
	const int start = gameLocal.testModelEntity->GetAnimator()->CurrentAnim(0)->GetStartTime();
	// At 24 frames a second a frame lasts about 42 ms, so one step of 16 ms leaves walk on its
	// first frame, and 1/25 is expected.
	const std::string line = axStr::FormatRotating("^5 Anim: ^7walk  ^5Frame: ^71/25  Time: %.3f\n\n\n",
		(gameLocal.time - start) * 0.001f);
	EXPECT_NE(common->printed.find(line), std::string::npos) << common->printed;
}

TEST_F(TestModelTest, AnEntityDefinitionGivesTheBoxAndAMissingModelRemovesItself) {
	Run("testModel boxed_figure");
	axTestModel *model = gameLocal.testModelEntity;
	ASSERT_NE(model, nullptr);
	const axClipModel *clip = model->GetPhysics()->GetClipModel();
	ASSERT_NE(clip, nullptr);
	// The size "20 10 60" is centred in x and y and stands on the origin in z: half of 20 and of
	// 10 to either side, and 0 to 60 upwards.
	EXPECT_EQ(clip->GetBounds(), axBounds(axVec3(-10.0f, -5.0f, 0.0f), axVec3(10.0f, 5.0f, 60.0f)));
	EXPECT_EQ(model->GetPhysics()->GetContents(), 0);
	// The box is linked where the animation's root stands.
	RunUntil(gameLocal.time + 32);
	EXPECT_TRUE(clip->IsLinked());
	axVec3 root;
	axMat3 axis;
	model->GetAnimator()->GetJointTransform(TJ_ORIGIN, gameLocal.time, root, axis);
	// The joint position is in model space: it is turned by the physics axis, then moved to where
	// the model was placed. The rotation rounds, hence the small tolerance below.
	const axVec3 expected = root * model->GetPhysics()->GetAxis() + axVec3(64.0f, 356.0f, 0.0f);
	EXPECT_LT((clip->GetOrigin() - expected).Length(), 1e-4f);
	// Without a joint of that name the box stays at the model's origin.
	Run("testModel rootless_figure");
	// The command replaced the earlier test model, so the box is fetched anew from the one now
	// current.
	clip = gameLocal.testModelEntity->GetPhysics()->GetClipModel();
	ASSERT_NE(clip, nullptr);
	RunUntil(gameLocal.time + 32);
	EXPECT_TRUE(clip->IsLinked());
	EXPECT_EQ(clip->GetOrigin(), axVec3(64.0f, 356.0f, 0.0f));
	common->Clear();
	Run("testModel lost_figure");
	EXPECT_NE(common->printed.find("Unable to create testmodel for 'models/test/lost.md5mesh' : model defaulted\n"),
		std::string::npos)
		<< common->printed;
	RunUntil(gameLocal.time + 16);
	EXPECT_EQ(TestModels(), 0);
	EXPECT_EQ(gameLocal.testModelEntity, nullptr);
}

// A Maya name goes through its export first and is shown as the mesh of the
// same name: with no import library the first export that is needed says
// Maya is not installed, every later one that the library is not loaded; a
// source without the mesh leaves nothing to show.
TEST_F(TestModelTest, AMayaSourceIsExportedThenShownAsItsMesh) {
	fs.AddFile("models/test/crate.ma", "//Maya ASCII 2010 scene\n");
	fs.AddFile("models/test/crate.mb", "binary scene");
	fs.AddFile("models/test/figure.mb", "binary scene");
	const char *added = "Added testmodel at origin = '64 356 0',  angles = '0 -90 0'\n";
	// The order counts: the first failing export uses up the "not installed" message. The two
	// crates leave no model, so the figure.ma line removes nothing, while figure.mb replaces a
	// shown model, whose removal is printed before the export is tried.
	const struct {
		const char *command;
		std::string printed;
	} cases[] = {
		{"testModel models/test/crate.ma",
			"Failed to export 'models/test/crate.ma' : Maya not installed in registry.\nCan't register model\n"},
		{"testModel models/test/crate.mb",
			"Failed to export 'models/test/crate.mb' : MayaImport dll not loaded.\nCan't register model\n"},
		{"testModel models/test/figure.ma",
			"Failed to export 'models/test/figure.ma' : MayaImport dll not loaded.\n" + std::string(added)},
		{"testModel models/test/figure.mb", "Removing testmodel " FIGURE_MESH "\nFailed to export "
											"'models/test/figure.mb' : MayaImport dll not loaded.\n" + std::string(added)},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.command), c.printed) << c.command;
	}
	ASSERT_NE(gameLocal.testModelEntity, nullptr);
	EXPECT_STREQ(gameLocal.testModelEntity->GetRenderEntity()->hModel->Name(), FIGURE_MESH);
}

// A frame command that calls a function the entity's script object lacks is
// a game error naming both; a test model, which has no script object, lets
// it pass in silence.
TEST_F(TestModelTest, AnUnknownObjectFrameCommandIsAnErrorButForATestModel) {
	const auto *called = static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, "called", false));
	ASSERT_NE(called, nullptr);
	const axAnim *walk = called->GetAnim(1);
	ASSERT_TRUE(walk->HasFrameCommands());
	Run("testModel called");
	ASSERT_NE(gameLocal.testModelEntity, nullptr);
	common->Clear();
	// The declaration says frame 2, counted from 1, which is 1 counted from 0, so the step from 0
	// to 1 runs its command.
	walk->RunFrameCommands(gameLocal.testModelEntity, 0, 1);
	EXPECT_TRUE(TestCommon().errors.empty());
	EXPECT_TRUE(TestCommon().warnings.empty());
	EXPECT_EQ(common->printed, "");
	EXPECT_THROW(walk->RunFrameCommands(Walker(), 0, 1), axException);
	// The error is recorded as well as thrown, and its text names both the function and the
	// entity.
	EXPECT_EQ(TestCommon().errors,
		std::vector<std::string>{"Unknown function 'no_such_call' called for frame command on entity 'walker'"});
}

}  // namespace
