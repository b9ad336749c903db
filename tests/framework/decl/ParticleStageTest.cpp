// Particle stages: random draws, fading, animation, trails and paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/decl/DeclParticle.h"
#include "framework/decl/DeclTable.h"
#include "lib/core/Exception.h"
#include "renderer/RenderWorld.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Each test sets up one stage and one evaluation record, calls the stage directly and compares the
// resulting origins, vertices or counts with hand-computed numbers. The fixture applies the stage
// defaults, and tests then change just the settings they are about. Entity and view sit at the
// origin with identity axes, so expected positions need no transform. The record points at the
// fixture's own entity and view.
class ParticleStage : public axDeclTest {
protected:
	void SetUp() override {
		axDeclTest::SetUp();
		// The table file is added before StartDecls so that the integration test can find "ramp"
		// by name.
		files.AddFile("materials/tables.mtr", "table ramp { { 0, 1 } }\n");
		StartDecls();
		stage.ApplyDefaults();
		entity.origin.Zero();
		entity.axis = axMat3::identity;
		view.viewOrigin.Zero();
		view.viewAxis = axMat3::identity;
		g.entity = &entity;
		g.view = &view;
	}

	axParticleStage stage;
	renderEntity_t entity{};
	renderView_t view{};
	particleEval_t g;
	// Room for 16 quads of four vertices.
	axDrawVert verts[64] = {};
};

TEST_F(ParticleStage, FirstDrawOfSeedZeroGivesTheSmallestFraction) {
	stage.directionParms[0] = 0.0f;
	stage.speed = axParticleParm{nullptr, 0.0f, 0.0f};
	stage.gravity = 0.0f;
	g.random = 0;
	axVec3 origin;
	stage.ParticleOrigin(&g, origin);
	// Speed and gravity are zero, leaving only the spawn offset: 16 * (1/32768 - 0.5) is about
	// -7.9995, just inside the -8 edge.
	const float first = 8.0f * 2.0f * (1.0f / 32768.0f - 0.5f);
	EXPECT_FLOAT_EQ(origin.x, first);
}

TEST_F(ParticleStage, WithoutRandomDistributionParticlesStartAtTheCorner) {
	stage.randomDistribution = false;
	stage.speed = axParticleParm{nullptr, 0.0f, 0.0f};
	stage.gravity = 0.0f;
	for (int type : {PDIST_RECT, PDIST_SPHERE}) {
		stage.distributionType = type;
		axVec3 origin;
		stage.ParticleOrigin(&g, origin);
		EXPECT_TRUE(origin == axVec3(8.0f, 8.0f, 8.0f)) << type;
	}
}

TEST_F(ParticleStage, FadingFollowsLifeAndIndex) {
	g.frac = 0.0f;
	stage.fadeColor.Zero();
	// At the start of life, with a black fade colour, nothing is written and the vertex count is
	// 0.
	EXPECT_EQ(stage.BuildParticle(&g, verts), 0);

	stage.count = 10;
	stage.fadeIndex = 0.5f;
	stage.fadeOut = 0.0f;
	g.frac = 0.5f;
	g.index = 5;
	stage.ShadeVertices(&g, verts);
	EXPECT_EQ(verts[0].color[0], 255);
	g.index = 9;
	stage.ShadeVertices(&g, verts);
	// Both results fit (count - index) / (count * fadeIndex): index 5 gives 5/5, full colour, and
	// index 9 gives 1/5, which is 51 of 255.
	EXPECT_EQ(verts[3].color[3], static_cast<unsigned char>(0.2f * 255.0f));
}

TEST_F(ParticleStage, AnimationFramesBlendIntoTheNext) {
	stage.animationFrames = 4;
	g.frac = 0.6f;
	stage.fadeOut = 0.0f;
	EXPECT_EQ(stage.QuadsPerParticle(), 2);
	const int n = stage.BuildParticle(&g, verts);
	ASSERT_EQ(n, 8);
	// Life 0.6 over 4 frames is position 2.4: the first quad shows frame 2 (s 0.5 to 0.75), the
	// second frame 3 (0.75 to 1).
	EXPECT_FLOAT_EQ(verts[0].st.x, 0.5f);
	EXPECT_FLOAT_EQ(verts[1].st.x, 0.75f);
	EXPECT_FLOAT_EQ(verts[4].st.x, 0.75f);
	EXPECT_FLOAT_EQ(verts[5].st.x, 1.0f);
	EXPECT_NEAR(g.frameFrac, 0.4f, 1e-5f);
	// The weight is read back from g because the cast truncates, and a rounding error around 0.4
	// could change the byte.
	EXPECT_EQ(verts[4].color[0], static_cast<unsigned char>(255 * g.frameFrac));
}

