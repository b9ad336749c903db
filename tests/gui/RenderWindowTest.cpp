// The render window: its scene, animation times, view and variables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "game/anim/DeclModelDef.h"
#include "framework/services/GameEdit.h"
#include "gui/RenderWindow.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/gui/KindTest.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// Keeps what the render window asks of its world.
class axRecordingWorld : public axNullRenderWorld {
public:
	// A null map name is kept as "(none)", since a std::string can't be built from a null pointer
	// and the tests must be able to tell that call from one with a name.
	bool InitFromMap(const char *mapName) override {
		inits.push_back(mapName ? mapName : "(none)");
		return true;
	}
	// The entity is copied, so later changes by the window don't alter the record. The fixed
	// handle 7 lets a test check that updates come back with the handle handed out here; lights
	// use 3 in the same way.
	int AddEntityDef(const renderEntity_t *re) override {
		added.push_back(*re);
		return 7;
	}
	void UpdateEntityDef(int handle, const renderEntity_t *re) override {
		updatedHandle = handle;
		updated = *re;
	}
	int AddLightDef(const renderLight_t *light) override {
		lights.push_back(*light);
		return 3;
	}
	void UpdateLightDef(int handle, const renderLight_t *light) override {
		lightHandle = handle;
		light_ = *light;
	}
	// One view is appended per call, so the size of views is the number of scenes rendered.
	void RenderScene(const renderView_t *view) override { views.push_back(*view); }

	std::vector<std::string> inits;
	std::vector<renderEntity_t> added;
	std::vector<renderLight_t> lights;
	std::vector<renderView_t> views;
	renderEntity_t updated{};
	renderLight_t light_{};
	// Neither add function returns -2, so a handle still at -2 means that no update was made.
	int updatedHandle = -2;
	int lightHandle = -2;
};

// Hands out recording worlds.
class axWorldRenderSystem : public axGuiRenderSystem {
public:
	// The tests cast a window's World() to axRecordingWorld without a check, which holds only
	// while this render system is the one installed when the GUI loads.
	axRenderWorld *AllocRenderWorld() override {
		last = new axRecordingWorld();
		return last;
	}
	axRecordingWorld *last = nullptr;
};

// An entity class "monster" with the animation "idle" of 1000 ms; keeps the
// frame times it is asked to pose.
class axRecordingGameEdit : public axGameEdit {
public:
	// The lookup is recorded before the names are compared, so failed ones count too. The pointer
	// returned on a match is just a non-null token made from this object's address: it isn't an
	// animation and must not be dereferenced.
	const axMD5Anim *ANIM_GetAnimFromEntityDef(const char *classname, const char *animname) override {
		lookups.push_back(std::string(classname) + " " + animname);
		return !strcmp(classname, "monster") && !strcmp(animname, "idle") ? reinterpret_cast<const axMD5Anim *>(this)
																			  : nullptr;
	}
	int ANIM_GetLength(const axMD5Anim *anim) override { return anim ? 1000 : 0; }
	// Writes no joints; it checks the arguments and keeps the time. The buffer must have room for
	// the model's joints and start on a 16-byte boundary.
	void ANIM_CreateAnimFrame(const axRenderModel *model, const axMD5Anim *, int numJoints, axJointMat *frame,
		int time, const axVec3 &, bool) override {
		EXPECT_EQ(numJoints, model->NumJoints());
		EXPECT_NE(frame, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(frame) % 16, 0u);
		times.push_back(time);
	}
	std::vector<std::string> lookups;
	std::vector<int> times;
};

