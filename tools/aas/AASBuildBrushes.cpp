// The level's world and obstacle brushes, and its patches cut into thin
// brushes, as AAS compiler brushes with AAS contents.

#include <cmath>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/aas/AASFile.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "lib/text/MapPatch.h"
#include "renderer/material/Material.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"

namespace {

// Snaps a nearly axial normal onto its axis; true when it changed.
bool FixDegenerateNormal(axVec3 &normal) {
	const axVec3 before = normal;
	normal.FixDegenerateNormal();
	return normal.x != before.x || normal.y != before.y || normal.z != before.z;
}

// A snapped brush plane whose distance is nearly whole becomes whole.
axPlane FixDegeneratePlane(const axPlane &plane) {
	axPlane fixed = plane;
	axVec3 normal = plane.Normal();
	// Rounding waits for a snapped normal, so a plane that was already axial, or that really
	// slopes, comes back with its distance untouched. After a snap, a distance of 64.00005 becomes
	// 64, while 64.3 is too far from a whole number and stays.
	if (FixDegenerateNormal(normal)) {
		fixed.SetNormal(normal);
		const float rounded = std::floor(fixed.d + 0.5f);
		if (std::fabs(fixed.d - rounded) < 0.0001f) {
			fixed.d = rounded;
		}
	}
	return fixed;
}

int MaterialContents(const char *name) {
	return declManager->FindMaterial(name, true)->GetContentFlags();
}

} // namespace

// Solid wins outright: a solid material that is also water or an area portal gives just
// AREACONTENTS_SOLID. The other flags add up, so water with an area portal keeps both bits. Zero
// means navigation has no use for the primitive, and both converters then drop it.
int axAASBuild::ContentsToAAS(int contents) {
	if (contents & (CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_AAS_SOLID)) {
		return AREACONTENTS_SOLID;
	}
	int aasContents = 0;
	if (contents & CONTENTS_WATER) {
		aasContents |= AREACONTENTS_WATER;
	}
	if (contents & CONTENTS_AREAPORTAL) {
		aasContents |= AREACONTENTS_CLUSTERPORTAL;
	}
	if (contents & CONTENTS_AAS_OBSTACLE) {
		aasContents |= AREACONTENTS_OBSTACLE;
	}
	return aasContents;
}

// The list comes in by value and goes back as the result, so a caller has to carry on with the
// returned list, as LoadEntityBrushes does for each primitive.
axBrushList axAASBuild::ConvertMapBrush(const axMapBrush *mapBrush, const axVec3 &origin, const axMat3 &axis,
	int entityNum, int primitiveNum, axBrushList brushList) {
	int contents = 0;
	axList<axBrushSide *> sideList(16);
	for (int i = 0; i < mapBrush->GetNumSides(); i++) {
		const axMapBrushSide *mapSide = mapBrush->GetSide(i);
		// The contents of all sides are joined, so one solid side makes the whole brush solid.
		contents |= MaterialContents(mapSide->GetMaterial());
		sideList.Append(new axBrushSide(FixDegeneratePlane(mapSide->GetPlane()), -1));
	}
	const int aasContents = ContentsToAAS(contents);
	if (!aasContents) {
		// The sides were allocated above and no brush has received them yet, so they are freed
		// here.
		for (int i = 0; i < sideList.Num(); i++) {
			delete sideList[i];
		}
		return brushList;
	}
	axBrush *brush = new axBrush();
	brush->contents = aasContents;
	if (!brush->FromSides(sideList)) {
		axLib::common->Printf("WARNING: brush primitive %d on entity %d is degenerate\n", primitiveNum, entityNum);
		delete brush;
		return brushList;
	}
	brush->entityNum = entityNum;
	brush->primitiveNum = primitiveNum;
	// The planes were snapped and the brush formed in the entity's own space; the rotation and
	// origin are applied afterwards.
	brush->Transform(origin, axis);
	brushList.AddToTail(brush);
	return brushList;
}

