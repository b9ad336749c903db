// axSurface_Patch, the biquadratic patch of map files.
#ifndef VORN3_LIB_GEOMETRY_SURFACE_PATCH_H
#define VORN3_LIB_GEOMETRY_SURFACE_PATCH_H

#include "lib/geometry/Surface.h"

// A curved patch: a grid of control vertices in which every 3 x 3 block
// (blocks share their border rows and columns) is a biquadratic Bezier
// patch, tessellated into the surface's triangles. Vertex (column i, row j)
// is verts[j * stride + i], the stride being maxWidth while expanded and
// width while collapsed.
class axSurface_Patch : public axSurface {
public:
	// The largest grid the owner will set; the tessellations grow it.
	static constexpr int MAX_DIMENSION = 257;

	axSurface_Patch() : width(0), height(0), maxWidth(0), maxHeight(0), expanded(false) {}
	axSurface_Patch(int maxPatchWidth, int maxPatchHeight)
		: width(0), height(0), maxWidth(maxPatchWidth), maxHeight(maxPatchHeight), expanded(false) {}

	int GetWidth() const { return width; }
	int GetHeight() const { return height; }
	int GetMaxWidth() const { return maxWidth; }
	int GetMaxHeight() const { return maxHeight; }
	bool IsExpanded() const { return expanded; }

	// A collapsed grid of patchWidth x patchHeight; sizes outside 1 to the
	// maximum are fatal.
	void SetSize(int patchWidth, int patchHeight);
	void Expand();
	void Collapse();
	// Never shrinks either dimension.
	void GrowExpanded(int newHeight, int newWidth);

	// Whether the fixed tessellation with these counts stays within
	// MAX_DIMENSION columns and rows, or within the control grid's own where
	// that is larger; counts from a file are checked with it first.
	bool ExplicitSubdivisionsFit(int horzSubdivisions, int vertSubdivisions) const;
	// Fixed tessellation: every block into horzSubdivisions x
	// vertSubdivisions quads (0 samples each block once at its start);
	// counts that do not fit are fatal.
	void SubdivideExplicit(int horzSubdivisions, int vertSubdivisions, bool genNormals, bool removeLinear = false);
	// Halves spans until their midpoints lie within the errors of the curve
	// and no edge is longer than maxLength (0: no limit); the grid stops
	// growing at MAX_DIMENSION columns or rows, so a zero error terminates.
	void Subdivide(float maxHorizontalError, float maxVerticalError, float maxLength, bool genNormals = false);

	void ComputeNormals();
	void BuildIndexes();
	void MoveOntoCurve();
	void RemoveStraightRowsAndColumns();

	// ctrl[column][row] of one block at (u, v) in [0, 1]: position,
	// texture coordinates and normal; tangents and colour zero.
	static axDrawVert SamplePatchPoint(const axDrawVert ctrl[3][3], float u, float v);
	static void SamplePatch(const axDrawVert ctrl[3][3], int baseCol, int baseRow, int outWidth, int horzSub,
							int vertSub, axDrawVert *outVerts);
	// The average of position, texture coordinates and normal.
	static axDrawVert MidpointVert(const axDrawVert &a, const axDrawVert &b);
	static axVec3 ProjectPointOntoLine(const axVec3 &point, const axVec3 &start, const axVec3 &end);

protected:
	int width;
	int height;
	int maxWidth;
	int maxHeight;
	bool expanded;

	axDrawVert &At(int column, int row) { return verts[row * (expanded ? maxWidth : width) + column]; }
	const axDrawVert &At(int column, int row) const { return verts[row * (expanded ? maxWidth : width) + column]; }
	// Halves the spans of three columns (or rows) of the expanded grid until
	// each passes the error and the length limit.
	void HalveSpans(bool columns, float maxErrorSqr, float maxLength);
	// Removes the columns (or rows) that lie within 0.2 of the line between
	// their neighbours.
	void RemoveStraight(bool columns);
	void NormalizeNormals();
	// Sets the vertex count, growing the storage to exactly that when it is
	// too small and keeping it otherwise.
	void SetNumVerts(int n);
};

#endif
