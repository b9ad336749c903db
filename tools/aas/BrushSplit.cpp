// Cutting and growing single brushes: split by a plane, subtraction of
// another brush, merge with a touching one, bevels and box expansion.

#include <cmath>

#include "framework/Common.h"
#include "lib/core/WorkMemory.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

namespace {

// A copy of the side whose winding keeps only what lies in front of the
// plane (nothing left is no reason to drop the side).
axBrushSide *ClippedCopy(const axBrushSide *side, const axPlane &plane) {
	axBrushSide *copy = side->Copy();
	if (copy->winding) {
		copy->winding = copy->winding->Clip(plane, 0.01f, true);
	}
	return copy;
}

} // namespace

// Leaves this brush as it is and hands out new brushes that the caller owns. Pass both outputs to
// get the pieces, or neither to learn only the side.
int axBrush::Split(const axPlane &plane, int planeNum, axBrush **front, axBrush **back) const {
	if (front) {
		*front = nullptr;
	}
	if (back) {
		*back = nullptr;
	}
	// The bounds settle a brush clear of the plane without measuring a single winding point.
	const int quick = bounds.PlaneSide(plane, -0.1f);
	if (quick == axPlane::SIDE_FRONT) {
		if (front) {
			*front = Copy();
		}
		return axPlane::SIDE_FRONT;
	}
	if (quick == axPlane::SIDE_BACK) {
		if (back) {
			*back = Copy();
		}
		return axPlane::SIDE_BACK;
	}

	axWorkScope scope;
	float *minDist = AX_WORK_FLOATS(scope, sides.Num());
	float *maxDist = AX_WORK_FLOATS(scope, sides.Num());
	float maxFront = 0.0f;
	float maxBack = 0.0f;
	for (int i = 0; i < sides.Num(); i++) {
		const axWinding *w = sides[i]->winding;
		// These starting values only need to lie beyond the 0.1 tests below. When all points are
		// 50 in front, the minimum stays 10 and still counts as in front.
		minDist[i] = 10.0f;
		maxDist[i] = -10.0f;
		if (!w) {
			continue;
		}
		for (int k = 0; k < w->GetNumPoints(); k++) {
			const float d = plane.Distance((*w)[k].ToVec3());
			if (d < minDist[i]) {
				minDist[i] = d;
			}
			if (d > maxDist[i]) {
				maxDist[i] = d;
			}
		}
		if (maxDist[i] > maxFront) {
			maxFront = maxDist[i];
		}
		if (minDist[i] < maxBack) {
			maxBack = minDist[i];
		}
	}
	auto whole = [this, front, back](int side) {
		axBrush **out = side == axPlane::SIDE_FRONT ? front : back;
		if (out) {
			*out = Copy();
		}
		return side;
	};
	// Reaching less than 0.1 across does not count as crossing. A brush that thin on both sides
	// goes to the back, as this test comes first.
	if (maxFront < 0.1f) {
		return whole(axPlane::SIDE_BACK);
	}
	if (maxBack > -0.1f) {
		return whole(axPlane::SIDE_FRONT);
	}

	// The plane's own large winding, trimmed by each side's flipped plane, shrinks to the brush's
	// cross section, which becomes the new face of both pieces.
	axWinding *mid = new axWinding();
	mid->BaseForPlane(plane.Normal(), -plane.d);
	for (int i = 0; i < sides.Num() && mid; i++) {
		mid = mid->Clip(-sides[i]->plane, 0.1f, false);
	}
	// Without a usable cross section the brush stays whole and goes to the side it reaches deeper
	// into: 0.3 in front and 2 behind makes it a back brush.
	if (!mid || mid->IsTiny() || mid->IsHuge()) {
		if (mid && mid->IsHuge()) {
			const axVec3 size = bounds[1] - bounds[0];
			axLib::common->Printf("WARNING: brush %d on entity %d is unbounded"
								  "( %1.2f %1.2f %1.2f )-( %1.2f %1.2f %1.2f )-( %1.2f %1.2f %1.2f )\n",
				primitiveNum, entityNum, bounds[0].x, bounds[0].y, bounds[0].z, bounds[1].x, bounds[1].y, bounds[1].z,
				size.x, size.y, size.z);
		}
		delete mid;
		return whole(maxFront > -maxBack ? axPlane::SIDE_FRONT : axPlane::SIDE_BACK);
	}
	if (!front && !back) {
		delete mid;
		return axPlane::SIDE_CROSS;
	}

	axBrush *pieces[2] = {new axBrush(), new axBrush()};
	for (axBrush *piece : pieces) {
		piece->entityNum = entityNum;
		piece->primitiveNum = primitiveNum;
		piece->contents = contents;
	}
	for (int i = 0; i < sides.Num(); i++) {
		const axBrushSide *side = sides[i];
		if (!side->winding) {
			continue;
		}
		// Sides clear of the plane go to one piece only; those touching or crossing it are cut for
		// both.
		if (minDist[i] >= 0.1f) {
			pieces[0]->sides.Append(side->Copy());
		} else if (maxDist[i] <= -0.1f) {
			pieces[1]->sides.Append(side->Copy());
		} else {
			axBrushSide *frontSide;
			axBrushSide *backSide;
			side->Split(plane, &frontSide, &backSide);
			// A side nearly on the plane still bounds both pieces: each keeps
			// what lies within 0.12 of its own side.
			const axVec3 n = plane.Normal();
			pieces[0]->sides.Append(frontSide ? frontSide : ClippedCopy(side, axPlane(n.x, n.y, n.z, plane.d + 0.12f)));
			pieces[1]->sides.Append(backSide ? backSide : ClippedCopy(side, axPlane(-n.x, -n.y, -n.z, 0.12f - plane.d)));
		}
	}

	// Side planes face out of their brush, so the front piece's cut takes the opposite plane and
	// number, and the back piece's cut the plane itself.
	axBrushSide *frontCut = new axBrushSide(-plane, planeNum ^ 1);
	frontCut->flags = SIDE_FROM_SPLIT;
	frontCut->winding = mid->Reverse();
	pieces[0]->sides.Append(frontCut);
	pieces[0]->windingsValid = true;
	pieces[0]->BoundBrush(this);

	axBrushSide *backCut = new axBrushSide(plane, planeNum);
	backCut->flags = SIDE_FROM_SPLIT;
	// The back cut takes over mid, so it must not be deleted here.
	backCut->winding = mid;
	pieces[1]->sides.Append(backCut);
	pieces[1]->windingsValid = true;
	pieces[1]->BoundBrush(this);

	*front = pieces[0];
	*back = pieces[1];
	return axPlane::SIDE_CROSS;
}

