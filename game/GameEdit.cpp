// Editor helpers that turn a map entity's keys into a render light, a
// render entity or a sound reference, checking every value they read.
#include "framework/services/GameEdit.h"

#include <cmath>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameServicesLocal.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/SoundRef.h"
#include "lib/core/Dict.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Angles.h"
#include "lib/simd/Simd.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {
// Fills render lights, render entities and sound references from the key and value pairs of a map
// entity. Each parser first resets its output to defaults, so nothing from an earlier use
// survives, and then reads keys in order of precedence, with the more specific key first. The
// parsers keep no state in this object; they look materials, skins, sounds and models up through
// the managers and report bad values through gameLocal.
axGameEdit gameEditLocal;
}

// Binds the service name to the one object above, so code that goes through the reference needs no
// access to the unnamed namespace.
axGameEdit &gameEditService = gameEditLocal;

namespace {

// Snaps a nearly axial row of a light's axis onto its axis.
void SnapAxial(axVec3 &row) {
	// Two exact zeros leave a single direction, so the third component becomes 1 or -1 by its
	// sign. An all-zero row also lands here and becomes (0, 0, -1).
	if (row.x == 0.0f && row.y == 0.0f) {
		row.z = row.z > 0.0f ? 1.0f : -1.0f;
	} else if (row.x == 0.0f && row.z == 0.0f) {
		row.y = row.y > 0.0f ? 1.0f : -1.0f;
	} else if (row.y == 0.0f && row.z == 0.0f) {
		row.x = row.x > 0.0f ? 1.0f : -1.0f;
	} else if (axMath::Fabs(row.x) == 1.0f) {
		// Here one component has already rounded to 1 while the others hold tiny remains. The row
		// (-0.00000004, 1, 0) fails the tests above, meets the one for y and becomes (0, 1, 0). A
		// slanted row such as (0.6, 0.8, 0) matches no case and stays as it is.
		row.y = row.z = 0.0f;
	} else if (axMath::Fabs(row.y) == 1.0f) {
		row.x = row.z = 0.0f;
	} else if (axMath::Fabs(row.z) == 1.0f) {
		row.x = row.y = 0.0f;
	}
}

}

