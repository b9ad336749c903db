// The render world interface: definitions, areas, portals and traces.
#ifndef VORN3_RENDERER_RENDERWORLD_H
#define VORN3_RENDERER_RENDERWORLD_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/RenderParms.h"

class axBounds;
class axBox;
class axDeclSkin;
class axDemoFile;
class axFixedWinding;
class axFrustum;
class axJointMat;
class axMaterial;
class axPlane;
class axRenderModel;
struct axScreenRect;
class axSoundEmitter;
class axSphere;
class axWinding;
struct viewDef_t;

// A portal leading out of an area: the two areas it joins, its polygon and
// what blocks it (PS_BLOCK_ bits).
struct areaExitPortal_t {
	int areas[2];
	const axWinding *w;
	int blockingBits;
	int portalHandle;
};

// What a trace against the drawn triangles hit.
struct renderTraceResult_t {
	// 1 when nothing was hit.
	float fraction;
	axVec3 point;
	axVec3 normal;
	const axMaterial *material;
	const renderEntity_t *entity;
	int jointNumber;
};

// Where a trace met an entity's GUI surface: x and y in the GUI's unit
// square, and which of the entity's GUIs (1 to 3). A miss is -1, -1 and 0.
struct guiHit_t {
	float x;
	float y;
	int guiId;
};

enum portalConnection_t {
	PS_BLOCK_NONE,
	PS_BLOCK_VIEW = 1,
	PS_BLOCK_LOCATION = 2,
	PS_BLOCK_AIR = 4,
	PS_BLOCK_ALL = (1 << 3) - 1,
};

// A world the renderer draws: areas joined by portals, with the entities and
// lights in it. The sound worlds ask it for areas and portals; the game
// reaches its debug drawing through the game's render world. Lifetimes are
// in milliseconds.
class axRenderWorld {
public:
	virtual ~axRenderWorld() = default;

	// Loads the map's "proc" file; an empty name gives the empty one-area
	// world. False when the file is missing or its header is wrong; a bad
	// file is an Error and leaves the empty world.
	virtual bool InitFromMap(const char *mapName) = 0;

	// Definitions are kept by handle, 0 to 10000: the add operations take
	// the lowest free handle, the update operations create a definition at
	// the handle they are given or change the one there. The world copies
	// the record. Free and get with a bad or empty handle print a message
	// and do nothing; updates with one are an Error.
	virtual int AddEntityDef(const renderEntity_t *re) = 0;
	virtual void UpdateEntityDef(int entityHandle, const renderEntity_t *re) = 0;
	virtual void FreeEntityDef(int entityHandle) = 0;
	// The definition's own copy, until it is freed.
	virtual const renderEntity_t *GetRenderEntity(int entityHandle) const = 0;
	virtual int AddLightDef(const renderLight_t *rlight) = 0;
	virtual void UpdateLightDef(int lightHandle, const renderLight_t *rlight) = 0;
	virtual void FreeLightDef(int lightHandle) = 0;
	virtual const renderLight_t *GetRenderLight(int lightHandle) const = 0;
	// Whether an entity in the area shows the portal sky.
	virtual bool CheckAreaForFlaggedEntity(int areaNum) const = 0;

	// Decals: a four-point polygon (x, y, z, s, t) projected from the
	// origin, or along its normal when parallel, onto the static entities
	// the projection reaches, fading over fadeDepth towards its far side.
	virtual void ProjectDecalOntoWorld(const axFixedWinding &winding, const axVec3 &projectionOrigin, bool parallel,
		float fadeDepth, const axMaterial *material, int startTime) = 0;
	virtual void ProjectDecal(int entityHandle, const axFixedWinding &winding, const axVec3 &projectionOrigin,
		bool parallel, float fadeDepth, const axMaterial *material, int startTime) = 0;
	// An overlay on an animated entity: the planes' distances give s and t.
	virtual void ProjectOverlay(int entityHandle, const axPlane localTextureAxis[2], const axMaterial *material) = 0;
	// Drops the entity's decals and overlay. The three are Errors for a
	// handle out of range.
	virtual void RemoveDecals(int entityHandle) = 0;

