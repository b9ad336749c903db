// The readers against assimp's importers on the same files: triangle and
// vertex counts and bounds agree after each format's axis rule.
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/models/import/ColladaParser.h"
#include "renderer/models/import/ObjModel.h"
#include "renderer/models/ModelStatic.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Writes generated meshes in several model formats and checks that the engine's readers and assimp
// agree on triangles, vertices and bounds. The same bytes take two ways: to disk, where
// AssimpImport reads them and turns positions with the format's axis rule, and to Load or
// ColladaParser under a model name. For files that assimp can't serve as judge, the generator's
// own description gives the expected values. The last test goes the other way and lets the assimp
// tool read what R_WriteOBJ wrote.
struct assimpCounts_t {
	int triangles = 0;
	int vertices = 0;
	// The bounds start inside out, so the first vertex replaces both ends. With no vertices they
	// stay that way.
	axVec3 mins{1e30f, 1e30f, 1e30f};
	axVec3 maxs{-1e30f, -1e30f, -1e30f};
};

// The file's meshes as assimp imports them, positions turned into the
// engine's axes by the format's rule.
assimpCounts_t AssimpImport(const std::string &path, axVec3 (*axisRule)(const aiVector3D &)) {
	assimpCounts_t counts;
	// Triangulating makes the face count a triangle count, and joining merges equal corners, so
	// that the vertex count can be compared with the readers' shared vertices.
	const aiScene *scene = aiImportFile(path.c_str(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
	// EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
	// value; the return below leaves in its place.
	EXPECT_NE(nullptr, scene) << path << ": " << aiGetErrorString();
	if (!scene) {
		return counts;
	}
	for (unsigned int m = 0; m < scene->mNumMeshes; m++) {
		const aiMesh *mesh = scene->mMeshes[m];
		counts.triangles += static_cast<int>(mesh->mNumFaces);
		counts.vertices += static_cast<int>(mesh->mNumVertices);
		for (unsigned int v = 0; v < mesh->mNumVertices; v++) {
			const axVec3 p = axisRule(mesh->mVertices[v]);
			for (int k = 0; k < 3; k++) {
				counts.mins[k] = p[k] < counts.mins[k] ? p[k] : counts.mins[k];
				counts.maxs[k] = p[k] > counts.maxs[k] ? p[k] : counts.maxs[k];
			}
		}
	}
	// The scene belongs to assimp and has to go back through its own call. The counts are copies
	// and outlive it.
	aiReleaseImport(scene);
	return counts;
}

axVec3 AsStored(const aiVector3D &v) {
	return axVec3(v.x, v.y, v.z);
}
// A quarter turn about x: up, (0, 1, 0), becomes (0, 0, 1), and (0, 0, 1) becomes (0, -1, 0). No
// axis is mirrored.
axVec3 YUpToZUp(const aiVector3D &v) {
	return axVec3(v.x, -v.z, v.y);
}
// Takes back the negation and swaps y and z in one step: (1, 2, 3) in the file is (1, 2, -3) in
// assimp and (1, 3, 2) here.
axVec3 LightWaveAxes(const aiVector3D &v) {
	// assimp turns LightWave's left-handed axes right-handed by negating z.
	return axVec3(v.x, -v.z, v.y);
}

void ExpectNear(const axVec3 &a, const axVec3 &b, const std::string &what) {
	for (int k = 0; k < 3; k++) {
		EXPECT_NEAR(a[k], b[k], 1e-4f) << what << " axis " << k;
	}
}

class AssimpTest : public ImportTest {
protected:
	// assimp opens real files, so the bytes go to the temporary directory. Binary mode keeps them
	// unchanged, which the LightWave form needs. The unnamed stream closes at the end of its
	// statement, so the file is complete before the path is returned.
	std::string WriteDisk(const std::string &name, const std::string &bytes) {
		const std::string path = testing::TempDir() + name;
		std::ofstream(path, std::ios::binary) << bytes;
		return path;
	}
};

TEST_F(AssimpTest, EveryFormatAgreesWithAssimp) {
	const struct {
		const char *extension;
		std::string (*write)(const meshDescription_t &);
		axVec3 (*axisRule)(const aiVector3D &);
	} formats[] = {
		{"obj", WriteOBJ, YUpToZUp},
		{"ase", WriteASE, AsStored},
		{"lwo", WriteLWO2, LightWaveAxes},
	};
	const meshDescription_t meshes[] = {CubeMesh(), TwoMaterialMesh()};
	int variant = 0;
	for (const auto &format : formats) {
		for (const meshDescription_t &mesh : meshes) {
			// The running number keeps the names apart, assimp0.obj to assimp5.lwo, so no model or
			// file of an earlier round is found again.
			const std::string name = "assimp" + std::to_string(variant++) + "." + format.extension;
			const std::string bytes = format.write(mesh);
			const assimpCounts_t theirs = AssimpImport(WriteDisk(name, bytes), format.axisRule);
			axRenderModel *ours = Load("models/" + name, bytes);
			EXPECT_EQ(theirs.triangles, NumTris(ours)) << name;
			EXPECT_EQ(theirs.vertices, NumVerts(ours)) << name;
			axVec3 mins, maxs;
			ModelBounds(ours, mins, maxs);
			ExpectNear(theirs.mins, mins, name + " minimum");
			ExpectNear(theirs.maxs, maxs, name + " maximum");
		}
	}
}

TEST_F(AssimpTest, ColladaStreamsAgreeWithAssimp) {
	const meshDescription_t mesh = TwoMaterialMesh();
	const std::string bytes = WriteCollada(mesh);
	const assimpCounts_t theirs = AssimpImport(WriteDisk("assimp.dae", bytes), AsStored);
	files.AddFile("models/assimp.dae", bytes);
	int32_t timestamp;
	const ColladaParser document("models/assimp.dae", timestamp);
	// Get returns a pointer to the library's entry, which is itself a pointer to the mesh.
	const ColladaMesh &ours = **document.meshLibrary.Get("mesh");
	// The parser keeps faces as they are written, so this count matches assimp's triangles only
	// for a mesh written in triangles.
	EXPECT_EQ(theirs.triangles, ours.faceSizes.Num());
	// assimp joins corners of one position and texture coordinate.
	std::set<std::tuple<float, float, float, float, float>> distinct;
	axVec3 mins(1e30f, 1e30f, 1e30f), maxs(-1e30f, -1e30f, -1e30f);
	for (int i = 0; i < ours.positions.Num(); i++) {
		const axVec3 &p = ours.positions[i];
		// The parser stores a position and a texture coordinate per corner, so equal corners
		// repeat. The set counts each combination once.
		distinct.insert(std::make_tuple(p.x, p.y, p.z, ours.texCoords[i].x, ours.texCoords[i].y));
		for (int k = 0; k < 3; k++) {
			mins[k] = p[k] < mins[k] ? p[k] : mins[k];
			maxs[k] = p[k] > maxs[k] ? p[k] : maxs[k];
		}
	}
	EXPECT_EQ(theirs.vertices, static_cast<int>(distinct.size()));
	ExpectNear(theirs.mins, mins, "minimum");
	ExpectNear(theirs.maxs, maxs, "maximum");
	// Direction 2 is z, in which case the stored positions need no axis rule.
	EXPECT_EQ(1, document.upDirection == 2);
}

// assimp reads no Maya ASCII, and fails the old LightWave form's node graph.
TEST_F(AssimpTest, MayaLightWaveObjectsAndHeightmapsAgreeWithTheGeneratorsValues) {
	const meshDescription_t mesh = TwoMaterialMesh();
	axVec3 mins, maxs, generatedMins, generatedMaxs;
	mesh.Bounds(generatedMins, generatedMaxs);
	for (const auto &file : {std::make_pair("models/generated.ma", WriteMayaASCII(mesh)),
			 std::make_pair("models/generated.lwo", WriteLWOB(mesh))}) {
		axRenderModel *ours = Load(file.first, file.second);
		EXPECT_EQ(mesh.NumTriangles(), NumTris(ours)) << file.first;
		// One vertex per generated position: none is split or merged by the reader.
		EXPECT_EQ(static_cast<int>(mesh.positions.size()), NumVerts(ours)) << file.first;
		ModelBounds(ours, mins, maxs);
		ExpectNear(generatedMins, mins, std::string(file.first) + " minimum");
		ExpectNear(generatedMaxs, maxs, std::string(file.first) + " maximum");
	}
	axRenderModel *terrain = Load("models/generated.flt", WriteFLT({2, 3, 4, 5, 6, 7, 8, 9, 10}));
	// Nine heights form a grid of 3 by 3 points, so 2 by 2 cells of two triangles each.
	EXPECT_EQ(8, NumTris(terrain));
	ModelBounds(terrain, mins, maxs);
	ExpectNear(axVec3(0, -20, 0), mins, "terrain minimum");
	ExpectNear(axVec3(20, 0, 10), maxs, "terrain maximum");
}

// The command-line tool's report of a file written by R_WriteOBJ. One
// object: the writer numbers each object's vertices from 1, as the reader
// does after "o", where other readers count on from the earlier objects.
TEST_F(AssimpTest, TheWrittenObjIsReadByAssimpWithItsFaces) {
	const std::string text = WriteOBJ(CubeMesh());
	// The parsed model is released by FreeOBJModel, given here as the holder's deleter.
	std::unique_ptr<axObjModel, void (*)(axObjModel *)> obj(
		axRenderModelStatic::ParseOBJ("two.obj", text.c_str(), static_cast<int>(text.size())), FreeOBJModel);
	R_WriteOBJ(obj.get(), "models/written.obj");
	// The writer's output lands in the test's file system, and the tool needs it on disk.
	const std::string path = WriteDisk("written.obj", files.files["models/written.obj"].bytes);
	const std::string report = testing::TempDir() + "written.txt";
	// Needs the assimp command on the path. The call returns only a status, so the output, errors
	// included, goes into a file that is read back.
	ASSERT_EQ(0, std::system(("assimp info " + path + " > " + report + " 2>&1").c_str()));
	std::ifstream in(report);
	const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// A cube has 6 sides of two triangles. The blanks are part of the tool's layout and are
	// matched exactly.
	EXPECT_NE(std::string::npos, output.find("Faces:              12\n")) << output;
}

}  // namespace
