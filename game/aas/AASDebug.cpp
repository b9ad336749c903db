// The "aasStats" report and the navigation debug display of the aas_*
// variables: areas, routes, paths, wall edges, hiding places, and pulling
// the local player along a path.

#include <cmath>
#include <cstdlib>

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/aas/AASLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "renderer/RenderWorld.h"

namespace {

axRenderWorld *DebugWorld() {
	return gameLocal.gameRenderWorld;
}

} // namespace

void axAASLocal::PrintRoutingStats() const {
	int numAreaCaches = 0;
	int areaCacheMemory = 0;
	int numPortalCaches = 0;
	int portalCacheMemory = 0;
	// The walk follows the time_next links, which join caches of both types in one list, so a
	// single pass can sort them into area and portal totals.
	for (const axRouteCache *cache = cacheListStart; cache; cache = cache->time_next) {
		if (cache->type == ROUTECACHE_AREA) {
			numAreaCaches++;
			areaCacheMemory += cache->Accounted();
		} else {
			numPortalCaches++;
			portalCacheMemory += cache->Accounted();
		}
	}
	gameLocal.Printf("%6d area cache (%d KB)\n", numAreaCaches, areaCacheMemory >> 10);
	gameLocal.Printf("%6d portal cache (%d KB)\n", numPortalCaches, portalCacheMemory >> 10);
	// The total comes from the running count, not from the two sums above. Each figure is also
	// rounded down by itself: two groups of 1600 bytes print as 1 KB each, but 3200 bytes in total
	// print as 3 KB.
	gameLocal.Printf("%6d total cache (%d KB)\n", numAreaCaches + numPortalCaches, totalCacheMemory >> 10);
	gameLocal.Printf("%6d area travel times (%zu KB)\n", numAreaTravelTimes,
		(numAreaTravelTimes * sizeof(uint16_t)) >> 10);
	gameLocal.Printf("%6d area cache entries (%zu KB)\n", areaCacheIndexSize,
		(areaCacheIndexSize * sizeof(axRouteCache *)) >> 10);
	gameLocal.Printf("%6d portal cache entries (%zu KB)\n", portalCacheIndexSize,
		(portalCacheIndexSize * sizeof(axRouteCache *)) >> 10);
}

void axAASLocal::Stats() const {
	if (!file) {
		return;
	}
	axLib::common->Printf("[%s]\n", file->name.Text());
	file->PrintInfo();
	PrintRoutingStats();
}

void axAASLocal::DrawCone(const axVec3 &origin, const axVec3 &dir, float radius, const axVec4 &color) const {
	axRenderWorld *rw = DebugWorld();
	if (!rw) {
		return;
	}
	axVec3 axisUp;
	axVec3 axisLeft;
	dir.OrthogonalBasis(axisLeft, axisUp);
	const axVec3 center = origin + dir;
	// The base circle lies around origin + dir and the tip a further three radii along dir. For an
	// upward unit dir and radius 16 the base is 1 unit above the origin and the tip 49.
	const axVec3 top = center + dir * (3.0f * radius);
	axVec3 last = center + axisUp * radius;
	// Starting at 20 degrees with the zero-degree point already in last, the 18 steps close the
	// circle at 360.
	for (int i = 20; i <= 360; i += 20) {
		const float a = axMath::DEG2RAD * static_cast<float>(i);
		const axVec3 p = center + axisUp * (std::cos(a) * radius) + axisLeft * (std::sin(a) * radius);
		rw->DebugLine(color, last, p, 0, false);
		rw->DebugLine(color, p, top, 0, false);
		last = p;
	}
}

void axAASLocal::DrawReachability(const axReachability *reach) const {
	axRenderWorld *rw = DebugWorld();
	if (!rw) {
		return;
	}
	rw->DebugArrow(kColorCyan, reach->start, reach->end, 2, 0);
	if (const axPlayer *player = gameLocal.GetLocalPlayer()) {
		rw->DebugText(axStr::FormatRotating("%d", reach->edgeNum), (reach->start + reach->end) * 0.5f, 0.1f,
			kColorWhite, player->viewAxis, 1, 0, false);
	}
}

