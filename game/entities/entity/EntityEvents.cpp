// The events scripts and game code call on every entity, and their handlers.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics_AF.h"
#include "game/physics/Physics_Parametric.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Angles.h"

namespace {

// What "distanceTo" answers without an entity: the size of the world.
const float MAX_WORLD_SIZE = 262144.0f;

}

// The second argument lists the parameter types and the third the return type. The letters must
// match the handler's parameters in order: "esf" for EV_BindToJoint goes with an entity, a string
// and a float. 'E' stands where 'e' would, on the two events whose handlers test for a null
// entity, touches and distanceTo. Changing a signature means changing the handler and its Return
// call as well.
const axEventDef EV_PostSpawn("<postspawn>", nullptr);
const axEventDef EV_FindTargets("<findTargets>", nullptr);
const axEventDef EV_Touch("<touch>", "et");
const axEventDef EV_GetName("getName", nullptr, 's');
const axEventDef EV_SetName("setName", "s");
const axEventDef EV_Activate("activate", "e");
const axEventDef EV_ActivateTargets("activateTargets", "e");
const axEventDef EV_NumTargets("numTargets", nullptr, 'f');
const axEventDef EV_GetTarget("getTarget", "f", 'e');
const axEventDef EV_RandomTarget("randomTarget", "s", 'e');
const axEventDef EV_Bind("bind", "e");
const axEventDef EV_BindPosition("bindPosition", "e");
const axEventDef EV_BindToJoint("bindToJoint", "esf");
const axEventDef EV_Unbind("unbind", nullptr);
const axEventDef EV_RemoveBinds("removeBinds");
const axEventDef EV_SpawnBind("<spawnbind>", nullptr);
const axEventDef EV_SetOwner("setOwner", "e");
const axEventDef EV_SetModel("setModel", "s");
const axEventDef EV_SetSkin("setSkin", "s");
const axEventDef EV_GetWorldOrigin("getWorldOrigin", nullptr, 'v');
const axEventDef EV_SetWorldOrigin("setWorldOrigin", "v");
const axEventDef EV_GetOrigin("getOrigin", nullptr, 'v');
const axEventDef EV_SetOrigin("setOrigin", "v");
const axEventDef EV_GetAngles("getAngles", nullptr, 'v');
const axEventDef EV_SetAngles("setAngles", "v");
const axEventDef EV_GetLinearVelocity("getLinearVelocity", nullptr, 'v');
const axEventDef EV_SetLinearVelocity("setLinearVelocity", "v");
const axEventDef EV_GetAngularVelocity("getAngularVelocity", nullptr, 'v');
const axEventDef EV_SetAngularVelocity("setAngularVelocity", "v");
const axEventDef EV_GetSize("getSize", nullptr, 'v');
const axEventDef EV_SetSize("setSize", "vv");
const axEventDef EV_GetMins("getMins", nullptr, 'v');
const axEventDef EV_GetMaxs("getMaxs", nullptr, 'v');
const axEventDef EV_IsHidden("isHidden", nullptr, 'd');
const axEventDef EV_Hide("hide", nullptr);
const axEventDef EV_Show("show", nullptr);
const axEventDef EV_Touches("touches", "E", 'd');
const axEventDef EV_ClearSignal("clearSignal", "d");
const axEventDef EV_GetShaderParm("getShaderParm", "d", 'f');
const axEventDef EV_SetShaderParm("setShaderParm", "df");
const axEventDef EV_SetShaderParms("setShaderParms", "ffff");
const axEventDef EV_SetColor("setColor", "fff");
const axEventDef EV_GetColor("getColor", nullptr, 'v');
const axEventDef EV_CacheSoundShader("cacheSoundShader", "s");
const axEventDef EV_StartSoundShader("startSoundShader", "sd", 'f');
const axEventDef EV_StartSound("startSound", "sdd", 'f');
const axEventDef EV_StopSound("stopSound", "dd");
const axEventDef EV_FadeSound("fadeSound", "dff");
const axEventDef EV_SetGuiParm("setGuiParm", "ss");
const axEventDef EV_SetGuiFloat("setGuiFloat", "sf");
const axEventDef EV_GetNextKey("getNextKey", "ss", 's');
const axEventDef EV_SetKey("setKey", "ss");
const axEventDef EV_GetKey("getKey", "s", 's');
const axEventDef EV_GetIntKey("getIntKey", "s", 'f');
const axEventDef EV_GetFloatKey("getFloatKey", "s", 'f');
const axEventDef EV_GetVectorKey("getVectorKey", "s", 'v');
const axEventDef EV_GetEntityKey("getEntityKey", "s", 'e');
const axEventDef EV_RestorePosition("restorePosition");
const axEventDef EV_UpdateCameraTarget("<updateCameraTarget>", nullptr);
const axEventDef EV_DistanceTo("distanceTo", "E", 'f');
const axEventDef EV_DistanceToPoint("distanceToPoint", "v", 'f');
const axEventDef EV_StartFx("startFx", "s");
const axEventDef EV_HasFunction("hasFunction", "s", 'd');
const axEventDef EV_CallFunction("callFunction", "s");
const axEventDef EV_SetNeverDormant("setNeverDormant", "d");

