// axBox's tests and constructions: projections, growth, plane sides, box
// overlap, line and ray hits, the box of points and the silhouettes.
#include "lib/geometry/Box.h"

#include <cstdint>

#include "lib/math/MatX.h"
#include "lib/math/VecX.h"

const axBox axBox::zero(axVec3::origin, axVec3::origin, axMat3::identity);

namespace {

// Corners of the outline for each mask of faces turned to the viewer (bit
// 2i the face on the negative side of axis i, bit 2i + 1 the positive one):
// the count, then the corners.
const int32_t boxSilhouette[64][7] = {
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 4, 7, 4, 0, 3, 0, 0 },
	{ 4, 5, 6, 2, 1, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 4, 4, 5, 1, 0, 0, 0 },
	{ 6, 3, 7, 4, 5, 1, 0 },
	{ 6, 4, 5, 6, 2, 1, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 4, 6, 7, 3, 2, 0, 0 },
	{ 6, 6, 7, 4, 0, 3, 2 },
	{ 6, 5, 6, 7, 3, 2, 1 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 4, 0, 1, 2, 3, 0, 0 },
	{ 6, 0, 1, 2, 3, 7, 4 },
	{ 6, 3, 2, 6, 5, 1, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 6, 1, 2, 3, 0, 4, 5 },
	{ 6, 1, 2, 3, 7, 4, 5 },
	{ 6, 2, 3, 0, 4, 5, 6 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 6, 0, 1, 2, 6, 7, 3 },
	{ 6, 0, 1, 2, 6, 7, 4 },
	{ 6, 0, 1, 5, 6, 7, 3 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 4, 7, 6, 5, 4, 0, 0 },
	{ 6, 7, 6, 5, 4, 0, 3 },
	{ 6, 5, 4, 7, 6, 2, 1 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 6, 4, 7, 6, 5, 1, 0 },
	{ 6, 3, 7, 6, 5, 1, 0 },
	{ 6, 4, 7, 6, 2, 1, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 6, 6, 5, 4, 7, 3, 2 },
	{ 6, 6, 5, 4, 0, 3, 2 },
	{ 6, 5, 4, 7, 3, 2, 1 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 0, 0, 0 },
};

// Index of the smallest of three magnitudes (ties go to the later one): the
// axis most nearly perpendicular to a direction. Signed values would pick an
// axis opposite the direction, which has no perpendicular part left.
int SmallestIndex(float x, float y, float z) {
	// For -0.9, 0.1 and 0.4 the magnitudes give index 1; comparing signed values would have picked
	// 0, the axis nearly along the direction.
	x = std::fabs(x);
	y = std::fabs(y);
	z = std::fabs(z);
	if (x < y) {
		return x < z ? 0 : 2;
	}
	return y < z ? 1 : 2;
}

// Unit rows: dir, then the given axis most nearly perpendicular to dir made
// perpendicular, then their cross product.
axMat3 AxisToward(const axVec3 &dir, const axMat3 &ax) {
	axMat3 rows;
	rows[0] = dir;
	// dir must have unit length. Among three perpendicular unit axes the smallest dot product with
	// it is at most about 0.577, so at least about 0.816 of the chosen axis is left after the
	// subtraction below, enough to normalize.
	rows[1] = ax[SmallestIndex(dir * ax[0], dir * ax[1], dir * ax[2])];
	rows[1] = rows[1] - (rows[1] * dir) * dir;
	rows[1].Normalize();
	// Both factors are unit length and perpendicular, so the product needs no normalizing.
	rows[2] = rows[0].Cross(rows[1]);
	return rows;
}

// The box's own slabs along its axes.
axBounds OwnSlabs(const axBox &box) {
	axBounds b;
	for (int i = 0; i < 3; i++) {
		// The slabs are measured from the world origin, not from the box's centre, so a point can
		// be compared by its plain dot products with the axes.
		const float d = box.center * box.axis[i];
		b[0][i] = d - box.extents[i];
		b[1][i] = d + box.extents[i];
	}
	return b;
}

