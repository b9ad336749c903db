// The player's editing aids in a level: the drag tool grabs and pulls the
// body under the crosshair and binds ragdolls, the entity selector marks and
// picks entities of a kind, and the editing interface's figure hooks spawn
// and reload figures in front of him.

#include "tests/game/PropsLevelTest.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/Cursor3D.h"
#include "game/entities/DragTool.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/MapWriteBack.h"
#include "lib/core/Color.h"
#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// Names the debug drawing of each frame: texts and the colours of boxes.
class axEditDrawingWorld : public axNullRenderWorld {
public:
	void DebugBounds(const axVec4 &color, const axBounds &, const axVec3 &org, int) override {
		drawn.push_back("box " + std::string(color.ToString(1)) + " " + org.ToString(0));
	}
	void DebugText(const char *text, const axVec3 &, float scale, const axVec4 &, const axMat3 &, int, int, bool) override {
		drawn.push_back(std::string("text ") + text + " @" + axStr::FormatRotating("%.2f", scale));
	}
	bool Drew(const std::string &line) const {
		for (const std::string &d : drawn) {
			if (d == line) {
				return true;
			}
		}
		return false;
	}
	std::vector<std::string> drawn;
};

// The player at (-200 -150) facing +x with the drag tool on, his eyes at
// about 68 units: a pitch of 33 degrees looks at a crate 80 units ahead.
class EditingToolsTest : public axPropsLevelTest {
protected:
	void TearDown() override {
		g_dragEntity.SetBool(false);
		g_editEntityMode.SetInteger(0);
		axPropsLevelTest::TearDown();
	}
	void Start(const std::vector<vornLevelEntity_t> &ents) {
		WriteLevel(ents);
		game->InitFromNewMap((level + ".map").c_str(), &world, nullptr, false, false, 0);
		game->SpawnPlayer(0);
		player = gameLocal.GetLocalPlayer();
		ASSERT_NE(player, nullptr);
		cvarSystem->SetCVarBool("net_allowCheats", true);
		Frames(4);
	}
	static int16_t Angle(float degrees) {
		return static_cast<int16_t>(static_cast<int>(std::lround(degrees * 65536.0f / 360.0f)) & 0xffff);
	}
	// Frames looking at pitch/yaw, the fire button held or not.
	void Look(int count, float pitch, float yaw, bool fire) {
		axUsercmd cmd = {};
		cmd.angles[0] = Angle(pitch);
		cmd.angles[1] = Angle(yaw);
		cmd.buttons = fire ? BUTTON_ATTACK : 0;
		Frames(count, cmd);
	}
	static axVec3 Origin(const char *name) { return Find(name)->GetPhysics()->GetOrigin(); }
	axDragTool &Tool() { return player->dragEntity; }
	static axVec3 Toward(const axVec3 &from, const axVec3 &to) {
		axVec3 dir = to - from;
		dir.Normalize();
		return dir;
	}

	axEditDrawingWorld world;
	axPlayer *player = nullptr;
};

TEST_F(EditingToolsTest, TheDragToolPullsACrateAlongWithTheViewAndLetsGoOnRelease) {
	Start({{"moveable_crate", "crate", "-120 -150 16", "0"}});
	g_dragEntity.SetBool(true);
	const axVec3 start = Origin("crate");
	Look(2, 33.0f, 0.0f, true);
	ASSERT_EQ(Tool().GetDraggedEntity(), Find("crate"));
	EXPECT_EQ(Tool().GetSelectedEntity(), Find("crate"));
	EXPECT_EQ(Tool().GetJoint(), -1);
	EXPECT_TRUE(world.Drew("text crate\naxMoveable\n @0.10")) << "the label of what is held";
	// Turning left a quarter, in steps the drag follows.
	for (int yaw = 0; yaw <= 90; yaw += 5) {
		Look(3, 33.0f, static_cast<float>(yaw), true);
	}
	Look(30, 33.0f, 90.0f, true);
	const axVec3 pulled = Origin("crate");
	EXPECT_GT(pulled.y - start.y, 50.0f) << pulled.ToString();
	EXPECT_NEAR(pulled.x, -200.0f, 30.0f) << pulled.ToString();

	Look(1, 33.0f, 90.0f, false);
	EXPECT_EQ(Tool().GetDraggedEntity(), nullptr) << "released";
	EXPECT_EQ(Tool().GetSelectedEntity(), Find("crate")) << "still selected";
	EXPECT_FALSE(Tool().GetCursor()->IsActive() && (Tool().GetCursor()->thinkFlags & THINK_RUN));
}

