// Stencil shadow volumes of the current light: each volume counts into
// the stencil buffer, and the light's passes then draw only where the count
// says no volume covers.
#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/ARBPrograms.h"
#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/passes/DrawViewPasses.h"
#include "renderer/backend/gl/GLProbe.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/backend/gl/GLExtensions.h"

namespace {

// Cap-plane bit of a volume whose cap lies at infinity.
constexpr int SHADOW_CAP_INFINITE = 0x40;
// Neither colour nor depth written, depth test LEQUAL.
constexpr uint32_t SHADOW_STATE = GLS_DEPTHMASK | GLS_COLORMASK | GLS_ALPHAMASK;
// Overlapping volumes add up, so brighter areas show where more shadow faces are drawn.
constexpr uint32_t SHADOW_STATE_ADDITIVE = GLS_SRCBLEND_ONE | GLS_DSTBLEND_ONE | GLS_DEPTHMASK;
constexpr uint32_t SHADOW_STATE_LINES = GLS_DEPTHFUNC_ALWAYS | GLS_POLYMODE_LINE;

// How much of a volume to draw and how to count it. The count is a prefix of the index array, so a
// smaller one drops the caps stored at its end.
struct shadowCount_t {
	int numIndexes;
	// The eye cannot be inside the volume: depth-pass counting is exact.
	bool external;
};

// Picks the shortest prefix that still counts correctly for this eye position.
// r_useExternalShadows 0 forces the full volume and 2 the capless one; other values decide per
// surface.
shadowCount_t ChooseIndexes(const drawSurface_t *surf) {
	const srfTriangles_t *tri = surf->surface;
	const visibleLight_t *vLight = backEnd.vLight;
	switch (r_useExternalShadows.GetInteger()) {
	case 0:
		return { tri->numIndexes, false };
	case 2:
		return { tri->numShadowIndexesNoCaps, false };
	default:
		break;
	}
	if (!(surf->flags & DSF_VIEW_INSIDE_SHADOW)) {
		return { tri->numShadowIndexesNoCaps, true };
	}
	// Here the eye may be inside the volume, so it needs its caps and the internal counting.
	if (vLight->eyeInsideLight || (tri->shadowCapPlaneBits & SHADOW_CAP_INFINITE)) {
		return { tri->numIndexes, false };
	}
	// Bits shared by both masks mean the eye looks through a plane that carries a cap. Cap bits
	// 0x05 with eye bits 0x02 share none, so no caps are drawn; with eye bits 0x04 the volume
	// keeps all but its front caps.
	if (!(tri->shadowCapPlaneBits & vLight->eyeShadowPlaneBits)) {
		return { tri->numShadowIndexesNoCaps, true };
	}
	return { tri->numShadowIndexesNoFrontCaps, true };
}

// Draws the volume in colour instead of counting it. Mode 3 colours by counting method, green for
// external and red otherwise; other modes colour by which caps were kept.
void ShowShadow(const srfTriangles_t *tri, const shadowCount_t &count) {
	float color[3];
	if (r_showShadows.GetInteger() == 3) {
		color[0] = count.external ? 0.1f : 1.0f;
		color[1] = count.external ? 1.0f : 0.1f;
		color[2] = 0.1f;
	} else if (tri->shadowCapPlaneBits & SHADOW_CAP_INFINITE) {
		const bool all = count.numIndexes == tri->numIndexes;
		color[0] = 1.0f;
		color[1] = all ? 0.1f : 0.4f;
		color[2] = 0.1f;
	} else if (count.numIndexes == tri->numIndexes) {
		color[0] = 0.1f;
		color[1] = 1.0f;
		color[2] = 0.1f;
	} else if (count.numIndexes == tri->numShadowIndexesNoFrontCaps) {
		color[0] = 0.1f;
		color[1] = 1.0f;
		color[2] = 0.6f;
	} else {
		color[0] = 0.6f;
		color[1] = 1.0f;
		color[2] = 0.1f;
	}
	// Cancels the later overbright multiplication: with overBright 2, a 1.0 is drawn as 0.5 and
	// ends at 1.0 again.
	const float scale = 1.0f / backEnd.overBright;
	glColor3f(color[0] * scale, color[1] * scale, color[2] * scale);
	glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
	glDisable(GL_STENCIL_TEST);
	GL_SetCullMode(CT_TWO_SIDED);
	RB_DrawShadowIndexedSurface(tri, count.numIndexes);
	GL_SetCullMode(CT_FRONT_SIDED);
	glEnable(GL_STENCIL_TEST);
}

// Counts both face directions in one draw through separate stencil operations. GL_BACK gets the
// operations DrawOneSided gives CT_FRONT_SIDED; a mirrored view reverses the winding, so the two
// are swapped.
void DrawTwoSided(const srfTriangles_t *tri, const shadowCount_t &count) {
	GL_SetCullMode(CT_TWO_SIDED);
	GLenum first = GL_BACK;
	GLenum second = GL_FRONT;
	if (backEnd.viewDef->mirrored) {
		first = GL_FRONT;
		second = GL_BACK;
	}
	const bool reverse = r_useHalvardsReverse.GetBool();
	if (count.external) {
		glExtensions.glStencilOpSeparate(first, GL_KEEP, GL_KEEP, stencilIncrOp);
		glExtensions.glStencilOpSeparate(second, GL_KEEP, GL_KEEP, stencilDecrOp);
		RB_DrawShadowIndexedSurface(tri, count.numIndexes);
		return;
	}
	// Depth-fail counting: faces hidden behind the scene count, so an eye inside the volume does
	// not upset the result.
	if (reverse) {
		glExtensions.glStencilOpSeparate(first, GL_KEEP, stencilDecrOp, GL_KEEP);
		glExtensions.glStencilOpSeparate(second, GL_KEEP, stencilIncrOp, GL_KEEP);
		RB_DrawShadowIndexedSurface(tri, count.numIndexes);
		return;
	}
	// The same result in two draws. The first counts every face regardless of depth, the second
	// takes back those that pass. For a surface inside the volume, the near face passes (-1, then
	// +1) and the far face fails (+1), leaving one above the start.
	glExtensions.glStencilOpSeparate(first, GL_KEEP, stencilDecrOp, stencilDecrOp);
	glExtensions.glStencilOpSeparate(second, GL_KEEP, stencilIncrOp, stencilIncrOp);
	RB_DrawShadowIndexedSurface(tri, count.numIndexes);
	glExtensions.glStencilOpSeparate(first, GL_KEEP, GL_KEEP, stencilIncrOp);
	glExtensions.glStencilOpSeparate(second, GL_KEEP, GL_KEEP, stencilDecrOp);
	RB_DrawShadowIndexedSurface(tri, count.numIndexes);
}

// Fallback without separate operations: the volume is drawn once per face direction. An internal
// volume without the reverse method runs on into the last two draws, four in all; the other cases
// take two.
void DrawOneSided(const srfTriangles_t *tri, const shadowCount_t &count) {
	auto draw = [&](GLenum depthFail, GLenum depthPass, int cull) {
		glStencilOp(GL_KEEP, depthFail, depthPass);
		GL_SetCullMode(cull);
		RB_DrawShadowIndexedSurface(tri, count.numIndexes);
	};
	if (!count.external) {
		if (r_useHalvardsReverse.GetBool()) {
			draw(stencilDecrOp, GL_KEEP, CT_FRONT_SIDED);
			draw(stencilIncrOp, GL_KEEP, CT_BACK_SIDED);
			return;
		}
		draw(stencilDecrOp, stencilDecrOp, CT_FRONT_SIDED);
		draw(stencilIncrOp, stencilIncrOp, CT_BACK_SIDED);
	}
	draw(GL_KEEP, stencilIncrOp, CT_FRONT_SIDED);
	draw(GL_KEEP, stencilDecrOp, CT_BACK_SIDED);
}

}  // namespace

