// MD5 models: joints, bind pose bounds, skinning, the skeleton drawing and bad files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/Common.h"
#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "lib/math/JointTransform.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderCVars.h"
#include "tests/support/NullRenderWorld.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelMD5.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"
#include "tests/support/Md5MeshWriter.h"

namespace {

// A posed joint in model space: the quaternion's vector part and a translation.
struct posedJoint_t {
	// The fourth component is not stored. SetUp rebuilds it as w = sqrt(|1 - (x² + y² + z²)|),
	// which gives a unit quaternion only while the vector part is no longer than 1. For joint 0
	// the squares add up to 0.14, so w = sqrt(0.86), about 0.927.
	float q[3];
	float t[3];
};

// SetUp turns these numbers into the entity's matrices, and PythonPosed passes the same raw
// numbers to the script. Both sides of the comparison therefore follow any change made here.
const posedJoint_t pose[3] = {
	{{0.1f, -0.2f, 0.3f}, {1.0f, 2.0f, -3.0f}},
	{{-0.4f, 0.1f, 0.2f}, {0.5f, -1.5f, 9.0f}},
	{{0.3f, 0.6f, -0.1f}, {-2.0f, 1.0f, 12.0f}},
};

// Loads a sample MD5 model through the real manager and poses it with three joint matrices. The
// expected vertex positions come from a separate Python skinning of the same description, so the
// C++ skinning is never compared with itself.
class ModelMD5Test : public ModelTest {
protected:
	void SetUp() override {
		ModelTest::SetUp();
		desc = SampleMd5();
		files.AddFile("models/guy.md5mesh", WriteMd5Mesh(desc));
		// The unchecked cast relies on the manager creating this class for the md5mesh extension,
		// which it does even when the file fails to load.
		model = static_cast<axRenderModelMD5 *>(renderModelManager->FindModel("models/guy.md5mesh"));
		// The block comes from the aligned heap, so TearDown has to return it with
		// Mem_FreeAligned. The entity only borrows the pointer.
		joints = static_cast<axJointMat *>(Mem_AllocAligned(3 * static_cast<int>(sizeof(axJointMat))));
		for (int i = 0; i < 3; i++) {
			const axQuat q(pose[i].q[0], pose[i].q[1], pose[i].q[2],
				std::sqrt(std::fabs(1.0f - (pose[i].q[0] * pose[i].q[0] + pose[i].q[1] * pose[i].q[1] +
												pose[i].q[2] * pose[i].q[2]))));
			joints[i].SetRotation(q.ToMat3());
			joints[i].SetTranslation(axVec3(pose[i].t[0], pose[i].t[1], pose[i].t[2]));
		}
		// Zeroing first matters for the fields not set below. Shader parameter 7 stays 0, and the
		// skinning test expects unscaled positions with it.
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.axis.Identity();
		entity.numJoints = 3;
		entity.joints = joints;
	}
	void TearDown() override {
		Mem_FreeAligned(joints);
		ModelTest::TearDown();
	}

	// Positions of every vertex of the mesh skinned by the Python script.
	std::vector<axVec3> PythonSkin(int meshIndex, const float (*jointValues)[6]) {
		// mkstemp replaces the X characters in place, so the path must be a writable array.
		// Afterwards it holds the real name, used for both the shell command and the unlink.
		char path[] = "/tmp/md5skinXXXXXX";
		const int fd = mkstemp(path);
		std::string input;
		char line[256];
		for (int i = 0; i < 3; i++) {
			// Nine significant digits are enough to bring a float back exactly, so the script
			// starts from the same values as the C++ side.
			std::snprintf(line, sizeof(line), "joint %.9g %.9g %.9g %.9g %.9g %.9g\n", jointValues[i][0],
				jointValues[i][1], jointValues[i][2], jointValues[i][3], jointValues[i][4], jointValues[i][5]);
			input += line;
		}
		const axMd5Desc::mesh_t &mesh = desc.meshes[meshIndex];
		// Each vertex names its weights by first index and count, so the weight lines below must
		// be sent in the mesh's own order.
		for (const axMd5Desc::vert_t &v : mesh.verts) {
			input += "vert " + std::to_string(v.firstWeight) + " " + std::to_string(v.numWeights) + "\n";
		}
		for (const axMd5Desc::weight_t &w : mesh.weights) {
			std::snprintf(line, sizeof(line), "weight %d %.9g %.9g %.9g %.9g\n", w.joint, w.bias, w.pos[0], w.pos[1],
				w.pos[2]);
			input += line;
		}
		// The whole input has to be in the file before popen, because the script reads it through
		// a shell redirection.
		EXPECT_EQ(static_cast<ssize_t>(input.size()), write(fd, input.data(), input.size()));
		close(fd);
		const std::string command = std::string("python3 ") + VORN3_MD5_SKIN_SCRIPT + " < " + path;
		FILE *pipe = popen(command.c_str(), "r");
		std::vector<axVec3> positions;
		axVec3 p;
		// Reading stops at the first line that doesn't hold three numbers. If popen failed the
		// list stays empty, and the check after the loop reports -1; a script or shell that exits
		// with an error shows up there as a nonzero status.
		while (pipe && std::fscanf(pipe, "%f %f %f", &p.x, &p.y, &p.z) == 3) {
			positions.push_back(p);
		}
		EXPECT_EQ(0, pipe ? pclose(pipe) : -1) << "python3 is needed";
		unlink(path);
		return positions;
	}

