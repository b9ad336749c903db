// The compiler's brushes: made, copied and freed, their windings, bounds
// and volume, their split by a plane, and the tree's nodes.
#include <cstddef>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "tools/dmap/Dmap.h"

namespace {

// Builds, measures, splits and frees convex brushes, each one memory block of a header followed by
// its side records. A side names its plane by number, n and n ^ 1 facing opposite ways, and owns a
// winding that is null when the plane adds no face. Windings are cut from the plane numbers;
// bounds, volume and splitting then read only windings, so those must be built first. A brush lies
// behind its sides' planes.
constexpr int PSIDE_FRONT = 1;
constexpr int PSIDE_BACK = 2;
// A brush reaching less than this beyond a plane lies wholly on one side.
constexpr double SPLIT_THRESHOLD = 0.1;
// Split pieces smaller than this are dropped.
constexpr float MIN_BRUSH_VOLUME = 1.0f;

const axPlane &Plane(int planeNum) {
	return dmapState.planes[planeNum];
}

size_t BrushBytes(int numSides) {
	return offsetof(bspBrush_t, sides) + sizeof(bspSide_t) * static_cast<size_t>(numSides > 0 ? numSides : 1);
}

// The huge square on the plane cut down by every side of the brush, the
// clip keeping what lies behind each side.
axWinding *ClippedBaseWinding(const bspBrush_t *brush, int planeNum, int skipSide) {
	axWinding *w = new axWinding;
	w->BaseForPlane(Plane(planeNum));
	for (int j = 0; j < brush->numSides && w != nullptr; j++) {
		// The side's own plane must not cut the square lying on it; a split has no such side and
		// passes -1. A side on the opposite plane is coplanar too.
		if (j == skipSide || brush->sides[j].planeNum == (planeNum ^ 1)) {
			continue;
		}
		// Clip keeps the front, so the number is flipped: the front of plane 7 is the back of
		// plane 6.
		w = w->Clip(Plane(brush->sides[j].planeNum ^ 1), 0.0f, false);
	}
	return w;
}

// Appends a copy of the side record with its own winding.
void AddSide(bspBrush_t *brush, const bspSide_t &side, axWinding *winding) {
	bspSide_t &s = brush->sides[brush->numSides++];
	s = side;
	s.winding = winding;
}

} // namespace

// The argument sets only the capacity: numSides stays 0 until the caller fills it in, and the
// zeroed windings start null.
bspBrush_t *NewBspBrush(int numSides) {
	return static_cast<bspBrush_t *>(Mem_AllocZeroed(static_cast<int>(BrushBytes(numSides))));
}

void DeleteBspBrush(bspBrush_t *brush) {
	for (int i = 0; i < brush->numSides; i++) {
		delete brush->sides[i].winding;
		delete brush->sides[i].visibleHull;
	}
	Mem_Free(brush);
}

void DeleteBspBrushList(bspBrush_t *brushes) {
	while (brushes != nullptr) {
		bspBrush_t *next = brushes->next;
		DeleteBspBrush(brushes);
		brushes = next;
	}
}

// The byte copy includes next, so the copy still points at the source's follower. Relink it before
// passing it to DeleteBspBrushList, which would free that follower too.
bspBrush_t *DuplicateBspBrush(const bspBrush_t *brush) {
	bspBrush_t *copy = NewBspBrush(brush->numSides);
	std::memcpy(static_cast<void *>(copy), brush, BrushBytes(brush->numSides));
	for (int i = 0; i < copy->numSides; i++) {
		bspSide_t &side = copy->sides[i];
		// Each brush deletes its own windings and hulls, so a shared pointer would be freed twice.
		side.winding = side.winding != nullptr ? side.winding->Copy() : nullptr;
		side.visibleHull = nullptr;
	}
	return copy;
}

int CountBspBrushes(const bspBrush_t *brushes) {
	int count = 0;
	for (; brushes != nullptr; brushes = brushes->next) {
		count++;
	}
	return count;
}

// False means the brush passes the world limit or is flat along some axis; the bounds are written
// either way.
bool ComputeBspBrushBounds(bspBrush_t *brush) {
	brush->bounds.Clear();
	for (int i = 0; i < brush->numSides; i++) {
		const axWinding *w = brush->sides[i].winding;
		if (w == nullptr) {
			continue;
		}
		for (int j = 0; j < w->GetNumPoints(); j++) {
			brush->bounds.AddPoint((*w)[j].ToVec3());
		}
	}
	for (int axis = 0; axis < 3; axis++) {
		if (brush->bounds[0][axis] < -DMAP_WORLD_LIMIT || brush->bounds[1][axis] > DMAP_WORLD_LIMIT ||
			brush->bounds[0][axis] >= brush->bounds[1][axis]) {
			return false;
		}
	}
	return true;
}

