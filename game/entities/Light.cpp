// The light entity: its render light, levels, switching, fades, script
// events and breaking.
#include "game/entities/Light.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/core/Color.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"


const axEventDef EV_Light_SetShader("setShader", "s");
const axEventDef EV_Light_GetLightParm("getLightParm", "d", 'f');
const axEventDef EV_Light_SetLightParm("setLightParm", "df");
const axEventDef EV_Light_SetLightParms("setLightParms", "ffff");
const axEventDef EV_Light_SetRadiusXYZ("setRadiusXYZ", "fff");
const axEventDef EV_Light_SetRadius("setRadius", "f");
const axEventDef EV_Light_On("On", nullptr);
const axEventDef EV_Light_Off("Off", nullptr);
const axEventDef EV_Light_FadeOut("fadeOutLight", "f");
const axEventDef EV_Light_FadeIn("fadeInLight", "f");

// Activation goes to the level stepping and breaking, while the post-spawn event is used to share
// the sound emitter with targeted lights.
CLASS_DECLARATION(axEntity, axLight)
	EVENT(EV_Light_SetShader, axLight::Event_SetShader)
	EVENT(EV_Light_GetLightParm, axLight::Event_GetLightParm)
	EVENT(EV_Light_SetLightParm, axLight::Event_SetLightParm)
	EVENT(EV_Light_SetLightParms, axLight::Event_SetLightParms)
	EVENT(EV_Light_SetRadiusXYZ, axLight::Event_SetRadiusXYZ)
	EVENT(EV_Light_SetRadius, axLight::Event_SetRadius)
	EVENT(EV_Hide, axLight::Event_Hide)
	EVENT(EV_Show, axLight::Event_Show)
	EVENT(EV_Light_On, axLight::Event_On)
	EVENT(EV_Light_Off, axLight::Event_Off)
	EVENT(EV_Activate, axLight::Event_ToggleOnOff)
	EVENT(EV_PostSpawn, axLight::Event_SetSoundHandles)
	EVENT(EV_Light_FadeOut, axLight::Event_FadeOut)
	EVENT(EV_Light_FadeIn, axLight::Event_FadeIn)
END_CLASS

axLight::~axLight() {
	// The render world knows the light by its handle, so the handle is given back before the
	// entity goes.
	FreeLightDef();
}

axRenderModel *axLight::FindPrelightModel() const {
	if (name.Length() == 0) {
		return nullptr;
	}
	// A light named "lamp1" looks for "_prelight_lamp1". Restore finds the model again through
	// this, as the save holds only whether there was one.
	return renderModelManager->CheckModel(axStr::FormatRotating("_prelight_%s", name.Text()));
}