// The dragged crate's new place goes into the level source by "saveSelected";
// without a selection nothing is written.
TEST_F(EditingToolsTest, SaveSelectedWritesTheDraggedCratesPlaceIntoTheLevelSource) {
	Start({{"moveable_crate", "crate", "-120 -150 16", "0"}});
	common->Clear();
	Cmd_SaveSelected_f(axCmdArgs("saveSelected", false));
	EXPECT_NE(common->printed.find("no entity selected, set g_dragShowSelection 1 to show the current selection\n"),
		std::string::npos)
		<< common->printed;
	EXPECT_EQ(fs.ReadFile("maps/dragged.map", nullptr), -1);

	g_dragEntity.SetBool(true);
	Look(2, 33.0f, 0.0f, true);
	for (int yaw = 0; yaw <= 45; yaw += 5) {
		Look(3, 33.0f, static_cast<float>(yaw), true);
	}
	Look(1, 33.0f, 45.0f, false);
	Look(60, 33.0f, 45.0f, false);
	const axVec3 moved = Origin("crate");
	Cmd_SaveSelected_f(axCmdArgs("saveSelected dragged", false));
	axMapFile written;
	ASSERT_TRUE(written.Parse("maps/dragged.map"));
	const axMapEntity *crate = written.FindEntity("crate");
	ASSERT_NE(crate, nullptr);
	EXPECT_TRUE(crate->epairs.GetVector("origin").Compare(moved, 1e-4f)) << crate->epairs.GetString("origin");
	EXPECT_GT((moved - axVec3(-120, -150, 16)).Length(), 20.0f);
}

TEST_F(EditingToolsTest, AimingAtTheWorldOrAtNothingGrabsNothing) {
	Start({});
	g_dragEntity.SetBool(true);
	for (float pitch : {60.0f, -60.0f, 0.0f}) {
		Look(2, pitch, 0.0f, true);
		EXPECT_EQ(Tool().GetDraggedEntity(), nullptr) << pitch;
		EXPECT_EQ(Tool().GetSelectedEntity(), nullptr) << pitch;
		Look(1, pitch, 0.0f, false);
	}
}

// A grabbed entity that goes away, or whose physics changes under the drag,
// leaves no physics behind in the cursor's force.
TEST_F(EditingToolsTest, TheDragLetsGoOfAnEntityThatIsRemoved) {
	Start({{"moveable_crate", "crate", "-120 -150 16", "0"}});
	g_dragEntity.SetBool(true);
	Look(2, 33.0f, 0.0f, true);
	ASSERT_NE(Tool().GetDraggedEntity(), nullptr);
	Find("crate")->PostEventMS(&EV_Remove, 0);
	Look(3, 33.0f, 10.0f, true);
	EXPECT_EQ(Tool().GetDraggedEntity(), nullptr);
	EXPECT_EQ(Tool().GetSelectedEntity(), nullptr);
	axCursor3D *cursor = Tool().GetCursor();
	ASSERT_NE(cursor, nullptr);
	EXPECT_FALSE(cursor->thinkFlags & THINK_RUN);
	Look(3, 33.0f, 20.0f, true);
}

TEST_F(EditingToolsTest, DeleteSelectedRemovesTheLastGrabbedEntity) {
	Start({{"moveable_crate", "crate", "-120 -150 16", "0"}});
	g_dragEntity.SetBool(true);
	Look(2, 33.0f, 0.0f, true);
	Look(1, 33.0f, 0.0f, false);
	ASSERT_NE(Tool().GetSelectedEntity(), nullptr);
	cvarSystem->SetCVarBool("net_allowCheats", false);
	gameLocal.isMultiplayer = true;
	Cmd_DeleteSelected_f(axCmdArgs("deleteSelected", false));
	gameLocal.isMultiplayer = false;
	EXPECT_NE(Find("crate"), nullptr) << "a cheat in a network game without net_allowCheats";
	// The drag tool's commands need a live player, outside developer mode.
	const int health = player->health;
	player->health = 0;
	developer.SetBool(false);
	common->Clear();
	Cmd_DeleteSelected_f(axCmdArgs("deleteSelected", false));
	developer.SetBool(true);
	EXPECT_EQ(common->printed, "You must be alive to use this command.\n");
	EXPECT_NE(Find("crate"), nullptr) << "a dead player";
	player->health = health;
	Cmd_DeleteSelected_f(axCmdArgs("deleteSelected", false));
	EXPECT_EQ(Find("crate"), nullptr);
	EXPECT_EQ(Tool().GetSelectedEntity(), nullptr);
}