axBrushList axAASBuild::ConvertMapPatch(const axMapPatch *mapPatch, const axVec3 &origin, const axMat3 &axis,
	int entityNum, int primitiveNum, axBrushList brushList) {
	const int aasContents = ContentsToAAS(MaterialContents(mapPatch->GetMaterial()));
	if (!aasContents) {
		return brushList;
	}
	// The map file's subdivisions were bounded when it was read.
	axSurface_Patch mesh(*mapPatch);
	if (mapPatch->GetExplicitlySubdivided()) {
		mesh.SubdivideExplicit(mapPatch->GetHorzSubdivisions(), mapPatch->GetVertSubdivisions(), false, true);
	} else {
		mesh.Subdivide(24.0f, 24.0f, -1.0f, false);
	}

	int numBrushes = 0;
	// Makes one brush from a piece of the mesh and appends it to the list. A piece that gives no
	// brush is dropped quietly and not counted, which lets the warning below wait until the whole
	// patch has failed. BRUSH_FROM_PATCH makes BrushMergeAllowed refuse these brushes.
	auto makeBrush = [&](const axVec3 *points, int numPoints, const axVec3 &normal, float d) {
		axBrush *brush = new axBrush();
		brush->contents = aasContents;
		if (!brush->FromWinding(axWinding(points, numPoints), axPlane(normal.x, normal.y, normal.z, d))) {
			delete brush;
			return;
		}
		brush->entityNum = entityNum;
		brush->primitiveNum = primitiveNum;
		brush->flags |= BRUSH_FROM_PATCH;
		brush->Transform(origin, axis);
		brushList.AddToTail(brush);
		numBrushes++;
	};
	const int width = mesh.GetWidth();
	const int height = mesh.GetHeight();
	for (int i = 0; width > 1 && height > 1 && i < width - 1; i++) {
		for (int j = 0; j < height - 1; j++) {
			// Vertices lie row by row. In a mesh 3 wide, the cell at i = 1, j = 1 starts at v = 4
			// and has the corners 4, 5, 8 and 7, in order around the cell.
			const int v = j * width + i;
			const axVec3 p1 = mesh[v].xyz;
			const axVec3 p2 = mesh[v + 1].xyz;
			const axVec3 p3 = mesh[v + width + 1].xyz;
			const axVec3 p4 = mesh[v + width].xyz;

			axVec3 n1 = (p2 - p1).Cross(p3 - p1);
			const float length1 = n1.Normalize();
			FixDegenerateNormal(n1);
			if (length1 != 0.0f) {
				const float d1 = -(n1 * p1);
				// A fourth corner within 0.1 of the first triangle's plane makes the cell one flat
				// quad. With p1 (0,0,0), p2 (8,0,0), p3 (8,8,0) and p4 (0,8,0.05) the distance is
				// 0.05 and one brush results; with p4 at height 2 the cell becomes two triangles.
				if (std::fabs(n1 * p4 + d1) < 0.1f) {
					const axVec3 quad[4] = {p1, p2, p3, p4};
					makeBrush(quad, 4, n1, d1);
					continue;
				}
				const axVec3 triangle[3] = {p1, p2, p3};
				makeBrush(triangle, 3, n1, d1);
			}
			// Reached when the cell is bent, or when its first triangle has no area, for instance
			// because p1 and p2 coincide; then this half alone can stand for the cell.
			axVec3 n2 = (p3 - p1).Cross(p4 - p1);
			const float length2 = n2.Normalize();
			FixDegenerateNormal(n2);
			if (length2 == 0.0f) {
				continue;
			}
			const axVec3 triangle[3] = {p1, p3, p4};
			makeBrush(triangle, 3, n2, -(n2 * p1));
		}
	}
	if (!numBrushes) {
		axLib::common->Printf("WARNING: patch primitive %d on entity %d is completely degenerate\n", primitiveNum,
			entityNum);
	}
	return brushList;
}

axBrushList axAASBuild::LoadEntityBrushes(const axMapEntity *mapEnt, int entityNum, axBrushList brushList) {
	if (mapEnt->GetNumPrimitives() == 0) {
		return brushList;
	}
	const axVec3 origin = mapEnt->epairs.GetVector("origin", "0 0 0");
	axMat3 axis;
	// A rotation key takes precedence over angle, and an entity with neither is left unrotated.
	if (mapEnt->epairs.FindKey("rotation")) {
		axis = mapEnt->epairs.GetMatrix("rotation", "1 0 0 0 1 0 0 0 1");
	} else {
		const float angle = mapEnt->epairs.GetFloat("angle", "0");
		axis = angle != 0.0f ? axAngles(0.0f, angle, 0.0f).ToMat3() : axMat3::identity;
	}
	// The index counts every primitive, also patches the type leaves out, so the numbers in the
	// warnings match the entity's own list.
	for (int i = 0; i < mapEnt->GetNumPrimitives(); i++) {
		const axMapPrimitive *prim = mapEnt->GetPrimitive(i);
		if (prim->GetType() == axMapPrimitive::TYPE_BRUSH) {
			brushList = ConvertMapBrush(static_cast<const axMapBrush *>(prim), origin, axis, entityNum, i, brushList);
		} else if (prim->GetType() == axMapPrimitive::TYPE_PATCH && aasSettings->usePatches) {
			brushList = ConvertMapPatch(static_cast<const axMapPatch *>(prim), origin, axis, entityNum, i, brushList);
		}
	}
	return brushList;
}

axBrushList axAASBuild::LoadBrushes(const axMapFile *mapFile, axBrushList brushList) {
	axLib::common->Printf("[Brush Load]\n");
	// Entity 0 is loaded whatever its class. Build comes here after FindEntityClasses has matched
	// at least one entity, so there is an entity 0 to ask for.
	brushList = LoadEntityBrushes(mapFile->GetEntity(0), 0, brushList);
	for (int i = 1; i < mapFile->GetNumEntities(); i++) {
		const axMapEntity *mapEnt = mapFile->GetEntity(i);
		if (axStr::CompareNoCase(mapEnt->epairs.GetString("classname"), "func_aas_obstacle") == 0) {
			brushList = LoadEntityBrushes(mapEnt, i, brushList);
		}
	}
	axLib::common->Printf("%6d brushes\n", brushList.Num());
	return brushList;
}
