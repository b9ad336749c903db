// The GLSL light loop: per light either its stencil shadow volumes and the
// plain interaction program, or its shadow map, side by side, and the
// shadow-mapping programs.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/DrawStateBits.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/glsl/GLSLInteraction.h"
#include "renderer/backend/glsl/GLSLPrograms.h"
#include "renderer/backend/passes/InteractionPaths.h"
#include "renderer/backend/passes/ShadowMapPass.h"

namespace {

// No depth-function bits: GL_LEQUAL.
constexpr int DEPTHFUNC_LEQUAL = 0;
constexpr int CUBE_SIDES = 6;

void DrawLitChain(const drawSurface_t *chain) {
	if (chain) {
		RB_GLSL_CreateDrawInteractions(chain);
	}
}

// The sides of the light's map: a parallel light's one, a spot light's own
// projection, and a point light's six or the one r_shadowMapSingleSide
// names (any other value draws all six).
int MapSides(const visibleLight_t *vLight, int sides[CUBE_SIDES]) {
	if (vLight->isParallel) {
		sides[0] = 0;
		return 1;
	}
	if (!vLight->isPoint) {
		sides[0] = -1;
		return 1;
	}
	const int single = r_shadowMapSingleSide.GetInteger();
	if (single >= 0 && single < CUBE_SIDES) {
		sides[0] = single;
		return 1;
	}
	for (int i = 0; i < CUBE_SIDES; i++) {
		sides[i] = i;
	}
	return CUBE_SIDES;
}

void DrawShadowMappedLight(const visibleLight_t *vLight) {
	if (!vLight->shadowsGlobal && !vLight->shadowsLocal) {
		DrawLitChain(vLight->litLocal);
		DrawLitChain(vLight->litGlobal);
		return;
	}
	int sides[CUBE_SIDES];
	const int numSides = MapSides(vLight, sides);
	glDisable(GL_STENCIL_TEST);
	// The global passes clear the map, also when they have nothing to draw;
	// the local ones draw over it, sharing the depth of the last global side.
	RB_SetShadowMapPassKind('G');
	for (int i = 0; i < numSides; i++) {
		RB_ShadowMapPass(vLight->shadowsGlobal, sides[i], true);
	}
	RB_SetShadowMapPassKind('L');
	for (int i = 0; i < numSides; i++) {
		RB_ShadowMapPass(vLight->shadowsLocal, sides[i], false);
	}
	RB_GLSL_CreateShadowMapInteractions(vLight->litLocal);
	RB_GLSL_CreateShadowMapInteractions(vLight->litGlobal);
	glEnable(GL_STENCIL_TEST);
}

}  // namespace

void RB_GLSL_DrawInteractions() {
	const viewDef_t *view = backEnd.viewDef;
	const bool shadows = r_shadows.GetBool();
	GL_SelectTexture(0);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	// The state reset leaves the stencil test off.
	glEnable(GL_STENCIL_TEST);
	glStencilFunc(GL_ALWAYS, 128, 255);
	for (const visibleLight_t *vLight = view->lightList; vLight; vLight = vLight->next) {
		backEnd.vLight = vLight;
		if (vLight->material->IsFogLight() || vLight->material->IsBlendLight()) {
			continue;
		}
		if (!vLight->litLocal && !vLight->litGlobal && !vLight->litTranslucent) {
			continue;
		}
		if (shadows) {
			RB_PrepareLightStencil(vLight);
		}
		if (shadows && lightModelState.useShadowMapping) {
			DrawShadowMappedLight(vLight);
		} else {
			RB_StencilShadowPass(vLight->shadowsGlobal);
			DrawLitChain(vLight->litLocal);
			RB_StencilShadowPass(vLight->shadowsLocal);
			DrawLitChain(vLight->litGlobal);
		}
		if (!r_skipTranslucent.GetBool()) {
			if (shadows) {
				glStencilFunc(GL_ALWAYS, 128, 255);
			}
			backEnd.depthFunc = DEPTHFUNC_LEQUAL;
			DrawLitChain(vLight->litTranslucent);
			backEnd.depthFunc = GLS_DEPTHFUNC_EQUAL;
		}
	}
	if (shadows) {
		glStencilFunc(GL_ALWAYS, 128, 255);
	}
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