	// Portals are numbered from 1 in file order; 0 is no portal.
	virtual int NumPortals() const = 0;
	// The first portal whose polygon's bounds touch the bounds, else 0.
	virtual int FindPortal(const axBounds &bounds) const = 0;
	// PS_BLOCK_ bits; the connections they break are flooded again.
	virtual void SetPortalState(int portal, int blockingBits) = 0;
	virtual int GetPortalState(int portal) = 0;
	// Connected for one PS_BLOCK_ bit (1, 2 or 4); an area -1 never is.
	virtual bool AreasAreConnected(int areaNum1, int areaNum2, portalConnection_t connection) = 0;

	virtual int NumAreas() const = 0;
	// The area holding the point, -1 outside every area.
	virtual int PointInArea(const axVec3 &point) const = 0;
	// Up to maxAreas areas the bounds touch, in the order the tree reaches
	// them; the count.
	virtual int BoundsInAreas(const axBounds &bounds, int *areas, int maxAreas) const = 0;
	virtual int NumPortalsInArea(int areaNum) = 0;
	virtual areaExitPortal_t GetPortal(int areaNum, int portalNum) = 0;

	// Traces against what is drawn. Where the segment, widened by the
	// radius, meets the entity's GUI surfaces (the first in surface order
	// wins); its triangles; the triangles of every entity near it; the
	// solid space of the area tree. The bool answers are fraction < 1.
	virtual guiHit_t GuiTrace(int entityHandle, const axVec3 &start, const axVec3 &end) const = 0;
	virtual bool ModelTrace(renderTraceResult_t &trace, int entityHandle, const axVec3 &start, const axVec3 &end,
		float radius) = 0;
	virtual bool Trace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end, float radius,
		bool skipDynamic, bool skipPlayer) = 0;
	virtual bool FastWorldTrace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end) const = 0;

	// Frees and rebuilds the derived data of every world ("regenerateWorld").
	virtual void RegenerateWorld() = 0;

	// Makes every light's interactions with the level's entities at once,
	// after a map load.
	virtual void GenerateAllInteractions() = 0;
	// Renders the caller's view of the world.
	virtual void RenderScene(const renderView_t *renderView) = 0;
	// Makes the view the primary one without rendering it.
	virtual void SetRenderView(const renderView_t *renderView) = 0;
	// The session starts recording a render demo into the file, and stops.
	virtual void StartWritingDemo(axDemoFile *demo) = 0;
	virtual void StopWritingDemo() = 0;
	// Reads one render record of a played demo and applies it: a view goes
	// into the caller's record. True only at the end of a frame. The time
	// offset is the caller's; the world keeps it for its records.
	virtual bool ProcessDemoCommand(axDemoFile *readDemo, renderView_t *demoRenderView, int *demoTimeOffset) = 0;

	// Debug drawing over the world's views, until each lifetime (from the
	// last clear's time) has passed; 0 is one frame. Every shape is drawn
	// through DebugLine.
	virtual void DebugClearLines(int time) = 0;
	virtual void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime, bool depthTest) = 0;
	virtual void DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int size, int lifetime) = 0;
	virtual void DebugWinding(const axVec4 &color, const axWinding &w, const axVec3 &origin, const axMat3 &axis,
		int lifetime, bool depthTest) = 0;
	virtual void DebugCircle(const axVec4 &color, const axVec3 &origin, const axVec3 &dir, float radius, int numSteps,
		int lifetime, bool depthTest) = 0;
	virtual void DebugSphere(const axVec4 &color, const axSphere &sphere, int lifetime, bool depthTest) = 0;
	virtual void DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int lifetime) = 0;
	virtual void DebugBox(const axVec4 &color, const axBox &box, int lifetime) = 0;
	virtual void DebugFrustum(const axVec4 &color, const axFrustum &frustum, bool showFromOrigin, int lifetime) = 0;
	virtual void DebugCone(const axVec4 &color, const axVec3 &apex, const axVec3 &dir, float radius1, float radius2,
		int lifetime) = 0;
	// Six arrows along the axis rows: white, green, blue.
	virtual void DebugArrowSet(const axVec3 &origin, const axMat3 &axis) = 0;
	virtual void DebugClearPolygons(int time) = 0;
	virtual void DebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest) = 0;
	// Stroke text facing the view axis; align 0 left, 1 centred, 2 right.
	virtual void DebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color,
		const axMat3 &viewAxis, int align, int lifetime, bool depthTest) = 0;
	// The outline of a rectangle of the view's screen, just beyond its near plane.
	virtual void DebugScreenRect(const axVec4 &color, const axScreenRect &rect, const viewDef_t *viewDef) = 0;
};

#endif
