// The least forms of what interactions take from the per-view collection,
// until the collection itself is built.
#include "renderer/interaction/ViewCollection.h"

#include "renderer/FrameData.h"
#include "renderer/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderEntityLocal.h"
#include "lib/core/WorkMemory.h"

// Gives the entity one record per view: the first call stamps viewNumber and later calls in that
// view return the same record. The record lives in frame memory, so visibleEntity may be used only
// while viewNumber matches.
visibleEntity_t *R_GetViewEntity(axRenderEntityLocal *def) {
	if (def->viewNumber == renderSystemLocal.viewNumber) {
		return def->visibleEntity;
	}
	def->viewNumber = renderSystemLocal.viewNumber;
	visibleEntity_t *vEntity = static_cast<visibleEntity_t *>(R_ClearedFrameAlloc(sizeof(visibleEntity_t)));
	vEntity->definition = def;
	// The scissor starts empty, so an entity brought in only for its shadow lights no pixels until
	// something widens it.
	vEntity->scissor.Clear();
	vEntity->depthOffset = def->parms.depthHackAmount;
	vEntity->weaponDepth = def->parms.viewModelDepthHack;
	R_AxisToModelMatrix(def->parms.axis, def->parms.origin, vEntity->modelMatrix);
	// Without a current view the record still gets its model matrix, but no model-view matrix and
	// no place in a view's list.
	if (viewDef_t *view = renderSystemLocal.currentView) {
		R_MatrixMultiply(vEntity->modelMatrix, view->worldEntity.modelViewMatrix, vEntity->modelViewMatrix);
		vEntity->next = view->entityList;
		view->entityList = vEntity;
	}
	def->visibleEntity = vEntity;
	return vEntity;
}

// Returns a static model as it is; a dynamic one is instantiated at most once per frame unless
// that yields null, in which case the next call tries again.
axRenderModel *R_EntityDefDynamicModel(axRenderEntityLocal *def) {
	axRenderModel *model = def->parms.hModel;
	if (model == nullptr || model->IsDynamicModel() == DM_STATIC) {
		def->dynamicModel = nullptr;
		// A constant 0 lets AddToView see that a static model has not changed.
		def->dynamicModelFrameNum = 0;
		return model;
	}
	if (def->dynamicModel == nullptr || def->dynamicModelFrameNum != renderSystemLocal.frameNumber) {
		// The previous instance is handed back to the model, and its result replaces it.
		def->cachedDynamicModel =
			model->InstantiateDynamicModel(&def->parms, renderSystemLocal.currentView, def->cachedDynamicModel);
		def->dynamicModel = def->cachedDynamicModel;
		def->dynamicModelFrameNum = renderSystemLocal.frameNumber;
	}
	return def->dynamicModel;
}

bool R_EnsureAmbientCache(srfTriangles_t *tri, bool needsLighting) {
	if (tri->ambientCache != nullptr) {
		return true;
	}
	if (needsLighting && !tri->tangentsCalculated) {
		// Tangents are written into the vertices, so they must be derived before the vertices go
		// to the cache.
		R_DeriveTangents(tri);
	}
	vertexCache.Alloc(tri->verts, tri->numVerts * static_cast<int>(sizeof(tri->verts[0])), &tri->ambientCache);
	return tri->ambientCache != nullptr;
}

// A false result makes AddToView leave the lit surface out; a true one leaves lightingCache null,
// which AddToView allows for.
bool R_BuildLightVectorCache(const axRenderEntityLocal *, const axRenderLightLocal *, srfTriangles_t *) {
	// Only the program path draws interactions here; it needs no vectors.
	return backEndUsesPrograms;
}

void R_UploadShadowVertexes(srfTriangles_t *tri) {
	if (tri->shadowVertexes != nullptr) {
		vertexCache.Alloc(tri->shadowVertexes, tri->numVerts * static_cast<int>(sizeof(shadowCache_t)),
			&tri->shadowCache);
	}
}

// Stores each vertex twice, with w 1 for the near end and w 0 for the end projected away from the
// light: vertex 3 becomes entries 6 and 7. No light position enters, so volumes from different
// lights can share the cache.
void R_BuildProjectedShadowCache(srfTriangles_t *tri) {
	if (tri->verts == nullptr) {
		return;
	}
	axWorkScope scope;
	shadowCache_t *shadows = AX_WORK_ARRAY(scope, shadowCache_t, tri->numVerts * 2);
	for (int i = 0; i < tri->numVerts; i++) {
		const axVec3 &xyz = tri->verts[i].xyz;
		shadows[i * 2].Set(xyz.x, xyz.y, xyz.z, 1.0f);
		shadows[i * 2 + 1].Set(xyz.x, xyz.y, xyz.z, 0.0f);
	}
	vertexCache.Alloc(shadows, tri->numVerts * 2 * static_cast<int>(sizeof(shadowCache_t)), &tri->shadowCache);
}

// Puts a new frame-memory record at the head of the list, so the list runs from the last added to
// the first. A null space stands for the world entity.
void R_AddLightSurfToList(drawSurface_t **list, const srfTriangles_t *tri, const visibleEntity_t *space,
	const axRenderLightLocal *, const axMaterial *material, const axScreenRect &scissor, bool viewInsideShadow) {
	viewDef_t *view = renderSystemLocal.currentView;
	drawSurface_t *drawSurf = static_cast<drawSurface_t *>(R_ClearedFrameAlloc(sizeof(drawSurface_t)));
	drawSurf->surface = tri;
	drawSurf->callerSurface = tri;
	drawSurf->entity = space != nullptr ? space : &view->worldEntity;
	drawSurf->material = material;
	drawSurf->scissor = scissor;
	drawSurf->flags = viewInsideShadow ? DSF_VIEW_INSIDE_SHADOW : 0;
	if (material != nullptr) {
		const float *constant = material->ConstantRegisters();
		if (constant != nullptr) {
			// Constant registers are pointed to, not copied; others are evaluated into frame
			// memory with the entity's parameters.
			drawSurf->registers = constant;
		} else {
			float *regs = static_cast<float *>(R_FrameAlloc(material->GetNumRegisters() * static_cast<int>(sizeof(float))));
			const renderEntity_t *parms =
				drawSurf->entity->definition != nullptr ? &drawSurf->entity->definition->parms : nullptr;
			// A space without a definition has no parameters, so evaluation reads zeros and no
			// sound emitter.
			static const float zeroParms[MAX_ENTITY_SHADER_PARMS] = {};
			material->EvaluateRegisters(regs, parms != nullptr ? parms->shaderParms : zeroParms, &view->renderView,
				parms != nullptr ? parms->soundEmitter : nullptr);
			drawSurf->registers = regs;
		}
	}
	drawSurf->nextOnLight = *list;
	*list = drawSurf;
}
