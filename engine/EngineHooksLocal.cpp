// The program's engine hooks: the tools' commands, which the common object
// adds without naming any tool. (Each service installs its own Local in the
// framework's pointers, as its library's link options make the linker take
// the installer.)
#include "framework/CmdSystem.h"
#include "framework/EngineHooks.h"
#include "lib/text/CmdArgs.h"
#include "renderer/ModelManager.h"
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
		cmdSystem->AddCommand("renderbump", RenderBump_f, CMD_FL_TOOL, "renders a bump map", R_CompleteModelName);
		cmdSystem->AddCommand("renderbumpFlat", RenderBumpFlat_f, CMD_FL_TOOL, "renders a flat bump map",
			R_CompleteModelName);
	}
	void ShutdownTools() override { RoQ_Shutdown(); }
};

axEngineHooksLocal engineHooksLocal;

// Linked into the program, before its main runs.
const bool engineHooksInstalled = (engineHooks = &engineHooksLocal, true);

}