void axLight::Spawn() {
	gameEdit->ParseSpawnArgsToRenderLight(&spawnArgs, &renderLight);

	const axMat3 physicsAxisT = GetPhysics()->GetAxis().Transpose();
	// The transpose of a rotation is its inverse, so this takes the light into the space of the
	// physics object. Present multiplies by the current axis to get back, which lets the light
	// follow its body.
	localLightOrigin = (renderLight.origin - GetPhysics()->GetOrigin()) * physicsAxisT;
	localLightAxis = renderLight.axis * physicsAxisT;
	// The colour at full level is kept apart, so that each change of level scales from it and not
	// from an already dimmed colour.
	baseColor.Set(renderLight.shaderParms[0], renderLight.shaderParms[1], renderLight.shaderParms[2]);

	levels = spawnArgs.GetInt("levels", "1");
	currentLevel = levels;
	// ApplyLevelColor divides by the level count, so it has to be at least one.
	if (levels <= 0) {
		gameLocal.Error("Invalid light level set on entity #%d(%s)", entityNumber, name.Text());
	}
	if (const char *demonic = spawnArgs.GetString("mat_demonic", nullptr)) {
		declManager->FindMaterial(demonic);
	}

	// -1 means that the render world has no light yet. It has to be set before Off below, which
	// presents the light and adds or updates it according to this handle.
	lightDefHandle = -1;
	renderEntity.referenceMaterial = renderLight.shader;
	renderLight.prelightModel = FindPrelightModel();

	// Off computes and presents the colour, so the levels, the base colour and the handle must be
	// ready by now.
	if (spawnArgs.GetBool("start_off")) {
		Off();
	}

	health = spawnArgs.GetInt("health", "0");
	brokenModel = spawnArgs.GetString("broken", "");
	breakOnTrigger = spawnArgs.GetBool("break", "0");
	count = spawnArgs.GetInt("count", "1");
	triggercount = 0;
	fadeFrom.Set(1.0f, 1.0f, 1.0f, 1.0f);
	fadeTo.Set(1.0f, 1.0f, 1.0f, 1.0f);
	fadeStart = 0;
	fadeEnd = 0;

	// Health makes the light breakable, which needs a model: the broken one is named by "broken"
	// or derived from it. A named model that cannot be found is an error, a derived one is merely
	// dropped.
	if (health) {
		const axStr model = spawnArgs.GetString("model");
		if (model.Length() == 0) {
			gameLocal.Error("Breakable light without a model set on entity #%d(%s)", entityNumber, name.Text());
		}
		flags.takedamage = true;
		if (brokenModel.Length() == 0) {
			// "lamp.lwo" breaks into "lamp_broken.lwo"; a name that is all
			// extension keeps none of it.
			const int dot = model.FindChar('.');
			axStr derived = dot < 0 ? model : model.Left(dot);
			derived += "_broken";
			if (dot > 0) {
				derived += model.Text() + dot;
			}
			// A derived name that names no model is dropped.
			brokenModel = renderModelManager->CheckModel(derived.Text()) ? derived : axStr();
		} else if (!renderModelManager->CheckModel(brokenModel.Text())) {
			gameLocal.Error("Model '%s' not found for entity %d(%s)", brokenModel.Text(), entityNumber, name.Text());
		}
		GetPhysics()->SetContents(spawnArgs.GetBool("nonsolid") ? 0 : CONTENTS_SOLID);
		if (brokenModel.Length()) {
			// BecomeBroken builds a clip model from this name, so it is checked at spawn already.
			axClipModel::CheckModel(brokenModel.Text());
		}
	}

	// Queued rather than called, so Event_SetSoundHandles runs after this function is done.
	PostEventMS(&EV_PostSpawn, 0);
	UpdateVisuals();
}

// Restore reads the values in exactly this order, so a change here needs the same change there.
// The render light's handle is left out, since Restore has the light added anew.
void axLight::Save(axSaveGame *savefile) const {
	savefile->WriteRenderLight(renderLight);
	savefile->WriteBool(renderLight.prelightModel != nullptr);
	savefile->WriteVec3(localLightOrigin);
	savefile->WriteMat3(localLightAxis);
	savefile->WriteString(brokenModel.Text());
	savefile->WriteInt(levels);
	savefile->WriteInt(currentLevel);
	savefile->WriteVec3(baseColor);
	savefile->WriteBool(breakOnTrigger);
	savefile->WriteInt(count);
	savefile->WriteInt(triggercount);
	savefile->WriteObject(lightParent);
	savefile->WriteVec4(fadeFrom);
	savefile->WriteVec4(fadeTo);
	savefile->WriteInt(fadeStart);
	savefile->WriteInt(fadeEnd);
	savefile->WriteBool(soundWasPlaying);
}

