// Shadow scissors: the box, the shadow's reach, lights inside entities and points behind the eye.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/core/Color.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/shadow/ShadowScissor.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

axScreenRect Rect(int x1, int y1, int x2, int y2) {
	return axScreenRect{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
		static_cast<int16_t>(y2), 0.0f, 1.0f};
}

void ExpectRect(const axScreenRect &r, int x1, int y1, int x2, int y2) {
	EXPECT_EQ(r.x1, x1);
	EXPECT_EQ(r.y1, y1);
	EXPECT_EQ(r.x2, x2);
	EXPECT_EQ(r.y2, y2);
}

// A view looking straight down z with clip space equal to world space, into
// a 100 x 100 viewport.
shadowScissorInput_t Input(const axBounds &light, const axVec3 &origin, const axBounds &reference) {
	shadowScissorInput_t in;
	in.lightBounds = light;
	in.lightOrigin = origin;
	in.referenceBounds = reference;
	in.modelMatrix = IDENTITY;
	in.worldViewMatrix = IDENTITY;
	in.projectionMatrix = IDENTITY;
	in.viewport = Rect(0, 0, 99, 99);
	in.lightScissor = Rect(0, 0, 99, 99);
	return in;
}

TEST(ShadowScissorTest, TheBoxHasSixOutwardQuadsAndTwelveEdges) {
	const scissorPolyhedron_t box = R_BoxPolyhedron(axBounds(axVec3(-1, -2, -3), axVec3(1, 2, 3)));
	EXPECT_EQ(box.v.num, 8);
	ASSERT_EQ(box.p.num, 6);
	EXPECT_EQ(box.e.num, 12);
	for (int i = 0; i < 6; i++) {
		EXPECT_LT(box.p[i].plane * axVec4(0, 0, 0, 1), 0.0f) << "face " << i << " faces in";
		for (int k = 0; k < 4; k++) {
			EXPECT_NEAR(box.p[i].plane * box.v[box.p[i].vi[k]], 0.0f, 1e-5f);
			EXPECT_NE(box.p[i].ni[k], -1);
		}
	}
	// The first quad is the top.
	EXPECT_NEAR(box.p[0].plane.z, 1.0f, 1e-6f);
	EXPECT_NEAR(box.p[0].plane.w, -3.0f, 1e-6f);
}

TEST(ShadowScissorTest, TheShadowReachesAwayFromTheLightAndClipsToItsBox) {
	const axBounds occluder(axVec3(2, -1, -1), axVec3(3, 1, 1));
	const scissorPolyhedron_t box = R_BoxPolyhedron(occluder);
	const scissorPolyhedron_t shadow = R_ShadowPolyhedron(box, axVec4(0, 0, 0, 1));
	// One lit face (-x) and its four silhouette quads.
	ASSERT_EQ(shadow.p.num, 5);
	EXPECT_EQ(shadow.v.num, 16);
	const axVec4 behind(8, 0, 0, 1);
	const axVec4 before(1, 0, 0, 1);
	bool beforeOutside = false;
	for (int i = 0; i < shadow.p.num; i++) {
		EXPECT_LE(shadow.p[i].plane * behind, 0.0f) << "a point in the shadow lies outside plane " << i;
		beforeOutside |= shadow.p[i].plane * before > 0.0f;
	}
	EXPECT_TRUE(beforeOutside) << "the shadow reaches toward the light";

	shadowScissorInput_t in = Input(axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10)), axVec3(0, 0, 0), occluder);
	const float tenth[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1};
	in.worldViewMatrix = tenth;
	shadowScissorParts_t parts;
	const axScreenRect r = R_ShadowScissorRect(in, &parts);
	const scissorSegments_t &segments = parts.segments;
	ASSERT_GT(segments.num, 0);
	float farthest = 0.0f;
	for (int i = 0; i < segments.num; i++) {
		const axVec3 p = R_HomogeneousToPoint(segments[i]);
		EXPECT_GE(p.x, 2.0f - 1e-3f) << i;
		EXPECT_LE(p.x, 10.0f + 1e-3f) << i;
		farthest = p.x > farthest ? p.x : farthest;
	}
	EXPECT_NEAR(farthest, 10.0f, 1e-3f);
	// Clip space is a tenth of world space: the shadow fills x from 2 to
	// the light box's edge and widens to y = 5 there.
	ExpectRect(r, 59, 24, 99, 76);
}

