// Shadow volumes built over small surfaces, and the checks every volume passes.
#ifndef VORN3_TESTS_SUPPORT_SHADOWVOLUMECHECKS_H
#define VORN3_TESTS_SUPPORT_SHADOWVOLUMECHECKS_H

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/RecordingCommon.h"

// Shadow volumes built over small surfaces and the checks every volume
// passes, for the renderer's builder and the map compiler's optimiser.

inline constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A point light of the radius about the origin, its volume and frustums
// derived as the light derivation derives them.
inline axRenderLightLocal PointLight(const axVec3 &origin, const axVec3 &radius, const axVec3 &center = axVec3(0, 0, 0)) {
	axRenderLightLocal light;
	light.parms.pointLight = true;
	light.parms.origin = origin;
	light.parms.axis.Identity();
	light.parms.lightRadius = radius;
	light.parms.lightCenter = center;
	light.globalLightOrigin = origin + center;
	for (int i = 0; i < 3; i++) {
		const axVec3 dir = light.parms.axis[i];
		light.frustum[i] = axPlane(dir, dir * origin + radius[i]);
		light.frustum[i + 3] = axPlane(-dir, -(dir * origin) + radius[i]);
	}
	R_BuildShadowFrustums(&light);
	return light;
}

inline srfTriangles_t *Cleaned(srfTriangles_t *tri) {
	R_CleanupTriangles(tri, false, true, false);
	return tri;
}

// Every index names a vertex, the counts are whole triangles and the runs
// nest: silhouettes, then rear caps, then front caps.
inline void ExpectWellFormed(const srfTriangles_t *shadow) {
	ASSERT_NE(shadow, nullptr);
	for (int i = 0; i < shadow->numIndexes; i++) {
		ASSERT_GE(shadow->indexes[i], 0) << i;
		ASSERT_LT(shadow->indexes[i], shadow->numVerts) << i;
	}
	EXPECT_EQ(shadow->numIndexes % 3, 0);
	EXPECT_EQ(shadow->numShadowIndexesNoCaps % 3, 0);
	EXPECT_EQ(shadow->numShadowIndexesNoFrontCaps % 3, 0);
	EXPECT_LE(shadow->numShadowIndexesNoCaps, shadow->numShadowIndexesNoFrontCaps);
	EXPECT_LE(shadow->numShadowIndexesNoFrontCaps, shadow->numIndexes);
	EXPECT_TRUE(shadow->bounds.IsCleared());
}

// A closed volume: every edge one triangle runs along, another runs back.
// Edges are told apart by their end points' positions where the volume has
// vertices of its own (clipping gives each clipped triangle its own).
inline void ExpectClosed(const srfTriangles_t *shadow) {
	std::vector<int> key(shadow->numVerts);
	std::map<std::vector<long>, int> positions;
	for (int v = 0; v < shadow->numVerts; v++) {
		key[v] = v;
		if (shadow->shadowVertexes) {
			const axVec4 &p = shadow->shadowVertexes[v];
			const std::vector<long> at = {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
			key[v] = positions.emplace(at, v).first->second;
		}
	}
	std::map<std::pair<int, int>, int> edges;
	for (int i = 0; i < shadow->numIndexes; i += 3) {
		for (int k = 0; k < 3; k++) {
			edges[std::make_pair(key[shadow->indexes[i + k]], key[shadow->indexes[i + (k + 1) % 3]])]++;
		}
	}
	for (const auto &edge : edges) {
		const auto back = edges.find(std::make_pair(edge.first.second, edge.first.first));
		EXPECT_TRUE(back != edges.end() && back->second == edge.second)
			<< "edge " << edge.first.first << "-" << edge.first.second << " is open";
	}
}

class axShadowVolumeFixture : public testing::Test {
protected:
	void TearDown() override {
		R_FreeCullInfo(cullInfo);
		for (srfTriangles_t *tri : made) {
			R_FreeStaticTriSurf(tri);
		}
		r_useTurboShadow.SetBool(true);
		r_useShadowProjectedCull.SetBool(true);
		R_PurgeTriSurfData(nullptr);
	}
	srfTriangles_t *Keep(srfTriangles_t *tri) {
		if (tri) {
			made.push_back(tri);
		}
		return tri;
	}
	srfTriangles_t *Build(srfTriangles_t *tri, const axRenderLightLocal &light, shadowGen_t kind) {
		R_FreeCullInfo(cullInfo);
		return Keep(R_CreateShadowVolume(IDENTITY, Keep(tri), &light, kind, cullInfo));
	}
	axCommonRecording common;
	interactionCullInfo_t cullInfo{};
	std::vector<srfTriangles_t *> made;
};

#endif
