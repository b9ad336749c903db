// The cell codings' bits, the estimated size and average error of a
// frame's cells and their count.
#include "tools/roq/RoqQuadCel.h"

#include <limits>

// Measures a frame from its flat array of quadtree slots, where size 0 marks a slot not in use.
// The size estimate adds up the bits of each cell's coding, the average weighs errors by cell
// area, and the slot count tells how long the array is.
int RoQ_CodingBits(int type) {
	static const int bits[NUM_ROQ_CODINGS] = {2, 10, 34, 10, 10, 2, 0};
	return type >= 0 && type < NUM_ROQ_CODINGS ? bits[type] : 0;
}

int RoQ_EstimatedSize(const roqQuadCel_t *cels, int numQuadCels) {
	int bits = 0;
	for (int i = 0; i < numQuadCels; i++) {
		// Leaves out 16 x 16 cells as well as unused slots.
		if (cels[i].size >= 1 && cels[i].size <= 15) {
			bits += RoQ_CodingBits(cels[i].type);
		}
	}
	return (bits >> 3) + 2;
}

float RoQ_AverageError(const roqQuadCel_t *cels, int numQuadCels) {
	float sum = 0.0f;
	int weight = 0;
	for (int i = 0; i < numQuadCels; i++) {
		const roqQuadCel_t &cel = cels[i];
		if (cel.size == 0 || cel.type == SPLIT || cel.type == DEAD) {
			continue;
		}
		if (cel.size == 8) {
			sum += cel.rmse * 4.0f;
			weight += 4;
		} else if (cel.size == 4) {
			sum += cel.rmse;
			weight += 1;
		}
	}
	return weight ? sum / static_cast<float>(weight) : std::numeric_limits<float>::quiet_NaN();
}

int RoQ_NumQuadCels(int width, int height) {
	const int w = width > 0 ? width & ~15 : 0;
	const int h = height > 0 ? height & ~15 : 0;
	// One 16 x 16 cell, four 8 x 8 and sixteen 4 x 4 make 21.
	return static_cast<int>(static_cast<int64_t>(w) * h / 256 * 21);
}
