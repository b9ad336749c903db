// The patch's tessellation: expanding the control grid, sampling it at
// fixed or error-driven subdivisions, straight rows dropped, normals, indexes.
#include "lib/geometry/Surface_Patch.h"

#include <algorithm>
#include <cstdint>

#include "framework/Common.h"

namespace {

// Greatest distance from the plane, on either side, at which ComputeNormals still treats a vertex
// as part of a flat patch.
const float PLANAR_EPSILON = 0.1f;
// Squared distance: opposite edges that stay within one unit of each other count as a closed seam
// in ComputeNormals.
const float WRAP_DISTANCE_SQR = 1.0f;
const float STRAIGHT_DISTANCE = 0.2f;

// A new vertex: tangents and colour zero.
axDrawVert BlankVert() {
	axDrawVert v;
	v.xyz.Zero();
	v.st.Zero();
	v.normal.Zero();
	v.tangents[0].Zero();
	v.tangents[1].Zero();
	v.color[0] = v.color[1] = v.color[2] = v.color[3] = 0;
	return v;
}

}

// Vertices below n keep their index and contents, which Expand and GrowExpanded need because they
// move the grid in place afterwards.
void axSurface_Patch::SetNumVerts(int n) {
	if (n > verts.NumAllocated()) {
		verts.Resize(n);
	}
	while (verts.Num() < n) {
		verts.Append(BlankVert());
	}
	while (verts.Num() > n) {
		verts.RemoveIndex(verts.Num() - 1);
	}
}

// The default constructor leaves both maxima at 0, so such a patch refuses every size.
void axSurface_Patch::SetSize(int patchWidth, int patchHeight) {
	if (patchWidth < 1 || patchWidth > maxWidth) {
		axLib::common->FatalError("axSurface_Patch::SetSize: invalid patchWidth");
	}
	if (patchHeight < 1 || patchHeight > maxHeight) {
		axLib::common->FatalError("axSurface_Patch::SetSize: invalid patchHeight");
	}
	width = patchWidth;
	height = patchHeight;
	SetNumVerts(width * height);
}

// Changes the stride from width to maxWidth. With width 3 and maxWidth 5, vertex (2, 1) moves from
// index 5 to index 7. Slots past width in a row hold leftovers and are not part of the grid.
void axSurface_Patch::Expand() {
	if (expanded) {
		axLib::common->FatalError("axSurface_Patch::Expand: patch alread expanded");
	}
	expanded = true;
	SetNumVerts(maxWidth * maxHeight);
	if (width != maxWidth) {
		// From the end, so that nothing is overwritten before it moves.
		for (int j = height - 1; j >= 0; j--) {
			for (int i = width - 1; i >= 0; i--) {
				verts[j * maxWidth + i] = verts[j * width + i];
			}
		}
	}
}

void axSurface_Patch::Collapse() {
	if (!expanded) {
		axLib::common->FatalError("axSurface_Patch::Collapse: patch not expanded");
	}
	expanded = false;
	if (width != maxWidth) {
		// Ascending order is safe for the overlap here: a target never lies above its source, as
		// when (0, 1) moves from 5 back to 3. The list is cut only after the rows are packed.
		for (int j = 0; j < height; j++) {
			for (int i = 0; i < width; i++) {
				verts[j * width + i] = verts[j * maxWidth + i];
			}
		}
	}
	SetNumVerts(width * height);
}

// Expects an expanded grid. The move reads with the old stride, so the maxima change last.
// References taken from At before the call must not be used after it, since both the storage and
// the stride may change.
void axSurface_Patch::GrowExpanded(int newHeight, int newWidth) {
	// A smaller dimension would move rows over each other.
	newHeight = std::max(newHeight, maxHeight);
	newWidth = std::max(newWidth, maxWidth);
	if (newHeight == maxHeight && newWidth == maxWidth) {
		return;
	}
	if (newHeight * newWidth > maxHeight * maxWidth) {
		SetNumVerts(newHeight * newWidth);
	}
	for (int j = maxHeight - 1; j >= 0; j--) {
		for (int i = maxWidth - 1; i >= 0; i--) {
			verts[j * newWidth + i] = verts[j * maxWidth + i];
		}
	}
	maxHeight = newHeight;
	maxWidth = newWidth;
}

