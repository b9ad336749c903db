// The render system's operations on its views.
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/view/ViewTransforms.h"

void axRenderSystemLocal::GlobalToNormalizedDeviceCoordinates(const axVec3 &global, axVec3 &ndc) {
	const viewDef_t *view = currentView ? currentView : primaryView;
	// Before the first view there is nothing to project through.
	if (!view) {
		ndc.Zero();
		return;
	}
	axVec4 eye, clip;
	R_ModelPointToClip(global, view->worldEntity.modelViewMatrix, view->projection, eye, clip);
	const float invW = 1.0f / clip.w;
	ndc.Set(clip.x * invW, clip.y * invW, (clip.z + clip.w) * invW * 0.5f);
}
