// An md5mesh's meshes in their bind pose turned into model surfaces.
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/CornerParts.h"

// Every mesh in its bind pose is a part, also one without triangles.
bool axRenderModelStatic::ConvertMD5MeshToModelSurfaces(const axMd5MeshFile *md5) {
	if (!md5 || md5->meshes.Num() < 1) {
		return false;
	}
	axList<axList<axDrawVert>> verts;
	md5->BuildDrawVerts(verts);
	R_ConvertCornerParts(*this, {"ConvertMD5MeshToModelSurfaces", "MD5Mesh"}, md5->meshes.Num(),
		[md5](int i) { return md5->meshes[i].shader.Text(); },
		[md5, &verts](int i, importCorners_t &corners) {
			const axMd5Mesh &mesh = md5->meshes[i];
			corners.Start(mesh.tris.Num() * 3, true);
			for (int t = 0; t < mesh.tris.Num(); t++) {
				for (int v : mesh.tris[t].indexes) {
					const axDrawVert &vert = verts[i][v];
					corners.Add(vert.xyz, vert.st, vert.normal);
				}
			}
		});
	return true;
}
