// Reachabilities of a navigation file: the face rules (swim, fly, shared
// floor edges), the pair rule (steps, barrier and water jumps, walking off
// ledges) and the drops beside floor edges.

#include "tools/aas/AASReach.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"
#include "tools/aas/BoundsIndex.h"

namespace {

// Areas near an area by their bounds on x and y, for the pair rule.
constexpr float PAIR_CELL_SIZE = 128.0f;
// Must be no smaller than the 2 unit slack in Reachability_AreaToArea's bounds test, or pairs
// which that test accepts would never be offered to it.
constexpr float PAIR_EPSILON = 2.0f;

// The area beyond a face an area lists with the signed number.
int OtherArea(const aasFace_t &face, int faceNum) {
	// The sign of a listed face number tells the side: from 0 up the listing area is areas[0] and
	// its neighbour areas[1], below 0 the reverse. A result of 0 means no area lies beyond.
	return faceNum >= 0 ? face.areas[1] : face.areas[0];
}

// An end of a floor edge and the point of the other area's edge beside it.
struct edgePair_t {
	// This end lies on area 1's edge and the other on area 2's at the same place along it, so to.z
	// - from.z is the climb, negative for a drop.
	axVec3 from;
	axVec3 to;
};

} // namespace

void aasReachCandidate_t::Offer(const axVec3 &s, const axVec3 &e, float h, float l, const axVec3 &n, int edge) {
	// Holding height 10 and length 8, an offer of 10.5 and 20 wins, 10.5 and 8 loses, and 9.9 wins
	// at any length.
	if (h < height || (h < height + 1.0f && l > length)) {
		found = true;
		start = s;
		end = e;
		height = h;
		length = l;
		normal = n;
		edgeNum = edge;
	}
}

uint16_t ClampTravelTime(float time) {
	// Written as a negation so that NaN also gives 0. Both range tests come before the casts
	// because converting an out-of-range float to an integer is undefined.
	if (!(time > 0.0f)) {
		return 0;
	}
	if (time >= 65535.0f) {
		return 65535;
	}
	return static_cast<uint16_t>(static_cast<int>(time));
}

// Once made, the link is in fromAreaNum's list, where HasReachability finds it from then on. Area
// numbers are narrowed to 16 signed bits, so they must not pass 32767.
axReachability *axAASReach::NewReachability(int travelType, int toAreaNum, int fromAreaNum, const axVec3 &start,
	const axVec3 &end, int edgeNum, int travelTime) {
	axReachability *reach = axReachability::Allocate(travelType);
	reach->toAreaNum = static_cast<int16_t>(toAreaNum);
	reach->fromAreaNum = static_cast<int16_t>(fromAreaNum);
	reach->start = start;
	reach->end = end;
	reach->edgeNum = edgeNum;
	reach->travelTime = ClampTravelTime(static_cast<float>(travelTime));
	LinkReachability(reach, fromAreaNum);
	return reach;
}

// Puts the newest link at the head, so an area's list runs from the last one made to the first.
void axAASReach::LinkReachability(axReachability *reach, int areaNum) {
	aasArea_t &area = file->areas[areaNum];
	reach->next = area.reach;
	area.reach = reach;
	numReachabilities++;
}

// Looks in one direction only but at every travel type, so the rule that links a pair first keeps
// the later rules that ask here from linking it again.
bool axAASReach::HasReachability(int area1num, int area2num) const {
	for (const axReachability *reach = file->areas[area1num].reach; reach; reach = reach->next) {
		if (reach->toAreaNum == area2num) {
			return true;
		}
	}
	return false;
}

int axAASReach::FallTime(float height) const {
	// Without gravity nothing falls, and the time would divide by zero.
	const axAASSettings &settings = file->settings;
	if (!(settings.gravityValue > 0.0f)) {
		return -1;
	}
	// With gravity 1000 a drop of 100 adds 100 * 50 / 1000 = 5 to the time for starting the walk.
	// The clamp gives 0 to 65535, which leaves -1 free to mean no fall.
	return ClampTravelTime(std::fabs(height) * 50.0f / settings.gravityValue +
						   static_cast<float>(settings.tt_startWalkOffLedge));
}

