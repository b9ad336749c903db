// axTraceModel's shapes: boxes, octahedrons, dodecahedrons, cylinders,
// cones, bones and polygons, with their topology, moves and turns.
#include "lib/geometry/TraceModel.h"

#include <cstring>
#include <initializer_list>

#include "framework/Common.h"
#include "lib/geometry/Winding.h"

namespace {

// 1 / (1 - 0.7): a sharp edge's normal reaches out to the faces' planes.
const float SHARP_EDGE_DOT = -0.7f;
const float SHARP_EDGE_SCALE = 3.3333333f;

// Refills the list from slot 0, so calling it again on a used face replaces the old loop. There is
// no range check: a list must fit MAX_TRM_POLYEDGES (16), and the longest one passed here has five
// numbers.
void SetPolyEdges(axTraceModelPoly &poly, std::initializer_list<int> edges) {
	poly.numEdges = 0;
	for (const int e : edges) {
		poly.edges[poly.numEdges++] = e;
	}
}

// A cube centred on the origin: size 2 gives -1 to 1 on each axis.
axBounds CubeBounds(float size) {
	const float half = size * 0.5f;
	return axBounds(axVec3(-half, -half, -half), axVec3(half, half, half));
}

}

// Zeroing the whole object also covers the unused array slots and the serial. The cast to void
// pointer tells compilers that clearing a class with its own constructors this way is intended.
axTraceModel::axTraceModel() {
	std::memset(static_cast<void *>(this), 0, sizeof(*this));
	type = TRM_INVALID;
}

// The serial must be set after the delegated copy, because copying a serial member yields 0.
axTraceModel::axTraceModel(const axTraceModel &trm, uint64_t newSerial) : axTraceModel(trm) {
	serial.Set(newSerial);
}

// Counted from 1 and never reset: 64 bits outlast any run.
axSealedTraceModel::axSealedTraceModel(const axTraceModel &trm) : trm(trm, [] {
	static uint64_t serials = 0;
	// Incrementing before returning makes the first serial 1, which leaves 0 to mean an unsealed
	// model.
	return ++serials;
}()) {}

// Takes the plane through the first three corners of the loop, so the face needs at least two
// edges set and those corners must not lie on one line. A loop that runs counter-clockwise seen
// from outside gives an outward normal: corners (0,0,1), (1,0,0), (0,1,0) give the cross product
// (1,1,1).
void axTraceModel::PolygonPlaneFromVertices(axTraceModelPoly &poly) const {
	const axVec3 &p = EdgeStart(poly.edges[0]);
	const axVec3 &q = EdgeEnd(poly.edges[0]);
	const axVec3 &r = EdgeEnd(poly.edges[1]);
	poly.normal = (q - p).Cross(r - p);
	poly.normal.Normalize();
	poly.dist = poly.normal * p;
}

// The loop is closed, so taking the start of each edge visits every corner once.
void axTraceModel::PolygonBoundsFromVertices(axTraceModelPoly &poly) const {
	poly.bounds.Clear();
	for (int i = 0; i < poly.numEdges; i++) {
		poly.bounds.AddPoint(EdgeStart(poly.edges[i]));
	}
}

// Sets the counts and the edge table; the caller still has to fill the face loops and the
// vertices.
void axTraceModel::InitTopology(axTraceModelType newType, int vertCount, const int (*edgeVerts)[2], int edgeCount,
								int polyCount) {
	type = newType;
	numVerts = vertCount;
	numEdges = edgeCount;
	numPolys = polyCount;
	isConvex = true;
	for (int i = 0; i < edgeCount; i++) {
		// Table row i becomes edge i + 1. Number 0 stays free because a face marks a reversed edge
		// by its sign, and 0 has none.
		SetEdge(i + 1, edgeVerts[i][0], edgeVerts[i][1]);
	}
}

// Needs the vertices, edges and face loops in place. The edge normals come last since they are
// blended from the face normals computed in the loop. The bounds are stored as given, not measured
// from the vertices.
void axTraceModel::FacesFromVertices(const axBounds &shapeBounds) {
	for (int i = 0; i < numPolys; i++) {
		PolygonPlaneFromVertices(polys[i]);
		PolygonBoundsFromVertices(polys[i]);
	}
	bounds = shapeBounds;
	ComputeEdgeNormals();
}

