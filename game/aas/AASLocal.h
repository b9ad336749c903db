// The navigation's implementation: route caches, floods, obstacles and the
// path answers kept between changes.
#ifndef VORN3_GAME_AAS_AASLOCAL_H
#define VORN3_GAME_AAS_AASLOCAL_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/aas/AAS.h"
#include "game/aas/AASPathAnswers.h"
#include "lib/core/List.h"

constexpr int ROUTECACHE_AREA = 1;
constexpr int ROUTECACHE_PORTAL = 2;
// Route caches beyond this many accounted bytes are dropped, oldest first.
constexpr int MAX_ROUTECACHE_MEMORY = 2 * 1024 * 1024;
// Extra time of a route through a ledge area for creatures that cannot fly.
constexpr int LEDGE_TRAVELTIME_PENALTY = 250;

// Travel-time sums stop at the largest time instead of wrapping, so that a
// long route never looks short.
inline uint16_t AddTimes(int a, int b) {
	return static_cast<uint16_t>(std::min(a + b, 0xffff));
}

// Travel times to one goal area from every area of a cluster (or every
// portal), for one travel mask.
class axRouteCache {
public:
	axRouteCache(int type, int size, int cluster, int areaNum, int travelFlags);
	// The bytes a cache counts for the memory limit.
	int Accounted() const { return 48 + 3 * size; }

	int type;
	int size;
	int cluster;
	int areaNum;
	int travelFlags;
	axRouteCache *next = nullptr;
	axRouteCache *prev = nullptr;
	axRouteCache *time_next = nullptr;
	axRouteCache *time_prev = nullptr;
	uint16_t startTravelTime = 1;
	std::vector<uint8_t> reachabilities;
	std::vector<uint16_t> travelTimes;
};

// One entry of a flood.
struct axRouteUpdate {
	int cluster = 0;
	int areaNum = 0;
	uint16_t tmpTravelTime = 0;
	const uint16_t *areaTravelTimes = nullptr;
	axVec3 start;
	axRouteUpdate *next = nullptr;
	axRouteUpdate *prev = nullptr;
	bool isInList = false;
};

// A box whose nearby links leave the routing, grown by the traveller's box.
struct axRouteObstacle {
	axBounds bounds;
	axList<int> areas;
};

class axAASLocal : public axAAS {
public:
	axAASLocal();
	~axAASLocal() override;

	bool Init(const axStr &fileName, uint32_t mapFileCRC) override;
	void Stats() const override;
	void Test(const axVec3 &origin) override;
	const axAASSettings *GetSettings() const override;
	int PointAreaNum(const axVec3 &origin) const override;
	int PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags) const override;
	int BoundsReachableAreaNum(const axBounds &bounds, int areaFlags) const override;
	void PushPointIntoAreaNum(int areaNum, axVec3 &origin) const override;
	axVec3 AreaCenter(int areaNum) const override;
	int AreaFlags(int areaNum) const override;
	int AreaTravelFlags(int areaNum) const override;
	bool Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const override;
	const axPlane &GetPlane(int planeNum) const override;
	int GetWallEdges(int areaNum, const axBounds &bounds, int travelFlags, int *edges, int maxEdges) const override;
	void SortWallEdges(int *edges, int numEdges) const override;
	void GetEdgeVertexNumbers(int edgeNum, int verts[2]) const override;
	void GetEdge(int edgeNum, axVec3 &start, axVec3 &end) const override;
	bool SetAreaState(const axBounds &bounds, int areaContents, bool disabled) override;
	int AddObstacle(const axBounds &bounds) override;
	void RemoveObstacle(int handle) override;
	void RemoveAllObstacles() override;
	int TravelTimeToGoalArea(int areaNum, const axVec3 &origin, int goalAreaNum, int travelFlags) const override;
	bool RouteToGoalArea(int areaNum, const axVec3 origin, int goalAreaNum, int travelFlags, int &travelTime,
		axReachability **reach) const override;
	bool WalkPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const override;
	bool WalkPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
		int travelFlags, axVec3 &endPos, int &endAreaNum) const override;
	bool FlyPathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const override;
	bool FlyPathValid(int areaNum, const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin,
		int travelFlags, axVec3 &endPos, int &endAreaNum) const override;
	void ShowWalkPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const override;
	void ShowFlyPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const override;
	bool FindNearestGoal(aasGoal_t &goal, int areaNum, const axVec3 origin, const axVec3 &target,
		int travelFlags, aasObstacle_t *obstacles, int numObstacles, axAASCallback &callback) const override;
	void Shutdown() override;
	uint32_t NavigationChanges() const override { return navigationChanges; }

	// The search box of reachable-area queries: the settings' first box.
	axBounds DefaultSearchBounds() const;
	// The route caches' accounted bytes, and how many exist of each type.
	int CacheMemory() const { return totalCacheMemory; }
	int NumCaches(int type) const;
	// Time through an area between two points of it.
	uint16_t TravelTimeThroughArea(int areaNum, const axVec3 &start, const axVec3 &end) const;

