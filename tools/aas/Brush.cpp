// Brushes and their sides: building them from planes, bounds or a polygon,
// their windings and bounds, copies, transforms and volume.

#include <cmath>

#include "framework/Common.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushMap.h"

// Brushes start as bounding planes, and BuildWindings turns these into polygons by clipping a base
// polygon on each plane against the other planes. FromSides, FromBounds and Transform set or move
// planes and then go through it, so their result tells whether the planes close a bounded volume.
// FromWinding instead puts the given polygon on its first side and takes the bounds through
// BoundBrush. Sides own their windings and a brush owns its sides, so copies are deep. A side may
// have a null winding, which Volume skips and DropSidesWithoutWinding removes.
axBrushSide *axBrushSide::Copy() const {
	axBrushSide *side = new axBrushSide(plane, planeNum);
	side->flags = flags;
	if (winding) {
		side->winding = winding->Copy();
	}
	return side;
}

int axBrushSide::Split(const axPlane &splitPlane, axBrushSide **front, axBrushSide **back) const {
	*front = *back = nullptr;
	axWinding *frontWinding = nullptr;
	axWinding *backWinding = nullptr;
	winding->Split(splitPlane, 0.0f, &frontWinding, &backWinding);
	auto piece = [this](axWinding *w) {
		axBrushSide *side = new axBrushSide(plane, planeNum);
		side->flags = flags;
		side->winding = w;
		return side;
	};
	if (frontWinding) {
		*front = piece(frontWinding);
	}
	if (backWinding) {
		*back = piece(backWinding);
	}
	if (frontWinding && backWinding) {
		return axPlane::SIDE_CROSS;
	}
	return frontWinding ? axPlane::SIDE_FRONT : axPlane::SIDE_BACK;
}

axBrush::axBrush()
	: next(nullptr), entityNum(0), primitiveNum(0), flags(0), windingsValid(false), contents(0), splitSide(0),
	  savedSplitSide(0), sides(16) {
	bounds.Clear();
}

axBrush::~axBrush() {
	for (int i = 0; i < sides.Num(); i++) {
		delete sides[i];
	}
}

bool axBrush::FromSides(axList<axBrushSide *> &sideList) {
	for (int i = 0; i < sideList.Num(); i++) {
		sides.Append(sideList[i]);
	}
	sideList.Clear();
	return BuildWindings();
}

bool axBrush::FromBounds(const axBounds &b) {
	for (int axis = 0; axis < 3; axis++) {
		for (int dir = -1; dir <= 1; dir += 2) {
			axVec3 normal(0.0f, 0.0f, 0.0f);
			normal[axis] = static_cast<float>(dir);
			const float bound = dir < 0 ? b[0][axis] : b[1][axis];
			// With a lower x bound of -8, dir is -1 and d becomes -(-1 * -8) = -8, so the plane
			// holds x = -8 and its normal points out of the box.
			sides.Append(new axBrushSide(axPlane(normal.x, normal.y, normal.z, -(dir * bound)), -1));
		}
	}
	return BuildWindings();
}

bool axBrush::FromWinding(const axWinding &w, const axPlane &windingPlane) {
	sides.Append(new axBrushSide(windingPlane, -1));
	sides.Append(new axBrushSide(-windingPlane, -1));

	const axVec3 n = windingPlane.Normal();
	axVec3 axis(0.0f, 0.0f, 0.0f);
	int dominant;
	if (std::fabs(n.z) > std::fabs(n.x) && std::fabs(n.z) > std::fabs(n.y)) {
		dominant = 2;
	} else if (std::fabs(n.x) >= std::fabs(n.y)) {
		dominant = 0;
	} else {
		dominant = 1;
	}
	// Edges are crossed with the signed main axis of the normal, not with the normal itself, so
	// the edge sides run parallel to that coordinate axis.
	axis[dominant] = n[dominant] > 0.0f ? 1.0f : -1.0f;

	for (int i = 0; i < w.GetNumPoints(); i++) {
		const axVec3 p0 = w[i].ToVec3();
		const axVec3 p1 = w[(i + 1) % w.GetNumPoints()].ToVec3();
		axVec3 normal = (p1 - p0).Cross(axis);
		// Normalize returns the former length, here the edge length seen along the axis; edges
		// under half a unit get no side.
		if (normal.Normalize() < 0.5f) {
			continue;
		}
		sides.Append(new axBrushSide(axPlane(normal.x, normal.y, normal.z, -(normal * p1)), -1));
	}
	if (sides.Num() > 3) {
		// Only this side gets a winding, so the bounds below are those of the polygon itself.
		sides[0]->winding = w.Copy();
		windingsValid = true;
		BoundBrush();
		return true;
	}
	for (int i = 0; i < sides.Num(); i++) {
		delete sides[i];
	}
	sides.Clear();
	return false;
}

