// Shadow volumes of boxes: turbo and precise volumes, open edges, overflows and frustums.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "framework/CVarSystem.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/RenderCVars.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShadowVolumeChecks.h"
#include "tests/support/TriSurfEnvironment.h"
#include "tests/support/TriSurfShapes.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

// A square at height z from (-h, -w) to (h, w), facing down or up.
srfTriangles_t *Quad(float h, float w, float z, bool facingDown) {
	const std::vector<axVec3> corners = {axVec3(-h, -w, z), axVec3(h, -w, z), axVec3(h, w, z), axVec3(-h, w, z)};
	const std::vector<int> down = {0, 1, 2, 0, 2, 3};
	const std::vector<int> up = {0, 2, 1, 0, 3, 2};
	return Cleaned(MakeSurface(corners, facingDown ? down : up));
}

class ShadowVolumeTest : public axShadowVolumeFixture {};

TEST_F(ShadowVolumeTest, TurboVolumesOfABoxLitFromOutside) {
	const axRenderLightLocal light = PointLight(axVec3(5, 0.5f, 0.5f), axVec3(20, 20, 20));
	const srfTriangles_t *shadow = Build(Cleaned(MakeCube()), light, SG_DYNAMIC);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shadow));
	EXPECT_EQ(shadow->numVerts, 16);
	EXPECT_EQ(shadow->shadowVertexes, nullptr);
	// The lit +x face's four edges, then two caps for each of the other ten
	// triangles.
	EXPECT_EQ(shadow->numShadowIndexesNoCaps, 4 * 6);
	EXPECT_EQ(shadow->numShadowIndexesNoFrontCaps, shadow->numIndexes);
	EXPECT_EQ(shadow->numIndexes, 4 * 6 + 10 * 6);
	EXPECT_EQ(shadow->shadowCapPlaneBits, 64);
	ExpectClosed(shadow);
	// Each silhouette quad joins an edge (even entries) to its far side (odd).
	for (int q = 0; q < shadow->numShadowIndexesNoCaps; q += 6) {
		int odd = 0;
		for (int k = 0; k < 6; k++) {
			odd += shadow->indexes[q + k] & 1;
		}
		EXPECT_EQ(odd, 3) << q;
	}
	// The caps alternate: front cap at w 1, rear cap at w 0.
	for (int c = shadow->numShadowIndexesNoCaps; c < shadow->numIndexes; c += 6) {
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(shadow->indexes[c + k] & 1, 0);
			EXPECT_EQ(shadow->indexes[c + 3 + k] & 1, 1);
		}
	}
}

TEST_F(ShadowVolumeTest, TheTurboVolumeWithVertexesOfItsOwnIndexesWhatTheSharedOneDoes) {
	// Lit across the (1, 1, 1) corner: the three faces there face the light,
	// so that corner is on no casting triangle and gets no records.
	const axVec3 origin(5, 5, 5);
	const axRenderLightLocal light = PointLight(origin, axVec3(20, 20, 20));
	srfTriangles_t *cube = Keep(Cleaned(MakeCube()));
	const srfTriangles_t *shared = Keep(R_TurboShadowVolumeShared(IDENTITY, cube, &light, cullInfo));
	R_FreeCullInfo(cullInfo);
	const srfTriangles_t *own = Keep(R_TurboShadowVolumePrivate(IDENTITY, cube, &light, cullInfo));
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shared));
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(own));
	ExpectClosed(own);
	ASSERT_NE(own->shadowVertexes, nullptr);
	EXPECT_EQ(shared->numVerts, 16);
	EXPECT_EQ(own->numVerts, 14);
	EXPECT_EQ(own->numShadowIndexesNoCaps, shared->numShadowIndexesNoCaps);
	EXPECT_EQ(own->numShadowIndexesNoFrontCaps, own->numIndexes);
	ASSERT_EQ(own->numIndexes, shared->numIndexes);
	EXPECT_EQ(own->shadowCapPlaneBits, 64);
	// Each index names the same corner, w 1 on the model, w 0 away from the light.
	for (int k = 0; k < own->numIndexes; k++) {
		const axVec4 &p = own->shadowVertexes[own->indexes[k]];
		const axVec3 &corner = cube->verts[shared->indexes[k] / 2].xyz;
		const bool far = (shared->indexes[k] & 1) != 0;
		EXPECT_EQ(p.w, far ? 0.0f : 1.0f) << k;
		EXPECT_TRUE(p.ToVec3().Compare(far ? corner - origin : corner, 1e-5f)) << k;
	}
}