// Only plane numbers are read, so windings can be replaced one by one. A plane the others cut off
// entirely keeps its side with a null winding.
bool BuildBspBrushWindings(bspBrush_t *brush) {
	for (int i = 0; i < brush->numSides; i++) {
		bspSide_t &side = brush->sides[i];
		axWinding *w = ClippedBaseWinding(brush, side.planeNum, i);
		delete side.winding;
		side.winding = w;
	}
	return ComputeBspBrushBounds(brush);
}

// Sides 0 to 2 face the maxima, 3 to 5 the minima. For x from -64 to 32 the planes are (1 0 0)
// with d -32 and (-1 0 0) with d -64, each giving distance 0 on its face.
bspBrush_t *BoxBspBrush(const axBounds &bounds) {
	bspBrush_t *brush = NewBspBrush(6);
	brush->numSides = 6;
	for (int axis = 0; axis < 3; axis++) {
		axPlane plane(0.0f, 0.0f, 0.0f, 0.0f);
		plane[axis] = 1.0f;
		plane.d = -bounds[1][axis];
		brush->sides[axis].planeNum = FindFloatPlane(plane);
		plane[axis] = -1.0f;
		plane.d = bounds[0][axis];
		brush->sides[axis + 3].planeNum = FindFloatPlane(plane);
	}
	BuildBspBrushWindings(brush);
	return brush;
}

// Sums pyramids from one corner to each face, the distance negated because the corner lies behind
// them. In a cube of edge 2 the three faces at the corner add 0, the others 2 * 4 = 8 each, and 24
// / 3 gives 8.
float ComputeBspBrushVolume(const bspBrush_t *brush) {
	if (brush == nullptr) {
		return 0.0f;
	}
	int first = 0;
	while (first < brush->numSides && brush->sides[first].winding == nullptr) {
		first++;
	}
	if (first == brush->numSides) {
		return 0.0f;
	}
	const axVec3 corner = (*brush->sides[first].winding)[0].ToVec3();
	float volume = 0.0f;
	for (int i = first; i < brush->numSides; i++) {
		const axWinding *w = brush->sides[i].winding;
		if (w != nullptr) {
			volume += -Plane(brush->sides[i].planeNum).Distance(corner) * w->GetArea();
		}
	}
	return volume * (1.0f / 3.0f);
}

// The point farthest from the plane decides: 5 in front and 3 behind is front. A tie goes to the
// point met first, and no point off the plane means front.
int BspBrushPlaneSide(const bspBrush_t *brush, const axPlane &plane) {
	float best = 0.0f;
	int side = PSIDE_FRONT;
	for (int i = 0; i < brush->numSides; i++) {
		const axWinding *w = brush->sides[i].winding;
		if (w == nullptr) {
			continue;
		}
		for (int j = 0; j < w->GetNumPoints(); j++) {
			const float d = plane.Distance((*w)[j].ToVec3());
			if (d > best) {
				best = d;
				side = PSIDE_FRONT;
			}
			if (-d > best) {
				best = -d;
				side = PSIDE_BACK;
			}
		}
	}
	return side;
}

