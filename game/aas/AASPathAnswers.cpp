// The store of path answers a navigation keeps between changes of its state.

#include "game/aas/AASPathAnswers.h"

#include <cstring>

namespace {

// Copies the raw bits, so points match only when bitwise equal: 0.0 and -0.0 give different keys,
// which costs a repeated search and not a wrong path.
void PutVec(uint32_t *words, const axVec3 &v) {
	std::memcpy(words, &v.x, sizeof(uint32_t));
	std::memcpy(words + 1, &v.y, sizeof(uint32_t));
	std::memcpy(words + 2, &v.z, sizeof(uint32_t));
}

} // namespace

axAASPathAnswers::key_t axAASPathAnswers::Key(bool fly, int areaNum, const axVec3 &origin, int goalAreaNum,
	const axVec3 &goalOrigin, int travelFlags) {
	key_t key;
	// The lowest bit holds the kind, so area 5 gives 10 when walking and 11 when flying.
	key.words[0] = static_cast<uint32_t>(areaNum) * 2u + (fly ? 1u : 0u);
	key.words[1] = static_cast<uint32_t>(goalAreaNum);
	key.words[2] = static_cast<uint32_t>(travelFlags);
	PutVec(key.words + 3, origin);
	PutVec(key.words + 6, goalOrigin);
	return key;
}

int axAASPathAnswers::SetOf(const key_t &key) {
	uint32_t h = 2166136261u;
	for (const uint32_t w : key.words) {
		h = (h ^ w) * 16777619u;
	}
	return static_cast<int>((h ^ (h >> 15)) % NUM_SETS);
}

// The pointer returned leads into the store, where a later Store or Clear can overwrite or free
// it, so the path must be copied at once. A hit also renews the entry's last use.
const aasPath_t *axAASPathAnswers::Find(const key_t &key, uint32_t changes, pathEnd_t &end) {
	if (answers.empty()) {
		return nullptr;
	}
	answer_t *set = answers.data() + SetOf(key) * WAYS;
	for (int i = 0; i < WAYS; i++) {
		answer_t &a = set[i];
		if (a.lastUse && a.changes == changes && std::memcmp(a.key.words, key.words, sizeof(key.words)) == 0) {
			a.lastUse = ++useCount;
			end = a.end;
			return &a.path;
		}
	}
	return nullptr;
}

void axAASPathAnswers::Store(const key_t &key, uint32_t changes, const aasPath_t &path, pathEnd_t end) {
	if (answers.empty()) {
		answers.resize(NUM_SETS * WAYS);
	}
	// Counted up before it is used, so the first entry stored gets use 1 and is not taken for an
	// empty one.
	++useCount;
	answer_t *set = answers.data() + SetOf(key) * WAYS;
	// An empty or stale entry first, else the one used longest ago.
	answer_t *victim = set;
	for (int i = 0; i < WAYS; i++) {
		answer_t &a = set[i];
		if (!a.lastUse || a.changes != changes) {
			victim = &a;
			break;
		}
		if (a.lastUse < victim->lastUse) {
			victim = &a;
		}
	}
	victim->key = key;
	victim->changes = changes;
	victim->lastUse = useCount;
	victim->end = end;
	victim->path = path;
}

void axAASPathAnswers::Clear() {
	answers.clear();
	useCount = 0;
}
