// Loading the figure's files of a skeletal format and converting them to MD5 records.
#include "tests/support/SkeletalConversions.h"

#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"

// A branch stops at its first failing step, so a false result can come with mesh already filled.
// With a null anim no animation is converted. animPath is read for the psk, psa and smd names; the
// other formats take the animation from the mesh file itself.
bool ConvertSkeletalFiles(const std::string &format, const std::string &meshPath, const std::string &animPath,
	axMd5MeshFile &mesh, axMd5AnimFile *anim, const axSkeletalConvertOptions &o) {
	if (format == "psk" || format == "psa") {
		axPskModel psk;
		if (!psk.Load(meshPath.c_str()) || !R_LoadPSK(psk, mesh, o.flags, o.offset, o.rotation, o.scale)) {
			return false;
		}
		if (!anim) {
			return true;
		}
		// The animation's conversion takes both the loaded psk and the mesh record filled above,
		// so it has to follow the mesh.
		axPsaAnim psa;
		return psa.Load(animPath.c_str()) &&
			   PSA_ConvertMd5Anim(psa, psk, *anim, mesh, o.flags, o.offset, o.rotation, o.scale);
	}
	// Three characters are compared, so "iqm_v1" comes here along with "iqm".
	if (format.compare(0, 3, "iqm") == 0) {
		axIqmModel iqm;
		if (!iqm.Load(meshPath.c_str(), anim ? IQM_READ_ALL : IQM_READ_SKINNED) ||
			!IQM_ConvertMd5Mesh(iqm, mesh, o.flags, o.offset, o.rotation, o.scale)) {
			return false;
		}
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
	// A name not matched above ends here, so "gltf", "gltf_embedded" and "glb" share this path,
	// and an unknown name is tried as glTF too.
	axGltfModel gltf;
	if (!gltf.Load(meshPath.c_str(), GLTF_READ_ALL) ||
		!GLTF_ConvertMd5Mesh(gltf, mesh, o.flags, o.offset, o.rotation, o.scale)) {
		return false;
	}
	return !anim || GLTF_ConvertMd5AnimByName(gltf, *anim, mesh, "walk", o.flags, o.offset, o.rotation, o.scale);
}

std::string FigureMeshPath(const std::string &folder, const std::string &format) {
	if (format == "psk" || format == "psa") {
		return folder + "/figure.psk";
	}
	if (format == "iqm_v1") {
		return folder + "/figure_v1.iqm";
	}
	if (format == "gltf_embedded") {
		return folder + "/figure_embedded.gltf";
	}
	// For the remaining formats the name is also the extension: "glb" gives figure.glb.
	return folder + "/figure." + format;
}

std::string FigureAnimPath(const std::string &folder, const std::string &format) {
	// The IQM and glTF formats get the SMD path as well, which ConvertSkeletalFiles doesn't read
	// for them.
	return folder + (format == "psa" ? "/walk.psa" : "/walk.smd");
}
