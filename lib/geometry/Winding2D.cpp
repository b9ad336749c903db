// axWinding2D's clipping, expansion for a box, measures, point and segment
// tests and ray hits.
#include "lib/geometry/Winding2D.h"

#include <algorithm>

#include "framework/Common.h"

namespace {

const float WORLD_LIMIT = 131072.0f;
const float TINY_EDGE_LENGTH = 0.2f;
// Points within this of a segment's or ray's line are on it.
const float LINE_EPSILON = 0.1f;
// For unit normals the determinant in LineIntersection2D is the squared sine of the angle between
// the lines, so this limit means a sine of about 0.001.
const float PARALLEL_EPSILON = 0.000001f;
const float BEVEL_EPSILON = 0.1f;
// The square of a length of 0.1; ExpandForBox skips shorter edges, whose direction is unreliable.
const float MIN_EDGE_LENGTH_SQR = 0.01f;

bool SignBit(float f) {
	return axMath::FloatSignBitSet(f);
}

// From (0, 0) to (0, 2) the normal is (-2, 0), to the left of travel. Without normalize its length
// equals the edge's, and distances to the line are scaled by that length.
axVec3 LineFromPoints2D(const axVec2 &a, const axVec2 &b, bool normalize) {
	axVec2 n(a.y - b.y, b.x - a.x);
	if (normalize) {
		n.Normalize();
	}
	return axVec3(n.x, n.y, -(n.x * a.x + n.y * a.y));
}

// The same line LineFromPoints2D gives for start and start + dir without normalizing, so distances
// scale with dir's length.
axVec3 LineFromRay2D(const axVec2 &start, const axVec2 &dir) {
	const axVec2 n(-dir.y, dir.x);
	return axVec3(n.x, n.y, -(n.x * start.x + n.y * start.y));
}

float LineDistance(const axVec3 &line, const axVec2 &q) {
	return line.x * q.x + line.y * q.y + line.z;
}

// Writes the point as n1 * f + n2 * g and solves the two line equations for f and g. The lines (1,
// 0, -3) and (0, 1, -4) give f = 3, g = 4 and the point (3, 4). Nearly parallel lines return false
// and leave point untouched.
bool LineIntersection2D(const axVec3 &line1, const axVec3 &line2, axVec2 &point) {
	const axVec2 n1(line1.x, line1.y);
	const axVec2 n2(line2.x, line2.y);
	const float a = n1 * n1;
	const float b = n1 * n2;
	const float c = n2 * n2;
	const float det = a * c - b * b;
	if (std::fabs(det) < PARALLEL_EPSILON) {
		return false;
	}
	const float f = (b * line2.z - c * line1.z) / det;
	const float g = (b * line1.z - a * line2.z) / det;
	point = n1 * f + n2 * g;
	return true;
}

// A line along an axis through the corner point where the two lines' normals
// turn across the other axis.
bool MakeAxialBevel(const axVec3 &line1, const axVec3 &line2, const axVec2 &point, axVec3 &bevel) {
	// Normals (-0.7, 0.7) and (0.7, 0.7) meeting at (2, 5) turn across the y axis and yield the
	// line (0, 1, -5), that is y = 5. Both x parts must exceed BEVEL_EPSILON, since an edge
	// already close to axial needs no bevel. This case is tried first and returns, so a corner
	// gets at most one bevel.
	if (SignBit(line1.x) != SignBit(line2.x) && std::fabs(line1.x) > BEVEL_EPSILON &&
		std::fabs(line2.x) > BEVEL_EPSILON) {
		const float s = SignBit(line1.y) ? -1.0f : 1.0f;
		bevel.Set(0.0f, s, -s * point.y);
		return true;
	}
	if (SignBit(line1.y) != SignBit(line2.y) && std::fabs(line1.y) > BEVEL_EPSILON &&
		std::fabs(line2.y) > BEVEL_EPSILON) {
		const float s = SignBit(line1.x) ? -1.0f : 1.0f;
		bevel.Set(s, 0.0f, -s * point.x);
		return true;
	}
	return false;
}

// The point where the edge from a to b meets the line, from a; coordinates
// along an axial normal land exactly on the line.
axVec2 EdgeSplitPoint(const axVec2 &a, const axVec2 &b, float distA, float distB, const axVec3 &line) {
	// The callers pass distances on opposite sides of the line, so the divisor is not zero: 3 and
	// -1 give t = 0.75.
	const float t = distA / (distA - distB);
	axVec2 mid = a + (b - a) * t;
	for (int j = 0; j < 2; j++) {
		if (line[j] == 1.0f) {
			mid[j] = -line.z;
		} else if (line[j] == -1.0f) {
			mid[j] = line.z;
		}
	}
	return mid;
}

// Sides of the points against a line, the first repeated after the last.
void ClassifyPoints(const axVec2 *p, int n, const axVec3 &line, float epsilon, float *dists, int *sides,
					int counts[3]) {
	// dists and sides need room for n + 1 entries. The repeated first entry lets callers read
	// sides[i + 1] for the last edge without wrapping; it is not counted.
	counts[0] = counts[1] = counts[2] = 0;
	for (int i = 0; i < n; i++) {
		const float d = LineDistance(line, p[i]);
		dists[i] = d;
		sides[i] = d > epsilon ? axPlane::SIDE_FRONT : d < -epsilon ? axPlane::SIDE_BACK : axPlane::SIDE_ON;
		counts[sides[i]]++;
	}
	if (n > 0) {
		dists[n] = dists[0];
		sides[n] = sides[0];
	}
}

}

