// Loading the map source into the compiler: brushes with their planes and
// contents, patches, entities and lights.
#include <cmath>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Surface_Patch.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "lib/text/MapPatch.h"
#include "renderer/material/Material.h"
#include "tools/dmap/Dmap.h"

// Turns a parsed map file into the compiler's own entities, primitives and lights, all stored in
// dmapState. LoadDMapFile resets the planes and counters, then walks the entities: each brush is
// assembled in buildBrush, checked, and duplicated into a primitive, and each patch is subdivided
// into triangles. buildBrush is one scratch brush reused for the whole load, so its windings must
// be released after each use. A second walk collects the lights. uEntity and entityPrimitive tell
// the helpers which entity and which primitive is being processed.
bspBrush_t *buildBrush;

namespace {

int c_numMapPatches;
int c_areaportals;
dmapEntity_t *uEntity;
int entityPrimitive;

// Adds at the head, so an entity's primitives end up in the reverse of their map order.
void PushPrimitive(dmapPrimitive_t *prim) {
	prim->next = uEntity->primitives;
	uEntity->primitives = prim;
}

dmapPrimitive_t *NewPrimitive() {
	// The zeroed memory matters: a primitive is told apart by whether brush or tris is set, and
	// the other has to stay null.
	return static_cast<dmapPrimitive_t *>(Mem_AllocZeroed(sizeof(dmapPrimitive_t)));
}

// Frees the windings but keeps the brush for the next use. Every exit after the sides are filled
// has to come through here, as ProcessMapBrush overwrites the sides without freeing what they
// hold.
void ClearBuildBrush() {
	for (int i = 0; i < buildBrush->numSides; i++) {
		delete buildBrush->sides[i].winding;
		buildBrush->sides[i].winding = nullptr;
	}
	buildBrush->numSides = 0;
}

// Drops repeated planes; false, with the message, for two opposite planes.
bool RemoveDuplicateBrushPlanes(bspBrush_t *b) {
	for (int i = 1; i < b->numSides; i++) {
		for (int j = 0; j < i; j++) {
			if (b->sides[i].planeNum == b->sides[j].planeNum) {
				axLib::common->Printf("Entity %i, Brush %i: duplicate plane\n", b->entityNum, b->brushNum);
				for (int k = i + 1; k < b->numSides; k++) {
					b->sides[k - 1] = b->sides[k];
				}
				b->numSides--;
				// Steps back because the next side has moved into this slot. With planes 4, 8, 4,
				// 10, the side at 2 is dropped and 10, now at 2, is compared in its turn.
				i--;
				break;
			}
			// The two directions of a plane are neighbours in the plane list, the even and the odd
			// number of a pair: 6 ^ 1 is 7, and 7 ^ 1 is 6.
			if (b->sides[i].planeNum == (b->sides[j].planeNum ^ 1)) {
				axLib::common->Printf("Entity %i, Brush %i: mirrored plane\n", b->entityNum, b->brushNum);
				return false;
			}
		}
	}
	return true;
}

void SetBrushContents(bspBrush_t *b) {
	const axMaterial *m = b->sides[0].material;
	b->contentMaterial = m;
	b->contents = m->GetContentFlags();
	b->opaque = true;
	for (int i = 1; i < b->numSides; i++) {
		const axMaterial *sideMaterial = b->sides[i].material;
		if (sideMaterial == nullptr) {
			continue;
		}
		// Contents are the union over the sides, so a single area portal side marks the whole
		// brush.
		b->contents |= sideMaterial->GetContentFlags();
		if (sideMaterial->Coverage() != MC_OPAQUE) {
			b->opaque = false;
		}
	}
	if (b->contents & CONTENTS_AREAPORTAL_FLAG) {
		c_areaportals++;
	}
}

void ProcessMapBrush(const axMapBrush *mapBrush) {
	// ProcessMapEntity has already counted this entity, hence the minus one.
	const int entityNum = dmapState.numEntities - 1;
	// buildBrush has room for MAX_BUILD_SIDES sides, so this must be checked before any are
	// written.
	if (mapBrush->GetNumSides() > MAX_BUILD_SIDES) {
		axLib::common->Printf("Entity %i, Brush %i: more than %i sides\n", entityNum, entityPrimitive, MAX_BUILD_SIDES);
		return;
	}
	if (mapBrush->GetNumSides() == 0) {
		return;
	}
	bspBrush_t *b = buildBrush;
	b->entityNum = entityNum;
	b->brushNum = entityPrimitive;
	b->numSides = mapBrush->GetNumSides();
	bool fixedDegeneracies = false;
	for (int i = 0; i < mapBrush->GetNumSides(); i++) {
		const axMapBrushSide *ms = mapBrush->GetSide(i);
		bspSide_t &s = b->sides[i];
		s = bspSide_t{};
		s.planeNum = FindFloatPlane(ms->GetPlane(), &fixedDegeneracies);
		s.material = declManager->FindMaterial(ms->GetMaterial());
		ms->GetTextureVectors(s.texVec);
		// Offsets into [0, 1), so that texture coordinates stay small.
		s.texVec[0][3] -= std::floor(s.texVec[0][3]);
		// Using floor also brings negative offsets into range: 3.25 becomes 0.25, and -0.25
		// becomes 0.75.
		s.texVec[1][3] -= std::floor(s.texVec[1][3]);
	}

	if (!RemoveDuplicateBrushPlanes(b)) {
		ClearBuildBrush();
		return;
	}
	// Comes after the duplicates are gone, so a dropped side adds nothing to the contents.
	SetBrushContents(b);
	if (!BuildBspBrushWindings(b)) {
		ClearBuildBrush();
		return;
	}
	if ((b->contents & CONTENTS_AREAPORTAL_FLAG) && entityNum != 0) {
		axLib::common->Printf("Entity %i, Brush %i: areaportals only allowed in world\n", entityNum, entityPrimitive);
		ClearBuildBrush();
		return;
	}

	// The primitive gets its own copy, because buildBrush is about to be emptied for the next
	// brush.
	bspBrush_t *copy = DuplicateBspBrush(b);
	ClearBuildBrush();
	copy->entityNum = entityNum;
	copy->brushNum = entityPrimitive;
	// The stored brush is its own source; the pointer must not lead to the scratch brush.
	copy->sourceBrush = copy;
	dmapPrimitive_t *prim = NewPrimitive();
	prim->brush = copy;
	PushPrimitive(prim);
	if (fixedDegeneracies && dmapState.verboseEntities) {
		axLib::common->Warning("brush %d has degenerate plane equations", entityPrimitive);
	}
}

void ProcessMapPatch(const axMapPatch *patch) {
	if (dmapState.noCurves) {
		return;
	}
	c_numMapPatches++;
	const axMaterial *material = declManager->FindMaterial(patch->GetMaterial());

	// Subdivision changes the patch, so it works on a local copy and the map file's patch stays as
	// it was.
	axSurface_Patch cp(*patch);
	if (patch->GetExplicitlySubdivided()) {
		cp.SubdivideExplicit(patch->GetHorzSubdivisions(), patch->GetVertSubdivisions(), true);
	} else {
		cp.Subdivide(4.0f, 4.0f, -1.0f, true);
	}

	dmapPrimitive_t *prim = NewPrimitive();
	PushPrimitive(prim);
	const bool discrete = IsDiscreteMaterial(material);
	for (int i = 0; i + 2 < cp.GetNumIndexes(); i += 3) {
		dmapTri_t *tri = NewTri();
		// Starting at the second index only rotates the corners: (a, b, c) becomes (b, c, a),
		// which faces the same way.
		tri->v[0] = cp[cp.GetIndex(i + 1)];
		tri->v[1] = cp[cp.GetIndex(i + 2)];
		tri->v[2] = cp[cp.GetIndex(i)];
		tri->material = material;
		if (discrete) {
			// The patch's address serves as the group key, so triangles of a discrete material
			// carry a different key for each patch.
			tri->mergeGroup = patch;
		}
		tri->next = prim->tris;
		prim->tris = tri;
	}
}

void ProcessMapEntity(axMapEntity *mapEnt) {
	uEntity = &dmapState.entities[dmapState.numEntities];
	*uEntity = dmapEntity_t{};
	uEntity->mapEntity = mapEnt;
	// Counted before the primitives are processed, since ProcessMapBrush takes its entity number
	// from this count.
	dmapState.numEntities++;

	for (entityPrimitive = 0; entityPrimitive < mapEnt->GetNumPrimitives(); entityPrimitive++) {
		const axMapPrimitive *prim = mapEnt->GetPrimitive(entityPrimitive);
		if (prim->GetType() == axMapPrimitive::TYPE_BRUSH) {
			ProcessMapBrush(static_cast<const axMapBrush *>(prim));
		} else if (prim->GetType() == axMapPrimitive::TYPE_PATCH) {
			ProcessMapPatch(static_cast<const axMapPatch *>(prim));
		}
	}
	// The world, the first entity, keeps a zero origin even if it has an origin key.
	if (dmapState.numEntities != 1) {
		mapEnt->epairs.GetVector("origin", "", uEntity->origin);
	}
}

// Lights with noPrelight set never enter dmapState.lights, so neither the shadow pass nor the
// carving pass sees them.
void CreateMapLight(const axMapEntity *mapEnt) {
	if (axStr::CompareNoCase(mapEnt->epairs.GetString("classname"), "light") != 0) {
		return;
	}
	bool noPrelight = false;
	mapEnt->epairs.GetBool("noPrelight", "0", noPrelight);
	if (noPrelight) {
		return;
	}

	dmapLight_t *light = new dmapLight_t{};
	gameEdit->ParseSpawnArgsToRenderLight(&mapEnt->epairs, &light->def.parms);
	R_ComputeLightDefVolume(&light->def);
	axStr::Copynz(light->name, mapEnt->epairs.GetString("name"), sizeof(light->name));
	if (light->name[0] == '\0') {
		// Copied out first, because the light is gone by the time the message is written.
		const axVec3 origin = light->def.parms.origin;
		R_ReleaseLightDefDerived(&light->def);
		delete light;
		axLib::common->Error("Light at (%f,%f,%f) didn't have a name", origin.x, origin.y, origin.z);
	}
	dmapState.lights.Append(light);
}

} // namespace