// The box spanned by bounds measured along the rows.
void FromRowBounds(axBox &box, const axBounds &b, const axMat3 &rows) {
	const axVec3 mid = b.GetCenter();
	// mid holds coordinates along the rows; summing the scaled rows turns it back into a world
	// position. This relies on the rows being perpendicular unit vectors.
	box.center = mid[0] * rows[0] + mid[1] * rows[1] + mid[2] * rows[2];
	box.extents = b[1] - mid;
	box.axis = rows;
}

}

axBounds axBox::AxisProjection(const axMat3 &ax) const {
	axBounds b;
	for (int i = 0; i < 3; i++) {
		const float d1 = center * ax[i];
		// Each half edge adds the size of its shadow on the measured axis, whatever its sign. A
		// box with extents 1, 1, 1 turned 45 degrees about z reaches 0.707 + 0.707 + 0 = 1.414
		// along x.
		const float d2 = std::fabs(extents[0] * (axis[0] * ax[i])) + std::fabs(extents[1] * (axis[1] * ax[i])) +
						 std::fabs(extents[2] * (axis[2] * ax[i]));
		b[0][i] = d1 - d2;
		b[1][i] = d1 + d2;
	}
	return b;
}

// Grows the box by the smaller of two candidates: its own slabs stretched to the point, or a box
// whose first axis is turned toward the point.
bool axBox::AddPoint(const axVec3 &v) {
	if (IsCleared()) {
		center = v;
		extents.Zero();
		axis = axMat3::identity;
		return true;
	}

	axBounds bounds1 = OwnSlabs(*this);
	// A point inside or on a face moves no slab, and the box stays as it was. The centre itself
	// ends here too, so the direction below has a length.
	if (!bounds1.AddPoint(axVec3(v * axis[0], v * axis[1], v * axis[2]))) {
		return false;
	}

	axVec3 dir = v - center;
	dir.Normalize();
	const axMat3 axis2 = AxisToward(dir, axis);
	// The old box is measured along the new axes before the point is added, so this candidate
	// holds both.
	axBounds bounds2 = AxisProjection(axis2);
	bounds2.AddPoint(axVec3(v * axis2[0], v * axis2[1], v * axis2[2]));

	// A tie takes the turned box. A box that is still one point, joined by a second point one unit
	// away on every axis, would have volume 1 along its old axes and about 0 along the line
	// between the two, so it becomes that line.
	if (bounds1.GetVolume() < bounds2.GetVolume()) {
		FromRowBounds(*this, bounds1, axMat3(axis));
	} else {
		FromRowBounds(*this, bounds2, axis2);
	}
	return true;
}

// Tries up to four sets of axes, this box's, the other's, and each of them turned toward the line
// between the centres, and keeps the one that gives the least volume.
bool axBox::AddBox(const axBox &a) {
	if (a.IsCleared()) {
		return false;
	}
	if (IsCleared()) {
		*this = a;
		return true;
	}

	axBounds bounds[4];
	axMat3 ax[4];
	ax[0] = axis;
	bounds[0] = OwnSlabs(*this);
	// If the other box widens none of these slabs, it already lies inside and nothing changes.
	if (!bounds[0].AddBounds(a.AxisProjection(ax[0]))) {
		return false;
	}
	ax[1] = a.axis;
	bounds[1] = OwnSlabs(a);
	// The reverse case: this box lies inside the other, which is then taken over exactly instead
	// of being rebuilt from its slabs.
	if (!bounds[1].AddBounds(AxisProjection(ax[1]))) {
		*this = a;
		return true;
	}

	// Boxes about one centre give no direction to turn toward; only their
	// own axes are candidates then.
	int numCandidates = 2;
	axVec3 dir = a.center - center;
	if (dir.Normalize() != 0.0f) {
		ax[2] = AxisToward(dir, axis);
		ax[3] = AxisToward(dir, a.axis);
		for (int i = 2; i < 4; i++) {
			bounds[i] = AxisProjection(ax[i]);
			bounds[i].AddBounds(a.AxisProjection(ax[i]));
		}
		numCandidates = 4;
	}

	int best = 0;
	float bestVolume = bounds[0].GetVolume();
	for (int i = 1; i < numCandidates; i++) {
		const float volume = bounds[i].GetVolume();
		// The strict comparison lets the earlier candidate win a tie, so this box's own axes are
		// kept unless another set is really smaller.
		if (volume < bestVolume) {
			bestVolume = volume;
			best = i;
		}
	}
	FromRowBounds(*this, bounds[best], ax[best]);
	return true;
}

