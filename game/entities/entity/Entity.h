// axEntity, the base of every game object: spawn keys, physics, render
// entity, binding, signals, sounds, damage and networking.
#ifndef VORN3_GAME_ENTITIES_ENTITY_ENTITY_H
#define VORN3_GAME_ENTITIES_ENTITY_ENTITY_H

#include "game/EntityPtr.h"
#include "game/entities/SoundRef.h"
#include "game/framework/Class.h"
#include "game/physics/Physics_Static.h"
#include "game/script/Script_ScriptObject.h"
#include "lib/core/Dict.h"
#include "lib/core/LinkList.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Curve_Spline.h"
#include "renderer/RenderParms.h"

class axAnimator;
class axBitMsg;
class axBitMsgDelta;
class axDeclSkin;
class axLexer;
class axThread;
class axScriptFunction;
class axSoundShader;
class axUserInterface;
struct pvsHandle_t;

extern const axEventDef EV_PostSpawn;
extern const axEventDef EV_FindTargets;
extern const axEventDef EV_Touch;
extern const axEventDef EV_Activate;
extern const axEventDef EV_ActivateTargets;
extern const axEventDef EV_SpawnBind;
extern const axEventDef EV_SetOwner;
extern const axEventDef EV_Hide;
extern const axEventDef EV_Show;
extern const axEventDef EV_UpdateCameraTarget;
extern const axEventDef EV_ReachedPos;
extern const axEventDef EV_ReachedAng;
extern const axEventDef EV_TeamBlocked;
extern const axEventDef EV_PartBlocked;
extern const axEventDef EV_SetLinearVelocity;
extern const axEventDef EV_SetAngularVelocity;
extern const axEventDef EV_StartSoundShader;
extern const axEventDef EV_StopSound;
extern const axEventDef EV_GetAngles;
extern const axEventDef EV_SetAngles;

// The names of the surface types, the low four bits of a material's flags.
extern const char *const surfaceTypeNames[16];

// What an active entity does when it thinks; it is on the game's active list
// while any is set.
enum axThinkFlags {
	// The subclass's own think work.
	THINK_RUN = 1,
	THINK_PHYSICS = 2,
	THINK_ANIMATE = 4,
	// The render entity changed and goes to the render world at the next Present.
	THINK_VISUALS = 8,
	// Particle emitters on joints run.
	THINK_PARTICLES = 16,
};

// Signals script threads wait for; the others are the scripts' own.
const int NUM_SIGNALS = 10;
const int SIG_TOUCH = 0;
const int SIG_TRIGGER = 2;
const int SIG_REMOVED = 3;
const int SIG_BLOCKED = 5;
// Threads waiting on one signal of one entity.
const int MAX_SIGNAL_THREADS = 16;

// An entity touches at most this many PVS areas; more count as the areas of
// a cube around its centre.
const int MAX_PVS_AREAS = 4;

// A script function waiting for an entity's signal, with its thread.
struct signal_t {
	int threadnum;
	const axScriptFunction *function;
};

struct signalList_t {
	axList<signal_t> signal[NUM_SIGNALS];
};

// The base class of every game object: its slot and name, spawn arguments,
// script object, think flags and dormancy, render entity and sound
// reference, physics and bind team, PVS areas and script signals.
class axEntity : public axClass {
	CLASS_PROTOTYPE(axEntity);

public:
	int entityNumber = ENTITYNUM_NONE;
	int entityDefNumber = -1;
	axLinkList<axEntity> spawnedListNode;
	axLinkList<axEntity> activeListNode;
	axLinkList<axEntity> snapshotListNode;
	int snapshotSequence = -1;
	int snapshotBitCount = 0;
	axStr name;
	axDict spawnArgs;
	axScriptObject scriptObject;
	int thinkFlags = 0;
	int dormantStartTime = 0;
	bool cinematic = false;
	renderView_t *renderView = nullptr;
	axEntity *cameraTarget = nullptr;
	axList<axEntityPtr<axEntity>> targets;
	int health = 0;

