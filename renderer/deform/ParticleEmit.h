// Emission of one particle stage, shared by the particle model and deforms.
#ifndef VORN3_RENDERER_DEFORM_PARTICLEEMIT_H
#define VORN3_RENDERER_DEFORM_PARTICLEEMIT_H

class axDrawVert;
class axParticleStage;
struct particleEval_t;
struct renderEntity_t;
struct renderView_t;

// One stage's particles at the view's time, as the particle model and the
// particle deforms both emit them. The entity's shader parameter 4 offsets
// the time (seconds), 5 picks the random sequence, 8 stops new cycles
// (seconds, 0 never). Each particle's generator comes from its cycle, so
// two views at one time see the same particles.

// A stage's quads never exceed what one frame-memory block holds.
int R_MaxParticleQuads();
// The stage's count held to that; 0 for a stage without quads.
int R_StageParticleCount(const axParticleStage *stage, int count);

// Where the particle is emitted from; it may draw from g->random. Without
// one the particle is emitted in the model's own space.
typedef void (*particlePlacement_t)(particleEval_t *g, void *context);

// Emits up to count particles into verts, never more vertices than
// maxVerts; the number of vertices written, whole quads of four (a
// particle's short last quad is filled out with cleared vertices). A stage
// with no life, no cycle or no quads, and a count below 1, emit nothing.
int R_EmitParticleStage(const axParticleStage *stage, const renderEntity_t *entity, const renderView_t *view,
	int count, axDrawVert *verts, int maxVerts, particlePlacement_t place, void *context);

// Quad indexes (v, v+2, v+3, v, v+3, v+1) over each four vertices; the
// number of indexes.
int R_ParticleQuadIndexes(int numVerts, int *indexes);

#endif
