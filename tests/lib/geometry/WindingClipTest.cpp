// Clipping, splitting and merging windings, and their shared split points.
#include <gtest/gtest.h>

#include <memory>

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Random.h"
#include "tests/lib/geometry/WindingFixtures.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks the operations that cut, join, thin out and grow windings, down to the texture
// coordinates that ExpectPoints compares exactly along with the positions. Hand-worked cases on
// the unit square fix the point order, while seeded random trials check that neighbouring windings
// get equal split points and that split areas add up. Ownership differs by call: Clip consumes its
// object and returns the survivor or null, ClipInPlace edits it, and Split leaves the source alone
// and hands out new pieces. Warnings and fatal errors are read back from axCommonRecording, which
// has to exist before the call that raises them.
void ExpectPoints(const axWinding &w, const std::vector<axVec5> &expected) {
	ASSERT_EQ(w.GetNumPoints(), static_cast<int>(expected.size()));
	for (int i = 0; i < w.GetNumPoints(); i++) {
		for (int j = 0; j < 5; j++) {
			EXPECT_EQ(w[i][j], expected[i][j]) << i << " " << j;
		}
	}
}

TEST(WindingClip, Clip) {
	// Two points on the plane, two in front: unchanged, the same object.
	axWinding *w = new axWinding(UnitSquare());
	// The corners at x = 0 are on the plane and those at x = 1 in front, so nothing needs cutting
	// and the same pointer comes back.
	EXPECT_EQ(w->Clip(axPlane(1, 0, 0, 0), 0.01f, false), w);
	EXPECT_EQ(w->GetNumPoints(), 4);
	// Coplanar: kept with keepOn, deleted without.
	EXPECT_EQ(w->Clip(axPlane(0, 0, 1, 0), 0.01f, true), w);
	// The object is gone after this call, so w must be assigned anew before its next use.
	EXPECT_EQ(w->Clip(axPlane(0, 0, 1, 0), 0.01f, false), nullptr);
	// An empty winding gives null even when points on the plane are to be kept.
	EXPECT_EQ((new axWinding())->Clip(axPlane(0, 0, 1, 0), 0.01f, true), nullptr);

	w = new axWinding(UnitSquare());
	// The result must replace w, because a clip can return another object or null.
	w = w->Clip(axPlane(1, 0, 0, -0.5f), 0.01f, false);
	ASSERT_NE(w, nullptr);
	ExpectPoints(*w, { { 0.5f, 1, 0, 0.5f, 1 }, { 1, 1, 0, 1, 1 }, { 1, 0, 0, 1, 0 }, { 0.5f, 0, 0, 0.5f, 0 } });
	delete w;

	axWinding in = UnitSquare();
	EXPECT_TRUE(in.ClipInPlace(axPlane(0, 0, 1, 0), 0.01f, true));
	EXPECT_EQ(in.GetNumPoints(), 4);
	// The plane keeps x up to 0.5. The cut points take over the interpolated s of 0.5 along with
	// x.
	EXPECT_TRUE(in.ClipInPlace(axPlane(-1, 0, 0, 0.5f), 0.01f, false));
	ExpectPoints(in, { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1 }, { 0.5f, 1, 0, 0.5f, 1 }, { 0.5f, 0, 0, 0.5f, 0 } });
	EXPECT_FALSE(in.ClipInPlace(axPlane(1, 0, 0, -5), 0.01f, false));
	EXPECT_EQ(in.GetNumPoints(), 0);
	// On an empty winding the result simply follows keepOn, unlike Clip, which returned null above
	// for the same input.
	EXPECT_TRUE(in.ClipInPlace(axPlane(1, 0, 0, -5), 0.01f, true));
	EXPECT_FALSE(in.ClipInPlace(axPlane(1, 0, 0, -5), 0.01f, false));
}

