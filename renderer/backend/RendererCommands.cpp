#include "renderer/backend/RendererCommands.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/MegaTexture.h"
#include "renderer/backend/GfxInfo.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/backend/ScreenShot.h"
#include "renderer/backend/VidModes.h"
#include "renderer/backend/VidRestart.h"
#include "renderer/world/WorldCommands.h"

namespace {

struct rendererCommand_t {
	const char *name;
	cmdFunction_t function;
	int32_t flags;
	const char *help;
};

const rendererCommand_t rendererCommands[] = {
	{"MakeMegaTexture", axMegaTexture::MakeMegaTexture_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "processes giant images"},
	{"sizeUp", R_SizeUp_f, CMD_FL_RENDERER, "makes the rendered view larger"},
	{"sizeDown", R_SizeDown_f, CMD_FL_RENDERER, "makes the rendered view smaller"},
	{"screenshot", R_ScreenShot_f, CMD_FL_RENDERER, "takes a screenshot"},
	{"gfxInfo", R_GfxInfo_f, CMD_FL_RENDERER, "show graphics info"},
	{"vid_restart", R_RestartVideo, CMD_FL_RENDERER, "restarts renderSystem"},
	{"listModes", R_ListModes_f, CMD_FL_RENDERER, "lists all video modes"},
	{"regenerateWorld", R_RegenerateWorld_f, CMD_FL_RENDERER, "regenerates all interactions"},
	{"modulateLights", R_ModulateLights_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "modifies shader parms on all lights"},
	{"listRenderEntityDefs", R_ListRenderEntityDefs_f, CMD_FL_RENDERER, "lists the entity defs"},
	{"listRenderLightDefs", R_ListRenderLightDefs_f, CMD_FL_RENDERER, "lists the light defs"},
	{"showInteractionMemory", R_ShowInteractionMemory_f, CMD_FL_RENDERER, "shows memory used by interactions"},
};

}

void R_InitCommands() {
	for (const rendererCommand_t &c : rendererCommands) {
		cmdSystem->AddCommand(c.name, c.function, c.flags, c.help);
	}
}

void R_ShutdownCommands() {
	for (const rendererCommand_t &c : rendererCommands) {
		cmdSystem->RemoveCommand(c.name);
	}
}

void R_SizeUp_f(const axCmdArgs &) {
	const int fraction = cvarSystem->GetCVarInteger("r_screenFraction");
	cvarSystem->SetCVarInteger("r_screenFraction", fraction > 90 ? 100 : fraction + 10);
}

void R_SizeDown_f(const axCmdArgs &) {
	const int fraction = cvarSystem->GetCVarInteger("r_screenFraction");
	cvarSystem->SetCVarInteger("r_screenFraction", fraction < 20 ? 10 : fraction - 10);
}