axWinding2D *axWinding2D::Reverse() const {
	axWinding2D *w = new axWinding2D;
	for (int i = 0; i < numPoints; i++) {
		w->p[i] = p[numPoints - 1 - i];
	}
	w->numPoints = numPoints;
	return w;
}

// Signed, unlike axWinding::GetArea: the clockwise unit square (0, 0), (0, 1), (1, 1), (1, 0)
// gives -1.
float axWinding2D::GetArea() const {
	float total = 0.0f;
	for (int i = 2; i < numPoints; i++) {
		const axVec2 d1 = p[i - 1] - p[0];
		const axVec2 d2 = p[i] - p[0];
		total += d1.x * d2.y - d1.y * d2.x;
	}
	return total * 0.5f;
}

axVec2 axWinding2D::GetCenter() const {
	axVec2 center(0.0f, 0.0f);
	if (numPoints == 0) {
		return center;
	}
	for (int i = 0; i < numPoints; i++) {
		center += p[i];
	}
	return center * (1.0f / static_cast<float>(numPoints));
}

float axWinding2D::GetRadius(const axVec2 &center) const {
	float radiusSqr = 0.0f;
	for (int i = 0; i < numPoints; i++) {
		radiusSqr = std::max(radiusSqr, (p[i] - center).LengthSqr());
	}
	return axMath::Sqrt(radiusSqr);
}

// An empty winding leaves the bounds inverted, with the minimum above the maximum.
void axWinding2D::GetBounds(axVec2 bounds[2]) const {
	bounds[0].Set(axMath::INFINITY_VALUE, axMath::INFINITY_VALUE);
	bounds[1].Set(-axMath::INFINITY_VALUE, -axMath::INFINITY_VALUE);
	for (int i = 0; i < numPoints; i++) {
		for (int j = 0; j < 2; j++) {
			bounds[0][j] = std::min(bounds[0][j], p[i][j]);
			bounds[1][j] = std::max(bounds[1][j], p[i][j]);
		}
	}
}

bool axWinding2D::IsTiny() const {
	int edges = 0;
	for (int i = 0; i < numPoints; i++) {
		if ((p[(i + 1) % numPoints] - p[i]).Length() > TINY_EDGE_LENGTH && ++edges == 3) {
			return false;
		}
	}
	return true;
}

bool axWinding2D::IsHuge() const {
	for (int i = 0; i < numPoints; i++) {
		for (int j = 0; j < 2; j++) {
			if (p[i][j] <= -WORLD_LIMIT || p[i][j] >= WORLD_LIMIT) {
				return true;
			}
		}
	}
	return false;
}

