// The store of path answers keyed by everything that decides them.
#ifndef VORN3_GAME_AAS_AASPATHANSWERS_H
#define VORN3_GAME_AAS_AASPATHANSWERS_H

#include <cstdint>
#include <vector>

#include "game/aas/AAS.h"

// How a path search ended.
enum pathEnd_t {
	PATHEND_NO_ROUTE = 0,
	PATHEND_FOUND = 1,
	// Found, where the route turned back into one of the last areas.
	PATHEND_CAME_BACK = 2,
};

// Path answers by the exact bits of what decides them: the kind, the areas,
// the travel flags, both points and the navigation's count of changes. A
// monster standing or attacking asks the same path every frame and gets it
// at once; any change of area or link state starts a new count, which no
// stored answer matches.
class axAASPathAnswers {
public:
	struct key_t {
		uint32_t words[9];
	};
	static key_t Key(bool fly, int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
		int travelFlags);
	// The answer stored for the key under the count, or none.
	const aasPath_t *Find(const key_t &key, uint32_t changes, pathEnd_t &end);
	void Store(const key_t &key, uint32_t changes, const aasPath_t &path, pathEnd_t end);
	void Clear();

private:
	static constexpr int NUM_SETS = 128;
	static constexpr int WAYS = 4;
	// Use 0 marks an empty entry; uses that wrap only misorder the
	// replacement.
	struct answer_t {
		key_t key = {};
		uint32_t changes = 0;
		uint32_t lastUse = 0;
		pathEnd_t end = PATHEND_NO_ROUTE;
		aasPath_t path;
	};
	static int SetOf(const key_t &key);

	// Allocated at the first store.
	std::vector<answer_t> answers;
	uint32_t useCount = 0;
};

#endif
