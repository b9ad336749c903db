// The debug tools that draw over every surface of the view: triangle
// outlines, texture and tangent frames, vertex colours, edges and normals.
#include <GL/gl.h>

#include "framework/CVarSystem.h"
#include "lib/core/Color.h"
#include "lib/core/Str.h"
#include "renderer/DrawStateBits.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/debug/DebugTools.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/backend/debug/StrokeFont.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"

namespace {

// The surfaces with vertices, each after its matrix and scissor are set.
template <class Draw> void ForEachSurface(drawSurface_t **drawSurfs, int numDrawSurfs, Draw draw) {
	// Clearing the current space makes the first surface load its matrix, even if an earlier tool
	// ended on the same entity.
	backEnd.currentSpace = nullptr;
	for (int i = 0; i < numDrawSurfs; i++) {
		const drawSurface_t *surf = drawSurfs[i];
		const srfTriangles_t *tri = surf->surface;
		// The tools read the vertices from memory instead of the vertex cache, so a surface
		// without them can't be drawn here.
		if (tri == nullptr || tri->verts == nullptr) {
			continue;
		}
		RB_SimpleSurfaceSetup(surf);
		draw(surf, tri);
	}
}

// Filled triangles, each corner's colour set by vertexColor(tri, first
// index of the triangle, corner).
template <class Color> void ColoredTriangles(drawSurface_t **drawSurfs, int numDrawSurfs, int state, Color vertexColor) {
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	GL_State(state);
	ForEachSurface(drawSurfs, numDrawSurfs, [vertexColor](const drawSurface_t *, const srfTriangles_t *tri) {
		// The begin and end pair stays within one surface, because matrix and scissor can't change
		// between them.
		glBegin(GL_TRIANGLES);
		for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
			for (int k = 0; k < 3; k++) {
				// GL takes the current colour when a vertex is given, so the colour call comes
				// first. The callback runs inside glBegin and may do no more than set vertex
				// attributes.
				vertexColor(tri, j, k);
				glVertex3fv(tri->verts[tri->indexes[j + k]].xyz.ToFloatPtr());
			}
		}
		glEnd();
	});
}

// The signed texture-space area of the triangle's corners.
float TextureArea(const srfTriangles_t *tri, int j) {
	// This is the cross product of two texture-space edges, which is twice the triangle's area.
	// Corners (0,0), (1,0), (0,1) give 1, and swapping the last two gives -1, so the sign tells a
	// mirrored mapping from a plain one.
	const axDrawVert &a = tri->verts[tri->indexes[j]];
	const axDrawVert &b = tri->verts[tri->indexes[j + 1]];
	const axDrawVert &c = tri->verts[tri->indexes[j + 2]];
	return (b.st[0] - a.st[0]) * (c.st[1] - a.st[1]) - (b.st[1] - a.st[1]) * (c.st[0] - a.st[0]);
}

// R_StrokeText calls this for the strokes of a text. It adds two vertices to an open
// glBegin(GL_LINES), so the caller must have started one.
void StrokeSegment(const axVec3 &start, const axVec3 &end, void *) {
	glVertex3fv(start.ToFloatPtr());
	glVertex3fv(end.ToFloatPtr());
}

// White vertex numbers and cyan triangle numbers in world space.
void DrawIndexNumbers(const drawSurface_t *surf, const srfTriangles_t *tri) {
	// The positions are turned into world space here, so the caller must have loaded the view's
	// world matrix. The view axis makes the digits face the viewer.
	const axMat3 &viewAxis = backEnd.viewDef->renderView.viewAxis;
	const float *model = surf->entity->modelMatrix;
	glBegin(GL_LINES);
	glColor4fv(kColorWhite.ToFloatPtr());
	for (int j = 0; j < tri->numVerts; j++) {
		const axDrawVert &v = tri->verts[j];
		axVec3 pos;
		// Moving the number off the vertex along the tangent and the normal keeps it clear of the
		// surface and of the vertex itself.
		R_ModelPointToGlobal(model, v.xyz + v.tangents[0] + v.normal * 0.2f, pos);
		R_StrokeText(axStr::FormatRotating("%d", j), pos, 0.01f, viewAxis, 1, StrokeSegment, nullptr);
	}
	glColor4fv(kColorCyan.ToFloatPtr());
	for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
		const axDrawVert &a = tri->verts[tri->indexes[j]];
		const axVec3 centre = (a.xyz + tri->verts[tri->indexes[j + 1]].xyz + tri->verts[tri->indexes[j + 2]].xyz) *
							  (1.0f / 3.0f);
		axVec3 pos;
		R_ModelPointToGlobal(model, centre + a.normal * 0.2f, pos);
		// Three indexes make a triangle, so the one starting at index 6 is labelled 2.
		R_StrokeText(axStr::FormatRotating("%d", j / 3), pos, 0.01f, viewAxis, 1, StrokeSegment, nullptr);
	}
	glEnd();
}

}  // namespace

