// The point set's hash: emptying it, finding a point and adding one once.
#include "tools/aas/BrushBSPPointSet.h"

#include <cmath>

axBrushBSPPointSet::axBrushBSPPointSet() : points(16), keys(16), hash(CELLS * CELLS * CELLS, 128) {
	box.Zero();
	points.Resize(128);
	keys.Resize(128);
}

void axBrushBSPPointSet::Reset(const axBounds &bounds) {
	// Only the chains of the points added are emptied: the hash's buckets
	// stay, whatever the set held.
	for (int i = points.Num() - 1; i >= 0; i--) {
		hash.Remove(keys[i], i);
	}
	points.SetNum(0, false);
	keys.SetNum(0, false);
	box = bounds;
	for (int i = 0; i < 3; i++) {
		const float size = bounds[1][i] - bounds[0][i];
		cellScale[i] = CELLS / size;
		halfCell[i] = size / (2 * CELLS);
	}
}

bool axBrushBSPPointSet::Find(const axVec3 &point) const {
	int cell[3];
	for (int i = 0; i < 3; i++) {
		cell[i] = static_cast<int>((point[i] - box[0][i] - halfCell[i]) * cellScale[i]);
	}
	for (int i = 0; i < 2; i++) {
		for (int j = 0; j < 2; j++) {
			for (int k = 0; k < 2; k++) {
				for (int n = hash.First(Key(cell[0] + i, cell[1] + j, cell[2] + k)); n >= 0; n = hash.Next(n)) {
					const axVec3 &p = points[n];
					if (std::fabs(p.x - point.x) <= 0.1f && std::fabs(p.y - point.y) <= 0.1f &&
						std::fabs(p.z - point.z) <= 0.1f) {
						return true;
					}
				}
			}
		}
	}
	return false;
}

void axBrushBSPPointSet::AddUnique(const axVec3 &point) {
	if (Find(point)) {
		return;
	}
	int cell[3];
	for (int i = 0; i < 3; i++) {
		cell[i] = static_cast<int>((point[i] - box[0][i]) * cellScale[i]);
	}
	const int key = Key(cell[0], cell[1], cell[2]);
	hash.Add(key, points.Append(point));
	keys.Append(key);
}
