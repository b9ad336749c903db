// The one-probe index of the members of the search chain's paks.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEMPAKINDEX_H
#define VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEMPAKINDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct searchLink_t;

// The members of the paks on a search chain that a safe path can find, in
// one table keyed by the member's whole-name hash, so that a name is found,
// or known to be in no pak, with one probe instead of one per pak. Each
// slot leads to its members' names, folded as FilenameCompare folds them,
// one after another. Built on first use; the file system drops it whenever
// the chain changes.
class axPakIndex {
public:
	bool IsBuilt() const { return built; }
	void Build(const searchLink_t *chain);
	void Clear();
	// Whether a member's name equals the name of length bytes (folded as
	// FilenameCompare folds it) whose PakNameHash is fullHash.
	bool Contains(const char *name, size_t length, uint32_t fullHash) const;

private:
	struct slot_t {
		uint32_t hash;
		// Where the members' names start in words.
		uint32_t first;
		// Zero for an empty slot.
		uint32_t count;
	};

	// The name hash's low bits alone would crowd names that differ only
	// near their end into neighbouring slots.
	static uint32_t Spread(uint32_t hash) { return (hash ^ (hash >> 16)) * 0x45d9f3bu; }
	slot_t &SlotFor(uint32_t fullHash);

	bool built = false;
	uint32_t mask = 0;
	std::vector<slot_t> slots;
	// Per member: its length, then its folded bytes in words, the last
	// padded with zeros.
	std::vector<uint64_t> words;
};

#endif
