#ifndef VORN3_RENDERER_VIEW_DRAWVIEW_H
#define VORN3_RENDERER_VIEW_DRAWVIEW_H

#include "renderer/frontend/ScreenRect.h"

struct drawSurface_t;
struct drawViewCommand_t;
struct srfTriangles_t;
struct visibleEntity_t;
struct viewDef_t;

// What the back end keeps while it draws one view.
struct rbViewState_t {
	const viewDef_t *viewDef;
	// The space whose model-view matrix is loaded; null at a pass's start.
	const visibleEntity_t *currentSpace;
	axScreenRect currentScissor;
	float lightScale;
	float overBright;
	// The brightest light stage colour of the view, times r_lightScale.
	float maxLightValue;
	// GLS_ depth function of the stage passes over the depth pre-pass.
	int depthFunc;
};

extern rbViewState_t backEndView;

typedef void (*drawSurfPass_t)(const drawSurface_t *surf);

// The RC_DRAW_VIEW command: the view's surfaces in the pass order.
void RB_DrawView(const drawViewCommand_t *cmd);
// Viewport, projection and scissor; depth and stencil cleared for 3-D views.
void RB_BeginViewDrawing();
// lightScale and overBright: lights brighter than the back end's limit are
// scaled down and the frame multiplied up afterwards.
void RB_ComputeLightScale();
void RB_DrawIndexedSurface(const srfTriangles_t *tri);
// Loads each surface's matrices and scissor, with the depth hacks, around
// the pass function.
void RB_ForEachDrawSurf(drawSurface_t *const *surfs, int numSurfs, drawSurfPass_t pass);
// A stage's 2 x 3 texture matrix as a GL matrix; far translations keep
// only their fraction.
void RB_StageTextureMatrix(const float *registers, const int matrix[2][3], float out[16]);

#endif
