// The render world's one implementation: areas, portals and definitions.
#ifndef VORN3_RENDERER_WORLD_RENDERWORLDLOCAL_H
#define VORN3_RENDERER_WORLD_RENDERWORLDLOCAL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "renderer/RenderWorld.h"
#include "renderer/frontend/ScreenRect.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/trisurf/FixedAlloc.h"
#include "renderer/world/AreaRecords.h"

class axDemoFile;
class axFrustum;
class axMaterial;
class axLexer;
class axRenderEntityLocal;
class axRenderLightLocal;
struct flowStack_t;
struct viewDef_t;

// A render world: the areas, portals and area tree of one "proc" level
// (WorldLoad.cpp, LevelFile.cpp), its entity and light definitions
// (RenderWorld.cpp), the area queries (AreaQueries.cpp) and
// references (AreaReferences.cpp) and the portal connections
// (PortalConnections.cpp) and the flow through them (PortalFlow.cpp).
class axRenderWorldLocal : public axRenderWorld {
public:
	axRenderWorldLocal();
	~axRenderWorldLocal() override;
	axRenderWorldLocal(const axRenderWorldLocal &) = delete;
	axRenderWorldLocal &operator=(const axRenderWorldLocal &) = delete;

	bool InitFromMap(const char *name) override;
	int AddEntityDef(const renderEntity_t *re) override;
	void UpdateEntityDef(int entityHandle, const renderEntity_t *re) override;
	void FreeEntityDef(int entityHandle) override;
	const renderEntity_t *GetRenderEntity(int entityHandle) const override;
	int AddLightDef(const renderLight_t *rlight) override;
	void UpdateLightDef(int lightHandle, const renderLight_t *rlight) override;
	void FreeLightDef(int lightHandle) override;
	const renderLight_t *GetRenderLight(int lightHandle) const override;
	bool CheckAreaForFlaggedEntity(int areaNum) const override;

	// Decals and overlays (RenderWorldDecals.cpp).
	void ProjectDecalOntoWorld(const axFixedWinding &winding, const axVec3 &projectionOrigin, bool parallel,
		float fadeDepth, const axMaterial *material, int startTime) override;
	void ProjectDecal(int entityHandle, const axFixedWinding &winding, const axVec3 &projectionOrigin, bool parallel,
		float fadeDepth, const axMaterial *material, int startTime) override;
	void ProjectOverlay(int entityHandle, const axPlane localTextureAxis[2], const axMaterial *material) override;
	void RemoveDecals(int entityHandle) override;

	int NumPortals() const override { return numInterAreaPortals; }
	int FindPortal(const axBounds &bounds) const override;
	void SetPortalState(int portal, int blockingBits) override;
	int GetPortalState(int portal) override;
	bool AreasAreConnected(int areaNum1, int areaNum2, portalConnection_t connection) override;

