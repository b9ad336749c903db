// The view's entities: their records, their dynamic models, and a draw
// surface for every surface of theirs the view sees.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Box.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/models/Model.h"
#include "renderer/models/ModelDecal.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/scene/GuiSurfaces.h"
#include "renderer/scene/Subviews.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/DrawSurfaces.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/deform/Deform.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

// Bounds checks forgive this much.
constexpr float BOUNDS_TOLERANCE = 1.0f;

// Each axis is tested on both sides. With an outer maximum of 10, an inner maximum of 11 still
// passes and 11.5 does not.
bool Exceeds(const axBounds &inner, const axBounds &outer) {
	for (int i = 0; i < 3; i++) {
		if (inner[0][i] < outer[0][i] - BOUNDS_TOLERANCE || inner[1][i] > outer[1][i] + BOUNDS_TOLERANCE) {
			return true;
		}
	}
	return false;
}

bool PointOutside(const axVec3 &p, const axBounds &b) {
	for (int i = 0; i < 3; i++) {
		if (p[i] < b[0][i] - BOUNDS_TOLERANCE || p[i] > b[1][i] + BOUNDS_TOLERANCE) {
			return true;
		}
	}
	return false;
}

// r_checkBounds: one line for the first vertex outside either bounds.
void CheckSurfaceBounds(const axRenderEntityLocal *def, const axRenderModel *model, const srfTriangles_t *tri,
	const axMaterial *material) {
	// A vertex outside both boxes is reported against tri->bounds, since that test comes first.
	// Vertices and both boxes are compared directly, without a transform, as they share the
	// model's space.
	for (int i = 0; i < tri->numVerts; i++) {
		if (PointOutside(tri->verts[i].xyz, tri->bounds)) {
			axLib::common->Printf("bad tri->bounds on %s:%s\n", model->Name(), material->GetName());
			return;
		}
		if (PointOutside(tri->verts[i].xyz, def->referenceBounds)) {
			axLib::common->Printf("bad referenceBounds on %s:%s\n", model->Name(), material->GetName());
			return;
		}
	}
}

// The view's time of day while something of a time group is evaluated;
// restored when it goes.
class axViewTimeSwap {
public:
	// The member is narrowed by the game being present, so the destructor restores exactly when
	// something was saved. The body has to ask this->active because the parameter hides the
	// member. Time is in milliseconds: 2500 becomes 2.5 in timeSeconds.
	axViewTimeSwap(viewDef_t *view, int timeGroup, bool active) : view(view), active(active && game != nullptr) {
		if (this->active) {
			savedTime = view->renderView.time;
			savedSeconds = view->timeSeconds;
			view->renderView.time = game->GetTime(timeGroup);
			view->timeSeconds = view->renderView.time * 0.001f;
		}
	}
	// Running at scope exit covers the early continue in R_AddEntitySurfaces too, so one entity's
	// time cannot carry over to the next.
	~axViewTimeSwap() {
		if (active) {
			view->renderView.time = savedTime;
			view->timeSeconds = savedSeconds;
		}
	}
	// A copy would restore the saved time a second time, possibly over a newer value.
	axViewTimeSwap(const axViewTimeSwap &) = delete;
	axViewTimeSwap &operator=(const axViewTimeSwap &) = delete;

private:
	viewDef_t *view;
	bool active;
	int savedTime = 0;
	float savedSeconds = 0.0f;
};

// The entity's GUI the material names (1 to 3), else the material's own.
axUserInterface *SurfaceGui(const drawSurface_t *surf) {
	const axRenderEntityLocal *def = surf->entity->definition;
	const int entityGui = surf->material->GetEntityGui();
	// Materials count GUIs from 1 and the array from 0, so GUI 2 is gui[1]. The world has no
	// definition and an entity's slot may be empty; both fall through to the material's GUI, which
	// can be null as well.
	if (def != nullptr && entityGui >= 1 && entityGui <= MAX_RENDERENTITY_GUI && def->parms.gui[entityGui - 1]) {
		return def->parms.gui[entityGui - 1];
	}
	return surf->material->GlobalGui();
}