// The source brush is left alone; the caller owns the new brushes, either of which may be null.
void SplitBspBrushByPlane(const bspBrush_t *brush, int planeNum, bspBrush_t **front, bspBrush_t **back) {
	*front = *back = nullptr;
	const axPlane &plane = Plane(planeNum);

	double dFront = 0.0;
	double dBack = 0.0;
	for (int i = 0; i < brush->numSides; i++) {
		const axWinding *w = brush->sides[i].winding;
		if (w == nullptr) {
			continue;
		}
		for (int j = 0; j < w->GetNumPoints(); j++) {
			const float d = plane.Distance((*w)[j].ToVec3());
			if (d > 0.0f && d > dFront) {
				dFront = d;
			}
			if (d < 0.0f && d < dBack) {
				dBack = d;
			}
		}
	}
	// Points from -8 to 0.05 put the whole brush at the back. This test comes first, so a brush
	// within 0.1 on both sides also goes there.
	if (dFront < SPLIT_THRESHOLD) {
		*back = DuplicateBspBrush(brush);
		return;
	}
	if (dBack > -SPLIT_THRESHOLD) {
		*front = DuplicateBspBrush(brush);
		return;
	}

	// This cross-section will close both pieces. If it is missing or tiny, the whole brush goes to
	// the side it reaches farther into.
	axWinding *midWinding = ClippedBaseWinding(brush, planeNum, -1);
	if (midWinding == nullptr || midWinding->IsTiny()) {
		delete midWinding;
		if (BspBrushPlaneSide(brush, plane) == PSIDE_FRONT) {
			*front = DuplicateBspBrush(brush);
		} else {
			*back = DuplicateBspBrush(brush);
		}
		return;
	}
	if (midWinding->IsHuge()) {
		axLib::common->Printf("WARNING: huge winding\n");
	}

	bspBrush_t *pieces[2];
	for (bspBrush_t *&piece : pieces) {
		// One side more than the source, for the cut face, as AddSide does not check capacity. The
		// header copy brings link and count along, hence the resets.
		piece = NewBspBrush(brush->numSides + 1);
		std::memcpy(static_cast<void *>(piece), brush, offsetof(bspBrush_t, sides));
		piece->next = nullptr;
		piece->numSides = 0;
	}
	for (int i = 0; i < brush->numSides; i++) {
		const bspSide_t &side = brush->sides[i];
		if (side.winding == nullptr) {
			continue;
		}
		axWinding *cw[2] = {nullptr, nullptr};
		side.winding->Split(plane, 0.0f, &cw[0], &cw[1]);
		for (int k = 0; k < 2; k++) {
			if (cw[k] != nullptr) {
				AddSide(pieces[k], side, cw[k]);
			}
		}
	}

	for (bspBrush_t *&piece : pieces) {
		if (!ComputeBspBrushBounds(piece)) {
			break;
		}
		// The cut face is not added yet; with it, three sides make a tetrahedron, the smallest
		// closed solid.
		if (piece->numSides < 3) {
			DeleteBspBrush(piece);
			piece = nullptr;
		}
	}
	if (pieces[0] == nullptr || pieces[1] == nullptr) {
		if (pieces[0] == nullptr && pieces[1] == nullptr) {
			axLib::common->Printf("split removed brush\n");
		} else {
			axLib::common->Printf("split not on both sides\n");
		}
		// A lone piece is replaced by a copy of the whole brush on its side; if neither is left,
		// both results stay null.
		for (int k = 0; k < 2; k++) {
			if (pieces[k] != nullptr) {
				DeleteBspBrush(pieces[k]);
				(k == 0 ? *front : *back) = DuplicateBspBrush(brush);
			}
		}
		delete midWinding;
		return;
	}

	bspSide_t mid;
	std::memset(static_cast<void *>(&mid), 0, sizeof(mid));
	// The cut face looks out of each piece: for plane 6 the front piece gets 7, the back piece 6.
	// One takes a copy of the winding, since each deletes its own.
	mid.planeNum = planeNum ^ 1;
	AddSide(pieces[0], mid, midWinding->Copy());
	mid.planeNum = planeNum;
	AddSide(pieces[1], mid, midWinding);

	for (bspBrush_t *&piece : pieces) {
		// Measured after the cut face is added, because the sum is right only for a closed piece.
		if (ComputeBspBrushVolume(piece) < MIN_BRUSH_VOLUME) {
			DeleteBspBrush(piece);
			piece = nullptr;
		}
	}
	*front = pieces[0];
	*back = pieces[1];
}

bspTree_t *NewBspTree() {
	bspTree_t *tree = static_cast<bspTree_t *>(Mem_AllocZeroed(sizeof(bspTree_t)));
	tree->bounds.Clear();
	return tree;
}

// The zeroed planeNum is a valid plane number, and a leaf is marked by -1, so the caller has to
// set it.
bspNode_t *NewBspNode() {
	return static_cast<bspNode_t *>(Mem_AllocZeroed(sizeof(bspNode_t)));
}

void DumpBspBrush(const bspBrush_t *brush) {
	axLib::common->Printf("brush: %p\n", static_cast<const void *>(brush));
	for (int i = 0; i < brush->numSides; i++) {
		if (brush->sides[i].winding != nullptr) {
			brush->sides[i].winding->Print();
			axLib::common->Printf("\n");
		}
	}
}

void DebugDrawBspBrushes(const bspBrush_t *brushes) {
	DebugDrawBegin();
	for (; brushes != nullptr; brushes = brushes->next) {
		for (int i = 0; i < brushes->numSides; i++) {
			if (brushes->sides[i].winding != nullptr) {
				DebugDrawSideWinding(brushes->sides[i].winding, 0);
			}
		}
	}
	DebugDrawEnd();
}

void WriteBrushListAsMap(const char *name, const bspBrush_t *brushes) {
	axLib::common->Printf("writing %s\n", name);
	axFile *f = axLib::fileSystem->OpenFileWrite(name, "fs_savepath");
	if (f == nullptr) {
		axLib::common->Error("Can't write %s", name);
	}
	f->Printf("{\n\"classname\" \"worldspawn\"\n");
	for (; brushes != nullptr; brushes = brushes->next) {
		f->Printf("{\n");
		// Sides without a winding are written too, since three points of the square on the plane
		// define it. The casts drop fractions, so 10.9 becomes 10.
		for (int i = 0; i < brushes->numSides; i++) {
			axWinding w;
			w.BaseForPlane(Plane(brushes->sides[i].planeNum));
			for (int j = 0; j < 3; j++) {
				f->Printf("( %i %i %i ) ", static_cast<int>(w[j].x), static_cast<int>(w[j].y), static_cast<int>(w[j].z));
			}
			f->Printf("notexture 0 0 0 1 1\n");
		}
		f->Printf("}\n");
	}
	f->Printf("}\n");
	axLib::fileSystem->CloseFile(f);
}
