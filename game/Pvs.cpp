// Potentially visible sets: portal flooding from each area at level load
// and the per-frame narrowing by open portals.
#include "game/Pvs.h"

#include <cstring>

#include "game/GameWorld.h"
#include "lib/geometry/Winding.h"
#include "platform/Sys.h"
#include "renderer/RenderWorld.h"

namespace {

// Tolerance for the side tests: a point within 0.1 of a plane counts as lying on it, so rounding
// in shared portal corners does not flip a result.
const float PLANE_SIDE_EPSILON = 0.1f;
// Limit on the planes kept for one source and target pair. A plane beyond it is dropped with a
// warning, which can only let more portals through, not hide any.
const int MAX_PASSAGE_BOUNDS = 128;

// Area and portal sets: whole 32-bit words, item n at bit n & 7 of byte n >> 3.
inline bool TestBit(const uint32_t *set, int n) {
	// Item 37, for example, is byte 4, mask 1 << 5. Neither index is checked here, so callers
	// range-test area numbers that come from outside.
	return (reinterpret_cast<const uint8_t *>(set)[n >> 3] & (1 << (n & 7))) != 0;
}

inline void SetBit(uint32_t *set, int n) {
	reinterpret_cast<uint8_t *>(set)[n >> 3] |= static_cast<uint8_t>(1 << (n & 7));
}

inline void ClearBit(uint32_t *set, int n) {
	reinterpret_cast<uint8_t *>(set)[n >> 3] &= static_cast<uint8_t>(~(1 << (n & 7)));
}

int OtherArea(const areaExitPortal_t &portal, int area) {
	return portal.areas[0] == area ? portal.areas[1] : portal.areas[0];
}

// Opposite planes do not match, since the normals are compared with their signs. The distance gets
// a looser tolerance than the normal.
bool PlaneEquals(const axPlane &a, const axPlane &b) {
	return axMath::Fabs(a[3] - b[3]) <= 0.01f && axMath::Fabs(a[0] - b[0]) <= 0.001f &&
		axMath::Fabs(a[1] - b[1]) <= 0.001f && axMath::Fabs(a[2] - b[2]) <= 0.001f;
}

// The planes through an edge of the source and a point of the pass winding
// that keep the source behind and the whole pass winding in front: at most
// one per source edge, flipped for the reverse pass.
void AddPassageBoundaries(const axWinding &source, const axWinding &pass, bool flip, axPlane *bounds, int &numBounds) {
	// Each edge tries the points of the pass winding in turn until one gives a plane with the two
	// windings on opposite sides. An edge for which no point works adds nothing.
	const int numSource = source.GetNumPoints();
	for (int i = 0; i < numSource; i++) {
		const int l = (i + 1) % numSource;
		const axVec3 v1 = source[l].ToVec3() - source[i].ToVec3();
		for (int j = 0; j < pass.GetNumPoints(); j++) {
			axVec3 normal = v1.Cross(pass[j].ToVec3() - source[i].ToVec3());
			// A point in line with the edge spans no plane with it, and normalizing so short a
			// vector would give a meaningless direction.
			if (normal.Length() < 0.01f) {
				continue;
			}
			normal.Normalize();
			float dist = normal * pass[j].ToVec3();

			int k;
			float d = 0.0f;
			// The first source point off the plane tells which side the source is on, leaving its
			// signed distance in d. If the loop runs to the end, the whole source lies in the
			// plane, which then cannot separate the two.
			for (k = 0; k < numSource; k++) {
				if (k == i || k == l) {
					continue;
				}
				d = normal * source[k].ToVec3() - dist;
				if (d < -PLANE_SIDE_EPSILON || d > PLANE_SIDE_EPSILON) {
					break;
				}
			}
			if (k == numSource) {
				continue;
			}
			// The source is turned to the back side. Both normal and dist change sign, so the
			// plane stays where it is.
			if (d > 0.0f) {
				normal = -normal;
				dist = -dist;
			}

			// No pass point may be behind the plane and at least one must be clearly in front.
			// Point j is left out because the plane was built through it.
			bool back = false;
			bool front = false;
			for (int m = 0; m < pass.GetNumPoints(); m++) {
				if (m == j) {
					continue;
				}
				const float pd = normal * pass[m].ToVec3() - dist;
				if (pd < -PLANE_SIDE_EPSILON) {
					back = true;
					break;
				}
				if (pd > PLANE_SIDE_EPSILON) {
					front = true;
				}
			}
			if (back || !front) {
				continue;
			}

			// The fourth term is the negated distance, so a plane facing up at height 8 is stored
			// as (0, 0, 1, -8).
			axPlane plane(normal.x, normal.y, normal.z, -dist);
			// In the reverse pass the two windings have swapped roles. Negating the plane makes
			// both passes agree: source portal behind, target portal in front.
			if (flip) {
				plane = -plane;
			}
			bool known = false;
			for (int n = 0; n < numBounds && !known; n++) {
				known = PlaneEquals(bounds[n], plane);
			}
			if (!known) {
				if (numBounds >= MAX_PASSAGE_BOUNDS) {
					gameLocal.Warning("max passage boundaries.");
				} else {
					bounds[numBounds++] = plane;
				}
			}
			// One plane is enough for this edge, even when it was a duplicate or did not fit.
			break;
		}
	}
}

// Whether something of the winding lies in front of every plane a bounds
// test found crossed; a winding too large for the clipping store is none.
bool WindingInPassage(const axWinding &w, const axPlane *planes, const axPlaneSide *sides, int numPlanes) {
	// The caller must have filled sides for all numPlanes planes. Only crossed planes are clipped
	// against, as the others do not cut the winding's bounds.
	if (w.GetNumPoints() > MAX_POINTS_ON_WINDING) {
		return false;
	}
	axFixedWinding clipped;
	for (int i = 0; i < w.GetNumPoints(); i++) {
		clipped.AddPoint(w[i]);
	}
	for (int i = 0; i < numPlanes; i++) {
		if (sides[i] == axPlane::SIDE_CROSS && !clipped.ClipInPlace(planes[i], PLANE_SIDE_EPSILON, false)) {
			return false;
		}
	}
	return clipped.GetNumPoints() > 0;
}

}

