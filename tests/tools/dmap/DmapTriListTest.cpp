// The map compiler's triangle lists: appending, duplicates, windings, planes and splits.
#include "tests/tools/dmap/DmapTest.h"

namespace {

// Exercises the triangle list helpers on lists small enough to work out by hand. Tri only
// allocates; a triangle is freed at the end of the test once Keep has appended it to the owned
// list, or when it hangs behind one that was. Copies that are not kept are deleted by the test
// itself.
class DmapTriListTest : public axDmapTest {
protected:
	void TearDown() override {
		DeleteTriList(owned);
		axDmapTest::TearDown();
	}

	// A triangle kept until the test ends.
	dmapTri_t *Tri(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
		dmapTri_t *tri = NewTri();
		tri->v[0].xyz = a;
		tri->v[1].xyz = b;
		tri->v[2].xyz = c;
		return tri;
	}
	dmapTri_t *Keep(dmapTri_t *list) {
		// The list is linked in, not copied, so a list must be kept only once, and one kept
		// earlier grows by those kept after it. Lengths and bounds are therefore taken before a
		// later Keep.
		owned = AppendTriList(owned, list);
		return list;
	}

	dmapTri_t *owned = nullptr;
};

TEST_F(DmapTriListTest, AppendingAnEmptyListKeepsTheOther) {
	dmapTri_t *a = Keep(Tri(axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0)));
	EXPECT_EQ(AppendTriList(nullptr, a), a);
	EXPECT_EQ(AppendTriList(a, nullptr), a);
	EXPECT_EQ(a->next, nullptr);
}

TEST_F(DmapTriListTest, DuplicatesRunInReverseOrder) {
	dmapTri_t *list = nullptr;
	// Counting down while prepending gives a list that runs z = 1, 2, 3.
	for (int i = 3; i >= 1; i--) {
		dmapTri_t *t = Tri(axVec3(0, 0, i), axVec3(1, 0, i), axVec3(0, 1, i));
		t->next = list;
		list = t;
	}
	Keep(list);
	dmapTri_t *copy = DuplicateTriList(list);
	ASSERT_EQ(TriListLength(copy), 3);
	EXPECT_EQ(copy->v[0].xyz.z, 3);
	EXPECT_EQ(copy->next->v[0].xyz.z, 2);
	EXPECT_EQ(copy->next->next->v[0].xyz.z, 1);
	DeleteTriList(copy);
}

TEST_F(DmapTriListTest, OnlyPositiveAreaTrisAreDuplicated) {
	dmapTri_t *flat = Keep(Tri(axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(2, 0, 0)));
	// Linked behind the kept triangle, so it is freed along with it.
	flat->next = Tri(axVec3(0, 0, 0), axVec3(2, 0, 0), axVec3(0, 2, 0));
	dmapTri_t *copy = DuplicatePositiveAreaTris(flat);
	ASSERT_EQ(TriListLength(copy), 1);
	EXPECT_FLOAT_EQ(TriArea(copy), 2.0f);
	DeleteTriList(copy);
}

TEST_F(DmapTriListTest, FourPointWindingFansFromTheFirstPoint) {
	const axVec3 p[4] = {axVec3(0, 0, 0), axVec3(4, 0, 0), axVec3(4, 4, 0), axVec3(0, 4, 0)};
	axWinding w(p, 4);
	dmapTri_t *tris = Keep(WindingToTris(&w, nullptr));
	ASSERT_EQ(TriListLength(tris), 2);
	// The fan's last triangle (0, 2, 3) heads the list, with (0, 1, 2) behind it.
	EXPECT_EQ(tris->v[0].xyz, p[0]);
	EXPECT_EQ(tris->v[1].xyz, p[2]);
	EXPECT_EQ(tris->v[2].xyz, p[3]);
	EXPECT_EQ(tris->next->v[1].xyz, p[1]);
	EXPECT_EQ(tris->next->v[2].xyz, p[2]);
	EXPECT_EQ(WindingToTris(nullptr, nullptr), nullptr);
}

TEST_F(DmapTriListTest, TriPlaneFollowsTheCornerOrder) {
	dmapTri_t *t = Keep(Tri(axVec3(0, 0, 5), axVec3(1, 0, 5), axVec3(0, 1, 5)));
	axPlane plane(0, 0, 0, 7);
	TriPlane(t, plane);
	// Corners running from x to y give -z, the opposite of the usual cross product; d is minus the
	// normal times a corner, so z = 5 gives 5.
	EXPECT_EQ(plane.Normal(), axVec3(0, 0, -1));
	EXPECT_EQ(plane.d, 5.0f);
	ReverseTriListWinding(t);
	TriPlane(t, plane);
	EXPECT_EQ(plane.Normal(), axVec3(0, 0, 1));
	EXPECT_EQ(plane.d, -5.0f);

	dmapTri_t *flat = Keep(Tri(axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(2, 0, 0)));
	TriPlane(flat, plane);
	// Collinear corners leave d from the call before; a plane through these, which include the
	// origin, would have d = 0.
	EXPECT_EQ(plane.d, -5.0f);
}

TEST_F(DmapTriListTest, InterpolationFromItselfKeepsTexCoordsAndNormalises) {
	dmapTri_t *t = Keep(Tri(axVec3(0, 0, 0), axVec3(2, 0, 0), axVec3(0, 2, 0)));
	for (int i = 0; i < 3; i++) {
		t->v[i].st = axVec2(static_cast<float>(i), 0.5f * i);
		// Length 3, so that a normal merely copied would not pass for a normalised one.
		t->v[i].normal = axVec3(0, 0, 3);
	}
	dmapTri_t *copy = Keep(DuplicateTri(t));
	copy->next = nullptr;
	InterpolateTriVerts(copy, t);
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(copy->v[i].st.x, t->v[i].st.x, 1e-5f);
		EXPECT_NEAR(copy->v[i].st.y, t->v[i].st.y, 1e-5f);
		EXPECT_NEAR(copy->v[i].normal.z, 1.0f, 1e-5f);
	}
}

TEST_F(DmapTriListTest, SplitKeepsTheInputAndInterpolatesThePieces) {
	dmapTri_t *t = Keep(Tri(axVec3(0, 0, 0), axVec3(4, 0, 0), axVec3(0, 4, 0)));
	t->v[1].st = axVec2(1, 0);
	t->v[2].st = axVec2(0, 1);
	dmapTri_t *front = nullptr;
	dmapTri_t *back = nullptr;
	SplitTriList(t, axPlane(1, 0, 0, -2), 0.0f, &front, &back);
	// The cut at x = 2 leaves the tip as one triangle in front and a four-sided rest behind, which
	// takes two.
	EXPECT_EQ(TriListLength(front), 1);
	EXPECT_EQ(TriListLength(back), 2);
	// Kept ahead of front: the other way round, back would hang behind front and pull the bounds
	// below down to x = 0.
	Keep(back);
	EXPECT_EQ(t->v[1].xyz, axVec3(4, 0, 0));
	axBounds bounds;
	TriListBounds(front, bounds);
	EXPECT_EQ(bounds[0].x, 2.0f);
	for (int i = 0; i < 3; i++) {
		// s runs from 0 to 1 over x = 0 to 4, so the new corners at x = 2 must get 0.5.
		EXPECT_NEAR(front->v[i].st.x, front->v[i].xyz.x / 4.0f, 1e-5f);
	}
	Keep(front);
}

} // namespace