namespace {

// The quadratic Bezier of c0, c1, c2 at t, in the evaluation order of the
// patch code.
template <class T> T Quadratic(const T &c0, const T &c1, const T &c2, float t) {
	// At t = 0 this is c0 and at t = 1 it is c2. With values 0, 1, 0 and t = 0.5 it gives (2 - 2 *
	// 0.5) * 0.5 = 0.5.
	return c0 + ((c1 - c0) * 2.0f + (c0 - c1 * 2.0f + c2) * t) * t;
}

}

axDrawVert axSurface_Patch::SamplePatchPoint(const axDrawVert ctrl[3][3], float u, float v) {
	// Along the columns for each row offset, then along the rows.
	axVec3 xyz[3], normal[3];
	axVec2 st[3];
	for (int b = 0; b < 3; b++) {
		xyz[b] = Quadratic(ctrl[0][b].xyz, ctrl[1][b].xyz, ctrl[2][b].xyz, u);
		st[b] = Quadratic(ctrl[0][b].st, ctrl[1][b].st, ctrl[2][b].st, u);
		normal[b] = Quadratic(ctrl[0][b].normal, ctrl[1][b].normal, ctrl[2][b].normal, u);
	}
	axDrawVert out = BlankVert();
	out.xyz = Quadratic(xyz[0], xyz[1], xyz[2], v);
	out.st = Quadratic(st[0], st[1], st[2], v);
	// Blending unit normals does not give a unit normal; callers that need one normalise
	// afterwards.
	out.normal = Quadratic(normal[0], normal[1], normal[2], v);
	return out;
}

void axSurface_Patch::SamplePatch(const axDrawVert ctrl[3][3], int baseCol, int baseRow, int outWidth, int horzSub,
								  int vertSub, axDrawVert *outVerts) {
	if (horzSub < 0 || vertSub < 0) {
		return;
	}
	const float du = horzSub > 0 ? 1.0f / static_cast<float>(horzSub) : 0.0f;
	const float dv = vertSub > 0 ? 1.0f / static_cast<float>(vertSub) : 0.0f;
	// Both ends are included, so adjoining blocks write their shared border twice, from the same
	// control vertices. A count of 0 leaves the single sample at parameter 0.
	for (int i = 0; i <= horzSub; i++) {
		for (int j = 0; j <= vertSub; j++) {
			outVerts[(baseRow + j) * outWidth + baseCol + i] =
				SamplePatchPoint(ctrl, du * static_cast<float>(i), dv * static_cast<float>(j));
		}
	}
}

axDrawVert axSurface_Patch::MidpointVert(const axDrawVert &a, const axDrawVert &b) {
	axDrawVert out = BlankVert();
	out.xyz = (a.xyz + b.xyz) * 0.5f;
	out.st = (a.st + b.st) * 0.5f;
	out.normal = (a.normal + b.normal) * 0.5f;
	return out;
}

axVec3 axSurface_Patch::ProjectPointOntoLine(const axVec3 &point, const axVec3 &start, const axVec3 &end) {
	axVec3 dir = end - start;
	dir.Normalize();
	// The product of two vectors is their dot product, here the distance along the line from
	// start.
	return start + dir * ((point - start) * dir);
}

namespace {

// Columns (or rows) of a fixed tessellation of a control grid this wide, in
// 64 bits so that no count from a file overflows it.
int64_t ExplicitSize(int controlSize, int subdivisions) {
	// Each block adds its subdivisions and one closing column ends the grid: 5 control columns at
	// 4 subdivisions give 4 * 2 + 1 = 9.
	return static_cast<int64_t>(std::max(subdivisions, 0)) * ((controlSize - 1) / 2) + 1;
}

}

// A grid 3 columns wide has one block and so accepts up to 256 horizontal subdivisions, which
// makes 257 columns.
bool axSurface_Patch::ExplicitSubdivisionsFit(int horzSubdivisions, int vertSubdivisions) const {
	return ExplicitSize(width, horzSubdivisions) <= std::max(width, MAX_DIMENSION) &&
		   ExplicitSize(height, vertSubdivisions) <= std::max(height, MAX_DIMENSION);
}