class RenderWindowTest : public KindTest {
protected:
	void SetUp() override {
		KindTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
		// The game registers the model definitions the parser looks models up in.
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		files.AddFile("models/sample.md5mesh", WriteMd5Mesh(SampleMd5()));
		// Must be in place before a GUI is loaded, so that the window's world is a recording one.
		renderSystem = &worlds;
		// The global is put back in TearDown, because recordingEdit is a member of the fixture and
		// ends with it.
		savedGameEdit = gameEdit;
		gameEdit = &recordingEdit;
	}
	void TearDown() override {
		// The GUIs go first, while the game edit, the models and the surface data their windows
		// work with still exist. The rest is undone in the reverse order of SetUp.
		uiManagerLocal.Shutdown();
		gameEdit = savedGameEdit;
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
		KindTest::TearDown();
	}
	// Loads a desktop holding the render window "R" with the definition's body.
	axRenderWindow *LoadRender(const std::string &body, const char *desktop = "") {
		// The desktop text lands among the desktop's own keys, ahead of the child: "menugui 1"
		// gives "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 renderDef R { ... } }".
		gui = Load(("windowDef Desktop { rect 0, 0, 640, 480 " + std::string(desktop) + " renderDef R { " + body +
					   " } }")
					   .c_str());
		// Null when the GUI didn't load or when R isn't a render window, so callers assert on the
		// result before using it.
		return gui ? dynamic_cast<axRenderWindow *>(Win(gui, "R")) : nullptr;
	}

	axWorldRenderSystem worlds;
	axRecordingGameEdit recordingEdit;
	axGameEdit *savedGameEdit = nullptr;
	axUserInterfaceLocal *gui = nullptr;
};

} // namespace

// The definition mixes the case of its keys on purpose; the values checked below show that they
// were still recognised.
TEST_F(RenderWindowTest, TheSceneIsBuiltOnceOnTheFirstDraw) {
	axRenderWindow *r = LoadRender("rect 0, 0, 640, 480 model \"models/sample.md5mesh\" modelOrigin 1, 2, 3, 0 "
								   "LIGHTcolor 0.5, 0.25, 1, 1 lightorigin 10, 20, 30, 1");
	ASSERT_NE(r, nullptr);
	axRecordingWorld *world = static_cast<axRecordingWorld *>(r->World());
	ASSERT_NE(world, nullptr);
	// Loading alone must not set up the world; that waits for the first draw.
	EXPECT_EQ(world->inits.size(), 0u);
	for (int time = 100; time <= 300; time += 100) {
		gui->Redraw(time);
	}
	EXPECT_EQ(world->inits, std::vector<std::string>{"(none)"});
	ASSERT_EQ(world->lights.size(), 1u);
	EXPECT_EQ(world->lights[0].origin, axVec3(10, 20, 30));
	// The second component of LIGHTcolor, chosen to differ from its neighbours so that a shifted
	// copy would show.
	EXPECT_EQ(world->lights[0].shaderParms[1], 0.25f);
	ASSERT_EQ(world->added.size(), 1u);
	ASSERT_NE(world->added[0].hModel, nullptr);
	EXPECT_STREQ(world->added[0].hModel->Name(), "models/sample.md5mesh");
	EXPECT_EQ(world->added[0].origin, axVec3(1, 2, 3));
	// The definition gives no model colour, so this 1 is a default.
	EXPECT_EQ(world->added[0].shaderParms[3], 1.0f);
	EXPECT_EQ(world->updatedHandle, 7);
	EXPECT_EQ(world->lightHandle, 3);
	EXPECT_EQ(world->views.size(), 3u);
	// Every spelling names the same variable.
	EXPECT_EQ(r->GetWinVarByName("LightOrigin"), r->GetWinVarByName("lightOrigin"));
	// The text form has spaces between the numbers, whatever separators the definition used.
	EXPECT_STREQ(r->GetWinVarByName("lightORIGIN")->ToString(), "10 20 30 1");

	// The light moves at the next draw; a rebuild needs "needsRender".
	r->GetWinVarByName("lightOrigin")->Set("5 5 5 1");
	gui->Redraw(400);
	EXPECT_EQ(world->light_.origin, axVec3(5, 5, 5));
	// Still one entity: the new origin went through UpdateLightDef on the existing light.
	EXPECT_EQ(world->added.size(), 1u);
	r->GetWinVarByName("needsRender")->Set("1");
	gui->Redraw(500);
	EXPECT_EQ(world->added.size(), 2u);
	// The rebuild adds the light from the variable's present value, not from the 10, 20, 30 of the
	// definition.
	EXPECT_EQ(world->lights.back().origin, axVec3(5, 5, 5));
	// The window clears the flag once it has rebuilt, so one request gives one rebuild.
	EXPECT_STREQ(r->GetWinVarByName("needsRender")->ToString(), "0");
}

