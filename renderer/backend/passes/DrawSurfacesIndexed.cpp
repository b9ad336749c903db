// One triangle surface drawn from the vertex cache or from memory, counted
// in the back end's statistics.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/DrawView.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Offsets into axDrawVert, whose 60 bytes go into GL as they are.
constexpr int DRAWVERT_XYZ = 0;
// The position takes three floats, 3 x 4 = 12 bytes, and the texture coordinates follow it.
constexpr int DRAWVERT_ST = 12;

// Counts how much of a derived surface is borrowed from its ambient surface. Sharing is judged by
// array address, separately for indexes and vertexes, so equal contents in another array do not
// count.
void CountShared(const srfTriangles_t *tri) {
	const srfTriangles_t *ambient = tri->ambientSurface;
	if (!ambient) {
		return;
	}
	if (tri->indexes == ambient->indexes) {
		backEnd.pc.drawRefIndexes += tri->numIndexes;
	}
	if (tri->verts == ambient->verts) {
		backEnd.pc.drawRefVertexes += tri->numVerts;
	}
}

// From the index buffer when there is one and it is wanted, else from the
// index array in memory.
void DrawIndexes(const srfTriangles_t *tri, int count) {
	if (tri->indexCache && r_useIndexBuffers.GetBool()) {
		glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, vertexCache.Position(tri->indexCache));
		backEnd.pc.vboIndexes += count;
		return;
	}
	// An index buffer still bound would make GL read the pointer below as an offset into that
	// buffer instead of as an address in memory.
	if (r_useIndexBuffers.GetBool()) {
		axVertexCache::UnbindIndex(BT_INDICES);
	}
	glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, tri->indexes);
}

}  // namespace

void RB_DrawIndexedSurface(const srfTriangles_t *tri) {
	backEnd.pc.drawElements++;
	backEnd.pc.drawIndexes += tri->numIndexes;
	backEnd.pc.drawVertexes += tri->numVerts;
	CountShared(tri);
	// r_singleTriangle cuts the draw to the first 3 indexes, but the draw counters above have
	// already taken the surface's full numbers.
	DrawIndexes(tri, r_singleTriangle.GetBool() ? 3 : tri->numIndexes);
}

// The caller chooses how many indexes to draw, counted from the start of the surface's index
// array, and they go into the shadow counters, apart from those of ordinary surfaces.
void RB_DrawShadowIndexedSurface(const srfTriangles_t *tri, int numIndexes) {
	backEnd.pc.shadowElements++;
	backEnd.pc.shadowIndexes += numIndexes;
	backEnd.pc.shadowVertexes += tri->numVerts;
	DrawIndexes(tri, r_singleTriangle.GetBool() ? 3 : numIndexes);
}

// Needs no vertex cache: each index is looked up in memory and its vertex sent singly. The texture
// coordinate has to come before glVertex3fv, which completes the vertex with the current values.
void RB_DrawTrianglesImmediate(const srfTriangles_t *tri) {
	backEnd.pc.drawElements++;
	backEnd.pc.drawIndexes += tri->numIndexes;
	backEnd.pc.drawVertexes += tri->numVerts;
	CountShared(tri);
	glBegin(GL_TRIANGLES);
	for (int i = 0; i < tri->numIndexes; i++) {
		const axDrawVert &vert = tri->verts[tri->indexes[i]];
		glTexCoord2fv(vert.st.ToFloatPtr());
		glVertex3fv(vert.xyz.ToFloatPtr());
	}
	glEnd();
}

void RB_DrawSurfaceFromCache(const srfTriangles_t *tri) {
	if (!tri->ambientCache) {
		RB_DrawTrianglesImmediate(tri);
		return;
	}
	// Both arrays step through the same interleaved vertices, so they share the stride and differ
	// only in offset. The caller must have enabled the client arrays, as setting the pointers does
	// not do that.
	const auto *position = static_cast<const unsigned char *>(vertexCache.Position(tri->ambientCache));
	glVertexPointer(3, GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_XYZ);
	glTexCoordPointer(2, GL_FLOAT, sizeof(axDrawVert), position + DRAWVERT_ST);
	RB_DrawIndexedSurface(tri);
}

void RB_T_DrawSurfaceFromCache(const drawSurface_t *surf) {
	RB_DrawSurfaceFromCache(surf->surface);
}
