// The shadow scissor of one entity's box under one light.
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/shadow/ShadowScissor.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"

axScreenRect R_PolyhedronShadowScissor(const axRenderLightLocal *light, const axRenderEntityLocal *entity,
	const viewDef_t *view) {
	shadowScissorInput_t in;
	in.lightBounds = light->frustumTris->bounds;
	in.lightOrigin = light->globalLightOrigin;
	in.referenceBounds = entity->referenceBounds;
	in.modelMatrix = entity->modelMatrix;
	in.worldViewMatrix = view->worldEntity.modelViewMatrix;
	in.projectionMatrix = view->projection;
	in.viewport = view->viewport;
	in.lightScissor = light->visibleLight->scissor;
	return R_ShadowScissorRect(in);
}