	// Lays out each row as PythonSkin expects it: the quaternion's vector part in columns 0 to 2
	// and the translation in 3 to 5.
	std::vector<axVec3> PythonPosed(int meshIndex) {
		float values[3][6];
		for (int i = 0; i < 3; i++) {
			for (int k = 0; k < 3; k++) {
				values[i][k] = pose[i].q[k];
				values[i][3 + k] = pose[i].t[k];
			}
		}
		return PythonSkin(meshIndex, values);
	}

	// Stays alive after the file is written because PythonSkin takes the vertices and weights from
	// it. It must keep describing the file that was loaded.
	axMd5Desc desc;
	axRenderModelMD5 *model = nullptr;
	axJointMat *joints = nullptr;
	renderEntity_t entity;
};

TEST_F(ModelMD5Test, JointsAndTheParentRelativeDefaultPose) {
	ASSERT_FALSE(model->IsDefaultModel());
	EXPECT_EQ(3, model->NumJoints());
	// The lookup ignores case, since the joint's own name is "Head". An unknown name gives -1, and
	// GetJointName answers an index outside 0 to 2 with a fixed string instead of failing.
	EXPECT_EQ(2, model->GetJointHandle("HEAD"));
	EXPECT_EQ(-1, model->GetJointHandle("tail"));
	EXPECT_STREQ("Body", model->GetJointName(1));
	EXPECT_STREQ("<invalid joint>", model->GetJointName(-1));
	EXPECT_STREQ("<invalid joint>", model->GetJointName(3));
	const axMD5Joint *list = model->GetJoints();
	EXPECT_EQ(nullptr, list[0].parent);
	EXPECT_EQ(&list[1], list[2].parent);
	// Each entry is relative to its parent, not to the model. Joint 2 has z and w both at 0.7071,
	// the sine and cosine of 45 degrees, which is a quarter turn about z.
	const axJointQuat *bind = model->GetDefaultPose();
	EXPECT_EQ(axVec3(0, 0, 10), bind[1].t);
	EXPECT_NEAR(5.0f, bind[2].t.z, 1e-6f);
	EXPECT_NEAR(0.0f, bind[2].t.x, 1e-6f);
	EXPECT_NEAR(0.70710678f, bind[2].q.z, 1e-6f);
	EXPECT_NEAR(0.70710678f, bind[2].q.w, 1e-6f);
	EXPECT_EQ(2, model->NumMeshes());
	EXPECT_EQ(3, model->Mesh(1)->NumVerts());
	EXPECT_EQ(6, model->Mesh(1)->NumWeights());
}

TEST_F(ModelMD5Test, BindPoseBoundsHoldTheFileSkinnedPositions) {
	float bindValues[3][6];
	for (int i = 0; i < 3; i++) {
		for (int k = 0; k < 3; k++) {
			bindValues[i][k] = desc.joints[i].quat[k];
			bindValues[i][3 + k] = desc.joints[i].pos[k];
		}
	}
	axBounds expected;
	// AddPoint only grows the box, so it has to start empty. Both meshes go into the same box
	// because the model reports a single one for all its surfaces.
	expected.Clear();
	for (int m = 0; m < 2; m++) {
		for (const axVec3 &p : PythonSkin(m, bindValues)) {
			expected.AddPoint(p);
		}
	}
	const axBounds bounds = model->Bounds(nullptr);
	for (int k = 0; k < 3; k++) {
		EXPECT_NEAR(expected[0][k], bounds[0][k], 1e-4f);
		EXPECT_NEAR(expected[1][k], bounds[1][k], 1e-4f);
	}
}

TEST_F(ModelMD5Test, SkinnedSnapshotMatchesAnIndependentSkinningAndIsReused) {
	// The counters are global, so they are zeroed to measure one call alone: one model, two
	// surfaces, and 6 + 3 = 9 indexes for the three triangles of both meshes.
	std::memset(&frameCounters, 0, sizeof(frameCounters));
	axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
	EXPECT_EQ(1, frameCounters.md5Generated);
	EXPECT_EQ(2, frameCounters.deformedSurfaces);
	EXPECT_EQ(9, frameCounters.deformedIndexes);
	ASSERT_NE(nullptr, snapshot);
	EXPECT_STREQ("_MD5_Snapshot_", snapshot->Name());
	ASSERT_EQ(2, snapshot->NumSurfaces());
	const srfTriangles_t *geometry[2];
	for (int m = 0; m < 2; m++) {
		const modelSurface_t *surf = snapshot->Surface(m);
		EXPECT_EQ(m, surf->surfaceNum);
		EXPECT_EQ(model->Mesh(m)->Material(), surf->material);
		geometry[m] = surf->geometry;
		EXPECT_TRUE(geometry[m]->deformedSurface);
		const std::vector<axVec3> expected = PythonPosed(m);
		ASSERT_EQ(static_cast<size_t>(model->Mesh(m)->NumVerts()), expected.size());
		for (size_t i = 0; i < expected.size(); i++) {
			for (int k = 0; k < 3; k++) {
				EXPECT_NEAR(expected[i][k], geometry[m]->verts[i].xyz[k], 1e-4f) << m << " " << i;
			}
		}
	}
	// Handing the snapshot back makes the model refill it. Both the object and its triangle
	// surfaces stay the same, which is why the geometry pointers taken above can still be read
	// below.
	axRenderModel *again = model->InstantiateDynamicModel(&entity, nullptr, snapshot);
	EXPECT_EQ(snapshot, again);
	EXPECT_EQ(geometry[0], again->Surface(0)->geometry);
	EXPECT_EQ(geometry[1], again->Surface(1)->geometry);

	// Shader parameter 7 scales about the entity's origin.
	entity.shaderParms[7] = 2.0f;
	// This must be a copy, not a reference: the next call writes the scaled positions over these
	// very vertices.
	const axVec3 plain = geometry[1]->verts[2].xyz;
	model->InstantiateDynamicModel(&entity, nullptr, again);
	EXPECT_NEAR(plain.x * 2.0f, geometry[1]->verts[2].xyz.x, 1e-4f);
	EXPECT_NEAR(plain.z * 2.0f, geometry[1]->verts[2].xyz.z, 1e-4f);
	delete again;
}

TEST_F(ModelMD5Test, MissingOrMismatchedJointsGiveNothing) {
	renderEntity_t without = entity;
	without.joints = nullptr;
	EXPECT_EQ(nullptr, model->InstantiateDynamicModel(&without, nullptr, nullptr));
	EXPECT_NE(std::string::npos, common->printed.find("NULL joints on renderEntity for 'models/guy.md5mesh'"));
	renderEntity_t fewer = entity;
	fewer.numJoints = 2;
	// This snapshot is made with the valid entity, to show that a joint count of 2 against the
	// model's 3 is refused even when there is a cached model to reuse.
	axRenderModel *cached = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
	EXPECT_EQ(nullptr, model->InstantiateDynamicModel(&fewer, nullptr, cached));
	EXPECT_NE(std::string::npos, common->printed.find("different number of joints than model"));
	// Refused again every frame it is in view, each is said only once.
	const std::string said = common->printed;
	EXPECT_EQ(nullptr, model->InstantiateDynamicModel(&without, nullptr, nullptr));
	EXPECT_EQ(nullptr, model->InstantiateDynamicModel(&fewer, nullptr, nullptr));
	EXPECT_EQ(said, common->printed);
}

// Keeps what the skeleton drawing sends to the session's world.
class RecordingWorld : public axNullRenderWorld {
public:
	// Only the colour is kept, which is enough to tell joint axes from parent lines and to count
	// them.
	void DebugLine(const axVec4 &color, const axVec3 &, const axVec3 &, int, bool) override { lines.push_back(color); }
	void DebugBounds(const axVec4 &, const axBounds &, const axVec3 &, int) override { bounds++; }
	void DebugText(const char *text, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {
		texts.push_back(text);
	}
	std::vector<axVec4> lines;
	int bounds = 0;
	std::vector<std::string> texts;
};

TEST_F(ModelMD5Test, TheSkeletonIsDrawnThroughTheSessionWorld) {
	RecordingWorld world;
	// The session points at a local object, so the pointer is cleared again before the test ends.
	quietSession.rw = &world;
	viewDef_t view;
	std::memset(static_cast<void *>(&view), 0, sizeof(view));
	view.renderView.viewId = 1;
	view.renderView.viewAxis.Identity();
	view.renderView.viewOrigin = axVec3(1000, 0, 0);
	entity.bounds = axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10));
	cvarSystem->SetCVarInteger("r_showSkel", 1);
	axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, &view, nullptr);
	EXPECT_EQ(2, snapshot->NumSurfaces());
	// Three axes per joint and a line to each parent; no names from afar.
	ASSERT_EQ(11u, world.lines.size());
	// The total is 3 * 3 + 2 = 11, as joint 0 has no parent. The two white lines are the links to
	// parents, and blue appears once per joint as one of its axes.
	EXPECT_EQ(2, std::count(world.lines.begin(), world.lines.end(), axVec4(1, 1, 1, 1)));
	EXPECT_EQ(3, std::count(world.lines.begin(), world.lines.end(), axVec4(0, 0, 1, 1)));
	EXPECT_EQ(1, world.bounds);
	EXPECT_TRUE(world.texts.empty());

	// From 138 units above the origin the joint names are drawn; from 1000 units along x they were
	// not.
	view.renderView.viewOrigin = axVec3(0, 0, 138);
	model->InstantiateDynamicModel(&entity, &view, snapshot);
	EXPECT_EQ((std::vector<std::string>{"origin", "Body", "Head"}), world.texts);

	// A value of 2 leaves the snapshot without surfaces, so only the skeleton shows. Without a
	// view no lines are drawn, but the surfaces are still left out.
	cvarSystem->SetCVarInteger("r_showSkel", 2);
	world.lines.clear();
	model->InstantiateDynamicModel(&entity, nullptr, snapshot);
	EXPECT_TRUE(world.lines.empty());
	EXPECT_EQ(0, snapshot->NumSurfaces());
	model->InstantiateDynamicModel(&entity, &view, snapshot);
	EXPECT_EQ(11u, world.lines.size());
	// The variable system outlives the test, so a value left here would reach the tests that run
	// after it.
	cvarSystem->SetCVarInteger("r_showSkel", 0);
	quietSession.rw = nullptr;
	delete snapshot;
}

