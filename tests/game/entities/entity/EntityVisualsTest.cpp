// Entities' visuals: presenting, hiding, shader parms, areas and GUIs.
#include <climits>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// Checks how an entity's visible state reaches the render world, and how commands typed into a GUI
// act on entities. The first tests change an entity, call Present or UpdateVisuals by hand and
// compare the calls the recording render world kept. The GUI tests hand command strings to a user
// entity on behalf of a screen entity, then read the logs, shader parms, GUI state and printed
// text they leave. Much of this state is global (gameLocal, common, developer), so tests clear it
// before a check or set it back after.
class EntityVisualsTest : public axEntityTest {
protected:
	void TearDown() override {
		// The GUIs put in these slots belong to the tests, and one local to a test body is already
		// destroyed by now. The slots are emptied before the base class takes the entities down,
		// through a reference so that the entity's own pointer is cleared.
		for (axEntity *ent : gameLocal.entities) {
			if (ent) {
				for (axUserInterface *&gui : ent->renderEntity.gui) {
					gui = nullptr;
				}
			}
		}
		gameLocal.localClientNum = 0;
		axEntityTest::TearDown();
	}
	// Each warning ends in a newline, so comparing the result with one line also proves that
	// nothing else was warned of.
	std::string Warnings() {
		std::string all;
		for (const std::string &w : common->warnings) {
			all += w + "\n";
		}
		return all;
	}
};

TEST_F(EntityVisualsTest, PresentAddsTheModelOnceThenUpdatesIt) {
	axTestEntity *box = SpawnTest("box", {{"model", "models/box.lwo"}, {"origin", "10 0 0"}});
	EXPECT_TRUE(box->thinkFlags & THINK_VISUALS);
	// THINK_VISUALS marks a change still to be sent; Present sends it and clears the flag, which
	// is why a second call adds nothing.
	box->Present();
	EXPECT_EQ(renderWorld.calls, (std::vector<std::string>{"add 1"}));
	EXPECT_FALSE(box->thinkFlags & THINK_VISUALS);
	// Nothing changed: nothing is sent.
	box->Present();
	EXPECT_EQ(renderWorld.calls.size(), 1u);
	box->SetOrigin(axVec3(20, 0, 0));
	box->Present();
	EXPECT_EQ(renderWorld.calls, (std::vector<std::string>{"add 1", "update 1"}));
	EXPECT_EQ(renderWorld.defs[1].origin, axVec3(20, 0, 0));
	// A re-predicted frame presents nothing.
	gameLocal.isNewFrame = false;
	// The move is real, yet the count stays at two because isNewFrame is false. The flag is global
	// and is set back straight after.
	box->SetOrigin(axVec3(30, 0, 0));
	box->Present();
	gameLocal.isNewFrame = true;
	EXPECT_EQ(renderWorld.calls.size(), 2u);
}

TEST_F(EntityVisualsTest, HidingAHiddenOrShowingAShownEntityChangesNothing) {
	axTestEntity *box = SpawnTest("box", {{"model", "models/box.lwo"}});
	box->Present();
	box->Show();
	EXPECT_FALSE(box->thinkFlags & THINK_VISUALS);
	box->Hide();
	box->Hide();
	box->Present();
	EXPECT_EQ(renderWorld.calls, (std::vector<std::string>{"add 1", "free 1"}));
	// Hiding gave up handle 1, so showing again adds a new definition, handle 2, instead of
	// updating the old one.
	box->Show();
	box->Show();
	box->Present();
	EXPECT_EQ(renderWorld.calls, (std::vector<std::string>{"add 1", "free 1", "add 2"}));
}

TEST_F(EntityVisualsTest, ShaderParametersOutsideTheTwelveAreRefused) {
	axTestEntity *box = SpawnTest("box");
	// Presenting clears THINK_VISUALS, so the loop can see that a refused parm does not set it
	// again.
	box->Present();
	// The valid indexes are 0 to 11; these are the nearest ones outside at either end.
	for (int parm : {12, -1}) {
		common->Clear();
		box->SetShaderParm(parm, 5.0f);
		EXPECT_EQ(Warnings(), "shader parm index (" + std::to_string(parm) + ") out of range\n");
		EXPECT_FALSE(box->thinkFlags & THINK_VISUALS);
	}
	box->SetShaderParm(11, 5.0f);
	EXPECT_EQ(box->renderEntity.shaderParms[11], 5.0f);
	// The spawn gave the colour white and the alpha 1.
	axVec4 color;
	box->GetColor(color);
	EXPECT_EQ(color, axVec4(1, 1, 1, 1));
	box->SetColor(axVec4(0.5f, 0.25f, 0, 0.75f));
	box->GetColor(color);
	EXPECT_EQ(color, axVec4(0.5f, 0.25f, 0, 0.75f));
}

