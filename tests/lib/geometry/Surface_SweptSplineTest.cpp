// Swept spline surfaces: the profile, tubes, closed paths and frames.
#include "lib/geometry/Surface_SweptSpline.h"

#include <gtest/gtest.h>

#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Curve_NURBS.h"

namespace {

// A surface that shows its profile.
class axSweptSplineView : public axSurface_SweptSpline {
public:
	const axCurve_Spline<axVec4> *Profile() const { return profile; }
};

// The curve is new on each call and the callers pass it straight to SetPath without deleting it.
// Its w runs from 0 to 1 along the path and comes back as st.y of the tube's vertices.
axCurve_Spline<axVec4> *StraightPath() {
	axCurve_CatmullRomSpline<axVec4> *path = new axCurve_CatmullRomSpline<axVec4>;
	path->AddValue(0, axVec4(0, 0, 0, 0));
	path->AddValue(100, axVec4(0, 0, 100, 1));
	return path;
}

TEST(SweptSpline, ProfileCircle) {
	axSweptSplineView s;
	s.SetProfileCircle(10);
	const axCurve_Spline<axVec4> *circle = s.Profile();
	ASSERT_NE(circle, nullptr);
	EXPECT_EQ(circle->GetBoundaryType(), BOUNDARY_CLOSED);
	EXPECT_EQ(circle->GetCloseTime(), 100.0f);
	// The numbers are those of a uniform cubic B-spline over the corners of a square with
	// half-side 10. At a knot the weights are 1/6, 4/6 and 1/6, so x is (10 + 40 - 10) / 6 = 20/3.
	// The curve therefore stays inside the given radius.
	EXPECT_TRUE(circle->GetCurrentValue(0).Compare(axVec4(20.0f / 3, 20.0f / 3, 0, 1.0f / 6), 1e-5f))
		<< circle->GetCurrentValue(0).ToString(5);
	// Halfway along a span the weights are 1, 23, 23 and 1 over 48, so y is 10 * 44 / 48 = 9.1667.
	EXPECT_TRUE(circle->GetCurrentValue(50).Compare(axVec4(0, 9.1667f, 0, 0.1458f), 1e-3f))
		<< circle->GetCurrentValue(50).ToString(5);
	// Time 400 is one full period, so evaluation has to wrap back to the start.
	EXPECT_TRUE(circle->GetCurrentValue(400).Compare(circle->GetCurrentValue(0), 1e-5f));
	// The profile is fetched again below because the earlier pointer was taken before this call.
	// Halving the radius halves x and y but leaves w at 1/6.
	s.SetProfileCircle(5);
	EXPECT_TRUE(s.Profile()->GetCurrentValue(0).Compare(axVec4(10.0f / 3, 10.0f / 3, 0, 1.0f / 6), 1e-5f));
}

TEST(SweptSpline, StraightTube) {
	axSurface_SweptSpline s;
	s.Tessellate(4, 8);
	EXPECT_EQ(s.GetNumVertices(), 0) << "no curves";
	s.SetProfileCircle(10);
	s.Tessellate(4, 8);
	EXPECT_EQ(s.GetNumVertices(), 0) << "no path";
	s.SetPath(StraightPath());
	s.Tessellate(4, 8);
	ASSERT_EQ(s.GetNumVertices(), 32);
	// Three spans between four rings, eight quads round each and six indexes per quad give 3 * 8 *
	// 6 = 144.
	EXPECT_EQ(s.GetNumIndexes(), 144);
	axSurface_SweptSpline profileOnly;
	profileOnly.SetProfileCircle(10);
	profileOnly.SetPath(StraightPath());
	profileOnly.Tessellate(4, 8);

	for (int i = 0; i < 4; i++) {
		// Samples on an open path include both ends, so four rings lie at 0, 33.3, 66.7 and 100.
		const float z = 100.0f * i / 3.0f;
		for (int j = 0; j < 8; j++) {
			const axDrawVert &v = s[i * 8 + j];
			EXPECT_NEAR(v.xyz.z, z, 1e-3f) << i << " " << j;
			EXPECT_NEAR(v.st.y, i / 3.0f, 1e-5f);
			EXPECT_EQ(v.st.x, s[j].st.x) << "s follows the profile";
			// The frame stays the identity: the profile's own x and y.
			EXPECT_EQ(v.xyz.x, s[j].xyz.x);
			EXPECT_EQ(v.xyz.y, s[j].xyz.y);
			EXPECT_NEAR(v.normal.z, 0.0f, 1e-5f);
			EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
			EXPECT_EQ(v.color[0], 0);
		}
	}
	// Rings join their last vertex to the first; the open path does not wrap.
	EXPECT_EQ(s.GetIndex(6 * 7 + 1), 0);
	EXPECT_FALSE(s.IsClosed());
	EXPECT_TRUE(s.IsConnected());
}

TEST(SweptSpline, ClosedPath) {
	axSurface_SweptSpline s;
	s.SetProfileCircle(2);
	axCurve_NURBS<axVec4> *loop = new axCurve_NURBS<axVec4>;
	loop->AddValue(0, axVec4(50, 50, 0, 0));
	loop->AddValue(100, axVec4(-50, 50, 0, 0.25f));
	loop->AddValue(200, axVec4(-50, -50, 0, 0.5f));
	loop->AddValue(300, axVec4(50, -50, 0, 0.75f));
	loop->SetBoundaryType(BOUNDARY_CLOSED);
	// The closing span is as long as the other three, which makes the period 400.
	loop->SetCloseTime(100);
	s.SetPath(loop);
	s.Tessellate(16, 6);
	EXPECT_EQ(s.GetNumVertices(), 96);
	// Here the path wraps as well as the profile, so there are 16 spans and not 15.
	EXPECT_EQ(s.GetNumIndexes(), 16 * 6 * 6);
	EXPECT_TRUE(s.IsClosed()) << "a torus";
	for (int i = 0; i < s.GetNumVertices(); i++) {
		EXPECT_NEAR(s[i].normal.Length(), 1.0f, 1e-3f) << i;
	}
	// Too few subdivisions count as two.
	s.Tessellate(0, 1);
	EXPECT_EQ(s.GetNumVertices(), 4);
}

TEST(SweptSpline, AdvanceFrame) {
	const axMat3 turned = axSurface_SweptSpline::AdvanceFrame(axMat3::identity, axVec3(0, 2, 0));
	// The direction is normalised and becomes the third row. Turning z onto y is a quarter turn
	// about x, so x stays and y goes to -z.
	EXPECT_TRUE(turned[0].Compare(axVec3(1, 0, 0), 1e-5f)) << turned[0].ToString();
	EXPECT_TRUE(turned[1].Compare(axVec3(0, 0, -1), 1e-5f)) << turned[1].ToString();
	EXPECT_TRUE(turned[2].Compare(axVec3(0, 1, 0), 1e-6f));

	// 60 degrees in the x-z plane: the profile's x turns along, y stays.
	const float a = 60.0f * axMath::DEG2RAD;
	const axMat3 bent = axSurface_SweptSpline::AdvanceFrame(axMat3::identity, axVec3(std::sin(a), 0, std::cos(a)));
	EXPECT_TRUE(bent[0].Compare(axVec3(std::cos(a), 0, -std::sin(a)), 1e-5f)) << bent[0].ToString();
	EXPECT_TRUE(bent[1].Compare(axVec3(0, 1, 0), 1e-5f)) << bent[1].ToString();

	// A zero direction has nothing to turn towards and leaves the frame untouched.
	EXPECT_EQ(axSurface_SweptSpline::AdvanceFrame(bent, axVec3::origin), bent);
	// Straight back: a half turn, still a proper frame.
	const axMat3 back = axSurface_SweptSpline::AdvanceFrame(axMat3::identity, axVec3(0, 0, -1));
	// Opposite directions do not determine a turning axis, so the checks leave open which way x
	// and y end up.
	EXPECT_TRUE(back[2].Compare(axVec3(0, 0, -1), 1e-6f));
	EXPECT_NEAR(back[0].Length(), 1.0f, 1e-5f);
	EXPECT_NEAR(back[0] * back[1], 0.0f, 1e-5f);
}

}