TEST(WindingClip, FixedWindingClipThatDoesNotFit) {
	axCommonRecording common;
	// 64 points whose clip would need 65: the winding stays as it was.
	axFixedWinding w;
	RegularPolygon(w, 64, 100, axVec3::origin);
	const axFixedWinding before(w);
	const axPlane plane(-1, 0, 0, 99.9f);
	// Only the first point, at x = 100, is behind the plane, by 0.1; the 63 others and two split
	// points make 65. The call still returns true, so the warning is the only sign that nothing
	// was cut.
	EXPECT_TRUE(w.ClipInPlace(plane, 0.0f, false));
	EXPECT_EQ(common->printed, "WARNING: axFixedWinding -> MAX_POINTS_ON_WINDING overflowed\n");
	ASSERT_EQ(w.GetNumPoints(), 64);
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(w[i].ToVec3(), before[i].ToVec3());
	}
}

TEST(WindingClip, Split) {
	axWinding tri;
	tri.AddPoint(axVec3(0, 0, 0));
	tri.AddPoint(axVec3(0, 1, 0));
	tri.AddPoint(axVec3(1, 0, 0));
	axWinding *front, *back;
	// A coplanar winding goes to one side by its facing. The triangle runs clockwise seen from +z
	// and so faces +z: it is in front of a plane with that normal and behind the flipped one.
	EXPECT_EQ(tri.Split(axPlane(0, 0, 1, 0), 0.1f, &front, &back), axPlane::SIDE_FRONT);
	ASSERT_NE(front, nullptr);
	EXPECT_EQ(back, nullptr);
	EXPECT_EQ(front->GetNumPoints(), 3);
	delete front;
	EXPECT_EQ(tri.Split(axPlane(0, 0, -1, 0), 0.1f, &front, &back), axPlane::SIDE_BACK);
	EXPECT_EQ(front, nullptr);
	ASSERT_NE(back, nullptr);
	delete back;
	EXPECT_EQ(axWinding().Split(axPlane(0, 0, 1, 0), 0.1f, &front, &back), axPlane::SIDE_BACK);
	// An empty winding still yields an allocated back piece, which the caller must delete.
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->GetNumPoints(), 0);
	delete back;

	EXPECT_EQ(tri.Split(axPlane(1, 0, 0, 5), 0.1f, &front, &back), axPlane::SIDE_FRONT);
	EXPECT_EQ(back, nullptr);
	delete front;

	EXPECT_EQ(UnitSquare().Split(axPlane(0, 1, 0, -0.25f), 0.01f, &front, &back), axPlane::SIDE_CROSS);
	ExpectPoints(*front, { { 0, 0.25f, 0, 0, 0.25f }, { 0, 1, 0, 0, 1 }, { 1, 1, 0, 1, 1 }, { 1, 0.25f, 0, 1, 0.25f } });
	ExpectPoints(*back, { { 0, 0, 0, 0, 0 }, { 0, 0.25f, 0, 0, 0.25f }, { 1, 0.25f, 0, 1, 0.25f }, { 1, 0, 0, 1, 0 } });
	delete front;
	delete back;
}

