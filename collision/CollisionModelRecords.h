// The records of a collision model: vertices, edges, polygons, brushes,
// their references and the tree nodes.
#ifndef VORN3_COLLISION_COLLISIONMODELRECORDS_H
#define VORN3_COLLISION_COLLISIONMODELRECORDS_H

#include <cstddef>
#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

class axMaterial;

// Sizes every statistic and the "cm" file's memory totals count with,
// whatever the records really occupy.
const int CM_VERTEX_SIZE = 24;
const int CM_EDGE_SIZE = 36;
const int CM_NODE_SIZE = 28;
const int CM_REF_SIZE = 8;
inline int CM_PolygonSize(int numEdges) {
	return 56 + 4 * numEdges;
}
inline int CM_BrushSize(int numPlanes) {
	return 44 + 16 * numPlanes;
}

const int CM_MAX_MODELS = 2048;
const int CM_TRM_SLOT = CM_MAX_MODELS;
const int CM_MAX_POLYGON_EDGES = 64;

struct cmVertex_t {
	axVec3 p;
	int checkCount;
	// Cached side of this vertex against each edge of the moving shape, valid
	// where sideSet has the bit.
	uint32_t side;
	uint32_t sideSet;
};

struct cmEdge_t {
	int checkCount;
	// The edge lies inside the surface and can never be hit.
	uint16_t internal;
	uint16_t numUsers;
	// Cached side against each vertex of the moving shape.
	uint32_t side;
	uint32_t sideSet;
	int vertexNum[2];
	axVec3 normal;
};

// A convex polygon; its edge list runs counterclockwise seen from the front.
struct cmPolygon_t {
	axBounds bounds;
	int checkCount;
	int contents;
	const axMaterial *material;
	axPlane plane;
	// Names the polygon in its model (contacts carry it); -1 until numbered.
	int number;
	int numEdges;
	int edges[1];
};

struct cmBrush_t {
	int checkCount;
	axBounds bounds;
	int contents;
	const axMaterial *material;
	int primitiveNum;
	int numPlanes;
	axPlane planes[1];
};

struct cmPolygonRef_t {
	cmPolygon_t *polygon;
	cmPolygonRef_t *next;
};

struct cmBrushRef_t {
	cmBrush_t *brush;
	cmBrushRef_t *next;
};

struct cmNode_t {
	// Split axis 0 to 2; -1 marks a leaf.
	int planeType;
	float planeDist;
	cmPolygonRef_t *polygons;
	cmBrushRef_t *brushes;
	cmNode_t *parent;
	// Front (at or above planeDist), then back.
	cmNode_t *children[2];
};

struct cmNodeBlock_t {
	cmNode_t *nextFree;
	cmNodeBlock_t *next;
};

struct cmPolygonRefBlock_t {
	cmPolygonRef_t *nextFree;
	cmPolygonRefBlock_t *next;
};

struct cmBrushRefBlock_t {
	cmBrushRef_t *nextFree;
	cmBrushRefBlock_t *next;
};

// Space polygons or brushes are carved from front to back, never given back.
struct cmMemoryBlock_t {
	int bytesRemaining;
	uint8_t *next;
	uint8_t *start;
	uint8_t *end;
};

struct cmModel_t {
	axStr name;
	axBounds bounds;
	int contents;
	bool isConvex;
	int maxVertices;
	int numVertices;
	cmVertex_t *vertices;
	int maxEdges;
	int numEdges;
	cmEdge_t *edges;
	cmNode_t *node;
	cmNodeBlock_t *nodeBlocks;
	cmPolygonRefBlock_t *polygonRefBlocks;
	cmBrushRefBlock_t *brushRefBlocks;
	cmMemoryBlock_t *polygonBlock;
	cmMemoryBlock_t *brushBlock;
	int numPolygons;
	int polygonMemory;
	int numBrushes;
	int brushMemory;
	int numNodes;
	int numBrushRefs;
	int numPolygonRefs;
	int numInternalEdges;
	int numSharpEdges;
	int numRemovedPolys;
	int numMergedPolys;
	int usedMemory;
	// Every polygon by its number, filled when the model is complete.
	axList<cmPolygon_t *> polygonsByNumber;
	// The feature the last reach test found; the next test asks it first.
	mutable const cmPolygon_t *reachedPolygon = nullptr;
	mutable const cmBrush_t *reachedBrush = nullptr;
	// Boxes the reach tests found no feature of the contents in (nor brush,
	// where marked), kept until a feature enters, leaves or changes.
	static const int MAX_CLEAR_BOXES = 16;
	struct clearBox_t {
		axBounds bounds;
		int contents;
		bool brushes;
	};
	mutable clearBox_t clearBoxes[MAX_CLEAR_BOXES];
	mutable int numClearBoxes = 0;
	mutable int nextClearBox = 0;
	void ForgetClearBoxes() const { numClearBoxes = nextClearBox = 0; }
};

// A node of the compiled level's area tree: a positive child is another
// node, 0 solid space, a negative value an area.
struct cmProcNode_t {
	axPlane plane;
	int children[2];
};

// The first and second vertex of a polygon's edge entry.
inline int CM_EdgeFirstVertex(const cmEdge_t &edge, int edgeNum) {
	return edge.vertexNum[edgeNum < 0 ? 1 : 0];
}
inline int CM_EdgeSecondVertex(const cmEdge_t &edge, int edgeNum) {
	return edge.vertexNum[edgeNum < 0 ? 0 : 1];
}
inline int CM_Abs(int x) {
	return x < 0 ? -x : x;
}

#endif
