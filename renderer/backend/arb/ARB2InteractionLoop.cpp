// The ARB2 light loop: per light its stencil shadow volumes, then its lit
// surfaces drawn where no volume covers.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/ARBPrograms.h"
#include "renderer/DrawStateBits.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/arb/ARB2Interaction.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/passes/InteractionPaths.h"

namespace {

// No depth-function bits: GL_LEQUAL.
constexpr int DEPTHFUNC_LEQUAL = 0;

void DrawLitChain(const drawSurface_t *chain) {
	if (chain) {
		RB_ARB2_CreateDrawInteractions(chain);
	}
}

}  // namespace

void RB_ARB2_DrawInteractions() {
	const viewDef_t *view = backEnd.viewDef;
	GL_SelectTexture(0);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	// The state reset leaves the stencil test off: without it the volumes
	// would count nothing and shadows darken nothing.
	glEnable(GL_STENCIL_TEST);

	for (const visibleLight_t *vLight = view->lightList; vLight; vLight = vLight->next) {
		backEnd.vLight = vLight;
		if (vLight->material->IsFogLight() || vLight->material->IsBlendLight()) {
			continue;
		}
		if (!vLight->litLocal && !vLight->litGlobal && !vLight->litTranslucent) {
			continue;
		}
		RB_PrepareLightStencil(vLight);
		RB_StencilShadowPass(vLight->shadowsGlobal);
		DrawLitChain(vLight->litLocal);
		RB_StencilShadowPass(vLight->shadowsLocal);
		DrawLitChain(vLight->litGlobal);

		if (!r_skipTranslucent.GetBool()) {
			glStencilFunc(GL_ALWAYS, 128, 255);
			backEnd.depthFunc = DEPTHFUNC_LEQUAL;
			DrawLitChain(vLight->litTranslucent);
			backEnd.depthFunc = GLS_DEPTHFUNC_EQUAL;
		}
	}

	glStencilFunc(GL_ALWAYS, 128, 255);
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
