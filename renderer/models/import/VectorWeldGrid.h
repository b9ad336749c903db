// A grid of hash chains that finds an earlier vector within a tolerance.
#ifndef VORN3_RENDERER_MODELS_IMPORT_VECTORWELDGRID_H
#define VORN3_RENDERER_MODELS_IMPORT_VECTORWELDGRID_H

#include "lib/core/HashIndex.h"
#include "lib/math/Math.h"
#include "lib/math/Vector.h"

// Finds, among the vectors added so far, one within a tolerance of a given
// vector on every axis: a grid of 32 boxes per axis over a bounding box,
// each box a hash chain of the vectors in it. A search looks at the 2^N boxes
// around the vector's half-box-shifted position, so any vector within half a
// box is found.
template <class vecType, int dimension> class axVectorWeldGrid {
public:
	static constexpr int BOXES = 32;

	axVectorWeldGrid() {
		for (int i = 0; i < dimension; i++) {
			inverseBoxSize[i] = 0.0f;
			halfBoxSize[i] = 0.0f;
		}
	}

	void Init(const vecType &minimum, const vecType &maximum) {
		int hashSize = 1;
		for (int i = 0; i < dimension; i++) {
			hashSize *= BOXES;
		}
		hash.Clear(hashSize, 1024);
		mins = minimum;
		for (int i = 0; i < dimension; i++) {
			const float extent = maximum[i] - minimum[i];
			// An axis without a finite extent is one box, where equal values still meet.
			const bool spread = extent > 0.0f && extent < axMath::INFINITY_VALUE;
			inverseBoxSize[i] = spread ? BOXES / extent : 0.0f;
			halfBoxSize[i] = spread ? extent * 0.015625f : 0.0f;
		}
	}

	// The index of an earlier vector of the list within epsilon of
	// list[index] on every axis; otherwise index, which is added.
	int FindOrAddVector(const vecType *list, int index, float epsilon) {
		const vecType &v = list[index];
		int box[dimension];
		for (int i = 0; i < dimension; i++) {
			box[i] = BoxNumber((v[i] - mins[i] - halfBoxSize[i]) * inverseBoxSize[i]);
		}
		for (int cell = 0; cell < (1 << dimension); cell++) {
			int key = 0;
			for (int i = 0; i < dimension; i++) {
				key = key * BOXES + box[i] + ((cell >> i) & 1);
			}
			for (int j = hash.First(key); j >= 0; j = hash.Next(j)) {
				if (Within(list[j], v, epsilon)) {
					return j;
				}
			}
		}
		int key = 0;
		for (int i = 0; i < dimension; i++) {
			key = key * BOXES + BoxNumber((v[i] - mins[i]) * inverseBoxSize[i]);
		}
		hash.Add(key, index);
		return index;
	}

	void Free() { hash.Free(); }

private:
	// Held to the grid, so huge or non-finite values land in its edge boxes.
	static int BoxNumber(float scaled) {
		const int box = axMath::TruncateToInt(scaled);
		return box < 0 ? 0 : box >= BOXES ? BOXES - 1 : box;
	}
	static bool Within(const vecType &a, const vecType &b, float epsilon) {
		for (int i = 0; i < dimension; i++) {
			if (!(axMath::Fabs(a[i] - b[i]) <= epsilon)) {
				return false;
			}
		}
		return true;
	}

	axHashIndex hash;
	vecType mins;
	float inverseBoxSize[dimension];
	float halfBoxSize[dimension];
};

#endif
