// r_showTrace: each surface the eye ray comes near, its triangles shaded
// and its bounds outlined, and a box where the ray hits it.
#include <GL/gl.h>

#include "framework/CVarSystem.h"
#include "lib/geometry/Bounds.h"
#include "renderer/DrawStateBits.h"
#include "renderer/image/ImageManager.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/LocalTrace.h"

namespace {

// Draws, for each surface, what a ray from the eye along the view direction meets within this
// length. RB_ShowTraceHits moves the ray into the surface's model space, rejects the surface if
// the ray misses its bounds, then draws the triangles, the bounds and any hit under that entity's
// matrix. In mode 2 the ray has a thickness, and DrawExpandedTriangleEdges shows how far it
// reaches around each triangle.
constexpr float TRACE_LENGTH = 4000.0f;

// Each triangle facing the eye, grown by the radius: at every corner the
// two edge normals and three directions between them.
void DrawExpandedTriangleEdges(const srfTriangles_t *tri, float radius, const axVec3 &localEye) {
	for (int i = 0; i + 2 < tri->numIndexes; i += 3) {
		const axVec3 p[3] = {tri->verts[tri->indexes[i]].xyz, tri->verts[tri->indexes[i + 1]].xyz,
			tri->verts[tri->indexes[i + 2]].xyz};
		// With corners (0,0,0), (1,0,0), (0,1,0) this gives (0,0,-1), so the front is the side
		// from which the corners run clockwise.
		const axVec3 faceNormal = (p[2] - p[0]).Cross(p[1] - p[0]);
		if ((localEye - p[0]) * faceNormal < 0.0f) {
			continue;
		}
		axVec3 unitNormal = faceNormal;
		unitNormal.Normalize();
		// The outward normal of the edge from corner k to k + 1.
		axVec3 edgeNormals[3];
		for (int k = 0; k < 3; k++) {
			axVec3 n = (p[(k + 1) % 3] - p[k]).Cross(unitNormal);
			n.Normalize();
			// For the first edge of that triangle the cross product is (0,1,0), pointing inwards;
			// negated it points out.
			edgeNormals[k] = -n;
		}
		glBegin(GL_LINE_LOOP);
		for (int k = 0; k < 3; k++) {
			// The edge that ends at corner k is number k + 2 modulo 3, and the edge that leaves it
			// is k.
			const axVec3 &before = edgeNormals[(k + 2) % 3];
			const axVec3 &after = edgeNormals[k];
			for (int step = 0; step <= 4; step++) {
				axVec3 dir = before * (1.0f - step * 0.25f) + after * (step * 0.25f);
				// A blend of two unit vectors is shorter than 1; normalising keeps the point a
				// full radius from the corner.
				dir.Normalize();
				glVertex3fv((p[k] + dir * radius).ToFloatPtr());
			}
		}
		glEnd();
	}
}

}  // namespace

void RB_ShowTraceHits(drawSurface_t **drawSurfs, int numDrawSurfs) {
	const int mode = r_showTrace.GetInteger();
	if (mode == 0) {
		return;
	}
	// Mode 2 traces with radius 5, other nonzero modes with a thin line.
	const float radius = mode == 2 ? 5.0f : 0.0f;
	const renderView_t &rv = backEnd.viewDef->renderView;
	const axVec3 start = rv.viewOrigin;
	const axVec3 end = start + rv.viewAxis[0] * TRACE_LENGTH;
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	GL_TexEnv(GL_MODULATE);
	// A white texture under modulate leaves the glColor values unchanged.
	imageManager->whiteImage->Bind();
	backEnd.currentSpace = nullptr;
	for (int i = 0; i < numDrawSurfs; i++) {
		const drawSurface_t *surf = drawSurfs[i];
		srfTriangles_t *tri = const_cast<srfTriangles_t *>(surf->callerSurface);
		if (tri == nullptr || tri->verts == nullptr || tri->numIndexes == 0) {
			continue;
		}
		axVec3 localStart, localEnd;
		R_GlobalPointToLocal(surf->entity->modelMatrix, start, localStart);
		R_GlobalPointToLocal(surf->entity->modelMatrix, end, localEnd);
		// The bounds grow by the radius so that a thick ray passing just outside them is still
		// traced.
		axBounds grown = tri->bounds;
		grown[0] -= axVec3(radius, radius, radius);
		grown[1] += axVec3(radius, radius, radius);
		if (!grown.LineIntersection(localStart, localEnd)) {
			continue;
		}
		glLoadMatrixf(surf->entity->modelViewMatrix);
		// Keeps the recorded space in step with the matrix just loaded.
		backEnd.currentSpace = surf->entity;
		GL_State(GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA);
		glColor4f(1.0f, 0.0f, 0.0f, 0.25f);
		RB_DrawTrianglesImmediate(tri);
		// From here on the lines ignore depth and show through walls.
		GL_State(GLS_DEPTHFUNC_ALWAYS);
		glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		RB_DrawBoundsLines(tri->bounds);
		if (radius != 0.0f) {
			glColor4f(0.5f, 0.5f, 1.0f, 1.0f);
			DrawExpandedTriangleEdges(tri, radius, localStart);
		}
		const localTraceResult_t hit = R_TraceLocalTriangles(localStart, localEnd, radius, tri);
		// A fraction of 1 means the ray reached its end without a hit. The box is 2 model units
		// wide and turns with the entity.
		if (hit.fraction < 1.0f) {
			glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
			RB_DrawBoundsLines(axBounds(hit.point - axVec3(1.0f, 1.0f, 1.0f), hit.point + axVec3(1.0f, 1.0f, 1.0f)));
		}
	}
	// Undoes the disable made before the loop.
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