void axWinding2D::Print() const {
	for (int i = 0; i < numPoints; i++) {
		axLib::common->Printf("(%5.1f, %5.1f)\n", p[i].x, p[i].y);
	}
}

float axWinding2D::PlaneDistance(const axVec3 &plane) const {
	return PointSetPlaneDistance(numPoints, [&](int i) { return LineDistance(plane, p[i]); });
}

axPlaneSide axWinding2D::PlaneSide(const axVec3 &plane, float epsilon) const {
	return PointSetPlaneSide(numPoints, epsilon, [&](int i) { return LineDistance(plane, p[i]); });
}

// The edge lines face outward, so a positive distance is outside. An empty winding contains every
// point.
bool axWinding2D::PointInside(const axVec2 &point, float epsilon) const {
	for (int i = 0; i < numPoints; i++) {
		if (LineDistance(LineFromPoints2D(p[i], p[(i + 1) % numPoints], false), point) > epsilon) {
			return false;
		}
	}
	return true;
}

namespace {

// The first two edges across which the points change sides of a line (not
// ending on it); false when there are fewer.
bool TransitionEdges(const axVec2 *p, int n, const axVec3 &line, int edges[2]) {
	float dists[MAX_WINDING2D_POINTS + 1];
	int sides[MAX_WINDING2D_POINTS + 1];
	int counts[3];
	// The line is not normalized here, so LINE_EPSILON shrinks as the segment or direction grows:
	// for a length of 10, points within 0.01 of the line count as on it. A zero length puts all
	// points on the line and the function returns false.
	ClassifyPoints(p, n, line, LINE_EPSILON, dists, sides, counts);
	if (!counts[axPlane::SIDE_FRONT] || !counts[axPlane::SIDE_BACK]) {
		return false;
	}
	int found = 0;
	for (int i = 0; i < n && found < 2; i++) {
		// An edge that ends on the line is passed over and the edge leaving that point is taken
		// instead, so a crossing through a corner is recorded once.
		if (sides[i] != sides[i + 1] && sides[i + 1] != axPlane::SIDE_ON) {
			edges[found++] = i;
		}
	}
	return found == 2;
}

}

// The segment's infinite line must cross the polygon first. The segment then misses only if both
// its ends lie on or outside one of the two crossed edges; a segment wholly inside counts as
// intersecting.
bool axWinding2D::SegmentIntersects(const axVec2 &start, const axVec2 &end) const {
	int edges[2];
	if (numPoints == 0 || !TransitionEdges(p, numPoints, LineFromPoints2D(start, end, false), edges)) {
		return false;
	}
	for (const int i : edges) {
		const axVec3 edgeLine = LineFromPoints2D(p[i], p[(i + 1) % numPoints], false);
		if (!SignBit(LineDistance(edgeLine, start)) && !SignBit(LineDistance(edgeLine, end))) {
			return false;
		}
	}
	return true;
}

bool axWinding2D::IntersectRay(const axVec2 &start, const axVec2 &dir, float &scale1, float &scale2,
							   int *edges) const {
	scale1 = scale2 = 0.0f;
	int found[2];
	if (numPoints == 0 || !TransitionEdges(p, numPoints, LineFromRay2D(start, dir), found)) {
		return false;
	}
	float scales[2];
	for (int k = 0; k < 2; k++) {
		const axVec3 edgeLine = LineFromPoints2D(p[found[k]], p[(found[k] + 1) % numPoints], false);
		const float d = edgeLine.x * dir.x + edgeLine.y * dir.y;
		// A direction parallel to the edge would divide by zero below.
		if (d == 0.0f) {
			return false;
		}
		// Solves for start + dir * scale on the edge's line. For the unit square, start (-2, 0.5)
		// and dir (1, 0) give 2 and 3. Scales are negative for crossings behind start.
		scales[k] = -LineDistance(edgeLine, start) / d;
	}
	scale1 = scales[0];
	scale2 = scales[1];
	if (std::fabs(scale2) < std::fabs(scale1)) {
		std::swap(scale1, scale2);
		// The edge indices have to follow their scales.
		std::swap(found[0], found[1]);
	}
	if (edges) {
		edges[0] = found[0];
		edges[1] = found[1];
	}
	return true;
}

