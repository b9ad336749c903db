// The plain 2-D GL state the offline tools draw in.
#include "renderer/backend/passes/Set2DDrawing.h"

#include <GL/gl.h>

#include "renderer/DrawStateBits.h"
#include "renderer/GLConfig.h"
#include "renderer/material/Material.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/BackEndCVars.h"

void RB_Set2DDrawing() {
	glViewport(0, 0, glConfig.windowWidth, glConfig.windowHeight);
	if (r_useScissor.GetBool()) {
		glScissor(0, 0, glConfig.windowWidth, glConfig.windowHeight);
	}
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(0, 640, 480, 0, 0, 1);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	// The cache's default word: no blending, depth always passing.
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	GL_SetCullMode(CT_TWO_SIDED);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_STENCIL_TEST);
}
