// Lighting and effect work in a running level: test lights along the view or
// at the eye, the newest or every light removed (from the level source too
// when asked), a test effect before the player or on one of his joints, and
// a walk through every GUI surface of the level.
#include "game/framework/LightCommands.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/Light.h"
#include "game/entities/player/Player.h"
#include "game/physics/Physics.h"
#include "lib/core/Dict.h"
#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Plane.h"
#include "lib/simd/Simd.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "renderer/RenderParms.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Console tools that place and remove lights, start test effects and step through GUI surfaces in
// the running level. The two light commands take the view from TestLightView, fill a dictionary
// and leave the spawning to SpawnTestLight, while popLight and clearLights both delete through
// RemoveLight. The test effect is held in gameLocal.testFx, so each testFx call replaces the one
// before. Cmd_NextGUI_f keeps its position in static variables between calls and uses
// FindGuiSurfaces to pick the next surface to show.
constexpr int MAX_TEST_NAMES = 4096;
// Matches the three keys, gui, gui2 and gui3, that the walk looks for on an entity.
constexpr int MAX_GUI_SURFACES = 3;

// The pattern filled with the first number no entity's name has; the last
// number when all are taken.
axStr FreeEntityName(const char *pattern) {
	// The pattern is used as a format and must hold one %d. With spawned_light_0 in use, the
	// result is spawned_light_1.
	axStr name;
	for (int n = 0; n < MAX_TEST_NAMES; n++) {
		axStr::Format(name, pattern, n);
		if (!gameLocal.FindEntity(name.Text())) {
			return name;
		}
	}
	return name;
}

// Arguments 2 and 3, 4 and 5 and so on as keys and values.
void SetKeyValuePairs(const axCmdArgs &args, axDict &dict) {
	// A key without a value is ignored: with "testLight tex key" Argc is 3, and 2 < 2 ends the
	// loop at once.
	for (int i = 2; i < args.Argc() - 1; i += 2) {
		dict.Set(args.Argv(i), args.Argv(i + 1));
	}
}

// The order of the writes matters: the user's pairs come after the caller's values and the
// classname and may replace them, but the name is set last so that it stays the generated one.
void SpawnTestLight(axDict &dict, const axCmdArgs &args, const char *pattern, const char *message) {
	dict.Set("classname", "light");
	SetKeyValuePairs(args, dict);
	dict.Set("name", FreeEntityName(pattern).Text());
	gameLocal.SpawnEntityDef(dict);
	gameLocal.Printf("%s", message);
}

// The local player's view a test light is placed by, when cheats allow.
const renderView_t *TestLightView() {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk(false)) {
		return nullptr;
	}
	return player->GetRenderView();
}

// The level source's entity of the light, taken out when asked, then the
// light itself.
void RemoveLight(axLight *light, axMapFile *mapFile, bool fromMap) {
	// The name is read from the light, so the lookup has to come before the delete. Without a
	// level map, or without an entity of that name, only the light itself goes.
	axMapEntity *mapEnt = mapFile ? mapFile->FindEntity(light->GetName()) : nullptr;
	if (fromMap && mapEnt) {
		mapFile->RemoveEntity(mapEnt);
	}
	delete light;
}

}

void Cmd_TestLight_f(const axCmdArgs &args) {
	const renderView_t *view = TestLightView();
	if (!view) {
		return;
	}
	// Half the view's width at distance 1. For a fovX of 90 the product is about 0.785 and its
	// tangent 1, so right and up come out as long as the target vector.
	const float f = std::tan(view->fovX * 0.5f * 0.017453292f);
	axDict dict;
	// The vectors below are already in world directions, so the light must not turn them again.
	dict.Set("rotation", axMat3::identity.ToString(2));
	dict.Set("origin", view->viewOrigin.ToString(2));
	dict.Set("light_target", view->viewAxis[0].ToString(2));
	// viewAxis[1] points left, hence the minus. Up uses the same f, which makes the light's
	// cross-section square whatever the shape of the screen.
	dict.Set("light_right", (view->viewAxis[1] * -f).ToString(2));
	dict.Set("light_up", (view->viewAxis[2] * f).ToString(2));
	dict.Set("light_start", (view->viewAxis[0] * 16.0f).ToString(2));
	dict.Set("light_end", (view->viewAxis[0] * 1000.0f).ToString(2));
	// The first argument is the texture and pairs start at the second, so pairs can only be given
	// after a texture.
	if (args.Argc() >= 2) {
		axStr texture = args.Argv(1);
		texture.DefaultFileExtension(".tga");
		dict.Set("texture", texture.Text());
	}
	SpawnTestLight(dict, args, "spawned_light_%d", "Created new light\n");
}

