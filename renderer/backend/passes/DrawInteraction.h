// One draw interaction and the surfaces' interactions built for a light.
#ifndef VORN3_RENDERER_BACKEND_PASSES_DRAWINTERACTION_H
#define VORN3_RENDERER_BACKEND_PASSES_DRAWINTERACTION_H

#include <cstdint>

#include "lib/math/Vector.h"

class axImage;
struct drawSurface_t;

// One single draw interaction: one bump map with at most one diffuse and
// one specular map under one light stage, all in the surface's model space.
struct rbInteraction_t {
	const drawSurface_t *surf;
	axImage *lightImage;
	axImage *lightFalloffImage;
	// Null: nothing to draw.
	axImage *bumpImage;
	axImage *diffuseImage;
	axImage *specularImage;
	// Stage colour x light colour.
	axVec4 diffuseColor;
	axVec4 specularColor;
	// stageVertexColor_t of the last diffuse or specular stage.
	int32_t vertexColor;
	int32_t ambientLight;
	// w = 0.
	axVec4 localLightOrigin;
	// w = 1.
	axVec4 localViewOrigin;
	// S, T, Q and falloff planes; S, T and Q times the light stage's
	// texture matrix.
	axVec4 lightProjection[4];
	// The s and t rows (a, b, 0, c) of each stage's texture matrix.
	axVec4 bumpMatrix[2];
	axVec4 diffuseMatrix[2];
	axVec4 specularMatrix[2];
};

// The interaction renderer of a path: draws one interaction.
typedef void (*interactionRenderer_t)(const rbInteraction_t *din);

// Cuts one surface lit by backEnd.vLight into draw interactions: every
// bump map starts one, and a second diffuse or specular map under one bump
// map starts another that keeps the bump map.
void RB_BuildSurfaceInteractions(const drawSurface_t *surf, interactionRenderer_t drawInteraction);
// Fills in the black and flat stand-ins, then draws the interaction when it
// has a bump map, a diffuse colour above 0 and a map that is not black.
void RB_SubmitDrawInteraction(rbInteraction_t *din, interactionRenderer_t drawInteraction);

#endif