TEST_F(ShadowVolumeTest, TurboDropsTrianglesOutsideTheLightUnlessTheCullIsOff) {
	// The light's box ends at x 4: the whole cube lies outside its -x side.
	const axRenderLightLocal light = PointLight(axVec3(5, 0.5f, 0.5f), axVec3(1, 20, 20));
	EXPECT_EQ(Build(Cleaned(MakeCube()), light, SG_DYNAMIC), nullptr);
	r_useShadowProjectedCull.SetBool(false);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(Build(Cleaned(MakeCube()), light, SG_DYNAMIC)));
}

TEST_F(ShadowVolumeTest, TurboOpenEdgesMakeQuadsWheneverTheirTriangleCasts) {
	// Light above a quad facing down: both triangles cast; the four outer
	// edges have one triangle each.
	const axRenderLightLocal light = PointLight(axVec3(0, 0, 5), axVec3(20, 20, 20));
	srfTriangles_t *quad = Quad(1, 1, 0, true);
	ASSERT_EQ(quad->numSilEdges, 5);
	const srfTriangles_t *shadow = Build(quad, light, SG_DYNAMIC);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shadow));
	EXPECT_EQ(shadow->numShadowIndexesNoCaps, 4 * 6);
	EXPECT_EQ(shadow->numIndexes, 4 * 6 + 2 * 6);
	// Facing the light, it casts nothing.
	EXPECT_EQ(Build(Quad(1, 1, 0, false), light, SG_DYNAMIC), nullptr);
	r_useTurboShadow.SetBool(false);
	EXPECT_EQ(Build(Quad(1, 1, 0, false), light, SG_DYNAMIC), nullptr);
}

TEST_F(ShadowVolumeTest, BuiltWhateverTheDisplaySettingButNothingWithoutSilhouettes) {
	const axRenderLightLocal light = PointLight(axVec3(5, 0.5f, 0.5f), axVec3(20, 20, 20));
	// The map compiler's static volumes go into the level file.
	r_shadows.SetBool(false);
	EXPECT_NE(Build(Cleaned(MakeCube()), light, SG_STATIC), nullptr);
	srfTriangles_t *bare = MakeCube();
	R_BoundTriSurf(bare);
	EXPECT_EQ(Build(bare, light, SG_STATIC), nullptr);
}

TEST_F(ShadowVolumeTest, APreciseVolumeOfABoxInsideAPointLight) {
	r_useTurboShadow.SetBool(false);
	const axRenderLightLocal light = PointLight(axVec3(5, 0.5f, 0.5f), axVec3(20, 20, 20));
	ASSERT_EQ(light.castFrustumCount, 6);
	const srfTriangles_t *shadow = Build(Cleaned(MakeCube()), light, SG_DYNAMIC);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shadow));
	// The cube lies in the -x frustum alone: the eight corners and their
	// projections, ten front caps, as many rear caps, four quads.
	EXPECT_EQ(shadow->shadowCapPlaneBits, 1 << 1);
	ExpectClosed(shadow);
	EXPECT_EQ(shadow->numVerts, 16);
	EXPECT_EQ(shadow->numShadowIndexesNoCaps, 4 * 6);
	EXPECT_EQ(shadow->numShadowIndexesNoFrontCaps - shadow->numShadowIndexesNoCaps, 10 * 3);
	EXPECT_EQ(shadow->numIndexes - shadow->numShadowIndexesNoFrontCaps, 10 * 3);
	ASSERT_NE(shadow->shadowVertexes, nullptr);
	for (int v = 0; v < shadow->numVerts; v += 2) {
		const axVec4 &near = shadow->shadowVertexes[v];
		const axVec4 &far = shadow->shadowVertexes[v + 1];
		EXPECT_EQ(near.w, 1.0f);
		EXPECT_EQ(far.w, 1.0f);
		// Projected from the light onto the box side at x -15.
		EXPECT_NEAR(far.x, -15.0f, 1e-3f) << v;
		const axVec3 toNear = near.ToVec3() - light.globalLightOrigin;
		const axVec3 toFar = far.ToVec3() - light.globalLightOrigin;
		EXPECT_NEAR(toNear.Cross(toFar).Length(), 0.0f, 1e-2f) << v;
	}
	// The front caps are the casting triangles reversed, on the cube.
	for (int i = shadow->numShadowIndexesNoFrontCaps; i < shadow->numIndexes; i++) {
		EXPECT_EQ(shadow->indexes[i] & 1, 0);
	}
	for (int i = shadow->numShadowIndexesNoCaps; i < shadow->numShadowIndexesNoFrontCaps; i++) {
		EXPECT_EQ(shadow->indexes[i] & 1, 1);
	}
}