// One side of a portal, as crossed when leaving an area. Its index in pvsPortals is the bit number
// used for it in every portal set.
struct axPVS::visPortal_t {
	// The area the portal leads into, not the one that lists it.
	int areaNum;
	// A copy owned by this struct until FreeWorkData deletes it.
	axWinding *w;
	axBounds bounds;
	// Faces the way sight travels through the portal, so what may be seen lies in front.
	axPlane plane;
	// One set per portal of the destination area: what may be seen through
	// this portal and then that one; null where that one cannot be seen.
	uint32_t **passages;
	// Set once vis is final; later floods then use vis to narrow their own search.
	bool done;
	// Holds the coarse flood first, then is cleared and filled again by the passage flood.
	uint32_t *vis;
	// Starts as the result of the facing tests and is replaced by the smaller coarse flood in
	// KeepFrontFlood.
	uint32_t *mightSee;
};

// The bounds enclose the area's portals, not its geometry. The portals pointer is a slice of
// areaPortalPointers and is not freed on its own.
struct axPVS::visArea_t {
	int numPortals;
	axBounds bounds;
	visPortal_t **portals;
};

// One depth of the passage flood, reused by every source portal.
struct axPVS::visFloodLevel_t {
	// The next deeper level. It stays linked when the recursion returns, so each depth is
	// allocated once.
	visFloodLevel_t *next;
	std::unique_ptr<uint32_t[]> mightSee;
};

axPVS::axPVS() = default;

axPVS::~axPVS() {
	Shutdown();
}

// The slots keep their handle and key but lose their sets, which is why the queries test for a
// missing set before reading it.
void axPVS::Shutdown() {
	connectedAreas.reset();
	areaQueue.reset();
	areaPVS.reset();
	for (currentSlot_t &slot : currentPVS) {
		slot.areaSet.reset();
	}
}

namespace {

// A portal the render world gives without a shape lets no sight through.
bool HasShape(const areaExitPortal_t &portal) {
	return portal.w && portal.w->GetNumPoints() >= 3;
}

}

// Must skip the same portals as BuildWorkData, because the count sizes the arrays filled there. A
// portal listed by both of its areas counts twice, once per direction.
int axPVS::CountPortals() const {
	int count = 0;
	for (int i = 0; i < numAreas; i++) {
		const int num = gameLocal.gameRenderWorld->NumPortalsInArea(i);
		for (int j = 0; j < num; j++) {
			count += HasShape(gameLocal.gameRenderWorld->GetPortal(i, j));
		}
	}
	return count;
}