// Step 4 of the entity pass: a draw surface per visible surface; false
// when the vertex cache ran out.
bool AddModelSurfaces(viewDef_t *view, visibleEntity_t *vEntity, axRenderModel *model) {
	axRenderEntityLocal *def = vEntity->definition;
	const int single = r_singleSurface.GetInteger();
	for (int i = 0; i < model->NumSurfaces(); i++) {
		// A negative r_singleSurface draws the whole model; 0 or more keeps just the surface with
		// that index.
		if (single >= 0 && i != single) {
			continue;
		}
		const modelSurface_t *surf = model->Surface(i);
		srfTriangles_t *tri = surf->geometry;
		if (tri == nullptr || tri->numIndexes == 0) {
			continue;
		}
		const axMaterial *material =
			R_RemapMaterialForEntity(surf->material, def->parms.overrideSkin, def->parms.overrideMaterial);
		R_ApplyViewMaterialOverride(material);
		// Tested after the skin remap and the view's override, so it judges the material that will
		// really be used.
		if (material == nullptr || !material->IsDrawn()) {
			continue;
		}
		if (r_checkBounds.GetBool()) {
			CheckSurfaceBounds(def, model, tri, material);
		}
		// Culling comes before the cache work, so a surface outside the view claims no vertex
		// memory on its account.
		if (R_CullModelBounds(tri->bounds, vEntity->modelMatrix, 5, view->frustumPlanes)) {
			continue;
		}
		def->visibleCount = renderSystemLocal.viewNumber;
		// Stages beyond the ambient ones take part in lighting and need tangents. A material with
		// three stages, all three ambient, passes false.
		const bool needsLighting = material->GetNumStages() != material->GetNumAmbientStages();
		if (!R_EnsureAmbientCache(tri, needsLighting)) {
			// No room in the vertex cache: the rest waits for another frame.
			return false;
		}
		// Touching marks the data as used this frame, which keeps the cache from recycling it
		// before the back end draws.
		vertexCache.Touch(tri->ambientCache);
		// Unlike the vertices, the index cache is optional: if Alloc leaves it null, the surface
		// is added all the same.
		if (r_useIndexBuffers.GetBool() && !tri->indexCache) {
			vertexCache.Alloc(tri->indexes, tri->numIndexes * static_cast<int>(sizeof(int32_t)), &tri->indexCache,
				true);
		}
		if (tri->indexCache) {
			vertexCache.Touch(tri->indexCache);
		}
		R_AddDrawSurf(tri, vEntity, &def->parms, material, vEntity->scissor);
		tri->ambientViewCount = renderSystemLocal.viewNumber;
	}
	return true;
}

// The lit and shadow surfaces of the entity's interactions with the lights
// of this view; empty interactions sit at the end of the list. Building an
// interaction's surfaces can find it empty and move it to the end, so the
// next one is taken before it is added.
void AddInteractionsToView(const axRenderEntityLocal *def) {
	axInteraction *next;
	for (axInteraction *inter = def->firstInteraction; inter != nullptr && !inter->IsEmpty(); inter = next) {
		next = inter->entityNext;
		// The light pass has to run before this one: it sets viewNumber to -1 on the lights it
		// drops, and their interactions then fail this test.
		if (inter->lightDef->viewNumber == renderSystemLocal.viewNumber) {
			inter->AddToView();
		}
	}
}

} // namespace

// The view number says whether visibleEntity may be used. The record lives in frame memory, so the
// pointer must not be followed once def->viewNumber differs from the current view's number.
visibleEntity_t *R_GetViewEntity(axRenderEntityLocal *def) {
	if (def->viewNumber == renderSystemLocal.viewNumber) {
		return def->visibleEntity;
	}
	def->viewNumber = renderSystemLocal.viewNumber;
	auto *vEntity = static_cast<visibleEntity_t *>(R_ClearedFrameAlloc(sizeof(visibleEntity_t)));
	vEntity->definition = def;
	// The scissor starts out empty and has to be widened by whoever requested the record. If it
	// stays empty, R_AddEntitySurfaces makes no draw surfaces for the entity.
	vEntity->scissor.Clear();
	vEntity->depthOffset = def->parms.depthHackAmount;
	vEntity->weaponDepth = def->parms.viewModelDepthHack;
	R_AxisToModelMatrix(def->parms.axis, def->parms.origin, vEntity->modelMatrix);
	// Without a current view the record is still made, but it is on no list and its
	// modelViewMatrix keeps the zeros of the cleared allocation.
	if (viewDef_t *view = renderSystemLocal.currentView) {
		R_MatrixMultiply(vEntity->modelMatrix, view->worldEntity.modelViewMatrix, vEntity->modelViewMatrix);
		vEntity->next = view->entityList;
		view->entityList = vEntity;
	}
	def->visibleEntity = vEntity;
	return vEntity;
}