// Places the ring on the ellipse that fits the bounds in x and y, counter-clockwise seen from
// above. With n = 4 and bounds of -1 to 1 the corners are (1,0), (0,1), (-1,0) and (0,-1) at z =
// -1.
void axTraceModel::BaseRing(const axBounds &shapeBounds, int n) {
	const axVec3 c = shapeBounds.GetCenter();
	const axVec3 h = shapeBounds[1] - c;
	const float step = axMath::TWO_PI * (1.0f / static_cast<float>(n));
	for (int i = 0; i < n; i++) {
		const float angle = static_cast<float>(i) * step;
		// Corner 0 uses exact values, so it lies at c.x + h.x and c.y whatever rounding the sine
		// and cosine carry.
		const float cosine = i == 0 ? 1.0f : axMath::Cos(angle);
		const float sine = i == 0 ? 0.0f : axMath::Sin(angle);
		verts[i].Set(c.x + cosine * h.x, c.y + sine * h.y, c.z - h.z);
	}
}

// Edges 1 to 4 run round the bottom, 5 to 8 round the top and 9 to 12 upwards. Each edge is used
// by two faces, once forwards and once backwards; a change to one loop must keep that pairing.
// Face 0 lists -4, -3, -2, -1 and so visits corners 0, 3, 2, 1, which is counter-clockwise seen
// from below.
void axTraceModel::InitBox() {
	static const int edgeVerts[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
								   { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
	InitTopology(TRM_BOX, 8, edgeVerts, 12, 6);
	SetPolyEdges(polys[0], { -4, -3, -2, -1 });
	SetPolyEdges(polys[1], { 5, 6, 7, 8 });
	SetPolyEdges(polys[2], { 1, 10, -5, -9 });
	SetPolyEdges(polys[3], { 2, 11, -6, -10 });
	SetPolyEdges(polys[4], { 3, 12, -7, -11 });
	SetPolyEdges(polys[5], { 4, 9, -8, -12 });
	polys[0].normal.Set(0, 0, -1);
	polys[1].normal.Set(0, 0, 1);
	polys[2].normal.Set(0, -1, 0);
	polys[3].normal.Set(1, 0, 0);
	polys[4].normal.Set(0, 1, 0);
	polys[5].normal.Set(-1, 0, 0);
	// The vertices are not set yet, which does no harm: neighbouring box faces are at right
	// angles, so the dot product is 0 and the branch that reads vertices is not taken. The edge
	// between bottom and -y gets (0,-1,-1).
	ComputeEdgeNormals();
}

void axTraceModel::SetupBox(const axBounds &boxBounds) {
	// Always: a box that was rotated carries turned face and edge normals.
	InitBox();
	offset = boxBounds.GetCenter();
	const axVec3 &mins = boxBounds[0];
	const axVec3 &maxs = boxBounds[1];
	// The face tables rely on this corner order: 0 to 3 round the bottom from (min x, min y) by
	// way of (max x, min y), and 4 to 7 above them.
	boxBounds.ToPoints(verts);
	// A plane's distance is its normal times a point on it, so faces that look down an axis take
	// the negated minimum. A box from z = 2 to z = 10 gets -2 for the bottom and 10 for the top.
	polys[0].dist = -mins.z;
	polys[1].dist = maxs.z;
	polys[2].dist = -mins.y;
	polys[3].dist = maxs.x;
	polys[4].dist = maxs.y;
	polys[5].dist = -mins.x;
	// Each face's bounds are the box flattened onto it.
	for (int i = 0; i < 6; i++) {
		polys[i].bounds = boxBounds;
	}
	polys[0].bounds[1].z = mins.z;
	polys[1].bounds[0].z = maxs.z;
	polys[2].bounds[1].y = mins.y;
	polys[3].bounds[0].x = maxs.x;
	polys[4].bounds[0].y = maxs.y;
	polys[5].bounds[1].x = mins.x;
	bounds = boxBounds;
}

void axTraceModel::SetupBox(float size) {
	SetupBox(CubeBounds(size));
}

// Vertices 0 and 1 are the +x and -x tips, 2 and 3 those of y, 4 and 5 those of z. Faces 0 to 3
// meet at the top tip, faces 4 to 7 at the bottom one.
void axTraceModel::InitOctahedron() {
	static const int edgeVerts[12][2] = { { 4, 0 }, { 0, 2 }, { 2, 4 }, { 2, 1 }, { 1, 4 }, { 1, 3 },
								   { 3, 4 }, { 3, 0 }, { 5, 2 }, { 0, 5 }, { 5, 1 }, { 5, 3 } };
	InitTopology(TRM_OCTAHEDRON, 6, edgeVerts, 12, 8);
	SetPolyEdges(polys[0], { 1, 2, 3 });
	SetPolyEdges(polys[1], { -3, 4, 5 });
	SetPolyEdges(polys[2], { -5, 6, 7 });
	SetPolyEdges(polys[3], { -7, 8, -1 });
	SetPolyEdges(polys[4], { 9, -2, 10 });
	SetPolyEdges(polys[5], { 11, -4, -9 });
	SetPolyEdges(polys[6], { 12, -6, -11 });
	SetPolyEdges(polys[7], { -10, -8, -12 });
}

void axTraceModel::SetupOctahedron(const axBounds &octBounds) {
	// The tables can be kept when the shape is already an octahedron: moving or turning it leaves
	// them alone, and the planes and edge normals are recomputed below in any case.
	if (type != TRM_OCTAHEDRON) {
		InitOctahedron();
	}
	const axVec3 c = octBounds.GetCenter();
	const axVec3 &maxs = octBounds[1];
	offset = c;
	verts[0].Set(maxs.x, c.y, c.z);
	// Mirrors the maximum across the centre: centre 5 and maximum 8 give 2.
	verts[1].Set(2.0f * c.x - maxs.x, c.y, c.z);
	verts[2].Set(c.x, maxs.y, c.z);
	verts[3].Set(c.x, 2.0f * c.y - maxs.y, c.z);
	verts[4].Set(c.x, c.y, maxs.z);
	verts[5].Set(c.x, c.y, 2.0f * c.z - maxs.z);
	FacesFromVertices(octBounds);
}

void axTraceModel::SetupOctahedron(float size) {
	SetupOctahedron(CubeBounds(size));
}

// Vertices 0 to 7 are the corners of a box, 8 to 11 lie in the middle plane of z, 12 to 15 in that
// of y and 16 to 19 in that of x. The tables hold only for the numbering that SetupDodecahedron's
// sign bits produce, so the two must change together.
void axTraceModel::InitDodecahedron() {
	static const int edgeVerts[30][2] = { { 0, 8 },   { 8, 9 },   { 9, 4 },   { 4, 16 },  { 16, 0 },  { 16, 17 },
								   { 17, 2 },  { 2, 12 },  { 12, 0 },  { 2, 10 },  { 10, 3 },  { 3, 13 },
								   { 13, 12 }, { 9, 5 },   { 5, 15 },  { 15, 14 }, { 14, 4 },  { 3, 19 },
								   { 19, 18 }, { 18, 1 },  { 1, 13 },  { 7, 11 },  { 11, 6 },  { 6, 14 },
								   { 15, 7 },  { 1, 8 },   { 18, 5 },  { 6, 17 },  { 11, 10 }, { 19, 7 } };
	InitTopology(TRM_DODECAHEDRON, 20, edgeVerts, 30, 12);
	SetPolyEdges(polys[0], { 1, 2, 3, 4, 5 });
	SetPolyEdges(polys[1], { -5, 6, 7, 8, 9 });
	SetPolyEdges(polys[2], { -8, 10, 11, 12, 13 });
	SetPolyEdges(polys[3], { 14, 15, 16, 17, -3 });
	SetPolyEdges(polys[4], { 18, 19, 20, 21, -12 });
	SetPolyEdges(polys[5], { 22, 23, 24, -16, 25 });
	SetPolyEdges(polys[6], { -9, -13, -21, 26, -1 });
	SetPolyEdges(polys[7], { -26, -20, 27, -14, -2 });
	SetPolyEdges(polys[8], { -4, -17, -24, 28, -6 });
	SetPolyEdges(polys[9], { -23, 29, -10, -7, -28 });
	SetPolyEdges(polys[10], { -25, -15, -27, -19, 30 });
	SetPolyEdges(polys[11], { -30, -18, -11, -29, -22 });
}

void axTraceModel::SetupDodecahedron(const axBounds &dodBounds) {
	if (type != TRM_DODECAHEDRON) {
		InitDodecahedron();
	}
	const float a = 0.57735026f;
	const float b = 0.3568221f;
	const float g = 0.93417233f;
	const axVec3 c = dodBounds.GetCenter();
	// This factor times g is 0.5, so the outermost vertices touch the bounds: for a size of 2, d
	// is about 1.0705 and d * g is 1.
	const axVec3 d = (dodBounds[1] - dodBounds[0]) * 0.53523314f;
	offset = c;
	// A set bit picks the negative side. Corner 5 has bits 4 and 1 set, so it lies at -x, +y, -z.
	auto sign = [](int i, int bit) { return (i & bit) ? -1.0f : 1.0f; };
	for (int i = 0; i < 8; i++) {
		verts[i].Set(c.x + sign(i, 4) * d.x * a, c.y + sign(i, 2) * d.y * a, c.z + sign(i, 1) * d.z * a);
	}
	for (int i = 0; i < 4; i++) {
		verts[8 + i].Set(c.x + sign(i, 1) * d.x * b, c.y + sign(i, 2) * d.y * g, c.z);
		verts[12 + i].Set(c.x + sign(i, 2) * d.x * g, c.y, c.z + sign(i, 1) * d.z * b);
		verts[16 + i].Set(c.x, c.y + sign(i, 1) * d.y * b, c.z + sign(i, 2) * d.z * g);
	}
	FacesFromVertices(dodBounds);
}

void axTraceModel::SetupDodecahedron(float size) {
	SetupDodecahedron(CubeBounds(size));
}

void axTraceModel::SetupCylinder(const axBounds &cylBounds, int numSides) {
	// Fewer than three sides are raised to three without a warning.
	int n = numSides < 3 ? 3 : numSides;
	if (2 * n > MAX_TRM_VERTS) {
		axLib::common->Printf("WARNING: axTraceModel::SetupCylinder: too many vertices\n");
		n = MAX_TRM_VERTS / 2;
	}
	// The edge limit is the tighter one: 12 sides pass the vertex test with 24 but need 36 edges,
	// so they drop to 10. Ten sides then make 12 faces with at most 10 edges, which fits the other
	// arrays.
	if (3 * n > MAX_TRM_EDGES) {
		axLib::common->Printf("WARNING: axTraceModel::SetupCylinder: too many sides\n");
		n = MAX_TRM_EDGES / 3;
	}
	type = TRM_CYLINDER;
	numVerts = 2 * n;
	numEdges = 3 * n;
	numPolys = n + 2;
	const axVec3 c = cylBounds.GetCenter();
	const axVec3 h = cylBounds[1] - c;
	offset = c;
	BaseRing(cylBounds, n);
	for (int i = 0; i < n; i++) {
		// Copying x and y from the bottom ring keeps the sides exactly upright.
		verts[n + i].Set(verts[i].x, verts[i].y, cylBounds[1].z);
	}
	// Edges 1 to n form the bottom ring, n + 1 to 2n the top ring and 2n + 1 to 3n the uprights.
	// The modulo joins the last corner to the first.
	for (int i = 0; i < n; i++) {
		const int next = (i + 1) % n;
		SetEdge(i + 1, i, next);
		SetEdge(n + i + 1, n + i, n + next);
		SetEdge(2 * n + i + 1, i, n + i);
	}
	for (int i = 0; i < n; i++) {
		const int next = (i + 1) % n;
		axTraceModelPoly &poly = polys[i];
		// Along the bottom, up at the next corner, back along the top and down at this one. With n
		// = 4 the last side (i = 3) gets 4, 9, -8, -12, the same loop as the box's last face.
		SetPolyEdges(poly, { i + 1, 2 * n + next + 1, -(n + i + 1), -(2 * n + i + 1) });
		poly.normal = (verts[next] - verts[i]).Cross(verts[n + i] - verts[i]);
		poly.normal.Normalize();
		poly.dist = poly.normal * verts[i];
		poly.bounds.Clear();
		poly.bounds.AddPoint(verts[i]);
		poly.bounds.AddPoint(verts[next]);
		// Only the two bottom corners were added, so the height is filled in here.
		poly.bounds[0].z = c.z - h.z;
		poly.bounds[1].z = c.z + h.z;
	}
	axTraceModelPoly &bottom = polys[n];
	axTraceModelPoly &top = polys[n + 1];
	bottom.numEdges = top.numEdges = n;
	for (int i = 0; i < n; i++) {
		// The bottom walks its ring in reverse to be counter-clockwise seen from below: n = 4
		// gives -4, -3, -2, -1, while the top gets 5, 6, 7, 8.
		bottom.edges[i] = -(n - i);
		top.edges[i] = n + i + 1;
	}
	bottom.normal.Set(0, 0, -1);
	bottom.dist = -cylBounds[0].z;
	bottom.bounds = cylBounds;
	bottom.bounds[1].z = cylBounds[0].z;
	top.normal.Set(0, 0, 1);
	top.dist = cylBounds[1].z;
	top.bounds = cylBounds;
	top.bounds[0].z = cylBounds[1].z;
	// The given box is kept even where the ring does not fill it: three sides reach the full +x
	// but only half way to -x.
	bounds = cylBounds;
	isConvex = true;
	ComputeEdgeNormals();
}

void axTraceModel::SetupCylinder(float height, float width, int numSides) {
	const float halfWidth = width * 0.5f;
	const float halfHeight = height * 0.5f;
	SetupCylinder(axBounds(axVec3(-halfWidth, -halfWidth, -halfHeight), axVec3(halfWidth, halfWidth, halfHeight)),
				  numSides);
}

void axTraceModel::SetupCone(const axBounds &coneBounds, int numSides) {
	int n = numSides < 3 ? 3 : numSides;
	if (n + 1 > MAX_TRM_VERTS) {
		axLib::common->Printf("WARNING: axTraceModel::SetupCone: too many vertices\n");
		n = MAX_TRM_VERTS - 1;
	}
	if (2 * n > MAX_TRM_EDGES) {
		axLib::common->Printf("WARNING: axTraceModel::SetupCone: too many edges\n");
		n = MAX_TRM_EDGES / 2;
	}
	// For a cone the face limit decides last: 16 sides pass the vertex and edge tests but need 17
	// faces, so they drop to 15.
	if (n + 1 > MAX_TRM_POLYS) {
		axLib::common->Printf("WARNING: axTraceModel::SetupCone: too many polygons\n");
		n = MAX_TRM_POLYS - 1;
	}
	type = TRM_CONE;
	numVerts = n + 1;
	numEdges = 2 * n;
	numPolys = n + 1;
	const axVec3 c = coneBounds.GetCenter();
	offset = c;
	BaseRing(coneBounds, n);
	verts[n].Set(c.x, c.y, coneBounds[1].z);
	// Edges 1 to n go round the base; edge n + i + 1 climbs from corner i to the apex, which is
	// vertex n.
	for (int i = 0; i < n; i++) {
		SetEdge(i + 1, i, (i + 1) % n);
		SetEdge(n + i + 1, i, n);
	}
	for (int i = 0; i < n; i++) {
		const int next = (i + 1) % n;
		axTraceModelPoly &poly = polys[i];
		// The loop has to be stored before the two calls below, which find the corners through it.
		SetPolyEdges(poly, { i + 1, n + next + 1, -(n + i + 1) });
		// Its edges start at v[i], v[next] and the apex.
		PolygonPlaneFromVertices(poly);
		PolygonBoundsFromVertices(poly);
	}
	axTraceModelPoly &base = polys[n];
	base.numEdges = n;
	for (int i = 0; i < n; i++) {
		base.edges[i] = -(n - i);
	}
	base.normal.Set(0, 0, -1);
	base.dist = -coneBounds[0].z;
	base.bounds = coneBounds;
	base.bounds[1].z = coneBounds[0].z;
	bounds = coneBounds;
	isConvex = true;
	ComputeEdgeNormals();
}

void axTraceModel::SetupCone(float height, float width, int numSides) {
	const float halfWidth = width * 0.5f;
	// A height of 8 puts the base at z = -8 and the offset, the centre of the bounds, at z = -4.
	SetupCone(axBounds(axVec3(-halfWidth, -halfWidth, -height), axVec3(halfWidth, halfWidth, 0.0f)), numSides);
}

// Vertex 0 is the lower tip, 1 to 3 the triangle in the middle and 4 the upper tip. Faces 0 to 2
// meet at the lower tip, 3 to 5 at the upper one.
void axTraceModel::InitBone() {
	static const int edgeVerts[9][2] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 2, 3 }, { 3, 1 }, { 1, 4 }, { 2, 4 }, { 3, 4 } };
	InitTopology(TRM_BONE, 5, edgeVerts, 9, 6);
	SetPolyEdges(polys[0], { 2, -4, -1 });
	SetPolyEdges(polys[1], { 3, -5, -2 });
	SetPolyEdges(polys[2], { 1, -6, -3 });
	SetPolyEdges(polys[3], { 4, 8, -7 });
	SetPolyEdges(polys[4], { 5, 9, -8 });
	SetPolyEdges(polys[5], { 6, 7, -9 });
}

