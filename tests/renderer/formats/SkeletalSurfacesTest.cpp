// The conversions of the skeletal formats into static model surfaces.
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

class SkeletalSurfacesTest : public ImportTest {};

// Two meshes of one triangle each and a third without triangles.
std::string ThreeMeshes(const char *second) {
	// The name given is the second mesh's material: "skin" makes it equal to the first mesh's, so
	// the two can merge.
	axMd5Desc desc;
	desc.joints = {{"origin", -1, {0, 0, 0}, {0, 0, 0}}};
	axMd5Desc::mesh_t mesh;
	mesh.shader = "skin";
	// A vertex is its texture coordinates, its first weight and its number of weights. With one
	// joint at the origin and full bias, the weight offsets are the vertex positions themselves.
	mesh.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{0, 1}, 2, 1}};
	mesh.tris = {0, 2, 1};
	mesh.weights = {{0, 1, {0, 0, 0}}, {0, 1, {1, 0, 0}}, {0, 1, {0, 1, 0}}};
	axMd5Desc::mesh_t other = mesh;
	other.shader = second;
	axMd5Desc::mesh_t empty;
	empty.shader = "cloth";
	desc.meshes = {mesh, other, empty};
	return WriteMd5Mesh(desc);
}

}

TEST_F(SkeletalSurfacesTest, MeshesWithoutTrianglesKeepTheirSurfaceAndOneMaterialMerges) {
	axRenderModel *merged = Load("models/m.md5meshs", ThreeMeshes("skin"));
	ASSERT_EQ(2, merged->NumSurfaces());
	// Both "skin" triangles are in the one surface, 3 + 3 = 6 indexes, and the empty "cloth" mesh
	// moves up to surface 1.
	EXPECT_EQ(6, merged->Surface(0)->geometry->numIndexes);
	EXPECT_STREQ("cloth", merged->Surface(1)->material->GetName());
	EXPECT_EQ(0, merged->Surface(1)->geometry->numVerts);
	// Without merging the same three meshes give three surfaces, and the empty one keeps its place
	// as number 2.
	cvarSystem->SetCVarBool("r_mergeModelSurfaces", false);
	axRenderModel *apart = Load("models/a.md5meshs", ThreeMeshes("skin"));
	ASSERT_EQ(3, apart->NumSurfaces());
	EXPECT_EQ(0, apart->Surface(2)->geometry->numIndexes);
	EXPECT_EQ(2, apart->Surface(2)->surfaceNum);
}

TEST_F(SkeletalSurfacesTest, SharedMd5VertexesSumTheirTrianglesNormals) {
	// Two triangles of one quad share two vertexes: their sums are twice a
	// unit normal, so the corners share; a triangle and its reverse cancel to
	// a zero sum, which shares no corner.
	axMd5Desc desc;
	desc.joints = {{"origin", -1, {0, 0, 0}, {0, 0, 0}}};
	axMd5Desc::mesh_t mesh;
	mesh.shader = "skin";
	mesh.verts = {{{0, 0}, 0, 1}, {{1, 0}, 1, 1}, {{1, 1}, 2, 1}, {{0, 1}, 3, 1}};
	// The triangles share vertexes 0 and 2, so six corners need four vertexes. Both face the same
	// way, so at a shared vertex two unit normals add up to length 2.
	mesh.tris = {0, 2, 1, 0, 3, 2};
	mesh.weights = {{0, 1, {0, 0, 0}}, {0, 1, {1, 0, 0}}, {0, 1, {1, 1, 0}}, {0, 1, {0, 1, 0}}};
	desc.meshes = {mesh};
	axRenderModel *flat = Load("models/flat.md5meshs", WriteMd5Mesh(desc));
	const srfTriangles_t *tri = flat->Surface(0)->geometry;
	ASSERT_EQ(4, tri->numVerts);
	EXPECT_NEAR(2.0f, tri->verts[0].normal.Length(), 1e-2f);
	// The same three corners in opposite windings give normals that cancel. None of the six
	// corners is shared then, although they lie at three positions.
	desc.meshes[0].tris = {0, 2, 1, 0, 1, 2};
	axRenderModel *cancelled = Load("models/cancelled.md5meshs", WriteMd5Mesh(desc));
	EXPECT_EQ(6, cancelled->Surface(0)->geometry->numVerts);
}