TEST_F(ShadowVolumeTest, APreciseVolumeClipsToTheLightAndAddsQuadsAlongTheCut) {
	// A projected light's box, x and y from -10 to 10, its far plane at z -10.
	axRenderLightLocal light = PointLight(axVec3(0, 0, 0), axVec3(10, 10, 10));
	light.parms.pointLight = false;
	light.globalLightOrigin = axVec3(0, 0, 9);
	R_BuildShadowFrustums(&light);
	ASSERT_EQ(light.castFrustumCount, 1);
	EXPECT_TRUE(light.castFrustums[0].addClipSilhouettes);
	// A strip facing down that reaches past the light's x sides.
	const srfTriangles_t *shadow = Build(Quad(20, 5, 0, true), light, SG_STATIC);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shadow));
	EXPECT_EQ(shadow->shadowCapPlaneBits, 1);
	for (int i = shadow->numShadowIndexesNoFrontCaps; i < shadow->numIndexes; i++) {
		EXPECT_LE(std::fabs(shadow->shadowVertexes[shadow->indexes[i]].x), 10.0f + 1e-3f) << "an unclipped cap";
	}
	bool cutQuad = false;
	for (int q = 0; q < shadow->numShadowIndexesNoCaps; q += 6) {
		bool allOnCut = true;
		for (int k = 0; k < 6; k++) {
			const int v = shadow->indexes[q + k] & ~1;
			allOnCut &= std::fabs(std::fabs(shadow->shadowVertexes[v].x) - 10.0f) < 1e-3f;
		}
		cutQuad |= allOnCut;
	}
	EXPECT_TRUE(cutQuad) << "no silhouette quad along the clipped edge";
	ExpectClosed(shadow);
	light.castFrustums[0].addClipSilhouettes = false;
	const srfTriangles_t *without = Build(Quad(20, 5, 0, true), light, SG_STATIC);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(without));
	EXPECT_LT(without->numShadowIndexesNoCaps, shadow->numShadowIndexesNoCaps);
}

TEST_F(ShadowVolumeTest, OverflowingTheTablesDiscardsTheVolume) {
	// A grid of 100 x 100 points facing away from the light: its front and
	// rear caps alone need more indexes than the tables hold.
	std::vector<axVec3> points;
	std::vector<int> indexes;
	const int n = 100;
	for (int y = 0; y < n; y++) {
		for (int x = 0; x < n; x++) {
			points.push_back(axVec3(x * 0.1f - 5.0f, y * 0.1f - 5.0f, 0.0f));
		}
	}
	for (int y = 0; y + 1 < n; y++) {
		for (int x = 0; x + 1 < n; x++) {
			const int a = y * n + x;
			indexes.insert(indexes.end(), {a, a + 1, a + n + 1, a, a + n + 1, a + n});
		}
	}
	r_useTurboShadow.SetBool(false);
	const axRenderLightLocal light = PointLight(axVec3(0, 0, 5), axVec3(50, 50, 50));
	EXPECT_EQ(Build(Cleaned(MakeSurface(points, indexes)), light, SG_DYNAMIC), nullptr);
}

