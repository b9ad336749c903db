#ifndef VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H
#define VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H

#include <string>

#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5MeshFile.h"
#include "tests/renderer/formats/FormatsTest.h"

// The conversion options of one call.
struct md5TestOptions_t {
	int flags = 0;
	const axVec3 *offset = nullptr;
	const axMat3 *rotation = nullptr;
	float scale = -1.0f;
};

// A fixture in every source format, converted as the drivers convert it.
class Md5ConvertTest : public FormatsTest {
protected:
	// The vorn figure's fixtures under models/vorn/.
	void AddFigureFixtures();
	// The mesh of "psk", "iqm", "iqm_v1", "gltf", "gltf_embedded", "glb" or
	// "smd" from its file under models/vorn/.
	bool ConvertMesh(const std::string &format, axMd5MeshFile &mesh, const md5TestOptions_t &options = {});
	// The mesh and the walk of "psa" (with the PSK), "iqm", "gltf", "glb" or
	// "smd" (walk.smd).
	bool Convert(const std::string &format, axMd5MeshFile &mesh, axMd5AnimFile &anim,
		const md5TestOptions_t &options = {});
	// Both, from the files at the paths given.
	bool ConvertFiles(const std::string &format, const std::string &meshPath, const std::string &animPath,
		axMd5MeshFile &mesh, axMd5AnimFile *anim, const md5TestOptions_t &options = {});
};

#endif
