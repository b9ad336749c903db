// Setting up views: matrices, far planes, jitter, frustums, culls, transforms and screen rects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "renderer/BackEndChoice.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/view/ViewCulling.h"
#include "renderer/view/ViewSetup.h"
#include "renderer/view/ViewTransforms.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfEnvironment.h"

namespace {

// Made during static initialization, before any test runs. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

// Fixture around one hand-filled view. The tests call the builders on it themselves: the
// world-to-eye matrix and projection must be built before Project, and the frustum before planes
// or culls are checked. Each test gets a new fixture, but settings, counters, frame data and the
// render system are globals, so SetUp and TearDown reset the ones used here.
class ViewSetupTest : public testing::Test {
protected:
	void SetUp() override {
		R_InitFrameData();
		// Fields that no test sets stay zero. A view rendered without a surface list, for example,
		// has a surface count of 0.
		std::memset(static_cast<void *>(&view), 0, sizeof(view));
		view.renderView.width = 640;
		view.renderView.height = 480;
		view.renderView.fovX = 90.0f;
		view.renderView.fovY = 90.0f;
		view.renderView.viewOrigin.Set(100, 200, 50);
		// Forward is +x, left is +y and up is +z, so an offset from the origin (100, 200, 50)
		// reads directly as forward, left and up.
		view.renderView.viewAxis = axMat3(axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(0, 0, 1));
		// The corners are inclusive: 640 columns run from 0 to 639. The jitter share and the
		// screen rects below are therefore measured by 639 and 479.
		view.viewport = { 0, 0, 639, 479, 0.0f, 1.0f };
		frameCounters = {};
	}
	// The settings outlive the fixture, so the values the other tests count on go back here, such
	// as a near plane of 3. A test that changes anything not listed must restore it itself, as is
	// done for the centre shift and primaryView.
	void TearDown() override {
		R_ShutdownFrameData();
		cvarSystem->SetCVarBool("r_jitter", false);
		cvarSystem->SetCVarInteger("r_useCulling", 2);
		cvarSystem->SetCVarBool("r_useInfiniteFarZ", true);
		cvarSystem->SetCVarString("r_znear", "3");
		cvarSystem->SetCVarString("r_useFrustumFarDistance", "0");
		cvarSystem->SetCVarBool("r_useDepthBoundsTest", true);
		backEndSelected = false;
		// The view is a member of the fixture, so a pointer left here would dangle once the test
		// ends.
		renderSystemLocal.currentView = nullptr;
	}

	// The world point's NDC through the view's matrices.
	axVec3 Project(const axVec3 &point) const {
		axVec4 eye, clip;
		// World points pass as model points because the world entity's model matrix is the
		// identity. Both of the view's matrices must be built by now.
		R_ModelPointToClip(point, view.worldEntity.modelViewMatrix, view.projection, eye, clip);
		axVec3 ndc;
		R_ClipToNormalizedDevice(clip, ndc);
		return ndc;
	}

