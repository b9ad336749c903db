// The debug tools of the view's lights and entities: light and shadow
// counts coloured from the stencil, light volumes, silhouettes, entity
// bounds, portals and the surface under the crosshair.
#include <GL/gl.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Color.h"
#include "lib/core/Lib.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/models/Model.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The stencil values 0 to 5 as black, red, green, blue, cyan and magenta;
// six and more stay white.
void ColorByStencil() {
	// The index into this table is the stencil count. A pixel counted twice passes the test at i =
	// 2 and turns green, while one counted seven times passes none of the six and keeps the white
	// of the clear.
	static const float colors[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
	glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
	// glClear obeys the scissor box, so a box left by the last counted surface would limit the
	// white to that box.
	glDisable(GL_SCISSOR_TEST);
	glClear(GL_COLOR_BUFFER_BIT);
	// The polygons below must read the counts without changing them. With an increment still set,
	// a pixel painted for 0 would become 1 and be painted again in the next round.
	glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
	for (int i = 0; i < 6; i++) {
		glColor3fv(colors[i]);
		glStencilFunc(GL_EQUAL, i, 255);
		RB_PolygonClear();
	}
	// Later drawing passes the stencil test again, whatever counts are left in the buffer.
	glStencilFunc(GL_ALWAYS, 0, 255);
}

// The stencil function is GL_ALWAYS, so a fragment ends in one of two ways: depth fail applies
// failOp and depth pass adds one. GL_INCR stops at the largest stencil value instead of wrapping
// to 0. The colours drawn while counting don't matter, since ColorByStencil clears them before it
// paints the result.
void StartStencilCount(int failOp) {
	glClearStencil(0);
	glClear(GL_STENCIL_BUFFER_BIT);
	glEnable(GL_STENCIL_TEST);
	glStencilOp(GL_KEEP, failOp, GL_INCR);
	glStencilFunc(GL_ALWAYS, 1, 255);
	imageManager->defaultImage->Bind();
}

// The surfaces of two of a light's chains, in turn.
template <class Draw> void ForEachChain(const drawSurface_t *first, const drawSurface_t *second, Draw draw) {
	// The chains are linked through nextOnLight, and a null head just gives no surfaces.
	for (const drawSurface_t *chain : {first, second}) {
		for (const drawSurface_t *surf = chain; surf != nullptr; surf = surf->nextOnLight) {
			draw(surf);
		}
	}
}

}  // namespace

// Counts how many light interactions touch each pixel by drawing the lit surfaces of the view's
// lights into the stencil. The depth function is EQUAL, so the depth already in the buffer decides
// what passes. Mode 1 keeps the stencil on a depth failure and so counts visible surfaces; other
// modes also count the hidden ones. Mode 3 prints the mean as well.
void RB_ShowLightCount(int mode) {
	GL_State(GLS_DEPTHFUNC_EQUAL);
	RB_DebugWorldSetup();
	StartStencilCount(mode == 1 ? GL_KEEP : GL_INCR);
	for (const visibleLight_t *vLight = backEnd.viewDef->lightList; vLight != nullptr; vLight = vLight->next) {
		ForEachChain(vLight->litGlobal, vLight->litLocal, [](const drawSurface_t *surf) {
			RB_SimpleSurfaceSetup(surf);
			const srfTriangles_t *tri = surf->surface;
			// A surface without a vertex cache has no positions to bind, so it adds nothing to the
			// count.
			if (tri->ambientCache == nullptr) {
				return;
			}
			glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), vertexCache.Position(tri->ambientCache));
			RB_DrawIndexedSurface(tri);
		});
	}
	ColorByStencil();
	if (mode == 3) {
		RB_CountStencilBuffer();
	}
}

