// The material queries the collision code makes, kept here so that the
// rest of it needs no renderer header.
#include "collision/CollisionModelManagerLocal.h"
#include "renderer/material/Material.h"

int CM_MaterialContents(const axMaterial *material) {
	return material->GetContentFlags();
}

bool CM_MaterialIsTwoSided(const axMaterial *material) {
	return material->GetCullType() == CT_TWO_SIDED || material->ShouldCreateBackSides();
}

bool CM_MaterialIsCollisionHull(const axMaterial *material) {
	return (material->GetSurfaceFlags() & SURF_COLLISION) != 0;
}

const char *CM_MaterialName(const axMaterial *material) {
	return material->GetName();
}