bool axAASReach::Build(const axMapFile *map, axAASFileLocal *aasFile) {
	mapFile = map;
	file = aasFile;
	numReachabilities = 0;
	axLib::common->Printf("[Reachability]\n");
	// Old links go first: HasReachability would take them for new ones and the rules would skip
	// those pairs.
	file->DeleteReachabilities();
	FlagReachableAreas(file);
	for (int i = 1; i < file->areas.Num(); i++) {
		if (!(file->areas[i].flags & AREA_REACHABLE_WALK)) {
			continue;
		}
		if (file->settings.allowSwimReachabilities) {
			Reachability_Swim(i);
		}
		Reachability_SharedFloorEdge(i);
	}
	// Runs after the face rules, since it leaves out pairs that already have a link and so never
	// adds a step where two floors share an edge.
	Reachability_AllPairs();
	// Flying comes last and covers areas without the walk flag too. It links only neighbours that
	// no earlier rule reached, so it cannot displace a walk or a swim.
	if (file->settings.allowFlyReachabilities) {
		for (int i = 1; i < file->areas.Num(); i++) {
			Reachability_Fly(i);
		}
	}
	// Needs the finished lists, so no link may be added after this call.
	file->LinkReversedReachabilities();
	axLib::common->Printf("\r%6d reachabilities\n", numReachabilities);
	ReportCrowdedAreas();
	return true;
}

// Only warns: nothing is dropped, and an area with exactly MAX_REACH_PER_AREA links passes.
void axAASReach::ReportCrowdedAreas() const {
	// The route finder refuses such an area: its builder must hear of it.
	for (int i = 0; i < file->areas.Num(); i++) {
		int count = 0;
		for (const axReachability *reach = file->areas[i].reach; reach; reach = reach->next) {
			count++;
		}
		if (count > MAX_REACH_PER_AREA) {
			axLib::common->Printf("WARNING: area %d has %d reachabilities\n", i, count);
		}
	}
}

void axAASReach::FlagReachableAreas(axAASFileLocal *aasFile) {
	for (int i = 1; i < aasFile->areas.Num(); i++) {
		aasArea_t &area = aasFile->areas[i];
		// An area with only a ladder gets the walk flag too, but the swim, shared edge and pair
		// rules each ask for floor or water themselves.
		if ((area.flags & (AREA_FLOOR | AREA_LADDER)) || (area.contents & AREACONTENTS_WATER)) {
			area.flags |= AREA_REACHABLE_WALK;
		}
		if (aasFile->settings.allowFlyReachabilities) {
			area.flags |= AREA_REACHABLE_FLY;
		}
	}
	axLib::common->Printf("%6d reachable areas\n", aasFile->areas.Num() > 1 ? aasFile->areas.Num() - 1 : 0);
}

void axAASReach::Reachability_AllPairs() {
	// Two axes, because a ledge may lie far above its landing: height must not rule a pair out
	// here.
	axBoundsIndex index(PAIR_CELL_SIZE, 2);
	// Area 0 is added as well, so that an entry's number in the index equals its area number.
	for (int i = 0; i < file->areas.Num(); i++) {
		index.Add(file->areas[i].bounds);
	}
	std::vector<int> near;
	int lastPercent = -1;
	for (int i = 1; i < file->areas.Num(); i++) {
		if (!(file->areas[i].flags & AREA_REACHABLE_WALK)) {
			continue;
		}
		// Only areas within the pair rule's 2 units can pass it.
		index.Near(file->areas[i].bounds, PAIR_EPSILON, near);
		for (int j : near) {
			// Near also returns area i itself, as its own bounds touch the box. Each pair is tried
			// once from either side, because a way down need not be a way up.
			if (j != i && (file->areas[j].flags & AREA_REACHABLE_WALK) && !HasReachability(i, j)) {
				Reachability_AreaToArea(i, j);
			}
		}
		const int percent = 100 * i / file->areas.Num();
		if (percent > lastPercent) {
			axLib::common->Printf("\r%6d%%", percent);
			lastPercent = percent;
		}
	}
}

void axAASReach::Reachability_Fly(int areaNum) {
	const aasArea_t &area = file->areas[areaNum];
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = file->faceIndex[area.firstFace + i];
		const aasFace_t &face = file->faces[std::abs(faceNum)];
		const int other = OtherArea(face, faceNum);
		// Besides earlier rules' links, this stops a second link when several faces lead to the
		// same neighbour.
		if (other == 0 || HasReachability(areaNum, other)) {
			continue;
		}
		const axVec3 start = file->FaceCenter(faceNum);
		const axVec3 half = file->planeList[face.planeNum].Normal() * 0.5f;
		// The face's normal points toward areas[0], so leaving from there goes against it. With
		// normal (1, 0, 0) and the centre at x = 64, a face number from 0 up ends at x = 63.5,
		// half a unit inside the neighbour.
		NewReachability(TRAVEL_FLY, other, areaNum, start, faceNum >= 0 ? start - half : start + half, 0, 1);
	}
}

