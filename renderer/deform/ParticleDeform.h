// The particle deforms that emit a particle declaration over a surface.
#ifndef VORN3_RENDERER_DEFORM_PARTICLEDEFORM_H
#define VORN3_RENDERER_DEFORM_PARTICLEDEFORM_H

#include "renderer/deform/ParticleEmit.h"

class axParticleStage;
struct drawSurface_t;
struct srfTriangles_t;
struct viewDef_t;

// The particle deforms: particle quads emitted over a surface, each stage
// of the material's particle declaration becoming a draw surface of its
// own. With useArea ("particle") a stage's count is per 4096 square units
// and particles are spread by triangle area; without ("particle2") every
// triangle emits the stage's full count.

// Hands every stage's frame-memory record (vertices in verts, quad
// indexes, the stage's bounds) to emit; records without vertices are not
// handed over.
typedef void (*particleEmit_t)(const axParticleStage *stage, srfTriangles_t *tri, void *context);
void R_BuildParticleSurfaces(const drawSurface_t *drawSurf, const viewDef_t *view, bool useArea, particleEmit_t emit,
	void *context);

// Adds the quads to the current view as new draw surfaces.
void R_ParticleDeform(drawSurface_t *drawSurf, bool useArea);

#endif
