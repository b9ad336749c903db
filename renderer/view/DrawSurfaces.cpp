// Adding a draw surface to the current view, its registers evaluated.
#include "renderer/view/DrawSurfaces.h"

#include <cstring>

#include "platform/GLimp.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/material/MaterialExpression.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Keeps equal material sorts in the order their surfaces were added.
constexpr float SORT_BIAS_STEP = 0.000001f;

// Stores the pointer only, so surf must stay valid as long as the view's list is used. A full list
// moves to a new frame allocation of twice the size, so a pointer to the old array goes stale.
void AppendToView(viewDef_t *view, drawSurface_t *surf) {
	if (view->drawSurfaceCount == view->drawSurfaceCapacity) {
		const int capacity = view->drawSurfaceCapacity ? view->drawSurfaceCapacity * 2 : INITIAL_DRAWSURFS;
		auto **grown = static_cast<drawSurface_t **>(R_FrameAlloc(capacity * static_cast<int>(sizeof(drawSurface_t *))));
		if (view->drawSurfaceCount) {
			std::memcpy(grown, view->drawSurfaces, view->drawSurfaceCount * sizeof(drawSurface_t *));
		}
		view->drawSurfaces = grown;
		view->drawSurfaceCapacity = capacity;
	}
	view->drawSurfaces[view->drawSurfaceCount++] = surf;
}

// The entity's parameters with the colour of its reference material's first
// stage in place of the first three.
void ReferenceColorParms(const renderEntity_t *renderEntity, const renderView_t *view, float parms[MAX_ENTITY_SHADER_PARMS]) {
	// Shared between calls and overwritten by the next one, so the colours are copied out to parms
	// before returning.
	static float referenceRegisters[MAX_EXPRESSION_REGISTERS];
	const axMaterial *reference = renderEntity->referenceMaterial;
	std::memcpy(parms, renderEntity->shaderParms, sizeof(renderEntity->shaderParms));
	// Without a stage there is no colour to take, and the entity's own parameters stand.
	if (reference->GetNumStages() == 0) {
		return;
	}
	reference->EvaluateRegisters(referenceRegisters, renderEntity->shaderParms, view, renderEntity->soundEmitter);
	const shaderStage_t *stage = reference->GetStage(0);
	for (int i = 0; i < 3; i++) {
		// The stage's color entries are register indexes, not colours: with color[0] at 5,
		// parms[0] takes register 5.
		parms[i] = referenceRegisters[stage->color[i]];
	}
}

}  // namespace

// With the render thread on, the result is a frame copy of the struct alone; the arrays it points
// to stay shared with the original.
const srfTriangles_t *R_FrameSurface(const srfTriangles_t *tri) {
	if (!glimpRenderThreadEnabled) {
		return tri;
	}
	auto *copy = static_cast<srfTriangles_t *>(R_FrameAlloc(sizeof(srfTriangles_t)));
	*copy = *tri;
	return copy;
}

void R_AddDrawSurf(const srfTriangles_t *tri, const visibleEntity_t *space, const renderEntity_t *renderEntity,
	const axMaterial *material, const axScreenRect &scissor) {
	viewDef_t *view = renderSystemLocal.currentView;
	auto *surf = static_cast<drawSurface_t *>(R_FrameAlloc(sizeof(drawSurface_t)));
	std::memset(static_cast<void *>(surf), 0, sizeof(*surf));
	surf->callerSurface = tri;
	surf->surface = R_FrameSurface(tri);
	surf->entity = space;
	surf->material = material;
	surf->scissor = scissor;
	surf->flags = 0;
	// With the bias at 0, two surfaces of sort 2 get keys 2 and about 2.000001, so the later one
	// sorts after.
	surf->sortKey = material->GetSort() + renderSystemLocal.sortBias;
	renderSystemLocal.sortBias += SORT_BIAS_STEP;
	AppendToView(view, surf);

	// Constant registers are shared by pointer, and the entity is not read on this path.
	if (const float *constant = material->ConstantRegisters()) {
		surf->registers = constant;
		R_FinishDrawSurf(surf);
		return;
	}
	// The surface keeps this pointer after the function returns, hence frame memory; parms below
	// is needed only during evaluation and can live on the stack.
	auto *registers = static_cast<float *>(R_FrameAlloc(material->GetNumRegisters() * static_cast<int>(sizeof(float))));
	if (renderEntity->referenceMaterial) {
		float parms[MAX_ENTITY_SHADER_PARMS];
		ReferenceColorParms(renderEntity, &view->renderView, parms);
		material->EvaluateRegisters(registers, parms, &view->renderView, renderEntity->soundEmitter);
	} else {
		material->EvaluateRegisters(registers, renderEntity->shaderParms, &view->renderView, renderEntity->soundEmitter);
	}
	surf->registers = registers;
	// Comes last on both paths, once the registers are set.
	R_FinishDrawSurf(surf);
}