TEST_F(EntityVisualsTest, MoreThanFourAreasCountAsTheAreasOfACubeAtTheCentre) {
	// Six areas of 64 units along x from -192; the 128 cube at x 0 meets the
	// three from -64 to 128.
	for (int i = 0; i < 6; i++) {
		const float x = -192.0f + 64.0f * static_cast<float>(i);
		renderWorld.areas.push_back({axBounds(axVec3(x, -256, 0), axVec3(x + 63.9f, 256, 256))});
	}
	gameLocal.pvs.Init();
	axTestEntity *wide = SpawnTest("wide", {{"model", "models/box.lwo"}, {"origin", "0 0 8"}});
	// From -190 to 190 the box meets all six areas, more than the four that are kept, so the cube
	// from -64 to 64 is used instead. It meets areas 2 and 3 and just touches area 4, which starts
	// at 64.
	wide->renderEntity.bounds = axBounds(axVec3(-190, -8, -8), axVec3(190, 8, 8));
	wide->UpdateVisuals();
	ASSERT_EQ(wide->GetNumPVSAreas(), 3);
	// Reads one entry past the count of three: the unused fourth slot holds 0.
	EXPECT_EQ(std::vector<int>(wide->GetPVSAreas(), wide->GetPVSAreas() + 4), (std::vector<int>{2, 3, 4, 0}));
	wide->renderEntity.bounds = axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	wide->UpdateVisuals();
	EXPECT_EQ(wide->GetNumPVSAreas(), 2);
	// Given a point, only the area holding it counts: x 100 lies in area 4, from 64 to 127.9.
	wide->UpdatePVSAreas(axVec3(100, 0, 8));
	EXPECT_EQ(wide->GetNumPVSAreas(), 1);
	EXPECT_EQ(wide->GetPVSAreas()[0], 4);
}

TEST_F(EntityVisualsTest, GuisTakeTheirParametersAndTriggers) {
	axStateGui gui;
	axTestEntity *screen = SpawnTest("screen", {{"gui_parm1", "hello"}, {"gui_noninteractive", "1"}});
	screen->renderEntity.gui[1] = &gui;
	// The GUI was put in after the spawn, so the spawn arguments are passed to it by hand.
	// "gui_parm1" keeps its full name, while "gui_noninteractive" arrives without its prefix.
	axEntity::UpdateGuiParms(&gui, &screen->spawnArgs);
	EXPECT_STREQ(gui.state.GetString("gui_parm1"), "hello");
	EXPECT_TRUE(gui.state.GetBool("noninteractive"));
	screen->TriggerGuis();
	EXPECT_EQ(gui.events.back(), "trigger " + std::to_string(gameLocal.time));
}

// The entity using a GUI runs what the GUI of another entity asks.
class GuiCommandTest : public EntityVisualsTest {
protected:
	void SetUp() override {
		EntityVisualsTest::SetUp();
		user = SpawnTest("user");
		screen = SpawnTest("screen", {{"target", "lamp"}, {"target2", "helper"}});
		lamp = SpawnTest("lamp");
		helper = SpawnTest("helper");
		// The screen names its targets before lamp and helper exist, so they are looked up once
		// both have spawned.
		screen->FindTargets();
		screen->renderEntity.gui[0] = &gui;
	}
	// True when a "close" was among the commands, false otherwise.
	bool Run(const char *cmds) { return user->HandleGuiCommands(screen, cmds); }

	axStateGui gui;
	axTestEntity *user = nullptr;
	axTestEntity *screen = nullptr;
	axTestEntity *lamp = nullptr;
	axTestEntity *helper = nullptr;
};

TEST_F(GuiCommandTest, EveryCommandDoesWhatItNames) {
	EXPECT_FALSE(Run(""));
	EXPECT_FALSE(user->HandleGuiCommands(nullptr, "close"));

	common->Clear();
	// The words up to the ";" are joined without spaces, hence "helloworld".
	EXPECT_FALSE(Run("print hello world ; print again"));
	EXPECT_EQ(common->printed, "ent gui 0x20 'user': helloworld\nent gui 0x20 'user': again\n");

	// Activating the screen's targets, directly or before a ";".
	EXPECT_FALSE(Run("activate"));
	EXPECT_EQ(lamp->log, (std::vector<std::string>{"activated by user"}));
	EXPECT_EQ(helper->log, (std::vector<std::string>{"activated by user"}));
	EXPECT_EQ(screen->renderEntity.shaderParms[7], 1.0f);
	// The ";" keeps "close2" from being read as the name of an entity to activate, and "close2" is
	// not "close", so the result stays false.
	EXPECT_FALSE(Run("activate ; close2"));
	EXPECT_EQ(lamp->log.size(), 2u);
	// Activating one entity by name: signalled now, activated at the next service.
	EXPECT_FALSE(Run("activate helper"));
	EXPECT_EQ(helper->log.size(), 2u);
	axEvent::ServiceEvents();
	EXPECT_EQ(helper->log.size(), 3u);
	EXPECT_EQ(lamp->log.size(), 2u);

	// A name that matches no entity still uses up its key and value, and nothing fails.
	EXPECT_FALSE(Run("setkeyval lamp _color red ; setkeyval missing a b"));
	EXPECT_STREQ(lamp->spawnArgs.GetString("_color"), "red");
	EXPECT_TRUE(lamp->thinkFlags & THINK_VISUALS);

	common->Clear();
	// Two commands without a ";" between them: each takes just its index and value.
	EXPECT_FALSE(Run("setshaderparm 4 0.5 setshaderparm 12 1"));
	EXPECT_EQ(screen->renderEntity.shaderParms[4], 0.5f);
	EXPECT_EQ(Warnings(), "shader parm index (12) out of range\n");

	EXPECT_FALSE(Run("play tone"));
	ASSERT_EQ(soundWorld.emitters.size(), 1u);
	EXPECT_EQ(soundWorld.Emitter(1)->calls.front(), "start tone 0 0");

	EXPECT_TRUE(Run("close"));
}