// All normals are taken before any point moves, because a moved corner would change the direction
// of the next edge.
void axWinding2D::Expand(float d) {
	axVec2 normals[MAX_WINDING2D_POINTS];
	for (int i = 0; i < numPoints; i++) {
		const axVec3 line = LineFromPoints2D(p[i], p[(i + 1) % numPoints], true);
		normals[i].Set(line.x * d, line.y * d);
	}
	for (int i = 0; i < numPoints; i++) {
		p[i] += normals[i] + normals[(i + numPoints - 1) % numPoints];
	}
}

void axWinding2D::ExpandForBox(const axVec2 bounds[2]) {
	if (numPoints == 0) {
		return;
	}
	// Every edge and a bevel between each pair of neighbours.
	axVec3 lines[2 * MAX_WINDING2D_POINTS + 1];
	int numLines = 0;
	for (int i = 0; i < numPoints; i++) {
		const axVec2 &a = p[i];
		const axVec2 &b = p[(i + 1) % numPoints];
		if ((b - a).LengthSqr() < MIN_EDGE_LENGTH_SQR) {
			continue;
		}
		const axVec3 line = LineFromPoints2D(a, b, true);
		// A bevel is stored before its edge, so the last entry is always the preceding real edge.
		// The bevel is written straight into the next free slot, which counts only when the call
		// succeeds.
		if (numLines > 0 && MakeAxialBevel(lines[numLines - 1], line, a, lines[numLines])) {
			numLines++;
		}
		lines[numLines++] = line;
	}
	if (numLines == 0) {
		return;
	}
	// Closes the loop: the corner between the last edge and the first has not been looked at yet.
	if (MakeAxialBevel(lines[numLines - 1], lines[0], p[0], lines[numLines])) {
		numLines++;
	}

	// Each line moves out by the box corner deepest behind it.
	for (int i = 0; i < numLines; i++) {
		axVec3 &line = lines[i];
		// Picks, per axis, the box side that lies farthest against the normal. For a box from -1
		// to 1 the line (1, 0, -5) becomes (1, 0, -6), moving the edge from x = 5 to x = 6.
		line.z += (SignBit(line.x) ? bounds[1].x : bounds[0].x) * line.x +
				  (SignBit(line.y) ? bounds[1].y : bounds[0].y) * line.y;
	}

	axVec2 points[2 * MAX_WINDING2D_POINTS + 1];
	int count = 0;
	for (int i = 0; i < numLines; i++) {
		// Each corner is where a line meets the one before it, so the lines must be in loop order.
		// A nearly parallel pair gives no corner, and its slot is reused.
		if (LineIntersection2D(lines[(i + numLines - 1) % numLines], lines[i], points[count])) {
			count++;
		}
	}
	if (count <= MAX_WINDING2D_POINTS) {
		numPoints = count;
		std::copy(points, points + count, p);
		return;
	}

	// p still holds the original polygon here, which GetBounds needs. A polygon spanning 0 to 4
	// and a box from -1 to 2 give -2 to 5 on that axis.
	axVec2 b[2];
	GetBounds(b);
	b[0] -= bounds[1];
	b[1] -= bounds[0];
	numPoints = 4;
	// Clockwise, matching the order the outward edge normals depend on.
	p[0].Set(b[0].x, b[0].y);
	p[1].Set(b[0].x, b[1].y);
	p[2].Set(b[1].x, b[1].y);
	p[3].Set(b[1].x, b[0].y);
}

