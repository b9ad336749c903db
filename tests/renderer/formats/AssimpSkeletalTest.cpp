// The skeletal readers against assimp's importers (Debian's 5.2.5 reads glTF,
// GLB, IQM, SMD and MD5, not PSK) on the same fixtures.
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "framework/services/ModelManager.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/PskModel.h"
#include "renderer/models/Model.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/GameTree.h"
#include "tests/support/SkeletalConversions.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Reads one set of figure fixtures through assimp and through the game's own readers and compares
// what comes out. SetUp puts each fixture in two places: the test's file system, where the game's
// readers find it, and a temporary directory, from which assimp reads. Import turns a disk file
// into an assimpFigure_t by walking the scene's nodes with AddNode. The last test goes the other
// way: it converts the figure, writes the records and copies them to disk for assimp to read back.
struct assimpFigure_t {
	int faces = 0;
	// The limits start inside out, so the first vertex sets both. A scene without vertices leaves
	// them so and cannot match real bounds.
	axVec3 mins{1e30f, 1e30f, 1e30f};
	axVec3 maxs{-1e30f, -1e30f, -1e30f};
	std::set<std::string> bones;
	// Stays -1 when the scene holds no animation, which differs from an animation with 0 channels.
	int channels = -1;
};

// assimp turns IQM's and MD5's z-up (x, y, z) into (x, z, -y).
axVec3 Unturned(const aiVector3D &v, bool turned) {
	// The turn undone: (1, 2, 3) reaches assimp as (1, 3, -2), and (x, -z, y) of that is (1, 2, 3)
	// again.
	return turned ? axVec3(v.x, -v.z, v.y) : axVec3(v.x, v.y, v.z);
}

// Every mesh of the node and below, placed by the nodes' transforms.
void AddNode(const aiScene *scene, const aiNode *node, const aiMatrix4x4 &parent, bool turned, assimpFigure_t &out) {
	// The parent stands on the left because assimp's vectors are columns: a vertex is moved by its
	// own node first, then by the nodes above it.
	const aiMatrix4x4 transform = parent * node->mTransformation;
	for (unsigned int i = 0; i < node->mNumMeshes; i++) {
		const aiMesh *mesh = scene->mMeshes[node->mMeshes[i]];
		// A mesh that two nodes use is counted twice, as it is also placed twice.
		out.faces += static_cast<int>(mesh->mNumFaces);
		for (unsigned int v = 0; v < mesh->mNumVertices; v++) {
			const axVec3 p = Unturned(transform * mesh->mVertices[v], turned);
			for (int k = 0; k < 3; k++) {
				out.mins[k] = std::min(out.mins[k], p[k]);
				out.maxs[k] = std::max(out.maxs[k], p[k]);
			}
		}
		for (unsigned int b = 0; b < mesh->mNumBones; b++) {
			// Each mesh lists its own bones, so one joint can turn up in several; the set keeps
			// its name once.
			out.bones.insert(mesh->mBones[b]->mName.C_Str());
		}
	}
	for (unsigned int c = 0; c < node->mNumChildren; c++) {
		AddNode(scene, node->mChildren[c], transform, turned, out);
	}
}

