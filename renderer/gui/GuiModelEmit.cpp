// The GUI draw model's batches become draw surfaces.
#include <cstring>

#include "renderer/FrameData.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderParms.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/gui/GuiModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/DrawSurfaces.h"
#include "renderer/view/MatrixHelpers.h"

// Each batch of the model becomes one draw surface in frame memory, added to the view that
// renderSystemLocal.currentView names. EmitFullScreen builds a 2-D view of its own, makes it
// current while its batches are added, then queues it. EmitToCurrentView instead places the
// batches in the view already being built, through a model matrix. Both end in EmitSurface, which
// copies vertices and indexes, so later changes to the model's lists do not reach surfaces already
// emitted.
void axGuiModel::EmitSurface(const guiDrawBatch_t &batch, const float modelMatrix[16],
	const float modelViewMatrix[16], bool weaponDepth) {
	if (batch.numVerts == 0) {
		return;
	}
	auto *tri = static_cast<srfTriangles_t *>(R_ClearedFrameAlloc(sizeof(srfTriangles_t)));
	tri->numVerts = batch.numVerts;
	tri->numIndexes = batch.numIndexes;
	tri->indexes = static_cast<int32_t *>(R_FrameAlloc(batch.numIndexes * static_cast<int>(sizeof(int32_t))));
	// Copied unchanged, since indexes are relative to firstVert: with firstVert 100, index 2 means
	// model vertex 102 and the copy's vertex 2.
	std::memcpy(tri->indexes, &indexes[batch.firstIndex], batch.numIndexes * sizeof(int32_t));
	const int vertBytes = batch.numVerts * static_cast<int>(sizeof(axDrawVert));
	tri->verts = static_cast<axDrawVert *>(R_FrameAlloc(vertBytes));
	std::memcpy(static_cast<void *>(tri->verts), &verts[batch.firstVert], vertBytes);
	tri->ambientCache = vertexCache.AllocFrameTemp(tri->verts, vertBytes);
	// Without room in the vertex cache the batch is dropped and no surface is added.
	if (!tri->ambientCache) {
		return;
	}

	renderEntity_t renderEntity;
	std::memset(static_cast<void *>(&renderEntity), 0, sizeof(renderEntity));
	// The batch colour reaches the material as the first four shader parms; the rest stay zero.
	// The entity is a local and lasts only for this call.
	std::memcpy(renderEntity.shaderParms, batch.color, sizeof(batch.color));

	auto *space = static_cast<visibleEntity_t *>(R_ClearedFrameAlloc(sizeof(visibleEntity_t)));
	std::memcpy(space->modelMatrix, modelMatrix, sizeof(space->modelMatrix));
	std::memcpy(space->modelViewMatrix, modelViewMatrix, sizeof(space->modelViewMatrix));
	space->weaponDepth = weaponDepth;

	R_AddDrawSurf(tri, space, &renderEntity, batch.material, renderSystemLocal.currentView->scissor);
}

void axGuiModel::EmitFullScreen() {
	// An empty first batch skips the whole view, not just that batch. The list must hold at least
	// one batch, as element 0 is read without a look at the count.
	if (batches[0].numVerts == 0) {
		return;
	}
	auto *view = static_cast<viewDef_t *>(R_ClearedFrameAlloc(sizeof(viewDef_t)));
	view->renderView.x = 0;
	view->renderView.y = 0;
	view->renderView.width = SCREEN_WIDTH;
	view->renderView.height = SCREEN_HEIGHT;
	view->viewport = R_ViewportForRect(renderSystemLocal.CurrentCrop(), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
	// The scissor is relative to the viewport: a viewport from x 100 to 739 gives a scissor from 0
	// to 639.
	view->scissor.x1 = 0;
	view->scissor.y1 = 0;
	view->scissor.x2 = view->viewport.x2 - view->viewport.x1;
	view->scissor.y2 = view->viewport.y2 - view->viewport.y1;
	view->scissor.zmin = 0.0f;
	view->scissor.zmax = 1.0f;

	// Virtual x 0 to 640 onto -1 to 1, y 0 to 480 onto 1 to -1.
	float *p = view->projection;
	p[0] = 2.0f / SCREEN_WIDTH;
	p[5] = -2.0f / SCREEN_HEIGHT;
	// The matrix is stored by columns, with the offsets in 12 to 14. A vertex at x 320, y 120, z 0
	// lands at 0, 0.5, -1, so flat drawing lies on the near plane.
	p[10] = -2.0f;
	p[12] = -1.0f;
	p[13] = 1.0f;
	p[14] = -1.0f;
	p[15] = 1.0f;
	float *mv = view->worldEntity.modelViewMatrix;
	mv[0] = mv[5] = mv[10] = mv[15] = 1.0f;
	view->timeSeconds = renderSystemLocal.frameTimeSeconds;

	// One slot per batch is enough for the loop below, as EmitSurface makes at most one
	// R_AddDrawSurf call.
	view->drawSurfaceCapacity = batches.Num();
	view->drawSurfaces =
		static_cast<drawSurface_t **>(R_FrameAlloc(view->drawSurfaceCapacity * static_cast<int>(sizeof(drawSurface_t *))));

	// EmitSurface takes its scissor from the current view, so the new view stands in during the
	// loop. The outer one is put back afterwards, which lets this run while another view is being
	// built.
	viewDef_t *const outerView = renderSystemLocal.currentView;
	renderSystemLocal.currentView = view;
	for (int i = 0; i < batches.Num(); i++) {
		EmitSurface(batches[i], view->worldEntity.modelMatrix, view->worldEntity.modelViewMatrix, false);
	}
	renderSystemLocal.currentView = outerView;
	R_QueueDrawView(view);
}

void axGuiModel::EmitToCurrentView(const float modelMatrix[16], bool weaponDepth) {
	const viewDef_t *view = renderSystemLocal.currentView;
	// A locked scene is drawn from the real camera, which the scene entry
	// keeps apart from the locked view.
	if (r_lockSurfaces.GetBool() && view == renderSystemLocal.primaryView) {
		// Only the matrix comes from this view; EmitSurface still uses the current view for the
		// scissor.
		view = &renderSystemLocal.lockedCameraView;
	}
	float modelViewMatrix[16];
	R_MatrixMultiply(modelMatrix, view->worldEntity.modelViewMatrix, modelViewMatrix);
	for (int i = 0; i < batches.Num(); i++) {
		EmitSurface(batches[i], modelMatrix, modelViewMatrix, weaponDepth);
	}
}
