#ifndef VORN3_RENDERER_RENDERWORLD_H
#define VORN3_RENDERER_RENDERWORLD_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axBounds;
class axDeclSkin;
class axJointMat;
class axMaterial;
class axWinding;
class axRenderModel;
class axSoundEmitter;
class axWinding;

const int MAX_GLOBAL_SHADER_PARMS = 12;
const int MAX_ENTITY_SHADER_PARMS = 12;

// An entity of a render world as its owner describes it.
struct renderEntity_t {
	axRenderModel *hModel;
	// The entity's bounds in its own space.
	axBounds bounds;
	// When non-zero the surfaces are not drawn in the view of that number.
	int suppressSurfaceInView;
	axVec3 origin;
	axMat3 axis;
	// Replaces every surface's material; else the skin remaps them.
	const axMaterial *overrideMaterial;
	const axDeclSkin *overrideSkin;
	// Parameters 0 to 3 are the entity's colour; 7 scales skinned meshes.
	float shaderParms[MAX_ENTITY_SHADER_PARMS];
	// The skeletal pose in the entity's space, 16-byte aligned, in the
	// model's joint order.
	int numJoints;
	axJointMat *joints;
};

// A view of a render world: where it is drawn on the screen and from where.
struct renderView_t {
	// Numbers the view for its subviews' and mirrors' bookkeeping.
	int viewID;
	// The rectangle on the 640x480 virtual screen.
	int x, y, width, height;
	float fov_x, fov_y;
	axVec3 vieworg;
	axMat3 viewaxis;
	// Pulls the near plane in for views close to walls.
	bool cramZNear;
	// Draws even when nothing in the view changed.
	bool forceUpdate;
	// Time in milliseconds for shader effects and animated materials.
	int time;
	float shaderParms[MAX_GLOBAL_SHADER_PARMS];
	const axMaterial *globalMaterial;
};

// A light as the game hands it to a render world.
struct renderLight_t {
	axMat3 axis;
	axVec3 origin;
	// The light is left out of the view with the first number, and drawn
	// only in the view with the second (0 for every view).
	int suppressLightInViewID;
	int allowLightInViewID;
	bool noShadows;
	bool noSpecular;
	bool pointLight;
	bool parallel;
	// A point light's extent and the centre its shadows fall from.
	axVec3 lightRadius;
	axVec3 lightCenter;
	// A projected light's frustum.
	axVec3 target;
	axVec3 right;
	axVec3 up;
	axVec3 start;
	axVec3 end;
	// Shadow geometry precomputed by the map compiler, or null.
	axRenderModel *prelightModel;
	int lightId;
	const axMaterial *shader;
	float shaderParms[MAX_ENTITY_SHADER_PARMS];
	axSoundEmitter *referenceSound;
};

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

	// Loads the level compiled into "<mapName>.proc"; false when it cannot.
	virtual bool InitFromMap(const char *mapName) = 0;
	// Makes every light's interactions with the level's entities at once.
	virtual void GenerateAllInteractions() = 0;
	virtual void RenderScene(const renderView_t *renderView) = 0;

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