bool axBrush::BuildWindings() {
	bounds.Clear();
	for (int i = 0; i < sides.Num(); i++) {
		axBrushSide *side = sides[i];
		delete side->winding;
		axWinding *w = new axWinding();
		// A plane is n * p + d = 0, so its distance along the normal is -d.
		w->BaseForPlane(side->plane.Normal(), -side->plane.d);
		for (int j = 0; j < sides.Num() && w; j++) {
			if (j != i) {
				// Side normals point out, so the plane is turned around to keep the part inside
				// the brush. Once nothing is left w is null, which ends the loop.
				w = w->Clip(-sides[j]->plane, 0.1f, true);
			}
		}
		side->winding = w;
		if (w) {
			for (int k = 0; k < w->GetNumPoints(); k++) {
				bounds.AddPoint((*w)[k].ToVec3());
			}
		}
	}
	// Cleared bounds are inverted, so a minimum above the maximum means that no winding added a
	// point.
	if (bounds[0].x > bounds[1].x) {
		return false;
	}
	for (int axis = 0; axis < 3; axis++) {
		if (bounds[0][axis] < -AAS_WORLD_LIMIT || bounds[1][axis] > AAS_WORLD_LIMIT) {
			return false;
		}
	}
	windingsValid = true;
	return true;
}

namespace {

// The failing brush's source goes to a map of its own before the error.
void WriteErrorBrush(const axBrush *original) {
	if (original) {
		axBrushMap map("error_brush", "_original");
		map.WriteBrush(original);
	}
}

} // namespace

void axBrush::BoundBrush(const axBrush *original) {
	bounds.Clear();
	for (int i = 0; i < sides.Num(); i++) {
		const axWinding *w = sides[i]->winding;
		for (int k = 0; w && k < w->GetNumPoints(); k++) {
			bounds.AddPoint((*w)[k].ToVec3());
		}
	}
	if (bounds[0].x > bounds[1].x) {
		WriteErrorBrush(original);
		axLib::common->Error("axBrush::BoundBrush: brush %d on entity %d without windings", primitiveNum, entityNum);
	}
	for (int axis = 0; axis < 3; axis++) {
		if (bounds[0][axis] < -AAS_WORLD_LIMIT || bounds[1][axis] > AAS_WORLD_LIMIT) {
			WriteErrorBrush(original);
			axLib::common->Error("axBrush::BoundBrush: brush %d on entity %d is unbounded", primitiveNum, entityNum);
		}
	}
}

// The copy is linked into no list, and its flags and split marks keep the constructor's values.
axBrush *axBrush::Copy() const {
	axBrush *b = new axBrush();
	b->entityNum = entityNum;
	b->primitiveNum = primitiveNum;
	b->contents = contents;
	b->windingsValid = windingsValid;
	b->bounds = bounds;
	for (int i = 0; i < sides.Num(); i++) {
		b->sides.Append(sides[i]->Copy());
	}
	return b;
}

bool axBrush::Transform(const axVec3 &origin, const axMat3 &axis) {
	bool transformed = false;
	if (axis != axMat3::identity) {
		for (int i = 0; i < sides.Num(); i++) {
			axPlane &plane = sides[i]->plane;
			// Turning about the world origin keeps a plane's distance from it, so d stays as it
			// is.
			plane.SetNormal(plane.Normal() * axis);
		}
		transformed = true;
	}
	if (origin != axVec3(0.0f, 0.0f, 0.0f)) {
		for (int i = 0; i < sides.Num(); i++) {
			axPlane &plane = sides[i]->plane;
			// The plane x = 8 has d = -8; moved by 16 along x it gets d = -24, which is x = 24.
			plane.d -= plane.Normal() * origin;
		}
		transformed = true;
	}
	return transformed ? BuildWindings() : true;
}

// Adds up pyramids from one corner to each face, area times height over 3. The corner lies behind
// or on the face planes, hence the minus sign. In a cube with edge 2 the three faces at the corner
// add 0 and the others 2 * 4 each, so 24 / 3 = 8.
float axBrush::Volume() const {
	const axWinding *first = nullptr;
	int i = 0;
	for (; i < sides.Num(); i++) {
		if (sides[i]->winding) {
			first = sides[i]->winding;
			break;
		}
	}
	if (!first) {
		return 0.0f;
	}
	const axVec3 corner = (*first)[0].ToVec3();
	float volume = 0.0f;
	for (; i < sides.Num(); i++) {
		const axWinding *w = sides[i]->winding;
		if (w) {
			volume += -sides[i]->plane.Distance(corner) * w->GetArea();
		}
	}
	return volume * (1.0f / 3.0f);
}

bool axBrush::DropSidesWithoutWinding() {
	int kept = 0;
	for (int i = 0; i < sides.Num(); i++) {
		if (sides[i]->winding) {
			// kept never runs ahead of i, so no side is overwritten before it has been looked at.
			sides[kept++] = sides[i];
		} else {
			delete sides[i];
		}
	}
	while (sides.Num() > kept) {
		sides.RemoveIndex(sides.Num() - 1);
	}
	return kept >= 4;
}
