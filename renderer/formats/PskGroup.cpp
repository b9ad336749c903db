// A PSK model's faces grouped by material, and its export to OBJ.
#include "renderer/formats/PskModel.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/ObjModel.h"

// Sorts a loaded model's faces into one list per material name and turns those groups into OBJ
// objects. The two output lists run in parallel: a name and its face list share an index.
// Materials that share a name fall into one group, and the lists hold pointers into the model's
// faces, so they are valid only while that list is unchanged. The material index is used unchecked
// here, which relies on the check made on loading.
int axPskModel::GroupFacesByMaterial(axList<axList<const pskFace_t *>> &faceLists, axList<axStr> &materialNames) const {
	faceLists.Clear();
	materialNames.Clear();
	for (int i = 0; i < faces.Num(); i++) {
		const char *name = materials[faces[i].materialIndex].name;
		int group = materialNames.FindIndex(name);
		if (group < 0) {
			group = materialNames.Append(name);
			faceLists.Append(axList<const pskFace_t *>(16));
		}
		axList<const pskFace_t *> &list = faceLists[group];
		axGrowForAppend(list, 1024);
		list.Append(&faces[i]);
	}
	return materialNames.Num();
}

bool R_ExtractPSKToOBJ(const axPskModel &psk, axObjModel &obj, int separateCorners) {
	axList<axList<const pskFace_t *>> groups;
	axList<axStr> names;
	psk.GroupFacesByMaterial(groups, names);
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	// A wedge's vertex in the object, when corners are shared.
	axList<int> vertexOfWedge;
	for (int g = 0; g < groups.Num(); g++) {
		axObjObject *object = new axObjObject;
		obj.objects.Append(object);
		object->material = names[g];
		// Started afresh for each group, because vertex numbers count from 0 within each object.
		// With separate corners the list stays empty and is never indexed.
		vertexOfWedge.SetNum(separateCorners ? 0 : psk.wedges.Num());
		for (int w = 0; w < vertexOfWedge.Num(); w++) {
			vertexOfWedge[w] = -1;
		}
		for (int f = 0; f < groups[g].Num(); f++) {
			int corner[3];
			for (int k = 0; k < 3; k++) {
				const int w = static_cast<int>(groups[g][f]->wedgeIndex[k]);
				if (!separateCorners && vertexOfWedge[w] >= 0) {
					corner[k] = vertexOfWedge[w];
					continue;
				}
				const pskWedge_t &wedge = psk.wedges[w];
				const int point = static_cast<int>(wedge.pointIndex);
				corner[k] = object->vertexes.Num();
				R_ImportAppend(object->vertexes, psk.points[point]);
				R_ImportAppend(object->texcoords, axVec2(wedge.u, wedge.v));
				// Normals are stored per point and may be fewer than the points; a point without
				// one gets a zero vector.
				R_ImportAppend(object->normals, point < psk.normals.Num() ? psk.normals[point] : zero);
				if (!separateCorners) {
					vertexOfWedge[w] = corner[k];
				}
			}
			// The last two corners change places, which reverses the winding: corners 5, 6, 7 are
			// written as 5, 7, 6.
			for (int k : {0, 2, 1}) {
				R_ImportAppend(object->indexes, corner[k]);
			}
		}
	}
	return true;
}