// The build runs from cheap to exact: facing tests, a flood limited by them, then a flood limited
// by passage planes, and last the reduction from portals to areas. Each step reads the sets left
// by the one before, so their order is fixed.
void axPVS::Init() {
	Shutdown();
	numAreas = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->NumAreas() : 0;
	if (numAreas <= 0) {
		numAreas = 0;
		numPortals = 0;
		return;
	}
	// Rounds up to whole words: 33 areas take 2 words, or 8 bytes, per row.
	areaVisBytes = ((numAreas + 31) >> 5) * 4;
	areaVisWords = areaVisBytes / 4;
	connectedAreas.reset(new uint8_t[numAreas]);
	areaQueue.reset(new int[numAreas]);
	const int pvsWords = numAreas * areaVisWords;
	areaPVS.reset(new uint32_t[pvsWords]);
	// Every area sees every other until BuildAreaPVS replaces the table. In a level with no usable
	// portals it is not run and this full table stays.
	memset(areaPVS.get(), 0xFF, static_cast<size_t>(pvsWords) * 4);

	numPortals = CountPortals();
	portalVisWords = (numPortals + 31) >> 5;
	portalVisBytes = portalVisWords * 4;

	// A handle of -1 marks a free slot. Each slot gets its set here, so taking a slot later
	// allocates nothing.
	for (currentSlot_t &slot : currentPVS) {
		slot.handle = -1;
		slot.key = 0;
		slot.areaSet.reset(new uint32_t[areaVisWords]());
	}

	const uint32_t startTime = axLib::sys ? axLib::sys->GetMilliseconds() : 0;
	BuildWorkData();
	ComputeFrontPortals();
	KeepFrontFlood();
	ComputePassagePVS();
	const int totalVisibleAreas = numPortals ? BuildAreaPVS() : 0;
	FreeWorkData();
	const uint32_t endTime = axLib::sys ? axLib::sys->GetMilliseconds() : 0;

	gameLocal.Printf("%5u msec to calculate PVS\n", endTime - startTime);
	gameLocal.Printf("%5d areas\n", numAreas);
	gameLocal.Printf("%5d portals\n", numPortals);
	// The early return for a level without areas keeps this from dividing by zero.
	gameLocal.Printf("%5d areas visible on average\n", totalVisibleAreas / numAreas);
	const int size = numAreas * areaVisBytes;
	if (size > 1023) {
		gameLocal.Printf("%5d KB PVS data\n", size >> 10);
	} else {
		gameLocal.Printf("%5d bytes PVS data\n", size);
	}
}

// Without portals the work pointers are left alone, and the later steps loop over zero portals or
// return early.
void axPVS::BuildWorkData() {
	if (!numPortals) {
		return;
	}
	pvsPortals = new visPortal_t[numPortals];
	pvsAreas = new visArea_t[numAreas]();
	areaPortalPointers = new visPortal_t *[numPortals];
	int next = 0;
	for (int i = 0; i < numAreas; i++) {
		visArea_t &area = pvsAreas[i];
		area.bounds.Clear();
		// Portals are numbered area by area, so the entries of one area are contiguous and this
		// slice starts at the next free number.
		area.portals = areaPortalPointers + next;
		const int count = gameLocal.gameRenderWorld->NumPortalsInArea(i);
		for (int j = 0; j < count; j++) {
			const areaExitPortal_t portal = gameLocal.gameRenderWorld->GetPortal(i, j);
			if (!HasShape(portal)) {
				continue;
			}
			visPortal_t *p = &pvsPortals[next];
			p->areaNum = OtherArea(portal, i);
			p->w = portal.w->Copy();
			p->w->GetBounds(p->bounds);
			p->w->GetPlane(p->plane);
			p->plane = -p->plane;
			p->passages = nullptr;
			p->done = false;
			p->vis = new uint32_t[portalVisWords]();
			p->mightSee = new uint32_t[portalVisWords]();
			area.portals[area.numPortals++] = p;
			area.bounds.AddBounds(p->bounds);
			next++;
		}
	}
}

// The passages must already be gone: FreePassages needs the area and portal arrays to find them.
void axPVS::FreeWorkData() {
	if (!pvsPortals) {
		return;
	}
	for (int i = 0; i < numPortals; i++) {
		delete[] pvsPortals[i].vis;
		delete[] pvsPortals[i].mightSee;
		delete pvsPortals[i].w;
	}
	delete[] areaPortalPointers;
	delete[] pvsAreas;
	delete[] pvsPortals;
	areaPortalPointers = nullptr;
	pvsAreas = nullptr;
	pvsPortals = nullptr;
}

