// The pass order of one view, the depth pre-pass, the material stage
// passes and the overbright correction.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "framework/Common.h"
#include "renderer/ARBPrograms.h"
#include "renderer/BackEndChoice.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/passes/StageTextureGL.h"
#include "renderer/trisurf/TriSurf.h"

#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/passes/InteractionPaths.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderEntityLocal.h"

namespace {

constexpr int BLEND_BITS = GLS_SRCBLEND_BITS | GLS_DSTBLEND_BITS;
// Source zero, destination one: the stage would change nothing.
constexpr int BLEND_ZERO_ONE = GLS_SRCBLEND_ZERO | GLS_DSTBLEND_ONE;
constexpr int BLEND_ADD = GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE;
constexpr int BLEND_ALPHA = GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA;
// Byte 56 of axDrawVert: four unsigned bytes of colour.
constexpr int DRAWVERT_COLOR = 56;
// The alpha-notch texture's s coordinate that lies on the mirror plane.
constexpr float CLIP_PLANE_NOTCH = 0.5f;
// xrayMode: drawn only in x-ray subviews.
constexpr int XRAY_ONLY = 2;

const unsigned char *SetArraysFromCache(const srfTriangles_t *tri) {
	const auto *position = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), position);
	glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), position + 12);
	return position;
}

void BeginPolygonOffset(const axMaterial *material) {
	glEnable(GL_POLYGON_OFFSET_FILL);
	glPolygonOffset(r_offsetfactor.GetFloat(), r_offsetunits.GetFloat() * material->GetPolygonOffset());
}

bool AnyStageEnabled(const axMaterial *material, const float *registers) {
	for (int i = 0; i < material->GetNumStages(); i++) {
		if (registers[material->GetStage(i)->conditionRegister] != 0.0f) {
			return true;
		}
	}
	return false;
}

// The alpha-tested stages of a perforated surface; false when none is
// enabled, so the surface fills depth as an opaque one.
bool FillPerforatedDepth(const drawSurface_t *surf, const float color[4], const unsigned char *position) {
	const axMaterial *material = surf->material;
	const float *registers = surf->registers;
	bool drawn = false;
	glEnable(GL_ALPHA_TEST);
	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		if (!stage->hasAlphaTest || registers[stage->conditionRegister] == 0.0f) {
			continue;
		}
		drawn = true;
		const float alpha = registers[stage->color[3]];
		if (alpha <= 0.0f) {
			continue;
		}
		glColor4f(color[0], color[1], color[2], alpha);
		glAlphaFunc(GL_GREATER, registers[stage->alphaTestRegister]);
		stage->texture.image->Bind();
		RB_PrepareStageTexturing(stage, surf, position);
		RB_DrawIndexedSurface(surf->surface);
		RB_FinishStageTexturing(stage, surf, position);
	}
	glDisable(GL_ALPHA_TEST);
	return drawn;
}

}  // namespace