void axGameEdit::ParseSpawnArgsToRenderLight(const axDict *args, renderLight_t *renderLight) {
	*renderLight = renderLight_t{};
	// "light_origin" wins over "origin", so a light can sit apart from its entity's own position.
	if (!args->GetVector("light_origin", "", renderLight->origin)) {
		args->GetVector("origin", "", renderLight->origin);
	}
	const bool gotTarget = args->GetVector("light_target", "", renderLight->target);
	const bool gotUp = args->GetVector("light_up", "", renderLight->up);
	const bool gotRight = args->GetVector("light_right", "", renderLight->right);
	args->GetVector("light_start", "0 0 0", renderLight->start);
	// Without its own end the projection ends at the target, which must therefore have been read
	// before this.
	if (!args->GetVector("light_end", "", renderLight->end)) {
		renderLight->end = renderLight->target;
	}
	// The three projection keys count only together. With target and up but no right, the second
	// comparison differs and the light is given up; its origin and the vectors read so far stay
	// filled.
	if (gotTarget != gotUp || gotTarget != gotRight) {
		const axVec3 &o = renderLight->origin;
		gameLocal.Printf("Light at (%f,%f,%f) has bad target info\n", o.x, o.y, o.z);
		return;
	}
	if (!gotTarget) {
		renderLight->pointLight = true;
		args->GetVector("light_center", "0 0 0", renderLight->lightCenter);
		// "light_radius" gives a radius for each axis. Without it the single number "light" serves
		// for all three, 300 when that is absent too.
		if (!args->GetVector("light_radius", "300 300 300", renderLight->lightRadius)) {
			const float radius = args->GetFloat("light", "300");
			renderLight->lightRadius.Set(radius, radius, radius);
		}
	}

	axMat3 axis;
	if (!args->GetMatrix("light_rotation", "1 0 0 0 1 0 0 0 1", axis) &&
		!args->GetMatrix("rotation", "1 0 0 0 1 0 0 0 1", axis)) {
		float yaw = args->GetFloat("angle", "0");
		// Brings the yaw into 0 to 360. For -90 the floor of -0.25 is -1, which gives 270; for 450
		// the floor of 1.25 is 1, which gives 90.
		if (yaw < 0.0f || yaw >= 360.0f) {
			yaw -= std::floor(yaw / 360.0f) * 360.0f;
		}
		axis = axAngles(0.0f, yaw, 0.0f).ToMat3();
	}
	// Applies to axes from a rotation key as well as from the yaw, since both can carry rounding
	// remains.
	for (int i = 0; i < 3; i++) {
		SnapAxial(axis[i]);
	}
	renderLight->axis = axis;

	axVec3 color;
	args->GetVector("_color", "1 1 1", color);
	for (int i = 0; i < 3; i++) {
		renderLight->shaderParms[i] = color[i];
	}
	renderLight->shaderParms[3] = args->GetFloat("shaderParm3", "1");
	// The parameter is an offset in seconds, while game time counts milliseconds: at time 2500 the
	// default becomes -2.5. A value given in the map is kept.
	if (!args->GetFloat("shaderParm4", "0", renderLight->shaderParms[4])) {
		// The light's effects start now.
		renderLight->shaderParms[4] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	}
	for (int i = 5; i < 8; i++) {
		renderLight->shaderParms[i] = args->GetFloat(axStr::FormatRotating("shaderParm%d", i), "0");
	}
	renderLight->noShadows = args->GetInt("noshadows", "0") != 0;
	renderLight->noSpecular = args->GetInt("nospecular", "0") != 0;
	renderLight->parallel = args->GetInt("parallel", "0") != 0;
	renderLight->shader = declManager->FindMaterial(args->GetString("texture", "lights/squarelight1"), false);
}

void axGameEdit::ParseSpawnArgsToRenderEntity(const axDict *args, renderEntity_t *renderEntity) {
	*renderEntity = renderEntity_t{};
	const char *model = args->GetString("model");
	const axDeclModelDef *modelDef = nullptr;
	if (model[0]) {
		// The name is tried as a model definition first. If there is none, or it has no model
		// handle, the same name is looked up as a plain model.
		modelDef = static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, model, false));
		if (modelDef) {
			renderEntity->hModel = modelDef->ModelHandle();
		}
		if (!renderEntity->hModel) {
			renderEntity->hModel = renderModelManager->FindModel(model);
		}
	}
	if (renderEntity->hModel) {
		// The model gets the record itself, in which nothing but hModel has been set so far.
		renderEntity->bounds = renderEntity->hModel->Bounds(renderEntity);
	} else {
		renderEntity->bounds.Zero();
	}

	const char *skin = args->GetString("skin");
	// A skin named by the entity replaces the one from the model definition; without either the
	// override stays at its default.
	if (skin[0]) {
		renderEntity->overrideSkin = declManager->FindSkin(skin);
	} else if (modelDef) {
		renderEntity->overrideSkin = modelDef->Skin();
	}
	const char *shader = args->GetString("shader");
	if (shader[0]) {
		renderEntity->overrideMaterial = declManager->FindMaterial(shader);
	}

	args->GetVector("origin", "0 0 0", renderEntity->origin);
	// A full rotation wins over the yaw "angle", and an angle of zero or none gives the identity
	// axis.
	if (!args->GetMatrix("rotation", "1 0 0 0 1 0 0 0 1", renderEntity->axis)) {
		const float angle = args->GetFloat("angle");
		if (angle != 0.0f) {
			renderEntity->axis = axAngles(0.0f, angle, 0.0f).ToMat3();
		} else {
			renderEntity->axis.Identity();
		}
	}

	axVec3 color;
	args->GetVector("_color", "1 1 1", color);
	renderEntity->shaderParms[0] = color[0];
	renderEntity->shaderParms[1] = color[1];
	renderEntity->shaderParms[2] = color[2];
	renderEntity->shaderParms[3] = args->GetFloat("shaderParm3", "1");
	// Starts at 4 because the colour fills 0 to 2 and "shaderParm3", with its default of 1, fills
	// the fourth place.
	for (int i = 4; i < MAX_ENTITY_SHADER_PARMS; i++) {
		renderEntity->shaderParms[i] = args->GetFloat(axStr::FormatRotating("shaderParm%d", i));
	}

	renderEntity->noDynamicInteractions = args->GetInt("noDynamicInteractions") != 0;
	renderEntity->noShadow = args->GetInt("noshadows") != 0;
	renderEntity->noSelfShadow = args->GetInt("noselfshadows") != 0;

	for (int i = 0; i < MAX_RENDERENTITY_GUI; i++) {
		// The first key carries no number and the next ones count from 2: index 0 reads "gui",
		// index 1 reads "gui2".
		const char *gui = args->GetString(i == 0 ? "gui" : axStr::FormatRotating("gui%d", i + 1));
		if (gui[0]) {
			axEntity::AddRenderGui(gui, &renderEntity->gui[i], args);
		}
	}
}

