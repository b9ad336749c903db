#include "game/Pvs.h"

#include <cstring>

#include "game/GameLocal.h"
#include "renderer/RenderWorld.h"

namespace {

const int MAX_BOUNDS_AREAS = 16;

bool AreaBit(const uint8_t *set, int area) {
	return (set[area >> 3] & (1 << (area & 7))) != 0;
}

}

axPVS::~axPVS() {
	Shutdown();
}

void axPVS::Shutdown() {
	delete[] connectedAreas;
	connectedAreas = nullptr;
	delete[] areaQueue;
	areaQueue = nullptr;
	delete[] areaPVS;
	areaPVS = nullptr;
	for (currentSlot_t &slot : currentPVS) {
		delete[] slot.areaSet;
		slot.areaSet = nullptr;
	}
}

void axPVS::Init() {
	Shutdown();
	numAreas = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->NumAreas() : 0;
	if (numAreas <= 0) {
		numAreas = 0;
		return;
	}
	areaVisBytes = ((numAreas + 31) >> 5) * 4;
	connectedAreas = new uint8_t[numAreas];
	areaQueue = new int[numAreas];
	areaPVS = new uint8_t[numAreas * areaVisBytes];
	std::memset(areaPVS, 0xFF, static_cast<size_t>(numAreas * areaVisBytes));
	for (currentSlot_t &slot : currentPVS) {
		slot.handle = -1;
		slot.key = 0;
		slot.areaSet = new uint8_t[areaVisBytes]();
	}
}

int axPVS::GetPVSArea(const axVec3 &point) const {
	return gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->PointInArea(point) : -1;
}

int axPVS::GetPVSAreas(const axBounds &bounds, int *areas, int maxAreas) const {
	return gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->BoundsInAreas(bounds, areas, maxAreas) : 0;
}

pvsHandle_t axPVS::AllocCurrentPVS(unsigned int key) {
	for (int i = 0; i < MAX_CURRENT_PVS; i++) {
		if (currentPVS[i].handle == -1) {
			currentPVS[i].handle = i;
			currentPVS[i].key = key;
			return pvsHandle_t{i, key};
		}
	}
	gameLocal.Error("axPVS::AllocCurrentPVS: no free PVS left");
}

bool axPVS::IsValid(pvsHandle_t handle) const {
	return static_cast<unsigned int>(handle.i) < static_cast<unsigned int>(MAX_CURRENT_PVS) &&
		   currentPVS[handle.i].key == handle.h;
}

void axPVS::FloodConnectedAreas(int sourceArea) {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	connectedAreas[sourceArea] = 1;
	int queueEnd = 0;
	for (int current = sourceArea, queueStart = 0;; current = areaQueue[queueStart++]) {
		const int numPortals = world->NumPortalsInArea(current);
		for (int j = 0; j < numPortals; j++) {
			const exitPortal_t portal = world->GetPortal(current, j);
			if (portal.blockingBits & PS_BLOCK_VIEW) {
				continue;
			}
			const int other = portal.areas[0] == current ? portal.areas[1] : portal.areas[0];
			if (other < 0 || other >= numAreas || connectedAreas[other]) {
				continue;
			}
			connectedAreas[other] = 1;
			areaQueue[queueEnd++] = other;
		}
		if (queueStart >= queueEnd) {
			break;
		}
	}
}

void axPVS::KeepConnected(uint8_t *set) const {
	for (int i = 0; i < numAreas; i++) {
		if (!connectedAreas[i]) {
			set[i >> 3] &= static_cast<uint8_t>(~(1 << (i & 7)));
		}
	}
}

pvsHandle_t axPVS::SetupCurrentPVS(int sourceArea, axPVSType type) {
	const pvsHandle_t handle = AllocCurrentPVS(static_cast<unsigned int>(sourceArea));
	uint8_t *set = currentPVS[handle.i].areaSet;
	if (!set) {
		return handle;
	}
	if (sourceArea < 0 || sourceArea >= numAreas) {
		std::memset(set, 0, static_cast<size_t>(areaVisBytes));
		return handle;
	}
	if (type != PVS_CONNECTED_ONLY) {
		std::memcpy(set, areaPVS + sourceArea * areaVisBytes, static_cast<size_t>(areaVisBytes));
	} else {
		std::memset(set, 0xFF, static_cast<size_t>(areaVisBytes));
	}
	if (type == PVS_STATIC_ONLY) {
		return handle;
	}
	std::memset(connectedAreas, 0, static_cast<size_t>(numAreas));
	FloodConnectedAreas(sourceArea);
	KeepConnected(set);
	return handle;
}

