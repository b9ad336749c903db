#ifndef VORN3_TESTS_SUPPORT_NULLRENDERWORLD_H
#define VORN3_TESTS_SUPPORT_NULLRENDERWORLD_H

#include "renderer/RenderWorld.h"

// A render world without level or definitions that draws nothing; tests
// derive from it to answer or record the operations they look at.
class axNullRenderWorld : public axRenderWorld {
public:
	bool InitFromMap(const char *) override { return true; }
	int AddEntityDef(const renderEntity_t *) override { return 0; }
	void UpdateEntityDef(int, const renderEntity_t *) override {}
	void FreeEntityDef(int) override {}
	const renderEntity_t *GetRenderEntity(int) const override { return nullptr; }
	int AddLightDef(const renderLight_t *) override { return 0; }
	void UpdateLightDef(int, const renderLight_t *) override {}
	void FreeLightDef(int) override {}
	const renderLight_t *GetRenderLight(int) const override { return nullptr; }
	bool CheckAreaForFlaggedEntity(int) const override { return false; }
	int NumPortals() const override { return 0; }
	int FindPortal(const axBounds &) const override { return 0; }
	void SetPortalState(int, int) override {}
	int GetPortalState(int) override { return 0; }
	bool AreasAreConnected(int, int, portalConnection_t) override { return false; }
	int NumAreas() const override { return 0; }
	int PointInArea(const axVec3 &) const override { return -1; }
	int BoundsInAreas(const axBounds &, int *, int) const override { return 0; }
	int NumPortalsInArea(int) override { return 0; }
	exitPortal_t GetPortal(int, int) override { return exitPortal_t{}; }
	void RegenerateWorld() override {}
	void GenerateAllInteractions() override {}
	void RenderScene(const renderView_t *) override {}
	void SetRenderView(const renderView_t *) override {}
	void StartWritingDemo(axDemoFile *) override {}
	void StopWritingDemo() override {}
	void DebugLine(const axVec4 &, const axVec3 &, const axVec3 &, int, bool) override {}
	void DebugArrow(const axVec4 &, const axVec3 &, const axVec3 &, int, int) override {}
	void DebugCircle(const axVec4 &, const axVec3 &, const axVec3 &, float, int, int, bool) override {}
	void DebugBounds(const axVec4 &, const axBounds &, const axVec3 &, int) override {}
	void DebugText(const char *, const axVec3 &, float, const axVec4 &, const axMat3 &, int, int, bool) override {}
};

#endif