TEST_F(RenderWindowTest, AnimationFrameTimesRunThroughTheCycleAndRestart) {
	axRenderWindow *r = LoadRender("rect 0, 0, 640, 480 model \"models/sample.md5mesh\" animClass \"monster\" "
								   "anim \"idle\"");
	ASSERT_NE(r, nullptr);
	// The cycle starts at the first draw, 5000, and the frame time is the distance from that
	// start. 6000 is exactly the length of 1000 and is still posed; 6001 is past it, so the cycle
	// restarts there with 0. That makes 6500 give 499, 7001 give 1000 and 7002 restart again.
	struct frameStep_t {
		int time;
		int frameTime;
	} const steps[] = {{5000, 0}, {5500, 500}, {6000, 1000}, {6001, 0}, {6500, 499}, {7001, 1000}, {7002, 0}};
	for (const frameStep_t &step : steps) {
		SCOPED_TRACE(step.time);
		// Cleared for each step, so the comparison also proves that one draw poses the model
		// exactly once.
		recordingEdit.times.clear();
		gui->Redraw(step.time);
		EXPECT_EQ(recordingEdit.times, std::vector<int>{step.frameTime});
	}
	// The animation is looked up once.
	EXPECT_EQ(recordingEdit.lookups, std::vector<std::string>{"monster idle"});
	EXPECT_EQ(r->ModelEntity().numJoints, 3);
}

TEST_F(RenderWindowTest, AnUnknownAnimationLeavesTheModelStill) {
	ASSERT_NE(LoadRender("rect 0, 0, 640, 480 model \"models/sample.md5mesh\" animClass \"monster\" anim \"run\""),
		nullptr);
	gui->Redraw(100);
	gui->Redraw(200);
	// Two draws but one lookup: a failed search isn't repeated on the next frame.
	EXPECT_EQ(recordingEdit.lookups, std::vector<std::string>{"monster run"});
	EXPECT_TRUE(recordingEdit.times.empty());
}

TEST_F(RenderWindowTest, TheViewTakesTheWindowRectangle) {
	// The horizontal angle is 90 degrees, whose half has tangent 1, so the vertical one is 2 *
	// atan(height / width), and 57.2958 turns radians into degrees. 480 / 640 gives 0.75, and 50 /
	// 100 in the second case gives 0.5.
	const float fov = 2.0f * std::atan(0.75f) * 57.2958f;
	struct viewCase_t {
		const char *rect;
		const char *desktop;
		int screenWidth, screenHeight;
		// The view is in 640 by 480 units, with fractions cut off: 10.7 becomes 10. On a 1280 by
		// 720 screen the 4:3 area is 960 pixels wide and starts at pixel 160; at two pixels per
		// unit that is x 80 and width 480. The angle still comes from the window's own 640 by 480.
		int x, y, w, h;
		float fovY;
	} const cases[] = {
		{"0, 0, 640, 480", "", 640, 480, 0, 0, 640, 480, fov},
		{"10.7, 20.2, 100, 50", "", 640, 480, 10, 20, 100, 50, 2.0f * std::atan(0.5f) * 57.2958f},
		// Aspect correction draws into the centred 4:3 area of the screen.
		{"0, 0, 640, 480", "menugui 1", 1280, 720, 80, 0, 480, 480, fov},
	};
	for (const viewCase_t &c : cases) {
		SCOPED_TRACE(c.rect);
		worlds.width = c.screenWidth;
		worlds.height = c.screenHeight;
		// Set in every case, off as well as on, so that no case inherits the value of the one
		// before.
		r_scaleMenusTo43.SetBool(c.desktop[0] != 0);
		axRenderWindow *r = LoadRender(std::string("rect ") + c.rect + " model \"models/sample.md5mesh\"", c.desktop);
		ASSERT_NE(r, nullptr);
		gui->Redraw(1234);
		axRecordingWorld *world = static_cast<axRecordingWorld *>(r->World());
		ASSERT_EQ(world->views.size(), 1u);
		const renderView_t &view = world->views[0];
		EXPECT_EQ(view.x, c.x);
		EXPECT_EQ(view.y, c.y);
		EXPECT_EQ(view.width, c.w);
		EXPECT_EQ(view.height, c.h);
		EXPECT_EQ(view.fovX, 90.0f);
		EXPECT_NEAR(view.fovY, c.fovY, 1e-4f);
		EXPECT_EQ(view.time, 1234);
		EXPECT_EQ(view.viewOrigin, axVec3(-128, 0, 0));
		EXPECT_EQ(view.shaderParms[2], 1.0f);
		// The window belongs to the GUI, so r and what was reached through it must not be used
		// past this point.
		uiManager->DeAlloc(gui);
	}
	EXPECT_NEAR(fov, 73.74f, 0.01f);
}