void RB_T_StencilShadow(const drawSurface_t *surf) {
	const srfTriangles_t *tri = surf->surface;
	// The shadow program reads the light's position in the surface's space from parameter 4. It is
	// loaded before the shadowCache test, because a later surface of the same space will not load
	// it again.
	if (backEndUsesPrograms && r_useShadowVertexProgram.GetBool() && surf->entity != backEnd.currentSpace) {
		axVec3 local;
		R_GlobalPointToLocal(surf->entity->modelMatrix, backEnd.vLight->lightOrigin, local);
		const float origin[4] = { local.x, local.y, local.z, 0.0f };
		glExtensions.glProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 4, origin);
	}
	if (!tri->shadowCache) {
		return;
	}
	// Four components: the program and the projection both need the stored w.
	glVertexPointer(4, GL_FLOAT, sizeof(shadowCache_t), vertexCache.Position(tri->shadowCache));
	const shadowCount_t count = ChooseIndexes(surf);
	if (glConfig.hasDepthBoundsTest && r_useDepthBoundsTest.GetBool()) {
		// Pixels whose stored depth lies outside the surface's range are rejected.
		// RB_StencilShadowPass enables the test under this same condition.
		glExtensions.glDepthBoundsEXT(surf->scissor.zmin, surf->scissor.zmax);
	}
	if (r_showShadows.GetInteger()) {
		ShowShadow(tri, count);
		return;
	}
	if (r_useStencilOpSeparate.GetBool() && glExtensions.glStencilOpSeparate) {
		DrawTwoSided(tri, count);
	} else {
		DrawOneSided(tri, count);
	}
}