void Cmd_TestPointLight_f(const axCmdArgs &args) {
	const renderView_t *view = TestLightView();
	if (!view) {
		return;
	}
	axDict dict;
	dict.Set("origin", view->viewOrigin.ToString(2));
	dict.Set("light", args.Argc() >= 2 ? args.Argv(1) : "300");
	SpawnTestLight(dict, args, "light_%d", "Created new point light\n");
}

void Cmd_PopLight_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!gameLocal.CheatsOk()) {
		return;
	}
	axLight *newest = nullptr;
	// Starts below zero so that a light with spawn id 0 still counts.
	int newestId = -1;
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (!ent->IsType(axLight::Type)) {
			continue;
		}
		// Entity numbers are slots and can be reused, so age is judged by spawn id: of lights with
		// ids 12, 40 and 31, the one with 40 goes.
		const int id = gameLocal.spawnIds[ent->entityNumber];
		if (id > newestId) {
			newestId = id;
			newest = static_cast<axLight *>(ent);
		}
	}
	if (!newest) {
		gameLocal.Printf("No lights to clear.\n");
		return;
	}
	// Printed before the removal, which deletes the light.
	gameLocal.Printf("Removing light %i\n", newest->GetLightDefHandle());
	RemoveLight(newest, mapFile, args.Argc() > 1);
}

void Cmd_ClearLights_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	gameLocal.Printf("Clearing all lights.\n");
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent;) {
		// Fetched first, because RemoveLight may delete ent along with its list node.
		axEntity *next = ent->spawnedListNode.Next();
		if (ent->IsType(axLight::Type)) {
			RemoveLight(static_cast<axLight *>(ent), mapFile, args.Argc() > 1);
		}
		ent = next;
	}
}

void Cmd_TestFx_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk()) {
		return;
	}
	// The pointer is cleared because the return below, taken when no effect is named, would
	// otherwise leave it dangling.
	if (gameLocal.testFx) {
		delete gameLocal.testFx;
		gameLocal.testFx = nullptr;
	}
	if (args.Argc() < 2) {
		return;
	}
	const axVec3 origin = player->GetPhysics()->GetOrigin() + player->GetViewAngles().ToForward() * 100.0f;
	axDict dict;
	dict.Set("origin", origin.ToString(2));
	dict.Set("test", "1");
	dict.Set("fx", args.Argv(1));
	gameLocal.testFx = static_cast<axEntityFx *>(gameLocal.SpawnEntityType(axEntityFx::Type, &dict));
}

void Cmd_TestBoneFx_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk()) {
		return;
	}
	if (args.Argc() < 3 || args.Argc() > 4) {
		gameLocal.Printf("usage: testBoneFx <fxName> <boneName>\n");
		return;
	}
	StartFxOnBone(player, args.Argv(1), args.Argv(2));
}

// An absent animator gives joint -1, and the joint is tested before the transform is asked for. An
// unknown bone and a failed transform end in the same message.
void StartFxOnBone(axPlayer *player, const char *fx, const char *bone) {
	axAnimator *animator = player->GetAnimator();
	const int joint = animator ? animator->GetJointHandle(bone) : -1;
	axVec3 offset;
	axMat3 axis;
	if (joint < 0 || !player->GetJointWorldTransform(joint, gameLocal.time, offset, axis)) {
		gameLocal.Printf("Cannot find bone %s\n", bone);
		return;
	}
	axEntityFx::StartFx(fx, &offset, &axis, player, true);
}

