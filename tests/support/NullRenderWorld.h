// Render worlds that draw nothing, for tests to derive from: a null, a table and a one-area world.
#ifndef VORN3_TESTS_SUPPORT_NULLRENDERWORLD_H
#define VORN3_TESTS_SUPPORT_NULLRENDERWORLD_H

#include <map>
#include <string>
#include <vector>

#include "renderer/RenderParms.h"
#include "renderer/RenderWorld.h"

// A render world without level or definitions that draws nothing; tests
// derive from it to answer or record the operations they look at.
class axNullRenderWorld : public axRenderWorld {
public:
	bool InitFromMap(const char *) override { return true; }
	// Every definition gets the same handle, so handles cannot tell entities apart here; a test
	// that needs that has to override this.
	int AddEntityDef(const renderEntity_t *) override { return 0; }
	void UpdateEntityDef(int, const renderEntity_t *) override {}
	void FreeEntityDef(int) override {}
	// No definition is ever stored, so even a handle just returned by AddEntityDef finds nothing.
	const renderEntity_t *GetRenderEntity(int) const override { return nullptr; }
	int AddLightDef(const renderLight_t *) override { return 0; }
	void UpdateLightDef(int, const renderLight_t *) override {}
	void FreeLightDef(int) override {}
	const renderLight_t *GetRenderLight(int) const override { return nullptr; }
	bool CheckAreaForFlaggedEntity(int) const override { return false; }
	void ProjectDecalOntoWorld(const axFixedWinding &, const axVec3 &, bool, float, const axMaterial *, int) override {}
	void ProjectDecal(int, const axFixedWinding &, const axVec3 &, bool, float, const axMaterial *, int) override {}
	void ProjectOverlay(int, const axPlane[2], const axMaterial *) override {}
	void RemoveDecals(int) override {}
	int NumPortals() const override { return 0; }
	int FindPortal(const axBounds &) const override { return 0; }
	void SetPortalState(int, int) override {}
	int GetPortalState(int) override { return 0; }
	bool AreasAreConnected(int, int, portalConnection_t) override { return false; }
	int NumAreas() const override { return 0; }
	// Outside every area, which fits NumAreas being 0; a 0 here would name a first area that does
	// not exist.
	int PointInArea(const axVec3 &) const override { return -1; }
	int BoundsInAreas(const axBounds &, int *, int) const override { return 0; }
	int NumPortalsInArea(int) override { return 0; }
	areaExitPortal_t GetPortal(int, int) override { return areaExitPortal_t{}; }
	guiHit_t GuiTrace(int, const axVec3 &, const axVec3 &) const override { return {-1.0f, -1.0f, 0}; }
	bool ModelTrace(renderTraceResult_t &trace, int, const axVec3 &, const axVec3 &, float) override {
		return Miss(trace);
	}
	bool Trace(renderTraceResult_t &trace, const axVec3 &, const axVec3 &, float, bool, bool) override {
		return Miss(trace);
	}
	// This trace is const while the other two are not; they can all share Miss because it is
	// static and touches no object state.
	bool FastWorldTrace(renderTraceResult_t &trace, const axVec3 &, const axVec3 &) const override {
		return Miss(trace);
	}
	void RegenerateWorld() override {}
	void GenerateAllInteractions() override {}
	void RenderScene(const renderView_t *) override {}
	void SetRenderView(const renderView_t *) override {}
	void StartWritingDemo(axDemoFile *) override {}
	void StopWritingDemo() override {}
	bool ProcessDemoCommand(axDemoFile *, renderView_t *, int *) override { return false; }
	void DebugClearLines(int) override {}
	void DebugLine(const axVec4 &, const axVec3 &, const axVec3 &, int, bool) override {}
	void DebugArrow(const axVec4 &, const axVec3 &, const axVec3 &, int, int) override {}
	void DebugWinding(const axVec4 &, const axWinding &, const axVec3 &, const axMat3 &, int, bool) override {}
	void DebugCircle(const axVec4 &, const axVec3 &, const axVec3 &, float, int, int, bool) override {}
	void DebugSphere(const axVec4 &, const axSphere &, int, bool) override {}
	void DebugBounds(const axVec4 &, const axBounds &, const axVec3 &, int) override {}
	void DebugBox(const axVec4 &, const axBox &, int) override {}
	void DebugFrustum(const axVec4 &, const axFrustum &, bool, int) override {}
	void DebugCone(const axVec4 &, const axVec3 &, const axVec3 &, float, float, int) override {}
	void DebugArrowSet(const axVec3 &, const axMat3 &) override {}
	void DebugClearPolygons(int) override {}
	void DebugPolygon(const axVec4 &, const axWinding &, int, bool) override {}
	void DebugText(const char *, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {}
	void DebugScreenRect(const axVec4 &, const axScreenRect &, const viewDef_t *) override {}

protected:
	// Clears the whole result first, so nothing from an earlier trace in the same struct survives,
	// then sets the fraction to 1, the full length of the ray. Returning false lets each trace
	// method pass the answer straight on.
	static bool Miss(renderTraceResult_t &trace) {
		trace = renderTraceResult_t{};
		trace.fraction = 1.0f;
		return false;
	}
};

// A render world whose entities and model-trace hits come from tables the
// test fills, and which records the debug drawing it is asked for.
class axTableRenderWorld : public axNullRenderWorld {
public:
	// One record serves lines, arrows and boxes. For a box, start and end are two opposite corners
	// instead of the ends of a stroke.
	struct debugLine_t {
		axVec4 color;
		axVec3 start;
		axVec3 end;
	};

