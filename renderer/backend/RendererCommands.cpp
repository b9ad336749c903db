// The renderer's console commands: their table, registration and the
// small commands that need no file of their own.
#include "renderer/backend/RendererCommands.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "renderer/image/MegaTexture.h"
#include "renderer/backend/debug/Benchmark.h"
#include "renderer/backend/bake/EnvShot.h"
#include "renderer/backend/debug/GfxInfo.h"
#include "renderer/backend/debug/MediaReports.h"
#include "renderer/backend/gl/ScreenShot.h"
#include "renderer/backend/debug/TestMedia.h"
#include "renderer/backend/gl/VidModes.h"
#include "renderer/backend/gl/VidRestart.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/world/RenderWorldLocal.h"
#include "renderer/world/WorldCommands.h"

namespace {

// Registers the renderer's console commands from a single table and implements a few of their
// handlers. R_InitCommands passes each row to the command system and then adds the model
// converters, which have their own registration; R_ShutdownCommands undoes both. The completion
// functions are reached only through the rows that name them. The handlers here keep no state of
// their own: they change r_screenFraction through the cvar system, or trace from the render
// system's primary view to find a material.
void CompleteImageFile(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "/", false, ".tga", ".dds", ".jpg", ".pcx", nullptr);
}

// Offers .roq files under video/. The extension list is variadic and ends at the nullptr, which
// has to stay last.
void CompleteVideoFile(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "video/", false, ".roq", nullptr);
}

// One row of the table; its members follow the argument order of AddCommand.
struct rendererCommand_t {
	const char *name;
	cmdFunction_t function;
	// CMD_FL_RENDERER on every row, with CMD_FL_CHEAT added for some commands.
	int32_t flags;
	const char *help;
	// Null for commands that offer no argument completion.
	completionFunc_t completion;
};

// Startup and shutdown both walk this table, so a new row is registered and removed without
// further changes. Removal goes by name alone, so names must stay unique.
const rendererCommand_t rendererCommands[] = {
	{"MakeMegaTexture", axMegaTexture::MakeMegaTexture_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "processes giant images", nullptr},
	{"sizeUp", R_SizeUp_f, CMD_FL_RENDERER, "makes the rendered view larger", nullptr},
	{"sizeDown", R_SizeDown_f, CMD_FL_RENDERER, "makes the rendered view smaller", nullptr},
	{"screenshot", R_ScreenShot_f, CMD_FL_RENDERER, "takes a screenshot", nullptr},
	{"envshot", R_EnvShot_f, CMD_FL_RENDERER, "takes an environment shot", nullptr},
	{"makeAmbientMap", R_MakeAmbientMap_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "makes an ambient map", nullptr},
	{"benchmark", R_Benchmark_f, CMD_FL_RENDERER, "benchmark", nullptr},
	{"gfxInfo", R_GfxInfo_f, CMD_FL_RENDERER, "show graphics info", nullptr},
	{"modulateLights", R_ModulateLights_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "modifies shader parms on all lights", nullptr},
	{"testImage", R_TestImage_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "displays the given image centered on screen",
		CompleteImageFile},
	{"testVideo", R_TestVideo_f, CMD_FL_RENDERER | CMD_FL_CHEAT, "displays the given cinematic",
		CompleteVideoFile},
	{"reportSurfaceAreas", R_ReportSurfaceAreas_f, CMD_FL_RENDERER, "lists all used materials sorted by surface area",
		nullptr},
	{"reportImageDuplication", R_ReportImageDuplication_f, CMD_FL_RENDERER,
		"checks all referenced images for duplications", nullptr},
	{"regenerateWorld", R_RegenerateWorld_f, CMD_FL_RENDERER, "regenerates all interactions", nullptr},
	{"showInteractionMemory", R_ShowInteractionMemory_f, CMD_FL_RENDERER, "shows memory used by interactions", nullptr},
	{"vid_restart", R_RestartVideo, CMD_FL_RENDERER, "restarts renderSystem", nullptr},
	{"listRenderEntityDefs", R_ListRenderEntityDefs_f, CMD_FL_RENDERER, "lists the entity defs", nullptr},
	{"listRenderLightDefs", R_ListRenderLightDefs_f, CMD_FL_RENDERER, "lists the light defs", nullptr},
	{"listModes", R_ListModes_f, CMD_FL_RENDERER, "lists all video modes", nullptr},
	{"reloadSurface", R_ReloadSurface_f, CMD_FL_RENDERER, "reloads the decl and images for selected surface", nullptr},
};

}

void R_InitCommands() {
	for (const rendererCommand_t &c : rendererCommands) {
		cmdSystem->AddCommand(c.name, c.function, c.flags, c.help, c.completion);
	}
	// The model converters are offline tools the executable carries.
	R_AddModelConvertCommands();
}

// Mirrors R_InitCommands. The converters are not in the table and need their own removal call.
void R_ShutdownCommands() {
	for (const rendererCommand_t &c : rendererCommands) {
		cmdSystem->RemoveCommand(c.name);
	}
	R_RemoveConvertCommands();
}

void R_SizeUp_f(const axCmdArgs &) {
	const int fraction = cvarSystem->GetCVarInteger("r_screenFraction");
	// The test comes before the addition, so the result never passes 100: 85 becomes 95, and 95
	// becomes 100. Values off the tens stay off them until they reach the limit.
	cvarSystem->SetCVarInteger("r_screenFraction", fraction > 90 ? 100 : fraction + 10);
}

void R_SizeDown_f(const axCmdArgs &) {
	const int fraction = cvarSystem->GetCVarInteger("r_screenFraction");
	// The lower limit works the same way: 25 becomes 15, and 15 becomes 10 rather than 5.
	cvarSystem->SetCVarInteger("r_screenFraction", fraction < 20 ? 10 : fraction - 10);
}

// Traces along the middle of the view and reloads the material of the surface it hits. The reload
// acts on the shared material, so other surfaces that use it change as well.
void R_ReloadSurface_f(const axCmdArgs &) {
	// The view's parameters are the render system's own; its definition
	// is in frame memory that later frames reuse.
	axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	// Before a primary view or a main world exists there is nothing to aim with, and the command
	// ends silently.
	if (renderSystemLocal.primaryView == nullptr || world == nullptr) {
		return;
	}
	const renderView_t &view = renderSystemLocal.primaryViewParameters;
	// Starts 16 units in front of the eye, so surfaces nearer than that are not picked. The end is
	// measured from this start, which puts the reach at 16 + 1000 = 1016 units from the eye.
	const axVec3 start = view.viewOrigin + view.viewAxis[0] * 16.0f;
	const axVec3 end = start + view.viewAxis[0] * 1000.0f;
	renderTraceResult_t hit;
	// A miss leaves no material to reload, so hit is not read after a failed trace.
	if (!world->Trace(hit, start, end, 0.0f, false, false)) {
		return;
	}
	common->Printf("Reloading %s\n", hit.material->GetName());
	// The trace hands out a const material, while reloading has to modify it.
	axMaterial *material = const_cast<axMaterial *>(hit.material);
	// The declaration goes first, so that the image reload works on the stages it leaves behind.
	material->Reload();
	material->ReloadImages(false);
}

void R_ListFramebuffers_f(const axCmdArgs &) {
	if (!glConfig.hasFramebufferObject) {
		common->Printf("GL_EXT_framebuffer_object is not available.\n");
	}
}
