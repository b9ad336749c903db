// axTraceModel, the small convex polyhedron that collision traces move.
#ifndef VORN3_LIB_GEOMETRY_TRACEMODEL_H
#define VORN3_LIB_GEOMETRY_TRACEMODEL_H

#include <cstdint>

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axWinding;
class axSealedTraceModel;
class axTraceModel;

// The serial of a sealed trace model. Copies and assignments give 0: a
// copy, which its owner may change, is never taken for the sealed one.
class axTraceModelSerial {
public:
	axTraceModelSerial() = default;
	axTraceModelSerial(const axTraceModelSerial &) {}
	axTraceModelSerial &operator=(const axTraceModelSerial &) {
		low = high = 0;
		return *this;
	}
	uint64_t Value() const { return static_cast<uint64_t>(high) << 32 | low; }

private:
	friend class axTraceModel;
	void Set(uint64_t value) {
		low = static_cast<uint32_t>(value);
		high = static_cast<uint32_t>(value >> 32);
	}
	// Halves, so that trace models keep their 4-byte alignment.
	uint32_t low = 0;
	uint32_t high = 0;
};

constexpr int MAX_TRM_VERTS = 32;
constexpr int MAX_TRM_EDGES = 32;
constexpr int MAX_TRM_POLYS = 16;
constexpr int MAX_TRM_POLYEDGES = 16;

enum axTraceModelType {
	TRM_INVALID = 0,
	TRM_BOX = 1,
	TRM_OCTAHEDRON = 2,
	TRM_DODECAHEDRON = 3,
	TRM_CYLINDER = 4,
	TRM_CONE = 5,
	TRM_BONE = 6,
	TRM_POLYGON = 7,
	TRM_POLYGONVOLUME = 8,
	TRM_CUSTOM = 9
};

struct axTraceModelEdge {
	int v[2];
	axVec3 normal;
};

// A face: outward unit normal, the plane normal * p = dist, the bounds of
// its vertices and its edges as signed numbers (-e walks edge e backwards),
// counter-clockwise seen from outside for a closed shape.
struct axTraceModelPoly {
	axVec3 normal;
	float dist;
	axBounds bounds;
	int numEdges;
	int edges[MAX_TRM_POLYEDGES];
};

// The small convex polyhedron that collision traces move and physics takes
// as a body, in fixed-size arrays so that it lives on the stack and copies
// as a value. Edges are numbered from 1. Builders clamp what does not fit
// and print a warning.
class axTraceModel {
public:
	axTraceModelType type;
	int numVerts;
	axVec3 verts[MAX_TRM_VERTS];
	int numEdges;
	axTraceModelEdge edges[MAX_TRM_EDGES + 1];
	int numPolys;
	axTraceModelPoly polys[MAX_TRM_POLYS];
	axVec3 offset;
	axBounds bounds;
	bool isConvex;

	axTraceModel();

	// Not 0 only for the model an axSealedTraceModel holds: no other
	// contents ever had that serial, so equal serials mean equal models.
	uint64_t Serial() const { return serial.Value(); }

	void SetupBox(const axBounds &boxBounds);
	void SetupBox(float size);
	void SetupOctahedron(const axBounds &octBounds);
	void SetupOctahedron(float size);
	void SetupDodecahedron(const axBounds &dodBounds);
	void SetupDodecahedron(float size);
	void SetupCylinder(const axBounds &cylBounds, int numSides);
	void SetupCylinder(float height, float width, int numSides);
	// Base below, apex on top.
	void SetupCone(const axBounds &coneBounds, int numSides);
	// Apex at the origin, base height below it.
	void SetupCone(float height, float width, int numSides);
	// A triangular double pyramid along z.
	void SetupBone(float length, float width);
	// A flat polygon of its first 10 points; fewer than three give the
	// invalid model.
	void SetupPolygon(const axVec3 *points, int count);
	void SetupPolygon(const axWinding &winding);

	// Topology of the shapes whose tables are fixed.
	void InitBox();
	void InitOctahedron();
	void InitDodecahedron();
	void InitBone();

