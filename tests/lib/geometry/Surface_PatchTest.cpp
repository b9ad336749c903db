// Patch surfaces: the control grid, subdivision and normals.
#include "lib/geometry/Surface_Patch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/RecordingCommon.h"

namespace {

// A patch that shows its storage.
class axPatchView : public axSurface_Patch {
public:
	using axSurface_Patch::axSurface_Patch;
	int Allocated() const { return verts.NumAllocated(); }
	const axDrawVert &Vert(int column, int row) const { return At(column, row); }
	void Set(int column, int row, const axVec3 &xyz) {
		At(column, row).xyz = xyz;
		At(column, row).st.Set(xyz.x, xyz.y);
		At(column, row).normal.Set(0, 0, 1);
	}
};

// A 3 x 3 control grid: a bump of the given height over the unit square.
axPatchView Bump(float bump) {
	axPatchView p(3, 3);
	p.SetSize(3, 3);
	for (int j = 0; j < 3; j++) {
		for (int i = 0; i < 3; i++) {
			p.Set(i, j, axVec3(i * 50.0f, j * 50.0f, i == 1 && j == 1 ? bump : 0.0f));
		}
	}
	return p;
}

TEST(SurfacePatch, SizesAndLayout) {
	axCommonRecording common;
	axPatchView p(5, 5);
	EXPECT_THROW(p.SetSize(0, 3), axRecordedFatalError);
	EXPECT_THROW(p.SetSize(6, 3), axRecordedFatalError);
	EXPECT_THROW(p.SetSize(3, 6), axRecordedFatalError);
	const std::vector<std::string> expected = { "axSurface_Patch::SetSize: invalid patchWidth",
												 "axSurface_Patch::SetSize: invalid patchWidth",
												 "axSurface_Patch::SetSize: invalid patchHeight" };
	EXPECT_EQ(common->fatalErrors, expected);

	p.SetSize(5, 5);
	EXPECT_EQ(p.GetNumVertices(), 25);
	const int storage = p.Allocated();
	p.SetSize(3, 2);
	EXPECT_EQ(p.GetNumVertices(), 6);
	EXPECT_EQ(p.Allocated(), storage) << "enough storage is kept";
	for (int j = 0; j < 2; j++) {
		for (int i = 0; i < 3; i++) {
			p.Set(i, j, axVec3(static_cast<float>(i), static_cast<float>(j), 7));
		}
	}
	p.Expand();
	EXPECT_EQ(p.GetNumVertices(), 25);
	EXPECT_EQ(p.Vert(2, 1).xyz, axVec3(2, 1, 7));
	EXPECT_THROW(p.Expand(), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axSurface_Patch::Expand: patch alread expanded");
	p.GrowExpanded(2, 8);
	EXPECT_EQ(p.GetMaxWidth(), 8);
	EXPECT_EQ(p.GetMaxHeight(), 5) << "never shrinks";
	EXPECT_EQ(p.Vert(2, 1).xyz, axVec3(2, 1, 7));
	p.Collapse();
	EXPECT_EQ(p.GetNumVertices(), 6);
	for (int j = 0; j < 2; j++) {
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(p[j * 3 + i].xyz, axVec3(static_cast<float>(i), static_cast<float>(j), 7));
		}
	}
	EXPECT_THROW(p.Collapse(), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axSurface_Patch::Collapse: patch not expanded");
}

TEST(SurfacePatch, SubdivideExplicit) {
	axPatchView p = Bump(40);
	p.SubdivideExplicit(2, 2, false);
	ASSERT_EQ(p.GetWidth(), 3);
	ASSERT_EQ(p.GetHeight(), 3);
	EXPECT_EQ(p.GetNumIndexes(), 24);
	// The middle is the biquadratic midpoint: a quarter of the bump.
	EXPECT_TRUE(p[4].xyz.Compare(axVec3(50, 50, 10), 1e-4f)) << p[4].xyz.ToString();
	EXPECT_EQ(p[0].xyz, axVec3(0, 0, 0));
	EXPECT_EQ(p[8].xyz, axVec3(100, 100, 0));
	EXPECT_TRUE(p.IsConnected());

	// Finer: every vertex lies on the patch.
	const axPatchView control = Bump(40);
	axDrawVert ctrl[3][3];
	for (int a = 0; a < 3; a++) {
		for (int b = 0; b < 3; b++) {
			ctrl[a][b] = control.Vert(a, b);
		}
	}
	p = Bump(40);
	p.SubdivideExplicit(4, 6, true);
	ASSERT_EQ(p.GetWidth(), 5);
	ASSERT_EQ(p.GetHeight(), 7);
	EXPECT_EQ(p.GetNumIndexes(), 4 * 6 * 6);
	for (int j = 0; j < 7; j++) {
		for (int i = 0; i < 5; i++) {
			const axDrawVert s = axSurface_Patch::SamplePatchPoint(ctrl, i / 4.0f, j / 6.0f);
			EXPECT_TRUE(p[j * 5 + i].xyz.Compare(s.xyz, 1e-3f)) << i << " " << j;
			EXPECT_NEAR(p[j * 5 + i].normal.Length(), 1.0f, 1e-4f);
		}
	}

	// No subdivisions: one sample per block, no triangles, no NaN.
	p = Bump(40);
	p.SubdivideExplicit(0, 0, false);
	EXPECT_EQ(p.GetNumVertices(), 1);
	EXPECT_EQ(p.GetNumIndexes(), 0);
	EXPECT_EQ(p[0].xyz, axVec3(0, 0, 0));

	// A flat grid with removeLinear keeps only its corners.
	p = Bump(0);
	p.SubdivideExplicit(4, 4, false, true);
	EXPECT_EQ(p.GetWidth(), 2);
	EXPECT_EQ(p.GetHeight(), 2);
	EXPECT_EQ(p.GetNumIndexes(), 6);
}

TEST(SurfacePatch, ExplicitSubdivisionsStayWithinTheLargestGrid) {
	axCommonRecording common;
	const axPatchView p = Bump(0);
	EXPECT_TRUE(p.ExplicitSubdivisionsFit(256, 256));
	EXPECT_TRUE(p.ExplicitSubdivisionsFit(-5, 0));
	EXPECT_FALSE(p.ExplicitSubdivisionsFit(257, 1));
	EXPECT_FALSE(p.ExplicitSubdivisionsFit(1, 100000));
	EXPECT_FALSE(p.ExplicitSubdivisionsFit(INT32_MAX, INT32_MAX));
	// Never refused where it makes no more columns than the control grid.
	axPatchView wide(401, 3);
	wide.SetSize(401, 3);
	EXPECT_TRUE(wide.ExplicitSubdivisionsFit(2, 2));
	EXPECT_FALSE(wide.ExplicitSubdivisionsFit(3, 2));

	axPatchView fine = Bump(40);
	EXPECT_THROW(fine.SubdivideExplicit(100000, 100000, true), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(),
			  "axSurface_Patch::SubdivideExplicit: 100000 x 100000 subdivisions of a 3 x 3 patch");
}

TEST(SurfacePatch, Normals) {
	axPatchView flat(3, 3);
	flat.SetSize(3, 3);
	for (int j = 0; j < 3; j++) {
		for (int i = 0; i < 3; i++) {
			flat.Set(i, j, axVec3(i * 10.0f, j * 10.0f, (i + j) % 2 ? 0.05f : 0.0f));
		}
	}
	flat.ComputeNormals();
	for (int i = 0; i < 9; i++) {
		EXPECT_TRUE(flat[i].normal.Compare(flat[0].normal, 0)) << i;
	}
	EXPECT_NEAR(std::fabs(flat[0].normal.z), 1.0f, 1e-3f);

	// A closed tube: its first and last columns coincide and get one normal.
	axPatchView tube(9, 3);
	tube.SetSize(9, 3);
	for (int j = 0; j < 3; j++) {
		for (int i = 0; i < 9; i++) {
			const float a = axMath::TWO_PI * (i % 8) / 8.0f;
			tube.Set(i, j, axVec3(std::cos(a) * 20, std::sin(a) * 20, j * 30.0f));
		}
	}
	tube.ComputeNormals();
	for (int j = 0; j < 3; j++) {
		EXPECT_TRUE(tube[j * 9].normal.Compare(tube[j * 9 + 8].normal, 1e-5f)) << j;
		EXPECT_NEAR(tube[j * 9].normal.Length(), 1.0f, 1e-4f);
		EXPECT_NEAR(std::fabs(tube[j * 9].normal.x), 1.0f, 1e-3f) << tube[j * 9].normal.ToString();
	}
}

TEST(SurfacePatch, Subdivide) {
	// A large error and no length limit: the 3 x 3 stays, moved onto the curve.
	axPatchView p = Bump(40);
	p.Subdivide(100, 100, 0);
	ASSERT_EQ(p.GetWidth(), 3);
	ASSERT_EQ(p.GetHeight(), 3);
	EXPECT_TRUE(p[4].xyz.Compare(axVec3(50, 50, 10), 1e-4f)) << p[4].xyz.ToString();
	// Straight: the middle row and column go.
	p = Bump(0);
	p.Subdivide(100, 100, 0);
	EXPECT_EQ(p.GetWidth(), 2);
	EXPECT_EQ(p.GetHeight(), 2);

	// A small error: halved until every span's midpoint is close to the curve.
	p = Bump(40);
	p.Subdivide(0.5f, 0.5f, 0, true);
	EXPECT_GT(p.GetWidth(), 3);
	EXPECT_GT(p.GetHeight(), 3);
	EXPECT_EQ(p.GetNumIndexes(), (p.GetWidth() - 1) * (p.GetHeight() - 1) * 6);
	// The length limit splits a flat patch too (before the straight rows go).
	p = Bump(40);
	p.Subdivide(100, 100, 10);
	EXPECT_GE(p.GetWidth(), 9);

	// A zero error ends at the grid's limit.
	p = Bump(40);
	p.Subdivide(0, 0, 0);
	EXPECT_LE(p.GetWidth(), axSurface_Patch::MAX_DIMENSION);
	EXPECT_LE(p.GetHeight(), axSurface_Patch::MAX_DIMENSION);
	for (int i = 0; i < p.GetNumVertices(); i++) {
		ASSERT_TRUE(std::isfinite(p[i].xyz.z)) << i;
	}
}

TEST(SurfacePatch, Helpers) {
	axDrawVert a = {}, b = {};
	a.xyz.Set(0, 0, 0);
	b.xyz.Set(2, 4, 6);
	a.st.Set(0, 1);
	b.st.Set(1, 0);
	a.tangents[0].Set(5, 5, 5);
	a.color[0] = 9;
	const axDrawVert m = axSurface_Patch::MidpointVert(a, b);
	EXPECT_EQ(m.xyz, axVec3(1, 2, 3));
	EXPECT_EQ(m.st, axVec2(0.5f, 0.5f));
	EXPECT_EQ(m.tangents[0], axVec3::origin);
	EXPECT_EQ(m.color[0], 0);
	EXPECT_TRUE(axSurface_Patch::ProjectPointOntoLine(axVec3(1, 5, 0), axVec3(0, 0, 0), axVec3(4, 0, 0))
					.Compare(axVec3(1, 0, 0), 1e-6f));
	EXPECT_EQ(axSurface_Patch::ProjectPointOntoLine(axVec3(1, 5, 0), axVec3(2, 2, 2), axVec3(2, 2, 2)),
			  axVec3(2, 2, 2));
}

}
