// A lit surface cut into single draw interactions for the interaction
// renderers.
#include "renderer/backend/passes/DrawInteraction.h"

#include <GL/gl.h>

#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/StageTexture.h"
#include "renderer/view/ViewTransforms.h"

void RB_SubmitDrawInteraction(rbInteraction_t *din, interactionRenderer_t drawInteraction) {
	// Stages that come before the first bump stage end here, and so does the submit that the first
	// bump stage itself makes, because no bump map has been collected yet.
	if (!din->bumpImage) {
		return;
	}
	if (!din->diffuseImage || r_skipDiffuse.GetBool()) {
		din->diffuseImage = imageManager->blackImage;
	}
	if (!din->specularImage || r_skipSpecular.GetBool()) {
		din->specularImage = imageManager->blackImage;
	}
	if (r_skipBump.GetBool()) {
		din->bumpImage = imageManager->flatImage;
	}
	// A black diffuse colour draws nothing, whatever the specular one.
	if (din->diffuseColor[0] <= 0.0f && din->diffuseColor[1] <= 0.0f && din->diffuseColor[2] <= 0.0f) {
		return;
	}
	// With both maps black the interaction would add no light, whether the black images came from
	// missing stages or from the skip cvars.
	if (din->diffuseImage == imageManager->blackImage && din->specularImage == imageManager->blackImage) {
		return;
	}
	drawInteraction(din);
}

namespace {

// Multiplies the light in once, while collecting, so the interaction renderer gets a finished
// colour: a stage red of 0.5 under a light red of 1.5 gives 0.75. Diffuse and specular stages
// write the same vertexColor, so the later one decides it.
void FillLitStage(const shaderStage_t *stage, const float *registers, const float lightColor[4], axImage **image,
	axVec4 matrix[2], axVec4 &color, int32_t &vertexColor) {
	R_FillInteractionStage(stage, registers, image, matrix, color.ToFloatPtr());
	for (int c = 0; c < 4; c++) {
		color[c] *= lightColor[c];
	}
	vertexColor = stage->vertexColor;
}

// The surface's stages under one light stage.
void CollectSurfaceStages(rbInteraction_t &din, const drawSurface_t *surf, const float lightColor[4],
	interactionRenderer_t drawInteraction) {
	const axMaterial *material = surf->material;
	const float *registers = surf->registers;
	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		// A stage whose condition evaluated to 0 is left out entirely, so it neither fills a map
		// nor causes a submit.
		if (registers[stage->conditionRegister] == 0.0f) {
			continue;
		}
		switch (stage->lighting) {
		case SL_AMBIENT:
			break;
		case SL_BUMP:
			// The maps gathered so far belong to the previous bump map, so they are drawn before
			// it is replaced. Clearing both images then keeps them from being drawn again under
			// the new one.
			RB_SubmitDrawInteraction(&din, drawInteraction);
			din.diffuseImage = nullptr;
			din.specularImage = nullptr;
			R_FillInteractionStage(stage, registers, &din.bumpImage, din.bumpMatrix, nullptr);
			break;
		case SL_DIFFUSE:
			// Only one diffuse map fits in an interaction. For the stages bump, diffuse A, diffuse
			// B, the second diffuse stage submits bump with A, and the submit after the loop draws
			// bump with B.
			if (din.diffuseImage) {
				RB_SubmitDrawInteraction(&din, drawInteraction);
			}
			FillLitStage(stage, registers, lightColor, &din.diffuseImage, din.diffuseMatrix, din.diffuseColor,
				din.vertexColor);
			break;
		case SL_SPECULAR:
			if (din.specularImage) {
				RB_SubmitDrawInteraction(&din, drawInteraction);
			}
			FillLitStage(stage, registers, lightColor, &din.specularImage, din.specularMatrix, din.specularColor,
				din.vertexColor);
			break;
		}
	}
	// Submits happen when a later stage needs the place, so the last interaction is still pending
	// when the loop ends.
	RB_SubmitDrawInteraction(&din, drawInteraction);
}

}  // namespace