	// Each edge's normal between those of its two faces; returns the
	// number of sharp edges.
	int ComputeEdgeNormals();
	void Translate(const axVec3 &translation);
	void Rotate(const axMat3 &rotation);
	// Moves every face in by margin.
	void Shrink(float margin);
	bool Compare(const axTraceModel &trm) const;
	bool operator==(const axTraceModel &trm) const { return Compare(trm); }
	bool operator!=(const axTraceModel &trm) const { return !Compare(trm); }

	// The polygon extruded by thickness against its normal.
	void MakePolygonVolume(axTraceModel &out, float thickness) const;
	// A polygon's are those of its extrusion by 1; a shape without volume
	// gives mass 1 at the origin with the identity tensor.
	void GetMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const;
	float PolygonArea(int polyNum) const;
	// The silhouette as one loop of signed edge numbers (gaps filled with
	// edge 1); returns the count.
	int SilhouetteEdgesFromPoint(const axVec3 &projectionOrigin, int silEdges[MAX_TRM_EDGES]) const;
	int SilhouetteEdgesFromDirection(const axVec3 &projectionDir, int silEdges[MAX_TRM_EDGES]) const;
	int OrderSilhouetteEdges(const int edgeIsSilEdge[MAX_TRM_EDGES + 1], int silEdges[MAX_TRM_EDGES]) const;

private:
	friend class axSealedTraceModel;
	axTraceModel(const axTraceModel &trm, uint64_t newSerial);

	axTraceModelSerial serial;

	struct axProjectionIntegrals {
		float P1, Pa, Pb, Paa, Pab, Pbb, Paaa, Paab, Pabb, Pbbb;
	};
	struct axFaceIntegrals {
		float Fa, Fb, Fc, Faa, Fbb, Fcc, Faaa, Fbbb, Fccc, Faab, Fbbc, Fcca;
	};
	struct axVolumeIntegrals {
		float T0;
		axVec3 T1, T2, TP;
	};

	axProjectionIntegrals PolygonProjectionIntegrals(int polyNum, int a, int b) const;
	axFaceIntegrals PolygonFaceIntegrals(int polyNum, int a, int b, int c) const;
	axVolumeIntegrals HullVolumeIntegrals() const;
	// The mass properties integrated over the coordinates as they stand;
	// false, with a unit point mass at the origin, for a shape without volume.
	bool IntegrateMassProperties(float density, float &mass, axVec3 &centerOfMass, axMat3 &inertiaTensor) const;

	// The start and end of edge number e as a polygon walks it.
	const axVec3 &EdgeStart(int e) const { return verts[edges[e < 0 ? -e : e].v[e < 0 ? 1 : 0]]; }
	const axVec3 &EdgeEnd(int e) const { return verts[edges[e < 0 ? -e : e].v[e < 0 ? 0 : 1]]; }
	// Plane and bounds of a polygon from its own vertices.
	void PolygonPlaneFromVertices(axTraceModelPoly &poly) const;
	void PolygonBoundsFromVertices(axTraceModelPoly &poly) const;
	void InitTopology(axTraceModelType newType, int vertCount, const int (*edgeVerts)[2], int edgeCount, int polyCount);
	// Planes and bounds of every face from the vertices, then the edge normals.
	void FacesFromVertices(const axBounds &shapeBounds);
	// Vertices 0 to n - 1 around the bottom of the bounds, the first at +x.
	void BaseRing(const axBounds &shapeBounds, int n);
	void SetEdge(int e, int v0, int v1) {
		edges[e].v[0] = v0;
		edges[e].v[1] = v1;
	}
};

// A trace model fixed for its whole life under a serial no other model is
// ever given: a query that met the serial before may know the contents by
// it alone. Only const access, and no copies that could keep the serial.
class axSealedTraceModel {
public:
	explicit axSealedTraceModel(const axTraceModel &trm);
	axSealedTraceModel(const axSealedTraceModel &) = delete;
	axSealedTraceModel &operator=(const axSealedTraceModel &) = delete;

	const axTraceModel &Get() const { return trm; }

private:
	const axTraceModel trm;
};

#endif