void axLight::Restore(axRestoreGame *savefile) {
	savefile->ReadRenderLight(renderLight);
	bool hadPrelightModel;
	savefile->ReadBool(hadPrelightModel);
	renderLight.prelightModel = FindPrelightModel();
	// A light that had a prelight model and finds none now is an error for developers; others get
	// a warning and a light without it.
	if (hadPrelightModel && !renderLight.prelightModel) {
		if (developer.GetBool()) {
			savefile->Error("axLight::Restore: prelightModel '_prelight_%s' not found", name.Text());
		}
		gameLocal.Warning("axLight::Restore: prelightModel '_prelight_%s' not found", name.Text());
	}
	savefile->ReadVec3(localLightOrigin);
	savefile->ReadMat3(localLightAxis);
	savefile->ReadString(brokenModel);
	savefile->ReadInt(levels);
	savefile->ReadInt(currentLevel);
	// A level count below one would divide the colour by nothing.
	if (levels < 1 || currentLevel < 0 || currentLevel > levels) {
		savefile->Error("axLight::Restore: light level %d of %d", currentLevel, levels);
	}
	savefile->ReadVec3(baseColor);
	savefile->ReadBool(breakOnTrigger);
	savefile->ReadInt(count);
	savefile->ReadInt(triggercount);
	axClass *parent;
	savefile->ReadObject(parent);
	// Event_SetSoundHandles sets only lights as parents, so another type means a bad save. No
	// parent at all is fine.
	if (parent && !parent->IsType(axLight::Type)) {
		savefile->Error("axLight::Restore: the light parent is a '%s'", parent->GetClassname());
	}
	lightParent = static_cast<axEntity *>(parent);
	savefile->ReadVec4(fadeFrom);
	savefile->ReadVec4(fadeTo);
	savefile->ReadInt(fadeStart);
	savefile->ReadInt(fadeEnd);
	savefile->ReadBool(soundWasPlaying);
	// The saved light has no handle in the loaded world. With -1, SetLightLevel adds it anew,
	// which must come last because it needs the level and base colour read above.
	lightDefHandle = -1;
	SetLightLevel();
}

void axLight::UpdateChangeableSpawnArgs(const axDict *source) {
	axEntity::UpdateChangeableSpawnArgs(source);
	if (source) {
		source->Print();
	}
	// The old emitter goes before the sound settings are parsed again, so the start below does not
	// add to a sound still playing from the old ones.
	FreeSoundEmitter(true);
	// Without a source the entity's own spawn arguments are parsed again.
	gameEdit->ParseSpawnArgsToRefSound(source ? source : &spawnArgs, &refSound);
	if (refSound.shader && !refSound.waitfortrigger) {
		StartSoundShader(refSound.shader, SCHANNEL_ANY, 0, false, nullptr);
	}
	gameEdit->ParseSpawnArgsToRenderLight(source ? source : &spawnArgs, &renderLight);
	UpdateVisuals();
}

void axLight::PresentLightDefChange() {
	// With no render world the handle stays as it is, so a light not yet added is added by a later
	// call.
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	if (lightDefHandle == -1) {
		lightDefHandle = gameLocal.gameRenderWorld->AddLightDef(&renderLight);
	} else {
		gameLocal.gameRenderWorld->UpdateLightDef(lightDefHandle, &renderLight);
	}
}

void axLight::FreeLightDef() {
	if (lightDefHandle != -1) {
		// The handle is forgotten even when the render world has gone first.
		if (gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->FreeLightDef(lightDefHandle);
		}
		lightDefHandle = -1;
	}
}

void axLight::ApplyLevelColor() {
	// At level 3 of 4 a base component of 0.8 becomes 0.6. The fourth parm is not scaled, and the
	// render entity gets the same colour so that the model matches its light.
	const float intensity = static_cast<float>(currentLevel) / static_cast<float>(levels);
	for (int i = 0; i < 3; i++) {
		renderLight.shaderParms[i] = renderEntity.shaderParms[i] = baseColor[i] * intensity;
	}
}

void axLight::SetLightLevel() {
	ApplyLevelColor();
	PresentLightDefChange();
	PresentModelDefChange();
}

void axLight::SetColor(float red, float green, float blue) {
	SetColor(axVec3(red, green, blue));
}

void axLight::SetColor(const axVec3 &color) {
	// The new colour is shown at the current level: on a light that is off it stays black until
	// the level rises.
	baseColor = color;
	SetLightLevel();
}

void axLight::SetColor(const axVec4 &color) {
	baseColor = color.ToVec3();
	renderLight.shaderParms[3] = renderEntity.shaderParms[3] = color[3];
	SetLightLevel();
}