// A portal may see the portals of every area in front of it that face it.
void axPVS::ComputeFrontPortals() {
	for (int i = 0; i < numPortals; i++) {
		visPortal_t *p = &pvsPortals[i];
		for (int j = 0; j < numAreas; j++) {
			const visArea_t &area = pvsAreas[j];
			// The box around all of an area's portals settles most cases at once: entirely behind
			// skips the area, entirely in front spares the first test for each of its portals.
			const axPlaneSide side = area.bounds.PlaneSide(p->plane, PLANE_SIDE_EPSILON);
			if (side == axPlane::SIDE_BACK) {
				continue;
			}
			for (int k = 0; k < area.numPortals; k++) {
				const visPortal_t *p2 = area.portals[k];
				axPlaneSide side1 = side;
				if (side1 != axPlane::SIDE_FRONT) {
					side1 = p2->bounds.PlaneSide(p->plane, PLANE_SIDE_EPSILON);
					if (side1 == axPlane::SIDE_BACK) {
						continue;
					}
				}
				// If p lies wholly in front of p2, sight from p would have to cross p2 backwards.
				const axPlaneSide side2 = p->bounds.PlaneSide(p2->plane, PLANE_SIDE_EPSILON);
				if (side2 == axPlane::SIDE_FRONT) {
					continue;
				}
				// A box that touches the plane proves little, so the points decide: at least one
				// must be more than 0.1 in front. A portal therefore never sees itself, as all its
				// points are on its own plane.
				if (side1 != axPlane::SIDE_FRONT) {
					int n;
					for (n = 0; n < p2->w->GetNumPoints(); n++) {
						if (p->plane.Distance((*p2->w)[n].ToVec3()) > PLANE_SIDE_EPSILON) {
							break;
						}
					}
					if (n >= p2->w->GetNumPoints()) {
						continue;
					}
				}
				// The mirrored test: some point of p must be clearly behind p2 for sight to pass
				// p2 in its own direction.
				if (side2 != axPlane::SIDE_BACK) {
					int n;
					for (n = 0; n < p->w->GetNumPoints(); n++) {
						if (p2->plane.Distance((*p->w)[n].ToVec3()) < -PLANE_SIDE_EPSILON) {
							break;
						}
					}
					if (n >= p->w->GetNumPoints()) {
						continue;
					}
				}
				SetBit(p->mightSee, static_cast<int>(p2 - pvsPortals));
			}
		}
	}
	for (int i = 0; i < numPortals; i++) {
		FloodFrontPortals(&pvsPortals[i], pvsPortals[i].areaNum);
	}
}

// Keeps only the candidates that can be reached through a chain of other candidates, starting in
// the area behind the portal. The vis bit also marks a portal as visited, so loops between areas
// end and the recursion is at most one deeper than the number of portals.
void axPVS::FloodFrontPortals(visPortal_t *portal, int areaNum) {
	const visArea_t &area = pvsAreas[areaNum];
	for (int i = 0; i < area.numPortals; i++) {
		const int n = static_cast<int>(area.portals[i] - pvsPortals);
		if (!TestBit(portal->mightSee, n) || TestBit(portal->vis, n)) {
			continue;
		}
		SetBit(portal->vis, n);
		FloodFrontPortals(portal, area.portals[i]->areaNum);
	}
}

// Has to run before BuildPassages, which intersects the mightSee sets, and before
// ComputePassagePVS clears vis.
void axPVS::KeepFrontFlood() {
	for (int i = 0; i < numPortals; i++) {
		memcpy(pvsPortals[i].mightSee, pvsPortals[i].vis, static_cast<size_t>(portalVisBytes));
	}
}

