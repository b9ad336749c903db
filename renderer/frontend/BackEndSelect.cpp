// The choice of back end by r_renderer, and what changes when it switches.
#include "renderer/frontend/BackEndSelect.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Str.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/VertexCache.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderWorldLocal.h"

// Picks the back end from r_renderer and the paths the GL allows, and publishes the result in
// globals. R_ARB2_Init has to settle allowArb2Path before SetbackEndRenderer reads it. The choice
// is made only while the cvar is marked as modified, and the mark is cleared at the end.
bool backEndUsesPrograms = false;
float backEndLightLimit = 1.0f;

static const char *rendererValues[] = {"best", "arb", "arb2", "glsl", nullptr};
axCVar r_renderer("r_renderer", "arb2", CVAR_RENDERER | CVAR_ARCHIVE | CVAR_STATIC,
	"hardware specific renderer path to use", rendererValues, axCmdSystem::CompleteStringList<rendererValues>);

void R_ARB2_Init() {
	// Off first, so that the early return leaves the path disallowed even if an earlier call had
	// allowed it.
	glConfig.allowArb2Path = false;
	common->Printf("---------- R_ARB2 renderer Init ----------\n");
	if (!glConfig.hasVertexProgram || !glConfig.hasFragmentProgram) {
		common->Printf("Not available.\n");
		return;
	}
	common->Printf("Available.\n");
	common->Printf("---------------------------------\n");
	glConfig.allowArb2Path = true;
}

void SetbackEndRenderer() {
	if (!r_renderer.IsModified()) {
		return;
	}
	backEndChoice = BE_NONE;
	const char *asked = r_renderer.GetString();
	if (axStr::CompareNoCase(asked, "arb") == 0) {
		backEndChoice = BE_ARB;
	} else if (axStr::CompareNoCase(asked, "arb2") == 0 && glConfig.allowArb2Path) {
		backEndChoice = BE_ARB2;
	} else if (axStr::CompareNoCase(asked, "glsl") == 0 && glConfig.allowGlslPath) {
		backEndChoice = BE_GLSL;
	} else {
		// Reached by "best", by an unknown value and by a path the GL refuses. Asking for "glsl"
		// where only ARB2 is allowed ends in BE_ARB2.
		backEndChoice = glConfig.allowGlslPath ? BE_GLSL : glConfig.allowArb2Path ? BE_ARB2 : BE_ARB;
	}
	// Indexed by backEndChoice, so the order must follow the values of BE_ARB, BE_ARB2 and
	// BE_GLSL.
	static const char *const messages[] = {"using ARB AmigaOS4 renderSystem\n", "using ARB2 AmigaOS4 renderSystem\n",
		"using GLSL AmigaOS4 renderSystem\n"};
	common->Printf("%s", messages[backEndChoice]);
	// Kept before the overwrite to detect a change of kind. Going from ARB2 to GLSL changes
	// nothing here and purges nothing.
	const bool usedPrograms = backEndUsesPrograms;
	backEndUsesPrograms = backEndChoice != BE_ARB;
	// Cached vertices and lit surfaces were made for the other kind.
	if (backEndUsesPrograms != usedPrograms) {
		vertexCache.PurgeAll();
		if (renderSystemLocal.mainWorld != nullptr) {
			renderSystemLocal.mainWorld->FreeInteractions();
		}
	}
	backEndLightLimit = backEndChoice == BE_ARB ? 1.0f : 999.0f;
	backEndSelected = true;
	backEndIsARB = backEndChoice == BE_ARB;
	r_renderer.ClearModified();
}