TEST_F(ModelMD5Test, TheNearestJointIsTheHeaviestWeightOfTheFirstSourceVertex) {
	axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
	// Head vertex 0: biases 0.2, 0.3, 0.5 on joints 2, 1, 0.
	EXPECT_EQ(0, model->NearestJoint(1, 0, 1, 2));
	// Vertex 1 has one weight; vertex 2 two of 0.5, the first wins.
	EXPECT_EQ(2, model->NearestJoint(1, 1, 0, 2));
	EXPECT_EQ(2, model->NearestJoint(1, 2, 1, 0));
	// Vertex numbers outside the mesh are passed over: 7 and -1 are skipped and vertex 2 decides.
	// When none of the three is valid the answer is joint 0. Surface number 2, one past the last
	// mesh, also gives 0, while 3 throws.
	EXPECT_EQ(2, model->NearestJoint(1, 7, -1, 2));
	EXPECT_EQ(0, model->NearestJoint(1, 3, 4, 5));
	EXPECT_EQ(0, model->NearestJoint(2, 0, 1, 2));
	EXPECT_THROW(model->NearestJoint(3, 0, 1, 2), axException);
	delete snapshot;
}

// Each bad file gives the default box and its message, never a stopped engine.
TEST_F(ModelMD5Test, BadFilesFallBackToTheDefaultBoxWithTheirMessage) {
	// Each function spoils one thing in a fresh sample. In the weight range case the last vertex
	// starts at weight 4, after 3 + 1 earlier ones, so a count of 3 reaches 7 of 6. The fourth
	// joint in "parent after child" makes parent 2 no longer the last joint, showing that any
	// later parent is refused.
	struct {
		const char *what;
		void (*spoil)(axMd5Desc &);
		const char *message;
	} cases[] = {
		{"version", [](axMd5Desc &d) { d.version = 6; }, "Invalid version 6.  Should be version 10"},
		{"last parent", [](axMd5Desc &d) { d.joints[1].parent = 2; }, "Invalid parent for joint 'Body'"},
		{"parent after child", [](axMd5Desc &d) { d.joints.push_back(d.joints[2]); d.joints[1].parent = 2; },
			"Invalid parent for joint 'Body'"},
		{"no weights", [](axMd5Desc &d) { d.meshes[0].verts[1].numWeights = 0; }, "Vertex without any joint weights."},
		{"joint index", [](axMd5Desc &d) { d.meshes[1].weights[0].joint = 3; }, "Joint Index out of range(3): 3"},
		{"weight range", [](axMd5Desc &d) { d.meshes[1].verts[2].numWeights = 3; },
			"Vertices reference out of range weights in model (7 of 6 weights)."},
		{"negative first", [](axMd5Desc &d) { d.meshes[1].verts[2].firstWeight = -1; }, "negative first weight"},
		{"triangle", [](axMd5Desc &d) { d.meshes[0].tris[4] = 4; }, "Triangle vertex out of range(4): 4"},
	};
	for (const auto &c : cases) {
		axMd5Desc bad = SampleMd5();
		c.spoil(bad);
		// Every case needs its own name, because the manager would otherwise hand back the model
		// it already keeps under that name.
		const std::string name = std::string("models/bad_") + c.what + ".md5mesh";
		files.AddFile(name, WriteMd5Mesh(bad));
		common->printed.clear();
		axRenderModel *loaded = renderModelManager->FindModel(name.c_str());
		ASSERT_NE(nullptr, loaded) << c.what;
		EXPECT_TRUE(loaded->IsDefaultModel()) << c.what;
		EXPECT_NE(std::string::npos, common->printed.find(c.message)) << c.what << ": " << common->printed;
		EXPECT_NE(std::string::npos, common->printed.find("file " + name + ", line ")) << c.what;
		EXPECT_TRUE(common->errors.empty()) << c.what;
	}
	const char *sizes[] = {"numJoints -1", "numJoints 2000000000", "numMeshes -3"};
	for (int i = 0; i < 3; i++) {
		const char *size = sizes[i];
		std::string text = WriteMd5Mesh(SampleMd5());
		const std::string key = std::string(size).substr(0, std::string(size).find(' '));
		const size_t at = text.find(key);
		// Replaces the text from the keyword up to the end of its line, so "numJoints 3" becomes
		// "numJoints 2000000000" and the rest of the file stays valid.
		text.replace(at, text.find('\n', at) - at, size);
		const std::string name = std::string("models/size") + std::to_string(i) + ".md5mesh";
		files.AddFile(name, text);
		common->printed.clear();
		EXPECT_TRUE(renderModelManager->FindModel(name.c_str())->IsDefaultModel()) << size;
		EXPECT_NE(std::string::npos, common->printed.find("Invalid size: ")) << size;
	}
}