namespace {

// The plane distance of the centre and the box's reach along the normal.
void PlaneRange(const axBox &box, const axPlane &plane, float &d1, float &d2) {
	const axVec3 normal = plane.Normal();
	d1 = plane.Distance(box.center);
	// With extents 1, 2, 3 and a unit normal along axis[1] only the middle term is left, and the
	// reach is 2.
	d2 = std::fabs(box.extents[0] * (normal * box.axis[0])) + std::fabs(box.extents[1] * (normal * box.axis[1])) +
		 std::fabs(box.extents[2] * (normal * box.axis[2]));
}

}

float axBox::PlaneDistance(const axPlane &plane) const {
	float d1, d2;
	PlaneRange(*this, plane, d1, d2);
	return VolumePlaneDistance(d1, d2);
}

axPlaneSide axBox::PlaneSide(const axPlane &plane, float epsilon) const {
	float d1, d2;
	PlaneRange(*this, plane, d1, d2);
	return VolumePlaneSide(d1, d2, epsilon);
}

// Separating axis test over 15 directions: three axes of each box and their nine cross products.
// One direction with a gap between the projections proves the boxes apart. The comparisons are
// strict, so touching boxes intersect.
bool axBox::IntersectsBox(const axBox &a) const {
	const axVec3 dir = a.center - center;
	float c[3][3];
	float absC[3][3];
	float t[3];

	// The axes of this box.
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			c[i][j] = axis[i] * a.axis[j];
			absC[i][j] = std::fabs(c[i][j]);
		}
		// The centre offset in this box's own frame is kept, with the dot products, for the cross
		// product tests below.
		t[i] = dir * axis[i];
		const float d = a.extents[0] * absC[i][0] + a.extents[1] * absC[i][1] + a.extents[2] * absC[i][2];
		if (extents[i] + d < std::fabs(t[i])) {
			return false;
		}
	}
	// The axes of the other.
	for (int j = 0; j < 3; j++) {
		const float d = extents[0] * absC[0][j] + extents[1] * absC[1][j] + extents[2] * absC[2][j];
		if (d + a.extents[j] < std::fabs(dir * a.axis[j])) {
			return false;
		}
	}
	// Their cross products.
	for (int i = 0; i < 3; i++) {
		const int i1 = (i + 1) % 3;
		const int i2 = (i + 2) % 3;
		for (int j = 0; j < 3; j++) {
			const int j1 = (j + 1) % 3;
			const int j2 = (j + 2) % 3;
			// An edge has no reach along a cross product it is part of, so extents[i] and
			// a.extents[j] drop out and two terms per box remain. For exactly aligned boxes with i
			// equal to j both sides are 0, and the strict comparison reports no gap.
			const float d = extents[i1] * absC[i2][j] + extents[i2] * absC[i1][j] + a.extents[j1] * absC[i][j2] +
							a.extents[j2] * absC[i][j1];
			if (d < std::fabs(t[i2] * c[i1][j] - t[i1] * c[i2][j])) {
				return false;
			}
		}
	}
	return true;
}

