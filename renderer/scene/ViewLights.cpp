// The view's lights: their records, what of them adds light, their screen
// scissors and the lists of surfaces they light and shadow.
#include <algorithm>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Box.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Random.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/Framebuffer.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/models/Model.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/DrawSurfaces.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/LightDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The eye counts as inside a light volume this close outside its planes.
constexpr float EYE_INSIDE_EPSILON = 32.0f;
// Stage colours below this add nothing.
constexpr float MIN_STAGE_COLOR = 0.001f;
// Clip w of a light-volume vertex that counts as crossing the near plane.
constexpr float NEAR_CLIP_W = 1.0f;
// Clipped frustum faces are projected with w raised to this.
constexpr float MIN_PROJECTED_W = 0.01f;
constexpr float FRUSTUM_CLIP_EPSILON = 0.1f;

// The window point of a clip-space point, clamped into the view's scissor.
void AddClipPoint(const viewDef_t *view, const axVec4 &clip, axScreenRect &rect) {
	axVec3 ndc;
	R_ClipToNormalizedDevice(clip, ndc);
	// Maps -1 to 1 onto the viewport's width, counted from its left edge: with a width of 640, an
	// x of 0.5 lands at 480. The clamp below keeps points far off screen within the scissor.
	float x = (view->viewport.x2 - view->viewport.x1) * (ndc.x + 1.0f) * 0.5f;
	float y = (view->viewport.y2 - view->viewport.y1) * (ndc.y + 1.0f) * 0.5f;
	x = x < view->scissor.x1 ? view->scissor.x1 : (x > view->scissor.x2 ? view->scissor.x2 : x);
	y = y < view->scissor.y1 ? view->scissor.y1 : (y > view->scissor.y2 ? view->scissor.y2 : y);
	rect.AddPoint(x, y);
}

// Drops the light from the view: nothing later treats it as visible.
void DropLight(visibleLight_t **link) {
	(*link)->definition->viewNumber = -1;
	*link = (*link)->next;
}

// Whether any stage of the light's material adds colour; zeroes colour
// registers too small to show.
bool LightAddsColor(const axMaterial *material, float *registers) {
	// The search ends at the first stage that adds colour, so small values in later stages are
	// left as they are. Stages whose condition register is zero are switched off and not looked
	// at.
	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		if (registers[stage->conditionRegister] == 0.0f) {
			continue;
		}
		bool adds = false;
		for (int c = 0; c < 3; c++) {
			float &value = registers[stage->color[c]];
			// A value of 0.0005 becomes 0, and so does a negative one. The register itself is
			// changed, so later users of the light's registers see the zero.
			if (value < MIN_STAGE_COLOR) {
				value = 0.0f;
			}
			adds |= value > 0.0f;
		}
		if (adds) {
			return true;
		}
	}
	return false;
}

// The light's precomputed world shadow, linked onto its global shadows.
void AddPrelightShadows(const viewDef_t *view, visibleLight_t *vLight) {
	const axRenderLightLocal *light = vLight->definition;
	axRenderModel *model = light->parms.prelightModel;
	if (model->NumSurfaces() == 0) {
		axLib::common->Error("no surfs in prelight model '%s'", model->Name());
	}
	srfTriangles_t *tri = model->Surface(0)->geometry;
	if (tri == nullptr || tri->shadowVertexes == nullptr) {
		axLib::common->Error("R_AddLightSurfaces: prelight model '%s' without shadowVertexes", model->Name());
	}
	// The model's bounds are taken through the world's matrix because its shadow is already in
	// world space.
	if (r_useShadowCulling.GetBool() &&
		R_CullModelBounds(tri->bounds, view->worldEntity.modelMatrix, 5, view->frustumPlanes)) {
		return;
	}
	if (!tri->shadowCache) {
		R_UploadShadowVertexes(tri);
		// With no room in the cache the light just goes without this shadow; it stays in the view.
		if (!tri->shadowCache) {
			return;
		}
	}
	vertexCache.Touch(tri->shadowCache);
	if (r_useIndexBuffers.GetBool() && !tri->indexCache) {
		vertexCache.Alloc(tri->indexes, tri->numIndexes * static_cast<int>(sizeof(int32_t)), &tri->indexCache, true);
	}
	if (tri->indexCache) {
		vertexCache.Touch(tri->indexCache);
	}
	// The null entity stands for the world and the null material means no registers are evaluated.
	// The view is declared inside the shadow without a test, which sets DSF_VIEW_INSIDE_SHADOW on
	// the surface.
	R_AddLightSurfToList(&vLight->shadowsGlobal, tri, nullptr, light, nullptr, vLight->scissor, true);
}