void axTraceModel::SetupBone(float length, float width) {
	if (type != TRM_BONE) {
		InitBone();
	}
	const float halfLength = length * 0.5f;
	verts[0].Set(0.0f, 0.0f, -halfLength);
	verts[1].Set(0.0f, width * -0.5f, 0.0f);
	verts[2].Set(width * 0.5f, width * 0.25f, 0.0f);
	verts[3].Set(width * -0.5f, width * 0.25f, 0.0f);
	verts[4].Set(0.0f, 0.0f, halfLength);
	// The corners average to the origin although the bounds are not symmetric in y: a width of 4
	// puts the triangle at y = -2, 1 and 1.
	offset.Zero();
	FacesFromVertices(axBounds(axVec3(width * -0.5f, width * -0.5f, -halfLength),
							   axVec3(width * 0.5f, width * 0.25f, halfLength)));
}

void axTraceModel::SetupPolygon(const axVec3 *points, int count) {
	if (count < 3) {
		*this = axTraceModel();
		return;
	}
	int n = count;
	// The flat polygon itself needs n edges; the limit of 3n keeps room for MakePolygonVolume,
	// which triples them.
	if (3 * n > MAX_TRM_EDGES) {
		axLib::common->Printf("WARNING: axTraceModel::SetupPolygon: too many vertices\n");
		n = MAX_TRM_EDGES / 3;
	}
	type = TRM_POLYGON;
	numVerts = numEdges = n;
	numPolys = 2;
	// The first three points fix the plane, so they must not lie on one line, and later points are
	// taken to lie in it.
	polys[0].normal = (points[1] - points[0]).Cross(points[2] - points[0]);
	polys[0].normal.Normalize();
	polys[0].dist = polys[0].normal * points[0];
	// The back face shares the corners and edges; it has the opposite normal and walks the loop in
	// reverse.
	polys[1].normal = -polys[0].normal;
	polys[1].dist = -polys[0].dist;
	polys[0].numEdges = polys[1].numEdges = n;
	for (int i = 0; i < n; i++) {
		verts[i] = points[i];
	}
	bounds.Clear();
	offset.Zero();
	for (int i = 0; i < n; i++) {
		const int next = (i + 1) % n;
		SetEdge(i + 1, i, next);
		// Lies in the polygon's plane and points away from it: with normal +z, the edge from (0,0)
		// to (1,0) gets (0,-1,0).
		edges[i + 1].normal = polys[0].normal.Cross(verts[i] - verts[next]);
		edges[i + 1].normal.Normalize();
		polys[0].edges[i] = i + 1;
		polys[1].edges[i] = -(n - i);
		bounds.AddPoint(verts[i]);
		offset += verts[i];
	}
	polys[0].bounds = polys[1].bounds = bounds;
	// The offset is the average of the corners, not the centre of the bounds.
	offset *= 1.0f / static_cast<float>(n);
	isConvex = false;
}

