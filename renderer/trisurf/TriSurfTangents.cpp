// Face planes and vertex tangents derived from a surface's triangles.
#include <cstring>

#include "renderer/Alloca16.h"
#include "renderer/FrameCounters.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Fills in a surface's face planes, normals and tangents in place and sets flags on it to record
// the work. One route goes through the SIMD processor, unsmoothed when the surface has dominant
// triangles, otherwise with normals merged across duplicate vertices. The other route leaves the
// normals as they are: it builds one of these records per triangle, sums them into the vertices,
// then squares the sums against the normals.
struct faceTangents_t {
	axVec3 tangents[2];
	bool negativePolarity;
	bool degenerate;
};

}

void R_DeriveFacePlanes(srfTriangles_t *tri) {
	if (!tri->facePlanes) {
		R_AllocStaticTriSurfPlanes(tri, tri->numIndexes);
	}
	SIMDProcessor->DeriveTriPlanes(tri->facePlanes, tri->verts, tri->numVerts, tri->indexes, tri->numIndexes);
	tri->facePlanesCalculated = true;
}

void R_DeriveTangents(srfTriangles_t *tri, bool allocFacePlanes) {
	// This path derives no face planes and leaves facePlanesCalculated as it was.
	if (tri->dominantTris) {
		if (!tri->tangentsCalculated) {
			SIMDProcessor->DeriveUnsmoothedTangents(tri->verts, tri->dominantTris, tri->numVerts);
			tri->tangentsCalculated = true;
		}
		return;
	}
	if (tri->tangentsCalculated) {
		return;
	}
	frameCounters.tangentIndexes += tri->numIndexes;
	axAlloca16Holder holder;
	axPlane *planes = tri->facePlanes;
	if (!planes && allocFacePlanes) {
		R_AllocStaticTriSurfPlanes(tri, tri->numIndexes);
		planes = tri->facePlanes;
	}
	if (!planes) {
		// 36 indexes need 12 planes; a surface without triangles still asks for one, so the
		// request is never zero bytes.
		const int numPlanes = tri->numIndexes / 3 > 0 ? tri->numIndexes / 3 : 1;
		planes = static_cast<axPlane *>(AOS4_Alloca16(numPlanes * static_cast<int>(sizeof(axPlane)), holder));
	}
	SIMDProcessor->DeriveTangents(planes, tri->verts, tri->numVerts, tri->indexes, tri->numIndexes);
	// The sums finish before any normal is copied back, because a vertex listed with several
	// duplicates must hand the full total to each of them.
	for (int i = 0; i < tri->numDupVerts; i++) {
		tri->verts[tri->dupVerts[i * 2]].normal += tri->verts[tri->dupVerts[i * 2 + 1]].normal;
	}
	for (int i = 0; i < tri->numDupVerts; i++) {
		tri->verts[tri->dupVerts[i * 2 + 1]].normal = tri->verts[tri->dupVerts[i * 2]].normal;
	}
	SIMDProcessor->NormalizeTangents(tri->verts, tri->numVerts);
	tri->tangentsCalculated = true;
	tri->facePlanesCalculated = true;
}

void R_DeriveTangentsKeepingNormals(srfTriangles_t *tri) {
	axAlloca16Holder holder;
	const int numTris = tri->numIndexes / 3;
	faceTangents_t *faces = static_cast<faceTangents_t *>(
		AOS4_Alloca16((numTris > 0 ? numTris : 1) * static_cast<int>(sizeof(faceTangents_t)), holder));
	for (int i = 0; i < numTris; i++) {
		const axDrawVert &a = tri->verts[tri->indexes[i * 3]];
		const axDrawVert &b = tri->verts[tri->indexes[i * 3 + 1]];
		const axDrawVert &c = tri->verts[tri->indexes[i * 3 + 2]];
		const axVec3 d0 = b.xyz - a.xyz;
		const axVec3 d1 = c.xyz - a.xyz;
		const float ds0 = b.st[0] - a.st[0];
		const float dt0 = b.st[1] - a.st[1];
		const float ds1 = c.st[0] - a.st[0];
		const float dt1 = c.st[1] - a.st[1];
		const float area = ds0 * dt1 - dt0 * ds1;
		faceTangents_t &face = faces[i];
		if (area > -1e-20f && area < 1e-20f) {
			face.tangents[0].Zero();
			face.tangents[1].Zero();
			face.negativePolarity = false;
			face.degenerate = true;
			continue;
		}
		face.degenerate = false;
		face.negativePolarity = area < 0.0f;
		// Only the sign of the area is needed, since normalizing removes the scale. With st
		// offsets (1, 0) and (0, 1) the tangents follow d0 and d1; with (-1, 0) and (0, 1) the
		// area is -1 and the first follows -d0.
		const float inv = area < 0.0f ? -1.0f : 1.0f;
		face.tangents[0] = (d0 * dt1 - d1 * dt0) * inv;
		face.tangents[0].Normalize();
		face.tangents[1] = (d1 * ds0 - d0 * ds1) * inv;
		face.tangents[1].Normalize();
	}
	for (int i = 0; i < tri->numVerts; i++) {
		tri->verts[i].tangents[0].Zero();
		tri->verts[i].tangents[1].Zero();
	}
	for (int i = 0; i < numTris; i++) {
		for (int j = 0; j < 3; j++) {
			axDrawVert &v = tri->verts[tri->indexes[i * 3 + j]];
			v.tangents[0] += faces[i].tangents[0];
			v.tangents[1] += faces[i].tangents[1];
		}
	}
	for (int i = 0; i < tri->numVerts; i++) {
		axDrawVert &v = tri->verts[i];
		for (int k = 0; k < 2; k++) {
			// Removes the part along the normal, which must be unit length for this: normal (0, 0,
			// 1) and sum (3, 0, 4) have dot product 4, leaving (3, 0, 0).
			v.tangents[k] -= v.normal * (v.normal * v.tangents[k]);
			v.tangents[k].Normalize();
		}
	}
	tri->tangentsCalculated = true;
}