// Colours triangles by the direction of their texture mapping: green for a positive area, red for
// a mirrored one and blue where the mapping has almost no area.
void RB_ShowTexturePolarity(drawSurface_t **drawSurfs, int numDrawSurfs) {
	ColoredTriangles(drawSurfs, numDrawSurfs, GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA,
		[](const srfTriangles_t *tri, int j, int corner) {
			// The colour set at the first corner stays current for the other two, so the triangle
			// is flat and its area is worked out once.
			if (corner != 0) {
				return;
			}
			const float area = TextureArea(tri, j);
			if (area > -0.0001f && area < 0.0001f) {
				glColor4f(0.0f, 0.0f, 1.0f, 0.5f);
			} else if (area < 0.0f) {
				glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
			} else {
				glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
			}
		});
}

// Shows a vertex direction as a colour: the first tangent in mode 1, the second in mode 2 and the
// normal in any other mode.
void RB_ShowTangentSpace(drawSurface_t **drawSurfs, int numDrawSurfs, int mode) {
	ColoredTriangles(drawSurfs, numDrawSurfs, GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA,
		[mode](const srfTriangles_t *tri, int j, int corner) {
			const axDrawVert &v = tri->verts[tri->indexes[j + corner]];
			const axVec3 &d = mode == 1 ? v.tangents[0] : (mode == 2 ? v.tangents[1] : v.normal);
			// Components from -1 to 1 are mapped to 0 to 1, since colours can't be negative. A
			// direction of (0, 0, 1) becomes (0.5, 0.5, 1), a light blue.
			glColor4f((d.x + 1.0f) * 0.5f, (d.y + 1.0f) * 0.5f, (d.z + 1.0f) * 0.5f, 0.5f);
		});
}

void RB_ShowVertexColor(drawSurface_t **drawSurfs, int numDrawSurfs) {
	ColoredTriangles(drawSurfs, numDrawSurfs, 0, [](const srfTriangles_t *tri, int j, int corner) {
		glColor4ubv(tri->verts[tri->indexes[j + corner]].color);
	});
}

// Outlines the triangles. Mode 1 keeps the depth test and shows visible ones, mode 2 shows front
// faces through walls and any other mode shows both faces through walls.
void RB_ShowTris(drawSurface_t **drawSurfs, int numDrawSurfs, int mode) {
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	glColor3f(1.0f, 1.0f, 1.0f);
	GL_State(GLS_POLYMODE_LINE);
	switch (mode) {
	case 1:
		// A negative offset pulls the outlines toward the viewer. Without it they would lie at the
		// same depth as their own filled triangles and flicker against them.
		glPolygonOffset(-1.0f, -2.0f);
		glEnable(GL_POLYGON_OFFSET_LINE);
		break;
	case 2:
		GL_SetCullMode(CT_FRONT_SIDED);
		glDisable(GL_DEPTH_TEST);
		break;
	default:
		GL_SetCullMode(CT_TWO_SIDED);
		glDisable(GL_DEPTH_TEST);
		break;
	}
	RB_ForEachDrawSurf(drawSurfs, numDrawSurfs, RB_T_DrawSurfaceFromCache);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	RB_DebugRestore();
}

void RB_ShowUnsmoothedTangents(drawSurface_t **drawSurfs, int numDrawSurfs) {
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	GL_State(GLS_SRCBLEND_SRC_ALPHA | GLS_DSTBLEND_ONE_MINUS_SRC_ALPHA);
	glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
	ForEachSurface(drawSurfs, numDrawSurfs, [](const drawSurface_t *surf, const srfTriangles_t *tri) {
		if (!surf->material->UseUnsmoothedTangents()) {
			return;
		}
		glBegin(GL_TRIANGLES);
		for (int j = 0; j < tri->numIndexes; j++) {
			glVertex3fv(tri->verts[tri->indexes[j]].xyz.ToFloatPtr());
		}
		glEnd();
	});
}