TEST(ShadowFrustumsTest, APointLightCentredOutsideItsBoxSkipsTheSidesBehindIt) {
	// Centre inside: all six sides, no clip silhouettes.
	axRenderLightLocal inside = PointLight(axVec3(0, 0, 0), axVec3(10, 10, 10));
	ASSERT_EQ(inside.castFrustumCount, 6);
	for (int k = 0; k < 6; k++) {
		const castFrustum_t &f = inside.castFrustums[k];
		EXPECT_EQ(f.planeCount, 6);
		EXPECT_FALSE(f.addClipSilhouettes);
		EXPECT_EQ(f.planes[4], f.planes[5]);
		for (int p = 0; p < 6; p++) {
			EXPECT_GE(f.planes[p].Distance(axVec3(0, 0, 0)), -1e-4f) << k << " " << p;
		}
	}
	// +x side: its far plane at x 10 faces in.
	EXPECT_NEAR(inside.castFrustums[0].planes[5].a, -1.0f, 1e-6f);
	EXPECT_NEAR(inside.castFrustums[0].planes[5].Distance(axVec3(10, 3, 3)), 0.0f, 1e-4f);

	// Centre above the box: the top side's far plane has the origin behind it.
	axRenderLightLocal above = PointLight(axVec3(0, 0, 0), axVec3(10, 10, 10), axVec3(0, 0, 30));
	ASSERT_EQ(above.castFrustumCount, 5);
	for (int k = 0; k < 5; k++) {
		const castFrustum_t &f = above.castFrustums[k];
		EXPECT_TRUE(f.addClipSilhouettes);
		EXPECT_GE(f.planes[5].Distance(above.globalLightOrigin), 0.0f);
		// A box point near the side's far plane lies inside its frustum.
		for (int p = 0; p < 4; p++) {
			EXPECT_GE(f.planes[p].Distance(axVec3(0, 0, 0) + f.planes[5].Normal() * -9.0f), -1e-3f) << k << " " << p;
		}
	}
	// The +x side's edge along the top takes the box's top face, which has
	// the light origin behind it, in place of the plane through the origin.
	const castFrustum_t &side = above.castFrustums[0];
	EXPECT_NEAR(side.planes[0].c, -1.0f, 1e-6f);
	EXPECT_NEAR(side.planes[0].Distance(axVec3(0, 0, 10)), 0.0f, 1e-4f);
	EXPECT_LT(side.planes[0].Distance(above.globalLightOrigin), 0.0f);
	EXPECT_NEAR(side.planes[1].Distance(above.globalLightOrigin), 0.0f, 1e-3f);

	// Any other light: its own six planes turned to face in.
	axRenderLightLocal projected = inside;
	projected.parms.pointLight = false;
	R_BuildShadowFrustums(&projected);
	ASSERT_EQ(projected.castFrustumCount, 1);
	EXPECT_TRUE(projected.castFrustums[0].addClipSilhouettes);
	for (int p = 0; p < 6; p++) {
		EXPECT_EQ(projected.castFrustums[0].planes[p], -projected.frustum[p]);
	}
}

TEST(ShadowFrustumsTest, TheProjectionMatrixPutsPointsOnThePlaneInLineWithTheOrigin) {
	float m[16];
	const axVec3 origin(1, 2, 10);
	const axPlane plane(0, 0, 1, 4);
	R_ShadowProjectionMatrix(origin, plane, m);
	const axVec3 p(3, -1, 2);
	float out[4];
	for (int r = 0; r < 4; r++) {
		out[r] = m[r * 4] * p.x + m[r * 4 + 1] * p.y + m[r * 4 + 2] * p.z + m[r * 4 + 3];
	}
	const axVec3 q(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
	EXPECT_NEAR(plane.Distance(q), 0.0f, 1e-4f);
	EXPECT_NEAR((p - origin).Cross(q - origin).Length(), 0.0f, 1e-3f);
}

} // namespace
