// The ARB2 light loop: per light its stencil shadow volumes, then its lit
// surfaces drawn where no volume covers.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/ARBPrograms.h"
#include "renderer/BackEnd.h"
#include "renderer/BackEndCVars.h"
#include "renderer/DrawStateBits.h"
#include "renderer/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/ARB2Interaction.h"
#include "renderer/view/DrawViewPasses.h"
#include "renderer/view/InteractionPaths.h"

namespace {

// No depth-function bits: GL_LEQUAL.
constexpr int DEPTHFUNC_LEQUAL = 0;

void DrawLitChain(const drawSurface_t *chain) {
	if (chain) {
		RB_ARB2_CreateDrawInteractions(chain);
	}
}

void DrawShadows(const drawSurface_t *chain, bool vertexProgram) {
	if (vertexProgram) {
		glEnable(GL_VERTEX_PROGRAM_ARB);
		glBindProgramARB(GL_VERTEX_PROGRAM_ARB, VPROG_STENCIL_SHADOW);
	}
	RB_StencilShadowPass(chain);
}

// The light's scissor, and a stencil buffer cleared inside it for its
// volumes to count in.
void BeginShadowedLight(const viewDef_t *view, const visibleLight_t *vLight) {
	backEnd.currentScissor = vLight->scissor;
	if (r_useScissor.GetBool()) {
		glScissor(view->viewport.x1 + vLight->scissor.x1, view->viewport.y1 + vLight->scissor.y1,
			vLight->scissor.x2 + 1 - vLight->scissor.x1, vLight->scissor.y2 + 1 - vLight->scissor.y1);
	}
	glClear(GL_STENCIL_BUFFER_BIT);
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
		if (vLight->shadowsGlobal || vLight->shadowsLocal) {
			BeginShadowedLight(view, vLight);
		} else {
			glStencilFunc(GL_ALWAYS, 128, 255);
		}

		const bool vertexProgram = r_useShadowVertexProgram.GetBool();
		DrawShadows(vLight->shadowsGlobal, vertexProgram);
		DrawLitChain(vLight->litLocal);
		DrawShadows(vLight->shadowsLocal, vertexProgram);
		DrawLitChain(vLight->litGlobal);
		if (vertexProgram) {
			glDisable(GL_VERTEX_PROGRAM_ARB);
		}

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