	int NumAreas() const override { return numPortalAreas; }
	int PointInArea(const axVec3 &point) const override;
	int BoundsInAreas(const axBounds &bounds, int *areas, int maxAreas) const override;
	int NumPortalsInArea(int areaNum) override;
	areaExitPortal_t GetPortal(int areaNum, int portalNum) override;
	// Traces against the drawn geometry (RenderWorldTrace.cpp).
	guiHit_t GuiTrace(int entityHandle, const axVec3 &start, const axVec3 &end) const override;
	bool ModelTrace(renderTraceResult_t &trace, int entityHandle, const axVec3 &start, const axVec3 &end,
		float radius) override;
	bool Trace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end, float radius, bool skipDynamic,
		bool skipPlayer) override;
	bool FastWorldTrace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end) const override;
	void RegenerateWorld() override;
	void GenerateAllInteractions() override;
	// The caller's camera as one view of the world (scene/RenderScene.cpp).
	void RenderScene(const renderView_t *renderView) override;
	// Stores the view as the primary one without rendering it.
	void SetRenderView(const renderView_t *renderView) override;
	// The map, the closed portals, and every definition again when next
	// seen (scene/RenderDemoWrite.cpp).
	void StartWritingDemo(axDemoFile *demo) override;
	void StopWritingDemo() override;
	// scene/RenderDemoRead.cpp.
	bool ProcessDemoCommand(axDemoFile *readDemo, renderView_t *demoRenderView, int *demoTimeOffset) override;

	// Render records into the session's demo; each does nothing unless this
	// is the session's world. Their callers check that a demo is recorded.
	void WriteLoadMapRecord();
	void WritePortalStateRecord(int portal, int blockingBits);
	void WriteViewRecord(const renderView_t *view);
	void WriteEntityDefRecord(int handle, const renderEntity_t *ent);
	void WriteFreeEntityRecord(int handle);
	void WriteLightDefRecord(int handle, const renderLight_t *light);
	void WriteFreeLightRecord(int handle);
	// The update records of the view's definitions not written since they
	// last changed.
	void WriteVisibleDefRecords(const viewDef_t *view);

	// Debug drawing (RenderWorldDebug.cpp).
	void DebugClearLines(int time) override;
	void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime, bool depthTest) override;
	void DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int size, int lifetime) override;
	void DebugWinding(const axVec4 &color, const axWinding &w, const axVec3 &origin, const axMat3 &axis, int lifetime,
		bool depthTest) override;
	void DebugCircle(const axVec4 &color, const axVec3 &origin, const axVec3 &dir, float radius, int numSteps,
		int lifetime, bool depthTest) override;
	void DebugSphere(const axVec4 &color, const axSphere &sphere, int lifetime, bool depthTest) override;
	void DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int lifetime) override;
	void DebugBox(const axVec4 &color, const axBox &box, int lifetime) override;
	void DebugFrustum(const axVec4 &color, const axFrustum &frustum, bool showFromOrigin, int lifetime) override;
	void DebugCone(const axVec4 &color, const axVec3 &apex, const axVec3 &dir, float radius1, float radius2,
		int lifetime) override;
	void DebugArrowSet(const axVec3 &origin, const axMat3 &axis) override;
	void DebugClearPolygons(int time) override;
	void DebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest) override;
	void DebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color, const axMat3 &viewAxis,
		int align, int lifetime, bool depthTest) override;
	void DebugScreenRect(const axVec4 &color, const axScreenRect &rect, const viewDef_t *viewDef) override;

	// Frees the level data and every definition; an Error when references
	// are still linked into an area, after everything was freed.
	void FreeWorld();
	// The empty world: one area, one node holding every point.
	void ClearWorld();
	// Frees the interaction table and every definition.
	void FreeDefs();
	// Fills commonChildrenArea below the node; its value.
	int CommonChildrenArea_r(areaNode_t *node);
	// The static entity of every area, linked into that area only.
	void AddWorldModelEntities();

	// Stamps every area reachable from the area for one connection kind.
	void FloodConnectedAreas(area_t *area, int portalAttributeIndex);
	// Every area and kind flooded anew, the portals opened.
	void ResetConnections();

	// Collects the current view's entities and lights, flowing from the
	// view's area through open portals, and the areas' screen rectangles.
	void FindVisibleDefs();
	// Outlines in GL the portals of the areas the current view reached
	// (ShowPortals.cpp, with GL only).
	void ShowPortals();
	// Whether the portal lies beyond the fog light that owns it.
	bool PortalBeyondFog(const areaPortal_t *p) const;
	bool CullLightByFlowPlanes(const axRenderLightLocal *light, const flowStack_t *level) const;

	// Adds to the list every area the frustum reaches through portals from
	// the areas listed; the grown list. Its entries come from areaNumberPool.
	areaListEntry_t *CollectFrustumAreas(const axFrustum &frustum, areaListEntry_t *list);

	// Finds or makes the interactions of the light with every entity in
	// its areas; the current view's, when one is current.
	void GatherLightInteractions(axRenderLightLocal *light);
	// Unlinks and frees every entity's interactions.
	void FreeInteractions();

	// Links a light into every area its volume reaches through portals,
	// open or closed.
	void FlowLightIntoAreas(axRenderLightLocal *light);

	void AddEntityRefToArea(axRenderEntityLocal *def, area_t *area);
	// Takes every reference of an owner's chain out of its area and back to
	// the pool.
	void UnlinkRefs(areaRef_t *&chain);
	void AddLightRefToArea(axRenderLightLocal *light, area_t *area);
	// Links the definition into every area the volume of the points
	// reaches; the caller has advanced the render system's view number.
	void LinkVolumeToAreas(axRenderEntityLocal *def, axRenderLightLocal *light, int numPoints, const axVec3 *points);

	axStr mapName;
	int32_t mapTimestamp = -1;

	areaNode_t *nodes = nullptr;
	int32_t numAreaNodes = 0;
	area_t *areas = nullptr;
	int32_t numPortalAreas = 0;
	int32_t connectionCounter = 0;
	axScreenRect *areaScreenRects = nullptr;
	interAreaPortal_t *portalPairs = nullptr;
	int32_t numInterAreaPortals = 0;

	axList<axRenderModel *> worldModels;
	axList<axRenderEntityLocal *> entityDefs;
	axList<axRenderLightLocal *> lightDefs;

	axFixedAlloc<areaRef_t, 1024> areaReferencePool;
	axFixedAlloc<axInteraction, 256> interactionPool;
	axFixedAlloc<areaListEntry_t, 1024> areaNumberPool;
	// Light index x interactionTableWidth + entity index; null when absent.
	axInteraction **interactionTable = nullptr;
	int32_t interactionTableWidth = 0;
	int32_t interactionTableHeight = 0;
	bool generateAllInteractionsCalled = false;
	// The area r_singleArea last reported entering.
	int32_t lastPrintedArea = 0;

