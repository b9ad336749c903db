// axRoqEntrySearch, the nearest entry of a codebook.
#ifndef VORN3_TOOLS_ROQ_ROQENTRYSEARCH_H
#define VORN3_TOOLS_ROQ_ROQENTRYSEARCH_H

#include <cstdint>
#include <vector>

// The nearest-entry search over a codebook that stays as it is for a while
// (a frame's decoded codebooks). The entries are kept in the order of the
// sums of their components: the search starts among the entries whose sums
// lie nearest the vector's and walks outward, and an entry whose sums alone
// (per channel, by the Cauchy-Schwarz inequality) put it farther than the
// best so far is never measured. It answers exactly what the plain search
// answers: every measured distance is summed in the plain search's order,
// the lowest entry number wins a tie, and an entry is passed over only when
// a lower bound exceeds the best by more than any rounding could. The
// bounds come from the sums of each channel, first over the whole entry,
// then over each 2 x 2 block of its pixels.
class axRoqEntrySearch {
public:
	// Takes a copy of the 256 entries of dim components: square blocks of
	// pixels in row order, components per pixel.
	void Build(double *const *codebook, int dim, int components);
	void Drop() { built = false; }
	bool Built() const { return built; }
	// The entry nearest to a vector of dim byte components.
	int Nearest(const uint8_t *vector) const;
	// The squared distance of two vectors summed component by component,
	// or a partial sum above limit once the whole can no longer be at most limit.
	static double SquaredDistance(const double *vector, const double *entry, int dim, double limit);

private:
	static const int ENTRIES = 256;
	static const int MAX_COMPONENTS = 4;
	// 2 x 2 blocks of a 4 x 4 entry.
	static const int MAX_BLOCKS = 4;

	bool built = false;
	int dim = 0;
	int components = 0;
	int pixels = 0;
	int width = 0;
	int blocks = 0;
	// The unit axis of channel sums the entries are ordered along.
	double axis[MAX_COMPONENTS] = {};
	// Entry numbers by their keys (channel sums projected on the axis),
	// ascending, and the entries' keys, channel sums, block sums (block by
	// block, channels within) and components in that order.
	int order[ENTRIES] = {};
	double placeKeys[ENTRIES] = {};
	double channelSums[ENTRIES][MAX_COMPONENTS] = {};
	double blockSums[ENTRIES][MAX_BLOCKS * MAX_COMPONENTS] = {};
	std::vector<double> entries;

	// The 2 x 2 block of a pixel.
	int BlockOf(int pixel) const { return (pixel / width / 2) * (width / 2) + pixel % width / 2; }
	// The sums of a vector's components per channel, and per block and channel.
	void SumChannels(const double *vector, double *channels, double *blockChannels) const;
	double Key(const double *channels) const;

};

#endif
