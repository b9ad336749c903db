// axPVS and its handles: which areas can see which, precomputed per level
// and answered per frame for the view and for game queries.
#ifndef VORN3_GAME_PVS_H
#define VORN3_GAME_PVS_H

#include <cstdint>
#include <memory>

#include "lib/geometry/Bounds.h"
#include "lib/math/Vector.h"

class axWinding;
class axPlane;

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
// world: per area the areas that may be seen from anywhere in it, computed
// once per level by flooding sight through the portals, and eight slots of
// current sets formed for viewers, narrowed by what closed portals hide.
// Area sets are bit sets in whole 32-bit words, area n bit n & 7 of byte n >> 3.
class axPVS {
public:
	static const int MAX_CURRENT_PVS = 8;
	// Areas a bounds may touch that the setups and tests look at.
	static const int MAX_BOUNDS_AREAS = 16;

	axPVS();
	~axPVS();
	axPVS(const axPVS &) = delete;
	axPVS &operator=(const axPVS &) = delete;

	// Builds the set for the game's render world; a world without areas
	// builds nothing, and every set formed on it is empty.
	void Init();
	void Shutdown();

	int GetPVSArea(const axVec3 &point) const;
	int GetPVSAreas(const axBounds &bounds, int *areas, int maxAreas) const;

	// Every setup takes a slot that the caller frees; a source outside
	// every area gives an empty set.
	pvsHandle_t SetupCurrentPVS(int sourceArea, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const axVec3 &source, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const axBounds &source, axPVSType type = PVS_STATIC_CONNECTED);
	pvsHandle_t SetupCurrentPVS(const int *sourceAreas, int numSourceAreas, axPVSType type = PVS_STATIC_CONNECTED);
	// A new handle holding the union; both stay taken.
	pvsHandle_t MergeCurrentPVS(pvsHandle_t pvs1, pvsHandle_t pvs2);
	void FreeCurrentPVS(pvsHandle_t handle);
	bool InCurrentPVS(pvsHandle_t handle, const axVec3 &target) const;
	bool InCurrentPVS(pvsHandle_t handle, const axBounds &target) const;
	bool InCurrentPVS(pvsHandle_t handle, int targetArea) const;
	bool InCurrentPVS(pvsHandle_t handle, const int *targetAreas, int numTargetAreas) const;

	// Debug lines along the portals of every area in the set, the source
	// areas red, the others cyan.
	void DrawPVS(const axVec3 &source, axPVSType type = PVS_STATIC_CONNECTED);
	void DrawPVS(const axBounds &source, axPVSType type = PVS_STATIC_CONNECTED);
	void DrawCurrentPVS(pvsHandle_t handle, const axVec3 &source) const;

	int NumAreas() const { return numAreas; }
	int NumPortals() const { return numPortals; }
	// Whether the precomputed row of an area holds another.
	bool AreaSees(int sourceArea, int targetArea) const;

private:
	struct visPortal_t;
	struct visArea_t;
	struct visFloodLevel_t;

	struct currentSlot_t {
		int handle = -1;
		unsigned int key = 0;
		std::unique_ptr<uint32_t[]> areaSet;
	};

	int CountPortals() const;
	void BuildWorkData();
	void ComputeFrontPortals();
	void FloodFrontPortals(visPortal_t *portal, int areaNum);
	void KeepFrontFlood();
	void ComputePassagePVS();
	void BuildPassages();
	void FreePassages();
	visFloodLevel_t *FloodPassages(visPortal_t *source, visPortal_t *portal, visFloodLevel_t *prevLevel);
	int BuildAreaPVS();
	void FreeWorkData();

	pvsHandle_t AllocCurrentPVS(unsigned int key);
	// The handle's slot is in range and still holds its key.
	bool IsValid(pvsHandle_t handle) const;
	const uint32_t *Set(pvsHandle_t handle) const { return currentPVS[handle.i].areaSet.get(); }
	void FloodConnectedAreas(int areaNum);
	// Clears from the set every area the floods since the flags were
	// cleared did not reach.
	void KeepConnected(uint32_t *set) const;
	void DrawSet(const uint32_t *set, const int *sourceAreas, int numSourceAreas) const;

	int numAreas = 0;
	int numPortals = 0;
	std::unique_ptr<uint8_t[]> connectedAreas;
	std::unique_ptr<int[]> areaQueue;
	std::unique_ptr<uint32_t[]> areaPVS;
	currentSlot_t currentPVS[MAX_CURRENT_PVS];
	int portalVisBytes = 0;
	int portalVisWords = 0;
	int areaVisBytes = 0;
	int areaVisWords = 0;

	// Build-time work data.
	visPortal_t *pvsPortals = nullptr;
	visArea_t *pvsAreas = nullptr;
	visPortal_t **areaPortalPointers = nullptr;
};

#endif