	viewDef_t view;
	axCommonRecording common;
};

// The point (110, 202, 53) is (10, 2, 3) from the eye. Forward becomes -z, left becomes -x and up
// becomes y, which gives (-2, 3, -10).
TEST_F(ViewSetupTest, TheWorldToEyeMatrixLooksDownMinusZWithUpAlongY) {
	R_BuildWorldToEyeMatrix(&view);
	const float *model = view.worldEntity.modelMatrix;
	EXPECT_EQ(model[0], 1.0f);
	EXPECT_EQ(model[5], 1.0f);
	EXPECT_EQ(model[10], 1.0f);
	// Points keep their w through it.
	EXPECT_EQ(model[15], 1.0f);

	// 10 ahead, 2 to the left and 3 up of the eye.
	axVec4 eye, clip;
	// An identity stands in for the projection, as only the eye-space result is checked.
	const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
	R_ModelPointToClip(axVec3(110, 202, 53), view.worldEntity.modelViewMatrix, identity, eye, clip);
	EXPECT_FLOAT_EQ(eye.x, -2.0f);
	EXPECT_FLOAT_EQ(eye.y, 3.0f);
	EXPECT_FLOAT_EQ(eye.z, -10.0f);
	EXPECT_FLOAT_EQ(eye.w, 1.0f);
}

// In the infinite form depth is 0.999 - 2 * near / distance. With near at 4 that is 0.999 - 8 / 4
// = -1.001 on the near plane and 0.199 at distance 10, and it climbs towards 0.999 without passing
// it.
TEST_F(ViewSetupTest, AnInfiniteFarZPutsTheNearPlaneAtMinusOneAndNothingBeyondTheFar) {
	cvarSystem->SetCVarString("r_znear", "4");
	backEndSelected = true;
	R_BuildWorldToEyeMatrix(&view);
	R_BuildProjectionMatrix(&view);
	EXPECT_EQ(view.projection[8], 0.0f);
	EXPECT_EQ(view.projection[9], 0.0f);
	EXPECT_FLOAT_EQ(view.projection[10], -0.999f);
	EXPECT_FLOAT_EQ(view.projection[14], -8.0f);
	EXPECT_NEAR(Project(axVec3(104, 200, 50)).z, -1.001f, 1e-5f);
	// Starts below the first depth of 0.199, so the first comparison holds too.
	float last = -2.0f;
	for (float distance : { 10.0f, 1000.0f, 1e5f, 1e7f }) {
		const float z = Project(axVec3(100 + distance, 200, 50)).z;
		EXPECT_GT(z, last);
		EXPECT_LT(z, 0.999f + 1e-6f);
		last = z;
	}
	EXPECT_NEAR(last, 0.999f, 1e-5f);

	// With a back end chosen and the far plane asked for.
	cvarSystem->SetCVarBool("r_useInfiniteFarZ", false);
	// The finite form puts the near plane at -1 where the infinite one gave -1.001. The tolerance
	// of 1e-5 tells the two apart.
	R_BuildProjectionMatrix(&view);
	EXPECT_NEAR(Project(axVec3(104, 200, 50)).z, -1.0f, 1e-5f);
	EXPECT_NEAR(Project(axVec3(100 + 131072, 200, 50)).z, 1.0f, 1e-3f);
	// No back end yet: the infinite form all the same.
	backEndSelected = false;
	// The setting still asks for a far plane, so this shows that the finite form needs both the
	// setting and a chosen back end.
	R_BuildProjectionMatrix(&view);
	EXPECT_FLOAT_EQ(view.projection[10], -0.999f);
}

TEST_F(ViewSetupTest, JitterStaysWithinAPixelAndAQuarterNearPlaneQuartersZNear) {
	cvarSystem->SetCVarBool("r_jitter", true);
	// Device coordinates span 2 across the window, so one pixel is 2 / 640 wide and 2 / 480 high.
	// The offset can differ from build to build, hence the repeated builds.
	for (int i = 0; i < 50; i++) {
		R_BuildProjectionMatrix(&view);
		EXPECT_GE(view.projection[8], 0.0f);
		EXPECT_LT(view.projection[8], 2.0f / 640.0f);
		EXPECT_GE(view.projection[9], 0.0f);
		EXPECT_LT(view.projection[9], 2.0f / 480.0f);
	}
	cvarSystem->SetCVarBool("r_jitter", false);
	view.renderView.quarterNearPlane = true;
	R_BuildProjectionMatrix(&view);
	// The near plane is at its usual 3, and a quarter of that is 0.75. The frustum has to use the
	// same quartered value as the projection, or culling and drawing would disagree about what is
	// too near.
	EXPECT_FLOAT_EQ(view.projection[14], -2.0f * 0.75f);
	R_BuildViewFrustum(&view);
	EXPECT_FLOAT_EQ(view.frustumVolume.dNear, 0.75f);
}

// The centred and the finite projections, element by element from the
// view's near plane, fields of view, centre shift and jitter; a view
// without a field of view and a far plane before the near one keep what
// was there.
TEST_F(ViewSetupTest, TheCentredAndTheFiniteProjectionsFollowTheirFormulas) {
	// Quartered, this near plane of 4 becomes the n = 1 below. The centre shifts of 0.25 and -0.5
	// show up doubled in elements 8 and 9, as 0.5 and -1.
	cvarSystem->SetCVarString("r_znear", "4");
	cvarSystem->SetCVarString("r_centerX", "0.25");
	cvarSystem->SetCVarString("r_centerY", "-0.5");
	view.renderView.fovX = 120.0f;
	view.renderView.quarterNearPlane = true;
	const float n = 1.0f;
	// Half of each field of view counts: tan 60 is about 1.732 across, and tan 45 is 1 upwards.
	const float tx = std::tan(60.0f * axMath::PI / 180.0f), ty = 1.0f;
	const float width = 2.0f * n * tx, height = 2.0f * n * ty;
	float finite[16];
	// Near and far come from the arguments here, so the quartering does not touch them. Element 10
	// is -(10 + 2) / (10 - 2) = -1.5 and element 14 is -2 * 10 * 2 / 8 = -5.
	R_BuildFiniteProjectionMatrix(&view, finite, 2.0f, 10.0f);
	R_BuildCenteredProjectionMatrix(&view);
	const struct {
		const char *name;
		const float *m;
		float expected[16];
	} cases[] = {
		{ "centred", view.projection,
			{ 2 * n / width, 0, 0, 0, 0, 2 * n / height, 0, 0, 0.5f, -1.0f, -0.999f, -1, 0, 0, -2 * n, 0 } },
		{ "finite", finite,
			{ 1 / tx, 0, 0, 0, 0, 1 / ty, 0, 0, 0.5f, -1.0f, -12.0f / 8.0f, -1, 0, 0, -2 * 10 * 2 / 8.0f, 0 } },
	};
	for (const auto &c : cases) {
		for (int i = 0; i < 16; i++) {
			EXPECT_NEAR(c.m[i], c.expected[i], 1e-5f) << c.name << " element " << i;
		}
	}
	// The jitter moves the centre by at most its share of the view's size.
	cvarSystem->SetCVarBool("r_jitter", true);
	// Across, the share is 2 * 3.464 / 639, about 0.0108; upwards it is 2 * 2 / 479, about 0.0084.
	// Both add to the centre shift and never go below it.
	for (int i = 0; i < 20; i++) {
		R_BuildCenteredProjectionMatrix(&view);
		EXPECT_GE(view.projection[8], 0.5f);
		EXPECT_LT(view.projection[8], 0.5f + 2.0f * width / 639.0f);
		EXPECT_GE(view.projection[9], -1.0f);
		EXPECT_LT(view.projection[9], -1.0f + 2.0f * height / 479.0f);
	}
	// A viewport of one column has no share to jitter by.
	view.viewport.x2 = view.viewport.x1;
	// With x1 equal to x2 the divisor would be zero, so element 8 must stay at the plain centre
	// shift.
	R_BuildCenteredProjectionMatrix(&view);
	EXPECT_EQ(view.projection[8], 0.5f);
	cvarSystem->SetCVarBool("r_jitter", false);
	view.renderView.fovY = 0.0f;
	// A marker that a real build would overwrite with about 0.577. If it survives, the matrix was
	// left alone.
	view.projection[0] = 7.0f;
	R_BuildCenteredProjectionMatrix(&view);
	R_BuildFiniteProjectionMatrix(&view, finite, 2.0f, 10.0f);
	EXPECT_EQ(view.projection[0], 7.0f);
	// Still the value from the first finite build, as the call with no field of view returned
	// without writing.
	EXPECT_FLOAT_EQ(finite[0], 1 / tx);
	view.renderView.fovY = 90.0f;
	// Far lies before near here. The result is aimed at the view's own projection so that the
	// marker of 7 can show that nothing was written.
	R_BuildFiniteProjectionMatrix(&view, view.projection, 10.0f, 2.0f);
	EXPECT_EQ(view.projection[0], 7.0f);
	// TearDown does not reset the centre shift, so later tests would otherwise get an off-centre
	// projection.
	cvarSystem->SetCVarString("r_centerX", "0");
	cvarSystem->SetCVarString("r_centerY", "0");
}

// A positive distance means outside, so a point is in view only when it is in front of none of the
// planes. At (10, 11, 0) the point is (11 - 10) / sqrt(2), about 0.7, beyond the left plane.
TEST_F(ViewSetupTest, TheFrustumPlanesFaceOutOfTheViewVolume) {
	R_BuildViewFrustum(&view);
	const axVec3 eye = view.renderView.viewOrigin;
	struct Case {
		axVec3 offset;
		bool inside;
	};
	// A 90-degree view: inside while |left| and |up| are below the distance.
	const Case cases[] = {
		{ axVec3(10, 0, 0), true },
		{ axVec3(10, 9, -9), true },
		{ axVec3(10, 11, 0), false },
		{ axVec3(10, 0, -11), false },
		{ axVec3(-1, 0, 0), false },
	};
	for (const Case &c : cases) {
		bool inside = true;
		for (const axPlane &plane : view.frustumPlanes) {
			if (plane.Distance(eye + c.offset) > 0.0f) {
				inside = false;
			}
		}
		EXPECT_EQ(inside, c.inside) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
	}
	// With the distance setting at 0 the volume reaches 262144, and tan 45 = 1 makes its half
	// width the same. Floats of that size are 0.03 apart, hence the wide tolerance.
	EXPECT_EQ(view.frustumVolume.dFar, 262144.0f);
	EXPECT_NEAR(view.frustumVolume.dLeft, 262144.0f, 0.1f);
}

TEST_F(ViewSetupTest, BoundsAreCulledBySphereAndBoxAsRUseCullingSays) {
	R_BuildViewFrustum(&view);
	float model[16];
	// The model stands at the eye, so the boxes below can be read as forward, left and up offsets
	// from it.
	R_AxisToModelMatrix(axMat3(axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(0, 0, 1)), axVec3(100, 200, 50), model);
	struct Case {
		const char *name;
		axBounds bounds;
		int useCulling;
		bool culled;
	};
	// The corner box sits beside the left plane: its sphere reaches over it,
	// its box does not.
	const axBounds cornerBox(axVec3(10, 13, -2), axVec3(12, 16, 2));
	// The corner box has its centre at (11, 14.5, 0), 3.5 / sqrt(2) = 2.47 outside the left plane,
	// while its sphere has a radius of 2.69 and so still reaches in. Its nearest edge, at forward
	// 12 and left 13, is 0.71 outside, so the box test culls it.
	const Case cases[] = {
		{ "in view", axBounds(axVec3(10, -1, -1), axVec3(12, 1, 1)), 2, false },
		{ "behind", axBounds(axVec3(-12, -1, -1), axVec3(-10, 1, 1)), 2, true },
		{ "behind, no culling", axBounds(axVec3(-12, -1, -1), axVec3(-10, 1, 1)), 0, false },
		{ "corner, box", cornerBox, 2, true },
		{ "corner, sphere only", cornerBox, 1, false },
		{ "straddling", axBounds(axVec3(-5, -1, -1), axVec3(5, 1, 1)), 2, false },
	};
	for (const Case &c : cases) {
		// 0 culls nothing, 1 tests the sphere alone, and 2 goes on to the box when the sphere is
		// not enough.
		cvarSystem->SetCVarInteger("r_useCulling", c.useCulling);
		EXPECT_EQ(R_CullModelBounds(c.bounds, model, 5, view.frustumPlanes), c.culled) << c.name;
	}
	cvarSystem->SetCVarInteger("r_useCulling", 2);
	// The cases above have counted as well, so the counters start again for the two calls below.
	frameCounters = {};
	R_CullModelBounds(cornerBox, model, 5, view.frustumPlanes);
	R_CullModelBounds(axBounds(axVec3(10, -1, -1), axVec3(12, 1, 1)), model, 5, view.frustumPlanes);
	EXPECT_EQ(frameCounters.boxCullOut, 1);
	EXPECT_EQ(frameCounters.boxCullIn, 1);
}

TEST_F(ViewSetupTest, TransformsBetweenModelAndWorldRoundTrip) {
	float model[16];
	// Turned 90 degrees about z and moved.
	R_AxisToModelMatrix(axMat3(axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1)), axVec3(5, 6, 7), model);
	axVec3 world, local;
	// The model's x axis points along world y and its y axis along world -x. So (1, 2, 3) turns to
	// (-2, 1, 3), and adding the origin (5, 6, 7) gives (3, 7, 10).
	R_ModelPointToGlobal(model, axVec3(1, 2, 3), world);
	EXPECT_EQ(world, axVec3(3, 7, 10));
	R_GlobalPointToLocal(model, world, local);
	EXPECT_EQ(local, axVec3(1, 2, 3));
	// A vector is turned but not moved: world y is the model's x axis, whatever the origin.
	R_GlobalVectorToLocal(model, axVec3(0, 1, 0), local);
	EXPECT_EQ(local, axVec3(1, 0, 0));

