// Traces against render models and the world: local, model, fast world and GUI traces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/material/Material.h"
#include "renderer/TriSurfCVars.h"
#include "renderer/models/Model.h"
#include "renderer/scene/GuiSurfaces.h"
#include "renderer/world/LocalTrace.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/renderer/scene/SceneModels.h"
#include "tests/renderer/scene/SceneTest.h"

namespace {

// Fires segments at small hand-built walls and checks where they stop, from a single surface in
// its own space up to an entity, the whole world, the area tree and a GUI screen. TraceTest adds
// its materials to those of SceneTest, and SceneModels supplies the geometry, so the expected
// fractions and points can be worked out from the numbers in each case. A fraction of 1 means that
// the segment reached its end without a hit.
const char *const TRACE_MATERIALS =
	"textures/trace/opaque { { map _white } }\n"
	"textures/trace/glass { translucent { blend add map _white } }\n"
	"textures/trace/ikclip { ikclip { map _white } }\n"
	"textures/trace/screen { guiSurf entity }\n"
	"textures/trace/screen2 { guiSurf entity2 }\n"
	"muzzlesmokepuff { { map _white } }\n";

// The trace materials are added before the base set-up runs, so they are in place when it installs
// the material parser and loads the level.
class TraceTest : public SceneTest {
protected:
	void SetUp() override {
		files.AddFile("materials/trace.mtr", TRACE_MATERIALS);
		SceneTest::SetUp();
	}