// For each portal and each exit of the area it leads to, finds the planes bounding all sight lines
// through both, then records which portals lie at least partly inside them.
void axPVS::BuildPassages() {
	int passageMemory = 0;
	axPlane bounds[MAX_PASSAGE_BOUNDS];
	axPlaneSide sides[MAX_PASSAGE_BOUNDS];
	for (int i = 0; i < numPortals; i++) {
		visPortal_t *source = &pvsPortals[i];
		const visArea_t &area = pvsAreas[source->areaNum];
		source->passages = new uint32_t *[area.numPortals > 0 ? area.numPortals : 1];
		for (int j = 0; j < area.numPortals; j++) {
			const visPortal_t *target = area.portals[j];
			const int targetNum = static_cast<int>(target - pvsPortals);
			if (!TestBit(source->mightSee, targetNum)) {
				source->passages[j] = nullptr;
				continue;
			}
			uint32_t *passage = new uint32_t[portalVisWords]();
			source->passages[j] = passage;
			passageMemory += portalVisBytes;

			int numBounds = 0;
			// Edges of the source with points of the target, then the reverse; duplicates between
			// the two passes are dropped.
			AddPassageBoundaries(*source->w, *target->w, false, bounds, numBounds);
			AddPassageBoundaries(*target->w, *source->w, true, bounds, numBounds);

			for (int k = 0; k < portalVisWords; k++) {
				// A portal seen through both must be a candidate of each, so whole words with
				// nothing in common are skipped.
				const uint32_t both = source->mightSee[k] & target->mightSee[k];
				if (!both) {
					continue;
				}
				for (int bit = 0; bit < 32; bit++) {
					// With 40 portals the second word has 24 unused bits, which the range test
					// passes over.
					const int n = k * 32 + bit;
					if (n >= numPortals || !TestBit(&both, bit)) {
						continue;
					}
					const visPortal_t *p = &pvsPortals[n];
					// Such a portal leads back into the area between source and target.
					if (p->areaNum == source->areaNum) {
						continue;
					}
					bool front = true;
					bool back = false;
					// One plane with the bounds behind it rules the portal out. If all planes have
					// them in front, or there are no planes, it is accepted without clipping.
					// After an early stop the rest of sides is stale, but back then keeps it from
					// being read.
					for (int b = 0; b < numBounds && !back; b++) {
						sides[b] = p->bounds.PlaneSide(bounds[b], PLANE_SIDE_EPSILON);
						back = sides[b] == axPlane::SIDE_BACK;
						front = front && sides[b] == axPlane::SIDE_FRONT;
					}
					if (back || (!front && !WindingInPassage(*p->w, bounds, sides, numBounds))) {
						continue;
					}
					SetBit(passage, n);
				}
			}
			// The target is not in its own mightSee set, so the loop above cannot add it.
			SetBit(passage, targetNum);
		}
	}
	if (passageMemory > 1023) {
		gameLocal.Printf("%5d KB passage memory used to build PVS\n", passageMemory >> 10);
	} else {
		gameLocal.Printf("%5d bytes passage memory used to build PVS\n", passageMemory);
	}
}

void axPVS::FreePassages() {
	for (int i = 0; i < numPortals; i++) {
		visPortal_t *p = &pvsPortals[i];
		if (!p->passages) {
			continue;
		}
		for (int j = 0; j < pvsAreas[p->areaNum].numPortals; j++) {
			delete[] p->passages[j];
		}
		delete[] p->passages;
		p->passages = nullptr;
	}
}

// Walks on from portal into the area behind it, marking in source->vis each portal reached. The
// previous level's mightSee holds what is still possible along the path so far, and each step
// narrows it into this level's buffer.
axPVS::visFloodLevel_t *axPVS::FloodPassages(visPortal_t *source, visPortal_t *portal, visFloodLevel_t *prevLevel) {
	visFloodLevel_t *level = prevLevel->next;
	if (!level) {
		level = new visFloodLevel_t{nullptr, std::unique_ptr<uint32_t[]>(new uint32_t[portalVisWords]())};
		prevLevel->next = level;
	}
	const visArea_t &area = pvsAreas[portal->areaNum];
	for (int i = 0; i < area.numPortals; i++) {
		visPortal_t *target = area.portals[i];
		const uint32_t *passage = portal->passages[i];
		const int targetNum = static_cast<int>(target - pvsPortals);
		// A null passage means the pair was ruled out beforehand; a missing bit means an earlier
		// portal on this path hides the target.
		if (!passage || !TestBit(prevLevel->mightSee.get(), targetNum)) {
			continue;
		}
		SetBit(source->vis, targetNum);
		uint32_t more = 0;
		for (int w = 0; w < portalVisWords; w++) {
			// For example, 1110 left over and a passage of 0111 leave 0110.
			uint32_t m = prevLevel->mightSee[w] & passage[w];
			// Sight through a finished portal cannot reach more than that portal itself sees, so
			// its final set cuts the search further.
			if (target->done) {
				m &= target->vis[w];
			}
			level->mightSee[w] = m;
			more |= m & ~source->vis[w];
		}
		// Going deeper pays only if a portal not yet marked for the source remains. The next exit
		// rewrites this buffer in full, so one buffer per depth is enough.
		if (more) {
			level->next = FloodPassages(source, target, level);
		}
	}
	return level;
}

