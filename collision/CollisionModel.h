// Collision model handles, contact kinds and the contact and trace records
// every query answers with.
#ifndef VORN3_COLLISION_COLLISIONMODEL_H
#define VORN3_COLLISION_COLLISIONMODEL_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axMaterial;

// A collision model handle: 0 to 2047 index the loaded models, 2048 is the
// reusable trace-model slot.
typedef int cmHandle_t;

// What a trace touched first.
enum axContactType {
	CONTACT_NONE,
	// An edge of the trace model against an edge of the model.
	CONTACT_EDGE,
	// A model vertex against a trace-model polygon.
	CONTACT_MODELVERTEX,
	// A trace-model vertex (or the traced point) against a model polygon.
	CONTACT_TRMVERTEX,
};

// The first contact of a trace or one of the contacts of a short move.
struct axContactInfo {
	axContactType type;
	axVec3 point;
	// Unit normal facing the moving shape.
	axVec3 normal;
	float dist;
	int contents;
	const axMaterial *material;
	// By kind: the signed edge number, the model vertex, or the number of the
	// polygon in its model (what GetModelPolygon takes). Saved as an int32.
	int modelFeature;
	int trmFeature;
	int entityNum;
	int clipIdentifier;
};

// The result of a translation or rotation query.
struct axTraceResult {
	// Fraction of the movement completed; 1 when nothing was hit.
	float fraction;
	axVec3 endpos;
	axMat3 endAxis;
	axContactInfo c;
};

#endif
