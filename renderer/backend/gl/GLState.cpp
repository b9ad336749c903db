// The GL state cache: a call goes to GL only when its value changes.
#include "renderer/backend/BackEnd.h"

#include <GL/gl.h>

#include <cstring>
#include <initializer_list>

#include "framework/Common.h"
#include "renderer/DrawStateBits.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEndCVars.h"

namespace {

// Turns packed state bits into GL calls and remembers in backEnd.glState what was last sent, so
// repeated requests cost nothing. GL_State compares the new bits with the cached ones and sends
// only the groups that differ, using the two factor functions for blending; texture environment
// and culling have cached setters of their own. GL_ResetDefaultState puts both GL and the cache at
// a known start, and it or GL_ForceFullState makes the next GL_State send everything. Code that
// changes such state directly in GL must force a full state afterwards, or the cache will skip
// calls that are needed.
GLenum SourceFactor(uint32_t bits) {
	switch (bits & GLS_SRCBLEND_BITS) {
	case GLS_SRCBLEND_ZERO: return GL_ZERO;
	case GLS_SRCBLEND_ONE: return GL_ONE;
	case GLS_SRCBLEND_DST_COLOR: return GL_DST_COLOR;
	case GLS_SRCBLEND_ONE_MINUS_DST_COLOR: return GL_ONE_MINUS_DST_COLOR;
	case GLS_SRCBLEND_SRC_ALPHA: return GL_SRC_ALPHA;
	case GLS_SRCBLEND_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
	case GLS_SRCBLEND_DST_ALPHA: return GL_DST_ALPHA;
	case GLS_SRCBLEND_ONE_MINUS_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
	case GLS_SRCBLEND_ALPHA_SATURATE: return GL_SRC_ALPHA_SATURATE;
	default: common->Error("GL_State: invalid src blend state bits\n");
	}
	return GL_ONE;
}

// Works as SourceFactor does for the destination bits: an unlisted pattern is reported through
// common->Error, and GL_ONE is the result should that call return.
GLenum DestinationFactor(uint32_t bits) {
	switch (bits & GLS_DSTBLEND_BITS) {
	case GLS_DSTBLEND_ZERO: return GL_ZERO;
	case GLS_DSTBLEND_ONE: return GL_ONE;
	case GLS_DSTBLEND_SRC_COLOR: return GL_SRC_COLOR;
	case GLS_DSTBLEND_ONE_MINUS_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
	case GLS_DSTBLEND_SRC_ALPHA: return GL_SRC_ALPHA;
	case GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
	case GLS_DSTBLEND_DST_ALPHA: return GL_DST_ALPHA;
	case GLS_DSTBLEND_ONE_MINUS_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
	default: common->Error("GL_State: invalid dst blend state bits\n");
	}
	return GL_ONE;
}

constexpr uint32_t ALL_COLOR_MASKS = GLS_REDMASK | GLS_GREENMASK | GLS_BLUEMASK | GLS_ALPHAMASK;

}

// XOR leaves a 1 for each bit that changed, and each group below is sent when its mask meets one.
// If only GLS_DEPTHMASK differs, glDepthMask is the single GL call made.
void GL_State(uint32_t stateBits) {
	rbGLState_t &cache = backEnd.glState;
	uint32_t diff;
	if (!r_useStateCaching.GetBool() || cache.forceState) {
		cache.forceState = false;
		// All bits set makes every group count as changed. The force request is used up by this
		// one call.
		diff = 0xFFFFFFFFu;
	} else {
		diff = stateBits ^ cache.stateBits;
		if (!diff) {
			return;
		}
	}
	if (diff & GLS_DEPTHFUNC_BITS) {
		// Equal wins if both bits are set, and neither bit means less-or-equal.
		glDepthFunc(stateBits & GLS_DEPTHFUNC_EQUAL ? GL_EQUAL : stateBits & GLS_DEPTHFUNC_ALWAYS ? GL_ALWAYS : GL_LEQUAL);
	}
	if (diff & (GLS_SRCBLEND_BITS | GLS_DSTBLEND_BITS)) {
		// Fetched in its own statement because C++ leaves the order of argument evaluation open;
		// with both factors invalid, the source is reported first.
		const GLenum source = SourceFactor(stateBits);
		glBlendFunc(source, DestinationFactor(stateBits));
	}
	if (diff & GLS_DEPTHMASK) {
		// The mask bits are inverted: a set bit stops writes. State bits of 0 therefore write
		// depth and all four colours, and the colour masks below follow the same rule.
		glDepthMask(stateBits & GLS_DEPTHMASK ? GL_FALSE : GL_TRUE);
	}
	if (diff & ALL_COLOR_MASKS) {
		glColorMask(!(stateBits & GLS_REDMASK), !(stateBits & GLS_GREENMASK), !(stateBits & GLS_BLUEMASK),
			!(stateBits & GLS_ALPHAMASK));
	}
	if (diff & GLS_POLYMODE_LINE) {
		glPolygonMode(GL_FRONT_AND_BACK, stateBits & GLS_POLYMODE_LINE ? GL_LINE : GL_FILL);
	}
	if (diff & GLS_ATEST_BITS) {
		switch (stateBits & GLS_ATEST_BITS) {
		// No alpha test bits means the test is off. The other cases enable it anew each time,
		// since the previous state may have been this one.
		case 0:
			glDisable(GL_ALPHA_TEST);
			break;
		case GLS_ATEST_EQ_ONE:
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_EQUAL, 1.0f);
			break;
		case GLS_ATEST_LT_HALF:
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_LESS, 0.5f);
			break;
		case GLS_ATEST_GE_HALF:
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_GEQUAL, 0.5f);
			break;
		default:
			break;
		}
	}
	cache.stateBits = stateBits;
}

