// Routing obstacles: boxes whose nearby links leave the routing until the
// last obstacle holding them goes.

#include "game/aas/AASLocal.h"

// Finds the links an obstacle affects and applies one step to each, either disabling or releasing
// it. Both directions use the same stored areas and the same test, which keeps the counts
// balanced. Only links entering an area are changed, and the caches around each area are dropped
// before its links change, so that old travel times are not reused.
template <class Step> void axAASLocal::ForObstacleReachabilities(const axRouteObstacle &obstacle, const Step &step) {
	for (int i = 0; i < obstacle.areas.Num(); i++) {
		const int areaNum = obstacle.areas[i];
		DropCachesAroundArea(areaNum);
		const aasArea_t &area = file->areas[areaNum];
		for (axReachability *enter = area.rev_reach; enter; enter = enter->rev_next) {
			// A link is affected if it ends inside the box, or if the straight line from there to
			// the start of some leaving link crosses it.
			bool affected = obstacle.bounds.ContainsPoint(enter->end);
			for (const axReachability *leave = area.reach; leave && !affected; leave = leave->next) {
				affected = obstacle.bounds.LineIntersection(enter->end, leave->start);
			}
			if (affected) {
				step(*enter);
			}
		}
	}
}

void axAASLocal::RaiseObstacle(const axRouteObstacle &obstacle) {
	ForObstacleReachabilities(obstacle, [](axReachability &reach) {
		reach.travelType |= TRAVEL_INVALID;
		if (reach.disableCount < 0xff) {
			reach.disableCount++;
		}
	});
}

void axAASLocal::LowerObstacle(const axRouteObstacle &obstacle) {
	ForObstacleReachabilities(obstacle, [](axReachability &reach) {
		if (reach.disableCount == 0) {
			return;
		}
		// With two obstacles on a link, removing one takes the count from 2 to 1 and the link
		// stays disabled; removing the second frees it.
		if (--reach.disableCount == 0) {
			reach.travelType &= ~TRAVEL_INVALID;
		}
	});
}

int axAASLocal::AddObstacle(const axBounds &bounds) {
	if (!file) {
		return -1;
	}
	const axBounds &box = file->settings.boundingBoxes[0];
	axRouteObstacle *obstacle = new axRouteObstacle;
	obstacle->areas.SetGranularity(16);
	// Growing by the traveller's box lets its origin be tested as a point: with a box from -16 to
	// 16, an obstacle from 100 to 200 becomes 84 to 216.
	obstacle->bounds = axBounds(bounds[0] - box[1], bounds[1] - box[0]);
	AreasInTree(1, obstacle->bounds, [obstacle](int areaNum) { obstacle->areas.Append(areaNum); });
	RaiseObstacle(*obstacle);
	return obstacleList.Append(obstacle);
}

void axAASLocal::RemoveObstacle(int handle) {
	if (!file || handle < 0 || handle >= obstacleList.Num()) {
		return;
	}
	// Lowering reads the obstacle's areas and bounds, so it has to come before the delete.
	LowerObstacle(*obstacleList[handle]);
	delete obstacleList[handle];
	obstacleList.RemoveIndex(handle);
}

void axAASLocal::RemoveAllObstacles() {
	if (!file) {
		return;
	}
	for (int i = 0; i < obstacleList.Num(); i++) {
		LowerObstacle(*obstacleList[i]);
		delete obstacleList[i];
	}
	obstacleList.Clear();
}
