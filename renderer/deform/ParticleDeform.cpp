// Particle deforms: where on a surface each particle starts, by triangle
// area or by triangle, and the draw surface each stage becomes.
#include "renderer/deform/ParticleDeform.h"

#include "framework/decl/DeclParticle.h"
#include "lib/core/WorkMemory.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Random.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/DrawSurfaces.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// Where the particles of a surface come from.
struct particleSource_t {
	const srfTriangles_t *tri;
	// Per triangle the area of the triangles before it; null per triangle.
	const float *areas;
	// Stays 0 without areas. With them it scales the stage's particle count in StageSurface, and a
	// total of 0 gives no particles.
	float totalArea;
	// totalArea / 32768: an integer draw picks a point of the total.
	float pickScale;
	// The triangle without areas.
	int triangle;
};

// Continues the particle's own sequence: the generator is loaded from seed, drawn from once, and
// its state stored back, so the next draw from the same seed variable follows on.
float RandomFloat(uint32_t &seed) {
	axRandom random(static_cast<int32_t>(seed));
	const float f = random.RandomFloat();
	seed = static_cast<uint32_t>(random.GetSeed());
	return f;
}

int RandomInt(uint32_t &seed) {
	axRandom random(static_cast<int32_t>(seed));
	const int i = random.RandomInt();
	seed = static_cast<uint32_t>(random.GetSeed());
	return i;
}

// The last triangle whose preceding area is at most r.
int PickTriangle(const particleSource_t &source, float r) {
	const int numTris = source.tri->numIndexes / 3;
	if (source.tri->numIndexes < 3) {
		return 0;
	}
	// Binary search over lo to lo + span - 1, keeping areas[lo] <= r. With areas {0, 2, 2, 5} and
	// r = 2, half = 2 moves lo to 2, then areas[3] = 5 halves the span to 1 and triangle 2 is
	// returned. Triangle 1, which has no area, is passed over.
	int lo = 0;
	int span = numTris;
	while (span > 1) {
		const int half = span / 2;
		if (source.areas[lo + half] <= r) {
			lo += half;
			span -= half;
		} else {
			span = half;
		}
	}
	return lo;
}

// Puts a particle on a surface's triangle: picked by area, or the source's
// one, at a random point of it with its tangent frame.
void PlaceOnSurface(particleEval_t *g, void *context) {
	const particleSource_t &source = *static_cast<const particleSource_t *>(context);
	const srfTriangles_t *src = source.tri;
	int pick = source.triangle;
	if (source.areas != nullptr) {
		// The draw is scaled onto the total area: 16384 lands exactly halfway through it.
		pick = PickTriangle(source, static_cast<float>(RandomInt(g->random)) * source.pickScale);
	}
	const axDrawVert *v[3];
	for (int k = 0; k < 3; k++) {
		v[k] = &src->verts[src->indexes[pick * 3 + k]];
	}
	// These draws advance g->random, which R_EmitParticleStage hands on as the particle's seed
	// once placement is done. Adding, dropping or reordering a draw changes how the particles look
	// as well as where they start.
	const float a = RandomFloat(g->random);
	const float b = RandomFloat(g->random);
	const float c = RandomFloat(g->random);
	// The small constant keeps the divisor above zero when all three draws are 0. The weights
	// therefore add up to just under 1.
	const float inv = 1.0f / (a + 0.0001f + b + c);
	const float w[3] = {a * inv, b * inv, c * inv};
	g->origin = w[0] * v[0]->xyz + w[1] * v[1]->xyz + w[2] * v[2]->xyz;
	// The frame is blended with the same weights as the origin, tangents in rows 0 and 1 and the
	// normal in row 2, and is not normalized afterwards.
	g->axis[0] = w[0] * v[0]->tangents[0] + w[1] * v[1]->tangents[0] + w[2] * v[2]->tangents[0];
	g->axis[1] = w[0] * v[0]->tangents[1] + w[1] * v[1]->tangents[1] + w[2] * v[2]->tangents[1];
	g->axis[2] = w[0] * v[0]->normal + w[1] * v[1]->normal + w[2] * v[2]->normal;
}