TEST_F(GuiCommandTest, WordsNobodyTakesAreReportedOnceAndSkipped) {
	developer.SetBool(true);
	common->Clear();
	// Only "jump" is dropped; reading goes on with "take", which the user handles itself, and then
	// "close".
	EXPECT_TRUE(Run("jump take close"));
	developer.SetBool(false);
	EXPECT_EQ(common->printed, "axEntity::HandleGuiCommands: 'jump' not handled\n");
	EXPECT_EQ(user->log, (std::vector<std::string>{"took"}));
}

TEST_F(GuiCommandTest, ScriptsRunFromTheNextThreadServiceAndMissingOnesAreErrors) {
	Compile("float ran;\nvoid pressed() { ran = 1; }\n");
	EXPECT_FALSE(Run("runScript pressed"));
	const axVarDef *ran = gameLocal.program.GetDef(&type_float, "ran", &def_namespace);
	ASSERT_NE(ran, nullptr);
	EXPECT_EQ(*ran->value.floatPtr, 0.0f);
	RunUntil(gameLocal.time + 32);
	EXPECT_EQ(*ran->value.floatPtr, 1.0f);
	// Gives the text of the error the commands raise, or "" when they raise none.
	const auto error = [&](const char *cmds) {
		try {
			Run(cmds);
		} catch (const axException &e) {
			return std::string(e.GetError());
		}
		return std::string();
	};
	EXPECT_EQ(error("runScript missing"), "Can't find function 'missing' for gui in entity 'screen'");
	// The error dropped the room with the screen; the next has its own.
	StartAgain();
	EXPECT_EQ(error("runScript a::"), "Expecting function name following '::' in gui for entity 'screen'");
}

TEST_F(GuiCommandTest, TheArcadeHighScoreGivesOneEmailAndTheScoreNeverWraps) {
	// Made without a spawn, so its number and its slot are filled in by hand to make it the local
	// player.
	axPlayer *player = new axPlayer;
	player->entityNumber = 0;
	gameLocal.entities[0] = player;
	gameLocal.localClientNum = 0;
	EXPECT_FALSE(Run("arcadescore 25000"));
	EXPECT_EQ(gui.state.GetInt("score"), 25000);
	EXPECT_FALSE(Run("arcadescore 25000"));
	EXPECT_EQ(gui.state.GetInt("score"), 50000);
	EXPECT_EQ(player->inventory.emails.Num(), 1);
	EXPECT_STREQ(player->inventory.emails[0].Text(), "highScore");
	EXPECT_TRUE(player->inventory.arcadeScore);

	gui.state.SetInt("score", INT_MAX - 10);
	Run("arcadescore 25000");
	// 25000 more would pass INT_MAX, so the sum stops there.
	EXPECT_EQ(gui.state.GetInt("score"), INT_MAX);
	Run("arcadescore -99999999999");
	// The number is below INT_MIN and counts as INT_MIN, so the score ends at 2147483647 -
	// 2147483648 = -1.
	EXPECT_EQ(gui.state.GetInt("score"), INT_MAX + INT_MIN);
	// Without a first GUI there is no score.
	screen->renderEntity.gui[0] = nullptr;
	EXPECT_FALSE(Run("arcadescore 5"));
}

TEST_F(GuiCommandTest, ACameraTargetAimsAtItsTargetNull) {
	axEntity *aim = SpawnArgs({{"classname", "target_null"}, {"name", "aim"}, {"origin", "100 100 0"}});
	ASSERT_NE(aim, nullptr);
	axTestEntity *eye = SpawnTest("eye", {{"target", "aim"}});
	axTestEntity *monitor = SpawnTest("monitor", {{"cameraTarget", "eye"}});
	axEvent::ServiceEvents();
	// From the eye at 0 0 0 to the aim at 100 100 0 the unit direction is 0.7071 0.7071 0. The
	// monitor takes the same axis through its cameraTarget.
	const axMat3 aimed = axVec3(0.70710678f, 0.70710678f, 0).ToMat3();
	EXPECT_TRUE(eye->GetPhysics()->GetAxis().Compare(aimed, 1e-5f));
	EXPECT_TRUE(monitor->GetPhysics()->GetAxis().Compare(aimed, 1e-5f));
}

} // namespace