void axLight::GetColor(axVec3 &out) const {
	// This is the colour as shown, scaled by the level, and not baseColor. Fade depends on that to
	// start from what is seen.
	out.Set(renderLight.shaderParms[0], renderLight.shaderParms[1], renderLight.shaderParms[2]);
}

void axLight::GetColor(axVec4 &out) const {
	out.Set(renderLight.shaderParms[0], renderLight.shaderParms[1], renderLight.shaderParms[2],
		renderLight.shaderParms[3]);
}

void axLight::SetShader(const char *shadername) {
	renderLight.shader = declManager->FindMaterial(shadername, false);
	PresentLightDefChange();
}

void axLight::SetLightParm(int parmnum, float value) {
	// The cast turns a negative index into a huge one, so a single comparison covers both ends.
	if (static_cast<unsigned int>(parmnum) >= MAX_ENTITY_SHADER_PARMS) {
		gameLocal.Error("shader parm index (%d) out of range", parmnum);
	}
	renderLight.shaderParms[parmnum] = value;
	PresentLightDefChange();
}

void axLight::SetLightParms(float parm0, float parm1, float parm2, float parm3) {
	const float parms[4] = {parm0, parm1, parm2, parm3};
	for (int i = 0; i < 4; i++) {
		// The parms are written past baseColor, so the next SetLightLevel replaces the first three
		// with the scaled base colour.
		renderLight.shaderParms[i] = renderEntity.shaderParms[i] = parms[i];
	}
	PresentLightDefChange();
	PresentModelDefChange();
}

void axLight::SetRadiusXYZ(float x, float y, float z) {
	renderLight.lightRadius.Set(x, y, z);
	PresentLightDefChange();
}

void axLight::SetRadius(float radius) {
	SetRadiusXYZ(radius, radius, radius);
}

void axLight::On() {
	currentLevel = levels;
	// The light's effects start now.
	renderLight.shaderParms[4] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	// The sound starts if Off had cut it short or if it was waiting for a trigger. Clearing the
	// flag keeps a second On from starting a sound for the same interruption.
	if ((soundWasPlaying || refSound.waitfortrigger) && refSound.shader) {
		StartSoundShader(refSound.shader, SCHANNEL_ANY, 0, false, nullptr);
		soundWasPlaying = false;
	}
	SetLightLevel();
	BecomeActive(THINK_VISUALS);
}

void axLight::Off() {
	currentLevel = 0;
	// Only a sound that is really playing is noted, so On does not bring back one that had already
	// ended.
	if (refSound.referenceSound && refSound.referenceSound->CurrentlyPlaying()) {
		StopSound(SCHANNEL_ANY, false);
		soundWasPlaying = true;
	}
	SetLightLevel();
	BecomeActive(THINK_VISUALS);
}

void axLight::Fade(const axVec4 &to, float fadeTime) {
	// Starting from the shown colour lets a new fade take over from a running one without a jump.
	// Think does the steps: 1.5 seconds at time 2000 gives an end at 3500.
	GetColor(fadeFrom);
	fadeTo = to;
	fadeStart = gameLocal.time;
	fadeEnd = gameLocal.time + static_cast<int>(fadeTime * 1000.0f);
	BecomeActive(THINK_RUN);
}

void axLight::FadeOut(float time) {
	// The level is not touched; baseColor is what ends up black. FadeIn brings the colour back
	// from "_color".
	Fade(axVec4(0.0f, 0.0f, 0.0f, 1.0f), time);
}

void axLight::FadeIn(float time) {
	// SetColor scales each step of the fade by the level, so at level 0 the light would stay black
	// throughout. The shown colour does not change yet, and Fade still reads the old one as its
	// start.
	currentLevel = levels;
	axVec3 color;
	spawnArgs.GetVector("_color", "1 1 1", color);
	Fade(axVec4(color.x, color.y, color.z, 1.0f), time);
}

void axLight::Killed(axEntity *, axEntity *attacker, int, const axVec3 &, int) {
	BecomeBroken(attacker);
}

