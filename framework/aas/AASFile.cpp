// Reachabilities made and freed by travel type; a file's lists made and
// emptied.
#include "framework/aas/AASFileLocal.h"

// Creates, copies and frees the links between areas, and empties a navigation file's lists. A file
// owns its links through each area's reach chain, so they are freed by walking those chains before
// the area list goes. Allocate and Free both go by travelType, which must not change in between.
void axReachability::CopyBase(const axReachability &other) {
	travelType = other.travelType;
	toAreaNum = other.toAreaNum;
	fromAreaNum = other.fromAreaNum;
	start = other.start;
	end = other.end;
	edgeNum = other.edgeNum;
	travelTime = other.travelTime;
	number = other.number;
	disableCount = other.disableCount;
}

axReachability *axReachability::Allocate(int travelType) {
	axReachability *reach = travelType == TRAVEL_SPECIAL ? new axReachability_Special() : new axReachability();
	reach->travelType = travelType;
	return reach;
}

void axReachability::Free(axReachability *reach) {
	// The base class has no virtual destructor, so the cast is needed to destroy the dictionary
	// too.
	if (reach != nullptr && reach->travelType == TRAVEL_SPECIAL) {
		delete static_cast<axReachability_Special *>(reach);
	} else {
		delete reach;
	}
}

axAASFile::axAASFile()
	: crc(0), vertices(4096), edges(4096), edgeIndex(4096), faces(1024), faceIndex(4096), areas(1024), nodes(1024),
	  portals(1024), portalIndex(4096), clusters(1024) {
	planeList.SetGranularity(4096);
}

axAASFile::~axAASFile() {
	FreeReachabilities();
}

void axAASFile::FreeReachabilities() {
	for (int i = 0; i < areas.Num(); i++) {
		aasArea_t &area = areas[i];
		for (axReachability *reach = area.reach, *next; reach != nullptr; reach = next) {
			// Read before the record is freed. Only the reach chain is walked; rev_reach is just
			// reset.
			next = reach->next;
			axReachability::Free(reach);
		}
		area.reach = nullptr;
		area.rev_reach = nullptr;
	}
}

void axAASFileLocal::Clear() {
	// Must come first: clearing areas would lose the chain heads.
	FreeReachabilities();
	planeList.ClearPlanes();
	vertices.Clear();
	edges.Clear();
	edgeIndex.Clear();
	faces.Clear();
	faceIndex.Clear();
	areas.Clear();
	nodes.Clear();
	portals.Clear();
	portalIndex.Clear();
	clusters.Clear();
}