TEST(ShadowScissorTest, ALightInsideTheEntityGivesTheLightBoxCutByItsScissor) {
	shadowScissorInput_t in = Input(axBounds(axVec3(-0.5f, -0.5f, -0.5f), axVec3(0.5f, 0.5f, 0.5f)),
		axVec3(0, 0, 0), axBounds(axVec3(-1, -1, -1), axVec3(1, 1, 1)));
	const scissorPolyhedron_t shadow = R_ShadowPolyhedron(R_BoxPolyhedron(in.referenceBounds), axVec4(0, 0, 0, 1));
	EXPECT_EQ(shadow.p.num, 0);
	shadowScissorParts_t parts;
	ExpectRect(R_ShadowScissorRect(in, &parts), 24, 24, 76, 76);
	EXPECT_EQ(parts.segments.num, 24) << "every light-box edge passes unclipped";
	in.lightScissor = Rect(30, 0, 99, 50);
	ExpectRect(R_ShadowScissorRect(in), 30, 24, 76, 50);
	// The entity's model matrix moves its box off the light: the shadow now
	// clips the light box.
	const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.75f, 0, 0, 1};
	in.modelMatrix = moved;
	in.referenceBounds = axBounds(axVec3(-0.5f, -0.5f, -0.5f), axVec3(0.5f, 0.5f, 0.5f));
	in.lightScissor = Rect(0, 0, 99, 99);
	const axScreenRect r = R_ShadowScissorRect(in);
	EXPECT_EQ(r.x1, 61) << "the shadow starts at the entity's near face, x 0.25";
	EXPECT_EQ(r.x2, 76);
}

TEST(ShadowScissorTest, APointBehindTheEyeFallsBackToTheLightScissor) {
	shadowScissorInput_t in = Input(axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10)), axVec3(0, 0, 0),
		axBounds(axVec3(2, -1, -1), axVec3(3, 1, 1)));
	// w = -z: a perspective view down -z, the light box reaching behind it.
	const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
	in.projectionMatrix = projection;
	in.lightScissor = Rect(5, 6, 7, 8);
	ExpectRect(R_ShadowScissorRect(in), 5, 6, 7, 8);
}

// A world point goes through the view's world-to-eye matrix first, then its
// projection.
TEST(ShadowScissorTest, WorldPointsReachClipSpaceThroughTheViewThenTheProjection) {
	shadowScissorInput_t in = Input(axBounds(), axVec3(), axBounds());
	const float worldView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
	const float projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, -1, 0, 0, 5, 0};
	in.worldViewMatrix = worldView;
	in.projectionMatrix = projection;
	EXPECT_EQ(R_WorldToClip(in, axVec4(1, 1, 1, 1)), axVec4(2, 3, -4, 9));
	EXPECT_EQ(R_WorldToClip(in, axVec4(1, 0, 0, 0)), axVec4(2, 0, 0, 0));
}

TEST(ShadowScissorTest, HomogeneousHelpers) {
	const axVec4 d = R_HomogeneousDirection(axVec4(1, 2, 3, 1), axVec4(4, 6, 8, 1));
	EXPECT_EQ(d, axVec4(3, 4, 5, 0));
	// A plane through a point at infinity rotates its points to start finite.
	const axVec4 plane = R_HomogeneousPlane(axVec4(1, 0, 0, 0), axVec4(0, 0, 5, 1), axVec4(0, 1, 5, 1));
	EXPECT_NEAR(plane.z, -1.0f, 1e-6f);
	EXPECT_NEAR(plane.w, 5.0f, 1e-6f);
	EXPECT_EQ(R_HomogeneousToPoint(axVec4(2, 4, 6, 2)), axVec3(1, 2, 3));
	const scissorIndexes_t q = R_IntQuad(4, 3, 2, 1);
	EXPECT_EQ(q.num, 4);
	EXPECT_EQ(q[0], 4);
	EXPECT_EQ(q[3], 1);
}

