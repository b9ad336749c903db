// The render world's debug drawing: shapes as segments, the line table, polygons and texts.
#include <gtest/gtest.h>

#include <vector>

#include "framework/CVarSystem.h"
#include "lib/core/Color.h"
#include "lib/geometry/Box.h"
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Sphere.h"
#include "lib/geometry/Winding.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/debug/DebugTables.h"
#include "tests/renderer/world/WorldTest.h"

namespace {

// A world that keeps every segment its shapes are drawn with.
class axSegmentWorld : public axRenderWorldLocal {
public:
	// Overrides the virtual call through which the shape functions draw, so a shape's output can
	// be counted without touching the shared line table. Only the end points are kept; colour,
	// lifetime and depth test are dropped.
	void DebugLine(const axVec4 &, const axVec3 &start, const axVec3 &end, int, bool) override {
		segments.push_back({start, end});
	}
	struct segment_t {
		axVec3 start;
		axVec3 end;
	};
	std::vector<segment_t> segments;
};

class DebugDrawTest : public WorldTest {
protected:
	// The debug tables are global and outlive a single world, so each test empties them first. A
	// clear at time 0 drops every entry, whatever its lifetime.
	void SetUp() override {
		WorldTest::SetUp();
		RB_ClearDebugLines(0);
		RB_ClearDebugPolygons(0);
		RB_ClearDebugText(0);
	}
	void TearDown() override {
		// The shape test lowers this variable to 10. It must go back to 120, since the arrow
		// counts of later runs depend on it.
		cvarSystem->SetCVarInteger("r_debugArrowStep", 120);
		RB_FreeDebugTables();
		WorldTest::TearDown();
	}
	axSegmentWorld shapes;
};

TEST_F(DebugDrawTest, EveryShapeIsDrawnAsItsSegments) {
	axWinding one;
	one.AddPoint(axVec3(1, 2, 3));
	axWinding triangle;
	triangle.AddPoint(axVec3(0, 0, 0));
	triangle.AddPoint(axVec3(10, 0, 0));
	triangle.AddPoint(axVec3(0, 10, 0));
	axBounds cleared;
	cleared.Clear();
	axFrustum flat;
	flat.origin.Zero();
	flat.axis.Identity();
	// A near distance of 0 makes the frustum start in a point: 4 far edges and 4 sides give 8
	// segments. With the near distance at 10 there are 12 edges, and the 4 origin lines bring it
	// to 16.
	flat.SetSize(0.0f, 100.0f, 50.0f, 50.0f);
	axFrustum near = flat;
	near.SetSize(10.0f, 100.0f, 50.0f, 50.0f);
	viewDef_t view = {};
	view.renderView.fovX = view.renderView.fovY = 90.0f;
	view.renderView.viewAxis.Identity();
	view.viewport = {0, 0, 639, 479, 0.0f, 1.0f};

	// The draw functions are plain function pointers, so their lambdas cannot capture. Shapes that
	// need a local object get its address through arg and cast it back to the type the case was
	// written for.
	struct shapeCase_t {
		const char *what;
		void (*draw)(axSegmentWorld &world, const void *arg);
		const void *arg;
		size_t segments;
	};
	// The counts follow from the steps of each shape. At 120 degrees an arrow has 360 / 120 = 3
	// steps of two lines plus its shaft, which is 7, and the arrow set's 42 equals six such
	// arrows. Inputs with nothing to draw, such as one point, no steps or cleared bounds, must
	// give 0.
	const shapeCase_t cases[] = {
		{"an arrow", [](axSegmentWorld &w, const void *) { w.DebugArrow(kColorRed, {0, 0, 0}, {0, 0, 10}, 2, 0); },
			nullptr, 7},
		{"a winding of one point",
			[](axSegmentWorld &w, const void *a) {
				w.DebugWinding(kColorRed, *static_cast<const axWinding *>(a), {0, 0, 0}, axMat3::identity, 0, false);
			},
			&one, 0},
		{"a closed triangle",
			[](axSegmentWorld &w, const void *a) {
				w.DebugWinding(kColorRed, *static_cast<const axWinding *>(a), {0, 0, 0}, axMat3::identity, 0, false);
			},
			&triangle, 3},
		{"a square circle",
			[](axSegmentWorld &w, const void *) { w.DebugCircle(kColorRed, {0, 0, 0}, {0, 0, 1}, 5, 4, 0, false); },
			nullptr, 4},
		{"a circle of no steps",
			[](axSegmentWorld &w, const void *) { w.DebugCircle(kColorRed, {0, 0, 0}, {0, 0, 1}, 5, 0, 0, false); },
			nullptr, 0},
		{"a sphere", [](axSegmentWorld &w, const void *) { w.DebugSphere(kColorRed, axSphere({0, 0, 0}, 5), 0, false); },
			nullptr, 24 * 48},
		{"cleared bounds",
			[](axSegmentWorld &w, const void *a) {
				w.DebugBounds(kColorRed, *static_cast<const axBounds *>(a), {0, 0, 0}, 0);
			},
			&cleared, 0},
		{"point bounds",
			[](axSegmentWorld &w, const void *) { w.DebugBounds(kColorRed, axBounds(axVec3(1, 2, 3)), {0, 0, 0}, 0); },
			nullptr, 12},
		{"a box",
			[](axSegmentWorld &w, const void *) {
				w.DebugBox(kColorRed, axBox(axVec3(0, 0, 0), axVec3(1, 2, 3), axMat3::identity), 0);
			},
			nullptr, 12},
		{"a frustum from its origin",
			[](axSegmentWorld &w, const void *a) {
				w.DebugFrustum(kColorRed, *static_cast<const axFrustum *>(a), false, 0);
			},
			&flat, 8},
		{"a frustum with a near plane and its origin lines",
			[](axSegmentWorld &w, const void *a) {
				w.DebugFrustum(kColorRed, *static_cast<const axFrustum *>(a), true, 0);
			},
			&near, 16},
		{"a cone from its apex",
			[](axSegmentWorld &w, const void *) { w.DebugCone(kColorRed, {0, 0, 0}, {0, 0, 10}, 0, 4, 0); }, nullptr,
			36},
		{"a cut cone",
			[](axSegmentWorld &w, const void *) { w.DebugCone(kColorRed, {0, 0, 0}, {0, 0, 10}, 2, 4, 0); }, nullptr,
			54},
		{"an arrow set", [](axSegmentWorld &w, const void *) { w.DebugArrowSet({0, 0, 0}, axMat3::identity); },
			nullptr, 42},
		{"a screen rectangle",
			[](axSegmentWorld &w, const void *a) {
				const auto *v = static_cast<const viewDef_t *>(a);
				w.DebugScreenRect(kColorRed, axScreenRect{10, 10, 100, 100, 0.0f, 1.0f}, v);
			},
			&view, 4},
	};
	for (const shapeCase_t &c : cases) {
		// Without this the segments of earlier cases would add to the count.
		shapes.segments.clear();
		c.draw(shapes, c.arg);
		EXPECT_EQ(c.segments, shapes.segments.size()) << c.what;
	}
	// A point's twelve edges have no length.
	shapes.segments.clear();
	shapes.DebugBounds(kColorRed, axBounds(axVec3(1, 2, 3)), {0, 0, 0}, 0);
	// The table above has already shown that there are 12 segments, so this loop does not pass by
	// being empty.
	for (const auto &s : shapes.segments) {
		EXPECT_TRUE(s.start.Compare(s.end));
	}
	// Steps of 10 degrees or less leave the arrow its shaft.
	cvarSystem->SetCVarInteger("r_debugArrowStep", 10);
	shapes.segments.clear();
	shapes.DebugArrow(kColorRed, {0, 0, 0}, {0, 0, 10}, 2, 0);
	EXPECT_EQ(1u, shapes.segments.size());
}

TEST_F(DebugDrawTest, TheLineTableIgnoresWhatItCannotHoldAndAgesItsEntries) {
	// Adds one line more than the table holds, each with its index as end.x. The last slot must
	// then read MAX_DEBUG_LINES - 1, which shows that the extra line was dropped and did not
	// replace an older one.
	for (int i = 0; i < MAX_DEBUG_LINES + 1; i++) {
		world->DebugLine(kColorRed, {0, 0, 0}, {static_cast<float>(i), 0, 0}, 100, false);
	}
	ASSERT_EQ(MAX_DEBUG_LINES, RB_NumDebugLines());
	EXPECT_FLOAT_EQ(static_cast<float>(MAX_DEBUG_LINES - 1), RB_DebugLines()[MAX_DEBUG_LINES - 1].end.x);
	// The lines were added with the clock at 0 and a lifetime of 100, so they end at 100 and a
	// clear at 101 removes them all.
	world->DebugClearLines(101);
	EXPECT_EQ(0, RB_NumDebugLines());
	world->DebugLine(kColorRed, {0, 0, 0}, {1, 0, 0}, 0, false);
	EXPECT_EQ(1, RB_NumDebugLines());

	// Lifetime 0 after a clear at T is kept at T and gone at T + 1; the
	// survivors keep their order.
	world->DebugClearLines(0);
	// Moves the table's clock to 500. Lines added from here store 500 plus their lifetime, so the
	// three below end at 500, 550 and 500.
	world->DebugClearLines(500);
	world->DebugLine(kColorRed, {0, 0, 0}, {1, 0, 0}, 0, true);
	world->DebugLine(kColorGreen, {0, 0, 0}, {2, 0, 0}, 50, false);
	world->DebugLine(kColorBlue, {0, 0, 0}, {3, 0, 0}, 0, false);
	// An entry whose end equals the clear time stays, so all three survive.
	world->DebugClearLines(500);
	ASSERT_EQ(3, RB_NumDebugLines());
	// Drops the first and third line. The green one moves down to slot 0 and keeps its absolute
	// end time of 550.
	world->DebugClearLines(501);
	ASSERT_EQ(1, RB_NumDebugLines());
	EXPECT_FLOAT_EQ(2.0f, RB_DebugLines()[0].end.x);
	EXPECT_EQ(550, RB_DebugLines()[0].lifeTime);
	world->DebugClearLines(0);
	EXPECT_EQ(0, RB_NumDebugLines());
}

TEST_F(DebugDrawTest, PolygonsAndTextsKeepTheirOwnCopiesAndClocks) {
	axWinding w;
	for (int i = 0; i < 5; i++) {
		w.AddPoint(axVec3(static_cast<float>(i), 0, 0));
	}
	world->DebugPolygon(kColorRed, w, 0, false);
	world->DebugPolygon(kColorBlue, w, 200, true);
	// Emptying the source after the calls proves that the table holds copies: the stored windings
	// must still have five points.
	w.Clear();
	world->DebugText("first", {0, 0, 0}, 1, kColorRed, axMat3::identity, 1, 0, false);
	world->DebugText("second", {0, 0, 0}, 1, kColorRed, axMat3::identity, 2, 300, false);
	ASSERT_EQ(2, RB_NumDebugPolygons());
	EXPECT_EQ(5, RB_DebugPolygons()[0].winding.GetNumPoints());
	// The first polygon ended at 0 and goes; the second ends at 200 and moves to slot 0. Its fifth
	// point is checked too, so the points must move along with the entry.
	world->DebugClearPolygons(100);
	ASSERT_EQ(1, RB_NumDebugPolygons());
	EXPECT_EQ(5, RB_DebugPolygons()[0].winding.GetNumPoints());
	EXPECT_FLOAT_EQ(4.0f, RB_DebugPolygons()[0].winding[4].x);
	// Clearing the lines clears the texts with them.
	world->DebugClearLines(100);
	ASSERT_EQ(1, RB_NumDebugText());
	EXPECT_STREQ("second", RB_DebugText()[0].text.Text());
	// The align value differs between the two texts, so it confirms that the whole entry moved
	// down and not just its string.
	EXPECT_EQ(2, RB_DebugText()[0].align);
	// Polygons have a clear call of their own, so emptying all tables takes both calls.
	world->DebugClearPolygons(0);
	world->DebugClearLines(0);
	EXPECT_EQ(0, RB_NumDebugPolygons());
	EXPECT_EQ(0, RB_NumDebugText());
}

}  // namespace
