#ifndef VORN3_GAME_PVS_H
#define VORN3_GAME_PVS_H

#include <cstdint>

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

enum axPVSType {
	// The precomputed row, narrowed to the areas connected through portals
	// that let sight through.
	PVS_STATIC_CONNECTED = 0,
	// The precomputed row alone, as if every portal were open.
	PVS_STATIC_ONLY = 1,
	// Every connected area, the precomputed row ignored.
	PVS_CONNECTED_ONLY = 2,
};

// A current PVS: its slot (-1 for none) and the key of its source.
struct pvsHandle_t {
	int i;
	unsigned int h;
};

// The game's potentially visible set over the areas of the level's render
// world: per area the areas that may be seen from it, and eight slots of
// current sets formed for viewers each frame. The rows hold every area until
// the portal passages that narrow them are computed; the connected forms cut
// away what closed portals hide.
class axPVS {
public:
	static const int MAX_CURRENT_PVS = 8;

	axPVS() = default;
	~axPVS();
	axPVS(const axPVS &) = delete;
	axPVS &operator=(const axPVS &) = delete;

	// Builds the set for the game's render world.
	void Init();
	void Shutdown();

	int GetPVSArea(const axVec3 &point) const;
	int GetPVSAreas(const axBounds &bounds, int *areas, int maxAreas) const;

	pvsHandle_t SetupCurrentPVS(int sourceArea, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const axVec3 &source, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const axBounds &source, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const int *sourceAreas, int numSourceAreas, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t MergeCurrentPVS(pvsHandle_t pvs1, pvsHandle_t pvs2);
	void FreeCurrentPVS(pvsHandle_t handle);
	bool InCurrentPVS(pvsHandle_t handle, int targetArea) const;
	bool InCurrentPVS(pvsHandle_t handle, const axVec3 &target) const;
	bool InCurrentPVS(pvsHandle_t handle, const int *targetAreas, int numTargetAreas) const;

	int NumAreas() const { return numAreas; }

private:
	struct currentSlot_t {
		int handle = -1;
		unsigned int key = 0;
		uint8_t *areaSet = nullptr;
	};

	pvsHandle_t AllocCurrentPVS(unsigned int key);
	bool IsValid(pvsHandle_t handle) const;
	void FloodConnectedAreas(int sourceArea);
	// Clears from the set every area the last floods did not reach.
	void KeepConnected(uint8_t *set) const;

	int numAreas = 0;
	int areaVisBytes = 0;
	uint8_t *connectedAreas = nullptr;
	int *areaQueue = nullptr;
	uint8_t *areaPVS = nullptr;
	currentSlot_t currentPVS[MAX_CURRENT_PVS];
};

#endif