// Two windings sharing an edge, walking it in opposite directions, cut by one
// plane: their split points are bit-identical.
TEST(WindingClip, NeighboursShareSplitPoints) {
	// The fixed seed repeats the same trials on each run.
	axRandom random(77);
	int tested = 0;
	for (int trial = 0; trial < 100; trial++) {
		const axVec3 a(random.CRandomFloat() * 100, random.CRandomFloat() * 100, random.CRandomFloat() * 100);
		const axVec3 b(random.CRandomFloat() * 100, random.CRandomFloat() * 100, random.CRandomFloat() * 100);
		// The third corners are offset from the middle of a-b in opposite directions, which puts
		// the triangles on either side of the shared edge.
		const axVec3 c1 = (a + b) * 0.5f + axVec3(random.CRandomFloat() * 50, 30, 40);
		const axVec3 c2 = (a + b) * 0.5f - axVec3(random.CRandomFloat() * 50, 30, 40);
		const axVec3 w1[] = { a, b, c1 };
		const axVec3 w2[] = { b, a, c2 };
		axVec3 n(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat());
		n.Normalize();
		// The plane is placed near the middle of a-b so that it often cuts that edge.
		const axPlane plane(n, n * ((a + b) * 0.5f) + random.CRandomFloat());
		axWinding *f1, *b1, *f2, *b2;
		axWinding(w1, 3).Split(plane, 0.01f, &f1, &b1);
		axWinding(w2, 3).Split(plane, 0.01f, &f2, &b2);
		// The pieces get their owners before the checks below can leave the trial early.
		std::unique_ptr<axWinding> g1(f1), h1(b1), g2(f2), h2(b2);
		if (!f1 || !b1 || !f2 || !b2) {
			continue;
		}
		// The split point of edge a-b appears in both front pieces.
		const float da = plane.Distance(a), db = plane.Distance(b);
		// Both ends must be farther from the plane than the split's tolerance of 0.01. An end
		// within it counts as on the plane, and the edge then gets no split point of its own.
		if (!((da > 0.01f && db < -0.01f) || (da < -0.01f && db > 0.01f))) {
			continue;
		}
		int shared = 0;
		for (int i = 0; i < f1->GetNumPoints(); i++) {
			for (int j = 0; j < f2->GetNumPoints(); j++) {
				const axVec5 &p = (*f1)[i];
				const axVec5 &q = (*f2)[j];
				// The comparison is exact on purpose: a tolerance would hide the small cracks
				// between neighbours that this test looks for. The ends a and b are left out
				// because both triangles have them anyway.
				if (p.x == q.x && p.y == q.y && p.z == q.z && !(p.ToVec3() == a) && !(p.ToVec3() == b)) {
					shared++;
				}
			}
		}
		EXPECT_EQ(shared, 1) << trial;
		tested++;
	}
	// Trials can be skipped above, so this makes sure that enough of them reached the check.
	EXPECT_GT(tested, 20);
}

// A split gives two pieces whose areas add up to the whole within the
// on-plane tolerance times the perimeter; the front piece is also what a
// clip keeps. The work arrays come from the heap for half of the trials.
TEST(WindingClip, SplitAreasAddUp) {
	axRandom random(3);
	// The stack limit outlives this test, so the old value is kept and put back after the loop.
	const int savedLimit = axWorkMemory::StackLimit();
	for (int trial = 0; trial < 300; trial++) {
		axWorkMemory::SetStackLimit(trial % 2 ? 0 : axWorkMemory::DEFAULT_STACK_LIMIT);
		axWinding w;
		const int n = 3 + random.RandomInt(40);
		RegularPolygon(w, n, 10 + random.RandomFloat() * 100, axVec3(random.CRandomFloat() * 20, 0, 0));
		float perimeter = 0;
		for (int i = 0; i < n; i++) {
			perimeter += (w[(i + 1) % n].ToVec3() - w[i].ToVec3()).Length();
		}
		// The small z share keeps the plane steep against the polygon's z = 0, so that it cuts
		// across instead of running almost parallel.
		axVec3 normal(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat() * 0.2f);
		normal.Normalize();
		const axPlane plane(normal, random.CRandomFloat() * 50);
		// Every third trial has no tolerance. As the stack limit alternates every second trial,
		// six trials cover each pairing of the two.
		const float epsilon = trial % 3 ? 0.1f : 0.0f;
		axWinding *front, *back;
		const int side = w.Split(plane, epsilon, &front, &back);
		std::unique_ptr<axWinding> f(front), b(back);
		const float area = (front ? front->GetArea() : 0.0f) + (back ? back->GetArea() : 0.0f);
		// Points within epsilon count as on the plane, so the cut may be off by that much along
		// the outline. The second term covers rounding when epsilon is 0.
		EXPECT_NEAR(area, w.GetArea(), epsilon * perimeter + w.GetArea() * 1e-5f) << trial;
		if (side == axPlane::SIDE_CROSS) {
			axWinding clipped(w);
			ASSERT_TRUE(clipped.ClipInPlace(plane, epsilon, false));
			// The counts must agree before the points are compared by index.
			ASSERT_EQ(clipped.GetNumPoints(), front->GetNumPoints()) << trial;
			for (int i = 0; i < front->GetNumPoints(); i++) {
				EXPECT_TRUE(clipped[i].ToVec3().Compare((*front)[i].ToVec3(), 1e-3f)) << trial;
			}
		}
	}
	axWorkMemory::SetStackLimit(savedLimit);
}

