// A view's set-up: world-to-eye and projection matrices, frustum planes,
// viewport and the draw surface order, and the render of one view.
#include "renderer/view/ViewSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lib/math/Math.h"
#include "renderer/BackEndChoice.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/frontend/RenderCrop.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/scene/Subviews.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/world/RenderWorldLocal.h"
#include "renderer/view/MatrixHelpers.h"
#include "renderer/RenderCVars.h"

namespace {

// The engine's axes (x forward, y left, z up) to GL's eye axes.
const float flipMatrix[16] = { 0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 };

// Where the frustum volume ends, as the infinite projection has no far plane.
constexpr float FRUSTUM_FAR_DISTANCE = 262144.0f;
// The far plane of a finite projection.
constexpr float FINITE_FAR_Z = 131072.0f;

// The projection jitter's own generator, apart from every other random
// stream so that jittering changes no other results.
float JitterRandom() {
	static uint32_t seed = 0;
	// Unsigned arithmetic wraps by definition. The low 15 bits scale to a value from 0 up to but
	// not including 1; the first call gives 1 / 32768.
	seed = 69069u * seed + 1u;
	return static_cast<float>(seed & 0x7fff) / 32768.0f;
}

// Shared by the view projections and the frustum volume so that they agree on where the view
// starts. An r_znear of 3 becomes 0.75 with quarterNearPlane.
float NearDistance(const viewDef_t *view) {
	float zNear = r_znear.GetFloat();
	if (view->renderView.quarterNearPlane) {
		zNear *= 0.25f;
	}
	return zNear;
}

float HalfAngleTan(float fovDegrees) {
	// Dividing by 360 rather than 180 halves the angle while turning it into radians: 90 degrees
	// gives tan(45 degrees) = 1.
	return std::tan(fovDegrees * axMath::PI / 360.0f);
}

}  // namespace

void R_BuildWorldToEyeMatrix(viewDef_t *view) {
	visibleEntity_t &world = view->worldEntity;
	// This clears the whole worldEntity, mvpMatrix included, so it has to run before anything else
	// is stored there.
	std::memset(static_cast<void *>(&world), 0, sizeof(world));
	// The identity: the shadow-map passes take world points through it with
	// their w.
	world.modelMatrix[0] = world.modelMatrix[5] = world.modelMatrix[10] = world.modelMatrix[15] = 1.0f;

	const axMat3 &axis = view->renderView.viewAxis;
	const axVec3 &origin = view->renderView.viewOrigin;
	float viewer[16];
	// The view axes are laid out as rows, the inverse of a pure rotation, and the translation is
	// the negated origin measured along each axis. The view origin itself therefore maps to zero.
	for (int i = 0; i < 3; i++) {
		viewer[i * 4 + 0] = axis[0][i];
		viewer[i * 4 + 1] = axis[1][i];
		viewer[i * 4 + 2] = axis[2][i];
		viewer[i * 4 + 3] = 0.0f;
	}
	viewer[12] = -(origin * axis[0]);
	viewer[13] = -(origin * axis[1]);
	viewer[14] = -(origin * axis[2]);
	viewer[15] = 1.0f;
	// The viewer transform applies first, then the flip. A point 10 units straight ahead is (10,
	// 0, 0) on the view axes and (0, 0, -10) for GL.
	R_MatrixMultiply(viewer, flipMatrix, world.modelViewMatrix);
}

void R_BuildProjectionMatrix(viewDef_t *view) {
	float jitterX = 0.0f;
	float jitterY = 0.0f;
	if (r_jitter.GetBool()) {
		jitterX = JitterRandom();
		jitterY = JitterRandom();
	}
	const float zNear = NearDistance(view);
	const float yMax = zNear * HalfAngleTan(view->renderView.fovY);
	const float xMax = zNear * HalfAngleTan(view->renderView.fovX);
	const float width = 2.0f * xMax;
	const float height = 2.0f * yMax;
	// Viewport edges are inclusive, so 0 to 639 is 640 pixels wide.
	const float viewWidth = view->viewport.x2 - view->viewport.x1 + 1;
	const float viewHeight = view->viewport.y2 - view->viewport.y1 + 1;

	float *p = view->projection;
	std::memset(p, 0, 16 * sizeof(float));
	// The near distance cancels out here: the scale depends only on the field of view and is 1 for
	// 90 degrees.
	p[0] = 2.0f * zNear / width;
	p[5] = 2.0f * zNear / height;
	// Device coordinates span 2 across the viewport, so this shifts by less than one pixel. The
	// term multiplies eye z and is then divided by w = -z, which makes the shift equal at every
	// depth.
	p[8] = 2.0f * jitterX / viewWidth;
	p[9] = 2.0f * jitterY / viewHeight;
	p[11] = -1.0f;
	if (!backEndSelected || r_useInfiniteFarZ.GetBool()) {
		// Depth approaches 0.999 without a far plane: nothing is too far.
		p[10] = -0.999f;
		p[14] = -2.0f * zNear;
	} else {
		// These map the near distance to -1 and the far plane to 1 in device depth.
		p[10] = -(FINITE_FAR_Z + zNear) / (FINITE_FAR_Z - zNear);
		p[14] = -(zNear * 2.0f * FINITE_FAR_Z) / (FINITE_FAR_Z - zNear);
	}
}