// A ragdoll selected (as the figure hook selects the one it spawns) binds
// its body to the world by a numbered key; "bindRagdoll" again on the same
// body replaces its key, and "unbindRagdoll" takes every bind key away.
TEST_F(EditingToolsTest, ASelectedRagdollIsBoundAndUnbound) {
	Start({{"vorn_ragdoll", "corpse", "-120 -150 0", "0",
		{{"bindConstraint bind4", "ballAndSocket other_body origin"}}}});
	axAFEntity_Base *corpse = static_cast<axAFEntity_Base *>(Find("corpse"));
	ASSERT_TRUE(corpse->IsActiveAF());
	Tool().Select(corpse);
	const std::string body = corpse->GetAFPhysics()->GetBody(Tool().GetBodyId())->GetName().Text();

	Cmd_BindRagdoll_f(axCmdArgs("bindRagdoll", false));
	const axKeyValue *first = corpse->spawnArgs.MatchPrefix("bindConstraint ");
	ASSERT_NE(first, nullptr);
	EXPECT_STREQ(corpse->spawnArgs.GetString("bindConstraint bind4"), "ballAndSocket other_body origin");
	const std::string bound = corpse->spawnArgs.GetString("bindConstraint bind5");
	EXPECT_EQ(bound, "ballAndSocket " + body + " ") << "no joint without a grab";
	EXPECT_STREQ(corpse->spawnArgs.GetString("bind"), "worldspawn");

	Cmd_BindRagdoll_f(axCmdArgs("bindRagdoll", false));
	EXPECT_STREQ(corpse->spawnArgs.GetString("bindConstraint bind5"), "") << "replaced";
	EXPECT_EQ(corpse->spawnArgs.GetString("bindConstraint bind6"), bound);
	EXPECT_STREQ(corpse->spawnArgs.GetString("bindConstraint bind4"), "ballAndSocket other_body origin");

	Cmd_UnbindRagdoll_f(axCmdArgs("unbindRagdoll", false));
	EXPECT_EQ(corpse->spawnArgs.MatchPrefix("bindConstraint "), nullptr);
	EXPECT_STREQ(corpse->spawnArgs.GetString("bind"), "");
}

// A box bound to the ragdoll's chest joint, beyond the chest, so that it
// never meets the player as it follows the chest round him: grabbing it
// grabs the ragdoll by that joint and its body, labelled so, and pulls the
// ragdoll; the bind then holds that body at that joint.
TEST_F(EditingToolsTest, GrabbingWhatIsBoundToARagdollsJointDragsTheRagdollByIt) {
	Start({{"vorn_ragdoll", "corpse", "-120 -150 0", "0"},
		{"func_mover", "badge", "-100 -150 72", "0",
			{{"model", "models/test/box.obj"}, {"bind", "corpse"}, {"bindToJoint", "chest"}}}});
	axAFEntity_Base *corpse = static_cast<axAFEntity_Base *>(Find("corpse"));
	ASSERT_TRUE(corpse->IsActiveAF());
	ASSERT_EQ(Find("badge")->GetBindMaster(), corpse);
	const int chest = corpse->GetAnimator()->GetJointHandle("chest");
	ASSERT_GE(chest, 0);
	const axVec3 start = corpse->GetPhysics()->GetOrigin(corpse->BodyForClipModelId(~chest));
	g_dragEntity.SetBool(true);
	const axVec3 eye = player->GetEyePosition();
	const axAngles aim = Toward(eye, Origin("badge")).ToAngles();
	Look(2, aim.pitch, aim.yaw, true);
	ASSERT_EQ(Tool().GetDraggedEntity(), corpse);
	EXPECT_EQ(Tool().GetSelectedEntity(), corpse);
	EXPECT_EQ(Tool().GetJoint(), chest);
	const int body = Tool().GetBodyId();
	EXPECT_EQ(body, corpse->BodyForClipModelId(~chest));
	EXPECT_STREQ(corpse->GetAFPhysics()->GetBody(body)->GetName().Text(), "chest");
	EXPECT_TRUE(world.Drew("text corpse\naxAFEntity_Generic\nchest, chest @0.10")) << world.drawn.size();
	// Turning left a quarter, the body follows the view.
	for (int yaw = 0; yaw <= 90; yaw += 5) {
		Look(3, aim.pitch, aim.yaw + static_cast<float>(yaw), true);
	}
	Look(40, aim.pitch, aim.yaw + 90.0f, true);
	const axVec3 pulled = corpse->GetPhysics()->GetOrigin(body);
	EXPECT_GT(pulled.y - start.y, 20.0f) << pulled.ToString();

	Cmd_BindRagdoll_f(axCmdArgs("bindRagdoll", false));
	EXPECT_STREQ(corpse->spawnArgs.GetString("bindConstraint bind1"), "ballAndSocket chest chest");
}

