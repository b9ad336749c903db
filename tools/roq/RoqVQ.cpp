// The vector quantiser of the RoQ codebooks (weighted greedy elimination of
// the cheapest pair) and the nearest-entry search every cell coder uses.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/core/Lib.h"
#include "lib/math/Math.h"
#include "platform/Sys.h"
#include "tools/roq/RoqCodec.h"

namespace {

constexpr int ROQ_ENTRIES = 256;

// A pair of list positions and its cost.
struct vqPair_t {
	int i;
	int j;
	float cost;
};

class axVectorQuantiser {
public:
	axVectorQuantiser(int count, int dim, const uint8_t *vectors, float *weights)
		: count(count), dim(dim), vectors(vectors), weights(weights), active(static_cast<size_t>(count), 1) {}

	void RemoveDuplicates();
	// Merges the cheapest pairs until 256 vectors are left.
	void Reduce(bool windowed);
	int NumActive() const { return numActive; }
	bool IsActive(int i) const { return active[i] != 0; }

private:
	const uint8_t *Vector(int i) const { return vectors + static_cast<size_t>(i) * dim; }
	// The list positions after i that a windowed search compares with it.
	int WindowEnd(int i, bool windowed) const;
	// The pair's cost when it is below the limit (limited: the distance
	// sum stops once the pair cannot be below it); false otherwise.
	bool Cost(int i, int j, float limit, bool limited, float &cost) const;
	// The cheapest partner of row i after it (the first of equal costs);
	// limited, hopeless distance sums are cut short.
	vqPair_t RowBest(int i, bool windowed, bool limited) const;
	// A scan of every active pair in the windows; false when it found none.
	bool Scan(bool windowed, bool recomputing);
	void Merge(const vqPair_t &pair);
	void ReduceWindowed();
	void ReduceWhole();

	int count;
	int dim;
	const uint8_t *vectors;
	float *weights;
	std::vector<uint8_t> active;
	int numActive = 0;
	// The rows' cheapest pairs of the last scan, cheapest first, and the
	// first of them not yet taken.
	std::vector<vqPair_t> candidates;
	size_t next = 0;
};

void axVectorQuantiser::RemoveDuplicates() {
	// Each vector's first identical one takes its weight, in list order.
	std::unordered_map<std::string_view, int> first;
	first.reserve(static_cast<size_t>(count));
	for (int j = 0; j < count; j++) {
		const std::string_view key(reinterpret_cast<const char *>(Vector(j)), static_cast<size_t>(dim));
		const auto found = first.emplace(key, j);
		if (!found.second) {
			active[j] = 0;
			weights[found.first->second] += weights[j];
		}
	}
	numActive = 0;
	for (int i = 0; i < count; i++) {
		numActive += active[i];
	}
}

int axVectorQuantiser::WindowEnd(int i, bool windowed) const {
	int end = count;
	if (windowed) {
		if (numActive > 8192) {
			end = i + 32;
		} else if (numActive > 4096) {
			end = i + 64;
		} else if (numActive > 2048) {
			end = i + 128;
		} else if (numActive > 1024) {
			end = i + 256;
		} else if (numActive > 512) {
			end = i + 512;
		}
	}
	return end < count ? end : count;
}

bool axVectorQuantiser::Cost(int i, int j, float limit, bool limited, float &cost) const {
	const uint8_t *a = Vector(i);
	const uint8_t *b = Vector(j);
	const float weight = weights[i] * weights[j];
	const float stop = limit / weight;
	float sum = 0.0f;
	for (int c = 0; c + 3 <= dim; c += 3) {
		const int dr = a[c] - b[c];
		const int dg = a[c + 1] - b[c + 1];
		const int db = a[c + 2] - b[c + 2];
		const float s = static_cast<float>(dr * dr + dg * dg + db * db);
		sum += s * axMath::InvSqrt16(s);
		if (limited && sum > stop) {
			return false;
		}
	}
	cost = weight * sum;
	return cost < limit;
}

vqPair_t axVectorQuantiser::RowBest(int i, bool windowed, bool limited) const {
	vqPair_t best = {i, -1, axMath::INFINITY_VALUE};
	const int end = WindowEnd(i, windowed);
	for (int j = i + 1; j < end; j++) {
		float cost;
		if (active[j] && Cost(i, j, best.cost, limited, cost)) {
			best.j = j;
			best.cost = cost;
		}
	}
	return best;
}

bool axVectorQuantiser::Scan(bool windowed, bool recomputing) {
	candidates.clear();
	next = 0;
	for (int i = 0; i < count; i++) {
		if (!active[i]) {
			continue;
		}
		const vqPair_t row = RowBest(i, windowed, recomputing);
		if (row.j >= 0) {
			candidates.push_back(row);
		}
	}
	// Cheapest first, equal costs in row order.
	std::stable_sort(candidates.begin(), candidates.end(),
		[](const vqPair_t &a, const vqPair_t &b) { return a.cost < b.cost; });
	return !candidates.empty();
}

// Vector i goes; j takes its weight and keeps its components.
void axVectorQuantiser::Merge(const vqPair_t &pair) {
	active[pair.i] = 0;
	weights[pair.j] += weights[pair.i];
	numActive--;
	if (numActive % 512 == 0) {
		axLib::common->Printf("VQ: has %d entries to process\n", numActive);
		if (session) {
			session->UpdateScreen(true);
		}
	}
}

// Each row's cheapest partner in its window is kept; a merge takes the
// cheapest of them whose two vectors are both still there, and once none is
// whole the windows are scanned again.
void axVectorQuantiser::ReduceWindowed() {
	Scan(true, false);
	while (numActive > ROQ_ENTRIES) {
		while (next < candidates.size() && (!active[candidates[next].i] || !active[candidates[next].j])) {
			next++;
		}
		// A windowed scan that finds no pair runs once over the whole list,
		// which always finds one while two vectors are active.
		if (next == candidates.size() && !Scan(true, true)) {
			Scan(false, true);
		}
		Merge(candidates[next++]);
	}
}

// Every merge takes the cheapest pair of the whole list, the first of
// equal costs in scan order, as a full scan would find it. Each row keeps
// its cheapest partner; a merge of (i, j) only makes the pairs of j dearer
// and removes those of i, so only the rows whose partner was i or j, and
// row j itself, are searched again.
void axVectorQuantiser::ReduceWhole() {
	std::vector<vqPair_t> rows(static_cast<size_t>(count), vqPair_t{-1, -1, axMath::INFINITY_VALUE});
	for (int i = 0; i < count; i++) {
		if (active[i]) {
			rows[i] = RowBest(i, false, true);
		}
	}
	while (numActive > ROQ_ENTRIES) {
		vqPair_t best = {-1, -1, axMath::INFINITY_VALUE};
		for (int i = 0; i < count; i++) {
			if (active[i] && rows[i].j >= 0 && rows[i].cost < best.cost) {
				best = rows[i];
			}
		}
		Merge(best);
		for (int r = 0; r < count; r++) {
			if (active[r] && (r == best.j || rows[r].j == best.i || rows[r].j == best.j)) {
				rows[r] = RowBest(r, false, true);
			}
		}
	}
}

void axVectorQuantiser::Reduce(bool windowed) {
	if (windowed) {
		ReduceWindowed();
	} else {
		ReduceWhole();
	}
}

} // namespace