void axSurface_Patch::SubdivideExplicit(int horzSubdivisions, int vertSubdivisions, bool genNormals,
										bool removeLinear) {
	// Must come before the sizes below, which are computed in plain int.
	if (!ExplicitSubdivisionsFit(horzSubdivisions, vertSubdivisions)) {
		axLib::common->FatalError("axSurface_Patch::SubdivideExplicit: %d x %d subdivisions of a %d x %d patch",
								  horzSubdivisions, vertSubdivisions, width, height);
	}
	const int horz = std::max(horzSubdivisions, 0);
	const int vert = std::max(vertSubdivisions, 0);
	const int outWidth = horz * ((width - 1) / 2) + 1;
	const int outHeight = vert * ((height - 1) / 2) + 1;
	// Normals are found on the control grid and blended by the sampling like positions, which is
	// why they are normalised again at the end.
	if (genNormals) {
		ComputeNormals();
	}
	// The samples replace the control grid, which is small: copy it aside.
	const axList<axDrawVert> control = verts;
	// The copy keeps the layout the grid had on entry, so its stride depends on whether the patch
	// was expanded.
	const int controlWidth = expanded ? maxWidth : width;
	verts.Clear();
	SetNumVerts(outWidth * outHeight);
	for (int i = 0; i + 2 < width; i += 2) {
		for (int j = 0; j + 2 < height; j += 2) {
			axDrawVert ctrl[3][3];
			for (int a = 0; a < 3; a++) {
				for (int b = 0; b < 3; b++) {
					// The grid is stored row by row, while ctrl is indexed by column first.
					ctrl[a][b] = control[(j + b) * controlWidth + i + a];
				}
			}
			SamplePatch(ctrl, (i / 2) * horz, (j / 2) * vert, outWidth, horz, vert, &verts[0]);
		}
	}
	width = maxWidth = outWidth;
	height = maxHeight = outHeight;
	expanded = false;
	if (removeLinear) {
		// The maxima equal the size here, so nothing moves. Expanding fixes the stride at
		// maxWidth, because removing columns lowers width and would otherwise change the
		// addressing midway.
		Expand();
		RemoveStraightRowsAndColumns();
		Collapse();
	}
	if (genNormals) {
		NormalizeNormals();
	}
	BuildIndexes();
}

// Works on control points, not on curve points: a split replaces three of them by the five that
// describe the same curve in two halves. Count refers to the member itself, so width or height
// grows as the loop runs.
void axSurface_Patch::HalveSpans(bool columns, float maxErrorSqr, float maxLength) {
	// Spans run across columns (along a row) or across rows; k counts along
	// the span, l across it.
	int &count = columns ? width : height;
	const int across = columns ? height : width;
	auto at = [&](int k, int l) -> axDrawVert & { return columns ? At(k, l) : At(l, k); };
	const float maxLengthSqr = maxLength * maxLength;
	auto needsSplit = [&](const axVec3 &p0, const axVec3 &p1, const axVec3 &p2) {
		if (maxLength > 0.0f && ((p1 - p0).LengthSqr() > maxLengthSqr || (p2 - p1).LengthSqr() > maxLengthSqr)) {
			return true;
		}
		// Compares the middle control point with the curve at its midpoint. For heights 0, 4, 0
		// the curve reaches 2, so the error is 2; after one split the heights are 0, 2, 2, 2, 0
		// and each half has an error of 0.5.
		return (p1 - (p0 + p1 * 2.0f + p2) * 0.25f).LengthSqr() > maxErrorSqr;
	};

	for (int k = 0; k + 2 < count;) {
		bool split = false;
		// One failing line splits the span on all lines, since the grid has to stay rectangular.
		for (int l = 0; l < across && !split; l++) {
			split = needsSplit(at(k, l).xyz, at(k + 1, l).xyz, at(k + 2, l).xyz);
		}
		// After a split k stays put, so the first half is tested again before the second. At the
		// size limit a failing span is passed over unsplit.
		if (!split || count + 2 > MAX_DIMENSION) {
			k += 2;
			continue;
		}
		// Room must exist before the shift below, or new columns would run into the next row and
		// new rows past the end of the list.
		if (columns && width + 2 >= maxWidth) {
			GrowExpanded(maxHeight, maxWidth + 4);
		} else if (!columns && height + 2 >= maxHeight) {
			GrowExpanded(maxHeight + 4, maxWidth);
		}
		// Two new vertices on both halves of the span, the old middle between them.
		count += 2;
		for (int l = 0; l < across; l++) {
			// Opens a gap of two, from the end so that nothing is lost; the old end of the span
			// moves from k + 2 to k + 4.
			for (int m = count - 1; m >= k + 4; m--) {
				at(m, l) = at(m - 2, l);
			}
			// Copies, because slot k + 1 is overwritten while its old value is still needed for
			// the second half.
			const axDrawVert p0 = at(k, l);
			const axDrawVert p1 = at(k + 1, l);
			const axDrawVert p2 = at(k + 4, l);
			at(k + 1, l) = MidpointVert(p0, p1);
			at(k + 3, l) = MidpointVert(p1, p2);
			at(k + 2, l) = MidpointVert(at(k + 1, l), at(k + 3, l));
		}
	}
}