void axLight::BecomeBroken(axEntity *activator) {
	// Cleared first, so that damage dealt from here on does not break the light again.
	flags.takedamage = false;
	if (brokenModel.Length()) {
		SetModel(brokenModel.Text());
		if (!spawnArgs.GetBool("nonsolid")) {
			GetPhysics()->SetClipModel(new axClipModel(brokenModel.Text()), 0, true, 1.0f);
			GetPhysics()->SetContents(CONTENTS_SOLID);
		}
	} else if (spawnArgs.GetBool("hideModelOnBreak")) {
		SetModel("");
		GetPhysics()->SetContents(0);
	}
	if (gameLocal.isServer) {
		// Clients get here through ClientReceiveEvent and break their own copy; the check below
		// keeps the damage off them.
		ServerSendEvent(EVENT_BECOMEBROKEN, nullptr, true, -1);
	}
	if (!gameLocal.isClient) {
		if (const char *damageDef = spawnArgs.GetString("def_damage", nullptr)) {
			// The bounds are in model space, so their centre is turned by the axis and moved by
			// the origin to put the blast in the middle of the model.
			const axVec3 origin = renderEntity.origin + renderEntity.bounds.GetCenter() * renderEntity.axis;
			gameLocal.RadiusDamage(origin, activator, activator, this, this, damageDef, 1.0f);
		}
	}
	ActivateTargets(activator);

	// As in On, the parm holds the negated time in seconds: at 2500 ms it is -2.5, so adding the
	// current time counts from the break.
	renderEntity.shaderParms[4] = renderLight.shaderParms[4] =
		-static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	renderEntity.shaderParms[7] = renderLight.shaderParms[7] = 1.0f;

	const char *brokenSound = spawnArgs.GetString("snd_broken");
	// A light with a sound of its own goes over to that shader's alternate, and "snd_broken" is
	// used only when it has none. What is playing stops even if no alternate turns up.
	if (refSound.shader || brokenSound[0]) {
		StopSound(SCHANNEL_ANY, false);
		const axSoundShader *alternate =
			refSound.shader ? refSound.shader->GetAltSound() : declManager->FindSound(brokenSound);
		if (alternate) {
			// Starting the sound makes the emitter a light without a sound
			// of its own lacks.
			StartSoundShader(alternate, SCHANNEL_ANY, 0, false, nullptr);
		}
	}
	const char *brokenMaterial = spawnArgs.GetString("mtr_broken");
	if (brokenMaterial[0]) {
		SetShader(brokenMaterial);
	}
	UpdateVisuals();
}

bool axLight::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	origin = localLightOrigin + renderLight.lightCenter;
	axis = localLightAxis * GetPhysics()->GetAxis();
	return true;
}

void axLight::ShowEditingDialog() {
	axLib::common->StartEditorTool(g_editEntityMode.GetInteger() == 1 ? EDITOR_LIGHT : EDITOR_SOUND, &spawnArgs);
}

void axLight::SaveState(axDict *args) const {
	for (int i = 0; i < spawnArgs.GetNumKeyVals(); i++) {
		const axKeyValue *kv = spawnArgs.GetKeyVal(i);
		// FindText gives -1 when the text is not found, so a key containing either text anywhere
		// is left out.
		if (kv->GetKey().FindText("editor_", false) == -1 && kv->GetKey().FindText("parse_", false) == -1) {
			args->Set(kv->GetKey().Text(), kv->GetValue().Text());
		}
	}
}

void axLight::Think() {
	// fadeEnd above zero marks a fade in progress, as THINK_RUN alone does not say that there is
	// one.
	if ((thinkFlags & THINK_RUN) && fadeEnd > 0) {
		axVec4 color;
		if (gameLocal.time < fadeEnd) {
			// A fade from 1000 to 3000 is a quarter done at 1500. The divisor is not zero here: a
			// fade without length ends at its start time and takes the other branch.
			const float frac = static_cast<float>(gameLocal.time - fadeStart) / static_cast<float>(fadeEnd - fadeStart);
			color.Lerp(fadeFrom, fadeTo, frac < 0.0f ? 0.0f : (frac > 1.0f ? 1.0f : frac));
		} else {
			// The last step takes the target itself, so no rounding is left over, and ends the
			// fade before the colour is set one final time.
			color = fadeTo;
			fadeEnd = 0;
			BecomeInactive(THINK_RUN);
		}
		// This writes baseColor too, so the faded colour outlasts the fade and later level changes
		// scale from it.
		SetColor(color);
	}
	RunPhysics();
	Present();
}