	// The pointer leads into the map, so it stays good while other entries are added and ends when
	// its own is erased. A handle that is not in the table gives null.
	const renderEntity_t *GetRenderEntity(int handle) const override {
		const auto found = entities.find(handle);
		return found == entities.end() ? nullptr : &found->second;
	}
	bool ModelTrace(renderTraceResult_t &trace, int handle, const axVec3 &, const axVec3 &, float) override {
		// Recorded before the lookup, so traces that miss are listed as well, and a handle traced
		// twice appears twice.
		modelTraces.push_back(handle);
		const auto found = hits.find(handle);
		if (found == hits.end()) {
			return Miss(trace);
		}
		// The stored result is copied as it is: the ray's ends and radius play no part, so a
		// handle in the table is hit by every ray until the test removes it.
		trace = found->second;
		return true;
	}
	void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int, bool) override {
		// Only the colour and the two ends are kept; the remaining arguments are dropped.
		lines.push_back({color, start, end});
	}
	void DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int, int) override {
		arrows.push_back({color, start, end});
	}
	void DebugBounds(const axVec4 &color, const axBounds &b, const axVec3 &org, int) override {
		// Boxes arrive relative to org and are kept in world space. A box from (-16, -16, 0) to
		// (16, 16, 32) at org (100, 0, 0) is stored as (84, -16, 0) and (116, 16, 32).
		bounds.push_back({color, b[0] + org, b[1] + org});
	}
	void DebugText(const char *text, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {
		// The characters are copied into a string, so the caller may reuse its buffer afterwards;
		// text must not be null. Position and colour are not recorded.
		texts.push_back(text);
	}

	// Filled by the test under handles of its choosing. The inherited AddEntityDef and
	// UpdateEntityDef do not touch it.
	std::map<int, renderEntity_t> entities;
	// Keyed by entity handle and used by ModelTrace alone; Trace and FastWorldTrace keep the
	// inherited miss.
	std::map<int, renderTraceResult_t> hits;
	// The handles in the order of the calls, growing until the test clears them.
	std::vector<int> modelTraces;
	std::vector<debugLine_t> lines;
	std::vector<debugLine_t> arrows;
	std::vector<debugLine_t> bounds;
	std::vector<std::string> texts;
};

// A world of one area that holds everything and sees itself: every entity
// stands in every view, as in a level without walls between its parts.
class axOneAreaRenderWorld : public axNullRenderWorld {
public:
	int NumAreas() const override { return 1; }
	// The only index below NumAreas, and the same one BoundsInAreas reports, so a point and a box
	// around it always agree on their area.
	int PointInArea(const axVec3 &) const override { return 0; }
	int BoundsInAreas(const axBounds &, int *areas, int maxAreas) const override {
		// Without room for one index nothing is written and the count is 0, so the returned count
		// never exceeds what the caller's array holds.
		if (maxAreas < 1) {
			return 0;
		}
		areas[0] = 0;
		return 1;
	}
};

#endif