pvsHandle_t axPVS::SetupCurrentPVS(const axVec3 &source, axPVSType type) {
	return SetupCurrentPVS(GetPVSArea(source), type);
}

pvsHandle_t axPVS::SetupCurrentPVS(const axBounds &source, axPVSType type) {
	int areas[MAX_BOUNDS_AREAS];
	const int num = GetPVSAreas(source, areas, MAX_BOUNDS_AREAS);
	return SetupCurrentPVS(areas, num, type);
}

pvsHandle_t axPVS::SetupCurrentPVS(const int *sourceAreas, int numSourceAreas, axPVSType type) {
	unsigned int key = 0;
	for (int i = 0; i < numSourceAreas; i++) {
		key ^= static_cast<unsigned int>(sourceAreas[i]);
	}
	const pvsHandle_t handle = AllocCurrentPVS(key);
	uint8_t *set = currentPVS[handle.i].areaSet;
	if (!set) {
		return handle;
	}
	// Later entries come from GetPVSAreas; an invalid one is skipped rather
	// than read outside the table.
	if (numSourceAreas <= 0 || sourceAreas[0] < 0 || sourceAreas[0] >= numAreas) {
		std::memset(set, 0, static_cast<size_t>(areaVisBytes));
		return handle;
	}
	if (type != PVS_CONNECTED_ONLY) {
		std::memset(set, 0, static_cast<size_t>(areaVisBytes));
		for (int i = 0; i < numSourceAreas; i++) {
			if (sourceAreas[i] < 0 || sourceAreas[i] >= numAreas) {
				continue;
			}
			const uint8_t *row = areaPVS + sourceAreas[i] * areaVisBytes;
			for (int j = 0; j < areaVisBytes; j++) {
				set[j] |= row[j];
			}
		}
	} else {
		std::memset(set, 0xFF, static_cast<size_t>(areaVisBytes));
	}
	if (type == PVS_STATIC_ONLY) {
		return handle;
	}
	std::memset(connectedAreas, 0, static_cast<size_t>(numAreas));
	for (int i = 0; i < numSourceAreas; i++) {
		if (sourceAreas[i] >= 0 && sourceAreas[i] < numAreas && !connectedAreas[sourceAreas[i]]) {
			FloodConnectedAreas(sourceAreas[i]);
		}
	}
	KeepConnected(set);
	return handle;
}

pvsHandle_t axPVS::MergeCurrentPVS(pvsHandle_t pvs1, pvsHandle_t pvs2) {
	if (!IsValid(pvs1) || !IsValid(pvs2)) {
		gameLocal.Error("axPVS::MergeCurrentPVS: invalid handle");
	}
	const pvsHandle_t handle = AllocCurrentPVS(pvs1.h ^ pvs2.h);
	uint8_t *set = currentPVS[handle.i].areaSet;
	if (set) {
		for (int j = 0; j < areaVisBytes; j++) {
			set[j] = currentPVS[pvs1.i].areaSet[j] | currentPVS[pvs2.i].areaSet[j];
		}
	}
	return handle;
}

void axPVS::FreeCurrentPVS(pvsHandle_t handle) {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::FreeCurrentPVS: invalid handle");
	}
	currentPVS[handle.i].handle = -1;
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, int targetArea) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
	}
	const uint8_t *set = currentPVS[handle.i].areaSet;
	return set && targetArea >= 0 && targetArea < numAreas && AreaBit(set, targetArea);
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, const axVec3 &target) const {
	const int area = GetPVSArea(target);
	if (area == -1) {
		if (!IsValid(handle)) {
			gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
		}
		return false;
	}
	return InCurrentPVS(handle, area);
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, const int *targetAreas, int numTargetAreas) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
	}
	const uint8_t *set = currentPVS[handle.i].areaSet;
	if (!set) {
		return false;
	}
	for (int i = 0; i < numTargetAreas; i++) {
		if (targetAreas[i] >= 0 && targetAreas[i] < numAreas && AreaBit(set, targetAreas[i])) {
			return true;
		}
	}
	return false;
}