void axAASLocal::DrawEdge(int edgeNum, bool arrow) const {
	axRenderWorld *rw = DebugWorld();
	if (!rw || !ValidEdge(edgeNum)) {
		return;
	}
	// Edge numbers carry a sign for their direction, so the index needs the absolute value. The
	// line or arrow follows the stored vertex order whatever the sign; the label below keeps the
	// sign.
	const aasEdge_t &edge = file->edges[std::abs(edgeNum)];
	const axVec3 &v1 = file->vertices[edge.vertexNum[0]];
	const axVec3 &v2 = file->vertices[edge.vertexNum[1]];
	if (arrow) {
		rw->DebugArrow(kColorRed, v1, v2, 1, 0);
	} else {
		rw->DebugLine(kColorRed, v1, v2, 0, false);
	}
	if (const axPlayer *player = gameLocal.GetLocalPlayer()) {
		rw->DebugText(axStr::FormatRotating("%d", edgeNum), (v1 + v2) * 0.5f + axVec3(0.0f, 0.0f, 4.0f), 0.1f,
			kColorRed, player->viewAxis, 1, 0, false);
	}
}

void axAASLocal::DrawFace(int faceNum, bool side) const {
	axRenderWorld *rw = DebugWorld();
	const aasFace_t &face = file->faces[faceNum];
	axVec3 mid(0.0f, 0.0f, 0.0f);
	for (int i = 0; i < face.numEdges; i++) {
		const int edgeNum = file->edgeIndex[face.firstEdge + i];
		DrawEdge(edgeNum, (face.flags & FACE_FLAG_FLOOR) != 0);
		const aasEdge_t &edge = file->edges[std::abs(edgeNum)];
		// Taking only the vertex where each edge begins, in the direction the face walks it,
		// counts each corner of a closed outline once. A negative edge runs backwards, so it
		// begins at its second vertex.
		mid += file->vertices[edge.vertexNum[edgeNum < 0 ? 1 : 0]];
	}
	// A face without edges has no middle, and the division below would be by zero.
	if (!rw || face.numEdges == 0) {
		return;
	}
	mid /= static_cast<float>(face.numEdges);
	const axVec3 normal = file->planeList[face.planeNum].Normal();
	rw->DebugArrow(kColorGreen, mid, mid + normal * (side ? -5.0f : 5.0f), 1, 0);
}

void axAASLocal::DrawArea(int areaNum) const {
	if (!ValidArea(areaNum) || !DebugWorld()) {
		return;
	}
	const aasArea_t &area = file->areas[areaNum];
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = file->faceIndex[area.firstFace + i];
		// The sign of a face number tells which side of the face the area is on; a negative one
		// makes DrawFace turn the normal arrow round.
		DrawFace(std::abs(faceNum), faceNum < 0);
	}
	for (const axReachability *reach = area.reach; reach; reach = reach->next) {
		DrawReachability(reach);
	}
}