void R_BuildCenteredProjectionMatrix(viewDef_t *view) {
	const float zNear = NearDistance(view);
	const float width = 2.0f * zNear * HalfAngleTan(view->renderView.fovX);
	const float height = 2.0f * zNear * HalfAngleTan(view->renderView.fovY);
	// The negated comparisons also reject NaN, which a plain test for <= 0 would let through. The
	// return comes before the projection is cleared, so the old one survives whole.
	if (!(width > 0.0f) || !(height > 0.0f)) {
		return;
	}
	float jitterX = 0.0f;
	float jitterY = 0.0f;
	if (r_jitter.GetBool()) {
		jitterX = JitterRandom();
		jitterY = JitterRandom();
	}
	// A viewport of one column or row has no fraction to jitter by.
	const float spanX = static_cast<float>(view->viewport.x2 - view->viewport.x1);
	const float spanY = static_cast<float>(view->viewport.y2 - view->viewport.y1);
	const float shiftX = spanX > 0.0f ? jitterX * width / spanX : 0.0f;
	const float shiftY = spanY > 0.0f ? jitterY * height / spanY : 0.0f;

	float *p = view->projection;
	std::memset(p, 0, 16 * sizeof(float));
	p[0] = 2.0f * zNear / width;
	p[5] = 2.0f * zNear / height;
	// A centre of 0.5 adds 1 here and so moves the image by half the viewport's width.
	p[8] = 2.0f * (shiftX + r_centerX.GetFloat());
	p[9] = 2.0f * (shiftY + r_centerY.GetFloat());
	p[10] = -0.999f;
	p[11] = -1.0f;
	p[14] = -2.0f * zNear;
}

void R_BuildFiniteProjectionMatrix(const viewDef_t *view, float out[16], float zNear, float zFar) {
	const float tx = HalfAngleTan(view->renderView.fovX);
	const float ty = HalfAngleTan(view->renderView.fovY);
	// As the output is cleared only after this test, a rejected call leaves it untouched.
	if (!(zFar > zNear) || !(tx > 0.0f) || !(ty > 0.0f)) {
		return;
	}
	std::memset(out, 0, 16 * sizeof(float));
	out[0] = 1.0f / tx;
	out[5] = 1.0f / ty;
	out[8] = 2.0f * r_centerX.GetFloat();
	out[9] = 2.0f * r_centerY.GetFloat();
	// With zNear 1 and zFar 3 the two depth terms are -2 and -3: distance 1 gives (2 - 3) / 1 = -1
	// and distance 3 gives (6 - 3) / 3 = 1.
	out[10] = -(zNear + zFar) / (zFar - zNear);
	out[11] = -1.0f;
	out[14] = -2.0f * zFar * zNear / (zFar - zNear);
}

