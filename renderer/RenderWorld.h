#ifndef VORN3_RENDERER_RENDERWORLD_H
#define VORN3_RENDERER_RENDERWORLD_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/RenderParms.h"

class axBounds;
class axDeclSkin;
class axJointMat;
class axMaterial;
class axWinding;
class axRenderModel;
class axSoundEmitter;
class axWinding;

// A portal leading out of an area: the two areas it joins, its polygon and
// what blocks it (PS_BLOCK_ bits).
struct exitPortal_t {
	int areas[2];
	const axWinding *w;
	int blockingBits;
	int portalHandle;
};

enum portalConnection_t {
	PS_BLOCK_NONE = 0,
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

	// The area holding the point, -1 outside every area.
	virtual int PointInArea(const axVec3 &point) const = 0;
	virtual int NumPortalsInArea(int areaNum) = 0;
	virtual exitPortal_t GetPortal(int areaNum, int portalNum) = 0;

	virtual void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime, bool depthTest) = 0;
	virtual void DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int size, int lifetime) = 0;
	virtual void DebugCircle(const axVec4 &color, const axVec3 &origin, const axVec3 &dir, float radius, int numSteps,
		int lifetime, bool depthTest) = 0;
	virtual void DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int lifetime) = 0;
	virtual void DebugText(const char *text, const axVec3 &origin, float scale, const axVec4 &color,
		const axMat3 &viewAxis, int align, int lifetime, bool depthTest) = 0;
	// Until the render world draws polygons, this draws nothing.
	virtual void DebugPolygon(const axVec4 &color, const axWinding &winding, int lifeTime, bool depthTest) {
		(void)color, (void)winding, (void)lifeTime, (void)depthTest;
	}
};

#endif
