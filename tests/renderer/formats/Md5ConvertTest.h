// Md5ConvertTest: the figure's fixtures converted as the drivers convert them.
#ifndef VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H
#define VORN3_TESTS_RENDERER_FORMATS_MD5CONVERTTEST_H

#include <string>
#include <vector>

#include "game/anim/MD5Anim.h"

#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

typedef axSkeletalConvertOptions md5TestOptions_t;

inline bool SameRotation(const axQuat &a, const axQuat &b) {
	return a.Compare(b, 1e-4f) || a.Compare(-b, 1e-4f);
}

// A frame's local poses as the engine's loader gives them.
inline std::vector<axSkeletalFigure::pose_t> LoadedFrame(const axMD5Anim &anim, int f) {
	const int numJoints = anim.NumJoints();
	std::vector<axJointQuat> local(numJoints);
	std::vector<int> index(numJoints);
	for (int j = 0; j < numJoints; j++) {
		index[j] = j;
	}
	axFrameBlend blend;
	anim.FrameToBlend(f + 1, blend);
	anim.BlendedPose(blend, local.data(), index.data(), numJoints);
	std::vector<axSkeletalFigure::pose_t> poses(numJoints);
	for (int j = 0; j < numJoints; j++) {
		poses[j] = {local[j].t, local[j].q};
	}
	return poses;
}

// The mesh record's joints and skinned vertexes are the figure's.
inline void ExpectFigureJoints(const axSkeletalFigure &figure, const axMd5MeshFile &mesh) {
	ASSERT_EQ(static_cast<int>(figure.joints.size()), mesh.joints.Num());
	for (int j = 0; j < mesh.joints.Num(); j++) {
		EXPECT_STREQ(figure.joints[j].name.c_str(), mesh.joints[j].name.Text());
		EXPECT_EQ(figure.joints[j].parent, mesh.joints[j].parent);
		EXPECT_TRUE(mesh.joints[j].origin.Compare(figure.joints[j].origin, 1e-4f)) << j;
		EXPECT_TRUE(SameRotation(mesh.joints[j].orientation, figure.joints[j].orientation)) << j;
	}
}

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
