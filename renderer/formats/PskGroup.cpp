#include "renderer/formats/PskModel.h"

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
