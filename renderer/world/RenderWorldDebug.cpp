// The render world's debug drawing: every shape becomes segments through
// the world's own DebugLine, so a derived world sees each of them; lines,
// polygons and texts go to the back end's tables.
#include "framework/CVarSystem.h"
#include "lib/core/Color.h"
#include "lib/geometry/Box.h"
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Sphere.h"
#include "lib/geometry/Winding.h"
#include "renderer/RenderCVars.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The arrow heads' ring, shared by every world: cosine and sine of each
// step below 360 degrees, the first repeated after the last.
struct arrowRing_t {
	// The step the tables were built for; 0 means none yet.
	int step = 0;
	int count = 0;
	// Room for the finest whole step: 360 entries at 1 degree, and the repeated first one.
	float cosines[361];
	float sines[361];
};

const arrowRing_t &ArrowRing(int step) {
	static arrowRing_t ring;
	// Rebuilt only when the step changes. The step must be positive for the loop to end;
	// DebugArrow asks only for steps above 10. A step of 100 gives entries at 0, 100, 200 and 300
	// degrees, and the repeated entry closes the ring with a shorter last segment.
	if (ring.step != step) {
		ring.step = step;
		ring.count = 0;
		for (int a = 0; a < 360; a += step) {
			ring.cosines[ring.count] = axMath::Cos(static_cast<float>(a) * axMath::DEG2RAD);
			ring.sines[ring.count] = axMath::Sin(static_cast<float>(a) * axMath::DEG2RAD);
			ring.count++;
		}
		ring.cosines[ring.count] = ring.cosines[0];
		ring.sines[ring.count] = ring.sines[0];
	}
	return ring;
}

}  // namespace

void axRenderWorldLocal::DebugClearLines(int time) {
	RB_ClearDebugLines(time);
	// Texts go with the lines; polygons are cleared only by DebugClearPolygons.
	RB_ClearDebugText(time);
}

void axRenderWorldLocal::DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime,
	bool depthTest) {
	RB_AddDebugLine(color, start, end, lifetime, depthTest);
}

void axRenderWorldLocal::DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int size,
	int lifetime) {
	DebugLine(color, start, end, lifetime, false);
	const int step = r_debugArrowStep.GetInteger();
	// Steps of 10 degrees or less draw the shaft alone, without a head.
	if (step <= 10) {
		return;
	}
	const arrowRing_t &ring = ArrowRing(step);
	axVec3 forward = end - start;
	forward.Normalize();
	axVec3 right, up;
	forward.OrthogonalBasis(right, up);
	const float s = static_cast<float>(size);
	for (int i = 0; i < ring.count; i++) {
		// The head is a cone with its tip at end and its ring size units back, with a radius of
		// half the size: size 2 gives a ring 2 units behind the tip with radius 1. Each ring entry
		// costs two lines, so a step of 30 draws 24. Reading entry i + 1 is within the table
		// because the first entry is repeated after the last.
		const axVec3 p1 = end - s * forward + 0.5f * s * (ring.cosines[i] * right + ring.sines[i] * up);
		const axVec3 p2 = end - s * forward + 0.5f * s * (ring.cosines[i + 1] * right + ring.sines[i + 1] * up);
		DebugLine(color, p1, end, lifetime, false);
		DebugLine(color, p1, p2, lifetime, false);
	}
}

void axRenderWorldLocal::DebugWinding(const axVec4 &color, const axWinding &w, const axVec3 &origin,
	const axMat3 &axis, int lifetime, bool depthTest) {
	if (w.GetNumPoints() < 2) {
		return;
	}
	// Starting from the last point makes the first segment drawn the closing edge. Points are
	// rotated by the axis first, then moved by the origin.
	axVec3 last = origin + w[w.GetNumPoints() - 1].ToVec3() * axis;
	for (int i = 0; i < w.GetNumPoints(); i++) {
		const axVec3 point = origin + w[i].ToVec3() * axis;
		DebugLine(color, last, point, lifetime, depthTest);
		last = point;
	}
}

void axRenderWorldLocal::DebugCircle(const axVec4 &color, const axVec3 &origin, const axVec3 &dir, float radius,
	int numSteps, int lifetime, bool depthTest) {
	if (numSteps < 1) {
		return;
	}
	// Only the direction of dir counts, as the copy is normalised; the size comes from radius.
	axVec3 normal = dir;
	normal.Normalize();
	axVec3 left, up;
	normal.OrthogonalBasis(left, up);
	left *= radius;
	up *= radius;
	axVec3 last = origin + up;
	for (int i = 1; i <= numSteps; i++) {
		// Step i = numSteps reaches the full circle and so returns to the starting point at up.
		// With 4 steps the points lie at 90, 180, 270 and 360 degrees.
		const float a = axMath::TWO_PI * static_cast<float>(i) / static_cast<float>(numSteps);
		const axVec3 point = origin + axMath::Sin(a) * left + axMath::Cos(a) * up;
		DebugLine(color, last, point, lifetime, depthTest);
		last = point;
	}
}

