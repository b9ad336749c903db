// Route finding: per-goal caches of travel times filled by backward floods
// over the clusters and their portals, kept near a memory limit and dropped
// when areas change.

#include <algorithm>

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/aas/AASLocal.h"

namespace {

int NumReachabilities(const axReachability *reach, bool reversed) {
	int n = 0;
	for (; reach; reach = reversed ? reach->rev_next : reach->next) {
		n++;
	}
	return n;
}

} // namespace

axRouteCache::axRouteCache(int type, int size, int cluster, int areaNum, int travelFlags)
	: type(type), size(size), cluster(cluster), areaNum(areaNum), travelFlags(travelFlags),
	  reachabilities(size, 0), travelTimes(size, 0) {}

// The time is the distance scaled by the area's kind: 300 units cost 300 crouching, 200 in water
// and 100 otherwise. Crouching is tested first, so it decides for an area with both flags.
uint16_t axAASLocal::TravelTimeThroughArea(int areaNum, const axVec3 &start, const axVec3 &end) const {
	const float dist = (end - start).Length();
	const int flags = file->areas[areaNum].travelFlags;
	float t;
	if (flags & TRAVEL_CROUCH) {
		t = dist;
	} else if (flags & TRAVEL_WATER) {
		t = dist * 0.6666667f;
	} else {
		t = dist * 0.33333334f;
	}
	// A time of 0 means no route in the caches, so even the shortest crossing costs 1.
	if (t < 1.0f) {
		return 1;
	}
	return t >= 65535.0f ? 0xffff : static_cast<uint16_t>(t);
}

// The first pass counts the links and sizes the table, the second fills it. For each link leaving
// an area, the table has a row with the crossing time from every link entering that area.
bool axAASLocal::ComputeAreaTravelTimes() {
	axAASFile &f = *file;
	int64_t total = 0;
	int maxEntering = 0;
	for (int i = 0; i < f.areas.Num(); i++) {
		const aasArea_t &area = f.areas[i];
		const int leaving = NumReachabilities(area.reach, false);
		const int entering = NumReachabilities(area.rev_reach, true);
		// Taken before the areas without reachable flags are skipped, so goalThroughTimes is long
		// enough for whichever area a flood starts in.
		maxEntering = std::max(maxEntering, entering);
		if (!(area.flags & (AREA_REACHABLE_WALK | AREA_REACHABLE_FLY))) {
			continue;
		}
		if (leaving > MAX_REACH_PER_AREA) {
			// The caches hold link numbers in 8 bits.
			axLib::common->Printf("%s: area %d has %d reachabilities, more than %d: navigation disabled\n",
				f.name.Text(), i, leaving, MAX_REACH_PER_AREA);
			return false;
		}
		total += static_cast<int64_t>(leaving) * entering;
	}
	// Sized in full before the links take pointers into it; growing it later would leave those
	// pointers dangling.
	areaTravelTimes.assign(static_cast<size_t>(total), 0);
	numAreaTravelTimes = static_cast<int>(total);
	goalThroughTimes.assign(static_cast<size_t>(maxEntering) + 1, 0);
	size_t next = 0;
	for (int i = 0; i < f.areas.Num(); i++) {
		aasArea_t &area = f.areas[i];
		if (!(area.flags & (AREA_REACHABLE_WALK | AREA_REACHABLE_FLY))) {
			continue;
		}
		int maxTime = 0;
		int n = 0;
		for (axReachability *reach = area.reach; reach; reach = reach->next, n++) {
			reach->number = static_cast<uint8_t>(n);
			reach->disableCount = 0;
			reach->areaTravelTimes = areaTravelTimes.data() + next;
			// The row follows the order of the rev_reach list, and FloodAreaRouteCache counts
			// along the same list to pick its column. The list order must not change after this.
			for (const axReachability *enter = area.rev_reach; enter; enter = enter->rev_next) {
				const uint16_t t = TravelTimeThroughArea(i, reach->start, enter->end);
				areaTravelTimes[next++] = t;
				maxTime = std::max(maxTime, static_cast<int>(t));
			}
		}
		// A negative cluster is a portal's number with its sign turned. The longest crossing is
		// kept because the portal caches do not know by which link the area is entered.
		if (area.cluster < 0 && -area.cluster < f.portals.Num()) {
			f.portals[-area.cluster].maxAreaTravelTime = static_cast<uint16_t>(maxTime);
		}
	}
	return true;
}

