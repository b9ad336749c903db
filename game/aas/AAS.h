// The run-time navigation: paths, goals, obstacles and the queries the AI
// asks of one traveller size's file.
#ifndef VORN3_GAME_AAS_AAS_H
#define VORN3_GAME_AAS_AAS_H

#include <cstdint>

#include "framework/aas/AASFile.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

// Travel bits only the run-time routing reads.
constexpr int TRAVEL_CROUCH = 0x00000004;
constexpr int TRAVEL_JUMP = 0x00000020;

// The travel masks of walking and flying creatures.
constexpr int TFL_WALK_MASK = TRAVEL_WALK | TRAVEL_AIR;
constexpr int TFL_FLY_MASK = TRAVEL_WALK | TRAVEL_AIR | TRAVEL_FLY;

enum {
	PATH_WALK = 0,
	PATH_WALKOFFLEDGE = 1,
	PATH_BARRIERJUMP = 2,
	PATH_JUMP = 3,
};

// The next point of a path and, for a special move, the link that needs it.
struct aasPath_t {
	int type = PATH_WALK;
	axVec3 moveGoal;
	int moveAreaNum = 0;
	axVec3 secondaryGoal;
	axReachability *reachability = nullptr;
};

struct aasGoal_t {
	int areaNum = 0;
	axVec3 origin;
};

// A box the nearest-goal search must not cross; expAbsBounds is written by
// the search (grown by the traveller's box).
struct aasObstacle_t {
	axBounds absBounds;
	axBounds expAbsBounds;
};

class axAAS;

// Says whether an area is an acceptable goal of a nearest-goal search.
class axAASCallback {
public:
	virtual ~axAASCallback() = default;
	virtual bool TestArea(const axAAS *aas, int areaNum) = 0;
};

// The navigation of one traveller size in the running level. Every query
// answers neutrally (0, none, unchanged) without a file, and for area, edge
// and plane numbers outside the file's lists.
class axAAS {
public:
	static axAAS *Alloc();
	virtual ~axAAS() = default;

	// Loads the file (the map's name with the type's extension); the one
	// loaded already is kept when name and CRC match.
	virtual bool Init(const axStr &fileName, uint32_t mapFileCRC) = 0;
	// "aasStats": the file's figures and the route caches'.
	virtual void Stats() const = 0;
	// The debug display of the aas_* variables, once a frame.
	virtual void Test(const axVec3 &origin) = 0;
	virtual const axAASSettings *GetSettings() const = 0;
	virtual int PointAreaNum(const axVec3 &origin) const = 0;
	virtual int PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags) const = 0;
	virtual int BoundsReachableAreaNum(const axBounds &bounds, int areaFlags) const = 0;
	virtual void PushPointIntoAreaNum(int areaNum, axVec3 &origin) const = 0;
	virtual axVec3 AreaCenter(int areaNum) const = 0;
	virtual int AreaFlags(int areaNum) const = 0;
	virtual int AreaTravelFlags(int areaNum) const = 0;
	virtual bool Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const = 0;
	virtual const axPlane &GetPlane(int planeNum) const = 0;
	virtual int GetWallEdges(int areaNum, const axBounds &bounds, int travelFlags, int *edges, int maxEdges) const = 0;
	virtual void SortWallEdges(int *edges, int numEdges) const = 0;
	virtual void GetEdgeVertexNumbers(int edgeNum, int verts[2]) const = 0;
	virtual void GetEdge(int edgeNum, axVec3 &start, axVec3 &end) const = 0;
	// Switches the areas of the contents inside the bounds off or on; true
	// when any area of those contents was met.
	virtual bool SetAreaState(const axBounds &bounds, int areaContents, bool disabled) = 0;
	virtual int AddObstacle(const axBounds &bounds) = 0;
	virtual void RemoveObstacle(int handle) = 0;
	virtual void RemoveAllObstacles() = 0;
	virtual int TravelTimeToGoalArea(int areaNum, const axVec3 &origin, int goalAreaNum, int travelFlags) const = 0;
	virtual bool RouteToGoalArea(int areaNum, const axVec3 origin, int goalAreaNum, int travelFlags, int &travelTime,
		axReachability **reach) const = 0;
	virtual bool WalkPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const = 0;
	virtual bool WalkPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
		int travelFlags, axVec3 &endPos, int &endAreaNum) const = 0;
	virtual bool FlyPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const = 0;
	virtual bool FlyPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
		int travelFlags, axVec3 &endPos, int &endAreaNum) const = 0;
	virtual void ShowWalkPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const = 0;
	virtual void ShowFlyPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const = 0;
	virtual bool FindNearestGoal(aasGoal_t &goal, int areaNum, const axVec3 origin, const axVec3 &target,
		int travelFlags, aasObstacle_t *obstacles, int numObstacles, axAASCallback &callback) const = 0;
	virtual void Shutdown() = 0;
	// Moves whenever an area or link is switched off or on and whenever a
	// file is loaded or let go: a query asked again under the same count,
	// with the same inputs, has the same answer.
	virtual uint32_t NavigationChanges() const = 0;
};

#endif