TEST_F(SkeletalSurfacesTest, EachFormatsCornersAndTextureCoordinates) {
	const axSkeletalFigure figure = VornFigure();
	// The figure's first triangle in the md5 winding, from every format:
	// glTF reverses the file's (a, c, b) and SMD stores 1 - v.
	const std::vector<axVec3> positions = figure.BindPositions(0);
	const axSkeletalFigure::mesh_t &mesh = figure.meshes[0];
	const axVec3 a = positions[mesh.tris[0]], b = positions[mesh.tris[1]], c = positions[mesh.tris[2]];
	// The winding is a, b, c, and this product order gives the normal of that winding. Swapping b
	// and c would turn its sign.
	const axVec3 normal = (c - a).Cross(b - a);
	for (const auto &file : SkeletalFixtures(figure)) {
		files.AddFile("models/vorn/" + file.first, file.second);
	}
	for (const char *name : {"figure.md5meshs", "figure.psk", "figure.iqm", "figure.smd", "figure.glb"}) {
		const std::string path = std::string("models/vorn/") + name;
		const axRenderModel *model = renderModelManager->FindModel(path.c_str());
		const srfTriangles_t *tri = model->Surface(0)->geometry;
		ASSERT_GE(tri->numIndexes, 3) << name;
		const axDrawVert &v0 = tri->verts[tri->indexes[0]];
		const axDrawVert &v1 = tri->verts[tri->indexes[1]];
		const axDrawVert &v2 = tri->verts[tri->indexes[2]];
		// The first corner must be a itself, so a triangle that merely starts at another corner
		// fails too. The sign test below then settles the order of the other two.
		EXPECT_TRUE(v0.xyz.Compare(a, 1e-4f)) << name;
		// Between vectors * is the dot product. A positive result means that both normals point to
		// the same side, whatever their lengths.
		EXPECT_GT((v2.xyz - v0.xyz).Cross(v1.xyz - v0.xyz) * normal, 0.0f) << name;
		EXPECT_TRUE(v0.st.Compare(mesh.verts[mesh.tris[0]].st, 1e-5f)) << name;
	}
}

// A PSK whose roots say parent -1, as exporters write them, loads and prints
// as the model it is, not as the default box.
TEST_F(SkeletalSurfacesTest, APskWhoseRootsHaveNoParentLoads) {
	const axSkeletalFigure figure = VornFigure();
	std::string psk = WritePsk(figure);
	SetPskParent(psk, 0, -1);
	// The last joint becomes a second root, so the load has to accept -1 beyond bone 0 as well.
	SetPskParent(psk, static_cast<int>(figure.joints.size()) - 1, -1);
	files.AddFile("models/roots.psk", psk);
	const std::string printed = Printed("printModel models/roots.psk");
	// Printing the model loads it, so a refusal over the parent index would appear in this output.
	EXPECT_EQ(printed.find("out of range"), std::string::npos) << printed;
	const axRenderModel *model = renderModelManager->FindModel("models/roots.psk");
	ASSERT_NE(model, nullptr);
	EXPECT_FALSE(model->IsDefaultModel()) << printed;
	EXPECT_EQ(model->NumSurfaces(), static_cast<int>(figure.meshes.size()));
}

TEST_F(SkeletalSurfacesTest, GltfWithoutNormalsSharesNoCorner) {
	const std::string gltf = SkeletalFixtures(VornFigure()).at("figure_embedded.gltf");
	std::string withoutNormals = gltf;
	for (const char *normal : {"\"NORMAL\":1,", "\"NORMAL\":7,"}) {
		// The texts must be in the file exactly as written: erase throws when find returns npos.
		// The accessors themselves stay, so the other accessor indexes keep their meaning.
		withoutNormals.erase(withoutNormals.find(normal), std::string(normal).size());
	}
	axRenderModel *model = Load("models/plain.gltf", withoutNormals);
	ASSERT_FALSE(model->IsDefaultModel());
	// 264 triangles give 3 * 264 = 792 vertexes, one for each corner.
	EXPECT_EQ(3 * 264, NumVerts(model));
	EXPECT_FALSE(model->Surface(0)->geometry->generateNormals);
}

// A null pointer and a model that was built but not loaded are both refused by returning false,
// with no error raised.
TEST_F(SkeletalSurfacesTest, ConvertersRefuseNothingToConvert) {
	axRenderModelStatic model;
	model.InitEmpty("models/empty");
	EXPECT_FALSE(model.ConvertIQMToModelSurfaces(nullptr));
	EXPECT_FALSE(model.ConvertPSKToModelSurfaces(nullptr));
	EXPECT_FALSE(model.ConvertSMDToModelSurfaces(nullptr));
	EXPECT_FALSE(model.ConvertMD5MeshToModelSurfaces(nullptr));
	EXPECT_FALSE(model.ConvertGLTFToModelSurfaces(nullptr));
	const axIqmModel iqm;
	const axPskModel psk;
	const axSmdModel smd;
	const axMd5MeshFile md5;
	const axGltfModel gltf;
	EXPECT_FALSE(model.ConvertIQMToModelSurfaces(&iqm));
	EXPECT_FALSE(model.ConvertPSKToModelSurfaces(&psk));
	EXPECT_FALSE(model.ConvertSMDToModelSurfaces(&smd));
	EXPECT_FALSE(model.ConvertMD5MeshToModelSurfaces(&md5));
	// The refusals must also leave no half-built surface behind in the model they were called on.
	EXPECT_EQ(0, model.NumSurfaces());
}