void axAASLocal::InitRouteCaches() {
	const axAASFile &f = *file;
	areaCacheIndex.assign(f.clusters.Num(), {});
	areaCacheIndexSize = 0;
	for (int i = 0; i < f.clusters.Num(); i++) {
		areaCacheIndex[i].assign(std::max(f.clusters[i].numReachableAreas, 0), nullptr);
		areaCacheIndexSize += static_cast<int>(areaCacheIndex[i].size());
	}
	portalCacheIndex.assign(f.areas.Num(), nullptr);
	portalCacheIndexSize = f.areas.Num();
	areaUpdate.assign(f.areas.Num(), axRouteUpdate());
	portalUpdate.assign(f.portals.Num() + 1, axRouteUpdate());
	goalAreaTravelTimes.assign(f.areas.Num(), 0);
	cacheListStart = cacheListEnd = nullptr;
	totalCacheMemory = 0;
	wallAreaVisited.assign(f.areas.Num(), 0);
	wallAreaQueue.assign(f.areas.Num(), 0);
	wallEdges.assign(2 * static_cast<size_t>(f.edges.Num()), wallEdge_t());
	wallSequenceFirst.assign(wallEdges.size(), nullptr);
	wallSequenceLast.assign(wallEdges.size(), nullptr);
}

bool axAASLocal::InitRouting() {
	// Counted even if the set-up then fails, so path answers from before cannot match afterwards.
	CountNavigationChange();
	if (!ComputeAreaTravelTimes()) {
		return false;
	}
	InitRouteCaches();
	return true;
}

void axAASLocal::FreeRouting() {
	CountNavigationChange();
	pathAnswers.Clear();
	// The index heads own the caches, so these are deleted before the index is cleared below.
	for (size_t i = 0; i < areaCacheIndex.size(); i++) {
		DropClusterCaches(static_cast<int>(i));
	}
	DropPortalCaches();
	areaTravelTimes.clear();
	numAreaTravelTimes = 0;
	goalThroughTimes.clear();
	areaCacheIndex.clear();
	areaCacheIndexSize = 0;
	portalCacheIndex.clear();
	portalCacheIndexSize = 0;
	areaUpdate.clear();
	portalUpdate.clear();
	goalAreaTravelTimes.clear();
	cacheListStart = cacheListEnd = nullptr;
	totalCacheMemory = 0;
}

// An area with a positive cluster has one number; a portal area has one for each of its two sides.
// clusterNum must be one of those two, as anything but the first gives the second side's number.
// Areas of cluster 0 must be turned away before the call.
int axAASLocal::AreaIndexInCluster(int clusterNum, int areaNum) const {
	const aasArea_t &area = file->areas[areaNum];
	if (area.cluster > 0) {
		return area.clusterAreaNum;
	}
	const aasPortal_t &portal = file->portals[-area.cluster];
	return portal.clusters[0] == clusterNum ? portal.clusterAreaNum[0] : portal.clusterAreaNum[1];
}

axReachability *axAASLocal::NthReachability(int areaNum, int n) const {
	axReachability *reach = file->areas[areaNum].reach;
	for (; reach && n > 0; n--) {
		reach = reach->next;
	}
	return reach;
}

int axAASLocal::OtherCluster(const aasPortal_t &portal, int clusterNum) const {
	return portal.clusters[0] == clusterNum ? portal.clusters[1] : portal.clusters[0];
}

int axAASLocal::NumCaches(int type) const {
	int n = 0;
	for (const axRouteCache *cache = cacheListStart; cache; cache = cache->time_next) {
		n += cache->type == type;
	}
	return n;
}

// The time list runs from the cache used longest ago to the latest. totalCacheMemory covers just
// the caches linked in it, so linking and unlinking must keep the sum in step.
void axAASLocal::UnlinkCache(axRouteCache *cache) const {
	if (cache->time_next) {
		cache->time_next->time_prev = cache->time_prev;
	} else {
		cacheListEnd = cache->time_prev;
	}
	if (cache->time_prev) {
		cache->time_prev->time_next = cache->time_next;
	} else {
		cacheListStart = cache->time_next;
	}
	cache->time_next = cache->time_prev = nullptr;
	totalCacheMemory -= cache->Accounted();
}