// Ties each event to the method that answers it. An event without an entry, such as EV_Activate or
// EV_Touch, gets no response at this level. EV_SpawnBind goes straight to BindFromSpawnArgs, and
// the two thread events let a script wait through an entity.
ABSTRACT_DECLARATION(axClass, axEntity)
	EVENT(EV_GetName, axEntity::Event_GetName)
	EVENT(EV_SetName, axEntity::Event_SetName)
	EVENT(EV_FindTargets, axEntity::Event_FindTargets)
	EVENT(EV_ActivateTargets, axEntity::Event_ActivateTargets)
	EVENT(EV_NumTargets, axEntity::Event_NumTargets)
	EVENT(EV_GetTarget, axEntity::Event_GetTarget)
	EVENT(EV_RandomTarget, axEntity::Event_RandomTarget)
	EVENT(EV_Bind, axEntity::Event_Bind)
	EVENT(EV_BindPosition, axEntity::Event_BindPosition)
	EVENT(EV_BindToJoint, axEntity::Event_BindToJoint)
	EVENT(EV_Unbind, axEntity::Event_Unbind)
	EVENT(EV_RemoveBinds, axEntity::Event_RemoveBinds)
	EVENT(EV_SpawnBind, axEntity::BindFromSpawnArgs)
	EVENT(EV_SetOwner, axEntity::Event_SetOwner)
	EVENT(EV_SetModel, axEntity::Event_SetModel)
	EVENT(EV_SetSkin, axEntity::Event_SetSkin)
	EVENT(EV_GetWorldOrigin, axEntity::Event_GetWorldOrigin)
	EVENT(EV_SetWorldOrigin, axEntity::Event_SetWorldOrigin)
	EVENT(EV_GetOrigin, axEntity::Event_GetOrigin)
	EVENT(EV_SetOrigin, axEntity::Event_SetOrigin)
	EVENT(EV_GetAngles, axEntity::Event_GetAngles)
	EVENT(EV_SetAngles, axEntity::Event_SetAngles)
	EVENT(EV_GetLinearVelocity, axEntity::Event_GetLinearVelocity)
	EVENT(EV_SetLinearVelocity, axEntity::Event_SetLinearVelocity)
	EVENT(EV_GetAngularVelocity, axEntity::Event_GetAngularVelocity)
	EVENT(EV_SetAngularVelocity, axEntity::Event_SetAngularVelocity)
	EVENT(EV_GetSize, axEntity::Event_GetSize)
	EVENT(EV_SetSize, axEntity::Event_SetSize)
	EVENT(EV_GetMins, axEntity::Event_GetMins)
	EVENT(EV_GetMaxs, axEntity::Event_GetMaxs)
	EVENT(EV_IsHidden, axEntity::Event_IsHidden)
	EVENT(EV_Hide, axEntity::Event_Hide)
	EVENT(EV_Show, axEntity::Event_Show)
	EVENT(EV_Touches, axEntity::Event_Touches)
	EVENT(EV_GetShaderParm, axEntity::Event_GetShaderParm)
	EVENT(EV_SetShaderParm, axEntity::Event_SetShaderParm)
	EVENT(EV_SetShaderParms, axEntity::Event_SetShaderParms)
	EVENT(EV_SetColor, axEntity::Event_SetColor)
	EVENT(EV_GetColor, axEntity::Event_GetColor)
	EVENT(EV_CacheSoundShader, axEntity::Event_CacheSoundShader)
	EVENT(EV_StartSoundShader, axEntity::Event_StartSoundShader)
	EVENT(EV_StartSound, axEntity::Event_StartSound)
	EVENT(EV_StopSound, axEntity::Event_StopSound)
	EVENT(EV_FadeSound, axEntity::Event_FadeSound)
	EVENT(EV_SetGuiParm, axEntity::Event_SetGuiParm)
	EVENT(EV_SetGuiFloat, axEntity::Event_SetGuiFloat)
	EVENT(EV_GetNextKey, axEntity::Event_GetNextKey)
	EVENT(EV_SetKey, axEntity::Event_SetKey)
	EVENT(EV_GetKey, axEntity::Event_GetKey)
	EVENT(EV_GetIntKey, axEntity::Event_GetIntKey)
	EVENT(EV_GetFloatKey, axEntity::Event_GetFloatKey)
	EVENT(EV_GetVectorKey, axEntity::Event_GetVectorKey)
	EVENT(EV_GetEntityKey, axEntity::Event_GetEntityKey)
	EVENT(EV_RestorePosition, axEntity::Event_RestorePosition)
	EVENT(EV_UpdateCameraTarget, axEntity::Event_UpdateCameraTarget)
	EVENT(EV_DistanceTo, axEntity::Event_DistanceTo)
	EVENT(EV_DistanceToPoint, axEntity::Event_DistanceToPoint)
	EVENT(EV_HasFunction, axEntity::Event_HasFunction)
	EVENT(EV_CallFunction, axEntity::Event_CallFunction)
	EVENT(EV_SetNeverDormant, axEntity::Event_SetNeverDormant)
	EVENT(EV_Thread_Wait, axEntity::Event_Wait)
	EVENT(EV_Thread_WaitFrame, axEntity::Event_WaitFrame)