void R_BuildViewFrustum(viewDef_t *view) {
	const renderView_t &rv = view->renderView;
	const float xAngle = rv.fovX * axMath::PI / 360.0f;
	const float yAngle = rv.fovY * axMath::PI / 360.0f;
	const float sx = std::sin(xAngle), cx = std::cos(xAngle);
	const float sy = std::sin(yAngle), cy = std::cos(yAngle);
	const axVec3 &forward = rv.viewAxis[0];
	const axVec3 &left = rv.viewAxis[1];
	const axVec3 &up = rv.viewAxis[2];

	// Sine and cosine of the half angle keep the normals at unit length for orthonormal view axes,
	// so plane distances are true distances, as the sphere test needs. The last plane only rejects
	// what is behind the eye; it does not sit at the near distance.
	const axVec3 normals[5] = {
		-(forward * sx + left * cx),
		-(forward * sx - left * cx),
		-(forward * sy + up * cy),
		-(forward * sy - up * cy),
		-forward,
	};
	for (int i = 0; i < 5; i++) {
		// The offset puts all five planes through the view origin.
		view->frustumPlanes[i] = axPlane(normals[i].x, normals[i].y, normals[i].z, -(normals[i] * rv.viewOrigin));
	}

	axFrustum &volume = view->frustumVolume;
	volume.origin = rv.viewOrigin;
	volume.axis = rv.viewAxis;
	// The last two sizes are half extents at the far distance, so a 90 degree field of view
	// reaches 262144 to each side.
	volume.SetSize(NearDistance(view), FRUSTUM_FAR_DISTANCE, std::tan(xAngle) * FRUSTUM_FAR_DISTANCE,
		std::tan(yAngle) * FRUSTUM_FAR_DISTANCE);
}

int R_CompareDrawSurfaces(const drawSurface_t *a, const drawSurface_t *b) {
	if (a->sortKey < b->sortKey) {
		return -1;
	}
	return a->sortKey > b->sortKey ? 1 : 0;
}

void R_SetViewportForRenderView(viewDef_t *view) {
	const renderView_t &rv = view->renderView;
	view->viewport = R_ViewportForRect(renderSystemLocal.CurrentCrop(), rv.x, rv.y, rv.width, rv.height);
	// The scissor is relative to the viewport and inclusive: a viewport from 100 to 739 gives 0 to
	// 639.
	view->scissor.x1 = 0;
	view->scissor.y1 = 0;
	view->scissor.x2 = static_cast<int16_t>(view->viewport.x2 - view->viewport.x1);
	view->scissor.y2 = static_cast<int16_t>(view->viewport.y2 - view->viewport.y1);
	view->scissor.zmin = 0.0f;
	view->scissor.zmax = 1.0f;
}

void R_RenderOneView(viewDef_t *view) {
	if (view->renderView.width <= 0 || view->renderView.height <= 0) {
		return;
	}
	// The new number makes the view stamps left in the areas stale, so each area counts as not yet
	// reached.
	renderSystemLocal.viewNumber++;
	renderSystemLocal.sortBias = 0.0f;
	// A view can be rendered while another is current, so the outer one is kept and put back at
	// both exits below.
	viewDef_t *const outerView = renderSystemLocal.currentView;
	renderSystemLocal.currentView = view;

	R_BuildWorldToEyeMatrix(view);
	R_BuildViewFrustum(view);
	R_BuildProjectionMatrix(view);

	// Both matrices must be built by now. They are stored by columns and transposed before the
	// multiply, so mvpMatrix is held by rows, unlike modelViewMatrix.
	if (r_useShadowMapping.GetInteger() != 0) {
		float projection[16];
		float modelView[16];
		R_MatrixTranspose(view->projection, projection);
		R_MatrixTranspose(view->worldEntity.modelViewMatrix, modelView);
		R_MatrixMultiply(projection, modelView, view->worldEntity.mvpMatrix);
	}

	if (view->renderWorld != nullptr) {
		R_FindViewDefs(view);
	}

	// The override comes after R_FindViewDefs, which still sees the built-in far distance, and
	// before the light and entity surfaces are added.
	const float farDistance = r_useFrustumFarDistance.GetFloat();
	if (farDistance > 0.0f) {
		view->frustumVolume.MoveFarDistance(farDistance);
	}

	if (view->renderWorld != nullptr) {
		R_AddLightSurfaces();
		R_AddEntitySurfaces();
		R_TrimViewLights();
	}

	// std::sort is not stable, so surfaces with equal keys may end up in any order among
	// themselves.
	std::sort(view->drawSurfaces, view->drawSurfaces + view->drawSurfaceCount,
		[](const drawSurface_t *a, const drawSurface_t *b) { return R_CompareDrawSurfaces(a, b) < 0; });

	// The subviews are queued first, so the back end draws them before the
	// surfaces that show them.
	if (R_GenerateSubviews() && r_subviewOnly.GetBool()) {
		renderSystemLocal.currentView = outerView;
		return;
	}

	if (view->renderWorld != nullptr && R_RenderDemoBeingWritten()) {
		view->renderWorld->WriteVisibleDefRecords(view);
	}
	R_QueueDrawView(view);
	renderSystemLocal.currentView = outerView;
}