void axRenderWorldLocal::DebugSphere(const axVec4 &color, const axSphere &sphere, int lifetime, bool depthTest) {
	// Rings of latitude every 15 degrees from the top, each point joined
	// along its ring and to its meridian's point on the ring before.
	constexpr int STEP = 15;
	constexpr int POINTS = 360 / STEP;
	axVec3 lastRing[POINTS];
	// The ring before the first is the top pole repeated, so the first meridian segments all fan
	// out from it.
	for (axVec3 &p : lastRing) {
		p = sphere.origin + axVec3(0.0f, 0.0f, sphere.radius);
	}
	// The angle runs the full circle: 180 is the bottom, and beyond it sinLat turns negative and
	// the rings climb back up to the top. That makes 24 rings of 24 points with two lines each,
	// 1152 lines a sphere.
	for (int lat = STEP; lat <= 360; lat += STEP) {
		float sinLat, cosLat;
		axMath::SinCos(static_cast<float>(lat) * axMath::DEG2RAD, sinLat, cosLat);
		axVec3 last = sphere.origin + sphere.radius * axVec3(sinLat, 0.0f, cosLat);
		for (int n = 0; n < POINTS; n++) {
			float sinLon, cosLon;
			// Point n lies at longitude (n + 1) * 15, since last already holds longitude 0; n = 23
			// reaches 360 and closes the ring.
			axMath::SinCos(static_cast<float>((n + 1) * STEP) * axMath::DEG2RAD, sinLon, cosLon);
			const axVec3 point = sphere.origin + sphere.radius * axVec3(sinLat * cosLon, sinLat * sinLon, cosLat);
			DebugLine(color, last, point, lifetime, depthTest);
			DebugLine(color, point, lastRing[n], lifetime, depthTest);
			lastRing[n] = point;
			last = point;
		}
	}
}

void axRenderWorldLocal::DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int lifetime) {
	// Bounds turned inside out, as empty ones are, draw nothing. Only x is tested.
	if (bounds[0].x > bounds[1].x) {
		return;
	}
	axVec3 v[8];
	for (int i = 0; i < 8; i++) {
		// The exclusive or makes x run min, max, max, min while y runs min, min, max, max, so
		// corners 0 to 3 go round the bottom face instead of crossing it. Corners 4 to 7 repeat
		// this at the top.
		v[i].Set(org.x + bounds[(i ^ (i >> 1)) & 1].x, org.y + bounds[(i >> 1) & 1].y, org.z + bounds[(i >> 2) & 1].z);
	}
	// Each pass draws one bottom edge, one top edge and the upright between them, 12 in all; the
	// mask wraps corner 3 back to 0.
	for (int i = 0; i < 4; i++) {
		DebugLine(color, v[i], v[(i + 1) & 3], lifetime, false);
		DebugLine(color, v[4 + i], v[4 + ((i + 1) & 3)], lifetime, false);
		DebugLine(color, v[i], v[4 + i], lifetime, false);
	}
}

void axRenderWorldLocal::DebugBox(const axVec4 &color, const axBox &box, int lifetime) {
	axVec3 v[8];
	// The loop below needs the corners as two rings of four, with corner i joined to corner 4 + i.
	box.ToPoints(v);
	for (int i = 0; i < 4; i++) {
		DebugLine(color, v[i], v[(i + 1) & 3], lifetime, false);
		DebugLine(color, v[4 + i], v[4 + ((i + 1) & 3)], lifetime, false);
		DebugLine(color, v[i], v[4 + i], lifetime, false);
	}
}

void axRenderWorldLocal::DebugFrustum(const axVec4 &color, const axFrustum &frustum, bool showFromOrigin,
	int lifetime) {
	axVec3 v[8];
	frustum.ToPoints(v);
	// With dNear at 0 there is no near face to outline, and the lines from the origin to it are
	// left out too.
	if (frustum.dNear > 0.0f) {
		for (int i = 0; i < 4; i++) {
			DebugLine(color, v[i], v[(i + 1) & 3], lifetime, false);
		}
		if (showFromOrigin) {
			for (int i = 0; i < 4; i++) {
				DebugLine(color, frustum.origin, v[i], lifetime, false);
			}
		}
	}
	for (int i = 0; i < 4; i++) {
		DebugLine(color, v[4 + i], v[4 + ((i + 1) & 3)], lifetime, false);
		DebugLine(color, v[i], v[4 + i], lifetime, false);
	}
}

