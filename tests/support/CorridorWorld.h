// Render worlds of areas and portals that answer the area queries of sound and game tests.
#ifndef VORN3_TESTS_SUPPORT_CORRIDORWORLD_H
#define VORN3_TESTS_SUPPORT_CORRIDORWORLD_H

#include <memory>
#include <vector>

#include "lib/geometry/Winding.h"
#include "tests/support/NullRenderWorld.h"

// A render world of areas and the portals between them, answering the area
// queries; what lies in which area is the kind's.
class axPortalWorld : public axNullRenderWorld {
public:
	explicit axPortalWorld(int numAreas) : portalsOf(static_cast<size_t>(numAreas)) {}

	// A rectangle around the centre spanned by the two half sides; returns its handle.
	int AddPortal(int a, int b, const axVec3 &centre, const axVec3 &side, const axVec3 &up, int blocking = 0) {
		auto w = std::make_unique<axWinding>();
		w->AddPoint(centre - side - up);
		w->AddPoint(centre - side + up);
		w->AddPoint(centre + side + up);
		w->AddPoint(centre + side - up);
		const areaExitPortal_t portal = { { a, b }, w.get(), blocking, static_cast<int>(portals.size()) };
		windings.push_back(std::move(w));
		portals.push_back(portal);
		centres.push_back(centre);
		portalsOf[static_cast<size_t>(a)].push_back(portal);
		portalsOf[static_cast<size_t>(b)].push_back(portal);
		return portal.portalHandle;
	}
	void Block(int a, int b, int bits) {
		for (auto &list : portalsOf) {
			for (areaExitPortal_t &p : list) {
				if ((p.areas[0] == a && p.areas[1] == b) || (p.areas[0] == b && p.areas[1] == a)) {
					p.blockingBits = bits;
				}
			}
		}
	}

	int NumAreas() const override { return static_cast<int>(portalsOf.size()); }
	int NumPortalsInArea(int area) override { return static_cast<int>(portalsOf[static_cast<size_t>(area)].size()); }
	areaExitPortal_t GetPortal(int area, int index) override {
		return portalsOf[static_cast<size_t>(area)][static_cast<size_t>(index)];
	}

	std::vector<std::vector<areaExitPortal_t>> portalsOf;
	// By handle.
	std::vector<areaExitPortal_t> portals;
	std::vector<axVec3> centres;

protected:
	// A portal in the one area's list only, with its own copy of the winding,
	// as a compiled level lists each side facing back into its area.
	void AddRecord(int from, int into, const axWinding &w, int blocking = 0) {
		windings.push_back(std::make_unique<axWinding>(w));
		portalsOf[static_cast<size_t>(from)].push_back(areaExitPortal_t{{from, into}, windings.back().get(), blocking, 0});
	}

	// The record of AddRecord with the winding turned to face the point inside
	// the area it is listed in.
	void AddFacingRecord(int from, int into, const axWinding &w, const axVec3 &inside, int blocking = 0) {
		axWinding side(w);
		axPlane plane;
		side.GetPlane(plane);
		if (plane.Distance(inside) < 0.0f) {
			side.ReverseSelf();
		}
		AddRecord(from, into, side, blocking);
	}

private:
	std::vector<std::unique_ptr<axWinding>> windings;
};

// Areas side by side along x, 100 units each, answering points and bounds;
// the kind joins them by its own portals.
class axAreaRowWorld : public axPortalWorld {
public:
	explicit axAreaRowWorld(int numAreas) : axPortalWorld(numAreas) {}

	int PointInArea(const axVec3 &point) const override {
		const int area = static_cast<int>(point.x / 100.0f);
		return point.x >= 0.0f && area < NumAreas() ? area : -1;
	}
	int BoundsInAreas(const axBounds &bounds, int *areas, int maxAreas) const override {
		int n = 0;
		for (int a = PointInArea(bounds[0]); a >= 0 && a <= PointInArea(bounds[1]) && n < maxAreas; a++) {
			areas[n++] = a;
		}
		return n;
	}
};

// Areas side by side along x, 100 units each; portals are squares across x
// at the borders, and extra portals may join any two areas.
class axCorridorWorld : public axPortalWorld {
public:
	explicit axCorridorWorld(int numAreas) : axPortalWorld(numAreas), numAreas(numAreas) {
		for (int i = 0; i + 1 < numAreas; i++) {
			AddPortal(i, i + 1, static_cast<float>(100 * (i + 1)), 0.0f, 0);
		}
	}
	// A square of the size across x at the height z.
	void AddPortal(int a, int b, float x, float z, int blocking, float half = 50.0f) {
		axPortalWorld::AddPortal(a, b, axVec3(x, 0, z), axVec3(0, half, 0), axVec3(0, 0, half), blocking);
	}
	int PointInArea(const axVec3 &point) const override {
		const int area = static_cast<int>(point.x / 100.0f);
		return point.x >= 0.0f && area < numAreas ? area : -1;
	}

private:
	int numAreas;
};

#endif