TEST_F(RenderWindowTest, ARectangleWithoutAreaRendersNothing) {
	// Zero width, zero height and a negative width. The entity is still added in each case; only
	// the rendering of the view is left out.
	for (const char *rect : {"0, 0, 0, 100", "0, 0, 100, 0", "0, 0, -10, 100"}) {
		SCOPED_TRACE(rect);
		axRenderWindow *r = LoadRender(std::string("rect ") + rect + " model \"models/sample.md5mesh\"");
		ASSERT_NE(r, nullptr);
		gui->Redraw(100);
		axRecordingWorld *world = static_cast<axRecordingWorld *>(r->World());
		EXPECT_TRUE(world->views.empty());
		EXPECT_EQ(world->added.size(), 1u);
		uiManager->DeAlloc(gui);
	}
}

TEST_F(RenderWindowTest, WithoutAModelTheWindowWarnsAndRendersTheLightOnly) {
	axRenderWindow *r = LoadRender("name \"R\" rect 0, 0, 640, 480");
	ASSERT_NE(r, nullptr);
	gui->Redraw(100);
	EXPECT_NE(Warnings().find("Window 'R' in gui 'guis/test.gui': no model set"), std::string::npos);
	axRecordingWorld *world = static_cast<axRecordingWorld *>(r->World());
	EXPECT_TRUE(world->added.empty());
	EXPECT_EQ(world->lights.size(), 1u);
	EXPECT_EQ(world->views.size(), 1u);
	// Without an entity there is no handle, so no entity update may be made either.
	EXPECT_EQ(world->updatedHandle, -2);
	EXPECT_EQ(r->ModelEntity().hModel, nullptr);
}

// As with the base's variables, one that a script sets no longer follows
// the definition's expression (here the time).
TEST_F(RenderWindowTest, AVariableAScriptSetsNoLongerFollowsItsExpression) {
	axRenderWindow *r = LoadRender("rect 0, 0, 640, 480 model \"models/sample.md5mesh\" lightOrigin time * 1, 20, 30, 1 "
								   "onAction { set \"lightOrigin\" \"1 2 3 1\" ; }");
	ASSERT_NE(r, nullptr);
	gui->StateChanged(50);
	gui->Redraw(60);
	// The expression still rules here: its first evaluation gives x 0, and y and z are the
	// definition's 20 and 30.
	EXPECT_EQ(static_cast<axRecordingWorld *>(r->World())->light_.origin, axVec3(0, 20, 30));
	// The cursor has to be inside R's rectangle for the click to reach its onAction script.
	gui->SetCursor(100, 100);
	sysEvent_t click{SE_KEY, K_MOUSE1, 1, 0, nullptr};
	gui->HandleEvent(&click, 100);
	// These are the same two steps that applied the expression before the click. Were it still
	// attached, y and z would return to 20 and 30.
	gui->StateChanged(200);
	gui->Redraw(300);
	EXPECT_EQ(static_cast<axRecordingWorld *>(r->World())->light_.origin, axVec3(1, 2, 3));
}