void axAASReach::Reachability_Swim(int areaNum) {
	const aasArea_t &area = file->areas[areaNum];
	if (!(area.contents & AREACONTENTS_WATER)) {
		return;
	}
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = file->faceIndex[area.firstFace + i];
		const aasFace_t &face = file->faces[std::abs(faceNum)];
		const int other = OtherArea(face, faceNum);
		// Both sides must be water; climbing out onto land is left to the water jump of the pair
		// rule.
		if (other == 0 || !(file->areas[other].contents & AREACONTENTS_WATER) || HasReachability(areaNum, other)) {
			continue;
		}
		const axVec3 start = file->FaceCenter(faceNum);
		const axVec3 half = file->planeList[face.planeNum].Normal() * 0.5f;
		NewReachability(TRAVEL_SWIM, other, areaNum, start, faceNum >= 0 ? start - half : start + half, 0, 1);
	}
}

// Links neighbours whose floors meet without a step: they must have a face in common and also an
// edge that a floor face of each one holds. It does not ask HasReachability, so two water areas
// with floors can have both a swim and a walk link.
void axAASReach::Reachability_SharedFloorEdge(int areaNum) {
	const aasArea_t &area = file->areas[areaNum];
	if (!(area.flags & AREA_FLOOR)) {
		return;
	}
	// The first edge that a floor face of each area holds.
	auto sharedFloorEdge = [this](const aasArea_t &a1, const aasArea_t &a2) {
		for (int i = 0; i < a1.numFaces; i++) {
			const aasFace_t &f1 = file->faces[std::abs(file->faceIndex[a1.firstFace + i])];
			if (!(f1.flags & FACE_FLAG_FLOOR)) {
				continue;
			}
			for (int j = 0; j < a2.numFaces; j++) {
				const aasFace_t &f2 = file->faces[std::abs(file->faceIndex[a2.firstFace + j])];
				if (!(f2.flags & FACE_FLAG_FLOOR)) {
					continue;
				}
				for (int k = 0; k < f1.numEdges; k++) {
					// Edge numbers are signed by direction, and two faces may run along the same
					// edge in opposite ways, so only the absolute numbers can be compared.
					const int edge1 = std::abs(file->edgeIndex[f1.firstEdge + k]);
					for (int l = 0; l < f2.numEdges; l++) {
						if (edge1 == std::abs(file->edgeIndex[f2.firstEdge + l])) {
							return edge1;
						}
					}
				}
			}
		}
		// 0 stands for no shared edge, which the caller tests for.
		return 0;
	};
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = file->faceIndex[area.firstFace + i];
		const aasFace_t &face = file->faces[std::abs(faceNum)];
		const int other = OtherArea(face, faceNum);
		if (!(file->areas[other].flags & AREA_FLOOR)) {
			continue;
		}
		const int edgeNum = sharedFloorEdge(area, file->areas[other]);
		if (!edgeNum) {
			continue;
		}
		const axVec3 start = file->EdgeCenter(edgeNum);
		const axVec3 half = file->planeList[face.planeNum].Normal() * 0.5f;
		// Crosses at the middle of the shared edge and ends half a unit beyond the face between
		// the areas, not beyond the floor face.
		NewReachability(TRAVEL_WALK, other, areaNum, start, faceNum >= 0 ? start - half : start + half, edgeNum, 1);
	}
}