private:
	bool ValidArea(int areaNum) const { return file && areaNum > 0 && areaNum < file->areas.Num(); }
	bool ValidEdge(int edgeNum) const;
	const axAASFile *File() const { return file; }

	// The plane tree for point look-ups, each node's plane beside its
	// children, and the areas of the points last looked up.
	void InitAreaTree();
	int TreeAreaNum(const axVec3 &origin) const;

	// Routing (set-up, caches and floods).
	bool InitRouting();
	void FreeRouting();
	bool ComputeAreaTravelTimes();
	void InitRouteCaches();
	int AreaIndexInCluster(int clusterNum, int areaNum) const;
	axReachability *NthReachability(int areaNum, int n) const;
	int OtherCluster(const aasPortal_t &portal, int clusterNum) const;
	void TouchCache(axRouteCache *cache) const;
	void UnlinkCache(axRouteCache *cache) const;
	void DeleteCache(axRouteCache *cache, axRouteCache *&head) const;
	void DropOldestCache() const;
	axRouteCache *&AreaCacheHead(int clusterNum, int areaNum) const;
	axRouteCache *AreaRouteCache(int clusterNum, int areaNum, int travelFlags) const;
	axRouteCache *PortalRouteCache(int clusterNum, int areaNum, int travelFlags) const;
	void FloodAreaRouteCache(axRouteCache *cache) const;
	void FloodPortalRouteCache(axRouteCache *cache) const;
	void DropClusterCaches(int clusterNum) const;
	void DropPortalCaches() const;
	// Every change of an area's or a link's state comes through here.
	void DropCachesAroundArea(int areaNum) const;
	void CountNavigationChange() const;
	// Calls visit(area) for every area of the plane tree below the node
	// that the bounds touch (sides by epsilon 0.1).
	template <class Visit> void AreasInTree(int nodeNum, const axBounds &bounds, const Visit &visit) const;

	// Routing obstacles: raising disables the links near the box, lowering
	// gives them back once no obstacle holds them.
	void RaiseObstacle(const axRouteObstacle &obstacle);
	void LowerObstacle(const axRouteObstacle &obstacle);
	template <class Step> void ForObstacleReachabilities(const axRouteObstacle &obstacle, const Step &step);

	// Paths.
	// The crossings of an area's floor edges with the split plane nearest
	// ahead of the front plane (from -0.1 up to the 500 limit) and farthest
	// along it (above -0.1).
	struct floorCrossings_t {
		axVec3 nearest;
		axVec3 farthest;
		bool hasNearest;
		bool hasFarthest;
	};
	void InitFloorEdges();
	void FreeFloorEdges();
	void FloorEdgeCrossings(floorCrossings_t &crossings, int areaNum, const axPlane &splitPlane,
		const axPlane &frontPlane) const;
	axVec3 ShortenWalkGoal(int areaNum, const axVec3 &origin, const axVec3 &start, const axVec3 &target,
		int travelFlags, int &endAreaNum) const;
	// The path searches, and the stored answer of one when it was asked
	// already under the same count of changes.
	pathEnd_t SearchWalkPath(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const;
	pathEnd_t SearchFlyPath(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const;
	bool AnsweredPath(bool fly, aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin, int travelFlags) const;

	// Debug display.
	void DrawCone(const axVec3 &origin, const axVec3 &dir, float radius, const axVec4 &color) const;
	void DrawReachability(const axReachability *reach) const;
	void DrawEdge(int edgeNum, bool arrow) const;
	void DrawFace(int faceNum, bool side) const;
	void DrawArea(int areaNum) const;
	void ShowAreaInfo(const axVec3 &origin) const;
	void ShowWallEdges(const axVec3 &origin) const;
	void ShowHidingArea(const axVec3 &origin, int targetAreaNum) const;
	void ShowPushIntoArea(const axVec3 &origin) const;
	void ShowPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin, bool fly) const;
	bool PullPlayer(const axVec3 &origin, int toAreaNum) const;
	void PullPlayerRandomly(const axVec3 &origin) const;
	void PrintRoutingStats() const;

	axAASFile *file = nullptr;
	// The file's nodes with their planes; axis 0-2 marks a plane whose
	// normal is +-1 on that axis, 3 any other, and offset is its constant.
	struct areaTreeNode_t {
		int children[2];
		int axis;
		float offset;
		axVec3 normal;
	};
	std::vector<areaTreeNode_t> areaTree;
	// Looked-up points by the bits of their coordinates; areaNum -1 is empty.
	static constexpr int POINT_AREA_CACHE_SIZE = 1024;
	struct pointArea_t {
		uint32_t key[3];
		int areaNum = -1;
	};
	mutable std::vector<pointArea_t> pointAreas;
	// Route caches; filled on demand by const queries.
	mutable std::vector<std::vector<axRouteCache *>> areaCacheIndex;
	int areaCacheIndexSize = 0;
	mutable std::vector<axRouteCache *> portalCacheIndex;
	int portalCacheIndexSize = 0;
	mutable std::vector<axRouteUpdate> areaUpdate;
	mutable std::vector<axRouteUpdate> portalUpdate;
	mutable std::vector<uint16_t> goalAreaTravelTimes;
	std::vector<uint16_t> areaTravelTimes;
	int numAreaTravelTimes = 0;
	// The goal's through-times in an area flood: zeros, as many as the most
	// entering links of any area.
	std::vector<uint16_t> goalThroughTimes;
	mutable axRouteCache *cacheListStart = nullptr;
	mutable axRouteCache *cacheListEnd = nullptr;
	mutable int totalCacheMemory = 0;
	mutable uint32_t navigationChanges = 0;
	mutable axAASPathAnswers pathAnswers;
	axList<axRouteObstacle *> obstacleList;
	// Work arrays of the wall-edge queries, sized for the file.
	mutable std::vector<uint8_t> wallAreaVisited;
	mutable std::vector<int> wallAreaQueue;
	struct wallEdge_t {
		int edgeNum;
		int verts[2];
		wallEdge_t *next;
	};
	mutable std::vector<wallEdge_t> wallEdges;
	mutable std::vector<wallEdge_t *> wallSequenceFirst;
	mutable std::vector<wallEdge_t *> wallSequenceLast;
	// Each area's wall candidates (firstWallCandidate[a] up to
	// firstWallCandidate[a + 1]): the edges of its floor faces, signed and in
	// order as the faces list them, that no other floor face of the area
	// shares; and per signed edge the stamp of the last call that listed it.
	void InitWallCandidates();
	std::vector<int> wallCandidates;
	std::vector<int> firstWallCandidate;
	mutable std::vector<uint32_t> wallEdgeListed;
	mutable uint32_t wallListStamp = 0;
	// The walk-path checks' floor edges: each area's run (firstFloorEdge[a]
	// up to firstFloorEdge[a + 1]) holds the ends of the edges of its floor
	// faces in face and edge order, once each, and floorBounds[a] their box.
	struct floorEdge_t {
		axVec3 v1;
		axVec3 v2;
	};
	std::vector<floorEdge_t> floorEdges;
	std::vector<int> firstFloorEdge;
	std::vector<axBounds> floorBounds;
};

