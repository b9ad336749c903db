#ifndef VORN3_GAME_ENTITIES_ENTITY_H
#define VORN3_GAME_ENTITIES_ENTITY_H

#include "game/framework/Class.h"
#include "game/physics/Physics_Static.h"
#include "game/script/Script_ScriptObject.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axThread;
class axScriptFunction;

extern const axEventDef EV_Activate;
extern const axEventDef EV_ReachedPos;
extern const axEventDef EV_ReachedAng;
extern const axEventDef EV_TeamBlocked;
extern const axEventDef EV_PartBlocked;

// Think flags: what an active entity runs each frame.
const int TH_THINK = 1;
const int TH_PHYSICS = 2;

const int NUM_SIGNALS = 10;
const int SIG_TRIGGER = 2;
const int SIG_BLOCKED = 5;

// A script function bound to an entity's signal, with the thread that bound it.
struct signal_t {
	int threadnum;
	const axScriptFunction *function;
};

// The base class of all entities: its slot number, name, spawn arguments and
// health, its script object and signal bindings, its physics, and the two
// steps that rebuild its visuals after a load.
class axEntity : public axClass {
	CLASS_PROTOTYPE(axEntity);

public:
	axEntity();
	~axEntity() override;

	int entityNumber = 0;
	axStr name;
	axDict spawnArgs;
	int health = 0;
	axScriptObject scriptObject;

	const char *GetName() const { return name.Text(); }

	// Updates the entity's model and sound from its state.
	virtual void UpdateVisuals() {}
	// Hands the entity's render entity to the render world when it needs an update.
	virtual void Present() {}

	void SetSignal(int signalnum, const axThread *thread, const axScriptFunction *function);
	void ClearSignalThread(int signalnum, const axThread *thread);
	bool HasSignal(int signalnum) const { return signalnum >= 0 && signalnum < NUM_SIGNALS && signals[signalnum].Num() > 0; }
	// Runs every function bound to the signal in a thread of its own.
	void Signal(int signalnum);
	// Entities without GUIs have nothing to trigger.
	virtual void TriggerGuis() {}

	// The physics object becomes current, or the default static physics
	// with none; the default's clip model goes when another takes over.
	void SetPhysics(axPhysics *phys);
	axPhysics *GetPhysics() const { return physics; }
	// Runs the physics of the bind team this entity masters for the frame;
	// false when a member was blocked and the team moved back.
	bool RunPhysics();
	// Updates the visuals after the physics moved the entity.
	void UpdateFromPhysics(bool moveBack);
	// The bind master's world position; false with zero and the identity
	// when unbound.
	bool GetMasterPosition(axVec3 &masterOrigin, axMat3 &masterAxis) const;
	void ActivatePhysics(axEntity *ent);
	void AddContactEntity(axEntity *ent);
	void RemoveContactEntity(axEntity *ent);
	virtual void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse);
	virtual void AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force);
	// The physics hit something during a move; true asks a rigid body to stop.
	virtual bool Collide(const axTraceResult &collision, const axVec3 &velocity) {
		(void)collision, (void)velocity;
		return false;
	}
	virtual axImpactInfo GetImpactInfo(axEntity *ent, int id, const axVec3 &point);
	bool IsAtRest() const { return physics->IsAtRest(); }
	// Adds think flags; a member of a bind team wakes its team master's physics first.
	void BecomeActive(int flags);
	// Clears think flags; a team master keeps physics while a member still moves.
	void BecomeInactive(int flags);
	bool IsActive() const { return thinkFlags != 0; }
	int thinkFlags = 0;
	// No damage is applied until damage definitions are.
	virtual void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) {
		(void)inflictor, (void)attacker, (void)dir, (void)damageDefName, (void)damageScale, (void)location;
	}

	// The bind team: the master runs the physics of itself and every member
	// along teamChain.
	axEntity *bindMaster = nullptr;
	bool bindOrientated = false;
	axEntity *teamMaster = nullptr;
	axEntity *teamChain = nullptr;
	struct entityFlags_s {
		// Collides with the other members of its bind team.
		bool solidForTeam = false;
		// Updates its visuals after every physics run.
		bool forcePhysicsUpdate = false;
	} fl;

private:
	axList<signal_t> signals[NUM_SIGNALS];
	axPhysics_Static defaultPhysicsObj;
	axPhysics *physics;
};

// The entity class whose view a cinematic shows.
class axCamera : public axEntity {
	CLASS_PROTOTYPE(axCamera);
};

#endif