// Truncations and byte changes of a good file load or fall back, never crash.
TEST_F(ModelMD5Test, DamagedFilesNeverBreakTheLoad) {
	const std::string good = WriteMd5Mesh(SampleMd5());
	// A fixed seed gives the same 300 damaged texts on every run, so a failure can be repeated.
	uint32_t seed = 12345;
	auto next = [&seed]() {
		seed = seed * 69069 + 1;
		// The low bits of this kind of generator repeat after short periods, so the lowest eight
		// are dropped. The result lies between 0 and 65535.
		return (seed >> 8) & 0xffff;
	};
	const char replacements[] = "0123456789-. {}()\"\n9";
	for (int i = 0; i < 300; i++) {
		std::string text = good;
		if (i % 3 == 0) {
			// The new length runs from 0 to one less than the full size, so an empty file is
			// possible. The other branch works on an uncut copy, which keeps its modulo from being
			// zero.
			text.resize(next() % good.size());
		} else {
			// The limit is drawn anew before each round. Being at least 1 and at most 4, it gives
			// between one and four changes.
			for (int k = 0; k < 1 + static_cast<int>(next() % 4); k++) {
				text[next() % text.size()] = replacements[next() % (sizeof(replacements) - 1)];
			}
		}
		const std::string name = "models/fuzz" + std::to_string(i) + ".md5mesh";
		files.AddFile(name, text);
		axRenderModel *loaded = renderModelManager->FindModel(name.c_str());
		ASSERT_NE(nullptr, loaded);
		if (!loaded->IsDefaultModel()) {
			// The entity carries three matrices, so only a model that still has three joints is
			// posed with them. Deleting the null pointer otherwise does nothing.
			axRenderModel *snapshot = loaded->NumJoints() == 3 ? loaded->InstantiateDynamicModel(&entity, nullptr, nullptr) : nullptr;
			delete snapshot;
		}
	}
	EXPECT_TRUE(common->errors.empty());
}

}
