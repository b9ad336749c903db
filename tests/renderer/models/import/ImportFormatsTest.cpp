// One mesh written in every imported format loads to the same model.
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Runs the same three tests over five writers, so that a mesh must load alike whichever format
// carried it. Each table row gives a file extension, the function that writes the mesh, and the
// two results that may differ between formats: how surfaces split without merging, and how many
// vertices a fast load leaves. The fixture's LoadMesh joins the current row's writer to
// ImportTest's Load.
struct formatCase_t {
	const char *extension;
	std::string (*write)(const meshDescription_t &);
	// Objects that stay apart with merging off: LightWave groups by surface.
	bool objectsAreSurfaces;
	// The cube's vertices when nothing is welded: OBJ corners each have
	// their own position, and LightWave's fast load matches no normal.
	int fastVertices;
};

// FormatName names the cases by position, so a row added or moved here needs the same change in
// its list.
const formatCase_t formats[] = {
	{"obj", WriteOBJ, false, 36},
	{"ase", WriteASE, false, 24},
	{"lwo", WriteLWO2, true, 36},
	{"lwo", WriteLWOB, true, 36},
	{"ma", WriteMayaASCII, false, 24},
};

class ImportFormatsTest : public ImportTest, public testing::WithParamInterface<formatCase_t> {
protected:
	axRenderModel *LoadMesh(const char *name, const meshDescription_t &mesh) {
		// Both LightWave rows give the same file name, so only the bytes tell the two versions
		// apart.
		return Load(std::string(name) + "." + GetParam().extension, GetParam().write(mesh));
	}
};

TEST_P(ImportFormatsTest, TheCubeLoadsWithItsCornersTrianglesMaterialAndBounds) {
	const meshDescription_t cube = CubeMesh();
	axRenderModel *model = LoadMesh("models/cube", cube);
	ASSERT_NE(nullptr, model);
	EXPECT_EQ("", loadError);
	EXPECT_FALSE(model->IsDefaultModel());
	ASSERT_EQ(1, model->NumSurfaces());
	EXPECT_STREQ("textures/vorn/cube", model->Surface(0)->material->GetName());
	// The 12 triangles have 36 corners. Welding joins the two triangles of a face but not
	// neighbouring faces, whose normals differ, which leaves 6 x 4 = 24.
	EXPECT_EQ(24, NumVerts(model));
	EXPECT_EQ(12, NumTris(model));
	axVec3 mins, maxs;
	ModelBounds(model, mins, maxs);
	EXPECT_EQ(axVec3(-16, -16, -16), mins);
	EXPECT_EQ(axVec3(16, 16, 16), maxs);
	// The triangles keep the engine's winding: the +z face's normal points up.
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	bool up = false;
	for (int i = 0; i < tri->numVerts; i++) {
		up = up || (tri->verts[i].xyz.z == 16.0f && tri->verts[i].normal.z > 0.9f);
	}
	EXPECT_TRUE(up);
}

TEST_P(ImportFormatsTest, TwoMaterialsGiveTwoSurfacesAndOnePerObjectWithoutMerging) {
	const meshDescription_t mesh = TwoMaterialMesh();
	axRenderModel *merged = LoadMesh("models/merged", mesh);
	ASSERT_EQ(2, merged->NumSurfaces());
	EXPECT_STREQ("textures/vorn/cube", merged->Surface(0)->material->GetName());
	EXPECT_STREQ("textures/vorn/crate", merged->Surface(1)->material->GetName());
	// Two of the mesh's three cubes share the first material: 2 x 24 = 48 vertices here, and 3 x
	// 24 = 72 in all.
	EXPECT_EQ(48, merged->Surface(0)->geometry->numVerts);
	EXPECT_EQ(72, NumVerts(merged));
	EXPECT_EQ(36, NumTris(merged));
	axVec3 mins, maxs;
	ModelBounds(merged, mins, maxs);
	EXPECT_EQ(axVec3(-16, -16, -16), mins);
	EXPECT_EQ(axVec3(112, 16, 16), maxs);

	// Merging is decided while a model loads, so the setting changes before the second load, and
	// that load uses a new name to avoid getting the merged model back. TearDown turns merging on
	// again.
	cvarSystem->SetCVarBool("r_mergeModelSurfaces", false);
	axRenderModel *apart = LoadMesh("models/apart", mesh);
	// Formats that keep objects apart give one surface per cube; the others still give one per
	// material.
	const int expected = GetParam().objectsAreSurfaces ? 2 : 3;
	ASSERT_EQ(expected, apart->NumSurfaces());
	for (int i = 0; i < expected; i++) {
		EXPECT_EQ(i, apart->Surface(i)->surfaceNum);
	}
	EXPECT_EQ(72, NumVerts(apart));
}

TEST_P(ImportFormatsTest, AFastLoadWeldsNothing) {
	const meshDescription_t cube = CubeMesh();
	const std::string name = std::string("models/fast.") + GetParam().extension;
	files.AddFile(name, GetParam().write(cube));
	// The fast path is called on a model allocated here, not through the manager's lookup, so the
	// test frees it itself.
	axRenderModel *model = renderModelManager->AllocModel();
	model->InitFromFileFast(name.c_str());
	EXPECT_EQ(GetParam().fastVertices, NumVerts(model));
	EXPECT_EQ(12, NumTris(model));
	renderModelManager->FreeModel(model);
}

std::string FormatName(const testing::TestParamInfo<formatCase_t> &info) {
	// The order must be that of the formats table, since info.index is the row's position there.
	static const char *const names[] = {"OBJ", "ASE", "LWO2", "LWOB", "MayaASCII"};
	return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportFormatsTest, testing::ValuesIn(formats), FormatName);

}  // namespace
