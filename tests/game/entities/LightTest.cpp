// Lights: trigger levels, fades, breaking and shader parms.
#include "tests/game/LevelTest.h"

#include <memory>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/Light.h"
#include "game/framework/GameCVars.h"
#include "game/framework/Event.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Exception.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "sound/SoundShader.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/MeshFileWriters.h"
#include "tests/support/NullSound.h"

namespace {

// Spawns single lights from map text and checks what reaches the renderer, the sound world, the
// network and the editor when they are triggered, faded, damaged or edited. The tests start a
// level through StartWithLight, or through Start when they need their own sound world, then drive
// the light by events or direct calls and read back its level, colour and shader parms. A test
// that starts a second level on purpose shuts the first one down before it.
const std::string WORLD = MapEntity("\"classname\" \"worldspawn\"");

class LightTest : public axLevelTest {
protected:
	// The pairs are raw map text with quoted keys and values, added after the name and colour. The
	// light is found again by the name "lamp", and the cast is unchecked, so the pairs must leave
	// both name and classname alone.
	axLight *StartWithLight(const std::string &pairs) {
		Start(WORLD + MapEntity("\"classname\" \"light\" \"name\" \"lamp\" \"_color\" \"1 0.5 0.25\" " + pairs));
		return static_cast<axLight *>(gameLocal.FindEntity("lamp"));
	}
	static axVec3 Color(const axLight *light) {
		axVec3 color;
		light->GetColor(color);
		return color;
	}
	// The cast gives the missing activator an entity pointer's type, which a bare nullptr lacks.
	static void Trigger(axLight *light) { light->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr)); }
};

TEST_F(LightTest, TriggersStepThroughTheLevels) {
	// With a count of 2 only every second trigger moves the level, and the colour is full * level
	// / 2. Triggers 2 and 4 step down to 1 and 0, and trigger 6 wraps round to 2.
	axLight *light = StartWithLight("\"levels\" \"2\" \"count\" \"2\"");
	ASSERT_NE(light, nullptr);
	const axVec3 full(1.0f, 0.5f, 0.25f);
	// After each trigger: nothing, half, half, off, off, full.
	const struct {
		int level;
		axVec3 color;
	} steps[] = {{2, full}, {1, full * 0.5f}, {1, full * 0.5f}, {0, axVec3::origin}, {0, axVec3::origin}, {2, full}};
	for (const auto &step : steps) {
		Trigger(light);
		EXPECT_EQ(light->GetLightLevel(), step.level);
		EXPECT_EQ(Color(light), step.color);
	}

	// A colour set while off shows when it comes on.
	light->Off();
	light->SetColor(axVec3(0.2f, 0.4f, 0.6f));
	EXPECT_EQ(Color(light), axVec3::origin);
	light->On();
	EXPECT_EQ(Color(light), axVec3(0.2f, 0.4f, 0.6f));

	game->MapShutdown();
	// Leaves the spawn error below as the only one in the list.
	common->Clear();
	EXPECT_THROW(StartWithLight("\"levels\" \"0\""), axException);
	EXPECT_EQ(common->errors, std::vector<std::string>{"Invalid light level set on entity #32(lamp)"});
}

TEST_F(LightTest, AFadeStartsFromTheColourReachedSoFar) {
	axLight *light = StartWithLight("");
	// Red falls from 1 to 0 in 2 s, so it is 0.5 at 1000 ms. The fade in then covers the remaining
	// 0.5 in 1 s, giving 0.75 at 1500 ms. Both run at 0.0005 per ms, so the tolerance of 0.01
	// allows 20 ms of frame timing.
	light->ProcessEvent(&EV_Light_FadeOut, 2.0f);
	RunUntil(1000);
	const axVec3 halfway = Color(light);
	EXPECT_NEAR(halfway.x, 0.5f, 0.01f);
	light->ProcessEvent(&EV_Light_FadeIn, 1.0f);
	// Starting the second fade must not make the colour jump.
	EXPECT_EQ(Color(light), halfway);
	RunUntil(1500);
	EXPECT_NEAR(Color(light).x, 0.75f, 0.01f);
	RunUntil(2100);
	// The fade ended near 2000 ms: the colour is exact again and the light has stopped thinking.
	EXPECT_EQ(Color(light), axVec3(1.0f, 0.5f, 0.25f));
	EXPECT_FALSE(light->thinkFlags & THINK_RUN);
}