// Peels this brush along the other's planes: what lies in front of each becomes a fragment, and
// what lies behind goes on to the next. True means something was left behind all of them, so the
// brushes overlap; when the other covers this one, the list is then empty. On false the fragments
// are freed.
bool axBrush::Subtract(const axBrush *other, axBrushList &list) const {
	// Brushes already in the list are dropped from it without being deleted.
	list = axBrushList();
	axBrush *in = nullptr;
	for (int i = 0; i < other->GetNumSides(); i++) {
		const axBrushSide *side = other->GetSide(i);
		// The first cut works on this brush, which must survive; later ones work on the remainder,
		// which is deleted once cut.
		const axBrush *from = i == 0 ? this : in;
		if (!from) {
			list.Free();
			return false;
		}
		axBrush *front;
		axBrush *back;
		from->Split(side->plane, side->planeNum, &front, &back);
		if (front) {
			list.AddToTail(front);
		}
		delete in;
		in = back;
	}
	if (!in) {
		list.Free();
		return false;
	}
	delete in;
	return true;
}

namespace {

// Plane numbers of the same plane or of opposite planes.
bool SamePlanePair(int a, int b) {
	// 6 and 7 differ only in the lowest bit and match; 7 and 8 do not.
	return ((a ^ b) >> 1) == 0;
}

// Whether every winding point of g's sides off the shared pair lies at most
// 0.1 in front of each of f's sides off it.
bool ConvexAcross(const axBrush *f, const axBrush *g, int shared) {
	// This tests g's points against f's planes only, so MergeWith calls it both ways round.
	for (int i = 0; i < f->GetNumSides(); i++) {
		const axBrushSide *fs = f->GetSide(i);
		if (SamePlanePair(shared, fs->planeNum)) {
			continue;
		}
		for (int j = 0; j < g->GetNumSides(); j++) {
			const axBrushSide *gs = g->GetSide(j);
			if (!gs->winding || SamePlanePair(shared, gs->planeNum)) {
				continue;
			}
			for (int k = 0; k < gs->winding->GetNumPoints(); k++) {
				if (fs->plane.Distance((*gs->winding)[k].ToVec3()) > 0.1f) {
					return false;
				}
			}
		}
	}
	return true;
}

} // namespace