	// The entity is not rotated, so a hit in world space is the model's point plus this origin.
	int AddEntity(axRenderModel *model, const axVec3 &origin) {
		const renderEntity_t ent = SceneEntity(model, origin);
		return world->AddEntityDef(&ent);
	}
};

// One segment and the fraction of its length at which it should stop. A radius of 0 makes it a
// thin line.
struct localCase_t {
	const char *what;
	axVec3 start;
	axVec3 end;
	float radius;
	float fraction;
};

TEST_F(TraceTest, LocalTracesCrossTrianglesFromTheirFrontOnly) {
	axRenderModel *model = SceneModel("models/wall", {SceneWall("textures/trace/opaque", axVec3(0, 0, 0), 10)});
	srfTriangles_t *tri = model->Surface(0)->geometry;
	// The wall lies in x = 0 and reaches 10 units each way in y and z. At y = 12 the segment
	// passes 2 beyond the edge, inside a radius of 3; at 14 it is 4 beyond and misses. Corners are
	// measured diagonally: 12, 12 is about 2.83 away and hits, while 12.5, 12.5 is about 3.54 away
	// and misses, though it is just 2.5 past either edge. The radius widens the outline but does
	// not stop the segment sooner, so the fraction stays 0.5.
	const localCase_t cases[] = {
		{"through the middle", {10, 0, 0}, {-10, 0, 0}, 0, 0.5f},
		{"starting on the plane", {0, 1, 1}, {-10, 1, 1}, 0, 0.0f},
		{"parallel to the plane", {5, -20, 0}, {5, 20, 0}, 0, 1.0f},
		{"from behind", {-10, 0, 0}, {10, 0, 0}, 0, 1.0f},
		{"beside an edge", {10, 12, 0}, {-10, 12, 0}, 0, 1.0f},
		{"within the radius of an edge", {10, 12, 0}, {-10, 12, 0}, 3, 0.5f},
		{"beyond the radius", {10, 14, 0}, {-10, 14, 0}, 3, 1.0f},
		{"near a corner, within the radius", {10, 12, 12}, {-10, 12, 12}, 3, 0.5f},
		{"off a corner by more than the radius", {10, 12.5f, 12.5f}, {-10, 12.5f, 12.5f}, 3, 1.0f},
		{"of no length on the plane", {0, 0, 0}, {0, 0, 0}, 0, 1.0f},
		{"of no length with a radius", {0, 0, 0}, {0, 0, 0}, 5, 1.0f},
	};
	for (const localCase_t &c : cases) {
		const localTraceResult_t hit = R_TraceLocalTriangles(c.start, c.end, c.radius, tri);
		EXPECT_FLOAT_EQ(c.fraction, hit.fraction) << c.what;
		// A segment of no length could divide zero by zero, and the fraction alone would not show
		// a point that is not a number.
		EXPECT_FALSE(std::isnan(hit.point.x)) << c.what;
	}
	// A vertical segment onto a floor takes the axial side planes.
	axRenderModel *floor = SceneModel("models/floor",
		{{"textures/trace/opaque", {{{-10, -10, 0}, 0, 0}, {{-10, 10, 0}, 0, 1}, {{10, 10, 0}, 1, 1}}, {}}});
	const localTraceResult_t down = R_TraceLocalTriangles({-5, 0, 10}, {-5, 0, -10}, 0, floor->Surface(0)->geometry);
	EXPECT_FLOAT_EQ(0.5f, down.fraction);
	EXPECT_NEAR(1.0f, down.normal.z, 0.002f);
}

// Two quads of a bent floor meet at the column x = 0. A segment straight
// down that column lies on the seam: the triangles beyond it touch it with
// their edge and must not be culled, for the hit point's rounding may put it
// outside the near triangles' edge.
TEST_F(TraceTest, ASegmentDownASeamOfVerticesHitsTheSurface) {
	// The quads share vertices 2 and 3, so the seam is the same edge for the triangles on both
	// sides. The uneven heights tilt those triangles differently, which makes the hit points need
	// rounding.
	const sceneSurface_t bent{"textures/trace/opaque",
		{{{-10, -10, 3}, 0, 0}, {{-10, 10, -1}, 0, 1}, {{0, 10, 2.3f}, 0.5f, 1}, {{0, -10, -1.7f}, 0.5f, 0},
			{{10, 10, 0.9f}, 1, 1}, {{10, -10, 2.1f}, 1, 0}},
		{0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5}};
	srfTriangles_t *tri = SceneModel("models/bent", {bent})->Surface(0)->geometry;
	int missed = 0;
	// About 110 columns are tried, kept within 9.5 of the middle so that none comes near the ends
	// of the seam at 10. Heights run from -1.7 to 3, well between the segment's ends at 20 and
	// -20.
	for (float y = -9.5f; y < 9.5f; y += 0.173f) {
		missed += R_TraceLocalTriangles({0, y, 20}, {0, y, -20}, 0, tri).fraction == 1.0f;
	}
	EXPECT_EQ(0, missed);
}

TEST_F(TraceTest, ALargeSurfaceTakesItsCullBytesFromTheHeap) {
	sceneSurface_t big{"textures/trace/opaque", {}, {}};
	// A grid of 30 rows of 100 points. Culling takes a byte a vertex, which gives the 3000 bytes
	// in the message.
	for (int i = 0; i < 3000; i++) {
		const float y = static_cast<float>(i % 100);
		const float z = static_cast<float>(i / 100);
		big.verts.push_back({{0, y, z}, 0, 0});
	}
	for (int i = 0; i + 2 < 3000; i++) {
		// Stops two short of the row's end so that a triangle does not wrap into the next row. Its
		// three points lie on one line, which is enough here because the trace's result is not
		// looked at.
		if (i % 100 < 98) {
			big.indexes.insert(big.indexes.end(), {i, i + 1, i + 2});
		}
	}
	axRenderModel *model = SceneModel("models/big", {big});
	// With the limit at 1024, the 3000 bytes no longer fit on the stack. It is raised again right
	// after the trace.
	cvarSystem->SetCVarInteger("AOS4_maxAllocStackMemory", 1024);
	R_TraceLocalTriangles({10, 5, 5}, {-10, 5, 5}, 0, model->Surface(0)->geometry);
	cvarSystem->SetCVarInteger("AOS4_maxAllocStackMemory", 262144);
	EXPECT_TRUE(Printed("alloca16 on heap memory")) << common->printed;
	EXPECT_TRUE(Printed("(3000 bytes)")) << common->printed;
}

TEST_F(TraceTest, AModelTraceTakesTheDrawnOpaqueSurfacesOrItsIKClipOnes) {
	// The glass is nearest, the opaque wall behind it, the IK clip last.
	axRenderModel *model = SceneModel("models/layers", {SceneWall("textures/trace/glass", axVec3(30, 0, 0), 10),
		SceneWall("textures/trace/opaque", axVec3(20, 0, 0), 10)});
	const int handle = AddEntity(model, axVec3(0, 0, 64));
	renderTraceResult_t hit;
	// The segment runs from x = 40 to 0, passes the glass at 30 and stops at the opaque wall at
	// 20.
	ASSERT_TRUE(world->ModelTrace(hit, handle, axVec3(40, 0, 64), axVec3(0, 0, 64), 0));
	EXPECT_STREQ("textures/trace/opaque", hit.material->GetName());
	EXPECT_NEAR(20.0f, hit.point.x, 1e-4f);
	EXPECT_NEAR(64.0f, hit.point.z, 1e-4f);
	EXPECT_EQ(world->GetRenderEntity(handle), hit.entity);
	// A static model has no joint to report.
	EXPECT_EQ(-1, hit.jointNumber);

	axRenderModel *clipped = SceneModel("models/clipped", {SceneWall("textures/trace/opaque", axVec3(30, 0, 0), 10),
		SceneWall("textures/trace/ikclip", axVec3(10, 0, 0), 10)});
	const int clippedHandle = AddEntity(clipped, axVec3(0, 0, 64));
	// The opaque wall at 30 is met first, yet the surface at 10 is the answer: once a model has an
	// IK clip surface, its drawn ones no longer count.
	ASSERT_TRUE(world->ModelTrace(hit, clippedHandle, axVec3(40, 0, 64), axVec3(0, 0, 64), 0));
	EXPECT_STREQ("textures/trace/ikclip", hit.material->GetName());

	// Bad handles answer no hit without a word.
	common->Clear();
	EXPECT_FALSE(world->ModelTrace(hit, 77, axVec3(40, 0, 64), axVec3(0, 0, 64), 0));
	EXPECT_FALSE(world->ModelTrace(hit, -1, axVec3(40, 0, 64), axVec3(0, 0, 64), 0));
	// The result still held the earlier hit, so a fraction of 1 shows that a bad handle resets it.
	EXPECT_FLOAT_EQ(1.0f, hit.fraction);
	EXPECT_EQ("", common->printed);
}

TEST_F(TraceTest, TraceMeetsEverySurfaceNearTheSegmentUnlessItSkipsThePlayer) {
	axRenderModel *puff = SceneModel("models/puff", {SceneWall("muzzlesmokepuff", axVec3(40, 0, 0), 10)});
	axRenderModel *wall = SceneModel("models/wall", {SceneWall("textures/trace/glass", axVec3(20, 0, 0), 10)});
	AddEntity(puff, axVec3(-128, 0, 64));
	AddEntity(wall, axVec3(-128, 0, 64));
	renderTraceResult_t hit;
	// In world space the puff stands at x = -88 and the glass at -108, so a segment from -60 meets
	// the puff first. With the last argument true the puff is passed over and the glass behind it
	// is hit.
	ASSERT_TRUE(world->Trace(hit, axVec3(-60, 0, 64), axVec3(-128, 0, 64), 0, false, false));
	EXPECT_STREQ("muzzlesmokepuff", hit.material->GetName());
	ASSERT_TRUE(world->Trace(hit, axVec3(-60, 0, 64), axVec3(-128, 0, 64), 0, false, true));
	// Drawn or not, nothing filters by coverage.
	EXPECT_STREQ("textures/trace/glass", hit.material->GetName());
	EXPECT_NEAR(-108.0f, hit.point.x, 1e-3f);
	EXPECT_FALSE(world->Trace(hit, axVec3(-60, 50, 64), axVec3(-128, 50, 64), 0, false, false));
	// On a miss the point is the end of the segment.
	EXPECT_TRUE(hit.point.Compare(axVec3(-128, 50, 64)));
}

TEST_F(TraceTest, TheFastWorldTraceStopsWhereTheTreeTurnsSolid) {
	renderTraceResult_t hit;
	EXPECT_FALSE(world->FastWorldTrace(hit, axVec3(-100, 0, 0), axVec3(-10, 0, 0)));
	EXPECT_FLOAT_EQ(1.0f, hit.fraction);
	// This one crosses from one room into the other: passing between areas is no hit, as neither
	// side is solid.
	EXPECT_FALSE(world->FastWorldTrace(hit, axVec3(-100, 0, 0), axVec3(100, 0, 0)));
	// A tree with a solid back child.
	ASSERT_EQ("", Load("solid", ProcFile(AreaModel(0, 0) + "interAreaPortals { 1 0 }\nnodes { 1 ( 1 0 0 -50 ) -1 0 }\n")));
	// The single node splits at x = 50, with area 0 in front and solid behind. Going from 100 to
	// 0, the segment turns solid halfway, and the plane gives the normal.
	ASSERT_TRUE(world->FastWorldTrace(hit, axVec3(100, 0, 0), axVec3(0, 0, 0))) << common->printed;
	EXPECT_FLOAT_EQ(0.5f, hit.fraction);
	EXPECT_TRUE(hit.point.Compare(axVec3(50, 0, 0), 1e-4f));
	EXPECT_TRUE(hit.normal.Compare(axVec3(1, 0, 0)));
}

TEST_F(TraceTest, AGuiTraceFindsTheFirstGuiSurfaceInItsUnitSquare) {
	// The second surface is nearer, the first wins.
	axRenderModel *model = SceneModel("models/screens", {SceneWall("textures/trace/screen", axVec3(10, 0, 0), 10),
		SceneWall("textures/trace/screen2", axVec3(30, 0, 0), 10)});
	const int handle = AddEntity(model, axVec3(-128, 0, 64));
	// Along y the hit is 5 from the centre of a wall 20 wide, so x is (5 + 10) / 20 = 0.75. The
	// other coordinate runs down from the top, so y is (10 - 5) / 20 = 0.25.
	guiHit_t hit = world->GuiTrace(handle, axVec3(-60, 5, 69), axVec3(-160, 5, 69));
	EXPECT_EQ(1, hit.guiId);
	EXPECT_NEAR(0.75f, hit.x, 1e-5f);
	EXPECT_NEAR(0.25f, hit.y, 1e-5f);
	hit = world->GuiTrace(handle, axVec3(-60, 50, 69), axVec3(-160, 50, 69));
	// At y = 50 the segment passes outside the unit square. A miss is told by id 0 and coordinates
	// of -1.
	EXPECT_EQ(0, hit.guiId);
	EXPECT_FLOAT_EQ(-1.0f, hit.x);

	// A screen whose texture coordinates span nothing has no frame: a miss.
	sceneSurface_t flat = SceneWall("textures/trace/screen", axVec3(10, 0, 0), 10);
	// With one texture coordinate at all four corners, no direction on the wall changes s or t, so
	// a hit cannot be turned into a screen position.
	for (sceneVertex_t &v : flat.verts) {
		v.s = v.t = 0.5f;
	}
	const int flatHandle = AddEntity(SceneModel("models/flat", {flat}), axVec3(-128, 0, 64));
	hit = world->GuiTrace(flatHandle, axVec3(-60, 5, 69), axVec3(-160, 5, 69));
	EXPECT_EQ(0, hit.guiId);
	EXPECT_FLOAT_EQ(-1.0f, hit.y);

	common->Clear();
	world->GuiTrace(99, axVec3(0, 0, 0), axVec3(1, 0, 0));
	// A handle that was valid and then freed gets a different message from one that was never
	// given out.
	world->FreeEntityDef(flatHandle);
	world->GuiTrace(flatHandle, axVec3(0, 0, 0), axVec3(1, 0, 0));
	EXPECT_EQ("axRenderWorld::GuiTrace: invalid handle 99\naxRenderWorld::GuiTrace: handle " +
				  std::to_string(flatHandle) + " is NULL\n",
		common->printed);
}

TEST_F(TraceTest, TheTextureFrameOfTooFewIndexesIsZero) {
	sceneSurface_t line{"textures/trace/screen", {{{0, 0, 0}, 0, 0}, {{0, 1, 0}, 1, 0}}, {0, 1}};
	axRenderModel *model = SceneModel("models/line", {line});
	// The origin starts at ones so that the zeros below prove it was written.
	axVec3 origin(1, 1, 1), axis[3];
	R_SurfaceTextureFrame(model->Surface(0)->geometry, origin, axis);
	EXPECT_TRUE(origin.Compare(axVec3(0, 0, 0)));
	for (const axVec3 &a : axis) {
		EXPECT_TRUE(a.Compare(axVec3(0, 0, 0)));
	}
	axRenderModel *wall = SceneModel("models/wall", {SceneWall("textures/trace/screen", axVec3(4, 0, 0), 10)});
	R_SurfaceTextureFrame(wall->Surface(0)->geometry, origin, axis);
	// The origin is the corner where s and t are 0. The first two axes are the full steps over the
	// wall as s and t go from 0 to 1, 20 units along y and 20 down z; the third is the unit
	// normal.
	EXPECT_TRUE(origin.Compare(axVec3(4, -10, 10), 1e-5f)) << origin.ToString();
	EXPECT_TRUE(axis[0].Compare(axVec3(0, 20, 0), 1e-5f)) << axis[0].ToString();
	EXPECT_TRUE(axis[1].Compare(axVec3(0, 0, -20), 1e-5f)) << axis[1].ToString();
	EXPECT_TRUE(axis[2].Compare(axVec3(1, 0, 0))) << axis[2].ToString();
}

}  // namespace