	// In this order; saved as two bytes (Save).
	struct entityFlags_s {
		bool notarget : 1;
		bool noknockback : 1;
		bool takedamage : 1;
		bool hidden : 1;
		bool bindOrientated : 1;
		bool solidForTeam : 1;
		bool forcePhysicsUpdate : 1;
		bool selected : 1;
		bool neverDormant : 1;
		bool isDormant : 1;
		bool hasAwakened : 1;
		bool networkSync : 1;
	} flags;

	axEntity();
	~axEntity() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	// The entity flags as the save holds them, two bytes.
	void WriteFlags(axSaveGame *savefile) const;
	void ReadFlags(axRestoreGame *savefile);
	// Before a refused restore deletes it: drops its links to other restored
	// objects, which may be gone already, and the scripts waiting on it,
	// which must not run.
	virtual void ForgetRestoredLinks();

	const char *GetEntityDefName() const;
	// Whether the game's table holds the entity in its slot.
	bool InEntityTable() const;
	void SetName(const char *newname);
	const char *GetName() const { return name.Text(); }
	virtual void UpdateChangeableSpawnArgs(const axDict *source);
	// Opens the entity's dialog in the editor tools; plain entities have none.
	virtual void ShowEditingDialog() {}

	// The entity's own view: from its physics, 120 degrees wide and high.
	virtual renderView_t *GetRenderView();

	// Think flags; a physics flag wakes the team master first, and a team
	// master keeps physics while its members need it.
	virtual void Think();
	void BecomeActive(int flags);
	void BecomeInactive(int flags);
	bool IsActive() const { return activeListNode.InList(); }
	// True while the entity is far from every player: dormancy-capable
	// subclasses skip their think then.
	bool CheckDormant();
	virtual void DormantBegin() {}
	virtual void DormantEnd() {}
	bool IsHidden() const { return flags.hidden; }

	// Visuals.
	virtual void Present();
	virtual renderEntity_t *GetRenderEntity() { return &renderEntity; }
	virtual int GetModelDefHandle() { return modelDefHandle; }
	virtual void SetModel(const char *modelname);
	void SetSkin(const axDeclSkin *skin);
	const axDeclSkin *GetSkin() const { return renderEntity.overrideSkin; }
	void SetShaderParm(int parmnum, float value);
	virtual void SetColor(float red, float green, float blue);
	virtual void SetColor(const axVec3 &color);
	virtual void GetColor(axVec3 &out) const;
	virtual void SetColor(const axVec4 &color);
	virtual void GetColor(axVec4 &out) const;
	virtual void FreeModelDef();
	virtual void FreeLightDef() {}
	virtual void Hide();
	virtual void Show();
	void UpdateModelTransform();
	void UpdateModel();
	void UpdateVisuals();
	void UpdatePVSAreas();
	void UpdatePVSAreas(const axVec3 &pos);
	int GetNumPVSAreas();
	const int *GetPVSAreas();
	void ClearPVSAreas() { numPVSAreas = -1; }
	bool PhysicsTeamInPVS(pvsHandle_t pvsHandle);
	static bool ModelCallback(renderEntity_t *renderEntity, const renderView_t *renderView);
	bool UpdateRenderEntity(renderEntity_t *renderEntity, const renderView_t *renderView);
	virtual bool UpdateAnimationControllers() { return false; }
	// The animator of skeletal entities; none here.
	virtual axAnimator *GetAnimator() { return nullptr; }

	// GUIs.
	static void UpdateGuiParms(axUserInterface *gui, const axDict *args);
	static void AddRenderGui(const char *name, axUserInterface **gui, const axDict *args);
	void TriggerGuis();
	// Runs the command text a GUI of guiEnt produced for this entity; true
	// when it asked the GUI to close.
	bool HandleGuiCommands(axEntity *guiEnt, const char *cmds);
	virtual bool HandleSingleGuiCommand(axEntity *entityGui, axLexer *src) {
		(void)entityGui, (void)src;
		return false;
	}
	virtual bool CanPlayChatterSounds() const { return true; }