void RB_T_FillDepthBuffer(const drawSurface_t *surf) {
	const axMaterial *material = surf->material;
	const srfTriangles_t *tri = surf->surface;
	const viewDef_t *view = backEnd.viewDef;
	if (view->clipPlaneCount && surf->entity != backEnd.currentSpace) {
		axPlane plane;
		R_GlobalPlaneToModel(surf->entity->modelMatrix, view->clipPlane, plane);
		plane.d += CLIP_PLANE_NOTCH;
		GL_SelectTexture(1);
		glTexGenfv(GL_S, GL_OBJECT_PLANE, &plane.a);
		GL_SelectTexture(0);
	}
	if (!material->IsDrawn() || !tri->numIndexes || material->Coverage() == MC_TRANSLUCENT) {
		return;
	}
	if (!tri->ambientCache) {
		common->Printf("RB_T_FillDepthBuffer: !tri->ambientCache\n");
		return;
	}
	const float *registers = surf->registers;
	if (material->GetNumStages() && !AnyStageEnabled(material, registers)) {
		return;
	}
	const bool polygonOffset = material->TestPolygonOffset();
	if (polygonOffset) {
		BeginPolygonOffset(material);
	}
	const bool subviewMaterial = material->GetSort() == SS_SUBVIEW;
	float color[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
	if (subviewMaterial) {
		// The subview's picture is already in the colour buffer: darken it
		// by the overbright the frame will be multiplied up with.
		GL_State(GLS_SRCBLEND_DST_COLOR | GLS_DSTBLEND_ZERO);
		color[0] = color[1] = color[2] = 1.0f / backEnd.overBright;
	}
	const unsigned char *position = SetArraysFromCache(tri);
	bool drawOpaque = material->Coverage() == MC_OPAQUE;
	if (material->Coverage() == MC_PERFORATED) {
		drawOpaque = !FillPerforatedDepth(surf, color, position);
	}
	if (drawOpaque) {
		glColor4fv(color);
		imageManager->whiteImage->Bind();
		// Behind a mirror's plane the notch gives alpha 0: the test keeps
		// what lies there out of the depth, and so out of every later pass.
		if (view->clipPlaneCount) {
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_GREATER, 0.5f);
		}
		RB_DrawIndexedSurface(tri);
		if (view->clipPlaneCount) {
			glDisable(GL_ALPHA_TEST);
		}
	}
	if (polygonOffset) {
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	if (subviewMaterial) {
		GL_State(0);
	}
}

void RB_DepthPrePass(drawSurface_t *const *surfs, int numSurfs) {
	const viewDef_t *view = backEnd.viewDef;
	if (!view->entityList) {
		return;
	}
	if (view->clipPlaneCount) {
		// What lies behind a mirror's plane reads alpha 0 from the notch.
		GL_SelectTexture(1);
		imageManager->alphaNotchImage->Bind();
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
		glEnable(GL_TEXTURE_GEN_S);
		glTexCoord2f(1.0f, 0.5f);
	}
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	GL_State(0);
	RB_ForEachDrawSurf(surfs, numSurfs, RB_T_FillDepthBuffer);
	if (view->clipPlaneCount) {
		GL_SelectTexture(1);
		GL_UnbindCurrentTexture();
		glDisable(GL_TEXTURE_GEN_S);
		GL_SelectTexture(0);
	}
}

namespace {

// Vertex colour modes: the colour array, for the inverse mode a combiner
// that modulates by one minus the vertex colour, and in both the stage
// colour multiplied in on unit 1 when it is not plain white.
void BeginVertexColor(const shaderStage_t *stage, const float color[4], const unsigned char *position) {
	glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(axDrawVert), position + DRAWVERT_COLOR);
	glEnableClientState(GL_COLOR_ARRAY);
	if (stage->vertexColor == SVC_INVERSE_MODULATE) {
		RB_InverseModulateTexEnv();
	}
	if (color[0] == 1.0f && color[1] == 1.0f && color[2] == 1.0f && color[3] == 1.0f) {
		return;
	}
	GL_SelectTexture(1);
	imageManager->whiteImage->Bind();
	GL_TexEnv(GL_COMBINE);
	glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
	glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
	glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
	glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
	glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
	glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
	glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
	GL_SelectTexture(0);
}

void EndVertexColor() {
	glDisableClientState(GL_COLOR_ARRAY);
	GL_SelectTexture(1);
	GL_TexEnv(GL_MODULATE);
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	GL_TexEnv(GL_MODULATE);
}

// Stages that add or blend nothing are left out.
bool StageChangesNothing(const shaderStage_t *stage, const float color[4]) {
	const int blend = stage->drawStateBits & BLEND_BITS;
	if (blend == BLEND_ADD && color[0] <= 0.0f && color[1] <= 0.0f && color[2] <= 0.0f) {
		return true;
	}
	return blend == BLEND_ALPHA && color[3] <= 0.0f;
}

}  // namespace