TEST(WindingClip, FixedWindingSplit) {
	axCommonRecording common;
	axFixedWinding w;
	for (int i = 0; i < 4; i++) {
		w.AddPoint(UnitSquare()[i]);
	}
	axWinding back;
	// This form turns w itself into the front part and writes the rest into the winding passed in.
	EXPECT_EQ(w.Split(&back, axPlane(1, 0, 0, -0.5f), 0.01f), axPlane::SIDE_CROSS);
	ExpectPoints(w, { { 0.5f, 1, 0, 0.5f, 1 }, { 1, 1, 0, 1, 1 }, { 1, 0, 0, 1, 0 }, { 0.5f, 0, 0, 0.5f, 0 } });
	ExpectPoints(back, { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1 }, { 0.5f, 1, 0, 0.5f, 1 }, { 0.5f, 0, 0, 0.5f, 0 } });
	// After the cut w spans x from 0.5 to 1, so it lies wholly in front of x = 0.
	EXPECT_EQ(w.Split(&back, axPlane(1, 0, 0, 0), 0.01f), axPlane::SIDE_FRONT);
	EXPECT_EQ(w.Split(&back, axPlane(-1, 0, 0, 0), 0.01f), axPlane::SIDE_BACK);
	// A coplanar winding is reported as on the plane here, not sorted by its facing as in
	// axWinding::Split.
	EXPECT_EQ(w.Split(&back, axPlane(0, 0, 1, 0), 0.01f), axPlane::SIDE_ON);
	EXPECT_EQ(axFixedWinding().Split(&back, axPlane(0, 0, 1, 0), 0.01f), axPlane::SIDE_ON);
	// Nothing may have been printed so far, since the check below expects exactly one warning.
	EXPECT_TRUE(common->printed.empty());

	// 63 points in front and one behind: the front part would need 65.
	RegularPolygon(w, 64, 100, axVec3::origin);
	const axFixedWinding before(w);
	// On overflow the uncut winding is reported as lying in front, although its first point is 0.1
	// behind the plane.
	EXPECT_EQ(w.Split(&back, axPlane(-1, 0, 0, 99.9f), 0.0f), axPlane::SIDE_FRONT);
	EXPECT_EQ(common->printed, "WARNING: axFixedWinding -> MAX_POINTS_ON_WINDING overflowed\n");
	ASSERT_EQ(w.GetNumPoints(), 64);
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(w[i].ToVec3(), before[i].ToVec3());
	}
}

TEST(WindingClip, SplitOfNonConvexInputIsFatal) {
	axCommonRecording common;
	// A zigzag crossing the plane many times needs more than count + 4 points.
	axWinding zigzag;
	for (int i = 0; i < 12; i++) {
		zigzag.AddPoint(axVec3(static_cast<float>(i), i % 2 ? 1.0f : -1.0f, 0));
	}
	axWinding *front = nullptr, *back = nullptr;
	// Six points are in front and all 12 edges cross, the closing one included, so the front part
	// needs 18 points against an estimate of 16. A convex winding crosses a plane at most twice
	// and stays within it.
	EXPECT_THROW(zigzag.Split(axPlane(0, 1, 0, 0), 0.01f, &front, &back), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors, std::vector<std::string>{ "axWinding::Split: points exceeded estimate." });
	// Neither output was assigned before the error, so there is no piece to free.
	EXPECT_EQ(front, nullptr);
	EXPECT_EQ(back, nullptr);
}