void axSurface_Patch::Subdivide(float maxHorizontalError, float maxVerticalError, float maxLength, bool genNormals) {
	// Done before Expand because the flat test in ComputeNormals runs over the whole vertex list,
	// which would then include the unused slots.
	if (genNormals) {
		ComputeNormals();
	}
	Expand();
	HalveSpans(true, maxHorizontalError * maxHorizontalError, maxLength);
	HalveSpans(false, maxVerticalError * maxVerticalError, maxLength);
	// Has to precede the removal, which breaks the pattern of control points at odd positions that
	// this step relies on.
	MoveOntoCurve();
	RemoveStraightRowsAndColumns();
	Collapse();
	if (genNormals) {
		NormalizeNormals();
	}
	BuildIndexes();
}

// Replaces each odd vertex, still a control point, by the curve's value at the middle of its span:
// 4 between two zeros becomes 2. The second pass works on the results of the first, which together
// evaluate the surface in both directions.
void axSurface_Patch::MoveOntoCurve() {
	auto onCurve = [](axDrawVert &mid, const axDrawVert &a, const axDrawVert &b) {
		mid.xyz = (a.xyz + mid.xyz * 2.0f + b.xyz) * 0.25f;
		mid.st = (a.st + mid.st * 2.0f + b.st) * 0.25f;
		mid.normal = (a.normal + mid.normal * 2.0f + b.normal) * 0.25f;
	};
	for (int i = 0; i < width; i++) {
		for (int j = 1; j + 1 < height; j += 2) {
			onCurve(At(i, j), At(i, j - 1), At(i, j + 1));
		}
	}
	for (int j = 0; j < height; j++) {
		for (int i = 1; i + 1 < width; i += 2) {
			onCurve(At(i, j), At(i - 1, j), At(i + 1, j));
		}
	}
}

void axSurface_Patch::RemoveStraight(bool columns) {
	int &count = columns ? width : height;
	const int across = columns ? height : width;
	auto at = [&](int k, int l) -> axDrawVert & { return columns ? At(k, l) : At(l, k); };
	const float limit = STRAIGHT_DISTANCE * STRAIGHT_DISTANCE;
	// The first and last lines are never candidates, so the patch keeps its border. After a
	// removal k stays, as the next line has moved into its place.
	for (int k = 1; k < count - 1;) {
		float maxDistSqr = 0.0f;
		for (int l = 0; l < across; l++) {
			const axVec3 &p = at(k, l).xyz;
			maxDistSqr = std::max(maxDistSqr, (p - ProjectPointOntoLine(p, at(k - 1, l).xyz, at(k + 1, l).xyz)).LengthSqr());
		}
		// A single vertex too far from its line keeps the whole column or row.
		if (maxDistSqr >= limit) {
			k++;
			continue;
		}
		for (int l = 0; l < across; l++) {
			for (int m = k; m + 1 < count; m++) {
				at(m, l) = at(m + 1, l);
			}
		}
		count--;
	}
}

void axSurface_Patch::RemoveStraightRowsAndColumns() {
	RemoveStraight(true);
	RemoveStraight(false);
}

