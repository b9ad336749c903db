// The props tests' fixture: a level of props and world machines.
#ifndef VORN3_TESTS_GAME_PROPSLEVELTEST_H
#define VORN3_TESTS_GAME_PROPSLEVELTEST_H

#include <string>

#include "game/GameWorld.h"
#include "tests/game/VornLevelTest.h"
#include "tests/support/MeshFileWriters.h"

// Props of a 32-unit box model, a pane, a seeker and a Nova and the damage
// they deal, beside the world's and the props' shipped classes.
inline constexpr const char PROPS_LEVEL_DEFS[] =
	"entityDef prop_crate { \"spawnclass\" \"axMoveable\" \"model\" \"models/test/box.obj\" \"density\" \"0.05\" "
	"\"friction\" \"0.2\" \"bouncyness\" \"0.3\" }\n"
	"entityDef prop_barrel { \"spawnclass\" \"axExplodingBarrel\" \"model\" \"models/test/box.obj\" \"health\" \"5\" "
	"\"burn\" \"1\" \"def_splash_damage\" \"prop_splash\" }\n"
	"entityDef prop_glass { \"spawnclass\" \"axBrittleFracture\" \"model\" \"models/test/pane.obj\" "
	"\"maxShatterRadius\" \"20\" \"minShatterRadius\" \"4\" }\n"
	"entityDef prop_seeker { \"spawnclass\" \"axGuidedProjectile\" \"mass\" \"1\" \"velocity\" \"200 0 0\" "
	"\"random\" \"0 0 0\" \"fuse\" \"10\" \"turn_max\" \"90\" }\n"
	"entityDef prop_nova { \"spawnclass\" \"axNovaProjectile\" \"mass\" \"1\" \"velocity\" \"30 0 0\" "
	"\"fuse\" \"10\" \"damageRadius\" \"256\" \"def_damageFreq\" \"prop_hit\" \"def_damage\" \"prop_kill\" "
	"\"model_two\" \"_beam\" }\n"
	"entityDef prop_orb { \"spawnclass\" \"axSpiritOrbMissile\" \"mass\" \"1\" \"velocity\" \"300 0 0\" "
	"\"random\" \"0 0 0\" \"turn_max\" \"6000\" \"accelTime\" \"0.5\" \"startingVelocity\" \"150 0 0\" "
	"\"endingVelocity\" \"600 0 0\" \"def_damage\" \"prop_kill\" }\n"
	"entityDef prop_hit { \"damage\" \"5\" }\n"
	"entityDef prop_kill { \"damage\" \"1000\" }\n"
	"entityDef prop_splash { \"damage\" \"5\" \"radius\" \"64\" }\n";

// The vorn's room holding a level of props and world machines.
class axPropsLevelTest : public axVornLevelTest {
protected:
	void AddGameFiles() override {
		axVornLevelTest::AddGameFiles();
		for (const char *file : {"def/world.def", "def/world2.def", "def/moveable.def", "script/ai_vorn_hurler.script"}) {
			fs.AddFile(file, ShippedSourceFile(file));
		}
		fs.AddFile(LEAST_SCRIPT_MAIN_PATH, "#include \"script/ai_vorn.script\"\n"
										   "#include \"script/ai_vorn_hurler.script\"\nvoid vorn_main() {}\n");
		fs.AddFile("def/props_level.def", PROPS_LEVEL_DEFS);
		fs.AddFile("models/test/box.obj", WriteOBJ(CubeMesh()));
		fs.AddFile("models/props/crate.obj", WriteOBJ(CubeMesh()));
		fs.AddFile("models/test/pane.obj", WriteOBJ(PaneMesh("textures/test/glass", 4, 32.0f)));
	}
	static axEntity *Find(const char *name) { return gameLocal.FindEntity(name); }
	// Game frames with the local player's command.
	static void Frames(int count, const axUsercmd &cmd = axUsercmd()) {
		for (int i = 0; i < count; i++) {
			axUsercmd cmds[MAX_CLIENTS] = {};
			cmds[0] = cmd;
			game->RunFrame(cmds);
		}
	}
};

#endif
