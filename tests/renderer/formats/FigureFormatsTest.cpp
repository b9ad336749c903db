// The figure in every skeletal format, loaded by the model manager as its md5mesh twin.
#include <map>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/services/ModelManager.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// The figure in every skeletal format, loaded as the model manager loads it.
class FigureFormatsTest : public ImportTest, public testing::WithParamInterface<bool> {
protected:
	void SetUp() override {
		ImportTest::SetUp();
		// Set before the test asks for its first model, so the twin and the other formats are all
		// loaded under the same setting.
		cvarSystem->SetCVarBool("r_mergeModelSurfaces", GetParam());
		for (const auto &file : SkeletalFixtures(VornFigure())) {
			// The timestamp 1234 is given to every file so that the test can see it come back from
			// each model.
			files.AddFile("models/vorn/" + file.first, file.second, 1234);
		}
	}
};

const char *const formats[] = {"figure.psk", "figure.iqm", "figure_v1.iqm", "figure.smd", "figure.gltf",
	"figure_embedded.gltf", "figure.glb"};

}

TEST_P(FigureFormatsTest, EveryFormatGivesTheModelOfItsMd5meshTwin) {
	// The twin is held to fixed numbers first: 2 surfaces, 264 triangles and known bounds.
	// Otherwise a wrong twin could agree with models that are wrong in the same way.
	const axRenderModel *twin = renderModelManager->FindModel("models/vorn/figure.md5meshs");
	ASSERT_FALSE(twin->IsDefaultModel());
	ASSERT_EQ(2, twin->NumSurfaces());
	EXPECT_EQ(264, NumTris(twin));
	EXPECT_EQ(1234, twin->Timestamp());
	axVec3 twinMins, twinMaxs;
	ModelBounds(twin, twinMins, twinMaxs);
	EXPECT_TRUE(twinMins.Compare(axVec3(-4, -10.5f, 0), 1e-4f));
	EXPECT_TRUE(twinMaxs.Compare(axVec3(6, 10.5f, 70), 1e-4f));
	for (const char *format : formats) {
		const std::string name = std::string("models/vorn/") + format;
		const axRenderModel *model = renderModelManager->FindModel(name.c_str());
		ASSERT_FALSE(model->IsDefaultModel()) << format;
		EXPECT_EQ(1234, model->Timestamp()) << format;
		// Asserted, not just expected, because the loop below runs over the twin's surfaces and
		// would reach past a model that has fewer.
		ASSERT_EQ(twin->NumSurfaces(), model->NumSurfaces()) << format;
		for (int s = 0; s < twin->NumSurfaces(); s++) {
			// Surfaces are paired by index, so a format must also give them in the twin's order.
			// Index and vertex counts and bounds are compared, not the single vertices, whose
			// order may differ.
			const srfTriangles_t *a = twin->Surface(s)->geometry;
			const srfTriangles_t *b = model->Surface(s)->geometry;
			EXPECT_STREQ(twin->Surface(s)->material->GetName(), model->Surface(s)->material->GetName()) << format;
			EXPECT_EQ(a->numIndexes, b->numIndexes) << format << " " << s;
			EXPECT_EQ(a->numVerts, b->numVerts) << format << " " << s;
			EXPECT_TRUE(a->bounds[0].Compare(b->bounds[0], 1e-4f)) << format << " " << s;
			EXPECT_TRUE(a->bounds[1].Compare(b->bounds[1], 1e-4f)) << format << " " << s;
		}
		axVec3 mins, maxs;
		ModelBounds(model, mins, maxs);
		EXPECT_TRUE(mins.Compare(twinMins, 1e-4f) && maxs.Compare(twinMaxs, 1e-4f)) << format;
	}
	// Asked once after the loop, so it covers the loading of the twin and of every format.
	EXPECT_FALSE(Reported("Couldn't load model"));
}

// Runs the test once with surface merging on and once with it off; the names tell the two runs
// apart in the results.
INSTANTIATE_TEST_SUITE_P(Merging, FigureFormatsTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "Merged" : "Apart"; });