bool axBox::LineIntersection(const axVec3 &start, const axVec3 &end) const {
	// The segment is handled as a box with a single half edge: its middle and half its length
	// vector.
	const axVec3 lineDir = (end - start) * 0.5f;
	const axVec3 lineCenter = start + lineDir - center;
	float ld[3];
	float lc[3];
	for (int i = 0; i < 3; i++) {
		ld[i] = std::fabs(lineDir * axis[i]);
		lc[i] = lineCenter * axis[i];
		// With extent 1 and a segment running from 3 to 5 along this axis, the reach is 1 + 1 = 2
		// against a distance of 4, so they are apart.
		if (extents[i] + ld[i] < std::fabs(lc[i])) {
			return false;
		}
	}
	// One world space cross product serves all three remaining tests; its dot product with a box
	// axis has the size of that component in the box's frame.
	const axVec3 cross = lineDir.Cross(lineCenter);
	if (std::fabs(cross * axis[0]) > extents[1] * ld[2] + extents[2] * ld[1]) {
		return false;
	}
	if (std::fabs(cross * axis[1]) > extents[0] * ld[2] + extents[2] * ld[0]) {
		return false;
	}
	if (std::fabs(cross * axis[2]) > extents[0] * ld[1] + extents[1] * ld[0]) {
		return false;
	}
	return true;
}

namespace {

// One slab plane of the ray clip: narrows [scale1, scale2] or fails.
bool BoxPlaneClip(float denom, float numer, float &scale1, float &scale2) {
	// Keeps the fractions s for which denom * s >= numer. A positive denom makes the plane an
	// entry that can raise scale1, a negative one an exit that can lower scale2. Comparing
	// products leaves the division to the case where a limit moves.
	if (denom > 0.0f) {
		if (numer > denom * scale2) {
			return false;
		}
		if (numer > denom * scale1) {
			scale1 = numer / denom;
		}
		return true;
	}
	if (denom < 0.0f) {
		if (numer > denom * scale1) {
			return false;
		}
		if (numer > denom * scale2) {
			scale2 = numer / denom;
		}
		return true;
	}
	// The ray runs parallel to the plane, so the start alone decides: it must lie on the inner
	// side or on the plane.
	return numer <= 0.0f;
}

}

bool axBox::RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale1, float &scale2) const {
	const axVec3 localStart = start - center;
	float ls[3];
	float ld[3];
	for (int i = 0; i < 3; i++) {
		ls[i] = localStart * axis[i];
		ld[i] = dir * axis[i];
	}
	// Clipping starts from the whole line in both directions, so a box behind the start is still a
	// hit, with negative scales. From inside the box scale1 is not above 0 and scale2 is not below
	// it.
	scale1 = -axMath::INFINITY_VALUE;
	scale2 = axMath::INFINITY_VALUE;
	for (int i = 0; i < 3; i++) {
		// With extent 1, a start at -3 and a direction of 1 along the axis, the first call gets
		// numer 2 and sets scale1 to 2, the second gets -4 over -1 and sets scale2 to 4. After a
		// failure the scales hold whatever the clipping had reached.
		if (!BoxPlaneClip(ld[i], -ls[i] - extents[i], scale1, scale2) ||
			!BoxPlaneClip(-ld[i], ls[i] - extents[i], scale1, scale2)) {
			return false;
		}
	}
	return true;
}

// Takes the axes from the spread of the points, then measures the points along them to get centre
// and extents.
void axBox::FromPoints(const axVec3 *points, int numPoints) {
	if (numPoints < 1) {
		Clear();
		return;
	}
	const float inv = 1.0f / static_cast<float>(numPoints);
	axVec3 mean = axVec3::origin;
	for (int i = 0; i < numPoints; i++) {
		mean += points[i];
	}
	mean *= inv;

	float covariance[3][3] = {};
	for (int i = 0; i < numPoints; i++) {
		const axVec3 d = points[i] - mean;
		for (int r = 0; r < 3; r++) {
			// The matrix is symmetric, so only the upper triangle is summed; it is mirrored when
			// copied below.
			for (int c = r; c < 3; c++) {
				covariance[r][c] += d[r] * d[c];
			}
		}
	}
	// The 3 x 3 problem in storage of its own allocation units on the stack.
	alignas(16) float matrixData[12];
	// Three values fill one group of four floats, and the nine of the matrix round up to twelve.
	alignas(16) float vectorData[4];
	axMatX eigenVectors(3, 3, matrixData);
	axVecX eigenValues(3, vectorData);
	for (int r = 0; r < 3; r++) {
		for (int c = r; c < 3; c++) {
			eigenVectors[r][c] = eigenVectors[c][r] = covariance[r][c] * inv;
		}
	}
	// The solver works in place: the matrix goes in as the covariance and comes out holding the
	// eigenvectors.
	if (eigenVectors.Eigen_SolveSymmetric(eigenValues)) {
		eigenVectors.Eigen_SortIncreasing(eigenValues);
		for (int i = 0; i < 3; i++) {
			// Eigenvectors are columns, while the box stores its axes as rows.
			axis[i].Set(eigenVectors[0][i], eigenVectors[1][i], eigenVectors[2][i]);
		}
	} else {
		// World axes still give a box that holds the points, since the extents are measured
		// afterwards along whichever axes were chosen.
		axis = axMat3::identity;
	}

	axBounds b;
	b.Clear();
	for (int i = 0; i < numPoints; i++) {
		b.AddPoint(axVec3(points[i] * axis[0], points[i] * axis[1], points[i] * axis[2]));
	}
	FromRowBounds(*this, b, axMat3(axis));
}