void axAASReach::Reachability_DropFromFloorEdges(int areaNum) {
	const aasArea_t &area = file->areas[areaNum];
	if (!(area.flags & AREA_FLOOR) || (area.contents & AREACONTENTS_WATER)) {
		return;
	}
	const float maxFallHeight = file->settings.maxFallHeight;
	for (int i = 0; i < area.numFaces; i++) {
		const int faceNum = file->faceIndex[area.firstFace + i];
		const aasFace_t &face = file->faces[std::abs(faceNum)];
		if (!(face.flags & FACE_FLAG_FLOOR) || face.numEdges == 0) {
			continue;
		}
		// Planes come in opposite pairs whose numbers differ in the lowest bit, so ^ 1 gives the
		// other side's normal.
		const axVec3 normal = file->planeList[faceNum < 0 ? face.planeNum ^ 1 : face.planeNum].Normal();
		for (int j = 0; j < face.numEdges; j++) {
			const int edgeNum = file->edgeIndex[face.firstEdge + j];
			const aasEdge_t &edge = file->edges[std::abs(edgeNum)];
			const axVec3 &a1 = file->vertices[edge.vertexNum[edgeNum >= 0 ? 0 : 1]];
			const axVec3 &a2 = file->vertices[edge.vertexNum[edgeNum >= 0 ? 1 : 0]];
			const axVec3 mid = (a1 + a2) * 0.5f;
			// Perpendicular to the edge within the floor's plane. Its side depends on the edge's
			// direction, which is why the sign of edgeNum had to order a1 and a2.
			axVec3 out = normal.Cross(a2 - a1);
			out.Normalize();
			int areas[10];
			aasTrace_t trace;
			// Must match the size of the array the trace writes its areas to.
			trace.maxAreas = 10;
			trace.areas = areas;
			// Goes 1 unit deeper than allowed so that a floor at exactly the limit is still
			// reached; with a limit of 100 the trace goes down 101, and a drop of 100.5 is refused
			// below.
			file->Trace(trace, mid, mid + out * 0.5f - axVec3(0.0f, 0.0f, maxFallHeight + 1.0f));
			const int lastArea = trace.lastAreaNum;
			if (lastArea == 0 || lastArea == areaNum) {
				continue;
			}
			const float height = std::fabs(mid.z - trace.endpos.z);
			const aasArea_t &below = file->areas[lastArea];
			if (height > maxFallHeight || !((below.flags & AREA_FLOOR) || (below.contents & AREACONTENTS_WATER)) ||
				HasReachability(areaNum, lastArea)) {
				continue;
			}
			// Clusters meet only in portal areas and are flooded along reachabilities, so a fall
			// through a portal would tie together the areas it separates.
			bool throughPortal = false;
			for (int k = 0; k < trace.numAreas; k++) {
				throughPortal |= (file->areas[areas[k]].contents & AREACONTENTS_CLUSTERPORTAL) != 0;
			}
			const int time = FallTime(height);
			if (throughPortal || time < 0) {
				continue;
			}
			NewReachability(TRAVEL_WALKOFFLEDGE, lastArea, areaNum, mid, trace.endpos, std::abs(edgeNum), time);
		}
	}
}