END_CLASS

void axEntity::Event_GetName() {
	// Handlers return void; a result goes back to the script through one of the axThread::Return
	// calls, whose type has to agree with the event's definition.
	axThread::ReturnString(GetName());
}

void axEntity::Event_SetName(const char *newname) {
	SetName(newname);
}

void axEntity::Event_FindTargets() {
	FindTargets();
}

void axEntity::Event_ActivateTargets(axEntity *activator) {
	ActivateTargets(activator);
}

// Counts the slots in the list, including those whose entity is gone, so getTarget can still
// return null for an index below this count.
void axEntity::Event_NumTargets() {
	axThread::ReturnFloat(static_cast<float>(targets.Num()));
}

void axEntity::Event_GetTarget(float index) {
	// The script's number is cut toward zero, so 2.9 asks for target 2. An index out of range
	// gives null rather than an error.
	const int i = static_cast<int>(index);
	axThread::ReturnEntity(i >= 0 && i < targets.Num() ? targets[i].GetEntity() : nullptr);
}

void axEntity::Event_RandomTarget(const char *ignore) {
	// Done first so the draw cannot land on an empty slot. Since this can shorten the list,
	// indices a script took earlier may no longer fit.
	RemoveNullTargets();
	if (!targets.Num()) {
		axThread::ReturnEntity(nullptr);
		return;
	}
	int ignoreNum = -1;
	// With a single target the name to ignore is not looked at, so that target is returned even if
	// it is the one named.
	if (ignore[0] && targets.Num() > 1) {
		for (int i = 0; i < targets.Num(); i++) {
			const axEntity *ent = targets[i].GetEntity();
			if (ent && ent->name == ignore) {
				ignoreNum = i;
				break;
			}
		}
	}
	int num;
	if (ignoreNum >= 0) {
		// Draws from one fewer and steps over the ignored slot, which keeps the odds equal for the
		// rest. With 4 targets and slot 1 ignored, draws of 0, 1 and 2 become 0, 2 and 3.
		num = gameLocal.random.RandomInt(targets.Num() - 1);
		if (num >= ignoreNum) {
			num++;
		}
	} else {
		num = gameLocal.random.RandomInt(targets.Num());
	}
	axThread::ReturnEntity(targets[num].GetEntity());
}

// Bind accepts a null master, in which case this only undoes the present bind.
void axEntity::Event_Bind(axEntity *master) {
	Bind(master, true);
}

void axEntity::Event_BindPosition(axEntity *master) {
	Bind(master, false);
}

// Script numbers arrive as floats, so any value other than 0 asks for the master's orientation to
// be followed.
void axEntity::Event_BindToJoint(axEntity *master, const char *jointname, float orientated) {
	BindToJoint(master, jointname, orientated != 0.0f);
}

