// The ARB back end's light interactions without programs: the falloff and
// the bump map's dot product with the light vectors go into the window's
// alpha channel, and the diffuse map under the light's projection is added
// weighted by it.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "lib/geometry/DrawVert.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/arb/ARBInteraction.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawInteraction.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/passes/InteractionPaths.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// No depth-function bits: GL_LEQUAL.
constexpr int DEPTHFUNC_LEQUAL = 0;
constexpr uint32_t ALPHA_ONLY = GLS_DEPTHMASK | GLS_COLORMASK | GLS_SRCBLEND_ONE | GLS_DSTBLEND_ZERO;
constexpr uint32_t ALPHA_MULTIPLY = GLS_DEPTHMASK | GLS_COLORMASK | GLS_SRCBLEND_DST_ALPHA | GLS_DSTBLEND_ZERO;
constexpr uint32_t COLOR_ADD = GLS_DEPTHMASK | GLS_ALPHAMASK | GLS_SRCBLEND_DST_ALPHA | GLS_DSTBLEND_ONE;
// The falloff image's t coordinate and the q of every generated coordinate.
const float HALF_T_PLANE[4] = {0.0f, 0.0f, 0.0f, 0.5f};
const float ONE_Q_PLANE[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void State(uint32_t bits) {
	GL_State(bits | static_cast<uint32_t>(backEnd.depthFunc));
}

void StopGenerating() {
	glDisable(GL_TEXTURE_GEN_S);
	glDisable(GL_TEXTURE_GEN_T);
	glDisable(GL_TEXTURE_GEN_Q);
}

void GenerateFalloff(const rbInteraction_t *din) {
	RB_GenerateObjectPlanes(din->lightProjection[3].ToFloatPtr(), HALF_T_PLANE, ONE_Q_PLANE);
}

void GenerateProjection(const rbInteraction_t *din) {
	RB_GenerateObjectPlanes(din->lightProjection[0].ToFloatPtr(), din->lightProjection[1].ToFloatPtr(),
		din->lightProjection[2].ToFloatPtr());
}

// Positions and unit 0's texture coordinates from the surface's vertices.
const unsigned char *PointArrays(const srfTriangles_t *tri) {
	const auto *base = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), base + offsetof(axDrawVert, xyz));
	glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), base + offsetof(axDrawVert, st));
	return base;
}

// Unit 1: the light vectors through the normalising cube map, dotted with
// the bump map on unit 0.
void BeginBumpDot(const rbInteraction_t *din) {
	const srfTriangles_t *tri = din->surf->surface;
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	din->bumpImage->Bind();
	GL_SelectTexture(1);
	(din->ambientLight ? imageManager->ambientImage : imageManager->normalCubeMapImage)->Bind();
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glTexCoordPointer(3, GL_FLOAT, sizeof(axVec3), vertexCache.Position(tri->lightingCache));
	GL_TexEnv(GL_COMBINE);
	glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGBA);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
	glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
}

void EndBumpDot() {
	GL_TexEnv(GL_MODULATE);
	GL_UnbindCurrentTexture();
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GL_SelectTexture(0);
}

// Unit 0: the diffuse map times the diffuse colour or the vertex colours.
void BeginDiffuse(const rbInteraction_t *din, const unsigned char *base) {
	GL_SelectTexture(0);
	if (din->vertexColor == SVC_IGNORE) {
		glColor4fv(din->diffuseColor.ToFloatPtr());
	} else {
		glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(axDrawVert), base + offsetof(axDrawVert, color));
		glEnableClientState(GL_COLOR_ARRAY);
		if (din->vertexColor == SVC_INVERSE_MODULATE) {
			RB_InverseModulateTexEnv();
		}
	}
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	din->diffuseImage->Bind();
}

void EndDiffuse(const rbInteraction_t *din) {
	if (din->vertexColor != SVC_IGNORE) {
		glDisableClientState(GL_COLOR_ARRAY);
		GL_TexEnv(GL_MODULATE);
	}
}

// The light's projected image on a unit above 0.
void BindLightImage(const rbInteraction_t *din, int unit) {
	GL_SelectTexture(unit);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GenerateProjection(din);
	din->lightImage->Bind();
}

void DrawLitChain(const drawSurface_t *chain) {
	if (!chain) {
		return;
	}
	backEnd.currentSpace = nullptr;
	const bool threeUnits = r_useTripleTextureARB.GetBool() && glConfig.maxTextureUnits > 2;
	for (const drawSurface_t *surf = chain; surf; surf = surf->nextOnLight) {
		RB_BuildSurfaceInteractions(surf, threeUnits ? RB_ARB_DrawThreeUnitInteraction : RB_ARB_DrawInteraction);
	}
	backEnd.currentSpace = nullptr;
}

}  // namespace

void RB_ARB_DrawInteraction(const rbInteraction_t *din) {
	const srfTriangles_t *tri = din->surf->surface;
	const unsigned char *base = PointArrays(tri);

	// The falloff into alpha.
	State(ALPHA_ONLY);
	glColor3f(1.0f, 1.0f, 1.0f);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GenerateFalloff(din);
	din->lightFalloffImage->Bind();
	RB_DrawIndexedSurface(tri);
	StopGenerating();

	// Times the bump map's dot product with the light vectors.
	if (glConfig.hasCubeMap && glConfig.hasEnvDot3 && tri->lightingCache) {
		State(ALPHA_MULTIPLY);
		BeginBumpDot(din);
		RB_DrawIndexedSurface(tri);
		EndBumpDot();
	}

	// The diffuse colour under the light's image, weighted by the alpha.
	State(COLOR_ADD);
	BeginDiffuse(din, base);
	BindLightImage(din, 1);
	RB_DrawIndexedSurface(tri);
	StopGenerating();
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	EndDiffuse(din);
}

void RB_ARB_DrawThreeUnitInteraction(const rbInteraction_t *din) {
	const srfTriangles_t *tri = din->surf->surface;

	// Without light vectors there is nothing to weigh the colour by.
	if (!tri->lightingCache) {
		return;
	}
	const unsigned char *base = PointArrays(tri);
	// The bump map's dot product with the light vectors into alpha.
	State(ALPHA_ONLY);
	glColor3f(1.0f, 1.0f, 1.0f);
	BeginBumpDot(din);
	RB_DrawIndexedSurface(tri);
	EndBumpDot();

	// The diffuse colour under the light's image and falloff, weighted by it.
	State(COLOR_ADD);
	BeginDiffuse(din, base);
	BindLightImage(din, 1);
	GL_SelectTexture(2);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GenerateFalloff(din);
	din->lightFalloffImage->Bind();
	RB_DrawIndexedSurface(tri);
	StopGenerating();
	GL_UnbindCurrentTexture();
	GL_SelectTexture(1);
	StopGenerating();
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	EndDiffuse(din);
}

void RB_ARB_DrawInteractions() {
	const viewDef_t *view = backEnd.viewDef;
	glEnable(GL_STENCIL_TEST);
	for (const visibleLight_t *vLight = view->lightList; vLight; vLight = vLight->next) {
		backEnd.vLight = vLight;
		if (vLight->material->IsFogLight() || vLight->material->IsBlendLight()) {
			continue;
		}
		RB_PrepareLightStencil(vLight);
		backEnd.depthFunc = GLS_DEPTHFUNC_EQUAL;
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
}
