// Model overlays: projected patches, their limit, lost and changed surfaces and null models.
#include <cstring>
#include <string>

#include "framework/DeclManager.h"
#include "lib/core/Exception.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"

namespace {

// Instantiated models with square surfaces in the z = 0 plane, and overlays
// projected on them with texture axes s = x / 10 and t = y / 10.
class ModelOverlayTest : public ModelTest {
protected:
	// Overlays go only on materials that allow them.
	void AddDeclFiles() override {
		// The base SetUp calls this before it starts the declaration manager, so the material is
		// there when declarations are registered.
		files.AddFile("materials/models.mtr", "models/skin\n{\n\tforceOverlays\n\tdiffusemap _default\n}\n");
	}
	void SetUp() override {
		ModelTest::SetUp();
		axes[0] = axPlane(0.1f, 0, 0, 0);
		axes[1] = axPlane(0, 0.1f, 0, 0);
		overlay = axRenderModelOverlay::Alloc();
	}
	void TearDown() override {
		// The overlay and the instance must go before the base TearDown, which shuts down the
		// triangle surface data that the instance's surfaces come from.
		axRenderModelOverlay::Free(overlay);
		delete instance;
		ModelTest::TearDown();
	}

	// One two-triangle square from (x, y) to (x + size, y + size) per surface number.
	void AddSquare(int surfaceNum, float x, float y, float size) {
		// The model is made with the first square, so later calls add to the same one. A test that
		// wants a new model deletes it and sets the pointer back to null.
		if (!instance) {
			instance = new axRenderModelStatic();
			instance->InitEmpty("_MD5_Snapshot_");
		}
		srfTriangles_t *tri = instance->AllocSurfaceTriangles(4, 6);
		const float corners[4][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
		for (int i = 0; i < 4; i++) {
			std::memset(static_cast<void *>(&tri->verts[i]), 0, sizeof(axDrawVert));
			tri->verts[i].xyz = axVec3(corners[i][0], corners[i][1], 0);
		}
		// Both triangles share the diagonal from corner 0 to corner 2 and run clockwise as seen
		// from positive z.
		const int indexes[6] = {0, 2, 1, 0, 3, 2};
		std::memcpy(tri->indexes, indexes, sizeof(indexes));
		// The counts are set before the bounds are computed, so that the box covers all four
		// corners.
		tri->numVerts = 4;
		tri->numIndexes = 6;
		R_BoundTriSurf(tri);
		instance->AddSurface({surfaceNum, declManager->FindMaterial("models/skin"), tri});
	}

	axPlane axes[2];
	axRenderModelOverlay *overlay = nullptr;
	axRenderModelStatic *instance = nullptr;
};

TEST_F(ModelOverlayTest, ProjectionsBecomeNegativelyNumberedSurfaces) {
	// The square is 5 units wide, so s runs from x / 10 to (x + 5) / 10: 0.2 to 0.7 for the first
	// case, 2.0 to 2.5 for the second and -3.0 to -2.5 for the third. t stays between 0.2 and 0.7,
	// so s alone decides.
	struct {
		const char *what;
		float x;
		int patches;
	} cases[] = {{"inside", 2, 1}, {"beyond s = 1", 20, 0}, {"before s = 0", -30, 0}};
	for (const auto &c : cases) {
		delete instance;
		instance = nullptr;
		axRenderModelOverlay::Free(overlay);
		overlay = axRenderModelOverlay::Alloc();
		AddSquare(0, c.x, 2, 5);
		overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("splat"));
		// A projection that hits nothing may leave no material set at all, so the number of sets
		// is checked before the first one is read.
		const int patches = overlay->NumMaterialSets() ? overlay->MaterialSet(0)->patches.Num() : 0;
		EXPECT_EQ(c.patches, patches) << c.what;
	}
	delete instance;
	instance = nullptr;
	axRenderModelOverlay::Free(overlay);
	overlay = axRenderModelOverlay::Alloc();
	AddSquare(0, 2, 2, 5);

	overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("splat"));
	overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("blood"));
	overlay->AddOverlaySurfacesToModel(instance);
	// One base surface plus one overlay surface per material. Overlays count down from -1, which
	// keeps them apart from the base surfaces, numbered from 0.
	ASSERT_EQ(3, instance->NumSurfaces());
	EXPECT_EQ(1, instance->NumBaseSurfaces());
	EXPECT_EQ(-1, instance->Surface(1)->surfaceNum);
	EXPECT_EQ(-2, instance->Surface(2)->surfaceNum);
	const srfTriangles_t *splat = instance->Surface(1)->geometry;
	EXPECT_EQ(4, splat->numVerts);
	EXPECT_EQ(6, splat->numIndexes);
	// The first corner has x = 2, so s = 2 / 10 = 0.2.
	EXPECT_NEAR(0.2f, splat->verts[0].st[0], 1e-6f);
	EXPECT_EQ(instance->Surface(0)->geometry->verts[0].xyz, splat->verts[0].xyz);

	axRenderModelOverlay::StripOverlaySurfaces(instance);
	EXPECT_EQ(1, instance->NumSurfaces());
	EXPECT_EQ(0, instance->GetOverlaySurfaceCount());
}

TEST_F(ModelOverlayTest, OnlyTheLastSixteenPatchesOfAMaterialStay) {
	AddSquare(0, 1, 1, 2);
	const axMaterial *splat = declManager->FindMaterial("splat");
	// All 17 projections use one material and so share one set. The last goes over the limit, and
	// the count stays at 16.
	for (int i = 0; i < 17; i++) {
		overlay->ProjectOntoModel(instance, axes, splat);
	}
	ASSERT_EQ(1, overlay->NumMaterialSets());
	EXPECT_EQ(16, overlay->MaterialSet(0)->patches.Num());
}

TEST_F(ModelOverlayTest, LostSurfacesDropTheirPatchesAndChangedOnesTheWholeSurface) {
	AddSquare(0, 1, 1, 2);
	AddSquare(5, 4, 4, 2);
	overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("splat"));
	// Both squares lie inside the texture, with s from 0.1 to 0.3 and from 0.4 to 0.6, so a single
	// projection leaves one patch on each surface.
	ASSERT_EQ(2, overlay->MaterialSet(0)->patches.Num());
	instance->DeleteSurfaceByNumber(0);
	overlay->AddOverlaySurfacesToModel(instance);
	EXPECT_EQ(1, overlay->MaterialSet(0)->patches.Num());
	EXPECT_EQ(4, instance->Surface(1)->geometry->numVerts);

	// The remaining base surface shrinks below the patch's vertex numbers.
	const_cast<srfTriangles_t *>(instance->Surface(0)->geometry)->numVerts = 2;
	common->Clear();
	overlay->AddOverlaySurfacesToModel(instance);
	EXPECT_TRUE(Warned("overlay vertex out of range.  Model has probably changed since generating the overlay."));
	// Only the base surface is left: the overlay surface added by the earlier call is taken away
	// and nothing replaces it.
	EXPECT_EQ(1, instance->NumSurfaces());
	EXPECT_EQ(0, overlay->MaterialSet(0)->patches.Num());
}

TEST_F(ModelOverlayTest, TemporaryBuffersAtZeroComeFromTheHeap) {
	AddSquare(0, 1, 1, 2);
	cvarSystem->SetCVarInteger("AOS4_maxAllocStackMemory", 0);
	common->printed.clear();
	overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("splat"));
	// Put back both for the second projection, which must print nothing, and for later tests,
	// since variables stay up between them.
	cvarSystem->SetCVarInteger("AOS4_maxAllocStackMemory", 262144);
	EXPECT_NE(std::string::npos, common->printed.find("alloca on heap memory"));
	EXPECT_NE(std::string::npos, common->printed.find("alloca16 on heap memory"));
	EXPECT_NE(std::string::npos, common->printed.find("free alloca16 heap memory"));
	common->printed.clear();
	overlay->ProjectOntoModel(instance, axes, declManager->FindMaterial("splat"));
	EXPECT_EQ("", common->printed);
}

TEST_F(ModelOverlayTest, NothingIsAddedToNullOrTheDefaultModel) {
	AddSquare(0, 1, 1, 2);
	overlay->AddOverlaySurfacesToModel(nullptr);
	overlay->AddOverlaySurfacesToModel(renderModelManager->DefaultModel());
	EXPECT_EQ(1, renderModelManager->DefaultModel()->NumSurfaces());
}

}