TEST_F(ParticleStage, AimedTrailsStepTheirTexture) {
	stage.orientation = POR_AIMED;
	stage.orientationParms[0] = 3.0f;
	stage.orientationParms[1] = 0.0f;
	stage.fadeOut = 0.0f;
	g.frac = 0.5f;
	g.age = 0.75f;
	EXPECT_EQ(stage.QuadsPerParticle(), 4);
	ASSERT_EQ(stage.BuildParticle(&g, verts), 16);
	for (int q = 0; q < 4; q++) {
		EXPECT_FLOAT_EQ(verts[4 * q].st.y, 0.25f * q);
		EXPECT_FLOAT_EQ(verts[4 * q + 2].st.y, 0.25f * (q + 1));
	}
	// The caller's age has to be the same after the build as before it.
	EXPECT_FLOAT_EQ(g.age, 0.75f);
}

// A trail count from the text that no int holds, or below -1, is held to
// what a particle may draw; the quads written are the quads counted.
TEST_F(ParticleStage, AimedTrailCountsFromTheTextAreHeldToTheirBounds) {
	const struct {
		float trails;
		int quads;
	} cases[] = {{3.0f, 4}, {-0.5f, 1}, {-1.0f, 0}, {-5.0f, 0}, {-1e10f, 0}, {std::nanf(""), 1},
		{1e10f, axParticleStage::MAX_TRAIL_QUADS}, {3e9f, axParticleStage::MAX_TRAIL_QUADS}};
	stage.orientation = POR_AIMED;
	stage.fadeOut = 0.0f;
	for (const auto &c : cases) {
		stage.orientationParms[0] = c.trails;
		EXPECT_EQ(stage.QuadsPerParticle(), c.quads) << c.trails;
		// Sized by the limit, since the fixture's verts holds only 16 quads.
		std::vector<axDrawVert> quads(4 * axParticleStage::MAX_TRAIL_QUADS);
		g.frac = 0.5f;
		g.age = 0.75f;
		EXPECT_EQ(stage.BuildParticle(&g, quads.data()), 4 * c.quads) << c.trails;
	}
}

TEST_F(ParticleStage, TablesCannotBeIntegrated) {
	stage.speed.table = Find<axDeclTable>(DECL_TABLE, "ramp");
	common->printed.clear();
	EXPECT_EQ(stage.speed.Integrate(0.5f), 0.0f);
	EXPECT_EQ(common->printed, "axParticleParm::Integrate: can't integrate tables\n");
	// Two entries put 0.25 at position 0.5, halfway between 0 and 1.
	EXPECT_FLOAT_EQ(stage.speed.ValueAt(0.25f), 0.5f);
	const axParticleParm line{nullptr, 2.0f, 4.0f};
	// From 2 to 4 over one second: 2 * 1 + (4 - 2) * 1 / 2 = 3.
	EXPECT_FLOAT_EQ(line.Integrate(1.0f), 3.0f);
}

TEST_F(ParticleStage, UnknownCustomPathIsAnError) {
	stage.customPathType = 7;
	axVec3 origin;
	EXPECT_THROW(stage.ParticleOrigin(&g, origin), axException);
	EXPECT_EQ(common->errors.back(), "axParticleStage::ParticleOrigin: bad customPathType");
}

TEST_F(ParticleStage, DripFallsAlongItsPath) {
	stage.customPathType = PPATH_DRIP;
	stage.customPathParms[0] = 10.0f;
	stage.gravity = 0.0f;
	g.age = 0.5f;
	axVec3 origin;
	stage.ParticleOrigin(&g, origin);
	// 10 * 0.5 gives a fall of 5, and x and y stay 0 although the default spawn extent is 8.
	EXPECT_TRUE(origin == axVec3(0.0f, 0.0f, -5.0f));
}

} // namespace