void axBox::ToPoints(axVec3 points[8]) const {
	const axVec3 ax0 = axis[0] * extents[0];
	const axVec3 ax1 = axis[1] * extents[1];
	const axVec3 ax2 = axis[2] * extents[2];
	const axVec3 temp0 = center - ax0;
	const axVec3 temp1 = center + ax0;
	const axVec3 temp2 = ax1 - ax2;
	const axVec3 temp3 = ax1 + ax2;
	// The corners are numbered as in axBounds::ToPoints, 0 to 3 on the negative side of the third
	// axis and 4 to 7 on the positive. The silhouette table depends on this order.
	points[0] = temp0 - temp3;
	points[1] = temp1 - temp3;
	points[2] = temp1 + temp2;
	points[3] = temp0 + temp2;
	points[4] = temp0 - temp2;
	points[5] = temp1 - temp2;
	points[6] = temp1 + temp3;
	points[7] = temp0 + temp3;
}

namespace {

int CopySilhouette(int mask, const axVec3 corners[8], axVec3 silPoints[6]) {
	// The mask must lie in 0 to 63. A row with count 0, such as mask 0 for an eye inside the box,
	// leaves silPoints untouched.
	const int32_t *row = boxSilhouette[mask];
	for (int i = 0; i < row[0]; i++) {
		silPoints[i] = corners[row[i + 1]];
	}
	return row[0];
}

}

int axBox::SilhouetteCorners(const axVec3 &eye, axVec3 silPoints[6]) const {
	axVec3 corners[8];
	ToPoints(corners);
	// A face turns to the eye when the eye lies on its outer side; the sign
	// bits decide, so -0 counts as negative.
	const axVec3 dir1 = corners[0] - eye;
	// Corner 0 lies on all three negative faces and corner 6 on all three positive ones, so two
	// vectors settle six faces. For unit extents and an eye 5 units out along the first axis, the
	// products there are -6 and -4, giving mask 2 and the face 5, 6, 2, 1.
	const axVec3 dir2 = corners[6] - eye;
	int mask = 0;
	for (int i = 0; i < 3; i++) {
		mask |= (axMath::FloatSignBitSet(dir1 * axis[i]) ? 0 : 1) << (2 * i);
		mask |= (axMath::FloatSignBitSet(dir2 * axis[i]) ? 1 : 0) << (2 * i + 1);
	}
	return CopySilhouette(mask, corners, silPoints);
}

int axBox::ParallelSilhouetteCorners(const axVec3 &dir, axVec3 silPoints[6]) const {
	axVec3 corners[8];
	ToPoints(corners);
	int mask = 0;
	for (int i = 0; i < 3; i++) {
		// dir points away from the viewer, so looking along the positive axis shows the negative
		// face: axis[0] itself gives mask 1 and corners 7, 4, 0, 3. A face seen edge-on sets no
		// bit, and a zero dir yields no corners.
		const float s = dir * axis[i];
		if (s > 0.0f) {
			mask |= 1 << (2 * i);
		} else if (s < 0.0f) {
			mask |= 1 << (2 * i + 1);
		}
	}
	return CopySilhouette(mask, corners, silPoints);
}
