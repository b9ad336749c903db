// The render worlds' console commands: regenerate, modulate lights, and
// the listings of entity and light definitions.
#include "renderer/world/WorldCommands.h"

#include <cinttypes>
#include <cstdlib>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "renderer/material/Material.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderMemory.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/Model.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Serves console commands that inspect or change the renderer's worlds: one drops derived data and
// rebuilds it, one scales light colours in place, and two print a row per definition. The listings
// get their figures by walking each definition's linked chains, so every run counts afresh. The
// commands on the main world quietly do nothing when there is none. A definition's number is its
// slot in the list, and a null slot stands for a freed one, so each loop has to test for null.
int ChainLength(const areaRef_t *chain) {
	int length = 0;
	for (; chain != nullptr; chain = chain->ownerNext) {
		length++;
	}
	return length;
}

// An interaction is linked into two chains at once, one per entity and one per light. This walk
// must follow entityNext, as lightNext would lead on to other entities' interactions.
int EntityInteractions(const axInteraction *chain) {
	int length = 0;
	for (; chain != nullptr; chain = chain->entityNext) {
		length++;
	}
	return length;
}

int LightInteractions(const axInteraction *chain) {
	int length = 0;
	for (; chain != nullptr; chain = chain->lightNext) {
		length++;
	}
	return length;
}

} // namespace

void R_RegenerateWorld_f(const axCmdArgs &) {
	R_FreeDerivedData();
	// Zeroed between the freeing and the rebuilding, so the printed figure leaves out whatever was
	// counted before.
	staticAllocCount = 0;
	R_RebuildWorldReferences();
	axLib::common->Printf("Regenerated world, staticAllocCount = %" PRId64 ".\n", staticAllocCount);
}

void R_ModulateLights_f(const axCmdArgs &args) {
	const axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	if (world == nullptr) {
		return;
	}
	// Argc includes the command's own name, so three factors make four; the values are arguments 1
	// to 3.
	if (args.Argc() != 4) {
		axLib::common->Printf("usage: modulateLights <redFloat> <greenFloat> <blueFloat>\n");
		return;
	}
	float modulate[3];
	for (int i = 0; i < 3; i++) {
		// atof gives 0 for text that is no number, so a mistyped factor turns its channel black.
		modulate[i] = static_cast<float>(std::atof(args.Argv(i + 1)));
	}
	int count = 0;
	for (int i = 0; i < world->lightDefs.Num(); i++) {
		axRenderLightLocal *light = world->lightDefs[i];
		if (light == nullptr) {
			continue;
		}
		count++;
		for (int j = 0; j < 3; j++) {
			// The factors compound across calls: 0.5 given twice leaves a quarter, and after a 0
			// no later factor brings the channel back. The fourth parameter is left alone.
			light->parms.shaderParms[j] *= modulate[j];
		}
	}
	axLib::common->Printf("modulated %i lights\n", count);
}

void R_ListRenderEntityDefs_f(const axCmdArgs &) {
	const axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	if (world == nullptr) {
		return;
	}
	int active = 0;
	for (int i = 0; i < world->entityDefs.Num(); i++) {
		const axRenderEntityLocal *def = world->entityDefs[i];
		if (def == nullptr) {
			axLib::common->Printf("%4i: FREED\n", i);
			continue;
		}
		// A callback entity has no model before its first callback.
		const char *name = def->parms.hModel != nullptr ? def->parms.hModel->Name() : "NULL";
		axLib::common->Printf("%4i: %3i intr %2i refs %s\n", i, EntityInteractions(def->firstInteraction),
			ChainLength(def->entityRefs), name);
		active++;
	}
	axLib::common->Printf("total active: %i\n", active);
}

void R_ListRenderLightDefs_f(const axCmdArgs &) {
	const axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	if (world == nullptr) {
		return;
	}
	int active = 0;
	int interactions = 0;
	int refs = 0;
	for (int i = 0; i < world->lightDefs.Num(); i++) {
		const axRenderLightLocal *light = world->lightDefs[i];
		if (light == nullptr) {
			axLib::common->Printf("%4i: FREED\n", i);
			continue;
		}
		const int lightInteractions = LightInteractions(light->firstInteraction);
		const int lightRefs = ChainLength(light->lightRefs);
		axLib::common->Printf("%4i: %3i intr %2i refs %s\n", i, lightInteractions, lightRefs,
			light->lightMaterial->GetName());
		active++;
		// Freed slots were skipped above, so the totals cover live lights only.
		interactions += lightInteractions;
		refs += lightRefs;
	}
	axLib::common->Printf("%i lightDefs, %i interactions, %i areaRefs\n", active, interactions, refs);
}
