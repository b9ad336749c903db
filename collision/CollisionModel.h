#ifndef VORN3_COLLISION_COLLISIONMODEL_H
#define VORN3_COLLISION_COLLISIONMODEL_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axMaterial;

// What a trace touched first.
enum contactType_t {
	CONTACT_NONE,
	CONTACT_EDGE,
	CONTACT_MODELVERTEX,
	CONTACT_TRMVERTEX,
};

// The first contact of a trace or one of the contacts of a short move.
struct axContactInfo {
	contactType_t type;
	axVec3 point;
	axVec3 normal;
	float dist;
	int contents;
	const axMaterial *material;
	int modelFeature;
	int trmFeature;
	int entityNum;
	int id;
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