void axPVS::ComputePassagePVS() {
	if (!numPortals) {
		gameLocal.Printf("%5d bytes passage memory used to build PVS\n", 0);
		return;
	}
	BuildPassages();
	visFloodLevel_t *first = new visFloodLevel_t{nullptr, std::unique_ptr<uint32_t[]>(new uint32_t[portalVisWords]())};
	for (int i = 0; i < numPortals; i++) {
		visPortal_t *source = &pvsPortals[i];
		// The flood treats set bits as already found, so the coarse result, by now copied to
		// mightSee, has to be cleared.
		memset(source->vis, 0, static_cast<size_t>(portalVisBytes));
		memcpy(first->mightSee.get(), source->mightSee, static_cast<size_t>(portalVisBytes));
		FloodPassages(source, source, first);
		// Set only after the flood, when vis is complete; sources later in the loop profit from
		// it.
		source->done = true;
	}
	for (visFloodLevel_t *level = first; level;) {
		visFloodLevel_t *next = level->next;
		delete level;
		level = next;
	}
	FreePassages();
}

// Returns the number of visible areas summed over the areas that have portals. An area without any
// sees just itself and is not added to the sum.
int axPVS::BuildAreaPVS() {
	memset(areaPVS.get(), 0, static_cast<size_t>(numAreas) * static_cast<size_t>(areaVisBytes));
	int total = 0;
	for (int i = 0; i < numAreas; i++) {
		uint32_t *row = areaPVS.get() + i * areaVisWords;
		SetBit(row, i);
		const visArea_t &area = pvsAreas[i];
		if (!area.numPortals) {
			continue;
		}
		// The first portal's set collects those of its siblings. This spoils it as a per-portal
		// result, but each portal belongs to one area's list and the work data is freed next.
		visPortal_t *first = area.portals[0];
		for (int j = 1; j < area.numPortals; j++) {
			for (int w = 0; w < portalVisWords; w++) {
				first->vis[w] |= area.portals[j]->vis[w];
			}
		}
		// An area also looks through its own portals, so its direct neighbours are visible.
		for (int j = 0; j < area.numPortals; j++) {
			SetBit(first->vis, static_cast<int>(area.portals[j] - pvsPortals));
		}
		// A visible portal makes the area it leads to visible: if portal 5 leads to area 2, bit 2
		// of the row is set.
		for (int n = 0; n < numPortals; n++) {
			if (TestBit(first->vis, n)) {
				SetBit(row, pvsPortals[n].areaNum);
			}
		}
		for (int n = 0; n < numAreas; n++) {
			total += TestBit(row, n);
		}
	}
	return total;
}

// Reads the static table alone, so portals closed during play make no difference. Numbers out of
// range, such as -1 for no area, see nothing.
bool axPVS::AreaSees(int sourceArea, int targetArea) const {
	if (sourceArea < 0 || sourceArea >= numAreas || targetArea < 0 || targetArea >= numAreas) {
		return false;
	}
	return TestBit(areaPVS.get() + sourceArea * areaVisWords, targetArea);
}

// A level without a render world has no areas: nothing is in one.
int axPVS::GetPVSArea(const axVec3 &point) const {
	return gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->PointInArea(point) : -1;
}

int axPVS::GetPVSAreas(const axBounds &bounds, int *areas, int maxAreas) const {
	return gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->BoundsInAreas(bounds, areas, maxAreas) : 0;
}

// Breadth-first walk through portals that do not block the view. The marks are not cleared here:
// callers do that first, so floods from several sources add up.
void axPVS::FloodConnectedAreas(int areaNum) {
	connectedAreas[areaNum] = 1;
	int numQueued = 0;
	int current = areaNum;
	for (int next = 0;; current = areaQueue[next++]) {
		const int count = gameLocal.gameRenderWorld->NumPortalsInArea(current);
		for (int j = 0; j < count; j++) {
			const areaExitPortal_t portal = gameLocal.gameRenderWorld->GetPortal(current, j);
			const int other = OtherArea(portal, current);
			if ((portal.blockingBits & PS_BLOCK_VIEW) || other < 0 || other >= numAreas || connectedAreas[other]) {
				continue;
			}
			// Marking before queuing puts each area in the queue at most once, and the start never
			// enters it, so numAreas entries suffice.
			connectedAreas[other] = 1;
			areaQueue[numQueued++] = other;
		}
		// Checked before the loop header takes the next entry, so an empty queue is never read.
		if (next >= numQueued) {
			break;
		}
	}
}

// Bits past the last area may stay set in a set that began as all ones; the queries reject such
// numbers before testing a bit.
void axPVS::KeepConnected(uint32_t *set) const {
	for (int i = 0; i < numAreas; i++) {
		if (!connectedAreas[i]) {
			ClearBit(set, i);
		}
	}
}