// True means that something remains, not that anything was cut. With no point in front, only a
// winding lying wholly on the line survives, and only with keepOn.
bool axWinding2D::ClipInPlace(const axVec3 &plane, float epsilon, bool keepOn) {
	if (numPoints == 0) {
		return false;
	}
	float dists[MAX_WINDING2D_POINTS + 1];
	int sides[MAX_WINDING2D_POINTS + 1];
	int counts[3];
	ClassifyPoints(p, numPoints, plane, epsilon, dists, sides, counts);
	if (!counts[axPlane::SIDE_FRONT]) {
		if (keepOn && !counts[axPlane::SIDE_BACK]) {
			return true;
		}
		numPoints = 0;
		return false;
	}
	if (!counts[axPlane::SIDE_BACK]) {
		return true;
	}

	// The result is gathered in a separate buffer and copied back at the end, so the early returns
	// below leave the winding unclipped rather than half written.
	const int maxPoints = numPoints + 4;
	axVec2 newPoints[MAX_WINDING2D_POINTS + 4];
	int count = 0;
	for (int i = 0; i < numPoints; i++) {
		if (count >= maxPoints) {
			return true;
		}
		if (sides[i] == axPlane::SIDE_ON) {
			newPoints[count++] = p[i];
			continue;
		}
		if (sides[i] == axPlane::SIDE_FRONT) {
			newPoints[count++] = p[i];
		}
		// A split point is needed only between front and back. When the next point is on the line,
		// that point itself serves as the cut.
		if (sides[i + 1] == axPlane::SIDE_ON || sides[i + 1] == sides[i]) {
			continue;
		}
		if (count >= maxPoints) {
			return true;
		}
		newPoints[count++] = EdgeSplitPoint(p[i], p[(i + 1) % numPoints], dists[i], dists[i + 1], plane);
	}
	if (count > MAX_WINDING2D_POINTS - 1) {
		return true;
	}
	numPoints = count;
	std::copy(newPoints, newPoints + count, p);
	return true;
}

// The caller owns whatever is returned. A side without a piece stays null; an empty winding or one
// lying wholly on the line goes to back.
axPlaneSide axWinding2D::Split(const axVec3 &plane, float epsilon, axWinding2D **front, axWinding2D **back) const {
	*front = *back = nullptr;
	if (numPoints == 0) {
		*back = new axWinding2D;
		return axPlane::SIDE_BACK;
	}
	float dists[MAX_WINDING2D_POINTS + 1];
	int sides[MAX_WINDING2D_POINTS + 1];
	int counts[3];
	ClassifyPoints(p, numPoints, plane, epsilon, dists, sides, counts);
	if (!counts[axPlane::SIDE_FRONT]) {
		*back = Copy();
		return axPlane::SIDE_BACK;
	}
	if (!counts[axPlane::SIDE_BACK]) {
		*front = Copy();
		return axPlane::SIDE_FRONT;
	}

	// Built as locals so that a piece that overflows can be dropped before anything is allocated.
	axWinding2D f, b;
	bool fits = true;
	for (int i = 0; i < numPoints && fits; i++) {
		if (sides[i] == axPlane::SIDE_ON) {
			fits = f.AddPoint(p[i]) && b.AddPoint(p[i]);
			continue;
		}
		fits = (sides[i] == axPlane::SIDE_FRONT ? f : b).AddPoint(p[i]);
		if (!fits || sides[i + 1] == axPlane::SIDE_ON || sides[i + 1] == sides[i]) {
			continue;
		}
		// From the front point toward the back one.
		const axVec2 &next = p[(i + 1) % numPoints];
		// A neighbouring polygon walks a shared edge the other way, and interpolating from the
		// other end could round differently. The fixed direction gives both the same split point.
		const axVec2 mid = sides[i] == axPlane::SIDE_FRONT ? EdgeSplitPoint(p[i], next, dists[i], dists[i + 1], plane)
														   : EdgeSplitPoint(next, p[i], dists[i + 1], dists[i], plane);
		fits = f.AddPoint(mid) && b.AddPoint(mid);
	}
	if (!fits) {
		f = b = *this;
	}
	*front = new axWinding2D(f);
	*back = new axWinding2D(b);
	return axPlane::SIDE_CROSS;
}
