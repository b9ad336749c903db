// axPlaneSet, planes kept in opposite pairs and found by hash.
#ifndef VORN3_LIB_MATH_PLANESET_H
#define VORN3_LIB_MATH_PLANESET_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/math/Plane.h"

// Planes stored in opposite pairs and found again through a hash on their
// distance: plane n ^ 1 is plane n negated, and the even member of an axial
// pair faces along +axis.
class axPlaneSet : public axList<axPlane> {
public:
	explicit axPlaneSet(int hashSize = 1024, int indexSize = 1024) : hash(hashSize, indexSize) {}

	// The number of the most recently added stored plane that lies within the
	// epsilons of the plane (d within distEpsilon, each normal component
	// within normalEpsilon), or else of the plane just added with its
	// opposite.
	int FindOrAddPlane(const axPlane &plane, float normalEpsilon, float distEpsilon);
	// Empties the list and frees the hash.
	void ClearPlanes();

private:
	axHashIndex hash;
};

#endif