// The slot index and the key together form the handle. The slot's set still has its old content,
// so the caller must overwrite it.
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
	// The cast covers both ends of the range: -1 becomes a huge unsigned number and fails. The key
	// comparison rejects a handle whose slot now serves a different key.
	return static_cast<unsigned int>(handle.i) < MAX_CURRENT_PVS && currentPVS[handle.i].key == handle.h;
}

// Starts from the static row, or from all areas for PVS_CONNECTED_ONLY, and then removes what no
// chain of open portals reaches. The caller owns the slot until FreeCurrentPVS.
pvsHandle_t axPVS::SetupCurrentPVS(int sourceArea, axPVSType type) {
	const pvsHandle_t handle = AllocCurrentPVS(static_cast<unsigned int>(sourceArea));
	uint32_t *set = currentPVS[handle.i].areaSet.get();
	if (!set) {
		return handle;
	}
	// A source outside all areas still gets a slot, with an empty set, so the caller can query and
	// free it as usual.
	if (sourceArea < 0 || sourceArea >= numAreas) {
		memset(set, 0, static_cast<size_t>(areaVisBytes));
		return handle;
	}
	if (type != PVS_CONNECTED_ONLY) {
		memcpy(set, areaPVS.get() + sourceArea * areaVisWords, static_cast<size_t>(areaVisBytes));
	} else {
		memset(set, 0xFF, static_cast<size_t>(areaVisBytes));
	}
	if (type == PVS_STATIC_ONLY) {
		return handle;
	}
	memset(connectedAreas.get(), 0, static_cast<size_t>(numAreas));
	FloodConnectedAreas(sourceArea);
	KeepConnected(set);
	return handle;
}

pvsHandle_t axPVS::SetupCurrentPVS(const axVec3 &source, axPVSType type) {
	return SetupCurrentPVS(GetPVSArea(source), type);
}

pvsHandle_t axPVS::SetupCurrentPVS(const axBounds &source, axPVSType type) {
	int areas[MAX_BOUNDS_AREAS];
	const int numAreasIn = GetPVSAreas(source, areas, MAX_BOUNDS_AREAS);
	return SetupCurrentPVS(areas, numAreasIn, type);
}

// The result is the union over all source areas. The key does not depend on their order: areas 3
// and 5 give 6 either way.
pvsHandle_t axPVS::SetupCurrentPVS(const int *sourceAreas, int numSourceAreas, axPVSType type) {
	unsigned int key = 0;
	for (int i = 0; i < numSourceAreas; i++) {
		key ^= static_cast<unsigned int>(sourceAreas[i]);
	}
	const pvsHandle_t handle = AllocCurrentPVS(key);
	uint32_t *set = currentPVS[handle.i].areaSet.get();
	if (!set) {
		return handle;
	}
	// Every entry is checked: one outside the table adds nothing.
	bool any = false;
	for (int i = 0; i < numSourceAreas && !any; i++) {
		any = sourceAreas[i] >= 0 && sourceAreas[i] < numAreas;
	}
	if (!any) {
		memset(set, 0, static_cast<size_t>(areaVisBytes));
		return handle;
	}
	if (type != PVS_CONNECTED_ONLY) {
		memset(set, 0, static_cast<size_t>(areaVisBytes));
		for (int i = 0; i < numSourceAreas; i++) {
			if (sourceAreas[i] < 0 || sourceAreas[i] >= numAreas) {
				continue;
			}
			const uint32_t *row = areaPVS.get() + sourceAreas[i] * areaVisWords;
			for (int w = 0; w < areaVisWords; w++) {
				set[w] |= row[w];
			}
		}
	} else {
		memset(set, 0xFF, static_cast<size_t>(areaVisBytes));
	}
	if (type == PVS_STATIC_ONLY) {
		return handle;
	}
	memset(connectedAreas.get(), 0, static_cast<size_t>(numAreas));
	// An area already reached by an earlier flood has had its neighbours followed too, so flooding
	// from it again would add nothing.
	for (int i = 0; i < numSourceAreas; i++) {
		if (sourceAreas[i] >= 0 && sourceAreas[i] < numAreas && !connectedAreas[sourceAreas[i]]) {
			FloodConnectedAreas(sourceAreas[i]);
		}
	}
	KeepConnected(set);
	return handle;
}