void axAASLocal::TouchCache(axRouteCache *cache) const {
	// A cache alone in the list has no neighbours, so only the comparison with the list's start
	// shows that it is linked.
	if (cache->time_next || cache->time_prev || cacheListStart == cache) {
		UnlinkCache(cache);
	}
	totalCacheMemory += cache->Accounted();
	cache->time_prev = cacheListEnd;
	cache->time_next = nullptr;
	if (cacheListEnd) {
		cacheListEnd->time_next = cache;
	} else {
		cacheListStart = cache;
	}
	cacheListEnd = cache;
}

// A cache hangs in two lists, the one by time and the one under its index head. It must leave both
// before it is deleted, and head moves on if it was the first.
void axAASLocal::DeleteCache(axRouteCache *cache, axRouteCache *&head) const {
	if (cache->time_next || cache->time_prev || cacheListStart == cache) {
		UnlinkCache(cache);
	}
	if (cache->next) {
		cache->next->prev = cache->prev;
	}
	if (cache->prev) {
		cache->prev->next = cache->next;
	} else {
		head = cache->next;
	}
	delete cache;
}

axRouteCache *&axAASLocal::AreaCacheHead(int clusterNum, int areaNum) const {
	return areaCacheIndex[clusterNum][AreaIndexInCluster(clusterNum, areaNum)];
}

void axAASLocal::DropOldestCache() const {
	axRouteCache *cache = cacheListStart;
	if (cache->type == ROUTECACHE_AREA) {
		DeleteCache(cache, AreaCacheHead(cache->cluster, cache->areaNum));
	} else {
		DeleteCache(cache, portalCacheIndex[cache->areaNum]);
	}
}

void axAASLocal::DropClusterCaches(int clusterNum) const {
	for (axRouteCache *&head : areaCacheIndex[clusterNum]) {
		while (head) {
			// The cache pointer is passed by value, so DeleteCache can move head on to the next
			// cache without losing the one to delete.
			DeleteCache(head, head);
		}
	}
}

void axAASLocal::DropPortalCaches() const {
	for (axRouteCache *&head : portalCacheIndex) {
		while (head) {
			DeleteCache(head, head);
		}
	}
}

void axAASLocal::CountNavigationChange() const {
	// Answers stored under a count the wrap brings back must not match.
	if (++navigationChanges == 0) {
		pathAnswers.Clear();
	}
}

void axAASLocal::DropCachesAroundArea(int areaNum) const {
	CountNavigationChange();
	const aasArea_t &area = file->areas[areaNum];
	if (area.cluster > 0) {
		DropClusterCaches(area.cluster);
	} else if (area.cluster < 0) {
		const aasPortal_t &portal = file->portals[-area.cluster];
		DropClusterCaches(portal.clusters[0]);
		DropClusterCaches(portal.clusters[1]);
	}
	// An area cache holds times within its own cluster only, but a portal cache may have been
	// flooded through the changed area whatever its goal, so all of them go.
	DropPortalCaches();
}