// Counts the shadow volume fragments over each pixel. The depth function is ALWAYS and culling is
// off, so front and back faces count alike, even behind walls. Mode 3 keeps the volumes without
// caps and mode 4 those with caps; other modes draw both kinds.
void RB_ShowShadowCount(int mode) {
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	StartStencilCount(GL_INCR);
	GL_SetCullMode(CT_TWO_SIDED);
	for (const visibleLight_t *vLight = backEnd.viewDef->lightList; vLight != nullptr; vLight = vLight->next) {
		ForEachChain(vLight->shadowsGlobal, vLight->shadowsLocal, [mode](const drawSurface_t *surf) {
			const srfTriangles_t *tri = surf->surface;
			if (tri->shadowCache == nullptr) {
				return;
			}
			// The two index counts are equal when there are no cap triangles after the side
			// triangles. With 36 indexes of which 24 are not caps, the volume has caps, so mode 3
			// skips it and mode 4 draws it.
			const bool capless = tri->numShadowIndexesNoCaps == tri->numIndexes;
			if ((mode == 3 && !capless) || (mode == 4 && capless)) {
				return;
			}
			RB_SimpleSurfaceSetup(surf);
			// Shadow vertices have four components, and w has to reach GL for projected vertices
			// to land where they belong.
			glVertexPointer(4, GL_FLOAT, sizeof(shadowCache_t), vertexCache.Position(tri->shadowCache));
			RB_DrawIndexedSurface(tri);
		});
	}
	ColorByStencil();
	if (mode >= 2) {
		static const char *const prefixes[] = {"all shadows ", "turboShadows ", "static shadows "};
		// Modes 2, 3 and 4 map to entries 0, 1 and 2. A higher mode prints the mean without a
		// prefix, and this test keeps it from indexing past the table.
		if (mode <= 4) {
			axLib::common->Printf("%s", prefixes[mode - 2]);
		}
		RB_CountStencilBuffer();
	}
	GL_SetCullMode(CT_FRONT_SIDED);
}

// Prints the index of each light in the view, in brackets when the eye is inside its volume, and
// then the total. From mode 2 on it also fills the volumes with translucent blue, and mode 3 adds
// white outlines that show through walls.
void RB_ShowLights(int mode) {
	RB_DebugWorldSetup();
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	GL_SetCullMode(CT_TWO_SIDED);
	glDisable(GL_DEPTH_TEST);
	axLib::common->Printf("volumes: ");
	int count = 0;
	for (const visibleLight_t *vLight = backEnd.viewDef->lightList; vLight != nullptr; vLight = vLight->next) {
		count++;
		const axRenderLightLocal *light = vLight->definition;
		if (mode >= 2 && light->frustumTris != nullptr) {
			GL_State(GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA | GLS_DEPTHMASK);
			glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
			// This is set again for each light because the outline of mode 3 switches the depth
			// test off for the light before.
			glEnable(GL_DEPTH_TEST);
			RB_DrawSurfaceFromCache(light->frustumTris);
			if (mode == 3) {
				GL_State(GLS_POLYMODE_LINE | GLS_DEPTHMASK);
				glDisable(GL_DEPTH_TEST);
				glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
				RB_DrawSurfaceFromCache(light->frustumTris);
			}
		}
		// A light that belongs to no world is printed as -1.
		const int index = light->world != nullptr ? light->world->lightDefs.FindIndex(const_cast<axRenderLightLocal *>(light)) : -1;
		axLib::common->Printf(vLight->eyeInsideLight ? "[%i] " : "%i ", index);
	}
	RB_DebugRestore();
	axLib::common->Printf(" = %i total\n", count);
}

// Draws the view's surfaces as black outlines, then adds the silhouette edges of the shadow
// volumes in dark red. Both passes run without a depth test, so hidden edges show too.
void RB_ShowSilhouette() {
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	glColor3f(0.0f, 0.0f, 0.0f);
	GL_State(GLS_POLYMODE_LINE);
	GL_SetCullMode(CT_TWO_SIDED);
	glDisable(GL_DEPTH_TEST);
	const viewDef_t *view = backEnd.viewDef;
	RB_ForEachDrawSurf(view->drawSurfaces, view->drawSurfaceCount, RB_T_DrawSurfaceFromCache);

	// The outline pass leaves the matrix and scissor of its last surface behind, so the world
	// setup is done again before the shadow chains.
	RB_DebugWorldSetup();
	glColor3f(0.5f, 0.0f, 0.0f);
	// The blend is additive, so overlapping edges grow brighter: two at 0.5 red add up to full
	// red.
	GL_State(GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE);
	for (const visibleLight_t *vLight = view->lightList; vLight != nullptr; vLight = vLight->next) {
		ForEachChain(vLight->shadowsGlobal, vLight->shadowsLocal, [](const drawSurface_t *surf) {
			const srfTriangles_t *tri = surf->surface;
			if (tri->shadowCache == nullptr) {
				return;
			}
			RB_SimpleSurfaceSetup(surf);
			// Three components are read from the four-component vertices. The stride is still the
			// whole vertex, and the pointer must be set before glBegin, as it may not change
			// inside.
			glVertexPointer(3, GL_FLOAT, sizeof(shadowCache_t), vertexCache.Position(tri->shadowCache));
			glBegin(GL_LINES);
			for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
				// A triangle with exactly one odd corner has two even ones, and those two form the
				// edge to draw. Indexes 4, 6, 7 give the line from 4 to 6. Triangles that are all
				// even or all odd sum to 0 or 3 and are skipped, as are those with two odd
				// corners.
				const int i0 = tri->indexes[j], i1 = tri->indexes[j + 1], i2 = tri->indexes[j + 2];
				// Odd shadow vertices are the projected twins.
				if ((i0 & 1) + (i1 & 1) + (i2 & 1) != 1) {
					continue;
				}
				if (i2 & 1) {
					glArrayElement(i0);
					glArrayElement(i1);
				} else if (i1 & 1) {
					glArrayElement(i0);
					glArrayElement(i2);
				}
			}
			glEnd();
		});
	}
	glEnable(GL_DEPTH_TEST);
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	glColor3f(1.0f, 1.0f, 1.0f);
	GL_SetCullMode(CT_FRONT_SIDED);
}