void axEntity::Event_Unbind() {
	Unbind();
}

void axEntity::Event_RemoveBinds() {
	RemoveBinds();
}

void axEntity::Event_SetOwner(axEntity *owner) {
	// An entity may have several clip models, and each one carries its own owner. With none, the
	// call does nothing.
	for (int i = 0; i < physics->GetNumClipModels(); i++) {
		physics->GetClipModel(i)->SetOwner(owner);
	}
}

void axEntity::Event_SetModel(const char *modelname) {
	SetModel(modelname);
}

void axEntity::Event_SetSkin(const char *skinname) {
	// Written straight into the render entity, so UpdateVisuals has to follow for the change to be
	// shown.
	renderEntity.overrideSkin = declManager->FindSkin(skinname);
	UpdateVisuals();
}

void axEntity::Event_GetWorldOrigin() {
	axThread::ReturnVector(physics->GetOrigin());
}

// The physics object reports its origin in world space but is given it in the master's space,
// hence the conversion here and none in getWorldOrigin.
void axEntity::Event_SetWorldOrigin(const axVec3 &org) {
	physics->SetOrigin(GetLocalCoordinates(org));
	UpdateVisuals();
}

// The counterpart of getWorldOrigin: for a bound entity the answer is relative to its master.
void axEntity::Event_GetOrigin() {
	axThread::ReturnVector(GetLocalCoordinates(physics->GetOrigin()));
}

void axEntity::Event_SetOrigin(const axVec3 &org) {
	SetOrigin(org);
}

// Taken from the physics axis as it is, with no conversion to the master's space such as getOrigin
// makes.
void axEntity::Event_GetAngles() {
	const axAngles ang = physics->GetAxis().ToAngles();
	axThread::ReturnVector(axVec3(ang[0], ang[1], ang[2]));
}

void axEntity::Event_SetAngles(const axVec3 &ang) {
	SetAngles(axAngles(ang[0], ang[1], ang[2]));
}

void axEntity::Event_GetLinearVelocity() {
	axThread::ReturnVector(physics->GetLinearVelocity());
}

void axEntity::Event_SetLinearVelocity(const axVec3 &velocity) {
	physics->SetLinearVelocity(velocity);
}

void axEntity::Event_GetAngularVelocity() {
	axThread::ReturnVector(physics->GetAngularVelocity());
}

void axEntity::Event_SetAngularVelocity(const axVec3 &velocity) {
	physics->SetAngularVelocity(velocity);
}

// The extent of the box along each axis: mins of (-16, -16, 0) and maxs of (16, 16, 72) give (32,
// 32, 72).
void axEntity::Event_GetSize() {
	const axBounds &bounds = physics->GetBounds();
	axThread::ReturnVector(bounds[1] - bounds[0]);
}

// Replaces the collision shape with a plain box. The corners are used as given, so mins should be
// the lower one on every axis.
void axEntity::Event_SetSize(const axVec3 &mins, const axVec3 &maxs) {
	physics->SetClipBox(axBounds(mins, maxs), 1.0f);
}

void axEntity::Event_GetMins() {
	axThread::ReturnVector(physics->GetBounds()[0]);
}

void axEntity::Event_GetMaxs() {
	axThread::ReturnVector(physics->GetBounds()[1]);
}

void axEntity::Event_IsHidden() {
	axThread::ReturnInt(IsHidden() ? 1 : 0);
}

void axEntity::Event_Hide() {
	Hide();
}

void axEntity::Event_Show() {
	Show();
}

void axEntity::Event_Touches(axEntity *ent) {
	if (!ent) {
		axThread::ReturnInt(0);
		return;
	}
	// Compares the two world-space boxes, not the shapes inside them, so entities can count as
	// touching while there is still a gap between their surfaces.
	const bool touching = physics->GetAbsBounds().IntersectsBounds(ent->GetPhysics()->GetAbsBounds());
	axThread::ReturnInt(touching ? 1 : 0);
}

void axEntity::Event_GetShaderParm(int parmnum) {
	// Valid indices run from 0 to MAX_ENTITY_SHADER_PARMS - 1. The array is read right after this,
	// so the check relies on Error not returning.
	if (parmnum < 0 || parmnum >= MAX_ENTITY_SHADER_PARMS) {
		gameLocal.Error("shader parm index (%d) out of range", parmnum);
	}
	axThread::ReturnFloat(renderEntity.shaderParms[parmnum]);
}