// Draws open edges through walls: yellow for those found from the triangle indexes, red for those
// recorded in the silhouette edge list. Red comes second and covers yellow where both mark the
// same edge.
void RB_ShowEdges(drawSurface_t **drawSurfs, int numDrawSurfs) {
	GL_State(GLS_DEPTHFUNC_ALWAYS);
	RB_DebugNoTexture();
	glDisable(GL_DEPTH_TEST);
	ForEachSurface(drawSurfs, numDrawSurfs, [](const drawSurface_t *, const srfTriangles_t *tri) {
		const int32_t *idx = tri->indexes;
		glBegin(GL_LINES);
		glColor3f(1.0f, 1.0f, 0.0f);
		for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
			for (int k = 0; k < 3; k++) {
				const int a = idx[j + k];
				const int b = idx[j + (k + 1) % 3];
				// An edge no triangle of the surface runs the other way.
				bool matched = false;
				// Triangles 0 1 2 and 2 1 3 share an edge that runs 1 to 2 in one and 2 to 1 in
				// the other, so it is matched, while 0 to 1 is not. Vertices are compared by
				// index, so a seam with duplicated vertices counts as open. The search covers the
				// whole surface for each edge, and its cost grows with the square of the triangle
				// count.
				for (int m = 0; m + 2 < tri->numIndexes && !matched; m += 3) {
					for (int n = 0; n < 3; n++) {
						if (idx[m + n] == b && idx[m + (n + 1) % 3] == a) {
							matched = true;
							break;
						}
					}
				}
				if (!matched) {
					glVertex3fv(tri->verts[a].xyz.ToFloatPtr());
					glVertex3fv(tri->verts[b].xyz.ToFloatPtr());
				}
			}
		}
		glColor3f(1.0f, 0.0f, 0.0f);
		const int numPlanes = tri->numIndexes / 3;
		for (int j = 0; j < tri->numSilEdges; j++) {
			const silEdge_t &edge = tri->silEdges[j];
			// Planes are numbered like triangles, so numPlanes is one past the last and stands for
			// a side without a triangle. With 12 indexes the planes are 0 to 3, and 4 marks an
			// open edge.
			if (edge.plane1 == numPlanes || edge.plane2 == numPlanes) {
				glVertex3fv(tri->verts[edge.vert1].xyz.ToFloatPtr());
				glVertex3fv(tri->verts[edge.vert2].xyz.ToFloatPtr());
			}
		}
		glEnd();
	});
	glEnable(GL_DEPTH_TEST);
}