// The emitters a world gives out, each keeping the shaders started on it.
class axStartedEmitter : public axNullSoundEmitter {
public:
	int StartSound(const axSoundShader *shader, int, float, int, bool) override {
		started.push_back(shader->GetName());
		return 0;
	}
	void FreeSound(bool) override { freed = true; }
	std::vector<std::string> started;
	bool freed = false;
};

// Owns its emitters one by one, so the pointers handed out stay valid when the vector grows.
class axEmitterWorld : public axNullSoundWorld {
public:
	axSoundEmitter *AllocSoundEmitter() override {
		emitters.push_back(std::make_unique<axStartedEmitter>());
		return emitters.back().get();
	}
	std::vector<std::unique_ptr<axStartedEmitter>> emitters;
};

TEST_F(LightTest, ALightWithOnlyABreakSoundGetsItsEmitterToBreak) {
	axEmitterWorld sounds;
	Start(WORLD + MapEntity("\"classname\" \"light\" \"name\" \"lamp\" \"break\" \"1\" \"snd_broken\" \"lamp_break\""),
		&sounds);
	axLight *light = static_cast<axLight *>(gameLocal.FindEntity("lamp"));
	// Spawning allocates no emitter for a break sound alone; the trigger that breaks the light
	// does.
	EXPECT_TRUE(sounds.emitters.empty());
	Trigger(light);
	ASSERT_EQ(sounds.emitters.size(), 1u);
	EXPECT_EQ(sounds.emitters[0]->started, std::vector<std::string>{"lamp_break"});
	// Broken, later triggers cycle the levels.
	Trigger(light);
	EXPECT_EQ(light->GetLightLevel(), 0);
	// The emitter made for the break is still the only one.
	EXPECT_EQ(sounds.emitters.size(), 1u);
	// The emitters die with the local sound world at the end of this body, before TearDown runs,
	// so the level has to go first.
	game->MapShutdown();
}

class BreakableLightTest : public LightTest {
protected:
	void SetUp() override {
		fs.AddFile("def/light_damage.def", "entityDef damage_light_test { \"damage\" \"3\" }\n");
		// "_broken.obj" exists so that a broken name wrongly built from ".obj" would load and show
		// up in the test.
		for (const char *model : {"models/bulb.obj", "models/bulb_broken.obj", ".obj", "_broken.obj"}) {
			fs.AddFile(model, WriteOBJ(CubeMesh()));
		}
		LightTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
	}
	// Undoes SetUp backwards: the level's fixture first, then the models, then the surface data
	// set up before them.
	void TearDown() override {
		LightTest::TearDown();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
	}
	// Takes 3 points of health, the definition's damage at a scale of 1.
	static void Hit(axLight *light) {
		light->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_light_test", 1.0f, -1);
	}
};

// A light with health breaks once, when damage has used it up; one
// without health takes no damage.
TEST_F(BreakableLightTest, DamageThatUsesUpTheHealthBreaksTheLightOnce) {
	// Two hits use up the health: 5 - 3 = 2, then 2 - 3 = -1. A third one getting through would
	// leave -4.
	axLight *light = StartWithLight("\"health\" \"5\" \"model\" \"models/lamp.lwo\"");
	ASSERT_NE(light, nullptr);
	Hit(light);
	EXPECT_EQ(light->health, 2);
	// Parm 7 is 0 on a whole light and 1 on a broken one.
	EXPECT_EQ(light->GetRenderLight().shaderParms[7], 0.0f);
	EXPECT_TRUE(light->flags.takedamage);
	gameLocal.time += 100;
	Hit(light);
	EXPECT_EQ(light->GetRenderLight().shaderParms[7], 1.0f);
	// Breaking stores the negated time of the break, in seconds.
	EXPECT_EQ(light->GetRenderLight().shaderParms[4], -static_cast<float>(gameLocal.time) * 0.001f);
	EXPECT_FALSE(light->flags.takedamage);
	// Broken, it takes no more damage.
	Hit(light);
	EXPECT_EQ(light->health, -1);
	game->MapShutdown();

	axLight *plain = StartWithLight("");
	Hit(plain);
	EXPECT_EQ(plain->health, 0);
	EXPECT_EQ(plain->GetRenderLight().shaderParms[7], 0.0f);
}

