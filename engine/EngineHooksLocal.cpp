// The program's engine hooks: the tools' commands, which the common object
// adds without naming any tool, and the hand-over of every service to the
// game module through its entry.
#include "engine/EngineHooksLocal.h"

#include "collision/CollisionModelManager.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/EngineHooks.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/Game.h"
#include "game/GameAPI.h"
#include "framework/aas/AASFileManager.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "network/NetworkSystem.h"
#include "platform/Sys.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"
#include "tools/aas/AasCompiler.h"
#include "tools/dmap/DmapCommand.h"
#include "tools/renderbump/RenderBump.h"
#include "tools/roq/RoqEncoder.h"

namespace {

void CompleteMapName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "maps/", true, ".map", nullptr);
}

class axEngineHooksLocal : public axEngineHooks {
public:
	void AddToolCommands() override {
		cmdSystem->AddCommand("dmap", Dmap_f, CMD_FL_TOOL, "compiles a map", CompleteMapName);
		cmdSystem->AddCommand("runAAS", RunAAS_f, CMD_FL_TOOL, "compiles an AAS file for a map", CompleteMapName);
		cmdSystem->AddCommand("runAASDir", RunAASDir_f, CMD_FL_TOOL, "compiles AAS files for all maps in a folder",
			CompleteMapName);
		cmdSystem->AddCommand("runReach", RunReach_f, CMD_FL_TOOL, "calculates reachability for an AAS file",
			CompleteMapName);
		cmdSystem->AddCommand("roq", RoQFileEncode_f, CMD_FL_TOOL, "encodes a roq file");
		cmdSystem->AddCommand("renderbump", RenderBump_f, CMD_FL_TOOL, "renders a bump map",
			axRenderModelManager::CompleteModelName);
		cmdSystem->AddCommand("renderbumpFlat", RenderBumpFlat_f, CMD_FL_TOOL, "renders a flat bump map",
			axRenderModelManager::CompleteModelName);
	}
	void ShutdownTools() override { RoQ_Shutdown(); }
	// Both sides are linked into this program, yet the game module takes the
	// services and gives its game only here, as a module apart would.
	void EnterGameModule() override {
		const gameImport_t import = { GAME_API_VERSION, sys, common, cmdSystem, cvarSystem, fileSystem, networkSystem,
			renderSystem, soundSystem, renderModelManager, uiManager, declManager, aasFileManager,
			collisionModelManager };
		const gameExport_t *exported = Game_GetAPI(&import);
		if (exported->version != GAME_API_VERSION) {
			common->FatalError("wrong game module API version %d, %d expected", exported->version, GAME_API_VERSION);
		}
		game = exported->game;
	}
};

axEngineHooksLocal hooks;

}

axEngineHooks &engineHooksLocal = hooks;