void GL_ForceFullState() {
	backEnd.glState.forceState = true;
}

// The cached mode is kept per unit, so the change applies to backEnd.glState.currentUnit, which
// must match the unit active in GL.
void GL_TexEnv(int env) {
	rbTextureUnit_t &unit = backEnd.glState.tmu[backEnd.glState.currentUnit];
	if (env == unit.texEnv) {
		return;
	}
	unit.texEnv = env;
	switch (env) {
	case GL_ADD:
	case GL_REPLACE:
	case GL_MODULATE:
	case GL_DECAL:
	case GL_COMBINE:
		glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
		break;
	default:
		common->Error("GL_TexEnv: invalid env '%d' passed\n", env);
	}
}

void GL_SetCullMode(int cullType) {
	rbGLState_t &cache = backEnd.glState;
	if (cullType == cache.faceCulling) {
		return;
	}
	if (cullType == CT_TWO_SIDED) {
		glDisable(GL_CULL_FACE);
	} else {
		// Culling is off in GL only after a two-sided mode, so only then does it need enabling
		// again.
		if (cache.faceCulling == CT_TWO_SIDED) {
			glEnable(GL_CULL_FACE);
		}
		// A mirror reverses the winding.
		const bool mirrored = backEnd.viewDef && backEnd.viewDef->mirrored;
		// GL is told which face to drop. CT_FRONT_SIDED culls GL_FRONT in a normal view and
		// GL_BACK in a mirrored one; the other one-sided mode does the reverse. Without a view,
		// nothing counts as mirrored.
		glCullFace((cullType == CT_FRONT_SIDED) != mirrored ? GL_FRONT : GL_BACK);
	}
	cache.faceCulling = cullType;
}

void GL_ResetDefaultState() {
	glClearDepth(1.0);
	glColor4f(1, 1, 1, 1);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glDisableClientState(GL_COLOR_ARRAY);

	std::memset(&backEnd.glState, 0, sizeof(backEnd.glState));
	// The direct calls below bypass the cache, and some differ from what zero bits mean: GL_ALWAYS
	// is set where 0 stands for GL_LEQUAL. Forcing the next GL_State brings the two together.
	backEnd.glState.forceState = true;

	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glEnable(GL_DEPTH_TEST);
	glEnable(GL_BLEND);
	glEnable(GL_SCISSOR_TEST);
	glEnable(GL_CULL_FACE);
	glDisable(GL_LIGHTING);
	glDisable(GL_LINE_STIPPLE);
	glDisable(GL_STENCIL_TEST);
	glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	glDepthMask(GL_TRUE);
	glDepthFunc(GL_ALWAYS);
	glCullFace(GL_FRONT_AND_BACK);
	glShadeModel(GL_SMOOTH);
	if (r_useScissor.GetBool()) {
		glScissor(0, 0, glConfig.windowWidth, glConfig.windowHeight);
	}
	// Down from the top unit, so unit 0 is active at the end.
	for (int unit = glConfig.maxTextureUnits - 1; unit >= 0; unit--) {
		GL_SelectTexture(unit);
		for (GLenum coord : {GL_S, GL_T, GL_R, GL_Q}) {
			glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
		}
		// The cleared cache holds 0, which is not GL_MODULATE, so this call reaches GL for each
		// unit.
		GL_TexEnv(GL_MODULATE);
		glDisable(GL_TEXTURE_2D);
		if (glConfig.hasTexture3D) {
			glDisable(GL_TEXTURE_3D);
		}
		if (glConfig.hasCubeMap) {
			glDisable(GL_TEXTURE_CUBE_MAP);
		}
	}
}