void axLight::ClientPredictionThink() {
	Think();
}

void axLight::Present() {
	if (!(thinkFlags & THINK_VISUALS)) {
		return;
	}
	axEntity::Present();
	const axMat3 &axis = GetPhysics()->GetAxis();
	// The reverse of the step in Spawn: the stored offset and axis turn with the body, so a light
	// 32 units along the body's own up stays there however the body tilts.
	renderLight.axis = localLightAxis * axis;
	renderLight.origin = GetPhysics()->GetOrigin() + localLightOrigin * axis;
	// A light with a parent is heard through the parent's emitter, as its own was freed in
	// Event_SetSoundHandles.
	renderLight.soundEmitter = renderEntity.soundEmitter =
		lightParent ? lightParent->GetSoundEmitter() : GetSoundEmitter();
	PresentLightDefChange();
	PresentModelDefChange();
}

void axLight::Event_SetShader(const char *shadername) {
	SetShader(shadername);
}

void axLight::Event_GetLightParm(int parmnum) {
	if (static_cast<unsigned int>(parmnum) >= MAX_ENTITY_SHADER_PARMS) {
		gameLocal.Error("shader parm index (%d) out of range", parmnum);
	}
	// The value goes back to the calling script through its thread.
	axThread::ReturnFloat(renderLight.shaderParms[parmnum]);
}

void axLight::Event_SetLightParm(int parmnum, float value) {
	SetLightParm(parmnum, value);
}

void axLight::Event_SetLightParms(float parm0, float parm1, float parm2, float parm3) {
	SetLightParms(parm0, parm1, parm2, parm3);
}

void axLight::Event_SetRadiusXYZ(float x, float y, float z) {
	SetRadiusXYZ(x, y, z);
}

void axLight::Event_SetRadius(float radius) {
	SetRadius(radius);
}

void axLight::Event_Hide() {
	Hide();
	PresentModelDefChange();
	// Hiding takes the model away; the light itself has to be switched off as well.
	Off();
}

void axLight::Event_Show() {
	Show();
	PresentModelDefChange();
	On();
}

void axLight::Event_On() {
	On();
}

void axLight::Event_Off() {
	Off();
}

void axLight::Event_ToggleOnOff(axEntity *activator) {
	triggercount++;
	// With a count of 3 the first two activations are only counted; the third acts and the
	// counting starts over.
	if (triggercount < count) {
		return;
	}
	triggercount = 0;
	if (breakOnTrigger) {
		BecomeBroken(activator);
		// Breaking happens once; after that, activations step the level as on any other light.
		breakOnTrigger = false;
		return;
	}
	if (!currentLevel) {
		On();
		return;
	}
	// With 3 levels, activations take a full light to 2, to 1 and then off, and the next one puts
	// it back to 3.
	currentLevel--;
	if (!currentLevel) {
		// The level is zero already, but Off also stops the sound and notes it for the next On.
		Off();
	} else {
		SetLightLevel();
	}
}

void axLight::Event_SetSoundHandles() {
	// Without an emitter there is nothing to share with the targets.
	if (!refSound.referenceSound) {
		return;
	}
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (ent && ent->IsType(axLight::Type)) {
			axLight *light = static_cast<axLight *>(ent);
			light->lightParent = this;
			// The target's own emitter is freed before the shared handle overwrites it. The parent
			// set above keeps Present on the shared one from then on.
			light->FreeSoundEmitter(true);
			light->renderEntity.soundEmitter = renderEntity.soundEmitter;
			light->UpdateVisuals();
		}
	}
}

void axLight::Event_FadeOut(float time) {
	FadeOut(time);
}

