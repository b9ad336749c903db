// Fog lights and blend lights, drawn over the finished surfaces where the
// depth buffer holds them.
#include <GL/gl.h>

#include "renderer/DrawStateBits.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/passes/StageTextureGL.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"

namespace {

// The fog-enter texture's s and t centre.
constexpr float FOG_ENTER = 0.5078125f;
// Texture coordinate per world unit: a point 100 units from the fog plane moves 0.1 away from
// FOG_ENTER.
constexpr float FOG_ENTER_SCALE = 0.001f;
// Fog alpha up to this is a density, not a distance.
constexpr float FOG_DEFAULT_DENSITY = -0.001f;
constexpr uint32_t FOG_STATE = GLS_DEPTHFUNC_EQUAL | GLS_DEPTHMASK | GLS_SRCBLEND_SRC_ALPHA |
	GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA;
// No depth function bit, so the test is LEQUAL: faces absent from the depth buffer would fail
// EQUAL.
constexpr uint32_t FOG_VOLUME_STATE = GLS_DEPTHMASK | GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA;

// Valid while one fog light is drawn: two distance planes, the entering
// plane and its eye term.
axPlane fogPlanes[4];

// Passes the plane as four consecutive floats, so a, b, c and d must stay adjacent in axPlane. It
// acts on the selected texture unit.
void SetTexGenPlane(GLenum coord, const axPlane &plane) {
	glTexGenfv(coord, GL_OBJECT_PLANE, &plane.a);
}

// Object planes are evaluated on untransformed vertices, so a world plane must be brought into the
// space of the surface being drawn.
axPlane ToModel(const visibleEntity_t *space, const axPlane &global) {
	axPlane local;
	R_GlobalPlaneToModel(space->modelMatrix, global, local);
	return local;
}

// Fogs both chains of lit surfaces, then the light's own volume. Unit 0 looks up fog by distance
// from the eye, unit 1 by the positions of eye and surface relative to the fog plane. fogPlanes
// must be filled before the walks, since RB_T_FogSurface reads it. Without a cached volume surface
// the light draws nothing.
void FogPass(const drawSurface_t *chainGlobal, const drawSurface_t *chainLocal) {
	const visibleLight_t *vLight = backEnd.vLight;
	const viewDef_t *view = backEnd.viewDef;
	if (!vLight->volumeSurface->ambientCache) {
		return;
	}
	// Zeroed, so the chain made of it below ends after one surface. It lives on the stack and is
	// used before this function returns.
	drawSurface_t volume = {};
	volume.surface = vLight->volumeSurface;
	volume.entity = &view->worldEntity;
	volume.scissor = view->scissor;

	const shaderStage_t *stage = vLight->material->GetStage(0);
	for (int c = 0; c < 4; c++) {
		backEnd.lightColor[c] = vLight->registers[stage->color[c]];
	}
	// The three-component call sets the current alpha to 1; the fourth register serves as a
	// distance below, not as opacity.
	glColor3fv(backEnd.lightColor);
	const float alpha = backEnd.lightColor[3];
	// Above 1, alpha is the distance of full fog. With alpha 500 the density is -0.001; a point
	// 500 units ahead has eye z -500, giving 0.5, and the 0.5 added in RB_T_FogSurface brings s to
	// 1.
	const float density = alpha <= 1.0f ? FOG_DEFAULT_DENSITY : -0.5f / alpha;
	GL_State(FOG_STATE);

	const float *eye = view->worldEntity.modelViewMatrix;
	GL_SelectTexture(0);
	imageManager->fogImage->Bind();
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnable(GL_TEXTURE_GEN_S);
	glEnable(GL_TEXTURE_GEN_T);
	glTexCoord2f(0.5f, 0.5f);
	// Elements 2, 6, 10 and 14 are the matrix row that yields eye-space z. It is negative ahead of
	// the viewer, hence the negative density.
	fogPlanes[0] = axPlane(density * eye[2], density * eye[6], density * eye[10], density * eye[14]);
	fogPlanes[1] = axPlane(density * eye[0], density * eye[4], density * eye[8], density * eye[12]);

	GL_SelectTexture(1);
	imageManager->fogEnterImage->Bind();
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnable(GL_TEXTURE_GEN_S);
	glEnable(GL_TEXTURE_GEN_T);
	const axPlane &fog = vLight->fogPlane;
	fogPlanes[2] = axPlane(FOG_ENTER_SCALE * fog.a, FOG_ENTER_SCALE * fog.b, FOG_ENTER_SCALE * fog.c,
		FOG_ENTER_SCALE * fog.d);
	const axVec3 &origin = view->renderView.viewOrigin;
	const axPlane &enter = fogPlanes[2];
	// With a zero normal the result is the same at every vertex: the eye's scaled distance to the
	// fog plane. An eye 100 units on the positive side gives 0.1 + 0.5078125 = 0.6078125.
	fogPlanes[3] = axPlane(0.0f, 0.0f, 0.0f, enter.a * origin.x + enter.b * origin.y + enter.c * origin.z + enter.d +
		FOG_ENTER);
	glTexCoord2f(fogPlanes[3].d, FOG_ENTER);

	RB_ForEachDrawSurfInChain(chainGlobal, RB_T_FogSurface);
	RB_ForEachDrawSurfInChain(chainLocal, RB_T_FogSurface);

	// The volume's own faces, which the depth buffer does not hold.
	GL_State(FOG_VOLUME_STATE);
	// Drawing the faces turned away from the viewer keeps the volume visible when the eye is
	// inside it.
	GL_SetCullMode(CT_BACK_SIDED);
	const drawSurface_t *volumeChain = &volume;
	RB_ForEachDrawSurfInChain(volumeChain, RB_T_FogSurface);
	GL_SetCullMode(CT_FRONT_SIDED);

	// Generation is switched per unit, so both units must be cleared. Unit 0 is selected last
	// because later passes expect it active with its coordinate array on.
	GL_SelectTexture(1);
	glDisable(GL_TEXTURE_GEN_S);
	glDisable(GL_TEXTURE_GEN_T);
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	glDisable(GL_TEXTURE_GEN_S);
	glDisable(GL_TEXTURE_GEN_T);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Projects each enabled stage of the light material onto the lit surfaces, modulated by the
// falloff image on unit 1. Unit 1 is set up once, while unit 0 changes image, matrix, state and
// colour per stage.
void BlendPass() {
	const visibleLight_t *vLight = backEnd.vLight;
	if (!vLight->litGlobal || r_skipBlendLights.GetBool()) {
		return;
	}
	GL_SelectTexture(1);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnable(GL_TEXTURE_GEN_S);
	glTexCoord2f(0.0f, 0.5f);
	vLight->falloffImage->Bind();
	GL_SelectTexture(0);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnable(GL_TEXTURE_GEN_S);
	glEnable(GL_TEXTURE_GEN_T);
	glEnable(GL_TEXTURE_GEN_Q);
	const axMaterial *material = vLight->material;
	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		if (vLight->registers[stage->conditionRegister] == 0.0f) {
			continue;
		}
		// The stage supplies the blend; EQUAL and the depth mask are forced so that surfaces are
		// tinted where they are visible and depth stays as it was.
		GL_State(static_cast<uint32_t>(stage->drawStateBits) | GLS_DEPTHFUNC_EQUAL | GLS_DEPTHMASK);
		stage->texture.image->Bind();
		if (stage->texture.hasMatrix) {
			RB_LoadStageTextureMatrix(vLight->registers, stage->texture);
		}
		for (int c = 0; c < 4; c++) {
			backEnd.lightColor[c] = vLight->registers[stage->color[c]];
		}
		glColor4fv(backEnd.lightColor);
		RB_ForEachDrawSurfInChain(vLight->litGlobal, RB_T_BlendLightSurface);
		RB_ForEachDrawSurfInChain(vLight->litLocal, RB_T_BlendLightSurface);
		// Back to identity, or the next stage without a matrix would inherit this one.
		if (stage->texture.hasMatrix) {
			glMatrixMode(GL_TEXTURE);
			glLoadIdentity();
			glMatrixMode(GL_MODELVIEW);
		}
	}
	GL_SelectTexture(1);
	glDisable(GL_TEXTURE_GEN_S);
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	glDisable(GL_TEXTURE_GEN_S);
	glDisable(GL_TEXTURE_GEN_T);
	glDisable(GL_TEXTURE_GEN_Q);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

// Callback of FogPass. Planes are reloaded when the space changes, since surfaces of one space
// share them; it must leave unit 0 selected.
void RB_T_FogSurface(const drawSurface_t *surf) {
	const visibleEntity_t *space = surf->entity;
	if (space != backEnd.currentSpace) {
		axPlane local = ToModel(space, fogPlanes[0]);
		local.d += 0.5f;
		SetTexGenPlane(GL_S, local);
		SetTexGenPlane(GL_T, axPlane(0.0f, 0.0f, 0.0f, 0.5f));
		GL_SelectTexture(1);
		local = ToModel(space, fogPlanes[2]);
		local.d += FOG_ENTER;
		SetTexGenPlane(GL_T, local);
		SetTexGenPlane(GL_S, ToModel(space, fogPlanes[3]));
		GL_SelectTexture(0);
	}
	RB_DrawSurfaceFromCache(surf->surface);
}

// Callback of BlendPass. It needs positions alone, as both units generate their coordinates.
void RB_T_BlendLightSurface(const drawSurface_t *surf) {
	const srfTriangles_t *tri = surf->surface;
	const visibleEntity_t *space = surf->entity;
	if (space != backEnd.currentSpace) {
		axPlane planes[4];
		for (int i = 0; i < 4; i++) {
			planes[i] = ToModel(space, backEnd.vLight->projectionPlanes[i]);
		}
		SetTexGenPlane(GL_S, planes[0]);
		SetTexGenPlane(GL_T, planes[1]);
		// Q makes the lookup projective: s and t are divided by it, so the image spreads with
		// distance from the light.
		SetTexGenPlane(GL_Q, planes[2]);
		GL_SelectTexture(1);
		SetTexGenPlane(GL_S, planes[3]);
		GL_SelectTexture(0);
	}
	if (tri->ambientCache) {
		glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), vertexCache.Position(tri->ambientCache));
	} else if (tri->shadowCache) {
		glVertexPointer(3, GL_FLOAT, sizeof(shadowCache_t), vertexCache.Position(tri->shadowCache));
	} else {
		return;
	}
	RB_DrawIndexedSurface(tri);
}

// Runs with the stencil test off, so shadow counts do not mask fog, and turns it back on for the
// passes that follow. backEnd.vLight is set before each pass because the passes and their
// callbacks read the light from there.
void RB_FogAndBlendLights() {
	const viewDef_t *view = backEnd.viewDef;
	if (r_skipFogLights.GetBool() || r_showOverDraw.GetInteger() != 0 || view->xraySubview) {
		return;
	}
	glDisable(GL_STENCIL_TEST);
	for (const visibleLight_t *vLight = view->lightList; vLight; vLight = vLight->next) {
		backEnd.vLight = vLight;
		if (vLight->material->IsFogLight()) {
			FogPass(vLight->litGlobal, vLight->litLocal);
		} else if (vLight->material->IsBlendLight()) {
			BlendPass();
		}
		glDisable(GL_STENCIL_TEST);
	}
	glEnable(GL_STENCIL_TEST);
}
