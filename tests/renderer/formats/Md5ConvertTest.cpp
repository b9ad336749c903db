/*
 * Loads a skeletal model in PSK, IQM, SMD or glTF form and converts it to an MD5 mesh and, on
 * request, an MD5 walk. ConvertMesh and Convert turn a format name into file paths and both end in
 * ConvertFiles, where a null animation pointer means mesh only. The mesh is converted first
 * because each animation converter takes the finished mesh record as input. A failed load or
 * conversion gives false.
 */
#include "tests/renderer/formats/Md5ConvertTest.h"

#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"
#include "tests/support/SkeletalWriters.h"

void Md5ConvertTest::AddFigureFixtures() {
	for (const auto &file : SkeletalFixtures(VornFigure())) {
		files.AddFile("models/vorn/" + file.first, file.second);
	}
}

bool Md5ConvertTest::ConvertFiles(const std::string &format, const std::string &meshPath,
	const std::string &animPath, axMd5MeshFile &mesh, axMd5AnimFile *anim, const md5TestOptions_t &o) {
	if (format == "psk" || format == "psa") {
		axPskModel psk;
		if (!psk.Load(meshPath.c_str()) || !R_LoadPSK(psk, mesh, o.flags, o.offset, o.rotation, o.scale)) {
			return false;
		}
		if (!anim) {
			return true;
		}
		// The PSA converter takes the loaded PSK as well as the MD5 mesh, so psk has to stay alive
		// until here.
		axPsaAnim psa;
		return psa.Load(animPath.c_str()) &&
			   PSA_ConvertMd5Anim(psa, psk, *anim, mesh, o.flags, o.offset, o.rotation, o.scale);
	}
	// Matching the first three letters lets "iqm_v1" share this branch.
	if (format.compare(0, 3, "iqm") == 0) {
		axIqmModel iqm;
		// Animation data is read only when a walk is wanted.
		if (!iqm.Load(meshPath.c_str(), anim ? IQM_READ_ALL : IQM_READ_SKINNED) ||
			!IQM_ConvertMd5Mesh(iqm, mesh, o.flags, o.offset, o.rotation, o.scale)) {
			return false;
		}
		// The walk is looked up by name in the model file already loaded, so animPath plays no
		// part; the same holds for glTF below.
		return !anim || IQM_ConvertMd5AnimByName(iqm, *anim, mesh, "walk", o.flags, o.offset, o.rotation, o.scale);
	}
	if (format == "smd") {
		axSmdModel smd;
		if (!smd.Load(meshPath.c_str()) || !R_ConvertSMDToMD5Mesh(smd, mesh, o.flags, o.offset, o.rotation, o.scale)) {
			return false;
		}
		if (!anim) {
			return true;
		}
		axSmdModel walk;
		return walk.Load(animPath.c_str()) &&
			   SMD_ConvertMd5Anim(walk, *anim, mesh, o.flags, o.offset, o.rotation, o.scale);
	}
	// Any other name ends up here, which covers "gltf", "gltf_embedded" and "glb".
	axGltfModel gltf;
	if (!gltf.Load(meshPath.c_str(), GLTF_READ_ALL) ||
		!GLTF_ConvertMd5Mesh(gltf, mesh, o.flags, o.offset, o.rotation, o.scale)) {
		return false;
	}
	return !anim || GLTF_ConvertMd5AnimByName(gltf, *anim, mesh, "walk", o.flags, o.offset, o.rotation, o.scale);
}

namespace {

std::string MeshPath(const std::string &format) {
	if (format == "psk" || format == "psa") {
		return "models/vorn/figure.psk";
	}
	if (format == "iqm_v1") {
		return "models/vorn/figure_v1.iqm";
	}
	if (format == "gltf_embedded") {
		return "models/vorn/figure_embedded.gltf";
	}
	return "models/vorn/figure." + format;
}

}

bool Md5ConvertTest::ConvertMesh(const std::string &format, axMd5MeshFile &mesh, const md5TestOptions_t &options) {
	return ConvertFiles(format, MeshPath(format), "", mesh, nullptr, options);
}

bool Md5ConvertTest::Convert(const std::string &format, axMd5MeshFile &mesh, axMd5AnimFile &anim,
	const md5TestOptions_t &options) {
	// Only the PSA and SMD branches read this path.
	const std::string animPath = format == "psa" ? "models/vorn/walk.psa" : "models/vorn/walk.smd";
	return ConvertFiles(format, MeshPath(format), animPath, mesh, &anim, options);
}