// Floods backward from the goal area over the links entering each area, within one cluster. An
// area is queued again whenever a faster way is found. Each entry ends up with the time to the
// goal and the number of the first link to take; a time of 0 stays where there is no route.
void axAASLocal::FloodAreaRouteCache(axRouteCache *cache) const {
	const axAASFile &f = *file;
	const int numReachable = f.clusters[cache->cluster].numReachableAreas;
	const int goalIndex = AreaIndexInCluster(cache->cluster, cache->areaNum);
	if (goalIndex < 0 || goalIndex >= numReachable || numReachable > static_cast<int>(areaUpdate.size())) {
		return;
	}
	cache->travelTimes[goalIndex] = cache->startTravelTime;
	const int badTravelFlags = ~cache->travelFlags;
	axRouteUpdate &start = areaUpdate[goalIndex];
	start.areaNum = cache->areaNum;
	start.tmpTravelTime = cache->startTravelTime;
	// A route ends on entering the goal area, so the goal's own crossing times come from a row of
	// zeros.
	start.areaTravelTimes = goalThroughTimes.data();
	start.isInList = false;
	axRouteUpdateQueue queue;
	queue.Append(&start);
	while (axRouteUpdate *update = queue.Take()) {
		int k = 0;
		// k counts the skipped links as well, since it is the column in the row of crossing times.
		for (const axReachability *reach = f.areas[update->areaNum].rev_reach; reach; reach = reach->rev_next, k++) {
			if (reach->travelType & badTravelFlags) {
				continue;
			}
			const int fromArea = reach->fromAreaNum;
			const aasArea_t &from = f.areas[fromArea];
			if (from.travelFlags & badTravelFlags) {
				continue;
			}
			// Portal areas have a negative cluster and pass this test, so the flood reaches the
			// cluster's borders without going beyond them.
			if (from.cluster > 0 && from.cluster != cache->cluster) {
				continue;
			}
			if (from.cluster == 0) {
				continue;
			}
			const int index = AreaIndexInCluster(cache->cluster, fromArea);
			if (index < 0 || index >= numReachable) {
				continue;
			}
			// Adds up the time onward from the updated area, the link into it, and the crossing
			// from that link's end to where the route leaves again: 100, 5 and 20 give 125.
			// Crossing the from area itself is not included, as that depends on where the mover
			// stands.
			const uint16_t t = AddTimes(AddTimes(update->tmpTravelTime, reach->travelTime), update->areaTravelTimes[k]);
			if (cache->travelTimes[index] && t >= cache->travelTimes[index]) {
				continue;
			}
			cache->travelTimes[index] = t;
			cache->reachabilities[index] = reach->number;
			axRouteUpdate &next = areaUpdate[index];
			next.areaNum = fromArea;
			next.tmpTravelTime = t;
			next.areaTravelTimes = reach->areaTravelTimes;
			// As in the nearest-goal search, the ledge penalty burdens only routes passing
			// through, not the time recorded for the ledge itself.
			if (!(cache->travelFlags & TRAVEL_FLY) && (from.flags & AREA_LEDGE)) {
				next.tmpTravelTime = AddTimes(t, LEDGE_TRAVELTIME_PENALTY);
			}
			queue.Append(&next);
		}
	}
}

axRouteCache *axAASLocal::AreaRouteCache(int clusterNum, int areaNum, int travelFlags) const {
	// Unreachable areas have no routes, and no place in the index.
	const int index = AreaIndexInCluster(clusterNum, areaNum);
	if (clusterNum <= 0 || index < 0 || index >= static_cast<int>(areaCacheIndex[clusterNum].size())) {
		return nullptr;
	}
	axRouteCache *&head = AreaCacheHead(clusterNum, areaNum);
	for (axRouteCache *cache = head; cache; cache = cache->next) {
		if (cache->travelFlags == travelFlags) {
			TouchCache(cache);
			return cache;
		}
	}
	axRouteCache *cache = new axRouteCache(ROUTECACHE_AREA, file->clusters[clusterNum].numReachableAreas, clusterNum,
		areaNum, travelFlags);
	cache->next = head;
	if (head) {
		head->prev = cache;
	}
	head = cache;
	FloodAreaRouteCache(cache);
	TouchCache(cache);
	return cache;
}

// Spreads from cluster to cluster, starting at the goal. For each queued area the cluster's area
// cache gives the time from every portal of that cluster, and each portal improved is queued with
// the cluster on its other side.
void axAASLocal::FloodPortalRouteCache(axRouteCache *cache) const {
	const axAASFile &f = *file;
	// The slot after the last portal belongs to the goal. Portals have slots of their own because
	// AreaRouteCache may run a flood over areaUpdate while this one is under way.
	axRouteUpdate &start = portalUpdate[f.portals.Num()];
	start.cluster = cache->cluster;
	start.areaNum = cache->areaNum;
	start.tmpTravelTime = cache->startTravelTime;
	start.isInList = false;
	axRouteUpdateQueue queue;
	queue.Append(&start);
	while (axRouteUpdate *update = queue.Take()) {
		const axRouteCache *areaCache = AreaRouteCache(update->cluster, update->areaNum, cache->travelFlags);
		if (!areaCache) {
			continue;
		}
		const aasCluster_t &cluster = f.clusters[update->cluster];
		for (int i = 0; i < cluster.numPortals; i++) {
			const int portalNum = f.portalIndex[cluster.firstPortal + i];
			const aasPortal_t &portal = f.portals[portalNum];
			const int index = AreaIndexInCluster(update->cluster, portal.areaNum);
			if (index < 0 || index >= cluster.numReachableAreas) {
				continue;
			}
			if (areaCache->travelTimes[index] == 0) {
				continue;
			}
			const uint16_t t = AddTimes(areaCache->travelTimes[index], update->tmpTravelTime);
			if (cache->travelTimes[portalNum] && cache->travelTimes[portalNum] <= t) {
				continue;
			}
			cache->travelTimes[portalNum] = t;
			cache->reachabilities[portalNum] = areaCache->reachabilities[index];
			axRouteUpdate &next = portalUpdate[portalNum];
			next.cluster = OtherCluster(portal, update->cluster);
			next.areaNum = portal.areaNum;
			// The longest crossing of the portal area goes only into the queued time. The time
			// stored for the portal counts from the start of its first link, without that
			// crossing.
			next.tmpTravelTime = AddTimes(t, portal.maxAreaTravelTime);
			if (next.cluster > 0) {
				queue.Append(&next);
			}
		}
	}
}