axScreenRect R_EntityScreenRect(const visibleEntity_t *vEntity) {
	const axRenderEntityLocal *def = vEntity->definition;
	// The box is the reference bounds turned and placed like the entity, so the rectangle is just
	// as good as those bounds: geometry reaching outside them can be cut off on screen.
	const axBox box(def->referenceBounds, def->parms.origin, def->parms.axis);
	axBounds bounds;
	renderSystemLocal.currentView->frustumVolume.ProjectionBounds(box, bounds);
	axScreenRect rect;
	R_ScreenRectFromFrustumSpaceBounds(bounds, rect);
	return rect;
}

bool R_IssueEntityDefCallback(axRenderEntityLocal *def) {
	const bool checkBounds = r_checkBounds.GetBool();
	// Taken by value, as the callback can change referenceBounds in place and the old extent is
	// needed for the comparison below.
	const axBounds oldBounds = def->referenceBounds;
	def->archived = false;
	frameCounters.entityDefCallbacks++;
	const viewDef_t *view = renderSystemLocal.currentView;
	// The callback must cope with a null view, which it gets when no view is being rendered.
	const bool update = def->parms.callback(&def->parms, view != nullptr ? &view->renderView : nullptr);
	if (def->parms.hModel == nullptr) {
		axLib::common->Error("R_IssueEntityDefCallback: dynamic entity callback didn't set model");
	}
	if (checkBounds && Exceeds(def->referenceBounds, oldBounds)) {
		axLib::common->Printf("entity %i callback extended reference bounds\n", def->index);
	}
	return update;
}

// The callback goes first because it may exchange the model. A static model is then returned as it
// is, while a dynamic one is instantiated and kept in dynamicModel until a callback or a new frame
// asks for another. Callers must expect null when no instance could be made.
axRenderModel *R_EntityDefDynamicModel(axRenderEntityLocal *def) {
	bool callbackUpdate = false;
	if (def->parms.callback != nullptr) {
		callbackUpdate = R_IssueEntityDefCallback(def);
	}
	axRenderModel *model = def->parms.hModel;
	if (model == nullptr) {
		axLib::common->Error("R_EntityDefDynamicModel: NULL model");
	}
	if (model->IsDynamicModel() == DM_STATIC) {
		// The entity may have had a dynamic model before, so an instance left from it is cleared.
		R_ClearEntityDynamicModel(def);
		return model;
	}
	// A continuous model is rebuilt once a frame: a second view in the same frame finds the frame
	// number equal and shares the instance, unless the callback asked for an update.
	if (callbackUpdate ||
		(model->IsDynamicModel() == DM_CONTINUOUS && def->dynamicModelFrameNum != renderSystemLocal.frameNumber)) {
		R_ClearEntityDynamicModel(def);
	}
	if (def->dynamicModel == nullptr && def->dynamicModelFrameNum != renderSystemLocal.frameNumber) {
		axRenderModel *instance =
			model->InstantiateDynamicModel(&def->parms, renderSystemLocal.currentView, def->cachedDynamicModel);
		// The previous instance was passed in for reuse, and what comes back replaces it, null
		// included. The frame number is stored before the null test, so a failed attempt is not
		// repeated while that number stands.
		def->cachedDynamicModel = instance;
		def->dynamicModelFrameNum = renderSystemLocal.frameNumber;
		if (instance == nullptr) {
			def->dynamicModel = nullptr;
			return nullptr;
		}
		if (def->overlay != nullptr && !r_skipOverlays.GetBool()) {
			def->overlay->AddOverlaySurfacesToModel(instance);
		} else {
			// A reused instance can still carry overlay surfaces from an earlier build, so they
			// are removed when there is nothing to add.
			axRenderModelOverlay::StripOverlaySurfaces(instance);
		}
		if (r_checkBounds.GetBool() && Exceeds(instance->Bounds(&def->parms), def->referenceBounds)) {
			axLib::common->Printf("entity %i dynamic model exceeded reference bounds\n", def->index);
		}
		def->dynamicModel = instance;
	}
	const viewDef_t *view = renderSystemLocal.currentView;
	if (model->DepthHack() != 0.0f && view != nullptr) {
		axVec4 eye;
		axVec4 clip;
		axVec3 ndc;
		R_ModelPointToClip(def->parms.origin, view->worldEntity.modelViewMatrix, view->projection, eye, clip);
		R_ClipToNormalizedDevice(clip, ndc);
		// The offset shrinks with distance: a DepthHack of 0.5 gives 0.05 where the origin
		// projects to z 0.9, and 0 at z 1, the far end of the depth range.
		def->parms.depthHackAmount = model->DepthHack() * (1.0f - ndc.z);
	}
	return def->dynamicModel;
}