// Every scissor of the list combined into the rectangle: united or
// intersected.
void UnionScissors(const drawSurface_t *list, axScreenRect &rect) {
	for (const drawSurface_t *s = list; s != nullptr; s = s->nextOnLight) {
		rect.Union(s->scissor);
	}
}
void IntersectScissors(drawSurface_t *list, const axScreenRect &rect) {
	for (drawSurface_t *s = list; s != nullptr; s = s->nextOnLight) {
		s->scissor.Intersect(rect);
	}
}

axRandom lightSourceRandom;

// The shadow map's level of detail: forced by morw_r_shadowMapLod, else from
// how much of the screen the light's volume covers. Narrows the light's
// depth range to its volume's.
int ShadowMapLevel(const viewDef_t *view, const axRenderLightLocal *light, visibleLight_t *vLight) {
	// A forced level returns before the projection, so the scissor's depth range is not touched
	// then. A number outside the valid levels, such as -1, selects the automatic choice.
	const int forced = morw_r_shadowMapLod.GetInteger();
	if (forced >= 0 && forced < NUM_SHADOW_MAP_LEVELS) {
		return forced;
	}
	static const axBounds unitCube(axVec3(0.0f, 0.0f, 0.0f), axVec3(1.0f, 1.0f, 1.0f));
	float toScreen[16];
	// In the light's projection space its volume is the unit cube. The inverse takes the cube to
	// the world and the view's matrix takes it on to the screen, so one matrix projects the whole
	// volume.
	R_MatrixMultiply(view->worldEntity.mvpMatrix, light->baseLightProjectInverse, toScreen);
	axBounds covered;
	if (r_useLightScissors.GetInteger() != 0) {
		R_ProjectedBounds(covered, toScreen, unitCube, true);
	} else {
		R_ClippedProjectedBounds(covered, toScreen, unitCube, true);
	}
	// Written as a negation so that bounds that are not numbers count as empty too, like a volume
	// without depth on screen.
	if (!(covered[1].z > covered[0].z)) {
		return 0;
	}
	const float width = static_cast<float>(view->viewport.x2 - view->viewport.x1);
	const float height = static_cast<float>(view->viewport.y2 - view->viewport.y1);
	axScreenRect rect;
	// The bounds are fractions of the viewport: 0.25 of a width of 640 is 160. The cast drops the
	// fraction, and Expand makes up for what that cuts off.
	rect.x1 = static_cast<int16_t>(width * covered[0].x);
	rect.x2 = static_cast<int16_t>(width * covered[1].x);
	rect.y1 = static_cast<int16_t>(height * covered[0].y);
	rect.y2 = static_cast<int16_t>(height * covered[1].y);
	rect.Expand();
	vLight->scissor.Intersect(rect);
	vLight->scissor.zmin = covered[0].z;
	vLight->scissor.zmax = covered[1].z;
	// Tested after the depth range is stored, so a light without shadows still gets its range and
	// level 0.
	if (light->parms.noShadows || !R_LightCastsShadows(light->lightMaterial)) {
		return 0;
	}
	const float radius = std::min(covered.GetRadius(covered.GetCenter()), 1.0f);
	int level = 0;
	if (radius != 0.0f) {
		const float scale = std::min(r_shadowMapLodScale.GetFloat(), 20.0f);
		// The smaller the light on screen, the higher the level. With a scale of 1 and a radius of
		// 0.5, (1 - 0.5) * 5 = 2.5 gives level 2; a radius of 1 gives 0. The lower limit matters
		// for scales above 1, where the term can go negative.
		level = static_cast<int>(std::max(0.0f, (1.0f - scale * radius) * 5.0f));
	}
	level += r_shadowMapLodBias.GetInteger();
	if (level > NUM_SHADOW_MAP_LEVELS - 1) {
		return NUM_SHADOW_MAP_LEVELS - 1;
	}
	// Level 0 is kept for parallel lights. Other lights that come out at 0, or below it through a
	// negative bias, get level 1.
	if (level >= 1) {
		return level;
	}
	return light->parms.parallel ? 0 : 1;
}

} // namespace