TEST(WindingClip, RemovePoints) {
	axWinding w = UnitSquare();
	// This point is 0.05 from the first one, within the tolerance of 0.1, and the two are
	// neighbours because the winding closes on itself.
	w.AddPoint(axVec3(0.03f, 0.04f, 0));
	w.RemoveEqualPoints(0.1f);
	ASSERT_EQ(w.GetNumPoints(), 4);
	EXPECT_EQ(w[0].ToVec3(), axVec3(0, 1, 0)) << "the first point goes: it repeats the last";
	EXPECT_EQ(w[3].ToVec3(), axVec3(0.03f, 0.04f, 0));

	axWinding line;
	line.AddPoint(axVec3(0, 0, 0));
	line.AddPoint(axVec3(1, 0, 0));
	line.AddPoint(axVec3(2, 0, 0));
	line.RemoveColinearPoints(axVec3(0, 0, 1), 0.1f);
	// The middle point is on the line between the others but stays, as removing it would leave
	// fewer than three points.
	EXPECT_EQ(line.GetNumPoints(), 3);

	w = UnitSquare();
	w.insertPoint(axVec3(0, 0.5f, 0), 1);
	// The first insertion moved the later points up by one, so index 3 now lies between (0, 1) and
	// (1, 1). The point is 0.01 off that edge, within the tolerance of 0.1.
	w.insertPoint(axVec3(0.5f, 1.01f, 0), 3);
	w.RemoveColinearPoints(axVec3(0, 0, 1), 0.1f);
	ExpectPoints(w, { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1 }, { 1, 1, 0, 1, 1 }, { 1, 0, 0, 1, 0 } });
}

TEST(WindingClip, ExtendConvexHull) {
	const axVec3 normal(0, 0, 1);
	axWinding hull = UnitSquare();
	hull.ExtendConvexHull(axVec3(0.5f, 0.5f, 0), normal, 0.01f);
	EXPECT_EQ(hull.GetNumPoints(), 4);
	// Beyond the edge from (0, 1) to (1, 1): that edge becomes two through the point.
	hull.ExtendConvexHull(axVec3(0.5f, 2, 0), normal, 0.01f);
	// The new point comes first, followed by the old ones from the end of the replaced edge
	// onwards. It has zero texture coordinates.
	ExpectPoints(hull, { { 0.5f, 2, 0, 0, 0 }, { 1, 1, 0, 1, 1 }, { 1, 0, 0, 1, 0 }, { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1 } });
	// Beyond a corner: the corner goes.
	hull.ExtendConvexHull(axVec3(1.5f, -0.2f, 0), normal, 0.01f);
	EXPECT_EQ(hull.GetNumPoints(), 5);
	EXPECT_EQ(hull[0].ToVec3(), axVec3(1.5f, -0.2f, 0));
	EXPECT_EQ(hull[4].ToVec3(), axVec3(1, 1, 0));

	// Built up point by point from nothing, clockwise about the normal.
	axWinding grown;
	grown.ExtendConvexHull(axVec3(0, 0, 0), normal, 0.01f);
	grown.ExtendConvexHull(axVec3(0.001f, 0, 0), normal, 0.01f);
	// The second point is 0.001 from the first, within the tolerance of 0.01, and is dropped.
	EXPECT_EQ(grown.GetNumPoints(), 1);
	grown.ExtendConvexHull(axVec3(1, 0, 0), normal, 0.01f);
	grown.ExtendConvexHull(axVec3(2, 0, 0), normal, 0.01f);
	EXPECT_EQ(grown.GetNumPoints(), 2) << "collinear third point";
	// The points arrive counter-clockwise seen from +z, so the hull has to order them itself to
	// face along the normal.
	grown.ExtendConvexHull(axVec3(0, 1, 0), normal, 0.01f);
	ASSERT_EQ(grown.GetNumPoints(), 3);
	axPlane plane;
	grown.GetPlane(plane);
	EXPECT_EQ(plane.Normal(), normal);
	grown.ExtendConvexHull(axVec3(1, 1, 0), normal, 0.01f);
	EXPECT_EQ(grown.GetNumPoints(), 4);
	EXPECT_FLOAT_EQ(grown.GetArea(), 1.0f);

	// The winding form: the hull of two squares.
	axWinding shifted = UnitSquare();
	for (int i = 0; i < 4; i++) {
		shifted[i].x += 3;
	}
	hull = UnitSquare();
	hull.ExtendConvexHull(&shifted, normal, 0.01f);
	hull.ExtendConvexHull(nullptr, normal, 0.01f);
	EXPECT_EQ(hull.GetNumPoints(), 4);
	// The squares span x from 0 to 1 and 3 to 4. Their hull is a 4 by 1 rectangle, and the null
	// winding added nothing.
	EXPECT_FLOAT_EQ(hull.GetArea(), 4.0f);
	axWinding empty;
	empty.ExtendConvexHull(&shifted, normal, 0.01f);
	// Unlike the point form, the winding form does not start a hull from nothing.
	EXPECT_EQ(empty.GetNumPoints(), 0);
}

