// axAASReach, the reachabilities between a navigation file's areas.
#ifndef VORN3_TOOLS_AAS_AASREACH_H
#define VORN3_TOOLS_AAS_AASREACH_H

#include <cstdint>

#include "lib/math/Vector.h"

class axAASFileLocal;
class axMapFile;
class axReachability;

// The best pair of edges of one kind (floor, or a water surface) between
// two areas: the lowest, or a longer one less than 1 unit higher.
struct aasReachCandidate_t {
	bool found = false;
	axVec3 start;
	axVec3 end;
	float height = 99999.0f;
	float length = 0.0f;
	axVec3 normal;
	int edgeNum = 0;

	void Offer(const axVec3 &s, const axVec3 &e, float h, float l, const axVec3 &n, int edge);
};

// How a creature of a navigation file's box gets from area to area: across
// shared floor edges, up and down steps, over barriers, out of water, off
// ledges, swimming and flying. Each way is a reachability on its area.
class axAASReach {
public:
	axAASReach() : mapFile(nullptr), file(nullptr), numReachabilities(0) {}

	// Replaces the file's reachabilities by those its areas give.
	bool Build(const axMapFile *mapFile, axAASFileLocal *file);
	void FlagReachableAreas(axAASFileLocal *file);

	// The reachabilities through the faces of one area.
	void Reachability_Swim(int areaNum);
	void Reachability_Fly(int areaNum);
	void Reachability_SharedFloorEdge(int areaNum);
	// At most one step, barrier jump, water jump or walk off a ledge from
	// the first area into the second.
	bool Reachability_AreaToArea(int area1num, int area2num);
	// Walks off the edges of the area's floor faces into what lies below.
	// Build does not use it.
	void Reachability_DropFromFloorEdges(int areaNum);

	bool HasReachability(int area1num, int area2num) const;
	void LinkReachability(axReachability *reach, int areaNum);
	// The pair rule for every walking area, its candidates found by their
	// bounds in increasing area order, as the loop over every pair meets
	// them.
	void Reachability_AllPairs();

	int NumReachabilities() const { return numReachabilities; }

protected:
	const axMapFile *mapFile; // kept for the rules; none reads it
	axAASFileLocal *file;
	int numReachabilities;

	axReachability *NewReachability(int travelType, int toAreaNum, int fromAreaNum, const axVec3 &start,
		const axVec3 &end, int edgeNum, int travelTime);
	// The time to fall the height, or -1 when nothing falls.
	int FallTime(float height) const;
	void ReportCrowdedAreas() const;
};

// Travel times past the 16-bit field are its largest, below 0 are 0.
uint16_t ClampTravelTime(float time);

#endif
