// Every animation of an IQM or glTF model converted to md5anims.
#include "framework/Common.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/Md5AnimFile.h"

namespace {

// Each animation converted into a new entry of the list, which a failed
// one leaves again after its warning; the count converted.
template <class Convert, class NameOf>
int ConvertAll(int numAnims, axList<axMd5AnimFile> &anims, Convert convert, NameOf nameOf) {
	int converted = 0;
	for (int i = 0; i < numAnims; i++) {
		anims.Append(axMd5AnimFile());
		if (convert(i, anims[anims.Num() - 1])) {
			converted++;
			continue;
		}
		anims.RemoveIndex(anims.Num() - 1);
		axLib::common->Warning("Animation '%s' convert fail", nameOf(i).Text());
	}
	return converted;
}

}

int R_ConvertAllIQMAnimsToMD5Anims(const axIqmModel &model, axList<axMd5AnimFile> &anims, const axMd5MeshFile &mesh,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	return ConvertAll(
		model.anims.Num(), anims,
		[&](int i, axMd5AnimFile &anim) {
			return IQM_ConvertMd5Anim(model, anim, mesh, static_cast<unsigned>(i), flags, offset, rotation, scale);
		},
		[&model](int i) {
			// An animation whose name the text table lacks goes by its index.
			axStr name;
			if (const char *text = model.GetAnimName(i)) {
				name = text;
			} else {
				axStr::Format(name, "%d", i);
			}
			return name;
		});
}

int R_ConvertAllGLTFAnimsToMD5Anims(const axGltfModel &model, axList<axMd5AnimFile> &anims,
	const axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	return ConvertAll(
		model.animations.Num(), anims,
		[&](int i, axMd5AnimFile &anim) {
			return GLTF_ConvertMd5Anim(model, anim, mesh, i, flags, offset, rotation, scale);
		},
		[&model](int i) { return model.animations[i].name; });
}