	// The model's plane x = 1 is the world's plane y = 7.
	axPlane global, back;
	// The normal turns to (0, 1, 0) and the distance term takes in the origin: -1 - 6 = -7.
	R_ModelPlaneToGlobal(model, axPlane(1, 0, 0, -1), global);
	EXPECT_FLOAT_EQ(global.Distance(axVec3(100, 7, -50)), 0.0f);
	EXPECT_FLOAT_EQ(global.Distance(axVec3(0, 8, 0)), 1.0f);
	R_GlobalPlaneToModel(model, global, back);
	EXPECT_FLOAT_EQ(back.a, 1.0f);
	EXPECT_FLOAT_EQ(back.d, -1.0f);
}

TEST_F(ViewSetupTest, ScreenRectsTruncateGrowAndMeet) {
	axScreenRect rect;
	rect.Clear();
	EXPECT_TRUE(rect.IsEmpty());
	// Coordinates are cut towards zero: -0.5 becomes 0, where rounding down would give -1, and
	// 10.9 becomes 10. A single point is already a rect that is not empty.
	rect.AddPoint(-0.5f, 10.9f);
	EXPECT_EQ(rect.x1, 0);
	EXPECT_EQ(rect.x2, 0);
	EXPECT_EQ(rect.y1, 10);
	EXPECT_FALSE(rect.IsEmpty());
	rect.AddPoint(20, 30);
	// Grows the rect by one on each side: x from 0..20 to -1..21, y from 10..30 to 9..31.
	rect.Expand();
	EXPECT_EQ(rect.x1, -1);
	EXPECT_EQ(rect.y2, 31);

	axScreenRect other = { 5, 0, 40, 20, 0.2f, 0.8f };
	axScreenRect meet = rect;
	// Takes the larger of the low corners and the smaller of the high ones. The depth range is not
	// narrowed: zmin stays 0 although the other rect starts at 0.2.
	meet.Intersect(other);
	EXPECT_EQ(meet.x1, 5);
	EXPECT_EQ(meet.y1, 9);
	EXPECT_EQ(meet.x2, 21);
	EXPECT_EQ(meet.y2, 20);
	EXPECT_EQ(meet.zmin, 0.0f);
	rect.Union(other);
	EXPECT_EQ(rect.x2, 40);
	EXPECT_EQ(rect.y1, 0);
	// The depths of 0.5 come from neither rect, as Equals goes by the corners alone.
	EXPECT_TRUE(rect.Equals(axScreenRect{ -1, 0, 40, 31, 0.5f, 0.5f }));
	// One reversed axis is enough to make a rect empty; y is in order here.
	other = { 10, 10, 5, 20, 0, 1 };
	EXPECT_TRUE(other.IsEmpty());
}