void axTraceModel::SetupPolygon(const axWinding &winding) {
	// Only the first points can be used; the rest still count for the warning.
	axVec3 points[MAX_TRM_VERTS];
	const int count = winding.GetNumPoints() < MAX_TRM_VERTS ? winding.GetNumPoints() : MAX_TRM_VERTS;
	for (int i = 0; i < count; i++) {
		points[i] = winding[i].ToVec3();
	}
	SetupPolygon(points, count);
}

// The first face to reach an edge leaves its normal there and the second blends its own in. A zero
// normal marks an edge not reached yet, hence the clearing first. Face normals must be unit length
// and up to date.
int axTraceModel::ComputeEdgeNormals() {
	for (int i = 0; i <= numEdges; i++) {
		edges[i].normal.Zero();
	}
	int numSharp = 0;
	for (int i = 0; i < numPolys; i++) {
		const axTraceModelPoly &poly = polys[i];
		for (int j = 0; j < poly.numEdges; j++) {
			const int e = poly.edges[j];
			axTraceModelEdge &edge = edges[e < 0 ? -e : e];
			if (edge.normal.x == 0.0f && edge.normal.y == 0.0f && edge.normal.z == 0.0f) {
				edge.normal = poly.normal;
				continue;
			}
			const float dot = edge.normal * poly.normal;
			// True when the two normals are more than about 134 degrees apart. Their sum is then
			// short and 1 + dot close to 0, or exactly 0 for opposite faces, so the direction
			// comes from a cross product with the edge instead. The signed number gives the edge
			// as the second face walks it, which makes the result point outwards.
			if (dot < SHARP_EDGE_DOT) {
				numSharp++;
				axVec3 n = (edge.normal - poly.normal).Cross(EdgeEnd(e) - EdgeStart(e));
				n.Normalize();
				edge.normal = n * SHARP_EDGE_SCALE;
			} else {
				// Scaled so that its product with either face normal is 1: moving along it by m
				// moves m away from both planes. At a right angle the length is about 1.414.
				edge.normal = (edge.normal + poly.normal) * (1.0f / (1.0f + dot));
			}
		}
	}
	return numSharp;
}