axRouteCache *axAASLocal::PortalRouteCache(int clusterNum, int areaNum, int travelFlags) const {
	axRouteCache *&head = portalCacheIndex[areaNum];
	for (axRouteCache *cache = head; cache; cache = cache->next) {
		// The cluster need not be compared, since RouteToGoalArea derives it from the goal area,
		// and the list is already that area's own.
		if (cache->travelFlags == travelFlags) {
			TouchCache(cache);
			return cache;
		}
	}
	axRouteCache *cache = new axRouteCache(ROUTECACHE_PORTAL, file->portals.Num(), clusterNum, areaNum, travelFlags);
	cache->next = head;
	if (head) {
		head->prev = cache;
	}
	head = cache;
	FloodPortalRouteCache(cache);
	TouchCache(cache);
	return cache;
}

bool axAASLocal::RouteToGoalArea(int areaNum, const axVec3 origin, int goalAreaNum, int travelFlags, int &travelTime,
	axReachability **reach) const {
	travelTime = 0;
	*reach = nullptr;
	if (!file) {
		return false;
	}
	// Success without a link: the caller is already there, so reach must be tested before it is
	// used.
	if (areaNum == goalAreaNum) {
		return true;
	}
	const axAASFile &f = *file;
	if (areaNum <= 0 || areaNum >= f.areas.Num()) {
		gameLocal.Printf("RouteToGoalArea: areaNum %d out of range\n", areaNum);
		return false;
	}
	if (goalAreaNum <= 0 || goalAreaNum >= f.areas.Num()) {
		gameLocal.Printf("RouteToGoalArea: goalAreaNum %d out of range\n", goalAreaNum);
		return false;
	}
	// Old caches are dropped here, before a cache pointer is taken. The code below holds several
	// caches at once, and dropping one while it fetches another could leave a pointer dangling. A
	// single query may therefore go over the limit.
	while (totalCacheMemory > MAX_ROUTECACHE_MEMORY && cacheListStart) {
		DropOldestCache();
	}
	const int clusterNum = f.areas[areaNum].cluster;
	int goalClusterNum = f.areas[goalAreaNum].cluster;
	// An area outside every cluster has no routes.
	if (clusterNum == 0 || goalClusterNum == 0) {
		return false;
	}
	// The cluster the goal's routes are flooded from: a portal's first.
	const int goalFloodCluster = goalClusterNum < 0 ? f.portals[-goalClusterNum].clusters[0] : goalClusterNum;

	// The portal cache has an entry for a portal area itself, so no area cache is needed. Link
	// number 0 is a valid first link, and only a time of 0 tells that there is no route.
	if (clusterNum < 0) {
		const axRouteCache *portalCache = PortalRouteCache(goalFloodCluster, goalAreaNum, travelFlags);
		const int t = portalCache->travelTimes[-clusterNum];
		axReachability *first = NthReachability(areaNum, portalCache->reachabilities[-clusterNum]);
		if (t == 0 || !first) {
			return false;
		}
		*reach = first;
		travelTime = AddTimes(t, TravelTimeThroughArea(areaNum, origin, first->start));
		return true;
	}

	int bestTime = 0;
	axReachability *bestReach = nullptr;
	const axRouteCache *clusterCache = nullptr;
	// A portal area belongs to both its clusters, so a goal there can be reached directly from
	// either side.
	const bool sameCluster = goalClusterNum == clusterNum ||
		(goalClusterNum < 0 && (f.portals[-goalClusterNum].clusters[0] == clusterNum ||
			f.portals[-goalClusterNum].clusters[1] == clusterNum));
	const int index = AreaIndexInCluster(clusterNum, areaNum);
	if (sameCluster) {
		const axRouteCache *areaCache = AreaRouteCache(clusterNum, goalAreaNum, travelFlags);
		if (areaCache && index >= 0 && index < areaCache->size && areaCache->travelTimes[index]) {
			bestReach = NthReachability(areaNum, areaCache->reachabilities[index]);
			if (bestReach) {
				bestTime = AddTimes(areaCache->travelTimes[index],
					TravelTimeThroughArea(areaNum, origin, bestReach->start));
				clusterCache = areaCache;
			}
		}
	}

	const axRouteCache *portalCache = PortalRouteCache(goalFloodCluster, goalAreaNum, travelFlags);
	const aasCluster_t &cluster = f.clusters[clusterNum];
	if (index < 0 || index >= cluster.numReachableAreas) {
		return false;
	}
	for (int i = 0; i < cluster.numPortals; i++) {
		const int portalNum = f.portalIndex[cluster.firstPortal + i];
		const aasPortal_t &portal = f.portals[portalNum];
		if (portalCache->travelTimes[portalNum] == 0) {
			continue;
		}
		const axRouteCache *areaCache = AreaRouteCache(clusterNum, portal.areaNum, travelFlags);
		if (!areaCache || areaCache->travelTimes[index] == 0) {
			continue;
		}
		axReachability *first = NthReachability(areaNum, areaCache->reachabilities[index]);
		if (!first) {
			return false;
		}
		// With a route inside the cluster at hand, a portal is worth trying only if its route goes
		// on into another cluster. Without one, every portal that reaches the goal is considered.
		if (clusterCache) {
			const axReachability *next = NthReachability(portal.areaNum, portalCache->reachabilities[portalNum]);
			if (!next) {
				return false;
			}
			const int nextCluster = f.areas[next->toAreaNum].cluster;
			// The route would come back into this cluster.
			if (nextCluster < 0 || nextCluster == clusterNum) {
				continue;
			}
		}
		// To the portal, from the portal and across it: 80, 200 and 15 give 295.
		const int t = AddTimes(AddTimes(areaCache->travelTimes[index], portalCache->travelTimes[portalNum]),
			portal.maxAreaTravelTime);
		if (!bestTime || t < bestTime) {
			bestTime = t;
			bestReach = first;
		}
	}
	if (!bestReach) {
		return false;
	}
	*reach = bestReach;
	travelTime = bestTime;
	return true;
}