// Without a "broken" key the broken model is the model's name with
// "_broken" before its extension; a name that is all extension has none.
TEST_F(BreakableLightTest, TheBrokenModelIsNamedAfterTheModel) {
	const struct {
		const char *model;
		const char *after;
	} cases[] = {{"models/bulb.obj", "models/bulb_broken.obj"}, {".obj", ".obj"}};
	for (const auto &c : cases) {
		axLight *light = StartWithLight(std::string("\"health\" \"1\" \"model\" \"") + c.model + "\"");
		ASSERT_NE(light, nullptr);
		// One hit is enough: 1 - 3 = -2.
		Hit(light);
		ASSERT_NE(light->GetRenderEntity()->hModel, nullptr) << c.model;
		EXPECT_STREQ(light->GetRenderEntity()->hModel->Name(), c.after) << c.model;
		game->MapShutdown();
	}
}

// A server tells every client a light broke, and keeps the event for
// clients that join later; a client told so breaks its light.
TEST_F(LightTest, BreakingReachesTheClientsAndThoseThatJoinLater) {
	axRecordingNetworkSystem net;
	axLight *light = StartWithLight("\"break\" \"1\"");
	// The server flag is up only for the trigger, so the one message counted below comes from the
	// break.
	gameLocal.isServer = true;
	Trigger(light);
	gameLocal.isServer = false;
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].to, "all");
	ASSERT_NE(gameLocalObject.savedEventQueue.Start(), nullptr);
	EXPECT_EQ(gameLocalObject.savedEventQueue.Start()->event, axLight::EVENT_BECOMEBROKEN);
	game->MapShutdown();

	// This light has no "break" key: the event alone breaks it.
	axLight *mirror = StartWithLight("");
	unsigned char buffer[4];
	axBitMsg msg;
	// Nothing is written to the message, as the event is handled without any data.
	msg.Init(buffer, sizeof(buffer));
	EXPECT_TRUE(mirror->ClientReceiveEvent(axLight::EVENT_BECOMEBROKEN, 0, msg));
	EXPECT_EQ(mirror->GetRenderLight().shaderParms[7], 1.0f);
}

TEST_F(LightTest, TheEditingDialogAsksForTheLightEditorInItsModeAndTheSoundEditorElse) {
	axLight *light = StartWithLight("");
	const struct {
		int mode;
		int tool;
	} cases[] = {{1, EDITOR_LIGHT}, {0, EDITOR_SOUND}, {2, EDITOR_SOUND}};
	for (const auto &c : cases) {
		g_editEntityMode.SetInteger(c.mode);
		light->ShowEditingDialog();
		EXPECT_EQ(common->editorToolFlags, c.tool) << c.mode;
		// The editor gets the light's own spawn arguments, not a copy.
		EXPECT_EQ(common->editorToolArgs, &light->spawnArgs);
	}
	// The mode is a global cvar and would carry over into later tests.
	g_editEntityMode.SetInteger(0);
}

TEST_F(LightTest, ShaderParmsOutsideTheTableAreErrors) {
	// 11 is the last valid index; an exception here would fail the test. The loop tries the first
	// index past either end.
	StartWithLight("")->ProcessEvent(&EV_Light_SetLightParm, 11, 3.0f);
	for (int parm : {-1, 12}) {
		// Each error drops the level: each has its own.
		axLight *light = StartWithLight("");
		common->Clear();
		EXPECT_THROW(light->ProcessEvent(&EV_Light_SetLightParm, parm, 1.0f), axException);
		EXPECT_EQ(common->errors, std::vector<std::string>{std::string(axStr::FormatRotating("shader parm index (%d) out of range", parm))});
	}
}

} // namespace