void axTraceModel::Translate(const axVec3 &translation) {
	for (int i = 0; i < numVerts; i++) {
		verts[i] += translation;
	}
	for (int i = 0; i < numPolys; i++) {
		// Sliding a plane changes its distance by the part of the move along its normal; normals
		// themselves stay valid.
		polys[i].dist += polys[i].normal * translation;
		polys[i].bounds += translation;
	}
	offset += translation;
	bounds += translation;
}

// Turns about the model's origin, not its offset. The normals go through the same matrix and are
// not rescaled, so it must be a pure rotation.
void axTraceModel::Rotate(const axMat3 &rotation) {
	for (int i = 0; i < numVerts; i++) {
		verts[i] = verts[i] * rotation;
	}
	bounds.Clear();
	for (int i = 0; i < numPolys; i++) {
		axTraceModelPoly &poly = polys[i];
		poly.normal = poly.normal * rotation;
		PolygonBoundsFromVertices(poly);
		// An empty face has no last edge to read. For the others any corner gives the plane's
		// distance.
		if (poly.numEdges > 0) {
			poly.dist = poly.normal * EdgeStart(poly.edges[poly.numEdges - 1]);
		}
		bounds.AddBounds(poly.bounds);
	}
	ComputeEdgeNormals();
}

void axTraceModel::Shrink(float margin) {
	if (type == TRM_POLYGON) {
		for (int i = 0; i < numEdges; i++) {
			const int e = polys[0].edges[i];
			const axVec3 &start = EdgeStart(e);
			const axVec3 &end = EdgeEnd(e);
			const axVec3 dir = start - end;
			const float length = dir.Length();
			// An edge shorter than twice the margin is left alone, since its two ends would pass
			// each other.
			if (2.0f * margin > length) {
				continue;
			}
			const axVec3 move = dir * (margin / length);
			const axTraceModelEdge &edge = edges[e < 0 ? -e : e];
			// Face 0 of a polygon walks its edges forwards, so v[0] is the start and both ends
			// move towards each other. Later edges start from corners already moved.
			verts[edge.v[0]] -= move;
			verts[edge.v[1]] += move;
		}
		return;
	}
	for (int i = 0; i < numPolys; i++) {
		axTraceModelPoly &poly = polys[i];
		poly.dist -= margin;
		for (int j = 0; j < poly.numEdges; j++) {
			const int e = poly.edges[j];
			// Shifts the corner where the edge starts, once for each face that meets there. A box
			// corner at (5,5,5) with a margin of 1 is moved by three faces and ends at (4,4,4).
			verts[edges[e < 0 ? -e : e].v[e < 0 ? 1 : 0]] -= poly.normal * margin;
		}
	}
}

// Vertices are compared only for the types listed in the switch; the rest are equal once type,
// counts, bounds and offset match. The serial takes no part, so a sealed model equals its plain
// copy.
bool axTraceModel::Compare(const axTraceModel &trm) const {
	if (type != trm.type || numVerts != trm.numVerts || numEdges != trm.numEdges || numPolys != trm.numPolys) {
		return false;
	}
	if (bounds != trm.bounds || offset != trm.offset) {
		return false;
	}
	switch (type) {
	case TRM_BONE:
	case TRM_POLYGON:
	case TRM_POLYGONVOLUME:
	case TRM_CUSTOM:
		for (int i = 0; i < numVerts; i++) {
			if (verts[i] != trm.verts[i]) {
				return false;
			}
		}
		break;
	default:
		break;
	}
	return true;
}