	// Binding and the bind team.
	void Bind(axEntity *master, bool orientateToMaster);
	void BindToJoint(axEntity *master, const char *jointname, bool orientateToMaster);
	void BindToJointHandle(axEntity *master, int jointnum, bool orientateToMaster);
	void BindToBody(axEntity *master, int bodyId, bool orientateToMaster);
	void Unbind();
	void RemoveBinds();
	bool IsBound() const { return bindMaster != nullptr; }
	bool IsBoundTo(const axEntity *master) const;
	axEntity *GetBindMaster() const { return bindMaster; }
	int GetBindJoint() const { return bindJoint; }
	int GetBindBody() const { return bindBody; }
	axEntity *GetTeamMaster() const { return teamMaster; }
	axEntity *GetTeamChain() const { return teamChain; }
	void JoinTeam(axEntity *teammember);
	void QuitTeam();
	// Takes the entity alone out of its team; its followers stay.
	void LeaveTeam();
	virtual void PreBind() {}
	virtual void PostBind() {}
	virtual void PreUnbind() {}
	virtual void PostUnbind() {}

	// Positions relative to the bind master; unchanged when unbound.
	bool GetMasterPosition(axVec3 &masterOrigin, axMat3 &masterAxis) const;
	axVec3 GetLocalVector(const axVec3 &vec) const;
	axVec3 GetLocalCoordinates(const axVec3 &vec) const;
	axVec3 GetWorldVector(const axVec3 &vec) const;
	axVec3 GetWorldCoordinates(const axVec3 &vec) const;
	void GetWorldVelocities(axVec3 &linearVelocity, axVec3 &angularVelocity) const;
	void ConvertLocalToWorldTransform(axVec3 &offset, axMat3 &axis);