// Call before the light's shadow passes. Without shadow chains the test is set to pass everywhere,
// so counts left by an earlier light need no clearing.
void RB_PrepareLightStencil(const visibleLight_t *vLight) {
	if (!vLight->shadowsGlobal && !vLight->shadowsLocal) {
		glStencilFunc(GL_ALWAYS, 128, 255);
		return;
	}
	const viewDef_t *view = backEnd.viewDef;
	backEnd.currentScissor = vLight->scissor;
	if (r_useScissor.GetBool()) {
		// Bounds are inclusive, hence the + 1: x1 10 and x2 19 make 10 pixels. glClear obeys the
		// scissor, which keeps the clear as small as the light's area.
		glScissor(view->viewport.x1 + vLight->scissor.x1, view->viewport.y1 + vLight->scissor.y1,
			vLight->scissor.x2 + 1 - vLight->scissor.x1, vLight->scissor.y2 + 1 - vLight->scissor.y1);
	}
	glClear(GL_STENCIL_BUFFER_BIT);
}

// Sets the state shared by the volumes, walks the chain and leaves the stencil test masking by the
// count. Nothing is cleared here, so successive calls for one light add up. An empty chain or
// disabled r_shadows returns with the state untouched.
void RB_StencilShadowPass(const drawSurface_t *chain) {
	if (!r_shadows.GetBool() || !chain) {
		return;
	}
	// The programs' back ends extrude the volumes in the shadow program.
	const bool vertexProgram = backEndUsesPrograms && r_useShadowVertexProgram.GetBool();
	if (vertexProgram) {
		glEnable(GL_VERTEX_PROGRAM_ARB);
		glExtensions.glBindProgramARB(GL_VERTEX_PROGRAM_ARB, VPROG_STENCIL_SHADOW);
	}
	GL_UnbindCurrentTexture();
	// Shadow vertices bring no texture coordinates; an enabled array would still be read through
	// another surface's pointer.
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	switch (r_showShadows.GetInteger()) {
	case 0:
		GL_State(SHADOW_STATE);
		break;
	case 2:
		GL_State(SHADOW_STATE_ADDITIVE);
		break;
	default:
		GL_State(SHADOW_STATE_LINES);
		break;
	}
	const bool offset = r_shadowPolygonFactor.GetFloat() != 0.0f || r_shadowPolygonOffset.GetFloat() != 0.0f;
	if (offset) {
		// The units are negated, so a positive r_shadowPolygonOffset pulls the volumes towards the
		// viewer.
		glPolygonOffset(r_shadowPolygonFactor.GetFloat(), -r_shadowPolygonOffset.GetFloat());
		glEnable(GL_POLYGON_OFFSET_FILL);
	}
	// Every fragment passes the stencil test, leaving the depth test to choose between the fail
	// and pass operations.
	glStencilFunc(GL_ALWAYS, 1, 255);
	const bool depthBounds = glConfig.hasDepthBoundsTest && r_useDepthBoundsTest.GetBool();
	if (depthBounds) {
		glEnable(GL_DEPTH_BOUNDS_TEST_EXT);
	}
	RB_ForEachDrawSurfInChain(chain, RB_T_StencilShadow);
	// The counting draws end with back-sided or two-sided culling, which must not reach the light
	// passes.
	GL_SetCullMode(CT_FRONT_SIDED);
	if (offset) {
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	if (depthBounds) {
		glDisable(GL_DEPTH_BOUNDS_TEST_EXT);
	}
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	if (vertexProgram) {
		glDisable(GL_VERTEX_PROGRAM_ARB);
	}
	// Light passes draw where the count is not above 128: outside every volume.
	glStencilFunc(GL_GEQUAL, 128, 255);
	// Resets both face directions, so light passes read the count without altering it. A count of
	// 129 is rejected, 128 is lit.
	glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