private:
	void CollectFrustumAreas_r(const axFrustum &frustum, int areaNum, const axBounds &bounds,
		areaListEntry_t *&list);
	void FloodViewArea_r(const axVec3 &origin, int areaNum, const flowStack_t *level);
	void AddAreaDefs(int areaNum, const flowStack_t *level);
	void AddAreaEntities(int areaNum, const flowStack_t *level);
	void AddAreaLights(int areaNum, const flowStack_t *level);
	void FloodLightArea_r(axRenderLightLocal *light, int areaNum, const flowStack_t *level,
		const flowStack_t *root);
	// The session's demo being written, when this is the session's world.
	axDemoFile *DemoForWriting() const;
	// FreeWorld's work; the reference kind still linked into an area, or null.
	const char *FreeWorldData();
	void LinkVolumeToAreas_r(axRenderEntityLocal *def, axRenderLightLocal *light, const axVec3 &centre, float radius,
		int numPoints, const axVec3 *points, int nodeNum);
	// The whole load; Errors leave the world half loaded.
	bool LoadProcFile(const char *name, const axStr &fileName, int32_t timestamp, int fileLength);
	// Checks the tree against the areas read: an Error naming the file.
	void CheckNodes(const axStr &fileName) const;
};

// The block readers of the "proc" file, each called after its keyword.
// Every count and index is checked against the file; a bad one is a lexer
// error. fileLength bounds the counts.
axRenderModel *R_ParseModel(axRenderWorldLocal *world, axLexer *src, int fileLength);
axRenderModel *R_ParseShadowModel(axRenderWorldLocal *world, axLexer *src, int fileLength);
void R_ParseInterAreaPortals(axRenderWorldLocal *world, axLexer *src, int fileLength);
void R_ParseNodes(axRenderWorldLocal *world, axLexer *src, int fileLength);

// r_showUpdates: names a volume wider than 1024 units in x or y as it is
// linked ("entityRef" or "lightRef").
void R_ShowBigReference(const char *kind, const axBounds &bounds);

#endif