// As with entities, an equal view number means visibleLight belongs to this view and can be
// returned. Here a current view is required, since its eye and frustum are read without a null
// test.
visibleLight_t *R_GetViewLight(axRenderLightLocal *light) {
	if (light->viewNumber == renderSystemLocal.viewNumber) {
		return light->visibleLight;
	}
	light->viewNumber = renderSystemLocal.viewNumber;
	viewDef_t *view = renderSystemLocal.currentView;
	auto *vLight = static_cast<visibleLight_t *>(R_ClearedFrameAlloc(sizeof(visibleLight_t)));
	vLight->definition = light;
	vLight->scissor.Clear();

	const axVec3 &eye = view->renderView.viewOrigin;
	vLight->eyeInsideLight = true;
	for (int i = 0; i < 6; i++) {
		// The planes face outward, so being well in front of one of the six is enough to be
		// outside. An eye 20 units beyond a plane still counts as inside, 33 units does not.
		if (light->frustum[i].Distance(eye) > EYE_INSIDE_EPSILON) {
			vLight->eyeInsideLight = false;
			break;
		}
	}
	if (vLight->eyeInsideLight) {
		// An eye inside the light gets bits 0 to 5 without testing the cast frustums. Otherwise
		// bit i stands for cast frustum i: frustums 0 and 2 together give 1 + 4 = 5. The bits are
		// added to the zero left by the cleared allocation.
		vLight->eyeShadowPlaneBits = 63;
	} else {
		for (int i = 0; i < light->castFrustumCount && i < MAX_CAST_FRUSTUMS; i++) {
			if (light->castFrustums[i].planes[5].Distance(eye) < EYE_INSIDE_EPSILON) {
				vLight->eyeShadowPlaneBits |= 1 << i;
			}
		}
	}
	vLight->eyeSeesLightOrigin = true;
	for (int i = 0; i < 4; i++) {
		// The view's planes face outward as well, so a positive distance to one of the first four
		// puts the light's origin off screen. An origin exactly on a plane counts as seen.
		if (view->frustumPlanes[i].Distance(light->globalLightOrigin) > 0.0f) {
			vLight->eyeSeesLightOrigin = false;
			break;
		}
	}

	vLight->lightOrigin = light->globalLightOrigin;
	std::memcpy(vLight->projectionPlanes, light->lightProject, sizeof(vLight->projectionPlanes));
	vLight->fogPlane = light->frustum[5];
	vLight->volumeSurface = light->frustumTris;
	vLight->falloffImage = const_cast<axImage *>(light->falloffImage);
	vLight->material = light->lightMaterial;
	// Filled in by R_AddLightSurfaces, which evaluates the material for this view; before that
	// pass the registers must not be read.
	vLight->registers = nullptr;

	vLight->isPoint = light->parms.pointLight;
	vLight->isParallel = light->parms.parallel;
	vLight->center = light->parms.lightCenter;
	std::memcpy(vLight->shadowMatrix, light->baseLightProject, sizeof(vLight->shadowMatrix));
	vLight->shadowLod = r_useShadowMapping.GetInteger() != 0 ? ShadowMapLevel(view, light, vLight) : 0;

	vLight->next = view->lightList;
	view->lightList = vLight;
	light->visibleLight = vLight;
	return vLight;
}

// Clips faces of the light's volume to the view and bounds what is left on screen. This is tighter
// than projecting the volume's vertices and also works when the volume reaches behind the eye.
axScreenRect R_ClipLightFrustumToScreen(const visibleLight_t *vLight) {
	const viewDef_t *view = renderSystemLocal.currentView;
	const axRenderLightLocal *light = vLight->definition;
	axScreenRect rect;
	rect.Clear();
	for (int i = 0; i < 6; i++) {
		const axWinding *face = light->frustumWindings[i];
		// Just the faces with the eye on their inner side are used. For a convex volume these far
		// faces cover the same screen area as the whole, whether the eye is inside or outside.
		if (face == nullptr || !(light->frustum[i].Distance(view->renderView.viewOrigin) < 0.0f)) {
			continue;
		}
		axFixedWinding w;
		if (face->GetNumPoints() <= MAX_POINTS_ON_WINDING) {
			static_cast<axWinding &>(w) = *face;
		}
		for (int j = 0; j < 5 && w.GetNumPoints() > 0; j++) {
			// The view's planes face outward while clipping keeps the front side, hence the
			// negation. The loop stops early once nothing of the face is left.
			w.ClipInPlace(-view->frustumPlanes[j], FRUSTUM_CLIP_EPSILON, false);
		}
		for (int j = 0; j < w.GetNumPoints(); j++) {
			axVec4 eyePoint;
			axVec4 clip;
			R_ModelPointToClip(w[j].ToVec3(), view->worldEntity.modelViewMatrix, view->projection, eyePoint, clip);
			// A clipped point can lie almost at the eye. Raising w keeps the division by it from
			// blowing up or changing sign, and the negated test catches a w that is not a number.
			if (!(clip.w > MIN_PROJECTED_W)) {
				clip.w = MIN_PROJECTED_W;
			}
			AddClipPoint(view, clip, rect);
		}
	}
	rect.Expand();
	return rect;
}

