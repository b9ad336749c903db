// Drawing a model flat along its y axis through the GL, for the flat
// normal-map baker to read back.
#include "renderer/backend/BackEnd.h"

#include <GL/gl.h>

#include "lib/geometry/Bounds.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Draws a model flattened along y, with each vertex coloured by its normal or its own colour.
// RB_FlatBakeState sets the projection and fixed state first, and RB_FlatBakePass then clears and
// draws with a chosen offset. This function must run before each glVertex3f, which takes the
// colour current at that moment.
void VertexColor(const modelSurface_t *surface, const axDrawVert &v, flatBakeColors_t colors) {
	if (colors == FLAT_VERTEX_COLORS) {
		glColor3ub(v.color[0], v.color[1], v.color[2]);
	} else if (surface->material && (surface->material->GetSurfaceFlags() & SURF_NULLNORMAL)) {
		glColor3f(0.5f, 0.5f, 0.5f);
	} else {
		glColor3f((v.normal.x + 1.0f) * 0.5f, (1.0f - v.normal.z) * 0.5f, (1.0f - v.normal.y) * 0.5f);
	}
}

} // namespace

void RB_FlatBakeState(const axBounds &bounds, int width, int height) {
	glViewport(0, 0, width, height);
	glEnable(GL_CULL_FACE);
	glCullFace(GL_FRONT);
	glDisable(GL_STENCIL_TEST);
	glDisable(GL_SCISSOR_TEST);
	glDisable(GL_ALPHA_TEST);
	glDisable(GL_BLEND);
	glDisable(GL_TEXTURE_2D);
	glEnable(GL_DEPTH_TEST);
	glDepthMask(GL_TRUE);
	glDepthFunc(GL_LEQUAL);
	glColor3f(1.0f, 1.0f, 1.0f);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// Near and far are negated depths, one unit beyond the bounds: for y from -8 to 8 they are 9
	// and -9, so y = -9 has depth 0 and y = 9 has depth 1.
	glOrtho(bounds[0].x, bounds[1].x, bounds[0].z, bounds[1].z, 1.0 - bounds[0].y, -(bounds[1].y + 1.0));
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
}

void RB_FlatBakePass(const axRenderModel *model, float offsetX, float offsetZ, flatBakeColors_t colors) {
	// Colours set with three components have alpha 1, so an alpha of 0 marks uncovered pixels
	// where the window stores alpha.
	glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glBegin(GL_TRIANGLES);
	for (int s = 0; s < model->NumSurfaces(); s++) {
		const modelSurface_t *surface = model->Surface(s);
		const srfTriangles_t *tri = surface->geometry;
		if (!tri) {
			continue;
		}
		for (int i = 0; i < tri->numIndexes; i++) {
			const axDrawVert &v = tri->verts[tri->indexes[i]];
			VertexColor(surface, v, colors);
			glVertex3f(v.xyz.x + offsetX, v.xyz.z + offsetZ, v.xyz.y);
		}
	}
	glEnd();
	glFlush();
}
