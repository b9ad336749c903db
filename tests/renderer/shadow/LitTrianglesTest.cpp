// The triangles a light lights: facing, precise interactions and clipping to the light planes.
#include <gtest/gtest.h>

#include <vector>

#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderParms.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfShapes.h"

namespace {

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A light whose volume is the box of the radius about the origin.
axRenderLightLocal BoxLight(const axVec3 &origin, float radius) {
	axRenderLightLocal light;
	light.globalLightOrigin = origin;
	for (int i = 0; i < 3; i++) {
		axVec3 dir(0, 0, 0);
		dir[i] = 1;
		light.frustum[i] = axPlane(dir, dir * origin + radius);
		light.frustum[i + 3] = axPlane(-dir, -(dir * origin) + radius);
	}
	return light;
}

class LitTrianglesTest : public testing::Test {
protected:
	void TearDown() override {
		R_FreeCullInfo(cullInfo);
		for (srfTriangles_t *tri : made) {
			R_ReallyFreeStaticTriSurf(tri);
		}
		r_usePreciseTriangleInteractions.SetBool(false);
	}
	srfTriangles_t *Lit(srfTriangles_t *tri, const axRenderLightLocal &light) {
		R_FreeCullInfo(cullInfo);
		made.push_back(tri);
		R_BoundTriSurf(tri);
		srfTriangles_t *lit = R_BuildLitTriangles(IDENTITY, entity, tri, &light, &material, cullInfo);
		if (lit) {
			made.insert(made.begin(), lit);
		}
		return lit;
	}
	axCommonRecording common;
	axMaterial material;
	renderEntity_t entity = {};
	interactionCullInfo_t cullInfo{};
	std::vector<srfTriangles_t *> made;
};

TEST_F(LitTrianglesTest, OnlyTheFacesTowardTheLightUnlessBackFacesAreLit) {
	const axRenderLightLocal light = BoxLight(axVec3(5, 0.5f, 0.5f), 20);
	srfTriangles_t *cube = MakeCube();
	const srfTriangles_t *lit = Lit(cube, light);
	ASSERT_NE(lit, nullptr);
	EXPECT_EQ(cullInfo.cullBits, LIGHT_CULL_ALL_FRONT);
	EXPECT_EQ(lit->ambientSurface, cube);
	EXPECT_EQ(lit->verts, cube->verts);
	ASSERT_EQ(lit->numIndexes, 6) << "the +x face's two triangles";
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(cube->verts[lit->indexes[i]].xyz.x, 1.0f);
	}
	EXPECT_EQ(lit->bounds[0].x, 1.0f);

	// An entity that casts no shadow is lit on every side: the surface's own
	// indexes and bounds.
	entity.noShadow = true;
	srfTriangles_t *again = MakeCube();
	const srfTriangles_t *all = Lit(again, light);
	ASSERT_NE(all, nullptr);
	EXPECT_EQ(all->indexes, again->indexes);
	EXPECT_EQ(all->numIndexes, 36);
	EXPECT_EQ(all->bounds, again->bounds);
}

TEST_F(LitTrianglesTest, PreciseInteractionsKeepTrianglesThatCrossTheLightOnly) {
	const axRenderLightLocal light = BoxLight(axVec3(0, 0, 0), 1);
	// Corners outside different light planes, the middle over the light.
	const std::vector<axVec3> crossing = {axVec3(20, 0, 0), axVec3(-10, -20, 0), axVec3(-10, 20, 0)};
	// Corners outside different planes, the whole triangle beside the light.
	const std::vector<axVec3> beside = {axVec3(20, 0.5f, 0), axVec3(20, 20, 0), axVec3(0.5f, 20, 0)};
	for (bool precise : {false, true}) {
		r_usePreciseTriangleInteractions.SetBool(precise);
		EXPECT_NE(Lit(MakeSurface(crossing, {0, 1, 2}), light), nullptr) << precise;
		EXPECT_EQ(Lit(MakeSurface(beside, {0, 1, 2}), light) != nullptr, !precise) << precise;
	}
	// Three corners outside one plane: dropped either way.
	EXPECT_EQ(Lit(MakeSurface({axVec3(5, 0, 0), axVec3(6, 1, 0), axVec3(6, -1, 0)}, {0, 1, 2}), light), nullptr);
}

TEST_F(LitTrianglesTest, ClippingToTheLightPlanes) {
	axPlane planes[6];
	for (int i = 0; i < 6; i++) {
		planes[i] = -BoxLight(axVec3(0, 0, 0), 1).frustum[i];
	}
	EXPECT_TRUE(R_ClipTriToLightPlanes(axVec3(-5, -5, 0), axVec3(5, -5, 0), axVec3(0, 5, 0), 63, planes));
	EXPECT_FALSE(R_ClipTriToLightPlanes(axVec3(2, 2, 0), axVec3(5, 2, 0), axVec3(2, 5, 0), 63, planes));
	// Only the planes the bits name count.
	EXPECT_TRUE(R_ClipTriToLightPlanes(axVec3(2, 2, 0), axVec3(5, 2, 0), axVec3(2, 5, 0), 0, planes));
	// A triangle within 0.1 of the plane counts as outside it.
	EXPECT_FALSE(R_ClipTriToLightPlanes(axVec3(0.95f, 0, 0), axVec3(3, 0, 0), axVec3(3, 1, 0), 1, planes));
}

} // namespace
