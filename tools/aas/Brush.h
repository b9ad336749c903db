// axBrush and axBrushSide, the convex brushes of the navigation compiler.
#ifndef VORN3_TOOLS_AAS_BRUSH_H
#define VORN3_TOOLS_AAS_BRUSH_H

#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Mat3.h"
#include "lib/math/Plane.h"

class axBrushList;

// Coordinates beyond this on any axis count as unbounded.
constexpr float AAS_WORLD_LIMIT = 131072.0f;

// Side flags.
constexpr int SIDE_FROM_SPLIT = 0x1;	// made on the plane a split cut along
constexpr int SIDE_BEVEL = 0x2;			// added for the box expansion
constexpr int SIDE_SPLITTER_USED = 0x4; // no longer a split plane candidate

// Brush flags.
constexpr int BRUSH_NO_SPLITTERS = 0x1; // no side may still split the brush BSP
constexpr int BRUSH_FROM_PATCH = 0x1000;

// One bounding plane of a brush (its normal points out) with the polygon in
// which it touches the brush.
class axBrushSide {
public:
	axBrushSide() : flags(0), planeNum(-1), plane(axPlane::zero), winding(nullptr) {}
	axBrushSide(const axPlane &plane, int planeNum) : flags(0), planeNum(planeNum), plane(plane), winding(nullptr) {}
	~axBrushSide() { delete winding; }
	axBrushSide(const axBrushSide &) = delete;
	axBrushSide &operator=(const axBrushSide &) = delete;

	axBrushSide *Copy() const;
	// New sides for the parts of the winding in front of and behind the plane
	// (either may be none); 3 both, 0 front only, 1 back only or neither.
	int Split(const axPlane &splitPlane, axBrushSide **front, axBrushSide **back) const;

	int flags;
	int planeNum;
	axPlane plane;
	axWinding *winding;
};

// A convex volume bounded by its sides; it owns them and their windings.
class axBrush {
public:
	axBrush();
	~axBrush();
	axBrush(const axBrush &) = delete;
	axBrush &operator=(const axBrush &) = delete;

	// Takes the sides over, emptying the list.
	bool FromSides(axList<axBrushSide *> &sideList);
	bool FromBounds(const axBounds &b);
	// A thin brush through the polygon: its plane, the plane turned around,
	// and one side along each edge long enough.
	bool FromWinding(const axWinding &w, const axPlane &windingPlane);
	// The side windings and bounds afresh; false when they close no bounded
	// volume.
	bool BuildWindings();
	// The bounds of the windings; a brush without points or beyond the world
	// limit is an Error, after the source brush (when given) went to
	// "error_brush_original.map".
	void BoundBrush(const axBrush *original = nullptr);
	axBrush *Copy() const;
	// Rotates the side planes about the world origin, then moves them.
	bool Transform(const axVec3 &origin, const axMat3 &axis);
	float Volume() const;
	// True when four or more sides with windings remain.
	bool DropSidesWithoutWinding();

	// The pieces in front of and behind the plane (either output may be null
	// when only the side is asked for): 0 front, 1 back, 3 split. This brush
	// is never changed.
	int Split(const axPlane &plane, int planeNum, axBrush **front, axBrush **back) const;
	// The fragments of this brush outside the other; whether they intersect.
	bool Subtract(const axBrush *other, axBrushList &list) const;
	// Takes the other brush in when they share exactly one face and the union
	// stays convex; the other is left as it was.
	bool MergeWith(const axBrush *other);
	bool MergeWithIfTouching(const axBrush *other);
	void AddAxialBoxBevels();
	// Moves every plane out by the box, so that the box's origin may stand
	// anywhere outside the brush.
	bool ExpandForAxialBox(const axBounds &box);

	int GetNumSides() const { return sides.Num(); }
	axBrushSide *GetSide(int i) const { return sides[i]; }

	axBrush *next;
	int entityNum;
	int primitiveNum;
	int flags;
	bool windingsValid;
	int contents;
	int splitSide;
	int savedSplitSide;
	axBounds bounds;
	axList<axBrushSide *> sides;
};

#endif
