// Procedural models: beams, their colours, sprites and particle models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "framework/DeclParticle.h"
#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelPrt.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"

namespace {

// Builds beam, sprite and particle geometry through InstantiateDynamicModel and checks the
// vertices, bounds and colours that come out. The fixture gives each test a zeroed entity and a
// view with identity axes; a test writes the shader parameters, view origin or time it needs and
// then asks the model for a snapshot. A snapshot is the caller's to delete, or to hand back to a
// later call that may refill it. The cvars that steer caching and particle drawing are shared
// state, so TearDown puts them back.
class ProceduralModelsTest : public ModelTest {
protected:
	// The two stages have different counts, 4 and 2, so a stage's surface can be told from the
	// other's by its size.
	void AddDeclFiles() override {
		files.AddFile("particles/test.prt",
			"particle puffs { { material textures/puff count 4 time 1 bunching 0 } "
			"{ material textures/puff count 2 time 1 bunching 0 } }\n");
	}
	void SetUp() override {
		ModelTest::SetUp();
		declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
		// The whole entity is cleared, so a shader parameter that a test doesn't write is 0. The
		// axis has to be set after this, as the clearing would leave it a zero matrix.
		std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
		ent.axis.Identity();
		view = viewDef_t{};
		view.renderView.viewAxis.Identity();
	}
	void TearDown() override {
		// Tests below change these and don't restore them, and a failed ASSERT leaves a test
		// early, so the reset belongs here.
		cvarSystem->SetCVarBool("r_useCachedDynamicModels", true);
		cvarSystem->SetCVarInteger("r_skipParticles", 0);
		ModelTest::TearDown();
	}
	const axDrawVert *Verts(axRenderModel *snapshot) { return snapshot->Surface(0)->geometry->verts; }

	renderEntity_t ent;
	viewDef_t view;
};

TEST_F(ProceduralModelsTest, BeamsAreAsWideAsTheirParameterAndFaceTheView) {
	axRenderModel *beam = renderModelManager->FindModel("_BEAM");
	EXPECT_TRUE(beam->IsLoaded());
	EXPECT_EQ(DM_CONTINUOUS, beam->IsDynamicModel());
	// Without an entity there are no end points to measure, and the beam answers with a fixed box
	// of 8 each way.
	EXPECT_TRUE(beam->Bounds(nullptr).Compare(axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8))));
	// From the origin to (100, 0, 0), seen from above the middle.
	ent.shaderParms[8] = 100;
	view.renderView.viewOrigin.Set(50, 0, 50);
	for (float width : {0.0f, 10.0f}) {
		ent.shaderParms[11] = width;
		axRenderModel *snapshot = beam->InstantiateDynamicModel(&ent, &view, nullptr);
		ASSERT_NE(nullptr, snapshot);
		EXPECT_STREQ("_beam_Snapshot_", snapshot->Name());
		const axDrawVert *v = Verts(snapshot);
		// Vertices 0 and 1 are the two corners at the beam's start, so their distance is its
		// width. A parameter of 0 gives a beam 2 wide; 10 stays 10.
		EXPECT_NEAR(width == 0.0f ? 2.0f : width, (v[0].xyz - v[1].xyz).Length(), 1e-4f);
		// The beam and the view origin both lie in the plane y = 0, so the beam widens along y
		// alone and z stays 0.
		EXPECT_NEAR(0.0f, v[0].xyz.z, 1e-4f);
		EXPECT_TRUE(v[2].xyz.Compare(axVec3(100, 0, 0) + v[0].xyz, 1e-4f));
		delete snapshot;
	}
	// A beam to its own origin has point bounds grown by half its width.
	ent.shaderParms[8] = 0;
	ent.shaderParms[11] = 6;
	EXPECT_TRUE(beam->Bounds(&ent).Compare(axBounds(axVec3(-3, -3, -3), axVec3(3, 3, 3))));
	// Seen along its line it has no width, and nothing is NaN.
	ent.shaderParms[8] = 100;
	view.renderView.viewOrigin.Set(200, 0, 0);
	axRenderModel *edgeOn = beam->InstantiateDynamicModel(&ent, &view, nullptr);
	for (int i = 0; i < 4; i++) {
		// A NaN in one component makes the whole sum NaN, so one test covers all three.
		EXPECT_FALSE(std::isnan(Verts(edgeOn)[i].xyz.x + Verts(edgeOn)[i].xyz.y + Verts(edgeOn)[i].xyz.z)) << i;
	}
	EXPECT_TRUE(Verts(edgeOn)[0].xyz.Compare(Verts(edgeOn)[1].xyz));
	delete edgeOn;
	// The beam turns towards the view, so without a view there is no snapshot.
	EXPECT_EQ(nullptr, beam->InstantiateDynamicModel(&ent, nullptr, nullptr));
}