void axSurface_Patch::ComputeNormals() {
	if (width < 1 || height < 1) {
		return;
	}
	const axVec3 &origin = At(0, 0).xyz;
	const axVec3 rowEnd = At(width - 1, 0).xyz - origin;
	const axVec3 last = At(width - 1, height - 1).xyz - origin;
	const axVec3 columnEnd = At(0, height - 1).xyz - origin;

	// A flat patch takes its plane's normal everywhere.
	axVec3 planeNormal = rowEnd.Cross(last);
	// Corners that coincide or lie in line span no plane, so other pairs are tried. If all fail,
	// the per-vertex method below takes over.
	if (planeNormal.Length() == 0.0f) {
		planeNormal = rowEnd.Cross(columnEnd);
		if (planeNormal.Length() == 0.0f) {
			planeNormal = last.Cross(columnEnd);
		}
	}
	if (planeNormal.Normalize() != 0.0f) {
		bool flat = true;
		for (int i = 0; i < verts.Num() && flat; i++) {
			flat = std::fabs(planeNormal * (verts[i].xyz - origin)) <= PLANAR_EPSILON;
		}
		if (flat) {
			for (int i = 0; i < verts.Num(); i++) {
				verts[i].normal = planeNormal;
			}
			return;
		}
	}

	bool wrapWidth = true;
	for (int j = 0; j < height && wrapWidth; j++) {
		wrapWidth = (At(0, j).xyz - At(width - 1, j).xyz).LengthSqr() <= WRAP_DISTANCE_SQR;
	}
	bool wrapHeight = true;
	for (int i = 0; i < width && wrapHeight; i++) {
		wrapHeight = (At(i, 0).xyz - At(i, height - 1).xyz).LengthSqr() <= WRAP_DISTANCE_SQR;
	}

	// The directions run around the vertex in order, so that each one and the next bound a sector.
	static const int neighbours[8][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 },
										  { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 } };
	// Only positions are read, so each normal can be stored as it is found.
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const axVec3 &base = At(x, y).xyz;
			axVec3 around[8];
			bool good[8];
			for (int k = 0; k < 8; k++) {
				good[k] = false;
				// Steps further out when a neighbour coincides with the vertex, as where an edge
				// is drawn together to a point.
				for (int dist = 1; dist <= 3; dist++) {
					int column = x + dist * neighbours[k][0];
					int row = y + dist * neighbours[k][1];
					// The first and last columns are the same seam, so stepping over it skips the
					// duplicate: with width 5, column -1 becomes 3 and column 5 becomes 1.
					if (wrapWidth) {
						if (column < 0) {
							column += width - 1;
						} else if (column >= width) {
							column += 1 - width;
						}
					}
					if (wrapHeight) {
						if (row < 0) {
							row += height - 1;
						} else if (row >= height) {
							row += 1 - height;
						}
					}
					if (column < 0 || column >= width || row < 0 || row >= height) {
						break;
					}
					around[k] = At(column, row).xyz - base;
					if (around[k].Normalize() != 0.0f) {
						good[k] = true;
						break;
					}
				}
			}
			axVec3 sum = axVec3::origin;
			for (int k = 0; k < 8; k++) {
				const int k1 = (k + 1) % 8;
				if (!good[k] || !good[k1]) {
					continue;
				}
				axVec3 c = around[k1].Cross(around[k]);
				// Each sector adds a unit vector, so large and small sectors weigh the same;
				// directions in line add nothing.
				if (c.Normalize() != 0.0f) {
					sum += c;
				}
			}
			sum.Normalize();
			At(x, y).normal = sum;
		}
	}
}

void axSurface_Patch::NormalizeNormals() {
	for (int i = 0; i < verts.Num(); i++) {
		verts[i].normal.Normalize();
	}
}

// Uses width as the stride, so the grid must be collapsed. With width 3 the first quad gives 0, 4,
// 1 and 0, 3, 4, which wind clockwise seen from the side that the computed normals face. A grid
// one vertex wide or high gives no triangles.
void axSurface_Patch::BuildIndexes() {
	indexes.SetNum(std::max(width - 1, 0) * std::max(height - 1, 0) * 6);
	int n = 0;
	for (int i = 0; i + 1 < width; i++) {
		for (int j = 0; j + 1 < height; j++) {
			const int c = j * width + i;
			const int tri[6] = { c, c + width + 1, c + 1, c, c + width, c + width + 1 };
			for (const int index : tri) {
				indexes[n++] = index;
			}
		}
	}
	BuildEdgeIndexes();
}
