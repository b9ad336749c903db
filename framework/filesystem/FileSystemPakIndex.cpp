// The index of pak members that one probe finds a name in.
#include "framework/filesystem/FileSystemPakIndex.h"

#include <cstring>

#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/SafePath.h"

namespace {

// Whether a path that passes the safety test can find the member: such a
// path has no ':', so it matches a ':' of the name with a '/'; it is safe
// only when the name so read is; and the bucket it looks in must be the one
// the member's stored name chose.
bool ReachedBySafePath(const pakEntry_t &entry) {
	if (!std::strchr(entry.name.Text(), ':')) {
		return IsSafeRelativePath(entry.name.Text()) && axStr::FileNameHash(entry.name.Text()) == entry.bucket;
	}
	axStr asSearched = entry.name;
	asSearched.Replace(":", "/");
	return IsSafeRelativePath(asSearched.Text()) && asSearched.FileNameHash() == entry.bucket;
}

size_t NameWords(size_t length) {
	return (length + 7) / 8;
}

}

axPakIndex::slot_t &axPakIndex::SlotFor(uint32_t fullHash) {
	for (uint32_t i = Spread(fullHash) & mask;; i = (i + 1) & mask) {
		slot_t &slot = slots[i];
		if (slot.count == 0 || slot.hash == fullHash) {
			slot.hash = fullHash;
			return slot;
		}
	}
}

void axPakIndex::Build(const searchLink_t *chain) {
	Clear();
	built = true;
	std::vector<const pakEntry_t *> reached;
	for (const searchLink_t *link = chain; link; link = link->next) {
		if (const pakArchive_t *pak = link->pak) {
			for (int i = 0; i < pak->entries.Num(); i++) {
				if (ReachedBySafePath(pak->entries[i])) {
					reached.push_back(&pak->entries[i]);
				}
			}
		}
	}
	if (reached.empty()) {
		return;
	}
	// At most half full, so that a probe for a missing name ends soon.
	size_t size = 16;
	while (size < reached.size() * 2) {
		size *= 2;
	}
	slots.assign(size, slot_t{0, 0, 0});
	mask = static_cast<uint32_t>(size - 1);
	// Each hash's words counted, given their place, then laid out.
	std::vector<uint32_t> wordCount(size, 0);
	for (const pakEntry_t *entry : reached) {
		slot_t &slot = SlotFor(entry->fullHash);
		slot.count++;
		wordCount[static_cast<size_t>(&slot - slots.data())] +=
			static_cast<uint32_t>(1 + NameWords(static_cast<size_t>(entry->name.Length())));
	}
	uint32_t next = 0;
	for (size_t i = 0; i < size; i++) {
		slots[i].first = next;
		next += wordCount[i];
		wordCount[i] = slots[i].first;
	}
	words.assign(next, 0);
	for (const pakEntry_t *entry : reached) {
		const slot_t &slot = SlotFor(entry->fullHash);
		uint32_t &at = wordCount[static_cast<size_t>(&slot - slots.data())];
		const size_t length = static_cast<size_t>(entry->name.Length());
		words[at++] = length;
		for (size_t i = 0; i < length; i += 8) {
			words[at++] = PakNameWord(entry->name.Text(), i, length);
		}
	}
}

bool axPakIndex::Contains(const char *name, size_t length, uint32_t fullHash) const {
	if (slots.empty()) {
		return false;
	}
	for (uint32_t i = Spread(fullHash) & mask;; i = (i + 1) & mask) {
		const slot_t &slot = slots[i];
		if (slot.count == 0) {
			return false;
		}
		if (slot.hash != fullHash) {
			continue;
		}
		const uint64_t *member = &words[slot.first];
		for (uint32_t m = 0; m < slot.count; m++, member += 1 + NameWords(static_cast<size_t>(member[0]))) {
			if (member[0] != length) {
				continue;
			}
			size_t w = 0;
			while (w < NameWords(length) && member[1 + w] == PakNameWord(name, w * 8, length)) {
				w++;
			}
			if (w == NameWords(length)) {
				return true;
			}
		}
		return false;
	}
}

void axPakIndex::Clear() {
	built = false;
	mask = 0;
	slots.clear();
	slots.shrink_to_fit();
	words.clear();
	words.shrink_to_fit();
}
