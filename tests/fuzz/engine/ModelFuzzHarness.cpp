// Model files loaded and skeletal files converted, one input each.
#include "tests/fuzz/engine/ModelFuzzHarness.h"

#include "lib/core/Exception.h"
#include "framework/services/ModelManager.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/Md5V6.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"
#include "renderer/models/Model.h"

namespace {

// At most this many animations of a file are converted, so that an input
// naming thousands stays quick.
const int MAX_FUZZ_ANIMS = 4;

// The skeletal file read again into its records and, when it loads,
// converted to an md5mesh and its animations, as the converters would.
void ConvertSkeletal(const std::string &extension, const char *name) {
	axMd5MeshFile mesh;
	axMd5AnimFile anim;
	if (extension == "md5meshv6") {
		axMd5MeshV6 v6;
		if (v6.Parse(name)) {
			R_ConvertMd5MeshV6(v6, mesh, 0, nullptr, nullptr, -1.0f);
		}
	} else if (extension == "md5animv6") {
		// Against a mesh of one joint per channel's joint name.
		axMd5AnimV6 v6;
		if (v6.Parse(name)) {
			axMd5MeshV6 bones;
			for (int i = 0; i < v6.channels.Num() && i < MAX_FUZZ_ANIMS; i++) {
				axMd5V6Bone bone;
				bone.name = v6.channels[i].joint;
				bones.bones.Append(bone);
			}
			if (R_ConvertMd5MeshV6(bones, mesh, 0, nullptr, nullptr, -1.0f)) {
				R_ConvertMd5AnimV6(v6, bones, anim, mesh, 0, nullptr, nullptr, -1.0f);
			}
		}
	} else if (extension == "psk") {
		axPskModel psk;
		if (psk.Load(name)) {
			R_LoadPSK(psk, mesh, 0, nullptr, nullptr, -1.0f);
		}
	} else if (extension == "psa") {
		// Against a skeleton of the PSA's own bones.
		axPsaAnim psa;
		axPskModel psk;
		if (psa.Load(name)) {
			psk.bones = psa.bones;
			if (R_LoadPSK(psk, mesh, 0, nullptr, nullptr, -1.0f)) {
				PSA_ConvertMd5Anim(psa, psk, anim, mesh, 0, nullptr, nullptr, -1.0f);
			}
		}
	} else if (extension == "iqm") {
		axIqmModel iqm;
		if (iqm.Load(name, IQM_READ_ALL) && IQM_ConvertMd5Mesh(iqm, mesh, 0, nullptr, nullptr, -1.0f)) {
			for (int i = 0; i < iqm.NumAnims() && i < MAX_FUZZ_ANIMS; i++) {
				IQM_ConvertMd5Anim(iqm, anim, mesh, static_cast<unsigned>(i), 0, nullptr, nullptr, -1.0f);
			}
		}
	} else if (extension == "smd") {
		axSmdModel smd;
		if (smd.Load(name) && R_ConvertSMDToMD5Mesh(smd, mesh, 0, nullptr, nullptr, -1.0f)) {
			SMD_ConvertMd5Anim(smd, anim, mesh, 0, nullptr, nullptr, -1.0f);
		}
	} else if (extension == "gltf" || extension == "glb") {
		axGltfModel gltf;
		if (gltf.Load(name, GLTF_READ_ALL) && GLTF_ConvertMd5Mesh(gltf, mesh, 0, nullptr, nullptr, -1.0f)) {
			for (int i = 0; i < gltf.NumAnimations() && i < MAX_FUZZ_ANIMS; i++) {
				GLTF_ConvertMd5Anim(gltf, anim, mesh, i, 0, nullptr, nullptr, -1.0f);
			}
		}
	}
}

}  // namespace

void axModelFuzzHarness::LoadModel(const char *extension, const std::string &bytes) {
	const std::string name = std::string("models/fuzz.") + extension;
	files.AddFile(name, bytes);
	try {
		ConvertSkeletal(extension, name.c_str());
	} catch (const axException &) {
		// A text the lexer refused.
	}
	const std::string kind = extension;
	if (kind == "psa" || kind == "md5meshv6" || kind == "md5animv6") {
		return;
	}
	if (std::string(extension) == "md5anim") {
		axMd5AnimFile anim;
		anim.Parse(name.c_str());
		return;
	}
	axRenderModel *model = renderModelManager->AllocModel();
	try {
		model->InitFromFile(name.c_str());
	} catch (const axException &) {
		// A refused file: the model is the default box.
	}
	model->List();
	renderModelManager->FreeModel(model);
	files.files.erase("models/fuzz.tga");
}