TEST_F(ProceduralModelsTest, ColourParametersKeepTheLowByteOfTheirTruncation) {
	axRenderModel *beam = renderModelManager->FindModel("_BEAM");
	view.renderView.viewOrigin.Set(0, 0, 50);
	ent.shaderParms[8] = 10;
	const float parms[4] = {2.0f, -0.5f, 0.5f, 1e10f};
	// Only the first four parameters are overwritten; the end point set in parameter 8 stays.
	std::memcpy(ent.shaderParms, parms, sizeof(parms));
	axRenderModel *snapshot = beam->InstantiateDynamicModel(&ent, &view, nullptr);
	const unsigned char *color = Verts(snapshot)[3].color;
	// The parameter times 255 is truncated and its low byte kept: 2.0 gives 510, 0x1FE, so 254;
	// -0.5 gives -127, whose low byte is 129; 0.5 gives 127.
	EXPECT_EQ(254, color[0]);
	EXPECT_EQ(129, color[1]);
	EXPECT_EQ(127, color[2]);
	// This product is far beyond an int. 255 is the low byte of the largest int, 0x7fffffff.
	EXPECT_EQ(255, color[3]);
	delete snapshot;
}

TEST_F(ProceduralModelsTest, SpritesFaceTheirXAxisAndRefillTheSnapshotPassedBack) {
	axRenderModel *sprite = renderModelManager->FindModel("_SPRITE");
	EXPECT_EQ(DM_CONTINUOUS, sprite->IsDynamicModel());
	ent.shaderParms[8] = 4;
	ent.shaderParms[9] = 8;
	// For a sprite of 4 by 8 the box reaches 4, half the larger side, along each axis, so it holds
	// the sprite however it turns.
	EXPECT_TRUE(sprite->Bounds(&ent).Compare(axBounds(axVec3(-4, -4, -4), axVec3(4, 4, 4))));
	axRenderModel *snapshot = sprite->InstantiateDynamicModel(&ent, &view, nullptr);
	ASSERT_NE(nullptr, snapshot);
	// Corner 0 lies half the width along y and half the height along z, with x at 0; corner 2 is
	// opposite to it.
	EXPECT_TRUE(Verts(snapshot)[0].xyz.Compare(axVec3(0, 2, 4)));
	EXPECT_TRUE(Verts(snapshot)[2].xyz.Compare(axVec3(0, -2, -4)));
	ent.shaderParms[8] = 8;
	ent.shaderParms[0] = 1;
	axRenderModel *again = sprite->InstantiateDynamicModel(&ent, &view, snapshot);
	// The same object comes back refilled, so both names mean one snapshot and it must not be
	// deleted twice.
	EXPECT_EQ(snapshot, again);
	EXPECT_TRUE(Verts(again)[0].xyz.Compare(axVec3(0, 4, 4)));
	EXPECT_EQ(255, Verts(again)[0].color[0]);
	cvarSystem->SetCVarBool("r_useCachedDynamicModels", false);
	axRenderModel *fresh = sprite->InstantiateDynamicModel(&ent, &view, again);
	EXPECT_NE(nullptr, fresh);
	// Only the last snapshot is deleted here; the one handed in is not touched again after the
	// call.
	delete fresh;
}

TEST_F(ProceduralModelsTest, AParticleModelEvaluatesItsDeclarationIntoOneSurfacePerStage) {
	axRenderModel *model = renderModelManager->FindModel("puffs.prt");
	// This must hold before the static_cast below, which checks nothing itself.
	ASSERT_EQ(DM_CONTINUOUS, model->IsDynamicModel());
	const axDeclParticle *decl = static_cast<axRenderModelPrt *>(model)->Declaration();
	ASSERT_NE(nullptr, decl);
	ASSERT_EQ(2, decl->stages.Num());
	EXPECT_TRUE(model->Bounds(nullptr).Compare(decl->bounds));
	view.renderView.time = 500;
	axRenderModel *snapshot = model->InstantiateDynamicModel(&ent, &view, nullptr);
	ASSERT_NE(nullptr, snapshot);
	EXPECT_STREQ("_ParametricParticle_Snapshot_", snapshot->Name());
	ASSERT_EQ(2, snapshot->NumSurfaces());
	// A particle takes 4 vertices and 6 indexes, so the first stage's 4 particles make 16 and 24.
	EXPECT_EQ(16, snapshot->Surface(0)->geometry->numVerts);
	EXPECT_EQ(24, snapshot->Surface(0)->geometry->numIndexes);
	EXPECT_EQ(1, snapshot->Surface(1)->surfaceNum);
	EXPECT_TRUE(snapshot->Surface(1)->geometry->bounds.Compare(decl->stages[1]->bounds));

	// A hidden stage leaves the reused snapshot; a stage that grew with a
	// reload gets a surface with room for it.
	axDeclParticle *editable = const_cast<axDeclParticle *>(decl);
	// The declaration is edited in place, and the model reads the changed stages at its next call.
	editable->stages[1]->hidden = true;
	editable->stages[0]->count = 40;
	axRenderModel *again = model->InstantiateDynamicModel(&ent, &view, snapshot);
	ASSERT_EQ(snapshot, again);
	ASSERT_EQ(1, again->NumSurfaces());
	// 40 particles of 4 vertices need 160, ten times what the reused surface was first made for.
	EXPECT_EQ(160, again->Surface(0)->geometry->numVerts);

	cvarSystem->SetCVarInteger("r_skipParticles", 1);
	EXPECT_EQ(nullptr, model->InstantiateDynamicModel(&ent, &view, again));
}

}  // namespace