void RB_BuildSurfaceInteractions(const drawSurface_t *surf, interactionRenderer_t drawInteraction) {
	const srfTriangles_t *tri = surf->surface;
	// Interactions are drawn only from cached vertices; a surface without an ambientCache gets no
	// light here.
	if (r_skipInteractions.GetBool() || !tri || !tri->ambientCache) {
		return;
	}
	const visibleLight_t *vLight = backEnd.vLight;
	const axMaterial *lightMaterial = vLight->material;
	const float *lightRegisters = vLight->registers;
	const visibleEntity_t *space = surf->entity;
	// Surfaces of one entity share the model-view matrix, so it is loaded only on a change of
	// space. Recording the space must go with the load, or the next surface would be drawn with
	// the wrong matrix.
	if (space != backEnd.currentSpace) {
		backEnd.currentSpace = space;
		glLoadMatrixf(space->modelViewMatrix);
	}
	RB_SetSurfaceScissor(surf);
	const bool hacked = RB_BeginSpaceDepthHacks(space);

	rbInteraction_t din = {};
	din.surf = surf;
	din.lightFalloffImage = vLight->falloffImage;
	axVec3 local;
	// Light origin, view origin and light planes are all brought into model space once per
	// surface, so the vertices can be used as stored and the light stages below can share the
	// results.
	R_GlobalPointToLocal(space->modelMatrix, vLight->lightOrigin, local);
	din.localLightOrigin.Set(local.x, local.y, local.z, 0.0f);
	R_GlobalPointToLocal(space->modelMatrix, backEnd.viewDef->renderView.viewOrigin, local);
	din.localViewOrigin.Set(local.x, local.y, local.z, 1.0f);
	din.ambientLight = lightMaterial->IsAmbientLight();
	axVec4 lightProject[4];
	for (int i = 0; i < 4; i++) {
		axPlane plane;
		R_GlobalPlaneToModel(space->modelMatrix, vLight->projectionPlanes[i], plane);
		lightProject[i].Set(plane.a, plane.b, plane.c, plane.d);
	}

	for (int i = 0; i < lightMaterial->GetNumStages(); i++) {
		const shaderStage_t *lightStage = lightMaterial->GetStage(i);
		if (lightRegisters[lightStage->conditionRegister] == 0.0f) {
			continue;
		}
		din.lightImage = lightStage->texture.image;
		// Copied afresh for each light stage because the texture matrix is applied to
		// din.lightProjection in place; otherwise one stage's matrix would carry over into the
		// next.
		for (int p = 0; p < 4; p++) {
			din.lightProjection[p] = lightProject[p];
		}
		if (lightStage->texture.hasMatrix) {
			RB_StageTextureMatrix(lightRegisters, lightStage->texture.matrix, backEnd.lightTextureMatrix);
			RB_ApplyTextureMatrixToProjection(din.lightProjection);
		}
		// The surface's stages are walked again for every light stage. A bump map left from the
		// last walk would make the first bump stage submit an old interaction under the new light.
		din.bumpImage = nullptr;
		din.diffuseImage = nullptr;
		din.specularImage = nullptr;
		din.diffuseColor.Set(0.0f, 0.0f, 0.0f, 0.0f);
		din.specularColor.Set(0.0f, 0.0f, 0.0f, 0.0f);
		// lightScale applies to red, green and blue only; alpha is taken from its register
		// unscaled.
		const float lightColor[4] = { backEnd.lightScale * lightRegisters[lightStage->color[0]],
			backEnd.lightScale * lightRegisters[lightStage->color[1]],
			backEnd.lightScale * lightRegisters[lightStage->color[2]], lightRegisters[lightStage->color[3]] };
		CollectSurfaceStages(din, surf, lightColor, drawInteraction);
	}
	if (hacked) {
		RB_EndDepthHack();
	}
}
