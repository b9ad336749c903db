// The entity, light and view records callers hand the render worlds.
#ifndef VORN3_RENDERER_RENDERPARMS_H
#define VORN3_RENDERER_RENDERPARMS_H

#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// What callers hand the render worlds by value. The render demo stream and
// the save-game writer write these field by field, so their order and
// widths stay as they are. Callers clear a record before filling it: the
// render world compares a whole record with its stored copy byte for byte.

class axDeclSkin;
class axJointMat;
class axMaterial;
class axRenderModel;
class axSoundEmitter;
class axUserInterface;
struct renderEntity_t;
struct renderView_t;

const int MAX_GLOBAL_SHADER_PARMS = 12;
const int MAX_ENTITY_SHADER_PARMS = 12;
// The shader parameters whose use is fixed: colour, the time the material's
// time runs from (as minus seconds), a random diversity and a mode.
enum {
	SHADERPARM_RED = 0,
	SHADERPARM_GREEN = 1,
	SHADERPARM_BLUE = 2,
	SHADERPARM_ALPHA = 3,
	SHADERPARM_TIMEOFFSET = 4,
	SHADERPARM_DIVERSITY = 5,
	SHADERPARM_MODE = 7,
};
// Surfaces whose material asks for entity GUI 1, 2 or 3 show these.
const int MAX_RENDERENTITY_GUI = 3;

// The game's update of an entity about to be used: it sets hModel in the
// definition's own copy (and may change other fields) and returns whether
// the dynamic model is to be rebuilt. The view is the one being rendered,
// or null.
typedef bool (*deferredEntityCallback_t)(renderEntity_t *entity, const renderView_t *view);

// One model instance placed in a render world.
struct renderEntity_t {
	// Null only with a callback, which supplies the model when needed.
	axRenderModel *hModel;
	// The owner's entity number, naming the entity in messages and traces.
	int entityNum;
	// The owner's body within the entity; stored, never interpreted.
	int bodyId;
	// In the entity's own space. With a callback they are the reference
	// bounds at every full update; without one the model's are used.
	axBounds bounds;
	deferredEntityCallback_t callback;
	// The callback owner's; never saved nor written to demos.
	void *callbackArgument;
	// Non-zero: no surfaces in the view of that number.
	int suppressSurfaceInView;
	// Non-zero: no shadow in the view of that number.
	int suppressShadowInView;
	// Non-zero: no shadow from the light of that number.
	int suppressShadowForLight;
	// Non-zero: surfaces only in the view of that number.
	int allowSurfaceInView;
	axVec3 origin;
	axMat3 axis;
	// Replaces the material of every drawn surface.
	const axMaterial *overrideMaterial;
	// Its first stage gives the colour (shader parameters 0 to 2) the
	// entity's materials are evaluated with.
	const axMaterial *referenceMaterial;
	// Remaps materials by name when no override material is set.
	const axDeclSkin *overrideSkin;
	axSoundEmitter *soundEmitter;
	// Read by the entity's material expressions; the particle deform takes
	// 4 as a time offset, 5 as diversity and 8 as a stop time.
	float shaderParms[MAX_ENTITY_SHADER_PARMS];
	axUserInterface *gui[MAX_RENDERENTITY_GUI];
	// The camera of surfaces showing a remote view; never saved.
	renderView_t *remoteView;
	int numJoints;
	// The skeletal pose, numJoints matrices on a 16-byte boundary.
	axJointMat *joints;
	// Depth-range factor of the entity's drawing, 0 for none.
	float depthHackAmount;
	// The entity's own shadow does not fall on itself.
	bool noSelfShadow;
	bool noShadow;
	// No new light interactions once the world's are all generated.
	bool noDynamicInteractions;
	// A first-person view model, drawn with the view-model depth range.
	bool viewModelDepthHack;
	// Non-zero: every update rebuilds the derived data.
	int forceUpdate;
	// Non-zero: materials are evaluated at that time group's game time.
	int timeScaleGroup;
	// 0 in every view, 1 not in x-ray subviews, 2 only in them.
	int xrayMode;
};

// One light placed in a render world.
struct renderLight_t {
	axMat3 axis;
	axVec3 origin;
	// Non-zero: not used in the view of that number.
	int suppressLightInView;
	// Non-zero: used only in the view of that number.
	int allowLightInView;
	bool noShadows;
	bool noSpecular;
	// A point light (lightRadius, lightCenter), else a projected one
	// (target, right, up, start, end).
	bool pointLight;
	// Shadows cast in parallel rather than from a point.
	bool parallel;
	// Half-extents of a point light's box.
	axVec3 lightRadius;
	// Where shadows fall from, relative to the origin.
	axVec3 lightCenter;
	axVec3 target;
	axVec3 right;
	axVec3 up;
	// The projected light's falloff range.
	axVec3 start;
	axVec3 end;
	// Precomputed shadows of a light that never moves; never saved, and
	// cleared once the light has moved.
	axRenderModel *prelightModel;
	// Compared with an entity's suppressShadowForLight.
	int lightNumber;
	// Null: derivation chooses a default light material.
	const axMaterial *shader;
	float shaderParms[MAX_ENTITY_SHADER_PARMS];
	axSoundEmitter *soundEmitter;
};

// One camera to render.
struct renderView_t {
	// Compared with the entity and light view filters; 0 matches none.
	int viewId;
	// The view rectangle on the 640 x 480 virtual screen; a width or
	// height not above 0 draws nothing.
	int x, y, width, height;
	// Full fields of view in degrees, both above 0.
	float fovX, fovY;
	axVec3 viewOrigin;
	// Forward, left, up; a left-handed axis makes a mirror view.
	axMat3 viewAxis;
	// The near plane at a quarter of r_znear.
	bool quarterNearPlane;
	// Handed on to entity callbacks; set while a screenshot is taken.
	bool forceUpdate;
	// Milliseconds; materials are evaluated at time x 0.001 seconds.
	int time;
	float shaderParms[MAX_GLOBAL_SHADER_PARMS];
	// Every drawn surface of the view is drawn with it; never saved.
	const axMaterial *viewMaterial;
};

#endif