// Draws two things that can differ: the route link by link, as the routing gives it, and then a
// blue arrow to the point the path search would have a creature move to at once.
void axAASLocal::ShowPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin, bool fly) const {
	axRenderWorld *rw = DebugWorld();
	if (!file || !rw) {
		return;
	}
	const int travelFlags = fly ? TFL_FLY_MASK : TFL_WALK_MASK;
	axVec3 org = origin;
	const int areaNum = PointReachableAreaNum(org, DefaultSearchBounds(), fly ? AREA_REACHABLE_FLY : AREA_REACHABLE_WALK);
	// The route is followed from the point moved into its area, while the path search further down
	// is asked from the origin as given.
	PushPointIntoAreaNum(areaNum, org);
	int curArea = areaNum;
	// The limit of 100 links ends the drawing even if the route never arrives at the goal area.
	for (int i = 0; i < 100; i++) {
		int travelTime;
		axReachability *reach;
		if (!RouteToGoalArea(curArea, org, goalAreaNum, travelFlags, travelTime, &reach) || !reach) {
			break;
		}
		rw->DebugArrow(fly ? kColorPurple : kColorGreen, org, reach->start, 2, 0);
		DrawReachability(reach);
		if (reach->toAreaNum == goalAreaNum) {
			break;
		}
		// The next query starts where this link ends, so the arrows form one chain from the origin
		// to the goal.
		curArea = reach->toAreaNum;
		org = reach->end;
	}
	aasPath_t path;
	const bool found = fly ? FlyPathToGoal(path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags)
						   : WalkPathToGoal(path, areaNum, origin, goalAreaNum, goalOrigin, travelFlags);
	if (found) {
		rw->DebugArrow(kColorBlue, origin, path.moveGoal, 2, 0);
	}
}

void axAASLocal::ShowWalkPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const {
	ShowPath(origin, goalAreaNum, goalOrigin, false);
}

void axAASLocal::ShowFlyPath(const axVec3 &origin, int goalAreaNum, const axVec3 &goalOrigin) const {
	ShowPath(origin, goalAreaNum, goalOrigin, true);
}