// A point light is bounded by its oriented box. For the others r_useClippedLightScissors decides:
// 2 clips the volume's faces from the start, while other values project its vertices and need a
// fallback if one comes too near the eye.
axScreenRect R_LightScreenRect(const visibleLight_t *vLight) {
	const viewDef_t *view = renderSystemLocal.currentView;
	const axRenderLightLocal *light = vLight->definition;
	axScreenRect rect;
	if (light->parms.pointLight) {
		const axBox box(light->parms.origin, light->parms.lightRadius, light->parms.axis);
		axBounds bounds;
		view->frustumVolume.ProjectionBounds(box, bounds);
		R_ScreenRectFromFrustumSpaceBounds(bounds, rect);
		return rect;
	}
	const int mode = r_useClippedLightScissors.GetInteger();
	if (mode == 2) {
		return R_ClipLightFrustumToScreen(vLight);
	}
	rect.Clear();
	const srfTriangles_t *tri = light->frustumTris;
	for (int i = 0; i < tri->numVerts; i++) {
		axVec4 eyePoint;
		axVec4 clip;
		R_ModelPointToClip(tri->verts[i].xyz, view->worldEntity.modelViewMatrix, view->projection, eyePoint, clip);
		// A vertex at or behind the eye has no usable projection, so the rectangle gathered so far
		// is given up. Mode 0 settles for the viewport's full extent, and the other modes pay for
		// exact clipping.
		if (clip.w <= NEAR_CLIP_W) {
			if (mode == 0) {
				axScreenRect whole;
				whole.Clear();
				whole.x1 = 0;
				whole.y1 = 0;
				whole.x2 = static_cast<int16_t>(view->viewport.x2 - view->viewport.x1 - 1);
				whole.y2 = static_cast<int16_t>(view->viewport.y2 - view->viewport.y1 - 1);
				return whole;
			}
			return R_ClipLightFrustumToScreen(vLight);
		}
		AddClipPoint(view, clip, rect);
	}
	rect.Expand();
	return rect;
}

void R_AddLightSurfToList(drawSurface_t **list, const srfTriangles_t *tri, const visibleEntity_t *space,
	const axRenderLightLocal *light, const axMaterial *material, const axScreenRect &scissor, bool viewInsideShadow) {
	viewDef_t *view = renderSystemLocal.currentView;
	if (space == nullptr) {
		space = &view->worldEntity;
	}
	auto *surf = static_cast<drawSurface_t *>(R_ClearedFrameAlloc(sizeof(drawSurface_t)));
	surf->callerSurface = tri;
	surf->surface = R_FrameSurface(tri);
	surf->entity = space;
	surf->material = material;
	surf->scissor = scissor;
	surf->flags = viewInsideShadow ? DSF_VIEW_INSIDE_SHADOW : 0;
	if (material != nullptr) {
		// Constant registers are shared by pointer, which saves the evaluation and frame memory
		// for materials whose values do not change.
		if (const float *constant = material->ConstantRegisters()) {
			surf->registers = constant;
		} else {
			auto *registers =
				static_cast<float *>(R_FrameAlloc(material->GetNumRegisters() * static_cast<int>(sizeof(float))));
			static const float noParms[MAX_ENTITY_SHADER_PARMS] = {};
			// The world has no definition, so its materials are evaluated with zero parameters and
			// no sound emitter.
			const renderEntity_t *parms = space->definition != nullptr ? &space->definition->parms : nullptr;
			material->EvaluateRegisters(registers, parms != nullptr ? parms->shaderParms : noParms, &view->renderView,
				parms != nullptr ? parms->soundEmitter : nullptr);
			surf->registers = registers;
		}
		if (!backEndUsesPrograms && !r_skipSpecular.GetBool()) {
			R_BuildSpecularTexCoords(surf, light->globalLightOrigin, view->renderView.viewOrigin);
			// The surface is not on the list yet, so returning drops it whole and the back end
			// cannot meet one lacking its coordinates. Its memory goes with the frame.
			if (!surf->texCoordCache) {
				return;
			}
		}
	}
	surf->nextOnLight = *list;
	*list = surf;
}

