// The "gfxInfo" report: the GL strings and limits, the pixel format, the
// video mode and which back-end paths are enabled and active.
#include "renderer/backend/debug/GfxInfo.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/Sys.h"
#include "renderer/BackEndChoice.h"
#include "renderer/GLConfig.h"
#include "renderer/VertexCache.h"
#include "renderer/backend/BackEndCVars.h"

// Prints the whole report in one pass and changes nothing. Most values are read from glConfig,
// while the mode number, the fullscreen flag and the stencil switch come from the cvars as they
// stand now, so the line can pair a mode number with a window size set earlier. A GL string that
// is null prints as empty, since passing null to %s is undefined. The path lines then compare
// backEndChoice with what glConfig allows.
void R_GfxInfo_f(const axCmdArgs &) {
	common->Printf("\nGL_VENDOR: %s\n", glConfig.vendorText ? glConfig.vendorText : "");
	common->Printf("GL_RENDERER: %s\n", glConfig.rendererText ? glConfig.rendererText : "");
	common->Printf("GL_VERSION: %s\n", glConfig.versionText ? glConfig.versionText : "");
	common->Printf("GL_EXTENSIONS: %s\n", glConfig.extensionText ? glConfig.extensionText : "");
	common->Printf("GL_MAX_TEXTURE_SIZE: %d\n", glConfig.maxTextureSize);
	common->Printf("GL_MAX_TEXTURE_UNITS_ARB: %d\n", glConfig.maxTextureUnits);
	common->Printf("GL_MAX_TEXTURE_COORDS_ARB: %d\n", glConfig.maxTextureCoords);
	common->Printf("GL_MAX_TEXTURE_IMAGE_UNITS_ARB: %d\n", glConfig.maxTextureImageUnits);
	common->Printf("\nPIXELFORMAT: color(%d-bits) Z(%d-bit) stencil(%d-bits)\n", glConfig.colorBits,
		glConfig.depthBits, glConfig.stencilBits);
	common->Printf("MODE: %d, %d x %d %s hz:", cvarSystem->GetCVarInteger("r_mode"), glConfig.windowWidth,
		glConfig.windowHeight, cvarSystem->GetCVarBool("r_fullscreen") ? "fullscreen" : "windowed");
	// A rate of 0 means none is known, so the line begun above ends in N/A instead of a number.
	if (glConfig.refreshRate) {
		common->Printf("%d\n", glConfig.refreshRate);
	} else {
		common->Printf("N/A\n");
	}
	common->Printf("CPU: %s\n", sys->GetProcessorString());
	common->Printf("ARB path ENABLED%s\n", backEndChoice == BE_ARB ? " (ACTIVE)" : "");
	// One line covers either GLSL or ARB2: with GLSL chosen, the ARB2 path is not mentioned at
	// all.
	if (backEndChoice == BE_GLSL) {
		if (glConfig.allowGlslPath) {
			common->Printf("GLSL path ENABLED (ACTIVE)\n");
		} else {
			common->Printf("GLSL path DISABLED\n");
		}
	} else if (glConfig.allowArb2Path) {
		common->Printf("ARB2 path ENABLED%s\n", backEndChoice == BE_ARB2 ? " (ACTIVE)" : "");
	} else {
		common->Printf("ARB2 path DISABLED\n");
	}
	common->Printf(r_finish.GetBool() ? "Forcing glFinish\n" : "glFinish not forced\n");
	// Support is tested along with the cvar first, so the second branch is reached only when the
	// cvar alone turns it off.
	if (glConfig.hasTwoSidedStencil && cvarSystem->GetCVarBool("r_useTwoSidedStencil")) {
		common->Printf("Using two sided stencil\n");
	} else if (glConfig.hasTwoSidedStencil) {
		common->Printf("Two sided stencil available but disabled\n");
	} else {
		common->Printf("Two sided stencil not available\n");
	}
	common->Printf(vertexCache.IsFast() ? "Vertex cache is FAST\n" : "Vertex cache is SLOW\n");
}