void axAASLocal::ShowAreaInfo(const axVec3 &origin) const {
	// The last area is remembered between calls, so the description is printed only when the area
	// changes and not on each call. Being static, it is shared by all navigation objects of this
	// class.
	static int lastAreaNum = 0;
	axVec3 org = origin;
	const int areaNum = PointReachableAreaNum(org, DefaultSearchBounds(), AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	PushPointIntoAreaNum(areaNum, org);
	if (aas_goalArea.GetInteger()) {
		int travelTime;
		axReachability *reach;
		RouteToGoalArea(areaNum, org, aas_goalArea.GetInteger(), TFL_WALK_MASK, travelTime, &reach);
		// The carriage return writes the time over the same line instead of adding a new one each
		// call.
		gameLocal.Printf("\rtt = %4d", travelTime);
		if (reach) {
			gameLocal.Printf(" to area %4d", reach->toAreaNum);
			DrawArea(reach->toAreaNum);
		}
	}
	if (areaNum != lastAreaNum) {
		const int flags = AreaFlags(areaNum);
		// Area 0 and numbers out of range have no entry that may be read here, so they report no
		// contents.
		const int contents = ValidArea(areaNum) ? file->areas[areaNum].contents : 0;
		gameLocal.Printf("area %d: ", areaNum);
		const struct {
			bool set;
			const char *name;
		} bits[] = {
			{(flags & AREA_LEDGE) != 0, "AREA_LEDGE "},
			{(flags & AREA_REACHABLE_WALK) != 0, "AREA_REACHABLE_WALK "},
			{(flags & AREA_REACHABLE_FLY) != 0, "AREA_REACHABLE_FLY "},
			{(contents & AREACONTENTS_CLUSTERPORTAL) != 0, "AREACONTENTS_CLUSTERPORTAL "},
			{(contents & AREACONTENTS_OBSTACLE) != 0, "AREACONTENTS_OBSTACLE "},
		};
		for (const auto &bit : bits) {
			if (bit.set) {
				gameLocal.Printf("%s", bit.name);
			}
		}
		gameLocal.Printf("\n");
		lastAreaNum = areaNum;
	}
	// The search box is drawn only when the look-up had to move the point, which shows that the
	// origin itself was outside the area found.
	if (org != origin) {
		if (axRenderWorld *rw = DebugWorld()) {
			rw->DebugBounds(kColorYellow, DefaultSearchBounds(), org, 0);
		}
	}
	DrawArea(areaNum);
}

void axAASLocal::ShowWallEdges(const axVec3 &origin) const {
	const axPlayer *player = gameLocal.GetLocalPlayer();
	axRenderWorld *rw = DebugWorld();
	if (!player || !rw) {
		return;
	}
	constexpr int MAX_WALL_EDGES = 1024;
	int edges[MAX_WALL_EDGES];
	const int areaNum = PointReachableAreaNum(origin, DefaultSearchBounds(), AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	// Wall edges are asked for within 256 units of the origin in each direction.
	const axBounds bounds(origin - axVec3(256.0f, 256.0f, 256.0f), origin + axVec3(256.0f, 256.0f, 256.0f));
	const int numEdges = GetWallEdges(areaNum, bounds, TRAVEL_WALK, edges, MAX_WALL_EDGES);
	for (int i = 0; i < numEdges; i++) {
		axVec3 start;
		axVec3 end;
		GetEdge(edges[i], start, end);
		rw->DebugLine(kColorRed, start, end, 0, false);
		rw->DebugText(axStr::FormatRotating("%d", edges[i]), (start + end) * 0.5f, 0.1f, kColorWhite,
			player->viewAxis, 1, 0, false);
	}
}

void axAASLocal::ShowHidingArea(const axVec3 &origin, int targetAreaNum) const {
	const int areaNum = PointReachableAreaNum(origin, DefaultSearchBounds(), AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	const axVec3 target = AreaCenter(targetAreaNum);
	aasObstacle_t obstacle;
	// The target also enters the search as an obstacle, a box reaching 16 units to each side of
	// the area's centre, besides being the position to hide from.
	obstacle.absBounds = axBounds(target - axVec3(16.0f, 16.0f, 16.0f), target + axVec3(16.0f, 16.0f, 16.0f));
	DrawCone(target, axVec3(0.0f, 0.0f, 1.0f), 16.0f, kColorYellow);
	// The cover test holds a PVS handle, so it has to live until the search below is done; leaving
	// the function releases it.
	axAASFindCover findCover(target);
	aasGoal_t goal;
	if (FindNearestGoal(goal, areaNum, origin, target, TFL_WALK_MASK, &obstacle, 1, findCover)) {
		DrawArea(goal.areaNum);
		ShowWalkPath(origin, goal.areaNum, goal.origin);
		DrawCone(goal.origin, axVec3(0.0f, 0.0f, 1.0f), 16.0f, kColorWhite);
	}
}

void axAASLocal::ShowPushIntoArea(const axVec3 &origin) const {
	axVec3 target = origin;
	const int areaNum = PointReachableAreaNum(target, DefaultSearchBounds(), AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	PushPointIntoAreaNum(areaNum, target);
	if (axRenderWorld *rw = DebugWorld()) {
		rw->DebugArrow(kColorGreen, origin, target, 1, 0);
	}
}

// True means that the player is still being pulled, or that there is no player to pull. False
// means that this target is finished with: it is zero, reached, or has no walk path.
// PullPlayerRandomly looks for another target on false.
bool axAASLocal::PullPlayer(const axVec3 &origin, int toAreaNum) const {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !player->GetPhysics()) {
		return true;
	}
	if (!toAreaNum) {
		return false;
	}
	const int areaNum = PointReachableAreaNum(origin, DefaultSearchBounds(), AREA_REACHABLE_WALK | AREA_REACHABLE_FLY);
	const axVec3 areaCenter = AreaCenter(toAreaNum);
	const axBounds &abs = player->GetPhysics()->GetAbsBounds();
	// The target counts as reached once its centre lies within the player's bounds grown by 8
	// units on each side.
	if (axBounds(abs[0] - axVec3(8.0f, 8.0f, 8.0f), abs[1] + axVec3(8.0f, 8.0f, 8.0f)).ContainsPoint(areaCenter)) {
		return false;
	}
	aasPath_t path;
	if (!WalkPathToGoal(path, areaNum, origin, toAreaNum, areaCenter, TFL_WALK_MASK)) {
		return false;
	}
	axVec3 dir = path.moveGoal - origin;
	// Halving the height keeps the view from pitching steeply: a goal 100 ahead and 100 up is
	// looked at about 27 degrees up instead of 45.
	dir.z *= 0.5f;
	dir.Normalize();
	const int16_t *cmdAngles = gameLocal.usercmds[player->entityNumber].angles;
	// Command angles are 16-bit fractions of a full turn: 16384 becomes 90 degrees and -16384
	// becomes -90.
	const axAngles commandAngles(static_cast<float>(cmdAngles[0]) * (360.0f / 65536.0f),
		static_cast<float>(cmdAngles[1]) * (360.0f / 65536.0f), static_cast<float>(cmdAngles[2]) * (360.0f / 65536.0f));
	// The view is the command angles plus the delta angles, so subtracting both from the wanted
	// direction leaves the turn still to make. Normalizing takes the short way round: 350 degrees
	// becomes -10.
	axAngles change = dir.ToAngles() - commandAngles - player->GetDeltaViewAngles();
	change.Normalize180();
	// Only a tenth of the remaining turn is made per call, so the view eases towards the path: 90
	// degrees off turns by 9 now and by 8.1 next time if nothing else moves.
	player->SetDeltaViewAngles(player->GetDeltaViewAngles() + change * 0.1f);
	// The height is cleared before normalizing again, so the speed over the ground is 100 on
	// slopes too. The vertical speed is then put back as it was, so falling or jumping goes on
	// undisturbed.
	dir.z = 0.0f;
	dir.Normalize();
	dir *= 100.0f;
	dir.z = player->GetPhysics()->GetLinearVelocity().z;
	player->GetPhysics()->SetLinearVelocity(dir);
	return true;
}

void axAASLocal::PullPlayerRandomly(const axVec3 &origin) const {
	const int toAreaNum = aas_pullPlayer.GetInteger();
	// While the pull goes on, the target stays the same and only its path is drawn.
	if (PullPlayer(origin, toAreaNum)) {
		ShowWalkPath(origin, toAreaNum, AreaCenter(toAreaNum));
		return;
	}
	const int numAreas = file->areas.Num();
	const int r = static_cast<int>(gameLocal.random.RandomFloat() * static_cast<float>(numAreas));
	for (int i = 0; i < numAreas; i++) {
		const int n = (r + i) % numAreas;
		if (file->areas[n].flags & (AREA_REACHABLE_WALK | AREA_REACHABLE_FLY)) {
			aas_pullPlayer.SetInteger(n);
		}
	}
}

void axAASLocal::Test(const axVec3 &origin) {
	if (!file) {
		return;
	}
	const int numAreas = file->areas.Num();
	// An area variable outside the file's range counts as switched off. With 500 areas, 499 is
	// used, while 500, 0 and -3 all give 0 and skip their display.
	const auto areaOf = [numAreas](const axCVar &var) {
		const int n = var.GetInteger();
		return n > 0 && n < numAreas ? n : 0;
	};
	// This comes before the aas_pullPlayer block because it may store a new target in that
	// variable, which the block then reads in the same call.
	if (aas_randomPullPlayer.GetBool()) {
		PullPlayerRandomly(origin);
	}
	if (const int n = areaOf(aas_pullPlayer)) {
		ShowWalkPath(origin, n, AreaCenter(n));
		PullPlayer(origin, n);
	}
	if (const int n = areaOf(aas_showPath)) {
		ShowWalkPath(origin, n, AreaCenter(n));
	}
	if (const int n = areaOf(aas_showFlyPath)) {
		ShowFlyPath(origin, n, AreaCenter(n));
	}
	if (const int n = areaOf(aas_showHideArea)) {
		ShowHidingArea(origin, n);
	}
	if (aas_showAreas.GetBool()) {
		ShowAreaInfo(origin);
	}
	if (aas_showWallEdges.GetBool()) {
		ShowWallEdges(origin);
	}
	if (aas_showPushIntoArea.GetBool()) {
		ShowPushIntoArea(origin);
	}
}
