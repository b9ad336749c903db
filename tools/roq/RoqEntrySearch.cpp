// The nearest-entry search: keys, the sorted entries and the search.
#include "tools/roq/RoqEntrySearch.h"

#include <algorithm>
#include <cmath>

#include "lib/math/Math.h"

namespace {

// More than the rounding of a distance of at most 64 squared byte
// differences and of its bounds (also when they are compared as multiples)
// could ever amount to.
double Slack(double best) {
	return best * 1e-9 + 1e-3;
}

}

void axRoqEntrySearch::SumChannels(const double *vector, double *channels, double *blockChannels) const {
	for (int k = 0; k < components; k++) {
		channels[k] = 0.0;
	}
	for (int k = 0; k < blocks * components; k++) {
		blockChannels[k] = 0.0;
	}
	for (int p = 0; p < pixels; p++) {
		double *block = blockChannels + BlockOf(p) * components;
		for (int k = 0; k < components; k++) {
			channels[k] += vector[p * components + k];
			block[k] += vector[p * components + k];
		}
	}
}

double axRoqEntrySearch::Key(const double *channels) const {
	double key = 0.0;
	for (int k = 0; k < components; k++) {
		key += axis[k] * channels[k];
	}
	return key;
}

void axRoqEntrySearch::Build(double *const *codebook, int dim_, int components_) {
	dim = dim_;
	components = components_;
	pixels = dim / components;
	width = pixels == 16 ? 4 : 2;
	blocks = pixels / 4;
	double channels[ENTRIES][MAX_COMPONENTS];
	double blockChannels[ENTRIES][MAX_BLOCKS * MAX_COMPONENTS];
	for (int e = 0; e < ENTRIES; e++) {
		SumChannels(codebook[e], channels[e], blockChannels[e]);
	}

	// The walk's order: along the direction of channel sums in which the
	// entries spread most (a few steps of power iteration from the grey
	// axis), any unit direction giving a lower bound.
	double mean[MAX_COMPONENTS] = {};
	for (int e = 0; e < ENTRIES; e++) {
		for (int k = 0; k < components; k++) {
			mean[k] += channels[e][k] / ENTRIES;
		}
	}
	double spread[MAX_COMPONENTS][MAX_COMPONENTS] = {};
	for (int e = 0; e < ENTRIES; e++) {
		for (int a = 0; a < components; a++) {
			for (int b = 0; b < components; b++) {
				spread[a][b] += (channels[e][a] - mean[a]) * (channels[e][b] - mean[b]);
			}
		}
	}
	for (int k = 0; k < MAX_COMPONENTS; k++) {
		axis[k] = k < components ? 1.0 : 0.0;
	}
	for (int step = 0; step < 16; step++) {
		double next[MAX_COMPONENTS] = {};
		double length = 0.0;
		for (int a = 0; a < components; a++) {
			for (int b = 0; b < components; b++) {
				next[a] += spread[a][b] * axis[b];
			}
			length += next[a] * next[a];
		}
		if (!(length > 0.0)) {
			break;
		}
		for (int a = 0; a < components; a++) {
			axis[a] = next[a];
		}
	}
	double length = 0.0;
	for (int k = 0; k < components; k++) {
		length += axis[k] * axis[k];
	}
	for (int k = 0; k < components; k++) {
		axis[k] /= std::sqrt(length);
	}

	double keys[ENTRIES];
	for (int e = 0; e < ENTRIES; e++) {
		keys[e] = Key(channels[e]);
		order[e] = e;
	}
	std::stable_sort(order, order + ENTRIES, [&](int a, int b) { return keys[a] < keys[b]; });
	entries.resize(static_cast<size_t>(ENTRIES * dim));
	for (int place = 0; place < ENTRIES; place++) {
		const int e = order[place];
		placeKeys[place] = keys[e];
		for (int c = 0; c < dim; c++) {
			entries[static_cast<size_t>(place * dim + c)] = codebook[e][c];
		}
		for (int k = 0; k < MAX_COMPONENTS; k++) {
			channelSums[place][k] = k < components ? channels[e][k] : 0.0;
		}
		for (int k = 0; k < blocks * components; k++) {
			blockSums[place][k] = blockChannels[e][k];
		}
	}
	built = true;
}

double axRoqEntrySearch::SquaredDistance(const double *vector, const double *entry, int dim, double limit) {
	// The sum only grows, so testing it against the limit once a group of
	// three components (a pixel) instead of after each one stops no entry
	// that could still come in under it; a sum that runs to its end is the
	// same, added in the same order.
	double sum = 0.0;
	int c = 0;
	for (; c + 3 <= dim && sum <= limit; c += 3) {
		const double d0 = vector[c] - entry[c];
		const double d1 = vector[c + 1] - entry[c + 1];
		const double d2 = vector[c + 2] - entry[c + 2];
		sum += d0 * d0;
		sum += d1 * d1;
		sum += d2 * d2;
	}
	for (; c < dim && sum <= limit; c++) {
		const double d = vector[c] - entry[c];
		sum += d * d;
	}
	return sum;
}

int axRoqEntrySearch::Nearest(const uint8_t *bytes) const {
	double vector[64];
	for (int c = 0; c < dim; c++) {
		vector[c] = bytes[c];
	}
	double channels[MAX_COMPONENTS];
	double blockChannels[MAX_BLOCKS * MAX_COMPONENTS];
	SumChannels(vector, channels, blockChannels);
	const double key = Key(channels);
	const int numBlockSums = blocks * components;
	double best = axMath::INFINITY_VALUE;
	int bestEntry = 0;
	// Places above and below the vector's key, taken nearest first; a side
	// ends once its next entry's key alone puts it beyond the best: the key
	// is the projection of the channel sums on a unit axis, so its square
	// difference over the pixels bounds the distance from below.
	int up = static_cast<int>(std::lower_bound(placeKeys, placeKeys + ENTRIES, key) - placeKeys);
	int down = up - 1;
	while (up < ENTRIES || down >= 0) {
		const bool takeUp = down < 0 || (up < ENTRIES && placeKeys[up] - key <= key - placeKeys[down]);
		const int place = takeUp ? up++ : down--;
		const double apart = key - placeKeys[place];
		const double limit = (best + Slack(best)) * pixels;
		if (apart * apart > limit) {
			if (takeUp) {
				up = ENTRIES;
			} else {
				down = -1;
			}
			continue;
		}
		double bound = 0.0;
		for (int k = 0; k < components; k++) {
			const double d = channels[k] - channelSums[place][k];
			bound += d * d;
		}
		if (bound > limit) {
			continue;
		}
		if (blocks > 1) {
			double blockBound = 0.0;
			for (int k = 0; k < numBlockSums; k++) {
				const double d = blockChannels[k] - blockSums[place][k];
				blockBound += d * d;
			}
			// Each block has four pixels.
			if (blockBound * pixels > limit * 4.0) {
				continue;
			}
		}
		const double distance = SquaredDistance(vector, &entries[static_cast<size_t>(place * dim)], dim, best);
		const int entry = order[place];
		if (distance < best || (distance == best && entry < bestEntry)) {
			best = distance;
			bestEntry = entry;
		}
	}
	return bestEntry;
}
