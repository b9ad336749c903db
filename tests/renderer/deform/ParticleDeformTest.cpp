// Particle deforms over surfaces: counts per triangle and by area, frame blocks and cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "renderer/FrameData.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/deform/ParticleDeform.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/material/MaterialTest.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// Sends strips of triangles through R_BuildParticleSurfaces and checks how many vertices and
// indexes come out, not where they lie. StartParticle sets up a one-stage particle system with a
// by-area and a per-triangle material, and has to run before Emit. Emit then builds the surfaces
// for a given time and returns one record for each surface handed to the CollectStage callback.
struct emitted_t {
	const axParticleStage *stage;
	int numVerts;
	int numIndexes;
};

void CollectStage(const axParticleStage *stage, srfTriangles_t *tri, void *context) {
	// The context is the vector local to Emit. The counts are copied out, so no pointer to the
	// surface outlives the callback.
	static_cast<std::vector<emitted_t> *>(context)->push_back({stage, tri->numVerts, tri->numIndexes});
}

// A square of the side in the z = 0 plane, cut into a row of triangles.
srfTriangles_t *Strip(float side, int numTris) {
	std::vector<axVec3> points;
	std::vector<int> indexes;
	// Two triangles fill a column, rounded up: 10 triangles make 5 columns. At least one triangle
	// is needed, since zero columns would divide zero by zero below, and an odd count leaves half
	// of the last column uncovered.
	const int columns = (numTris + 1) / 2;
	for (int i = 0; i <= columns; i++) {
		const float x = side * static_cast<float>(i) / static_cast<float>(columns);
		points.push_back(axVec3(x, 0, 0));
		points.push_back(axVec3(x, side, 0));
	}
	for (int t = 0; t < numTris; t++) {
		const int c = t / 2;
		if (t % 2 == 0) {
			// Column c has its lower point at 2c and its upper at 2c + 1. The first two triangles
			// are 0, 1, 2 and 1, 3, 2, which wind the same way.
			indexes.insert(indexes.end(), {2 * c, 2 * c + 1, 2 * c + 2});
		} else {
			indexes.insert(indexes.end(), {2 * c + 1, 2 * c + 3, 2 * c + 2});
		}
	}
	return MakeSurface(points, indexes);
}

class ParticleDeformTest : public MaterialTest {
protected:
	void SetUp() override {
		MaterialTest::SetUp();
		cvarSystem->Register(&r_skipParticles);
		R_InitTriSurfData();
		R_InitFrameData();
		view.renderView.viewAxis.Identity();
	}
	void TearDown() override {
		for (srfTriangles_t *tri : made) {
			R_FreeStaticTriSurf(tri);
		}
		// The variable is global and outlives the fixture; left at 1 it would silence the
		// particles of later tests.
		r_skipParticles.SetInteger(0);
		R_ShutdownFrameData();
		R_PurgeTriSurfData(nullptr);
		R_ShutdownTriSurfData();
		MaterialTest::TearDown();
	}
	// Starts the managers over one particle system of the stage body.
	void StartParticle(const std::string &stage) {
		files.AddFile("particles/test.prt", "particle testSparks { { material textures/spark " + stage + " } }\n");
		Define("textures/spark", "{ { blend add map _white } }");
		Define("textures/area", "{ deform particle testSparks { map _white } }");
		Define("textures/perTriangle", "{ deform particle2 testSparks { map _white } }");
		Start();
		// As the game registers its folder at start-up.
		declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	}
	std::vector<emitted_t> Emit(const char *material, srfTriangles_t *source, int timeMs) {
		made.push_back(source);
		surf.material = Material(material);
		surf.surface = source;
		surf.entity = &entity;
		view.renderView.time = timeMs;
		std::vector<emitted_t> out;
		// The third argument chooses the mode: true, for deform particle, counts by area, and
		// false, for particle2, counts per triangle.
		R_BuildParticleSurfaces(&surf, &view, surf.material->Deform() == DFRM_PARTICLE, CollectStage, &out);
		return out;
	}