namespace {

// A sound value of a map or a definition that is no finite number is
// refused with a line naming the entity and the key; the key's default holds.
float FiniteSoundValue(const axDict *args, const char *key) {
	const float value = args->GetFloat(key);
	// Tested before the value reaches the sound parameters, because a NaN fails every ordered
	// comparison and would slip past later range checks.
	if (std::isfinite(value)) {
		return value;
	}
	gameLocal.Printf("entity '%s': \"%s\" \"%s\" is not a finite number, 0 used\n", args->GetString("name"), key,
		args->GetString(key));
	return 0.0f;
}

}

void axGameEdit::ParseSpawnArgsToRefSound(const axDict *args, axSoundRef *refSound) {
	*refSound = axSoundRef{};
	refSound->parms.minDistance = FiniteSoundValue(args, "s_mindistance");
	refSound->parms.maxDistance = FiniteSoundValue(args, "s_maxdistance");
	refSound->parms.volume = FiniteSoundValue(args, "s_volume");
	refSound->parms.shakes = FiniteSoundValue(args, "s_shakes");
	args->GetVector("origin", "0 0 0", refSound->origin);
	// No emitter is attached here; this call describes the sound without starting it.
	refSound->referenceSound = nullptr;
	// Without a diversity every sound start draws one.
	refSound->diversity = args->GetFloat("s_diversity", "-1");
	refSound->waitfortrigger = args->GetInt("s_waitfortrigger") != 0;
	// Pairs each on/off key with the bit it sets. Mind the sense of "s_occlusion": a nonzero value
	// sets SSF_NO_OCCLUSION.
	const struct {
		const char *key;
		int flag;
	} flagKeys[] = {
		{"s_omni", SSF_OMNIDIRECTIONAL},
		{"s_looping", SSF_LOOPING},
		{"s_occlusion", SSF_NO_OCCLUSION},
		{"s_global", SSF_GLOBAL},
		{"s_unclamped", SSF_UNCLAMPED},
	};
	for (const auto &key : flagKeys) {
		if (args->GetInt(key.key)) {
			// Bits are added to the reset flags, so a key that is absent or 0 contributes nothing
			// and the order of the table does not matter.
			refSound->parms.soundShaderFlags |= key.flag;
		}
	}
	refSound->parms.soundClass = args->GetInt("s_soundClass");
	const char *shader = args->GetString("s_shader");
	// An empty name leaves the reference without a shader of its own.
	if (shader[0]) {
		refSound->shader = declManager->FindSound(shader);
	}
}