// Works in two stages. The loops collect the best floor pair and the best water surface pair of
// edges that lie above one another, then the tests at the end turn their heights into one travel
// type, in an order that matters: step up, water jump, barrier jump, step down, ledge. It returns
// true only when it made a link.
bool axAASReach::Reachability_AreaToArea(int area1num, int area2num) {
	const aasArea_t &area1 = file->areas[area1num];
	const aasArea_t &area2 = file->areas[area2num];
	const axAASSettings &settings = file->settings;
	const axVec3 &up = settings.invGravityDir;
	if (!((area1.flags & AREA_FLOOR) || (area1.contents & AREACONTENTS_WATER)) ||
		!((area2.flags & AREA_FLOOR) || (area2.contents & AREACONTENTS_WATER))) {
		return false;
	}
	const axBounds &b1 = area1.bounds;
	const axBounds &b2 = area2.bounds;
	// Compares x and y only; the height limits differ by travel type and are applied at the end.
	if (b1[0].x > b2[1].x + 2.0f || b1[1].x < b2[0].x - 2.0f || b1[0].y > b2[1].y + 2.0f ||
		b1[1].y < b2[0].y - 2.0f || area1.numFaces == 0) {
		return false;
	}

	// The lowest pair of area 1's floor edges (and, in water, the edges of
	// its surface) lying along area 2's floor edges.
	aasReachCandidate_t floor;
	aasReachCandidate_t water;
	for (int i = 0; i < area1.numFaces; i++) {
		const int faceNum = file->faceIndex[area1.firstFace + i];
		const aasFace_t &face = file->faces[std::abs(faceNum)];
		const bool floorFace = (face.flags & FACE_FLAG_FLOOR) != 0;
		if (!floorFace) {
			if (!(area1.contents & AREACONTENTS_WATER)) {
				continue;
			}
			// The plane of a face listed from 0 up faces into the area, so its opposite points
			// out. Only faces whose outward side is as level as a floor count as water surface.
			const int outward = faceNum >= 0 ? face.planeNum ^ 1 : face.planeNum;
			if (file->planeList[outward].Normal() * up < settings.minFloorCos) {
				continue;
			}
		}
		for (int k = 0; k < face.numEdges; k++) {
			const int edge1Num = file->edgeIndex[face.firstEdge + k];
			const aasEdge_t &edge1 = file->edges[std::abs(edge1Num)];
			// Orders the ends so that n below points out of area 1, which the later moves along n
			// into area 2 rely on. A surface face listed from 0 up faces down into the water, so
			// its edges turn the other way and the order flips.
			int first = edge1Num >= 0 ? 1 : 0;
			if (!floorFace && faceNum >= 0) {
				first ^= 1;
			}
			axVec3 a1 = file->vertices[edge1.vertexNum[first]];
			axVec3 a2 = file->vertices[edge1.vertexNum[first ^ 1]];
			axVec3 n = (a2 - a1).Cross(up);
			// An edge parallel to up has no sideways direction and cannot be crossed.
			if (n.Normalize() == 0.0f) {
				continue;
			}
			const axPlane vertical(n.x, n.y, n.z, -(n * a1));
			const axVec3 dir = up.Cross(n);
			const float dirSqr = dir * dir;
			for (int j = 0; j < area2.numFaces; j++) {
				const aasFace_t &face2 = file->faces[std::abs(file->faceIndex[area2.firstFace + j])];
				if (!(face2.flags & FACE_FLAG_FLOOR)) {
					continue;
				}
				for (int l = 0; l < face2.numEdges; l++) {
					const aasEdge_t &edge2 = file->edges[std::abs(file->edgeIndex[face2.firstEdge + l])];
					axVec3 e1 = file->vertices[edge2.vertexNum[0]];
					axVec3 e2 = file->vertices[edge2.vertexNum[1]];
					const float d1 = vertical.Distance(e1);
					const float d2 = vertical.Distance(e2);
					// Both ends must lie within 0.2 of the upright plane through edge 1. Height
					// plays no part, so the edges may be far apart vertically.
					if (d1 < -0.2f || d1 > 0.2f || d2 < -0.2f || d2 > 0.2f) {
						continue;
					}
					// Positions of the four ends along dir, which make the overlap a comparison of
					// two intervals.
					float t1 = (a1 * dir) / dirSqr;
					float t2 = (a2 * dir) / dirSqr;
					float s1 = (e1 * dir) / dirSqr;
					float s2 = (e2 * dir) / dirSqr;
					if (t1 > t2) {
						std::swap(a1, a2);
						std::swap(t1, t2);
					}
					if (s1 > s2) {
						std::swap(e1, e2);
						std::swap(s1, s2);
					}
					// Strict, so edges that only touch do not count: 0 to 64 and 64 to 128 are
					// refused.
					if (!(t2 > s1 && s2 > t1)) {
						continue;
					}
					edgePair_t pair1;
					edgePair_t pair2;
					if (std::fabs(t1 - s1) < 0.5f && std::fabs(t2 - s2) < 0.5f) {
						pair1 = {a1, e1};
						pair2 = {a2, e2};
					} else {
						// Each end cut to where the edges overlap.
						if (std::fabs(s1 - t1) < 0.1f) {
							pair1 = {a1, e1};
						} else if (t1 < s1) {
							// Area 2's edge starts later, so the point on edge 1 is interpolated.
							// With t from 0 to 64, z rising from 0 to 16 and s1 = 32, it lies at z
							// = 0 + 32 * 16 / 64 = 8.
							pair1 = {axVec3(e1.x, e1.y, a1.z + (s1 - t1) * (a2.z - a1.z) / (t2 - t1)), e1};
						} else {
							pair1 = {a1, axVec3(a1.x, a1.y, e1.z + (t1 - s1) * (e2.z - e1.z) / (s2 - s1))};
						}
						if (std::fabs(s2 - t2) < 0.1f) {
							pair2 = {a2, e2};
						} else if (t2 >= s2) {
							pair2 = {axVec3(e2.x, e2.y, a1.z + (s2 - t1) * (a2.z - a1.z) / (t2 - t1)), e2};
						} else {
							pair2 = {a2, axVec3(a2.x, a2.y, e1.z + (t2 - s1) * (e2.z - e1.z) / (s2 - s1))};
						}
					}
					const float h1 = pair1.to.z - pair1.from.z;
					const float h2 = pair2.to.z - pair2.from.z;
					axVec3 start;
					axVec3 end;
					float height;
					// An even climb is crossed in the middle of the overlap. Otherwise the end
					// with the smaller signed climb is taken: 4 rather than 20, but also -40
					// rather than -10.
					if (std::fabs(h1 - h2) < 1.0f) {
						start = (pair1.from + pair2.from) * 0.5f;
						end = (pair1.to + pair2.to) * 0.5f;
						height = h1;
					} else if (h1 < h2) {
						start = pair1.from;
						end = pair1.to;
						height = h1;
					} else {
						start = pair2.from;
						end = pair2.to;
						height = h2;
					}
					const float length = (pair1.to - pair2.to).Length();
					(floorFace ? floor : water).Offer(start, end, height, length, n, edge1Num);
				}
			}
		}
	}

	const bool crouch = ((area1.flags | area2.flags) & AREA_CROUCH) != 0;
	auto link = [&](int travelType, const axVec3 &start, const axVec3 &end, int edgeNum, int time) {
		NewReachability(travelType, area2num, area1num, start, end, edgeNum, time);
		return true;
	};
	// Water jumps record this edge too, so one without a floor pair carries edge 0.
	const int floorEdge = floor.found ? std::abs(floor.edgeNum) : 0;
	const axVec3 &n = floor.normal;
	// Takes height 0 as well, which leaves the tests below only real climbs and drops.
	if (floor.found && floor.height >= 0.0f && floor.height < settings.maxStepHeight) {
		return link(TRAVEL_WALK, floor.start + n * 0.1f, floor.end + n * 0.5f, floorEdge,
			(area2.flags & AREA_CROUCH) ? settings.tt_startCrouching : 0);
	}
	// Tested before the drops, so leaving water this way wins over walking off a ledge.
	if (water.found && (area1.flags & AREA_LIQUID) && water.height < settings.maxWaterJumpHeight + 24.0f && !crouch) {
		return link(TRAVEL_WATERJUMP, water.start, water.end + water.normal * 15.0f, floorEdge, settings.tt_waterJump);
	}
	if (!floor.found) {
		return false;
	}
	if (floor.height > 0.0f) {
		// The difference of the two climbs is the water's depth at the edge. A floor climb of 40
		// with a surface climb of 30 means 10 deep and allows the jump; a surface climb of 20
		// means 20 deep and does not.
		if (floor.height < settings.maxBarrierHeight && (!water.found || floor.height - water.height < 16.0f) &&
			!crouch) {
			return link(TRAVEL_BARRIERJUMP, floor.start + n * 0.1f, floor.end + n * 0.5f, floorEdge,
				settings.tt_barrierJump);
		}
		return false;
	}
	if (floor.height < 0.0f) {
		// With a step height of 18, a drop of 17 is walked, while one of exactly 18 goes on to the
		// ledge test.
		if (floor.height > -settings.maxStepHeight) {
			return link(TRAVEL_WALK, floor.start + n * 0.1f, floor.end + n * 0.5f, floorEdge, 1);
		}
		// A maxFallHeight of 0 means no limit here.
		if (settings.maxFallHeight != 0.0f && std::fabs(floor.height) >= settings.maxFallHeight) {
			return false;
		}
		const int time = FallTime(floor.height);
		if (time < 0) {
			return false;
		}
		// The creature must land in area 2, through no cluster portal.
		const axVec3 landing(floor.end.x + 2.0f * n.x, floor.end.y + 2.0f * n.y, floor.end.z + 2.0f * n.z);
		int areas[10];
		aasTrace_t trace;
		trace.maxAreas = 10;
		trace.areas = areas;
		// Starts over the landing point at the ledge's height and stops 4 units above the landing,
		// short of the floor, so a fraction below 1 means something is in the way.
		file->Trace(trace, axVec3(landing.x, landing.y, floor.start.z), landing + axVec3(0.0f, 0.0f, 4.0f));
		if (trace.lastAreaNum == 0 || trace.fraction < 1.0f || trace.lastAreaNum != area2num) {
			return false;
		}
		for (int k = 0; k < trace.numAreas; k++) {
			if (file->areas[areas[k]].contents & AREACONTENTS_CLUSTERPORTAL) {
				return false;
			}
		}
		return link(TRAVEL_WALKOFFLEDGE, floor.start, landing, floorEdge, time);
	}
	return false;
}