	visibleEntity_t entity = {};
	viewDef_t view = {};
	drawSurface_t surf = {};
	std::vector<srfTriangles_t *> made;
};

TEST_F(ParticleDeformTest, PerTriangleEmitsTheFullCountOnEveryTriangle) {
	StartParticle("count 5 time 1 bunching 0 size 4");
	// At 500 ms of a one-second life with no bunching all 5 particles are alive, so ten triangles
	// give ten surfaces of 5 particles.
	const std::vector<emitted_t> out = Emit("textures/perTriangle", Strip(64, 10), 500);
	ASSERT_EQ(10u, out.size());
	for (const emitted_t &e : out) {
		const int quads = 5 * e.stage->QuadsPerParticle();
		EXPECT_EQ(quads * 4, e.numVerts);
		EXPECT_EQ(quads * 6, e.numIndexes);
	}
}

TEST_F(ParticleDeformTest, ByAreaEmitsCountPer4096SquareUnits) {
	StartParticle("count 5 time 1 bunching 0 size 4");
	const std::vector<emitted_t> out = Emit("textures/area", Strip(128, 10), 500);
	ASSERT_EQ(1u, out.size());
	// 128 * 128 / 4096 is 4, so the stage emits 5 * 4 = 20 particles, all in one surface however
	// many triangles there are.
	const int quads = 5 * 4 * out[0].stage->QuadsPerParticle();
	EXPECT_EQ(quads * 4, out[0].numVerts) << "128 x 128 is four times 4096";
	EXPECT_EQ(quads * 6, out[0].numIndexes);

	r_skipParticles.SetInteger(1);
	EXPECT_TRUE(Emit("textures/area", Strip(128, 10), 500).empty());
}

TEST_F(ParticleDeformTest, AStageNeverHoldsMoreThanOneFrameBlock) {
	StartParticle("count 100 time 1 bunching 0 size 4");
	// 10,000 x 10,000 asks for about 244,000 particles.
	const std::vector<emitted_t> out = Emit("textures/area", Strip(10000, 2), 500);
	ASSERT_EQ(1u, out.size());
	const int perParticle = out[0].stage->QuadsPerParticle();
	// The division comes first because only whole particles are kept: with room for 10 quads and 4
	// quads per particle it would be 2 particles, 8 quads and 32 vertices.
	EXPECT_EQ(4 * perParticle * (R_MaxParticleQuads() / perParticle), out[0].numVerts);
	EXPECT_LE(out[0].numVerts * static_cast<int>(sizeof(axDrawVert)), MEMORY_BLOCK_SIZE);
}

TEST_F(ParticleDeformTest, ALimitedStageStopsAfterItsCycles) {
	StartParticle("count 5 time 1 bunching 0 cycles 1 size 4");
	EXPECT_EQ(1u, Emit("textures/area", Strip(64, 2), 500).size());
	// At 1500 ms the single one-second cycle is over, and no surface is handed out at all, not
	// even an empty one.
	EXPECT_TRUE(Emit("textures/area", Strip(64, 2), 1500).empty());
}

// A stage of a time of millions of seconds, bunched: the milliseconds
// saturate instead of overflowing, and only the first particle has started.
TEST_F(ParticleDeformTest, AVeryLongTimeSaturates) {
	// 3,000,000 seconds are 3,000,000,000 ms, above the 2,147,483,647 a signed 32-bit integer
	// holds. Full bunching spreads the five births over that life, so at 500 ms the second is
	// still far off.
	StartParticle("count 5 time 3000000 bunching 1 fadeIn 0 size 4");
	const std::vector<emitted_t> out = Emit("textures/area", Strip(64, 2), 500);
	ASSERT_EQ(1u, out.size());
	EXPECT_EQ(4 * out[0].stage->QuadsPerParticle(), out[0].numVerts);
}

} // namespace