void axRenderWorldLocal::DebugCone(const axVec4 &color, const axVec3 &apex, const axVec3 &dir, float radius1,
	float radius2, int lifetime) {
	axVec3 forward = dir;
	forward.Normalize();
	axVec3 left, up;
	forward.OrthogonalBasis(left, up);
	// Uses dir at its full length, which is the height of the cone; only the copy in forward is
	// normalised.
	const axVec3 top = apex + dir;
	axVec3 lastP2 = top + radius2 * up;
	// A pointed cone needs no ring at the apex, so it takes two lines a step instead of three: 36
	// rather than 54 over the 18 steps of 20 degrees.
	if (radius1 == 0.0f) {
		for (int a = 20; a <= 360; a += 20) {
			float s, c;
			axMath::SinCos(static_cast<float>(a) * axMath::DEG2RAD, s, c);
			const axVec3 p2 = top + radius2 * (s * left + c * up);
			DebugLine(color, lastP2, p2, lifetime, false);
			DebugLine(color, p2, apex, lifetime, false);
			lastP2 = p2;
		}
		return;
	}
	axVec3 lastP1 = apex + radius1 * up;
	for (int a = 20; a <= 360; a += 20) {
		float s, c;
		axMath::SinCos(static_cast<float>(a) * axMath::DEG2RAD, s, c);
		const axVec3 rim = s * left + c * up;
		const axVec3 p1 = apex + radius1 * rim;
		const axVec3 p2 = top + radius2 * rim;
		DebugLine(color, lastP1, p1, lifetime, false);
		DebugLine(color, lastP2, p2, lifetime, false);
		DebugLine(color, p1, p2, lifetime, false);
		lastP1 = p1;
		lastP2 = p2;
	}
}

void axRenderWorldLocal::DebugArrowSet(const axVec3 &origin, const axMat3 &axis) {
	const axVec4 colors[3] = {kColorWhite, kColorGreen, kColorBlue};
	for (int i = 0; i < 3; i++) {
		// Both directions of an axis get the same colour, each 20 units long when the axis is of
		// unit length.
		DebugArrow(colors[i], origin, origin + 20.0f * axis[i], 2, 0);
		DebugArrow(colors[i], origin, origin - 20.0f * axis[i], 2, 0);
	}
}

void axRenderWorldLocal::DebugClearPolygons(int time) {
	RB_ClearDebugPolygons(time);
}

void axRenderWorldLocal::DebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest) {
	RB_AddDebugPolygon(color, winding, lifeTime, depthTest);
}

void axRenderWorldLocal::DebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color,
	const axMat3 &viewAxis, int align, int lifetime, bool depthTest) {
	RB_AddDebugText(text, origin, scale, color, viewAxis, align, lifetime, depthTest);
}

void axRenderWorldLocal::DebugScreenRect(const axVec4 &color, const axScreenRect &rect, const viewDef_t *viewDef) {
	const renderView_t &rv = viewDef->renderView;
	// The rectangle is drawn one unit beyond the near plane so that the plane doesn't clip it. The
	// half extents there come from half the field of view: with d = 4 and fovX = 90, h is 4.
	const float d = r_znear.GetFloat() + 1.0f;
	const float h = d * axMath::Tan(rv.fovX * 0.5f * axMath::DEG2RAD);
	const float v = d * axMath::Tan(rv.fovY * 0.5f * axMath::DEG2RAD);
	const float centerX = static_cast<float>(viewDef->viewport.x2 - viewDef->viewport.x1) * 0.5f;
	const float centerY = static_cast<float>(viewDef->viewport.y2 - viewDef->viewport.y1) * 0.5f;
	const auto toWorld = [&](float x, float y) {
		// Pixels are relative to the viewport's corner. In a viewport from 0 to 639 centerX is
		// 319.5, so x = 0 maps to +h along viewAxis[1], 319.5 to the middle and 639 to -h. The y
		// term has the opposite sign, so a larger y lies further along viewAxis[2].
		return rv.viewOrigin + d * rv.viewAxis[0] + ((centerX - x) / centerX * h) * rv.viewAxis[1] +
			   ((y - centerY) / centerY * v) * rv.viewAxis[2];
	};
	const float x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
	const axVec3 corners[4] = {toWorld(x1, y1), toWorld(x2, y1), toWorld(x2, y2), toWorld(x1, y2)};
	for (int i = 0; i < 4; i++) {
		DebugLine(color, corners[i], corners[(i + 1) & 3], 0, false);
	}
}
