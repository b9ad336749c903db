// The world's part of a view: portal flow, then the far distance the view
// needs for what the flow found.
#include "lib/geometry/Bounds.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

void R_FindViewDefs(viewDef_t *view) {
	view->renderWorld->FindVisibleDefs();

	axBounds reach;
	reach.Clear();
	for (const visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		reach.AddBounds(vLight->volumeSurface->bounds);
	}
	for (const visibleEntity_t *vEntity = view->entityList; vEntity != nullptr; vEntity = vEntity->next) {
		const axRenderEntityLocal *def = vEntity->definition;
		axBounds global;
		global.FromTransformedBounds(def->referenceBounds, def->parms.origin, def->parms.axis);
		reach.AddBounds(global);
	}
	view->frustumVolume.ConstrainToBounds(reach);
}