	// Physics.
	void SetPhysics(axPhysics *phys);
	axPhysics *GetPhysics() const { return physics; }
	// The pointer alone, for a restore: the physics is restored as it was.
	void SetPhysicsPointer(axPhysics *phys) { physics = phys; }
	// Runs the physics of the bind team this entity masters; false when a
	// member was blocked and the members before it moved back.
	bool RunPhysics();
	void UpdateFromPhysics(bool moveBack);
	void SetOrigin(const axVec3 &org);
	void SetAxis(const axMat3 &axis);
	void SetAngles(const axAngles &ang);
	bool GetFloorPos(float max_dist, axVec3 &floorpos) const;
	virtual void Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination);
	virtual bool GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) {
		(void)origin, (void)axis;
		return false;
	}
	virtual bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis);
	// The physics hit something during a move; true asks a rigid body to stop.
	virtual bool Collide(const axTraceResult &collision, const axVec3 &velocity) {
		(void)collision, (void)velocity;
		return false;
	}
	virtual axImpactInfo GetImpactInfo(axEntity *ent, int id, const axVec3 &point);
	virtual void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse);
	virtual void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force);
	virtual void ActivatePhysics(axEntity *ent);
	virtual bool IsAtRest() const;
	virtual int GetRestStartTime() const;
	virtual void AddContactEntity(axEntity *ent);
	virtual void RemoveContactEntity(axEntity *ent);
	// Damage. Whether a point reaches the entity: its bounds' centre, else
	// one of six points 15 units off it; the point that did.
	virtual bool CanDamage(const axVec3 &origin, axVec3 &damagePoint) const;
	// The damage definition's "damage" off health; Killed at 0 or less
	// (health clamped to -999), Pain otherwise.
	virtual void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location);
	// An attacker may change the damage it deals.
	virtual void DamageFeedback(axEntity *victim, axEntity *inflictor, int &damage) {
		(void)victim, (void)inflictor, (void)damage;
	}
	// True when the pain was shown.
	virtual bool Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) {
		(void)inflictor, (void)attacker, (void)damage, (void)dir, (void)location;
		return false;
	}
	virtual void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) {
		(void)inflictor, (void)attacker, (void)damage, (void)dir, (void)location;
	}
	// The hit's sound and wound decal, chosen by the hit surface's type.
	virtual void AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity, const char *damageDefName);
	// A decal of size units across laid on the entity's dynamic model.
	virtual void ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material);
	// The wound key of the surface type ("snd_%s" with "metal"): the entity's
	// own spawn arguments first, then the damage definition's; a random one
	// among the keys of the prefix when random is set.
	const char *DamageEffectKey(const axDict &damageDef, const char *format, int surfaceType, bool random) const;
	// A path from the first "curve_" spawn argument, owned by the caller; none without one.
	axCurve_Spline<axVec3> *GetSpline() const;

	// Script object.
	virtual bool ConstructScriptObjectAtSpawn() { return true; }
	virtual axThread *ConstructScriptObject();
	virtual void DeconstructScriptObject();

	virtual void ClientPredictionThink();

	// Network events of this class; subclasses number theirs from
	// EVENT_MAXEVENTS on.
	enum { EVENT_STARTSOUNDSHADER, EVENT_STOPSOUNDSHADER, EVENT_MAXEVENTS };
	// The entity's snapshot record; the entity base has no fields of its
	// own, its subclasses write theirs.
	virtual void WriteToSnapshot(axBitMsgDelta &msg) const { (void)msg; }
	virtual void ReadFromSnapshot(const axBitMsgDelta &msg) { (void)msg; }
	// Network state. Bind, colour and GUI fields of the snapshot records.
	void WriteBindToSnapshot(axBitMsgDelta &msg) const;
	void ReadBindFromSnapshot(const axBitMsgDelta &msg);
	void WriteColorToSnapshot(axBitMsgDelta &msg) const;
	void ReadColorFromSnapshot(const axBitMsgDelta &msg);
	void WriteGUIToSnapshot(axBitMsgDelta &msg) const;
	void ReadGUIFromSnapshot(const axBitMsgDelta &msg);
	// One-off events: the server's reliable message to its clients, and a
	// client's to the server. Parameters over EVENT_PARAM_BYTES are refused.
	void ServerSendEvent(int eventId, const axBitMsg *msg, bool saveEvent, int excludeClient) const;
	void ClientSendEvent(int eventId, const axBitMsg *msg) const;
	// True when the event was handled.
	virtual bool ClientReceiveEvent(int event, int time, const axBitMsg &msg);
	virtual bool ServerReceiveEvent(int event, int time, const axBitMsg &msg) {
		(void)event, (void)time, (void)msg;
		return false;
	}

	// Sounds.
	bool StartSound(const char *soundName, int channel, int soundShaderFlags, bool broadcast, int *length);
	bool StartSoundShader(const axSoundShader *shader, int channel, int soundShaderFlags, bool broadcast,
		int *length);
	void StopSound(int channel, bool broadcast);
	void SetSoundVolume(float volume);
	void UpdateSound();
	void FadeMusic(int channel, float to, float over);
	int GetListenerId() const { return refSound.listenerId; }
	axSoundEmitter *GetSoundEmitter() const { return refSound.referenceSound; }
	void FreeSoundEmitter(bool immediate);

	// Signals, targets, touching.
	void SetSignal(int signalnum, axThread *thread, const axScriptFunction *function);
	void ClearSignal(int signalnum);
	void ClearSignalThread(int signalnum, axThread *thread);
	bool HasSignal(int signalnum) const;
	void Signal(int signalnum);
	void SignalEvent(int signalnum);
	void FindTargets();
	void RemoveNullTargets();
	void ActivateTargets(axEntity *activator) const;
	bool TouchTriggers();

	renderEntity_t renderEntity;
	int modelDefHandle = -1;
	axSoundRef refSound;
	axEntity *bindMaster = nullptr;
	int bindJoint = -1;
	int bindBody = -1;
	axEntity *teamMaster = nullptr;
	axEntity *teamChain = nullptr;