void axLight::Event_FadeIn(float time) {
	FadeIn(time);
}

namespace {

// Radii and parm 3 travel as small floats of 5 exponent and 10 mantissa bits.
const int SMALL_EXPONENT_BITS = 5;
const int SMALL_MANTISSA_BITS = 10;

void WriteSmallFloat(axBitMsgDelta &msg, float value) {
	// One sign bit, 5 of exponent and 10 of mantissa make 16 bits. ReadSmallFloat must use the
	// same widths, or everything after it in the message is misread.
	msg.WriteBits(axMath::FloatToBits(value, SMALL_EXPONENT_BITS, SMALL_MANTISSA_BITS),
		1 + SMALL_EXPONENT_BITS + SMALL_MANTISSA_BITS);
}

float ReadSmallFloat(const axBitMsgDelta &msg) {
	return axMath::BitsToFloat(msg.ReadBits(1 + SMALL_EXPONENT_BITS + SMALL_MANTISSA_BITS), SMALL_EXPONENT_BITS,
		SMALL_MANTISSA_BITS);
}

}  // namespace

// ReadFromSnapshot takes the fields in this order and at these widths, so the two must change
// together.
void axLight::WriteToSnapshot(axBitMsgDelta &msg) const {
	GetPhysics()->WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
	// Eight bits carry levels from 0 to 255.
	msg.WriteBits(currentLevel, 8);
	msg.WriteBits(static_cast<int>(PackColor(baseColor)), 32);
	for (int i = 0; i < 3; i++) {
		WriteSmallFloat(msg, renderLight.lightRadius[i]);
	}
	const axVec4 parms(renderLight.shaderParms[0], renderLight.shaderParms[1], renderLight.shaderParms[2],
		renderLight.shaderParms[3]);
	msg.WriteBits(static_cast<int>(PackColor(parms)), 32);
	// Parm 3 is in the packed colour too, but the reader lets this finer value replace that one.
	WriteSmallFloat(msg, renderLight.shaderParms[3]);
	msg.WriteBits(static_cast<int>(renderLight.shaderParms[4]), 32);
	msg.WriteBits(static_cast<int>(renderLight.shaderParms[7]), -16);
	WriteColorToSnapshot(msg);
}

void axLight::ReadFromSnapshot(const axBitMsgDelta &msg) {
	GetPhysics()->ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	// The old level and colour are kept to tell at the end whether the shown colour has to be
	// worked out again.
	const int oldLevel = currentLevel;
	const axVec3 oldBaseColor = baseColor;
	const int level = msg.ReadBits(8);
	// On and Off are called for their sound and start time as well. They still use the old base
	// colour, which is read only after them.
	if (level != oldLevel) {
		if (level) {
			On();
		} else {
			Off();
		}
	}
	UnpackColor(static_cast<uint32_t>(msg.ReadBits(32)), baseColor);
	for (int i = 0; i < 3; i++) {
		renderLight.lightRadius[i] = ReadSmallFloat(msg);
	}
	axVec4 parms;
	UnpackColor(static_cast<uint32_t>(msg.ReadBits(32)), parms);
	for (int i = 0; i < 4; i++) {
		renderLight.shaderParms[i] = parms[i];
	}
	renderLight.shaderParms[3] = ReadSmallFloat(msg);
	renderLight.shaderParms[4] = static_cast<float>(msg.ReadBits(32));
	renderLight.shaderParms[7] = static_cast<float>(msg.ReadBits(-16));
	ReadColorFromSnapshot(msg);
	if (msg.HasChanged()) {
		// A new level or base colour means scaling the colour again; otherwise the parms are
		// presented just as received.
		if (currentLevel != oldLevel || baseColor != oldBaseColor) {
			SetLightLevel();
		} else {
			PresentLightDefChange();
			PresentModelDefChange();
		}
	}
}

bool axLight::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event == EVENT_BECOMEBROKEN) {
		// The message names no activator, so there is none to pass on.
		BecomeBroken(nullptr);
		return true;
	}
	return axEntity::ClientReceiveEvent(event, time, msg);
}