void RB_T_RenderShaderPasses(const drawSurface_t *surf) {
	const axMaterial *material = surf->material;
	const srfTriangles_t *tri = surf->surface;
	if (!material->GetNumAmbientStages() || material->IsPortalSky()) {
		return;
	}
	if (surf->entity != backEnd.currentSpace) {
		backEnd.currentSpace = surf->entity;
		glLoadMatrixf(surf->entity->modelViewMatrix);
		if (glConfig.hasVertexProgram) {
			RB_SetVertexProgramSpace();
		}
	}
	RB_SetSurfaceScissor(surf);
	if (!tri->numIndexes) {
		return;
	}
	if (!tri->ambientCache) {
		common->Printf("RB_T_RenderShaderPasses: !tri->ambientCache\n");
		return;
	}
	GL_SetCullMode(material->GetCullType());
	const bool polygonOffset = material->TestPolygonOffset();
	if (polygonOffset) {
		BeginPolygonOffset(material);
	}
	const bool hacked = RB_BeginSpaceDepthHacks(surf->entity);
	const unsigned char *position = SetArraysFromCache(tri);
	const float *registers = surf->registers;

	for (int i = 0; i < material->GetNumStages(); i++) {
		const shaderStage_t *stage = material->GetStage(i);
		if (registers[stage->conditionRegister] == 0.0f || stage->lighting != SL_AMBIENT ||
			(stage->drawStateBits & BLEND_BITS) == BLEND_ZERO_ONE || stage->newStage) {
			continue;
		}
		const float color[4] = { registers[stage->color[0]], registers[stage->color[1]], registers[stage->color[2]],
			registers[stage->color[3]] };
		if (StageChangesNothing(stage, color)) {
			continue;
		}
		if (stage->vertexColor == SVC_IGNORE) {
			glColor4fv(color);
		} else {
			BeginVertexColor(stage, color, position);
		}
		RB_BindStageImage(stage->texture);
		if (stage->drawStateBits == GLS_AMBIENT_STANDIN) {
			// An unlit diffuse map adds over the black depth pass.
			GL_State(polygonOffset ? BLEND_ADD : static_cast<uint32_t>(backEnd.depthFunc | BLEND_ADD));
		} else {
			GL_State(static_cast<uint32_t>(stage->drawStateBits));
		}
		RB_PrepareStageTexturing(stage, surf, position);
		RB_DrawIndexedSurface(tri);
		RB_FinishStageTexturing(stage, surf, position);
		if (stage->vertexColor != SVC_IGNORE) {
			EndVertexColor();
		}
	}
	if (polygonOffset) {
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	if (hacked) {
		RB_EndDepthHack();
	}
}

int RB_DrawStagePasses(drawSurface_t *const *surfs, int numSurfs) {
	const viewDef_t *view = backEnd.viewDef;
	if (view->entityList && r_skipAmbient.GetBool()) {
		return numSurfs;
	}
	if (numSurfs > 0 && surfs[0]->material->GetSort() >= SS_POST_PROCESS) {
		if (r_skipPostProcess.GetBool()) {
			return 0;
		}
		if (backEndChoice == BE_ARB2 || backEndChoice == BE_GLSL) {
			const axScreenRect &viewport = view->viewport;
			imageManager->currentRenderImage->CopyFramebuffer(viewport.x1, viewport.y1,
				viewport.x2 - viewport.x1 + 1, viewport.y2 - viewport.y1 + 1, true);
		}
		backEnd.currentRenderCopied = true;
	}
	GL_SelectTexture(1);
	GL_UnbindCurrentTexture();
	GL_SelectTexture(0);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	backEnd.currentSpace = nullptr;
	int handled = 0;
	for (; handled < numSurfs; handled++) {
		const drawSurface_t *surf = surfs[handled];
		if (surf->material->SuppressInSubview()) {
			continue;
		}
		if (view->xraySubview && surf->entity->definition &&
			surf->entity->definition->parms.xrayMode != XRAY_ONLY) {
			continue;
		}
		if (surf->material->GetSort() >= SS_POST_PROCESS && !backEnd.currentRenderCopied) {
			break;
		}
		RB_T_RenderShaderPasses(surf);
	}
	GL_SetCullMode(CT_FRONT_SIDED);
	glColor3f(1.0f, 1.0f, 1.0f);
	return handled;
}

void RB_ApplyOverbright() {
	const viewDef_t *view = backEnd.viewDef;
	if (r_useScissor.GetBool()) {
		glScissor(view->viewport.x1 + view->scissor.x1, view->viewport.y1 + view->scissor.y1,
			view->scissor.x2 - view->scissor.x1 + 1, view->scissor.y2 - view->scissor.y1 + 1);
		backEnd.currentScissor = view->scissor;
	}
	glLoadIdentity();
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glOrtho(0, 1, 0, 1, -1, 1);
	// result = 2 x source x destination, depth kept
	GL_State(GLS_SRCBLEND_DST_COLOR | GLS_DSTBLEND_SRC_COLOR | GLS_DEPTHMASK);
	GL_SetCullMode(CT_TWO_SIDED);
	GL_UnbindCurrentTexture();
	// Only what the view's surfaces drew: the quad lies at the farthest
	// depth, which passes GREATER wherever a surface is nearer. What the
	// view leaves at its cleared depth (the window behind a GUI's render
	// window) keeps its colour.
	glDepthFunc(GL_GREATER);
	glDisable(GL_STENCIL_TEST);
	float done = 1.0f;
	while (std::fabs(done - backEnd.overBright) > 0.01f) {
		const float factor = backEnd.overBright / done;
		if (factor > 2.0f) {
			glColor3f(1.0f, 1.0f, 1.0f);
			done *= 2.0f;
		} else {
			glColor3f(factor / 2.0f, factor / 2.0f, factor / 2.0f);
			done *= factor;
		}
		glBegin(GL_QUADS);
		glVertex3f(0, 0, -1);
		glVertex3f(0, 1, -1);
		glVertex3f(1, 1, -1);
		glVertex3f(1, 0, -1);
		glEnd();
	}
	glPopMatrix();
	// Back to the function the state cache holds.
	glDepthFunc(GL_LEQUAL);
	glMatrixMode(GL_MODELVIEW);
	GL_SetCullMode(CT_FRONT_SIDED);
}

void RB_DrawViewPasses() {
	const viewDef_t *view = backEnd.viewDef;
	backEnd.depthFunc = GLS_DEPTHFUNC_EQUAL;
	RB_BeginViewDrawing();
	RB_ComputeLightScale();
	RB_DepthPrePass(view->drawSurfaces, view->drawSurfaceCount);
	if (!r_noLight.GetBool() || backEndIsARB) {
		switch (backEndChoice) {
		case BE_ARB:
			RB_ARB_DrawInteractions();
			break;
		case BE_ARB2:
			RB_ARB2_DrawInteractions();
			break;
		case BE_GLSL:
			RB_GLSL_DrawInteractions();
			break;
		default:
			break;
		}
	}
	// The stencil test masks nothing from here on.
	glStencilFunc(GL_ALWAYS, 128, 255);
	if (backEnd.overBright != 1.0f && !r_skipLightScale.GetBool()) {
		RB_ApplyOverbright();
	}
	const int handled = RB_DrawStagePasses(view->drawSurfaces, view->drawSurfaceCount);
	RB_FogAndBlendLights();
	if (handled < view->drawSurfaceCount) {
		// Post-process surfaces see the fog.
		RB_DrawStagePasses(view->drawSurfaces + handled, view->drawSurfaceCount - handled);
	}
	RB_RenderDebugTools(view->drawSurfaces, view->drawSurfaceCount);
}