bool LoadDMapFile(const char *filename) {
	axLib::common->Printf("--- LoadDMapFile ---\n");
	axLib::common->Printf("loading %s\n", filename);

	dmapState.mapFile = new axMapFile;
	if (!dmapState.mapFile->Parse(filename, false, false)) {
		// mapFile is set back to null, so no pointer to the deleted map is left in dmapState.
		delete dmapState.mapFile;
		dmapState.mapFile = nullptr;
		axLib::common->Warning("Couldn't load map file: '%s'", filename);
		return false;
	}

	dmapState.planes.ClearPlanes();
	dmapState.planes.SetGranularity(1024);
	c_numMapPatches = 0;
	c_areaportals = 0;
	dmapState.numEntities = 0;

	const int numMapEntities = dmapState.mapFile->GetNumEntities();
	// Allocated once at full size, so that uEntity and other pointers into the array stay valid
	// while entities are added. An empty map still gets room for one.
	dmapState.entities = static_cast<dmapEntity_t *>(
		Mem_AllocZeroed(static_cast<int>(sizeof(dmapEntity_t)) * (numMapEntities > 0 ? numMapEntities : 1)));
	if (buildBrush != nullptr) {
		DeleteBspBrush(buildBrush);
	}
	buildBrush = NewBspBrush(MAX_BUILD_SIDES);

	for (int i = 0; i < numMapEntities; i++) {
		ProcessMapEntity(dmapState.mapFile->GetEntity(i));
	}
	for (int i = 0; i < numMapEntities; i++) {
		CreateMapLight(dmapState.mapFile->GetEntity(i));
	}

	axBounds mapBounds;
	mapBounds.Clear();
	int brushes = 0;
	int triSurfs = 0;
	if (dmapState.numEntities > 0) {
		for (const dmapPrimitive_t *prim = dmapState.entities[0].primitives; prim != nullptr; prim = prim->next) {
			if (prim->brush != nullptr) {
				brushes++;
				// The printed size covers world brushes only; patches are counted but do not widen
				// it.
				mapBounds.AddBounds(prim->brush->bounds);
			} else if (prim->tris != nullptr) {
				triSurfs++;
			}
		}
	}
	axLib::common->Printf("%5i total world brushes\n", brushes);
	axLib::common->Printf("%5i total world triSurfs\n", triSurfs);
	axLib::common->Printf("%5i patches\n", c_numMapPatches);
	axLib::common->Printf("%5i entities\n", dmapState.numEntities);
	axLib::common->Printf("%5i planes\n", dmapState.planes.Num());
	axLib::common->Printf("%5i areaportals\n", c_areaportals);
	axLib::common->Printf("size: %5.0f,%5.0f,%5.0f to %5.0f,%5.0f,%5.0f\n", mapBounds[0][0], mapBounds[0][1],
						  mapBounds[0][2], mapBounds[1][0], mapBounds[1][1], mapBounds[1][2]);
	return true;
}
