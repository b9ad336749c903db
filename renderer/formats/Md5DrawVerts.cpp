// Draw vertexes of an md5mesh's meshes.
#include "lib/math/Math.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5MeshFile.h"

// Turns a parsed or converted md5mesh into bind-pose draw vertexes. The joint frames are built
// once and shared by the meshes, each of which skins its positions first and then gathers triangle
// normals on them. Tangents and colours are left zero.
void axMd5MeshFile::BuildDrawVerts(axList<axList<axDrawVert>> &meshVerts) const {
	meshVerts.SetNum(meshes.Num());
	axList<axMd5JointTransform> transforms;
	BuildJointTransforms(transforms);
	for (int m = 0; m < meshes.Num(); m++) {
		BuildMeshDrawVerts(m, transforms, meshVerts[m]);
	}
}

// The summed unit normals of a vertex's triangles are not normalised again.
void axMd5MeshFile::BuildMeshDrawVerts(int meshIndex, const axList<axMd5JointTransform> &transforms,
	axList<axDrawVert> &verts) const {
	const axMd5Mesh &mesh = meshes[meshIndex];
	verts.SetNum(mesh.verts.Num());
	for (int i = 0; i < mesh.verts.Num(); i++) {
		axDrawVert &v = verts[i];
		v.xyz = R_Md5SkinnedPosition(mesh, mesh.verts[i], transforms);
		v.st = mesh.verts[i].st;
		v.normal.Zero();
		v.tangents[0].Zero();
		v.tangents[1].Zero();
		v.color[0] = v.color[1] = v.color[2] = v.color[3] = 0;
	}
	for (int i = 0; i < mesh.tris.Num(); i++) {
		const int *t = mesh.tris[i].indexes;
		if (t[0] < 0 || t[0] >= verts.Num() || t[1] < 0 || t[1] >= verts.Num() || t[2] < 0 || t[2] >= verts.Num()) {
			continue;
		}
		const axVec3 &a = verts[t[0]].xyz;
		// The edge to the third corner comes first, so the normal faces the side from which the
		// corners run clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1).
		axVec3 n = (verts[t[2]].xyz - a).Cross(verts[t[1]].xyz - a);
		n *= axMath::RSqrt(n.LengthSqr());
		for (int k = 0; k < 3; k++) {
			verts[t[k]].normal += n;
		}
	}
}
