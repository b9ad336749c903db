// axMapPatch, a level source's curved surface.
#ifndef VORN3_LIB_TEXT_MAPPATCH_H
#define VORN3_LIB_TEXT_MAPPATCH_H

#include <cstdint>

#include "lib/core/Str.h"
#include "lib/geometry/Surface_Patch.h"
#include "lib/math/Vector.h"
#include "lib/text/MapPrimitive.h"

class axFile;
class axLexer;

// A curved surface given by a grid of control points; the control point
// at row r and column c is verts[r * width + c].
class axMapPatch : public axMapPrimitive, public axSurface_Patch {
public:
	axMapPatch();
	axMapPatch(int maxPatchWidth, int maxPatchHeight);

	// Reads a patch block after its keyword. The grid's size is checked
	// before anything is allocated: a size below 1, or more points than the
	// rest of the text could hold, is a reading error.
	static axMapPatch *Parse(axLexer &src, const axVec3 &origin, bool patchDef3 = true,
							 float version = CURRENT_MAP_VERSION);
	// Writes a complete patchDef2 or patchDef3 block, column by column, with
	// the origin added back to the control points; the pairs are not written.
	bool Write(axFile *fp, int primitiveNum, const axVec3 &origin) const;

	const char *GetMaterial() const { return material.Text(); }
	void SetMaterial(const char *newMaterial) { material = newMaterial; }
	int GetHorzSubdivisions() const { return horzSubdivisions; }
	int GetVertSubdivisions() const { return vertSubdivisions; }
	bool GetExplicitlySubdivided() const { return explicitSubdivisions; }
	void SetHorzSubdivisions(int n) { horzSubdivisions = n; }
	void SetVertSubdivisions(int n) { vertSubdivisions = n; }
	void SetExplicitlySubdivided(bool b) { explicitSubdivisions = b; }
	uint32_t GetGeometryCRC() const;

private:
	axStr material;
	int horzSubdivisions;
	int vertSubdivisions;
	bool explicitSubdivisions;
};

#endif