TEST_F(ViewSetupTest, FrustumSpaceBoundsGiveTheScreenRectAndDepthRange) {
	R_BuildWorldToEyeMatrix(&view);
	R_BuildProjectionMatrix(&view);
	// The rect function takes no view and reads the current one, whose projection must already be
	// built.
	renderSystemLocal.currentView = &view;
	axScreenRect rect;
	// The right half of the view from 10 to 100 units ahead.
	R_ScreenRectFromFrustumSpaceBounds(axBounds(axVec3(10, -1, -1), axVec3(100, 0, 1)), rect);
	// In frustum space x is the distance ahead, and y and z are fractions of the half width and
	// half height, with y positive to the left. So y from -1 to 0 is the right half, and its left
	// edge is half of 639, 319.5, cut to 319.
	EXPECT_EQ(rect.x1, 319);
	EXPECT_EQ(rect.x2, 639);
	EXPECT_EQ(rect.y1, 0);
	EXPECT_EQ(rect.y2, 479);
	const float *p = view.projection;
	// At distance d clip z is p[14] - d * p[10] and w is d; the result is then moved from -1..1 to
	// 0..1. With near at 3, distance 10 gives 0.399 and so about 0.6995.
	EXPECT_FLOAT_EQ(rect.zmin, ((p[14] - 10 * p[10]) / (10 * 1.0f) + 1.0f) * 0.5f);
	EXPECT_FLOAT_EQ(rect.zmax, ((p[14] - 100 * p[10]) / (100 * 1.0f) + 1.0f) * 0.5f);
	cvarSystem->SetCVarBool("r_useDepthBoundsTest", false);
	R_ScreenRectFromFrustumSpaceBounds(axBounds(axVec3(10, -1, -1), axVec3(100, 0, 1)), rect);
	// Without the depth bounds test the rect gets the full depth range, whatever the bounds.
	EXPECT_EQ(rect.zmin, 0.0f);
	EXPECT_EQ(rect.zmax, 1.0f);
}

