// Random pairs of walkable areas that a route joins, for the route benchmarks.
#ifndef VORN3_BENCH_ROUTEPAIRS_H
#define VORN3_BENCH_ROUTEPAIRS_H

#include <random>
#include <vector>

#include "framework/aas/AASFileLocal.h"
#include "game/aas/AASLocal.h"

// A start area, a point in it and a goal area a route joins to it.
struct routePair_t {
	int from;
	axVec3 origin;
	int goal;
};

// The walkable areas inside clusters: the ones routes start and end in.
inline std::vector<int> RoutedWalkAreas(const axAASFileLocal &file) {
	std::vector<int> walkAreas;
	for (int a = 1; a < file.areas.Num(); a++) {
		if ((file.areas[a].flags & AREA_REACHABLE_WALK) && file.areas[a].cluster != 0) {
			walkAreas.push_back(a);
		}
	}
	return walkAreas;
}

// Up to count random pairs of the areas, from their centres, that a route
// of the travel flags joins; the same pairs for the same areas every run.
inline std::vector<routePair_t> RandomRoutePairs(axAASLocal &aas, const std::vector<int> &walkAreas, size_t count,
	int travelFlags) {
	std::vector<routePair_t> pairs;
	std::mt19937 random(5);
	std::uniform_int_distribution<size_t> pick(0, walkAreas.size() - 1);
	for (size_t tries = 0; pairs.size() < count && tries < 100 * count; tries++) {
		const int from = walkAreas[pick(random)];
		const int goal = walkAreas[pick(random)];
		const axVec3 origin = aas.AreaCenter(from);
		int time;
		axReachability *reach;
		if (from != goal && aas.RouteToGoalArea(from, origin, goal, travelFlags, time, &reach)) {
			pairs.push_back({from, origin, goal});
		}
	}
	return pairs;
}

#endif
