// Converting the test figure's files of each skeletal format to MD5 records.
#ifndef VORN3_TESTS_SUPPORT_SKELETALCONVERSIONS_H
#define VORN3_TESTS_SUPPORT_SKELETALCONVERSIONS_H

#include <string>

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5MeshFile.h"

// The conversion options of one call.
struct axSkeletalConvertOptions {
	int flags = 0;
	const axVec3 *offset = nullptr;
	const axMat3 *rotation = nullptr;
	float scale = -1.0f;
};

// Loads the source files of a format ("psk" or "psa" for the PSK and PSA
// pair, "iqm" and "iqm_v1", "gltf", "gltf_embedded", "glb", "smd" with an SMD
// animation) and converts them to the records; with an anim record, the
// animation "walk" (the PSA's first, the SMD animation file's frames) too.
bool ConvertSkeletalFiles(const std::string &format, const std::string &meshPath, const std::string &animPath,
	axMd5MeshFile &mesh, axMd5AnimFile *anim, const axSkeletalConvertOptions &options = {});
// The fixture of the format in the folder, as SkeletalFixtures names them.
std::string FigureMeshPath(const std::string &folder, const std::string &format);
std::string FigureAnimPath(const std::string &folder, const std::string &format);

#endif
