// Every format's mesh and walk of the figure converted back to the figure itself.
#include <string>
#include <vector>

#include "renderer/formats/Md5JointTransform.h"
#include "tests/renderer/formats/Md5ConvertTest.h"
#include "tests/support/SkeletalFigure.h"

namespace {

// The fixtures are added in SetUp because GoogleTest makes a new fixture object for each test, so
// files one test writes are not there for the next.
class Md5ConvertFigureTest : public Md5ConvertTest {
protected:
	void SetUp() override { AddFixtures(VornFigure()); }
};

// These names select both the converter and the file. "psa" is missing here because it names a
// walk: the animation list uses it to convert the PSK mesh together with the PSA.
const char *const meshFormats[] = {"psk", "iqm", "iqm_v1", "gltf", "gltf_embedded", "glb", "smd"};
const char *const animFormats[] = {"psa", "iqm", "gltf", "glb", "smd"};

}

TEST_F(Md5ConvertFigureTest, EveryFormatsMeshGivesBackTheFigure) {
	const axSkeletalFigure figure = VornFigure();
	for (const char *format : meshFormats) {
		SCOPED_TRACE(format);
		axMd5MeshFile mesh;
		ASSERT_TRUE(ConvertMesh(format, mesh));
		ExpectFigureJoints(figure, mesh);
		axList<axMd5JointTransform> transforms;
		mesh.BuildJointTransforms(transforms);
		ASSERT_EQ(static_cast<int>(figure.meshes.size()), mesh.meshes.Num());
		for (int m = 0; m < mesh.meshes.Num(); m++) {
			const axSkeletalFigure::mesh_t &twin = figure.meshes[m];
			const axMd5Mesh &converted = mesh.meshes[m];
			EXPECT_STREQ(twin.shader.c_str(), converted.shader.Text());
			const std::vector<axVec3> bind = figure.BindPositions(m);
			// Vertexes are numbered by first use, which each writer's order
			// decides: they are compared corner by corner. SMD shares the box
			// corners that differ only in their normals.
			if (std::string(format) == "smd") {
				EXPECT_LT(converted.verts.Num(), static_cast<int>(twin.verts.size()));
			} else {
				EXPECT_EQ(static_cast<int>(twin.verts.size()), converted.verts.Num());
			}
			// The figure keeps its triangles as one flat index list, three entries each, so 12
			// triangles are 36 entries. Corner k of triangle t is entry 3 * t + k, which means a
			// converter must keep triangle and corner order.
			ASSERT_EQ(static_cast<int>(twin.tris.size()), 3 * converted.tris.Num());
			for (int t = 0; t < converted.tris.Num(); t++) {
				for (int k = 0; k < 3; k++) {
					const axSkeletalFigure::vert_t &a = twin.verts[twin.tris[3 * t + k]];
					const axMd5Vert &b = converted.verts[converted.tris[t].indexes[k]];
					EXPECT_EQ(static_cast<int>(a.weights.size()), b.numWeights) << m << " " << t;
					// The skinned point is compared rather than the weights themselves, so the
					// order of a vertex's weights does not matter, only their number and the place
					// they give.
					EXPECT_TRUE(R_Md5SkinnedPosition(converted, b, transforms).Compare(bind[twin.tris[3 * t + k]], 1e-4f))
						<< m << " " << t << " " << k;
					EXPECT_TRUE(b.st.Compare(a.st, 1e-6f)) << m << " " << t << " " << k;
				}
			}
		}
	}
}

TEST_F(Md5ConvertFigureTest, EveryFormatsWalkWrittenAndReadBackPosesTheFiguresWalk) {
	const axSkeletalFigure figure = VornFigure();
	for (const char *format : animFormats) {
		SCOPED_TRACE(format);
		axMd5MeshFile mesh;
		axMd5AnimFile converted;
		ASSERT_TRUE(Convert(format, mesh, converted));
		// The walk goes through the text file and the engine's own loader, so the check covers the
		// writer and the loader as well as the converter.
		const std::string path = std::string("models/vorn/") + format + "/walk.md5anim";
		ASSERT_TRUE(converted.Write(path.c_str()));
		axMD5Anim anim;
		ASSERT_TRUE(anim.LoadAnim(path.c_str()));
		EXPECT_EQ(figure.frameRate, anim.FrameRate());
		// IQM frames hold 16 bits a channel: a 64-unit stride is kept to 5e-4.
		const float tolerance = std::string(format) == "iqm" ? 1e-3f : 1e-4f;
		ASSERT_EQ(static_cast<int>(figure.frames.size()), anim.NumFrames());
		for (int f = 0; f < anim.NumFrames(); f++) {
			const std::vector<axSkeletalFigure::joint_t> twin = figure.Posed(figure.frames[f]);
			// Both sides pass through figure.Posed with the same skeleton, so a difference can
			// come only from the frame's local poses.
			const std::vector<axSkeletalFigure::joint_t> posed = figure.Posed(LoadedFrame(anim, f));
			for (size_t j = 0; j < twin.size(); j++) {
				EXPECT_TRUE(posed[j].origin.Compare(twin[j].origin, tolerance)) << f << " " << j;
				EXPECT_TRUE(SameRotation(posed[j].orientation, twin[j].orientation)) << f << " " << j;
			}
			axVec3 mins, maxs;
			figure.FrameBounds(f, mins, maxs);
			// The bounds are those the conversion itself stored, not those read back from the
			// written file.
			EXPECT_TRUE(converted.bounds[f][0].Compare(mins, 1e-3f) && converted.bounds[f][1].Compare(maxs, 1e-3f)) << f;
		}
	}
}