assimpFigure_t Import(const std::string &path, bool turned) {
	assimpFigure_t out;
	// Triangulating makes assimp's face count comparable with the game's triangle count.
	const aiScene *scene = aiImportFile(path.c_str(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
	EXPECT_NE(nullptr, scene) << path << ": " << aiGetErrorString();
	// The expectation above only records the failure, so a null scene has to leave here, before it
	// is dereferenced.
	if (!scene) {
		return out;
	}
	AddNode(scene, scene->mRootNode, aiMatrix4x4(), turned, out);
	if (scene->mNumAnimations > 0) {
		out.channels = static_cast<int>(scene->mAnimations[0]->mNumChannels);
	}
	// The figure holds copies of the names and numbers, so nothing in it points into the freed
	// scene.
	aiReleaseImport(scene);
	return out;
}

class AssimpSkeletalTest : public ImportTest {
protected:
	void SetUp() override {
		ImportTest::SetUp();
		// Each test's own directory: ctest runs the cases of this fixture side by side.
		disk = MakeTempDirectory("assimp-skeletal") + "/";
		fixtures = SkeletalFixtures(figure);
		// The same bytes under a second name: assimp is given figure.md5mesh, the game
		// figure.md5meshs.
		fixtures["figure.md5mesh"] = fixtures.at("figure.md5meshs");
		for (const auto &file : fixtures) {
			files.AddFile("models/vorn/" + file.first, file.second);
			// Binary mode keeps the bytes as they are, and the temporary stream closes at the end
			// of the statement, so the file is complete before assimp opens it.
			std::ofstream(disk + file.first, std::ios::binary) << file.second;
		}
	}
	void TearDown() override {
		RemoveTree(disk);
		ImportTest::TearDown();
	}
	std::string disk;
	// The fixtures are written from this figure, so its joints and positions also serve as
	// expected values.
	const axSkeletalFigure figure = VornFigure();
	std::map<std::string, std::string> fixtures;
};

}

TEST_F(AssimpSkeletalTest, FacesBoundsBonesAndChannelsAgree) {
	const struct {
		const char *file;
		const char *ours;
		bool turned;
		// False where assimp gives no bones to count, as with IQM.
		bool bones;
		// A value of -1 leaves the channel count unchecked.
		int channels;
	} cases[] = {
		{"figure.gltf", "figure.gltf", false, true, 22},
		{"figure.glb", "figure.glb", false, true, 22},
		{"figure.smd", "figure.smd", false, true, 22},
		{"figure.iqm", "figure.iqm", true, false, -1},
		{"figure.md5mesh", "figure.md5meshs", true, true, -1},
	};
	for (const auto &c : cases) {
		const assimpFigure_t theirs = Import(disk + c.file, c.turned);
		const axRenderModel *model = renderModelManager->FindModel((std::string("models/vorn/") + c.ours).c_str());
		ASSERT_FALSE(model->IsDefaultModel()) << c.ours;
		EXPECT_EQ(theirs.faces, NumTris(model)) << c.file;
		axVec3 mins, maxs;
		ModelBounds(model, mins, maxs);
		EXPECT_TRUE(mins.Compare(theirs.mins, 1e-4f)) << c.file;
		EXPECT_TRUE(maxs.Compare(theirs.maxs, 1e-4f)) << c.file;
		if (c.bones) {
			// The set counts distinct names, so this holds only if every joint has a name of its
			// own and appears as a bone in some mesh.
			EXPECT_EQ(figure.joints.size(), theirs.bones.size()) << c.file;
		}
		if (c.channels >= 0) {
			EXPECT_EQ(c.channels, theirs.channels) << c.file;
		}
	}
}

// assimp 5.2.5 reads IQM geometry only and no PSK at all: their joints are
// compared with the figure's own values.
TEST_F(AssimpSkeletalTest, IqmAndPskJointsAreTheFiguresOwn) {
	const std::vector<axSkeletalFigure::pose_t> local = figure.LocalBind();
	for (int version : {1, 2}) {
		axIqmModel iqm;
		ASSERT_TRUE(iqm.Load(version == 1 ? "models/vorn/figure_v1.iqm" : "models/vorn/figure.iqm", IQM_READ_SKINNED));
		// The counts must agree before the loop, which uses the file's joint number to index the
		// figure's joints and local poses.
		ASSERT_EQ(static_cast<int>(figure.joints.size()), iqm.joints.Num());
		for (int j = 0; j < iqm.joints.Num(); j++) {
			const iqmJoint_t &joint = iqm.joints[j];
			EXPECT_EQ(figure.joints[j].name, iqm.GetText(joint.name));
			EXPECT_EQ(figure.joints[j].parent, joint.parent);
			const axQuat rotate(joint.rotate[0], joint.rotate[1], joint.rotate[2], joint.rotate[3]);
			// The file's rotation is expected to be the inverse of the figure's local one, while
			// the translation below is compared as it stands.
			EXPECT_TRUE(rotate.Compare(local[j].q.Inverse(), 1e-5f)) << version << " " << j;
			EXPECT_TRUE(axVec3(joint.translate[0], joint.translate[1], joint.translate[2]).Compare(local[j].t, 1e-4f));
		}
	}
	axPskModel psk;
	ASSERT_TRUE(psk.Load("models/vorn/figure.psk"));
	ASSERT_EQ(static_cast<int>(figure.joints.size()), psk.bones.Num());
	// Joint 0 is left out here; only the bone count above covers it.
	for (int j = 1; j < psk.bones.Num(); j++) {
		const pskBone_t &bone = psk.bones[j];
		EXPECT_EQ(figure.joints[j].name, bone.name);
		EXPECT_EQ(figure.joints[j].parent, bone.parentIndex);
		// Element 0 goes last, unlike the IQM rotation, whose four elements are passed in order.
		const axQuat q(bone.orientation[1], bone.orientation[2], bone.orientation[3], bone.orientation[0]);
		EXPECT_TRUE(q.Compare(local[j].q, 1e-5f)) << j;
	}
	const std::vector<axVec3> positions = figure.BindPositions(0);
	for (size_t i = 0; i < positions.size(); i++) {
		// Points are matched by index, so the file has to keep the figure's order as well as its
		// values.
		EXPECT_TRUE(psk.points[static_cast<int>(i)].Compare(positions[i], 1e-5f)) << i;
	}
}

// Each bone's offset matrix, inverted, is the bind pose of our converted
// joint of its name: the origin in its last column and the joint's axes in
// its columns, assimp's vectors being columns.
TEST_F(AssimpSkeletalTest, InvertedOffsetMatricesAreTheConvertedJoints) {
	for (const char *format : {"gltf", "glb", "smd"}) {
		SCOPED_TRACE(format);
		axMd5MeshFile mesh;
		ASSERT_TRUE(ConvertSkeletalFiles(format, FigureMeshPath("models/vorn", format), "", mesh, nullptr));
		axList<axMd5JointTransform> transforms;
		mesh.BuildJointTransforms(transforms);
		const aiScene *scene =
			aiImportFile((disk + "figure." + format).c_str(), aiProcess_LimitBoneWeights);
		ASSERT_NE(nullptr, scene) << aiGetErrorString();
		int bones = 0;
		for (unsigned int m = 0; m < scene->mNumMeshes; m++) {
			for (unsigned int b = 0; b < scene->mMeshes[m]->mNumBones; b++) {
				const aiBone *bone = scene->mMeshes[m]->mBones[b];
				int joint = -1;
				for (int j = 0; j < mesh.joints.Num(); j++) {
					// No match leaves -1, which the assertion below turns into a failure before
					// transforms is indexed.
					joint = mesh.joints[j].name == bone->mName.C_Str() ? j : joint;
				}
				ASSERT_GE(joint, 0) << bone->mName.C_Str();
				// A copy, because Inverse changes the matrix in place and the scene is const.
				aiMatrix4x4 bind = bone->mOffsetMatrix;
				bind.Inverse();
				const axMd5JointTransform &t = transforms[joint];
				EXPECT_TRUE(t.worldOrigin.Compare(axVec3(bind.a4, bind.b4, bind.c4), 1e-4f)) << joint;
				const axMat3 axes(axVec3(bind.a1, bind.b1, bind.c1), axVec3(bind.a2, bind.b2, bind.c2),
					axVec3(bind.a3, bind.b3, bind.c3));
				EXPECT_TRUE(t.worldAxis.Compare(axes, 1e-4f)) << joint;
				bones++;
			}
		}
		// Keeps a scene with few or no bones from passing unchecked. It is a lower bound: one
		// joint may lack a bone, and a joint used by several meshes is counted once for each.
		EXPECT_GE(bones, mesh.joints.Num() - 1);
		aiReleaseImport(scene);
	}
}

// The records written from every format as assimp reads the files back: a
// bone per joint, our triangles, our skinned bounds after assimp's turn of
// MD5's axes, and a channel per joint of the walk.
TEST_F(AssimpSkeletalTest, WrittenConversionsReadBackThroughAssimp) {
	for (const char *format : {"psa", "iqm", "gltf", "glb", "smd"}) {
		SCOPED_TRACE(format);
		axMd5MeshFile mesh;
		axMd5AnimFile anim;
		ASSERT_TRUE(ConvertSkeletalFiles(format, FigureMeshPath("models/vorn", format),
			FigureAnimPath("models/vorn", format), mesh, &anim));
		ASSERT_TRUE(mesh.Write("converted.md5mesh"));
		ASSERT_TRUE(anim.Write("converted.md5anim"));
		for (const char *name : {"converted.md5mesh", "converted.md5anim"}) {
			// Write leaves its output in the test's file system, so the bytes are copied to disk
			// for assimp. Each format reuses the two names and overwrites the previous pass.
			std::ofstream(disk + name, std::ios::binary) << files.files[name].bytes;
		}
		const assimpFigure_t theirs = Import(disk + "converted.md5mesh", true);
		int tris = 0;
		for (int m = 0; m < mesh.meshes.Num(); m++) {
			// Summed over the meshes because AddNode also adds up the faces of the whole scene.
			tris += mesh.meshes[m].tris.Num();
		}
		EXPECT_EQ(tris, theirs.faces);
		EXPECT_EQ(mesh.joints.Num(), static_cast<int>(theirs.bones.size()));
		axList<axMd5JointTransform> transforms;
		mesh.BuildJointTransforms(transforms);
		axBounds bounds;
		mesh.GetBounds(transforms, bounds);
		EXPECT_TRUE(bounds[0].Compare(theirs.mins, 1e-4f) && bounds[1].Compare(theirs.maxs, 1e-4f));
		// Only the channel count of this import is used. A failed import leaves it at -1, which no
		// joint count equals.
		EXPECT_EQ(anim.joints.Num(), Import(disk + "converted.md5anim", true).channels);
	}
}
