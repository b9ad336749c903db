// The shadow scissor of one entity's box under one light, and the drawing
// of what it is made of.
#include "lib/core/Color.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/shadow/ShadowScissor.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

void DrawHomogeneousLine(axRenderWorld &world, const axVec4 &a, const axVec4 &b, const axVec4 &color) {
	// Making a world point means dividing by w, so one end with w 0 is enough to skip the whole
	// line: it would have no second point to run to.
	if (a.w == 0.0f || b.w == 0.0f) {
		return;
	}
	world.DebugLine(color, R_HomogeneousToPoint(a), R_HomogeneousToPoint(b), 0, false);
}

}

void R_DrawPolyhedronEdges(axRenderWorld &world, const scissorPolyhedron_t &polyhedron, const axVec4 &color) {
	for (int i = 0; i < polyhedron.e.num; i++) {
		const scissorEdge_t &edge = polyhedron.e[i];
		DrawHomogeneousLine(world, polyhedron.v[edge.vi[0]], polyhedron.v[edge.vi[1]], color);
	}
}

void R_DebugDrawSegmentList(axRenderWorld &world, const scissorSegments_t &segments, const axVec4 &color) {
	// Points are taken as 0-1, 2-3 and so on. Testing i + 1 keeps the read inside the list, so a
	// last point without a partner is ignored.
	for (int i = 0; i + 1 < segments.num; i += 2) {
		DrawHomogeneousLine(world, segments[i], segments[i + 1], color);
	}
}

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
	// Both paths compute the same rectangle. The parts are collected just for the value -2 and a
	// view that has a render world, so other settings skip that cost.
	if (r_useInteractionScissors.GetInteger() != -2 || !view->renderWorld) {
		return R_ShadowScissorRect(in);
	}
	shadowScissorParts_t parts;
	const axScreenRect rect = R_ShadowScissorRect(in, &parts);
	axRenderWorld &world = *view->renderWorld;
	R_DrawPolyhedronEdges(world, parts.lightVolume, kColorRed);
	R_DrawPolyhedronEdges(world, parts.occluder, kColorBlue);
	R_DebugDrawSegmentList(world, parts.segments, kColorGreen);
	// When the rectangle was not measured it is the light's own scissor and says nothing about
	// this shadow, so no yellow outline is drawn for it. The boxes and segments above are still
	// drawn.
	if (parts.measured && !rect.IsEmpty()) {
		world.DebugScreenRect(kColorYellow, rect, view);
	}
	return rect;
}