// Draws the normal in blue and the two tangents in red and green at each vertex. A negative length
// also asks for vertex and triangle numbers: -2 draws lines of length 2 with numbers.
void RB_ShowNormals(drawSurface_t **drawSurfs, int numDrawSurfs, float length) {
	const bool numbered = length < 0.0f;
	const float size = numbered ? -length : length;
	GL_State(GLS_POLYMODE_LINE);
	RB_DebugNoTexture();
	glDisable(GL_STENCIL_TEST);
	if (r_debugLineDepthTest.GetBool()) {
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
	ForEachSurface(drawSurfs, numDrawSurfs, [size](const drawSurface_t *, const srfTriangles_t *tri) {
		glBegin(GL_LINES);
		for (int j = 0; j < tri->numVerts; j++) {
			const axDrawVert &v = tri->verts[j];
			const axVec3 ends[3] = {v.xyz + v.normal * size, v.xyz + v.tangents[0] * size, v.xyz + v.tangents[1] * size};
			const float colors[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
			for (int k = 0; k < 3; k++) {
				glColor3fv(colors[k]);
				glVertex3fv(v.xyz.ToFloatPtr());
				glVertex3fv(ends[k].ToFloatPtr());
			}
		}
		glEnd();
	});
	if (numbered) {
		// The numbers are placed in world space, but the loop above leaves the matrix of its last
		// surface loaded. They therefore need a pass of their own after the world setup.
		RB_DebugWorldSetup();
		for (int i = 0; i < numDrawSurfs; i++) {
			const srfTriangles_t *tri = drawSurfs[i]->surface;
			if (tri != nullptr && tri->verts != nullptr) {
				DrawIndexNumbers(drawSurfs[i], tri);
			}
		}
	}
	glEnable(GL_STENCIL_TEST);
}

// Draws from each triangle's centre the directions in which the texture's s coordinate (red) and t
// coordinate (green) grow. Surfaces without face planes are skipped, since the planes lift the
// lines off the triangle.
void RB_ShowTextureVectors(drawSurface_t **drawSurfs, int numDrawSurfs, float length) {
	GL_State(0);
	RB_DebugNoTexture();
	ForEachSurface(drawSurfs, numDrawSurfs, [length](const drawSurface_t *, const srfTriangles_t *tri) {
		if (tri->facePlanes == nullptr) {
			return;
		}
		glBegin(GL_LINES);
		for (int j = 0; j + 2 < tri->numIndexes; j += 3) {
			const float area = TextureArea(tri, j);
			// The area is the divisor below, and a mapping without area has no s or t direction to
			// show.
			if (area == 0.0f) {
				continue;
			}
			const axDrawVert &a = tri->verts[tri->indexes[j]];
			const axDrawVert &b = tri->verts[tri->indexes[j + 1]];
			const axDrawVert &c = tri->verts[tri->indexes[j + 2]];
			const axVec3 centre = (a.xyz + b.xyz + c.xyz) * (1.0f / 3.0f) + tri->facePlanes[j / 3].Normal() * 0.1f;
			const axVec3 d1 = b.xyz - a.xyz;
			const axVec3 d2 = c.xyz - a.xyz;
			const float ds1 = b.st[0] - a.st[0], dt1 = b.st[1] - a.st[1];
			const float ds2 = c.st[0] - a.st[0], dt2 = c.st[1] - a.st[1];
			// Each edge is its s change times the s direction plus its t change times the t
			// direction, and these lines solve that pair of equations. With d1 = (4,0,0) for st
			// (2,0) and d2 = (0,3,0) for st (0,1), the area is 2, sDir is (2,0,0) and tDir is
			// (0,3,0). The division also carries the sign, so a mirrored mapping points the right
			// way.
			axVec3 sDir = (d1 * dt2 - d2 * dt1) * (1.0f / area);
			axVec3 tDir = (d2 * ds1 - d1 * ds2) * (1.0f / area);
			sDir.Normalize();
			tDir.Normalize();
			glColor3f(1.0f, 0.0f, 0.0f);
			glVertex3fv(centre.ToFloatPtr());
			glVertex3fv((centre + sDir * length).ToFloatPtr());
			glColor3f(0.0f, 1.0f, 0.0f);
			glVertex3fv(centre.ToFloatPtr());
			glVertex3fv((centre + tDir * length).ToFloatPtr());
		}
		glEnd();
	});
}

// Joins each vertex to the centre of its dominant triangle, made of the vertex itself and the two
// others its entry names. The table is indexed by vertex, so entry j belongs to vertex j.
void RB_ShowDominantTris(drawSurface_t **drawSurfs, int numDrawSurfs) {
	GL_State(0);
	RB_DebugNoTexture();
	glPolygonOffset(-1.0f, -2.0f);
	glEnable(GL_POLYGON_OFFSET_LINE);
	glColor3f(1.0f, 1.0f, 0.0f);
	ForEachSurface(drawSurfs, numDrawSurfs, [](const drawSurface_t *, const srfTriangles_t *tri) {
		if (tri->dominantTris == nullptr) {
			return;
		}
		glBegin(GL_LINES);
		for (int j = 0; j < tri->numVerts; j++) {
			const dominantTri_t &dom = tri->dominantTris[j];
			const axVec3 centre =
				(tri->verts[j].xyz + tri->verts[dom.secondVertex].xyz + tri->verts[dom.thirdVertex].xyz) *
				(1.0f / 3.0f);
			glVertex3fv(centre.ToFloatPtr());
			glVertex3fv(tri->verts[j].xyz.ToFloatPtr());
		}
		glEnd();
	});
	glDisable(GL_POLYGON_OFFSET_LINE);
}