// The array must have room for maximum entries; those not filled are null. With five GUI surfaces
// and a maximum of 3, the first three in model order are returned.
bool FindGuiSurfaces(axEntity *ent, const modelSurface_t **surfaces, int maximum, int &count) {
	for (int i = 0; i < maximum; i++) {
		surfaces[i] = nullptr;
	}
	count = 0;
	const renderEntity_t *renderEntity = ent->GetRenderEntity();
	const axRenderModel *model = renderEntity ? renderEntity->hModel : nullptr;
	if (!model) {
		return false;
	}
	for (int i = 0; i < model->NumSurfaces() && count < maximum; i++) {
		const modelSurface_t *surface = model->Surface(i);
		if (surface && surface->material && surface->material->GetEntityGui() >= 1) {
			surfaces[count++] = surface;
		}
	}
	return count > 0;
}

void Cmd_NextGUI_f(const axCmdArgs &args) {
	// Where the walk stands, for the program run.
	static axEntityPtr<axEntity> lastGuiEntity;
	// Index of the surface to show next on lastGuiEntity. With two surfaces, the calls show 0 and
	// 1; on the third, 2 < 2 fails and the walk moves to the next entity.
	static int nextSurface = 0;

	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk()) {
		return;
	}
	if (args.Argc() != 1) {
		gameLocal.Printf("usage: nextgui\n");
		return;
	}
	const modelSurface_t *surfaces[MAX_GUI_SURFACES];
	int count = 0;
	axEntity *ent = lastGuiEntity.GetEntity();
	bool again = false;
	if (ent) {
		again = FindGuiSurfaces(ent, surfaces, MAX_GUI_SURFACES, count) && nextSurface < count;
		if (!again) {
			ent = ent->spawnedListNode.Next();
		}
	} else {
		ent = gameLocal.spawnedEntities.Next();
	}
	if (!again) {
		for (; ent; ent = ent->spawnedListNode.Next()) {
			if (ent->spawnArgs.GetString("gui")[0] || ent->spawnArgs.GetString("gui2")[0] ||
				ent->spawnArgs.GetString("gui3")[0]) {
				break;
			}
		}
		if (!ent) {
			lastGuiEntity = nullptr;
			nextSurface = 0;
			gameLocal.Printf("No more gui entities. Starting over...\n");
			return;
		}
		nextSurface = 0;
		// Stored before the surfaces are checked, so that an entity without any is passed over on
		// the next call instead of being found again.
		lastGuiEntity = ent;
	}
	if (!FindGuiSurfaces(ent, surfaces, MAX_GUI_SURFACES, count)) {
		gameLocal.Printf("Entity \"%s\" has gui properties but no gui surfaces.\n", ent->GetName());
		gameLocal.Printf("Entity \"%s\" has gui properties but no gui surfaces!\n", ent->GetName());
		return;
	}
	gameLocal.Printf("Teleporting to gui entity \"%s\", gui #%d.\n", ent->GetName(), nextSurface);
	// Advanced before the geometry test, so a surface without geometry does not hold up the walk.
	const modelSurface_t *surface = surfaces[nextSurface++];
	const srfTriangles_t *geometry = surface->geometry;
	if (!geometry || geometry->numIndexes < 3) {
		gameLocal.Printf("Entity \"%s\" has gui surface %d without geometry!\n", ent->GetName(), surface->surfaceNum);
		return;
	}
	axPlane plane;
	// Three indexes make one triangle and so one plane, which is all that &plane has room for. Its
	// normal stands for the whole surface.
	SIMDProcessor->DeriveTriPlanes(&plane, geometry->verts, geometry->numVerts, geometry->indexes, 3);
	const renderEntity_t *renderEntity = ent->GetRenderEntity();
	// Geometry is in model space: the centre is rotated and moved into the world, the normal only
	// rotated.
	const axVec3 center = renderEntity->origin + geometry->bounds.GetCenter() * renderEntity->axis;
	const axVec3 normal = plane.Normal() * renderEntity->axis;
	axVec3 origin = center + normal * 32.0f;
	// Lowers the player so that his eyes, not his feet, are level with the point 32 units out from
	// the surface.
	origin.z -= player->GetEyeHeight();
	const axAngles angles = (-normal).ToAngles();
	// The spot may lie inside solid geometry. Noclip is not switched off again here.
	player->noclip = true;
	player->Teleport(origin, angles, nullptr);
}