void axEntity::Event_SetShaderParm(int parmnum, float value) {
	SetShaderParm(parmnum, value);
}

// Sets the first four parms directly and updates the visuals once, rather than once per parm.
void axEntity::Event_SetShaderParms(float parm0, float parm1, float parm2, float parm3) {
	renderEntity.shaderParms[0] = parm0;
	renderEntity.shaderParms[1] = parm1;
	renderEntity.shaderParms[2] = parm2;
	renderEntity.shaderParms[3] = parm3;
	UpdateVisuals();
}

void axEntity::Event_SetColor(float red, float green, float blue) {
	SetColor(red, green, blue);
}

void axEntity::Event_GetColor() {
	axVec3 out;
	GetColor(out);
	axThread::ReturnVector(out);
}

void axEntity::Event_CacheSoundShader(const char *soundName) {
	// The result is dropped on purpose: looking the sound up now is the whole point, so that it
	// need not be found for the first time when it is played.
	declManager->FindSound(soundName);
}

void axEntity::Event_StartSoundShader(const char *soundName, int channel) {
	// Has no starting value, so StartSoundShader must fill it in even when nothing gets played.
	int length;
	StartSoundShader(declManager->FindSound(soundName), channel, 0, false, &length);
	// The length comes in milliseconds and scripts count in seconds: 1500 becomes 1.5, which can
	// go straight into a wait.
	axThread::ReturnFloat(static_cast<float>(length) * 0.001f);
}

// Takes the name of a sound for StartSound to resolve, where startSoundShader looks the shader up
// itself. The length is handled in the same way.
void axEntity::Event_StartSound(const char *soundName, int channel, int netSync) {
	int length;
	StartSound(soundName, channel, 0, netSync != 0, &length);
	axThread::ReturnFloat(static_cast<float>(length) * 0.001f);
}

void axEntity::Event_StopSound(int channel, int netSync) {
	StopSound(channel, netSync != 0);
}

void axEntity::Event_FadeSound(int channel, float to, float over) {
	// Without an emitter there is nothing to fade, and the call is quietly ignored.
	if (refSound.referenceSound) {
		refSound.referenceSound->FadeSound(channel, to, over);
	}
}

void axEntity::Event_GetNextKey(const char *prefix, const char *lastMatch) {
	// Lets a script step through keys that share a prefix by passing in the last answer until ""
	// comes back. With target0 and target1, "" gives target0 and target0 gives target1. A
	// lastMatch that is no longer among the keys starts the search from the beginning again, so
	// removing keys during such a loop can repeat it.
	const axKeyValue *previous = lastMatch[0] ? spawnArgs.FindKey(lastMatch) : nullptr;
	const axKeyValue *kv = spawnArgs.MatchPrefix(prefix, previous);
	axThread::ReturnString(kv ? kv->GetKey().Text() : "");
}

// Changes the dictionary only. Whatever was already read from the key keeps its value, while later
// readers, such as restorePosition with "origin", see the new one.
void axEntity::Event_SetKey(const char *key, const char *value) {
	spawnArgs.Set(key, value);
}

void axEntity::Event_GetKey(const char *key) {
	axThread::ReturnString(spawnArgs.GetString(key));
}

void axEntity::Event_GetIntKey(const char *key) {
	// Returned as a float to match the 'f' in the event's definition. Whole numbers are exact up
	// to 16777216; above that, some are rounded.
	axThread::ReturnFloat(static_cast<float>(spawnArgs.GetInt(key)));
}

void axEntity::Event_GetFloatKey(const char *key) {
	axThread::ReturnFloat(spawnArgs.GetFloat(key));
}

void axEntity::Event_GetVectorKey(const char *key) {
	axThread::ReturnVector(spawnArgs.GetVector(key, "0 0 0"));
}

// A missing key gives null without a word, as it may be optional. A key that names an entity which
// cannot be found gives null with a warning.
void axEntity::Event_GetEntityKey(const char *key) {
	const axKeyValue *kv = spawnArgs.FindKey(key);
	if (!kv) {
		axThread::ReturnEntity(nullptr);
		return;
	}
	axEntity *ent = gameLocal.FindEntity(kv->GetValue().Text());
	if (!ent) {
		gameLocal.Warning("Couldn't find entity '%s' specified in '%s' key in entity '%s'", kv->GetValue().Text(), key,
			GetName());
	}
	axThread::ReturnEntity(ent);
}