TEST_F(EditingToolsTest, TheSelectorMarksAndPicksEntitiesOfTheModesClasses) {
	Start({{"light", "lamp", "-100 -150 60", "0", {{"texture", "lights/squarelight1"}}},
		{"light", "far_lamp", "-100 200 60", "0"},
		{"speaker", "hum", "-150 -100 40", "0", {{"s_shader", "no_such_sound"}}}});
	axEntitySelector *selector = gameLocal.editEntities;
	ASSERT_NE(selector, nullptr);
	const axVec3 eye = player->GetEyePosition();
	EXPECT_FALSE(selector->SelectEntity(eye, axVec3(1, 0, 0), player)) << "mode 0 takes no shot";

	g_editEntityMode.SetInteger(1);
	world.drawn.clear();
	Frames(1);
	EXPECT_TRUE(world.Drew("box 0 1 0 1 -100 -150 60")) << "a light is green";
	EXPECT_TRUE(world.Drew("text lights/squarelight1 @0.25")) << "its label near the player";
	EXPECT_FALSE(world.Drew("box 1 0 1 1 -150 -100 40")) << "no sounds in mode 1";

	const axVec3 toLamp = Toward(eye, axVec3(-100, -150, 60));
	common->Clear();
	EXPECT_TRUE(selector->SelectEntity(eye, toLamp, player));
	axEntity *lamp = Find("lamp");
	EXPECT_TRUE(lamp->flags.selected);
	EXPECT_NE(common->printed.find(axStr::FormatRotating("entity #%d: axLight 'lamp'\n", lamp->entityNumber)),
		std::string::npos)
		<< common->printed;
	// Within 300 ms a second pick swallows the shot and picks nothing.
	const axVec3 toFar = Toward(eye, axVec3(-100, 200, 60));
	EXPECT_TRUE(selector->SelectEntity(eye, toFar, player));
	EXPECT_FALSE(Find("far_lamp")->flags.selected);
	Frames(20);
	EXPECT_TRUE(selector->SelectEntity(eye, toFar, player));
	EXPECT_TRUE(Find("far_lamp")->flags.selected);
	EXPECT_FALSE(lamp->flags.selected) << "a new pick clears the last";
	Frames(20);
	EXPECT_FALSE(selector->SelectEntity(eye, axVec3(0, 0, -1), player)) << "nothing along the floor";

	g_editEntityMode.SetInteger(2);
	world.drawn.clear();
	Frames(1);
	EXPECT_TRUE(world.Drew("box 1 0 1 1 -150 -100 40")) << "a sound without its shader is magenta";
	EXPECT_TRUE(world.Drew("box 1 1 0 1 -100 -150 60")) << "lights come second, yellow";
	EXPECT_TRUE(world.Drew("box 1 0 0 1 -100 200 60")) << "the selected light is red";

	delete Find("far_lamp");
	EXPECT_TRUE(selector->SelectedEntities().Num() == 0) << "a deleted entity leaves the selection";
}

TEST_F(EditingToolsTest, AFigureIsSpawnedAheadOfThePlayerAndReloadedByItsFile) {
	Start({});
	ASSERT_TRUE(gameEdit->AF_SpawnEntity("vorn"));
	axEntity *spawned = Tool().GetSelectedEntity();
	ASSERT_NE(spawned, nullptr) << "the drag tool's selection";
	ASSERT_TRUE(spawned->IsType(axAFEntity_Generic::Type));
	const axVec3 expected = player->GetPhysics()->GetOrigin() + axVec3(80, 0, 1);
	EXPECT_TRUE(spawned->spawnArgs.GetVector("origin").Compare(expected, 0.01f)) << spawned->spawnArgs.GetString("origin");
	EXPECT_NEAR(spawned->spawnArgs.GetFloat("angle"), player->GetViewAngles().yaw + 180.0f, 1e-3f);
	EXPECT_STREQ(spawned->spawnArgs.GetString("model"), "monster_vorn");

	axAFEntity_Base *figure = static_cast<axAFEntity_Base *>(spawned);
	Frames(5);
	figure->GetAFPhysics()->Activate();
	gameEdit->AF_UpdateEntities("vorn.af");
	EXPECT_TRUE(figure->GetAFPhysics()->IsAtRest()) << "reloaded and put to rest";

	cvarSystem->SetCVarBool("net_allowCheats", false);
	gameLocal.isMultiplayer = true;
	EXPECT_FALSE(gameEdit->AF_SpawnEntity("vorn")) << "no cheats";
	gameLocal.isMultiplayer = false;
}

}  // namespace