// All tests come before the first change, so a refused merge leaves this brush untouched. The
// other brush is only read.
bool axBrush::MergeWith(const axBrush *other) {
	int shared = -1;
	int partners = 0;
	for (int i = 0; i < sides.Num(); i++) {
		for (int j = 0; j < other->GetNumSides(); j++) {
			if ((other->GetSide(j)->planeNum ^ 1) == sides[i]->planeNum) {
				shared = sides[i]->planeNum;
				partners++;
				break;
			}
		}
	}
	// Exactly one side may face a side of the other brush.
	if (partners != 1) {
		return false;
	}
	if (!ConvexAcross(this, other, shared) || !ConvexAcross(other, this, shared)) {
		return false;
	}

	for (int j = 0; j < other->GetNumSides(); j++) {
		const axBrushSide *os = other->GetSide(j);
		int i = 0;
		while (i < sides.Num() && !SamePlanePair(sides[i]->planeNum, os->planeNum)) {
			i++;
		}
		if (i < sides.Num()) {
			// A flag survives on a common plane only when both brushes have it there.
			sides[i]->flags &= os->flags;
		} else {
			sides.Append(os->Copy());
		}
	}
	// The side the brushes met at is now inside the merged brush and must go. The other's matching
	// side was never added, as its plane pair was already present.
	for (int i = 0; i < sides.Num(); i++) {
		bool facing = false;
		for (int j = 0; j < other->GetNumSides() && !facing; j++) {
			facing = (sides[i]->planeNum ^ 1) == other->GetSide(j)->planeNum;
		}
		if (facing) {
			delete sides[i];
			sides.RemoveIndex(i);
			i--;
		}
	}
	contents |= other->contents;
	// The old windings end where the brushes met, so they are rebuilt for the merged shape.
	BuildWindings();
	BoundBrush();
	return true;
}

bool axBrush::MergeWithIfTouching(const axBrush *other) {
	for (int i = 0; i < 3; i++) {
		// Boxes more than 0.1 apart on one axis cannot touch: a gap of 0.05 goes on to the full
		// test, 0.2 does not.
		if (bounds[0][i] > other->bounds[1][i] + 0.1f || bounds[1][i] < other->bounds[0][i] - 0.1f) {
			return false;
		}
	}
	return MergeWith(other);
}

