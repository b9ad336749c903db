// axMapBrush and axMapBrushSide, a level source's convex brush.
#ifndef VORN3_LIB_TEXT_MAPBRUSH_H
#define VORN3_LIB_TEXT_MAPBRUSH_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "lib/text/MapPrimitive.h"

class axFile;
class axLexer;

// One bounding plane of a brush with its material and texture projection.
class axMapBrushSide {
	friend class axMapBrush;

public:
	axMapBrushSide();

	const char *GetMaterial() const { return material.Text(); }
	void SetMaterial(const char *newMaterial) { material = newMaterial; }
	const axPlane &GetPlane() const { return plane; }
	void SetPlane(const axPlane &newPlane) { plane = newPlane; }
	void SetTextureMatrix(const axVec3 mat[2]) {
		texMat[0] = mat[0];
		texMat[1] = mat[1];
	}
	void GetTextureMatrix(axVec3 &mat1, axVec3 &mat2) const {
		mat1 = texMat[0];
		mat2 = texMat[1];
	}
	// The origin of the owning entity when the side was read.
	const axVec3 &GetOrigin() const { return origin; }
	void SetOrigin(const axVec3 &newOrigin) { origin = newOrigin; }
	// The texture's S and T projection: the matrix applied to the plane's
	// default texture axes, with the origin folded into the offsets.
	void GetTextureVectors(axVec4 v[2]) const;

private:
	axStr material;
	axPlane plane;
	axVec3 texMat[2];
	axVec3 origin;
};

// A convex solid given by its bounding planes.
class axMapBrush : public axMapPrimitive {
public:
	axMapBrush();
	~axMapBrush() override;

	// Reads a brush block after its keyword: planes as four numbers in the
	// new format, as three points otherwise. Null on a failure the lexer's
	// flags let return.
	static axMapBrush *Parse(axLexer &src, const axVec3 &origin, bool newFormat = true,
							 float version = CURRENT_MAP_VERSION);
	// Reads a brush of the oldest plane-points syntax, its opening brace
	// already taken.
	static axMapBrush *ParseTarn(axLexer &src, const axVec3 &origin);
	// Writes a complete brushDef3 block; planes go out as they are held.
	bool Write(axFile *fp, int primitiveNum, const axVec3 &origin) const;

	int GetNumSides() const { return sides.Num(); }
	// The brush takes the side over.
	int AddSide(axMapBrushSide *side) { return sides.Append(side); }
	axMapBrushSide *GetSide(int i) const { return sides[i]; }
	uint32_t GetGeometryCRC() const;

private:
	axList<axMapBrushSide *> sides;
};

#endif
