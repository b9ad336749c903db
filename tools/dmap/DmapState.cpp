// The compilation's state, its reset, and the material tests the stages use.
#include "renderer/material/Material.h"
#include "tools/dmap/Dmap.h"

// A mismatch between the two constants stops the build, so code testing either one sees the same
// bit.
static_assert(CONTENTS_AREAPORTAL_FLAG == CONTENTS_AREAPORTAL, "the compiler reads the materials' area-portal bit");

dmapState_t dmapState;

// Drops mapFile and entities without freeing what they point to, so whoever owns that memory has
// to release it before calling this.
void dmapState_t::Reset() {
	baseName[0] = '\0';
	mapFile = nullptr;
	planes.ClearPlanes();
	numEntities = 0;
	entities = nullptr;
	currentEntity = 0;
	lights.Clear();
	verbose = false;
	noOptimize = false;
	verboseEntities = false;
	noCurves = false;
	carve = false;
	noTJunc = false;
	noFlood = false;
	noClipSides = false;
	noLightCarve = false;
	shadowOptLevel = 0;
	drawBounds.Clear();
	drawFlag = false;
	totalShadowTriangles = 0;
	totalShadowVerts = 0;
}

bool IsAreaPortalMaterial(const axMaterial *material) {
	return material != nullptr && (material->GetContentFlags() & CONTENTS_AREAPORTAL) != 0;
}

// Callers use the answer to give a triangle a mergeGroup. The material must not be null here,
// unlike in IsAreaPortalMaterial.
bool IsDiscreteMaterial(const axMaterial *material) {
	return material->GlobalGui() != nullptr || material->GetEntityGui() != 0 || material->Deform() != DFRM_NONE ||
		   material->GetSort() == SS_SUBVIEW || (material->GetSurfaceFlags() & SURF_DISCRETE) != 0;
}

// ForceShadows wins when a material sets both flags.
bool MaterialCastsShadows(const axMaterial *material) {
	return material->ForceShadows() || !material->NoShadows();
}