// Goes back to the place and facing in the spawn arguments, not to an earlier position saved at
// run time.
void axEntity::Event_RestorePosition() {
	const axVec3 org = spawnArgs.GetVector("origin", "0 0 0");
	axAngles angles;
	// A full rotation matrix takes precedence over "angle", which can only give the yaw: an angle
	// of 90 becomes (0, 90, 0).
	if (spawnArgs.FindKey("rotation")) {
		angles = spawnArgs.GetMatrix("rotation", "1 0 0 0 1 0 0 0 1").ToAngles();
	} else {
		angles.Set(0.0f, spawnArgs.GetFloat("angle"), 0.0f);
	}
	Teleport(org, angles, nullptr);
	// Runs after the teleport and only warns; nothing is moved back. The team chain can also hold
	// entities bound to others, so only direct binds are looked at.
	for (const axEntity *part = teamChain; part; part = part->teamChain) {
		if (part->bindMaster != this) {
			continue;
		}
		const axPhysics *partPhysics = part->GetPhysics();
		if (partPhysics->IsType(axPhysics_Parametric::Type) &&
			static_cast<const axPhysics_Parametric *>(partPhysics)->IsPusher()) {
			gameLocal.Warning("teleported '%s' which has the pushing mover '%s' bound to it\n", GetName(),
				part->GetName());
		} else if (partPhysics->IsType(axPhysics_AF::Type)) {
			gameLocal.Warning("teleported '%s' which has the articulated figure '%s' bound to it\n", GetName(),
				part->GetName());
		}
	}
}

void axEntity::Event_DistanceTo(axEntity *ent) {
	// A very large answer makes a script's "is it near" test fail without a separate check for
	// null.
	if (!ent) {
		axThread::ReturnFloat(MAX_WORLD_SIZE);
		return;
	}
	// Measured between origins, so large entities can touch while this is still well above 0.
	axThread::ReturnFloat((ent->GetPhysics()->GetOrigin() - physics->GetOrigin()).Length());
}

void axEntity::Event_DistanceToPoint(const axVec3 &point) {
	axThread::ReturnFloat((point - physics->GetOrigin()).Length());
}

// Lets a script test for a function first, since callFunction treats an unknown one as an error.
void axEntity::Event_HasFunction(const char *name) {
	axThread::ReturnInt(scriptObject.GetFunction(name) ? 1 : 0);
}

void axEntity::Event_CallFunction(const char *funcname) {
	axThread *thread = axThread::CurrentThread();
	// The function is run by the calling script's own thread, so there has to be one. Each check
	// here guards what the next lines use and relies on Error not returning.
	if (!thread) {
		gameLocal.Error("Event 'callFunction' called from outside thread");
	}
	const axScriptFunction *func = scriptObject.GetFunction(funcname);
	if (!func) {
		gameLocal.Error("Unknown function '%s' in '%s'", funcname, scriptObject.GetTypeName());
	}
	// The single parameter allowed is the object itself, so the function cannot take further
	// arguments through this event.
	if (func->type->NumParameters() != 1) {
		gameLocal.Error("Function '%s' has the wrong number of parameters for 'callFunction'", funcname);
	}
	// The parameter's type must be this object's type or one it inherits from; otherwise the
	// function would run on an object of the wrong kind.
	if (!scriptObject.GetTypeDef()->Inherits(func->type->GetParmType(0))) {
		gameLocal.Error("Function '%s' is the wrong type for 'callFunction'", funcname);
	}
	thread->CallFunction(this, func, false);
}

void axEntity::Event_SetNeverDormant(int enable) {
	flags.neverDormant = enable != 0;
	// Cleared when switching either way, so time counted toward dormancy before the call does not
	// carry over.
	dormantStartTime = 0;
}

// Holds up the calling script, not the entity, which is why a call from outside a thread is an
// error.
void axEntity::Event_Wait(float time) {
	axThread *thread = axThread::CurrentThread();
	if (!thread) {
		gameLocal.Error("Event 'wait' called from outside thread");
	}
	thread->WaitSec(time);
}

void axEntity::Event_WaitFrame() {
	// Unlike wait, a call from outside a thread is passed over without an error.
	if (axThread::CurrentThread()) {
		axThread::CurrentThread()->WaitFrame();
	}
}