// The merged set takes a slot of its own. Both inputs stay allocated and must still be freed by
// their owner.
pvsHandle_t axPVS::MergeCurrentPVS(pvsHandle_t pvs1, pvsHandle_t pvs2) {
	if (!IsValid(pvs1) || !IsValid(pvs2)) {
		gameLocal.Error("axPVS::MergeCurrentPVS: invalid handle");
	}
	const pvsHandle_t handle = AllocCurrentPVS(pvs1.h ^ pvs2.h);
	uint32_t *set = currentPVS[handle.i].areaSet.get();
	if (set) {
		const uint32_t *set1 = Set(pvs1);
		const uint32_t *set2 = Set(pvs2);
		for (int w = 0; w < areaVisWords; w++) {
			set[w] = set1[w] | set2[w];
		}
	}
	return handle;
}

void axPVS::FreeCurrentPVS(pvsHandle_t handle) {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::FreeCurrentPVS: invalid handle");
	}
	// Only the slot is released; its set stays allocated for the next user.
	currentPVS[handle.i].handle = -1;
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, const axVec3 &target) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
	}
	return InCurrentPVS(handle, GetPVSArea(target));
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, const axBounds &target) const {
	int areas[MAX_BOUNDS_AREAS];
	const int num = GetPVSAreas(target, areas, MAX_BOUNDS_AREAS);
	return InCurrentPVS(handle, areas, num);
}

bool axPVS::InCurrentPVS(pvsHandle_t handle, int targetArea) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
	}
	// A point in no area arrives here as -1 and counts as not visible.
	if (targetArea < 0 || targetArea >= numAreas || !Set(handle)) {
		return false;
	}
	return TestBit(Set(handle), targetArea);
}

// One visible area is enough. An empty list, as for bounds that touch no area, gives false.
bool axPVS::InCurrentPVS(pvsHandle_t handle, const int *targetAreas, int numTargetAreas) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::InCurrentPVS: invalid handle");
	}
	if (!Set(handle)) {
		return false;
	}
	for (int i = 0; i < numTargetAreas; i++) {
		if (targetAreas[i] >= 0 && targetAreas[i] < numAreas && TestBit(Set(handle), targetAreas[i])) {
			return true;
		}
	}
	return false;
}

// Outlines the portals of each area in the set, red for source areas and cyan for the rest.
void axPVS::DrawSet(const uint32_t *set, const int *sourceAreas, int numSourceAreas) const {
	if (!set) {
		return;
	}
	for (int i = 0; i < numAreas; i++) {
		if (!TestBit(set, i)) {
			continue;
		}
		bool isSource = false;
		for (int j = 0; j < numSourceAreas && !isSource; j++) {
			isSource = sourceAreas[j] == i;
		}
		const axVec4 color = isSource ? axVec4(1.0f, 0.0f, 0.0f, 1.0f) : axVec4(0.0f, 1.0f, 1.0f, 1.0f);
		const int count = gameLocal.gameRenderWorld->NumPortalsInArea(i);
		for (int j = 0; j < count; j++) {
			const axWinding &w = *gameLocal.gameRenderWorld->GetPortal(i, j).w;
			axPlane plane;
			w.GetPlane(plane);
			const axVec3 offset = plane.Normal() * 4.0f;
			for (int k = 0; k < w.GetNumPoints(); k++) {
				const int l = (k + 1) % w.GetNumPoints();
				gameLocal.gameRenderWorld->DebugLine(color, w[k].ToVec3() + offset, w[l].ToVec3() + offset, 0, false);
			}
		}
	}
}

// The source point only chooses which area is drawn red; the set comes from the handle unchanged.
void axPVS::DrawCurrentPVS(pvsHandle_t handle, const axVec3 &source) const {
	if (!IsValid(handle)) {
		gameLocal.Error("axPVS::DrawCurrentPVS: invalid handle");
	}
	const int sourceArea = GetPVSArea(source);
	if (sourceArea == -1) {
		return;
	}
	DrawSet(Set(handle), &sourceArea, 1);
}

// Takes a slot for the length of the call, so one must be free, and gives it back before
// returning.
void axPVS::DrawPVS(const axVec3 &source, axPVSType type) {
	const int sourceArea = GetPVSArea(source);
	if (sourceArea == -1) {
		return;
	}
	const pvsHandle_t handle = SetupCurrentPVS(source, type);
	DrawSet(Set(handle), &sourceArea, 1);
	FreeCurrentPVS(handle);
}

void axPVS::DrawPVS(const axBounds &source, axPVSType type) {
	int areas[MAX_BOUNDS_AREAS];
	const int num = GetPVSAreas(source, areas, MAX_BOUNDS_AREAS);
	// Leaves before a slot is taken, so nothing has to be freed on this path.
	if (!num) {
		return;
	}
	const pvsHandle_t handle = SetupCurrentPVS(source, type);
	DrawSet(Set(handle), areas, num);
	FreeCurrentPVS(handle);
}