// The walk holds the address of the pointer leading to the light, not the light itself. DropLight
// can so unlink the head and later lights alike, and the loop continues without advancing because
// the link already leads to the next one.
void R_AddLightSurfaces() {
	viewDef_t *view = renderSystemLocal.currentView;
	visibleLight_t **link = &view->lightList;
	while (*link != nullptr) {
		visibleLight_t *vLight = *link;
		axRenderLightLocal *light = vLight->definition;
		const axMaterial *material = light->lightMaterial;
		if (material == nullptr) {
			axLib::common->Error("R_AddLightSurfaces: NULL lightShader");
		}
		if (!r_skipSuppress.GetBool()) {
			const int viewId = view->renderView.viewId;
			// Zero turns either rule off. A suppressLightInView of 2 hides the light in view 2,
			// and an allowLightInView of 2 hides it in the views with another id.
			if ((light->parms.suppressLightInView != 0 && light->parms.suppressLightInView == viewId) ||
				(light->parms.allowLightInView != 0 && light->parms.allowLightInView != viewId)) {
				DropLight(link);
				continue;
			}
		}

		auto *registers = static_cast<float *>(R_FrameAlloc(material->GetNumRegisters() * static_cast<int>(sizeof(float))));
		material->EvaluateRegisters(registers, light->parms.shaderParms, &view->renderView, light->parms.soundEmitter);
		vLight->registers = registers;
		// Fog and blend lights are exempt from the colour test, as they are not drawn by adding
		// light to surfaces.
		if (!material->IsFogLight() && !material->IsBlendLight() && !LightAddsColor(material, registers)) {
			DropLight(link);
			continue;
		}

		if (r_useLightScissors.GetBool()) {
			vLight->scissor.Intersect(R_LightScreenRect(vLight));
			if (r_showLightScissors.GetBool()) {
				R_DrawScreenRectDebug(vLight->scissor, light->index);
			}
		}
		if (r_lightSourceRadius.GetFloat() != 0.0f) {
			const float radius = r_lightSourceRadius.GetFloat();
			for (int i = 0; i < 3; i++) {
				// Twelve random bits are mapped to -1 to 1: 0 gives -1 and 4095 gives 1. The
				// origin is shifted before the interactions are gathered below.
				const float r = (lightSourceRandom.RandomInt() & 4095) * 2.0f / 4095.0f - 1.0f;
				light->globalLightOrigin[i] += radius * r;
			}
		}

		// Done after both ways of dropping a light, so no interactions are gathered for lights the
		// view will not use.
		view->renderWorld->GatherLightInteractions(light);
		frameCounters.viewLights++;

		bool volumeReady = true;
		if (material->IsFogLight()) {
			// A fog light's own volume needs its vertices in the cache, uploaded as they are
			// without deriving tangents. If there is no room, the light stays listed but its
			// precomputed shadow is left out.
			srfTriangles_t *tri = light->frustumTris;
			if (!tri->ambientCache) {
				vertexCache.Alloc(tri->verts, tri->numVerts * static_cast<int>(sizeof(axDrawVert)), &tri->ambientCache);
			}
			volumeReady = tri->ambientCache != nullptr;
			if (volumeReady) {
				vertexCache.Touch(tri->ambientCache);
			}
		}
		if (volumeReady && light->parms.prelightModel != nullptr && r_useOptimizedShadows.GetBool()) {
			AddPrelightShadows(view, vLight);
		}
		link = &vLight->next;
	}
}

// Needs the lists of lit and shadow surfaces complete, so it has to follow the light and entity
// passes.
void R_TrimViewLights() {
	viewDef_t *view = renderSystemLocal.currentView;
	for (visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		// With nothing lit in the view there is nothing for a shadow to darken.
		if (!vLight->litLocal && !vLight->litGlobal && !vLight->litTranslucent) {
			vLight->shadowsLocal = nullptr;
			vLight->shadowsGlobal = nullptr;
		}
		if (!r_useShadowSurfaceScissor.GetBool() || !R_LightCastsShadows(vLight->material)) {
			continue;
		}
		axScreenRect rect;
		rect.Clear();
		// The order matters, as the rectangle grows between the cuts. Local shadows are cut to the
		// globally lit surfaces alone, global shadows to the global and local ones. With globally
		// lit surfaces spanning x 0 to 100, a local shadow from 50 to 200 shrinks to 50 to 100.
		UnionScissors(vLight->litGlobal, rect);
		IntersectScissors(vLight->shadowsLocal, rect);
		UnionScissors(vLight->litLocal, rect);
		IntersectScissors(vLight->shadowsGlobal, rect);
		// Translucent surfaces are added after both cuts: they widen the light's own scissor but
		// not the area its shadows are drawn in.
		UnionScissors(vLight->litTranslucent, rect);
		// If the light has no lit surfaces, the rectangle is still cleared and the light's scissor
		// ends up empty.
		vLight->scissor.Intersect(rect);
	}
}