TEST(WindingClip, MergeAcrossEdge) {
	const axWinding left = UnitSquare();
	axWinding right = UnitSquare();
	for (int i = 0; i < 4; i++) {
		right[i].x += 1;
	}
	// The two squares run along x = 1 in opposite directions, which is what makes it a shared
	// edge. The points (1, 1) and (1, 0) become collinear in the union and are dropped.
	std::unique_ptr<axWinding> merged(left.MergeAcrossEdge(&right, axVec3(0, 0, 1), false));
	ASSERT_NE(merged, nullptr);
	EXPECT_EQ(merged->GetNumPoints(), 4);
	EXPECT_FLOAT_EQ(merged->GetArea(), 2.0f);
	merged.reset(left.MergeAcrossEdge(&right, axVec3(0, 0, 1), true));
	ASSERT_NE(merged, nullptr);
	// Keeping the collinear points leaves 4 + 4 - 2 = 6, since the ends of the shared edge are
	// counted once.
	EXPECT_EQ(merged->GetNumPoints(), 6);

	// No shared edge, or a union that is not convex.
	axWinding apart = right;
	for (int i = 0; i < 4; i++) {
		apart[i].x += 1;
	}
	EXPECT_EQ(left.MergeAcrossEdge(&apart, axVec3(0, 0, 1), false), nullptr);
	axWinding tall = right;
	// Raising (2, 1) to (2, 2) leaves the shared edge intact but makes a dent at (1, 1), so
	// convexity alone rules this merge out.
	tall[2].y = 2;
	EXPECT_EQ(left.MergeAcrossEdge(&tall, axVec3(0, 0, 1), false), nullptr);
	const axWinding empty;
	EXPECT_EQ(left.MergeAcrossEdge(&empty, axVec3(0, 0, 1), false), nullptr);
	EXPECT_EQ(empty.MergeAcrossEdge(&left, axVec3(0, 0, 1), false), nullptr);
}

TEST(WindingClip, SplitEdgeAtPoint) {
	const axPlane plane(0, 0, 1, 0);
	axWinding w = UnitSquare();
	// The refusals in turn: a point that is already a corner, one 0.5 off the plane, and one in
	// the plane but away from the edges.
	EXPECT_FALSE(w.SplitEdgeAtPoint(axVec3(1, 1, 0), plane, 0.01f));
	EXPECT_FALSE(w.SplitEdgeAtPoint(axVec3(0.5f, 1, 0.5f), plane, 0.01f));
	EXPECT_FALSE(w.SplitEdgeAtPoint(axVec3(0.5f, 0.5f, 0), plane, 0.01f));
	EXPECT_EQ(w.GetNumPoints(), 4);
	EXPECT_TRUE(w.SplitEdgeAtPoint(axVec3(0.5f, 1, 0), plane, 0.01f));
	ASSERT_EQ(w.GetNumPoints(), 5);
	// The new point sits between the ends of the edge it splits, (0, 1) and (1, 1).
	EXPECT_EQ(w[2].ToVec3(), axVec3(0.5f, 1, 0));
}

}