// Builds the record of one stage for the source's triangle or its whole area. Null means no
// particle is due, either by count or because none is alive at the view's time.
srfTriangles_t *StageSurface(const drawSurface_t *drawSurf, const viewDef_t *view, const axParticleStage *stage,
	particleSource_t &source) {
	// Stands in for a surface without an entity definition. Its zero shader parameters mean no
	// time offset, seed 0 and no stop time.
	static const renderEntity_t noEntity = {};
	const renderEntity_t *entity = drawSurf->entity != nullptr && drawSurf->entity->definition != nullptr
									   ? &drawSurf->entity->definition->parms
									   : &noEntity;
	int count = stage->count;
	if (source.areas != nullptr) {
		// A stage count of 10 over 8192 square units gives 20 particles. Over 300 units it gives
		// 0.73, cut to 0, so a small surface may emit nothing.
		count = axMath::TruncateToInt(static_cast<float>(stage->count) * source.totalArea / 4096.0f);
	}
	// A stage's vertices stay within one frame-memory block.
	count = R_StageParticleCount(stage, count);
	if (count == 0) {
		return nullptr;
	}
	// Each quad takes four vertices and six indexes: 3 quads need 12 and 18. This is the upper
	// limit, as particles outside their life are skipped.
	const int quads = count * stage->QuadsPerParticle();
	srfTriangles_t *tri = static_cast<srfTriangles_t *>(R_ClearedFrameAlloc(static_cast<int>(sizeof(srfTriangles_t))));
	tri->verts = static_cast<axDrawVert *>(R_FrameAlloc(4 * quads * static_cast<int>(sizeof(axDrawVert))));
	tri->indexes = static_cast<int32_t *>(R_FrameAlloc(6 * quads * static_cast<int>(sizeof(int32_t))));
	tri->bounds = stage->bounds;
	tri->numVerts =
		R_EmitParticleStage(stage, entity, &view->renderView, count, tri->verts, 4 * quads, PlaceOnSurface, &source);
	if (tri->numVerts == 0) {
		return nullptr;
	}
	// Indexes follow the vertices really written, not the number allocated.
	tri->numIndexes = R_ParticleQuadIndexes(tri->numVerts, tri->indexes);
	return tri;
}

struct addContext_t {
	drawSurface_t *drawSurf;
};

// Without room in the vertex cache only this stage is dropped; the build goes on with the next
// one.
void AddStageToView(const axParticleStage *stage, srfTriangles_t *tri, void *context) {
	const drawSurface_t *drawSurf = static_cast<addContext_t *>(context)->drawSurf;
	tri->ambientCache = vertexCache.AllocFrameTemp(tri->verts, tri->numVerts * static_cast<int>(sizeof(axDrawVert)));
	if (tri->ambientCache == nullptr) {
		return;
	}
	const renderEntity_t *parms =
		drawSurf->entity->definition != nullptr ? &drawSurf->entity->definition->parms : nullptr;
	R_AddDrawSurf(tri, drawSurf->entity, parms, stage->material, drawSurf->scissor);
}

} // namespace

void R_BuildParticleSurfaces(const drawSurface_t *drawSurf, const viewDef_t *view, bool useArea, particleEmit_t emit,
	void *context) {
	if (r_skipParticles.GetInteger() != 0) {
		return;
	}
	// The cast is unchecked, so the material's deform declaration has to be a particle
	// declaration.
	const axDeclParticle *particle = static_cast<const axDeclParticle *>(drawSurf->material->GetDeformDecl());
	if (particle == nullptr) {
		return;
	}
	const srfTriangles_t *src = drawSurf->surface;
	const int numTris = src->numIndexes / 3;
	particleSource_t source = {src, nullptr, 0.0f, 0.0f, 0};
	axWorkScope scope;
	if (useArea) {
		float *areas = AX_WORK_FLOATS(scope, numTris);
		float total = 0.0f;
		for (int i = 0; i < numTris; i++) {
			// Stored before the triangle's own area is added, so the first entry is 0. Areas 2, 3
			// and 1 give {0, 2, 5} and a total of 6.
			areas[i] = total;
			total += axWinding::TriangleArea(src->verts[src->indexes[i * 3]].xyz, src->verts[src->indexes[i * 3 + 1]].xyz,
				src->verts[src->indexes[i * 3 + 2]].xyz);
		}
		source.areas = areas;
		source.totalArea = total;
		source.pickScale = total / 32768.0f;
	}
	// One pass serves the whole surface when triangles are picked by area. Otherwise each triangle
	// has a pass of its own, so 12 triangles and 2 stages can give 24 records. The generators
	// restart from the same seeds in each pass, so a given particle gets the same weights on each
	// triangle.
	const int passes = useArea ? 1 : numTris;
	for (int pass = 0; pass < passes; pass++) {
		source.triangle = pass;
		for (int s = 0; s < particle->stages.Num(); s++) {
			const axParticleStage *stage = particle->stages[s];
			if (stage->material == nullptr || stage->cycleMs == 0 || stage->hidden) {
				continue;
			}
			if (srfTriangles_t *tri = StageSurface(drawSurf, view, stage, source)) {
				emit(stage, tri, context);
			}
		}
	}
}

void R_ParticleDeform(drawSurface_t *drawSurf, bool useArea) {
	// The context may live on the stack because emit is called before R_BuildParticleSurfaces
	// returns.
	addContext_t context = {drawSurf};
	R_BuildParticleSurfaces(drawSurf, renderSystemLocal.currentView, useArea, AddStageToView, &context);
}