TEST_F(ViewSetupTest, RenderingAViewQueuesItWithItsSurfacesSorted) {
	// A view without area queues nothing and counts nothing.
	const int viewNumber = renderSystemLocal.viewNumber;
	view.renderView.width = 0;
	R_RenderOneView(&view);
	EXPECT_EQ(renderSystemLocal.viewNumber, viewNumber);
	EXPECT_TRUE(R_CommandListIsEmpty(frameData->commandHead));
	EXPECT_EQ(frameCounters.viewsCount, 0);

	view.renderView.width = 640;
	drawSurface_t surfaces[3] = {};
	surfaces[0].sortKey = 3.0f;
	surfaces[1].sortKey = 1.0f;
	surfaces[2].sortKey = 2.0f;
	// The sort reorders these pointers in place and leaves the surfaces where they are. Keys 3, 1,
	// 2 therefore end as surfaces 1, 2, 0.
	drawSurface_t *list[3] = { &surfaces[0], &surfaces[1], &surfaces[2] };
	view.drawSurfaces = list;
	view.drawSurfaceCount = 3;
	R_RenderOneView(&view);
	EXPECT_EQ(renderSystemLocal.viewNumber, viewNumber + 1);
	// The view is current only while it is being rendered; afterwards the earlier value, null
	// here, is back.
	EXPECT_EQ(renderSystemLocal.currentView, nullptr);
	EXPECT_EQ(list[0], &surfaces[1]);
	EXPECT_EQ(list[1], &surfaces[2]);
	EXPECT_EQ(list[2], &surfaces[0]);
	ASSERT_FALSE(R_CommandListIsEmpty(frameData->commandHead));
	// The head is not the view command itself, which hangs from its next pointer.
	const auto *cmd = static_cast<const drawViewCommand_t *>(frameData->commandHead->next);
	EXPECT_EQ(cmd->commandId, RC_DRAW_VIEW);
	// The command points at the caller's view and does not copy it, so the view has to outlive the
	// queued command.
	EXPECT_EQ(cmd->view, &view);
	EXPECT_EQ(frameCounters.viewsCount, 1);

	// The comparison gives only the sign, -1, 0 or 1, not the difference of the keys.
	EXPECT_EQ(R_CompareDrawSurfaces(&surfaces[0], &surfaces[0]), 0);
	EXPECT_EQ(R_CompareDrawSurfaces(&surfaces[1], &surfaces[0]), -1);
	EXPECT_EQ(R_CompareDrawSurfaces(&surfaces[0], &surfaces[1]), 1);
}

