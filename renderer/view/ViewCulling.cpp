// Culling of model bounds by sphere and box, screen rectangles of bounds,
// and their debug drawing.
#include "renderer/view/ViewCulling.h"

#include "lib/core/Color.h"
#include "lib/math/Math.h"
#include "renderer/FrameCounters.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/RenderCVars.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/RenderWorldLocal.h"

// The radius is measured in model space but compared with world distances, so the matrix must only
// rotate and move, not scale.
bool R_SphereCullModelBounds(const axBounds &bounds, const float modelMatrix[16], int numPlanes,
	const axPlane *planes) {
	if (r_useCulling.GetInteger() == 0) {
		return false;
	}
	// Bounds from (0, 0, 0) to (2, 4, 4) give the centre (1, 2, 2) and the radius sqrt(1 + 4 + 4)
	// = 3.
	const axVec3 localCenter = (bounds[0] + bounds[1]) * 0.5f;
	const float radius = axMath::Sqrt((bounds[1] - localCenter).LengthSqr());
	axVec3 center;
	R_ModelPointToGlobal(modelMatrix, localCenter, center);
	for (int i = 0; i < numPlanes; i++) {
		if (planes[i].Distance(center) > radius) {
			return true;
		}
	}
	return false;
}

bool R_CullModelBounds(const axBounds &bounds, const float modelMatrix[16], int numPlanes, const axPlane *planes) {
	if (R_SphereCullModelBounds(bounds, modelMatrix, numPlanes, planes)) {
		return true;
	}
	if (r_useCulling.GetInteger() < 2) {
		return false;
	}
	axVec3 corners[8];
	for (int i = 0; i < 8; i++) {
		// Each bit of i picks the low or high bound of one axis: i = 5 takes the high x, low y and
		// high z.
		const axVec3 local(bounds[i & 1].x, bounds[(i >> 1) & 1].y, bounds[(i >> 2) & 1].z);
		R_ModelPointToGlobal(modelMatrix, local, corners[i]);
	}
	// The inner loop stops at the first corner behind the plane. A box that lies partly in front
	// of several planes but wholly in front of none is kept, even if it misses the volume.
	for (int p = 0; p < numPlanes; p++) {
		int behind = 0;
		while (behind < 8 && planes[p].Distance(corners[behind]) >= 0.0f) {
			behind++;
		}
		if (behind == 8) {
			frameCounters.boxCullOut++;
			return true;
		}
	}
	frameCounters.boxCullIn++;
	return false;
}

void R_ScreenRectFromFrustumSpaceBounds(const axBounds &bounds, axScreenRect &rect) {
	const viewDef_t *view = renderSystemLocal.currentView;
	const float width = view->viewport.x2 - view->viewport.x1;
	const float height = view->viewport.y2 - view->viewport.y1;
	// Since y points left, the larger y gives the left edge. With x2 - x1 = 640, y from -0.5 to
	// 0.5 gives 160 to 480.
	rect.x1 = static_cast<int16_t>((1.0f - bounds[1].y) * width * 0.5f);
	rect.x2 = static_cast<int16_t>((1.0f - bounds[0].y) * width * 0.5f);
	rect.y1 = static_cast<int16_t>((bounds[0].z + 1.0f) * height * 0.5f);
	rect.y2 = static_cast<int16_t>((bounds[1].z + 1.0f) * height * 0.5f);
	rect.zmin = 0.0f;
	rect.zmax = 1.0f;
	if (r_useDepthBoundsTest.GetBool()) {
		const float *p = view->projection;
		// At distance d the eye z is -d, so this is clip w. A bound at or behind the eye keeps the
		// default depth. With p[10] = -0.999 and p[14] = -6, distance 6 gives -0.001 after the
		// divide and a depth of 0.4995.
		const float nearQ = p[15] - bounds[0].x * p[11];
		if (nearQ > 0.0f) {
			rect.zmin = ((p[14] - bounds[0].x * p[10]) / nearQ + 1.0f) * 0.5f;
		}
		const float farQ = p[15] - bounds[1].x * p[11];
		if (farQ > 0.0f) {
			rect.zmax = ((p[14] - bounds[1].x * p[10]) / farQ + 1.0f) * 0.5f;
		}
	}
}

const axVec4 &R_DebugColor(int index) {
	static const axVec4 colors[8] = {kColorRed, kColorGreen, kColorBlue, kColorYellow, kColorMagenta, kColorCyan,
		kColorWhite, kColorPurple};
	return colors[index & 7];
}

void R_DrawScreenRectDebug(const axScreenRect &rect, int colorIndex) {
	const viewDef_t *view = renderSystemLocal.currentView;
	if (rect.IsEmpty() || view == nullptr || view->renderWorld == nullptr) {
		return;
	}
	view->renderWorld->DebugScreenRect(R_DebugColor(colorIndex), rect, view);
}