// A light's box, an entity beside it along x and a view a tenth of the
// world's size, as the definitions and the view give them.
struct scissorScene_t {
	scissorScene_t() {
		lightTris.bounds = axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10));
		light.frustumTris = &lightTris;
		vLight.scissor = Rect(0, 0, 99, 99);
		light.visibleLight = &vLight;
		entity.referenceBounds = axBounds(axVec3(2, -1, -1), axVec3(3, 1, 1));
		std::memcpy(entity.modelMatrix, IDENTITY, sizeof(IDENTITY));
		const float tenth[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1};
		std::memcpy(view.worldEntity.modelViewMatrix, tenth, sizeof(tenth));
		std::memcpy(view.projection, IDENTITY, sizeof(IDENTITY));
		view.viewport = Rect(0, 0, 99, 99);
	}
	~scissorScene_t() { light.frustumTris = nullptr; }
	axScreenRect Scissor() { return R_PolyhedronShadowScissor(&light, &entity, &view); }
	axRenderLightLocal light;
	srfTriangles_t lightTris = {};
	visibleLight_t vLight = {};
	axRenderEntityLocal entity;
	viewDef_t view = {};
};

} // namespace

TEST(ShadowScissorTest, TheEntityFormReadsTheDefinitionsAndTheView) {
	scissorScene_t scene;
	// As the input form of the shadow that reaches away along x.
	ExpectRect(scene.Scissor(), 59, 24, 99, 76);
}

namespace {

// Keeps the colours of the lines and rectangles drawn into it.
class axColourWorld : public axRenderWorldLocal {
public:
	void DebugLine(const axVec4 &color, const axVec3 &, const axVec3 &, int, bool) override { lines.push_back(color); }
	void DebugScreenRect(const axVec4 &color, const axScreenRect &, const viewDef_t *) override {
		rects.push_back(color);
	}
	int Lines(const axVec4 &color) const {
		int count = 0;
		for (const axVec4 &c : lines) {
			count += c == color ? 1 : 0;
		}
		return count;
	}
	std::vector<axVec4> lines;
	std::vector<axVec4> rects;
};

}

TEST(ShadowScissorTest, TheDebugSettingDrawsBothBoxesTheSegmentsAndTheRectangle) {
	scissorScene_t scene;
	axColourWorld world;
	scene.view.renderWorld = &world;

	r_useInteractionScissors.SetInteger(-1);
	ExpectRect(scene.Scissor(), 59, 24, 99, 76);
	EXPECT_TRUE(world.lines.empty());
	EXPECT_TRUE(world.rects.empty());

	r_useInteractionScissors.SetInteger(-2);
	ExpectRect(scene.Scissor(), 59, 24, 99, 76);
	EXPECT_EQ(world.Lines(kColorRed), 12);
	EXPECT_EQ(world.Lines(kColorBlue), 12);
	EXPECT_GT(world.Lines(kColorGreen), 0);
	EXPECT_EQ(world.Lines(kColorRed) + world.Lines(kColorBlue) + world.Lines(kColorGreen),
		static_cast<int>(world.lines.size()));
	ASSERT_EQ(world.rects.size(), 1u);
	EXPECT_TRUE(world.rects[0] == kColorYellow);

	// A rectangle given up for the light's scissor is not drawn.
	world.rects.clear();
	const float behind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
	std::memcpy(scene.view.projection, behind, sizeof(behind));
	ExpectRect(scene.Scissor(), 0, 0, 99, 99);
	EXPECT_TRUE(world.rects.empty());
	r_useInteractionScissors.SetInteger(2);
}