TEST_F(ViewSetupTest, GlobalPointsGoToDeviceCoordinatesThroughTheCurrentView) {
	// Starts at a value that is not the answer, to show that the call writes zeros when there is
	// no view to go through.
	axVec3 ndc(5, 5, 5);
	renderSystemLocal.GlobalToNormalizedDeviceCoordinates(axVec3(1, 2, 3), ndc);
	EXPECT_EQ(ndc, axVec3(0, 0, 0));

	R_BuildWorldToEyeMatrix(&view);
	R_BuildProjectionMatrix(&view);
	// With no current view set, the primary view supplies the matrices.
	renderSystemLocal.primaryView = &view;
	// Straight ahead at the near plane: the centre at depth 0.
	renderSystemLocal.GlobalToNormalizedDeviceCoordinates(axVec3(103, 200, 50), ndc);
	// Depth runs from 0 to 1 here, unlike in Project. The infinite projection gives -1.001 at the
	// near plane, which becomes -0.0005, hence the wider tolerance.
	EXPECT_NEAR(ndc.x, 0.0f, 1e-6f);
	EXPECT_NEAR(ndc.y, 0.0f, 1e-6f);
	EXPECT_NEAR(ndc.z, 0.0f, 1e-3f);
	// Up and to the left at 45 degrees: the top-left corner, far away.
	renderSystemLocal.GlobalToNormalizedDeviceCoordinates(axVec3(1100, 1200, 1050), ndc);
	EXPECT_NEAR(ndc.x, -1.0f, 1e-5f);
	EXPECT_NEAR(ndc.y, 1.0f, 1e-5f);
	EXPECT_GT(ndc.z, 0.99f);
	// TearDown clears only currentView, so this pointer to the fixture's view must go here.
	renderSystemLocal.primaryView = nullptr;
}

TEST_F(ViewSetupTest, AFrustumFarDistanceSettingScalesTheVolume) {
	cvarSystem->SetCVarString("r_useFrustumFarDistance", "1024");
	view.renderView.fovX = 60.0f;
	// Rendering builds the frustum itself, so no builder is called first. Half of 60 degrees gives
	// a half width of tan 30 * 1024, about 591.2.
	R_RenderOneView(&view);
	EXPECT_EQ(view.frustumVolume.dFar, 1024.0f);
	EXPECT_FLOAT_EQ(view.frustumVolume.invFar, 1.0f / 1024.0f);
	EXPECT_NEAR(view.frustumVolume.dLeft, std::tan(30.0f * 3.14159265f / 180.0f) * 1024.0f, 1e-2f);
}

}  // namespace