protected:
	// Adds the model to the render world or updates it there; nothing while
	// hidden or without a model.
	void PresentModelDefChange();
	// The screens that show this entity's view lose it as it goes.
	void ReleaseCameraScreens();
	axPhysics_Static defaultPhysics;
	axPhysics *physics = nullptr;
	int numPVSAreas = -1;
	int pvsAreas[MAX_PVS_AREAS] = {};
	signalList_t *signals = nullptr;
	int guiNetworkState = -1;

private:
	void InitDefaultPhysics(const axVec3 &origin, const axMat3 &axis);
	void ResolveLocalizedSpawnArgs();
	bool StartSoundShaderNoChecks(const axSoundShader *shader, int channel, int soundShaderFlags, bool broadcast,
		int *length);
	bool InitBind(axEntity *master);
	// Binds with the fields, between the PreBind and PostBind hooks.
	void FinishBind(axEntity *master, int joint, int body, bool orientateToMaster);
	// Whether the entity is bound, directly or through its masters, to this one.
	bool BoundToMe(const axEntity *ent) const { return ent->IsBoundTo(this); }

	// Script events.
	void Event_GetName();
	void Event_SetName(const char *newname);
	void Event_FindTargets();
	void Event_ActivateTargets(axEntity *activator);
	void Event_NumTargets();
	void Event_GetTarget(float index);
	void Event_RandomTarget(const char *ignore);
	void Event_Bind(axEntity *master);
	void Event_BindPosition(axEntity *master);
	void Event_BindToJoint(axEntity *master, const char *jointname, float orientated);
	void Event_Unbind();
	void Event_RemoveBinds();
	void BindFromSpawnArgs();
	void Event_SetOwner(axEntity *owner);
	void Event_SetModel(const char *modelname);
	void Event_SetSkin(const char *skinname);
	void Event_GetWorldOrigin();
	void Event_SetWorldOrigin(const axVec3 &org);
	void Event_GetOrigin();
	void Event_SetOrigin(const axVec3 &org);
	void Event_GetAngles();
	void Event_SetAngles(const axVec3 &ang);
	void Event_GetLinearVelocity();
	void Event_SetLinearVelocity(const axVec3 &velocity);
	void Event_GetAngularVelocity();
	void Event_SetAngularVelocity(const axVec3 &velocity);
	void Event_GetSize();
	void Event_SetSize(const axVec3 &mins, const axVec3 &maxs);
	void Event_GetMins();
	void Event_GetMaxs();
	void Event_IsHidden();
	void Event_Hide();
	void Event_Show();
	void Event_Touches(axEntity *ent);
	void Event_GetShaderParm(int parmnum);
	void Event_SetShaderParm(int parmnum, float value);
	void Event_SetShaderParms(float parm0, float parm1, float parm2, float parm3);
	void Event_SetColor(float red, float green, float blue);
	void Event_GetColor();
	void Event_CacheSoundShader(const char *soundName);
	void Event_StartSoundShader(const char *soundName, int channel);
	void Event_StartSound(const char *soundName, int channel, int netSync);
	void Event_StopSound(int channel, int netSync);
	void Event_FadeSound(int channel, float to, float over);
	void Event_SetGuiParm(const char *key, const char *val);
	void Event_SetGuiFloat(const char *key, float f);
	void Event_GetNextKey(const char *prefix, const char *lastMatch);
	void Event_SetKey(const char *key, const char *value);
	void Event_GetKey(const char *key);
	void Event_GetIntKey(const char *key);
	void Event_GetFloatKey(const char *key);
	void Event_GetVectorKey(const char *key);
	void Event_GetEntityKey(const char *key);
	void Event_RestorePosition();
	void Event_UpdateCameraTarget();
	void Event_DistanceTo(axEntity *ent);
	void Event_DistanceToPoint(const axVec3 &point);
	void Event_HasFunction(const char *name);
	void Event_CallFunction(const char *name);
	void Event_SetNeverDormant(int enable);
	void Event_Wait(float time);
	void Event_WaitFrame();
};

#endif