void R_AddEntitySurfaces() {
	viewDef_t *view = renderSystemLocal.currentView;
	view->drawSurfaceCount = 0;
	view->drawSurfaceCapacity = 0;
	view->drawSurfaces = nullptr;
	for (visibleEntity_t *vEntity = view->entityList; vEntity != nullptr; vEntity = vEntity->next) {
		axRenderEntityLocal *def = vEntity->definition;
		if (r_useEntityScissors.GetBool()) {
			// The scissor can only shrink here, and it becomes empty when the entity's box misses
			// the area found for it. That decides below between drawing the entity and merely
			// counting it.
			vEntity->scissor.Intersect(R_EntityScreenRect(vEntity));
			if (r_showEntityScissors.GetBool()) {
				R_DrawScreenRectDebug(vEntity->scissor, def->index);
			}
		}
		if (game != nullptr) {
			game->SelectTimeGroup(def->parms.timeScaleGroup);
		}
		// Made before the callback and the model instantiation, so both see the group's time
		// through the view. Group 0 leaves the view's time alone.
		const axViewTimeSwap timeSwap(view, def->parms.timeScaleGroup, def->parms.timeScaleGroup != 0);

		// Mode 1 keeps an entity's own surfaces out of x-ray subviews, and mode 2 keeps them out
		// of the other views.
		const bool skipped = view->xraySubview ? def->parms.xrayMode == 1 : def->parms.xrayMode == 2;
		if (!skipped) {
			// An empty scissor means the entity itself is not seen. Its interactions are still
			// handled below, since its shadow may fall into the view.
			if (!vEntity->scissor.IsEmpty()) {
				axRenderModel *model = R_EntityDefDynamicModel(def);
				if (model == nullptr || model->NumSurfaces() <= 0) {
					continue;
				}
				// When the vertex cache ran out the decals are left out too, but the interactions
				// below are still tried.
				if (AddModelSurfaces(view, vEntity, model)) {
					for (axRenderModelDecal *decal = def->decals; decal != nullptr; decal = decal->Next()) {
						decal->AddDrawSurface(vEntity);
					}
				}
				frameCounters.visibleViewEntities++;
			} else {
				frameCounters.shadowViewEntities++;
			}
		}
		if (!view->xraySubview || def->parms.xrayMode == 2) {
			AddInteractionsToView(def);
		}
	}
}

void R_FinishDrawSurf(drawSurface_t *surf) {
	viewDef_t *view = renderSystemLocal.currentView;
	// Deforms come first because the coordinate builders below read surf->surface and size their
	// data by its vertex count.
	R_DeformDrawSurf(surf);
	switch (surf->material->Texgen()) {
	case TG_SKYBOX_CUBE:
		R_BuildSkyboxTexCoords(surf, view->renderView.viewOrigin);
		break;
	case TG_WOBBLESKY_CUBE:
		R_BuildWobbleSkyTexCoords(surf, view->renderView.viewOrigin);
		break;
	default:
		break;
	}
	axUserInterface *gui = SurfaceGui(surf);
	if (gui != nullptr) {
		// GUIs run on the game's time of group 1.
		const axViewTimeSwap timeSwap(view, 1, true);
		axBounds ndcBounds;
		// True means certainly out of sight, so the GUI is drawn on false. The bounds are needed
		// for the call alone.
		if (!R_PreciseCullSurface(surf, ndcBounds)) {
			R_DrawGuiOnSurface(gui, surf);
		}
	}
}