// Mode 2 lists the entity indexes and returns before it touches any GL state. Other modes draw
// boxes in each entity's own space: yellow for the reference bounds, white for the bounds of its
// dynamic model if it has one.
void RB_ShowViewEntitys(int mode) {
	const viewDef_t *view = backEnd.viewDef;
	if (mode == 2) {
		axLib::common->Printf("view entities: ");
		for (const visibleEntity_t *vEntity = view->entityList; vEntity != nullptr; vEntity = vEntity->next) {
			axLib::common->Printf("%i ", vEntity->definition->index);
		}
		axLib::common->Printf("\n");
		return;
	}
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_SCISSOR_TEST);
	glColor3f(1.0f, 1.0f, 1.0f);
	GL_State(GLS_POLYMODE_LINE);
	GL_SetCullMode(CT_TWO_SIDED);
	for (const visibleEntity_t *vEntity = view->entityList; vEntity != nullptr; vEntity = vEntity->next) {
		axRenderEntityLocal *def = vEntity->definition;
		glLoadMatrixf(vEntity->modelViewMatrix);
		// The matrix was loaded by hand, so the back end is told whose space is current; otherwise
		// a later setup could take the old matrix as still loaded.
		backEnd.currentSpace = vEntity;
		// Bounds whose minimum lies above their maximum hold nothing, and x alone is compared to
		// tell.
		if (def->referenceBounds[0].x <= def->referenceBounds[1].x) {
			glColor3f(1.0f, 1.0f, 0.0f);
			RB_DrawBoundsLines(def->referenceBounds);
		}
		if (const axRenderModel *model = R_EntityDefDynamicModel(def)) {
			const axBounds dynamic = model->Bounds(&def->parms);
			if (dynamic[0].x <= dynamic[1].x) {
				glColor3f(1.0f, 1.0f, 1.0f);
				RB_DrawBoundsLines(dynamic);
			}
		}
	}
	glEnable(GL_SCISSOR_TEST);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	RB_DebugRestore();
}

// Traces from the primary view's eye along its forward axis and labels what it hits with the model
// name in red and the material name in blue. It does nothing without a world, a primary view or a
// hit.
void RB_ShowSurfaceInfo() {
	axRenderWorldLocal *world = renderSystemLocal.mainWorld;
	const viewDef_t *primary = renderSystemLocal.primaryView;
	if (world == nullptr || primary == nullptr) {
		return;
	}
	const renderView_t &rv = primary->renderView;
	// The ray starts 16 units ahead of the eye and ends 1016 units from it, so geometry closer
	// than 16 is passed over.
	const axVec3 start = rv.viewOrigin + rv.viewAxis[0] * 16.0f;
	const axVec3 end = start + rv.viewAxis[0] * 1000.0f;
	renderTraceResult_t hit;
	if (!world->Trace(hit, start, end, 0.0f, false, false)) {
		return;
	}
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	glColor3f(1.0f, 1.0f, 1.0f);
	GL_State(GLS_POLYMODE_LINE);
	glPolygonOffset(-1.0f, -2.0f);
	glEnable(GL_POLYGON_OFFSET_LINE);
	// The model name sits 12 units along the third view axis from the hit point, which keeps it
	// apart from the material name drawn at the point itself.
	world->DebugText(hit.entity->hModel->Name(), hit.point + rv.viewAxis[2] * 12.0f, 0.35f, kColorRed, rv.viewAxis,
		1, 0, false);
	world->DebugText(hit.material->GetName(), hit.point, 0.35f, kColorBlue, rv.viewAxis, 1, 0, false);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	RB_DebugRestore();
}

void RB_ShowPortals() {
	axRenderWorldLocal *world = backEnd.viewDef->renderWorld;
	if (world == nullptr) {
		return;
	}
	RB_DebugWorldSetup();
	GL_UnbindCurrentTexture();
	// Without the depth test, portals behind walls stay visible.
	glDisable(GL_DEPTH_TEST);
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	world->ShowPortals();
	glEnable(GL_DEPTH_TEST);
}