void axRoqCodec::VQ(int count, int dim, const uint8_t *vectors, float *weights, double **codebook, bool windowed) {
	dropSearches();
	const uint32_t start = axLib::sys->GetMilliseconds();
	auto copyVector = [dim](double *entry, const uint8_t *vector) {
		for (int c = 0; c < dim; c++) {
			entry[c] = vector[c];
		}
	};
	if (count <= ROQ_ENTRIES) {
		for (int i = 0; i < count; i++) {
			copyVector(codebook[i], vectors + static_cast<size_t>(i) * dim);
		}
		return;
	}
	axVectorQuantiser quantiser(count, dim, vectors, weights);
	quantiser.RemoveDuplicates();
	axLib::common->Printf("VQ: has %d entries to process\n", quantiser.NumActive());
	if (quantiser.NumActive() > ROQ_ENTRIES) {
		quantiser.Reduce(windowed);
	}
	int entry = 0;
	for (int i = 0; i < count && entry < ROQ_ENTRIES; i++) {
		if (!quantiser.IsActive(i)) {
			continue;
		}
		copyVector(codebook[entry], vectors + static_cast<size_t>(i) * dim);
		if (entry == 0) {
			axLib::common->Printf("First vq = %d\n ", i);
		} else if (entry == ROQ_ENTRIES - 1) {
			axLib::common->Printf("last vq = %d\n", i);
		}
		entry++;
	}
	axLib::common->Printf("VQ took %i msec\n", static_cast<int>(axLib::sys->GetMilliseconds() - start));
}

int axRoqCodec::nearestEntry(const uint8_t *vector, int dim, double *const *codebook) const {
	double components[64];
	for (int c = 0; c < dim; c++) {
		components[c] = vector[c];
	}
	double best = axMath::INFINITY_VALUE;
	int bestEntry = 0;
	for (int e = 0; e < ROQ_ENTRIES; e++) {
		const double sum = axRoqEntrySearch::SquaredDistance(components, codebook[e], dim, best);
		if (sum < best) {
			best = sum;
			bestEntry = e;
		}
	}
	return bestEntry;
}