template <class Visit> void axAASLocal::AreasInTree(int nodeNum, const axBounds &bounds, const Visit &visit) const {
	const axAASFile &f = *file;
	while (nodeNum != 0) {
		if (nodeNum < 0) {
			if (-nodeNum < f.areas.Num()) {
				visit(-nodeNum);
			}
			return;
		}
		if (nodeNum >= f.nodes.Num()) {
			return;
		}
		const aasNode_t &node = f.nodes[nodeNum];
		const int side = bounds.PlaneSide(f.planeList[node.planeNum], 0.1f);
		if (side == axPlane::SIDE_BACK) {
			nodeNum = node.children[1];
		} else if (side == axPlane::SIDE_FRONT) {
			nodeNum = node.children[0];
		} else {
			AreasInTree(node.children[1], bounds, visit);
			nodeNum = node.children[0];
		}
	}
}

// A first-in first-out queue threaded through flood entries.
class axRouteUpdateQueue {
public:
	bool Empty() const { return first == nullptr; }
	void Append(axRouteUpdate *update) {
		if (update->isInList) {
			return;
		}
		update->next = nullptr;
		update->prev = last;
		if (last) {
			last->next = update;
		} else {
			first = update;
		}
		last = update;
		update->isInList = true;
	}
	axRouteUpdate *Take() {
		axRouteUpdate *update = first;
		if (!update) {
			return nullptr;
		}
		first = update->next;
		if (first) {
			first->prev = nullptr;
		} else {
			last = nullptr;
		}
		update->isInList = false;
		return update;
	}

private:
	axRouteUpdate *first = nullptr;
	axRouteUpdate *last = nullptr;
};

#endif