// Returns 0 both when there is no route and when the mover is already in the goal area.
int axAASLocal::TravelTimeToGoalArea(int areaNum, const axVec3 &origin, int goalAreaNum, int travelFlags) const {
	if (!file) {
		return 0;
	}
	int travelTime;
	axReachability *reach;
	return RouteToGoalArea(areaNum, origin, goalAreaNum, travelFlags, travelTime, &reach) ? travelTime : 0;
}

bool axAASLocal::SetAreaState(const axBounds &bounds, int areaContents, bool disabled) {
	if (!file) {
		return false;
	}
	const axBounds &box = file->settings.boundingBoxes[0];
	// Grown by the mover's box, so areas are also found where only the edge of the mover would
	// touch the bounds.
	const axBounds expanded(bounds[0] - box[1], bounds[1] - box[0]);
	bool found = false;
	AreasInTree(1, expanded, [this, areaContents, disabled, &found](int areaNum) {
		aasArea_t &area = file->areas[areaNum];
		if (!(area.contents & areaContents)) {
			return;
		}
		found = true;
		const int before = area.travelFlags;
		if (disabled) {
			// The floods skip an area with a flag that the caller's travel flags lack, so this bit
			// closes it to callers not passing TRAVEL_INVALID.
			area.travelFlags |= TRAVEL_INVALID;
		} else {
			area.travelFlags &= ~TRAVEL_INVALID;
		}
		// Setting a state the area already has must not throw away the caches and path answers.
		// The area still counts as found.
		if (area.travelFlags != before) {
			DropCachesAroundArea(areaNum);
		}
	});
	return found;
}