// Adds planes that leave the brush's shape alone but keep its sharp edges from reaching too far
// once ExpandForAxialBox moves all planes outward. They get number -1 and no winding here.
void axBrush::AddAxialBoxBevels() {
	for (int axis = 0; axis < 3; axis++) {
		for (int dir = -1; dir <= 1; dir += 2) {
			bool present = false;
			for (int i = 0; i < sides.Num() && !present; i++) {
				const float n = sides[i]->plane.Normal()[axis];
				present = dir < 0 ? n <= -0.9999f : n >= 0.9999f;
			}
			if (present) {
				continue;
			}
			axVec3 normal(0.0f, 0.0f, 0.0f);
			normal[axis] = static_cast<float>(dir);
			const float bound = dir < 0 ? bounds[0][axis] : bounds[1][axis];
			// For a lower x bound of 16 the normal is -1 and d is 16, which puts the plane at x =
			// 16.
			axBrushSide *bevel = new axBrushSide(axPlane(normal.x, normal.y, normal.z, -(dir * bound)), -1);
			bevel->flags = SIDE_BEVEL;
			sides.Append(bevel);
		}
	}
	// All six axial directions are present by now, so six sides mean a plain box, which needs no
	// edge bevels.
	if (sides.Num() == 6) {
		return;
	}

	for (int i = 0; i < sides.Num(); i++) {
		const axWinding *w = sides[i]->winding;
		if (!w) {
			continue;
		}
		for (int k = 0; k < w->GetNumPoints(); k++) {
			const axVec3 point = (*w)[k].ToVec3();
			axVec3 edge = point - (*w)[(k + 1) % w->GetNumPoints()].ToVec3();
			if (edge.Normalize() < 0.5f) {
				continue;
			}
			// An edge along an axis would only yield axial planes, which are already there.
			if (std::fabs(edge.x) == 1.0f || std::fabs(edge.y) == 1.0f || std::fabs(edge.z) == 1.0f ||
				(edge.x == 0.0f && edge.y == 0.0f) || (edge.y == 0.0f && edge.z == 0.0f) ||
				(edge.z == 0.0f && edge.x == 0.0f)) {
				continue;
			}
			for (int axis = 0; axis < 3; axis++) {
				for (int dir = -1; dir <= 1; dir += 2) {
					axVec3 axisVec(0.0f, 0.0f, 0.0f);
					axisVec[axis] = static_cast<float>(dir);
					// The candidate plane holds the edge and runs parallel to the axis; the two
					// signs of dir give its two facings.
					axVec3 normal = edge.Cross(axisVec);
					// The length is the sine of the angle between edge and axis, so edges within
					// 30 degrees of the axis are skipped.
					if (normal.Normalize() < 0.5f) {
						continue;
					}
					const axPlane candidate(normal.x, normal.y, normal.z, -(normal * point));
					bool rejected = false;
					for (int l = 0; l < sides.Num() && !rejected; l++) {
						const axPlane &p = sides[l]->plane;
						rejected = std::fabs(candidate.d - p.d) <= 0.1f && candidate.Normal().Compare(p.Normal(), 0.001f);
					}
					for (int l = 0; l < sides.Num() && !rejected; l++) {
						const axWinding *w2 = sides[l]->winding;
						if (!w2) {
							continue;
						}
						// A candidate must have the whole brush behind it, and no winding may lie
						// flat within 0.1 of it, since that face already bounds the brush there.
						float minBack = 0.0f;
						for (int m = 0; m < w2->GetNumPoints() && !rejected; m++) {
							const float d = candidate.Distance((*w2)[m].ToVec3());
							rejected = d > 0.1f;
							if (d < minBack) {
								minBack = d;
							}
						}
						rejected = rejected || minBack > -0.1f;
					}
					if (rejected) {
						continue;
					}
					axBrushSide *bevel = new axBrushSide(candidate, -1);
					bevel->flags = SIDE_BEVEL;
					sides.Append(bevel);
				}
			}
		}
	}
}

bool axBrush::ExpandForAxialBox(const axBounds &box) {
	AddAxialBoxBevels();
	for (int i = 0; i < sides.Num(); i++) {
		axPlane &p = sides[i]->plane;
		const axVec3 n = p.Normal();
		// Each axis takes the box corner that pushes the plane outward: a side at x = 64 facing +x
		// has d = -64, and a box minimum of -16 makes it -80, so the side moves to x = 80. The
		// loop leaves planeNum as it was.
		p.d += n.x * (n.x > 0.0f ? box[0].x : box[1].x) + n.y * (n.y > 0.0f ? box[0].y : box[1].y) +
			   n.z * (n.z > 0.0f ? box[0].z : box[1].z);
	}
	if (!BuildWindings()) {
		axLib::common->Error("axBrush::ExpandForAxialBox: brush %d on entity %d imploded", primitiveNum, entityNum);
	}
	return true;
}
