// An IQM model's triangles split into meshes, and its export to OBJ.
#include "renderer/formats/IqmModel.h"

#include "renderer/models/import/ObjModel.h"

namespace {

// Flattens the model's indexed triangles into meshes whose corners share no vertexes, and passes
// those on as OBJ objects. BuildMeshes allocates the meshes and leaves them to its caller;
// R_ExtractIQMToOBJ is such a caller and deletes each one once its fields are assigned. A vertex
// attribute the model lacks is replaced by zeros, so the attribute lists stay the same length.
template <class T> T ElementOr(const axList<T> &list, uint32_t index, const T &fallback) {
	return index < static_cast<uint32_t>(list.Num()) ? list[static_cast<int>(index)] : fallback;
}

}

// Each triangle's corners become vertexes of their own; the winding is
// reversed (first, third, second).
bool axIqmModel::BuildMeshes(axList<iqmTriMesh_t *> &out) const {
	const axVec3 zero3(0.0f, 0.0f, 0.0f);
	const axVec2 zero2(0.0f, 0.0f);
	for (int m = 0; m < meshes.Num(); m++) {
		const iqmMesh_t &mesh = meshes[m];
		iqmTriMesh_t *tri = new iqmTriMesh_t;
		out.Append(tri);
		// GetText matches only an offset at which a string starts; for others it gives null, and
		// the name becomes empty.
		const char *name = GetText(mesh.name);
		tri->name = name ? name : "";
		const int numCorners = static_cast<int>(mesh.num_triangles) * 3;
		tri->positions.Resize(numCorners);
		tri->texCoords.Resize(numCorners);
		tri->normals.Resize(numCorners);
		tri->indexes.Resize(numCorners);
		for (uint32_t t = 0; t < mesh.num_triangles; t++) {
			const iqmTriangle_t &triangle = triangles[static_cast<int>(mesh.first_triangle + t)];
			int corner[3];
			for (int k = 0; k < 3; k++) {
				const uint32_t v = triangle.vertex[k];
				// The three attribute lists grow in step, so the index of the new position serves
				// for all of them.
				corner[k] = tri->positions.Append(ElementOr(positions, v, zero3));
				tri->texCoords.Append(ElementOr(texCoords, v, zero2));
				tri->normals.Append(ElementOr(normals, v, zero3));
			}
			// The first triangle gives 0, 2, 1 and the second 3, 5, 4.
			tri->indexes.Append(corner[0]);
			tri->indexes.Append(corner[2]);
			tri->indexes.Append(corner[1]);
		}
	}
	return true;
}

bool R_ExtractIQMToOBJ(const axIqmModel &iqm, axObjModel &obj) {
	axList<iqmTriMesh_t *> meshes;
	iqm.BuildMeshes(meshes);
	for (int i = 0; i < meshes.Num(); i++) {
		axObjObject *object = new axObjObject;
		object->material = meshes[i]->name;
		object->vertexes = meshes[i]->positions;
		object->texcoords = meshes[i]->texCoords;
		object->normals = meshes[i]->normals;
		object->indexes = meshes[i]->indexes;
		obj.objects.Append(object);
		delete meshes[i];
	}
	return true;
}
