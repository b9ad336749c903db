#ifndef VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H
#define VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H

#include <string>

#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

typedef axSkeletalConvertOptions md5TestOptions_t;

// A figure's fixtures under models/vorn/, converted as the drivers convert them.
class Md5ConvertTest : public FormatsTest {
protected:
	void AddFixtures(const axSkeletalFigure &figure) {
		for (const auto &file : SkeletalFixtures(figure)) {
			files.AddFile("models/vorn/" + file.first, file.second);
		}
	}
	// The mesh of "psk", "iqm", "iqm_v1", "gltf", "gltf_embedded", "glb" or "smd".
	bool ConvertMesh(const std::string &format, axMd5MeshFile &mesh, const md5TestOptions_t &options = {}) {
		return ConvertSkeletalFiles(format, FigureMeshPath("models/vorn", format), "", mesh, nullptr, options);
	}
	// The mesh and the walk of "psa" (with the PSK), "iqm", "gltf", "glb" or "smd".
	bool Convert(const std::string &format, axMd5MeshFile &mesh, axMd5AnimFile &anim,
		const md5TestOptions_t &options = {}) {
		return ConvertSkeletalFiles(format, FigureMeshPath("models/vorn", format),
			FigureAnimPath("models/vorn", format), mesh, &anim, options);
	}
};

#endif
