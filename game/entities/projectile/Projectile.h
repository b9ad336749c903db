// axProjectile and its states, what weapons, monsters and scripts fire.
#ifndef VORN3_GAME_ENTITIES_PROJECTILE_PROJECTILE_H
#define VORN3_GAME_ENTITIES_PROJECTILE_PROJECTILE_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Force_Constant.h"
#include "game/physics/Physics_RigidBody.h"
#include "renderer/RenderWorld.h"

class axDeclParticle;

// Makes a projectile explode where it is.
extern const axEventDef EV_Explode;
extern const axEventDef EV_Fizzle;
extern const axEventDef EV_RadiusDamage;
extern const axEventDef EV_GetProjectileState;

enum axProjectileState {
	SPAWNED = 0,
	CREATED = 1,
	LAUNCHED = 2,
	FIZZLED = 3,
	EXPLODED = 4,
};

// What weapons, monsters and scripts fire: a rigid body thrown along a
// direction that explodes on what its definition lets it detonate on, or
// fizzles at the end of its fuse. Everything it does is read from its
// definition's keys.
class axProjectile : public axEntity {
	CLASS_PROTOTYPE(axProjectile);

public:
	axProjectile();
	~axProjectile() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void FreeLightDef() override;
	bool Collide(const axTraceResult &collision, const axVec3 &velocity) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;

	// Readies the projectile at the start, heading along the unit direction.
	void Create(axEntity *owner, const axVec3 &start, const axVec3 &dir);
	// Sets it flying: the push velocity is the shooter's own, the time since
	// fire shortens the fuse, the launch power scales the speed.
	virtual void Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity,
		float timeSinceFire = 0.0f, float launchPower = 1.0f, float dmgPower = 1.0f);
	// Detonates at the collision; the spared entity takes no splash damage.
	virtual void Explode(const axTraceResult &collision, axEntity *ignore);
	void Fizzle();

	axEntity *GetOwner() const { return owner.GetEntity(); }
	axProjectileState GetProjectileState() const { return state; }
	float GetDamagePower() const { return damagePower; }
	int GetLightDefHandle() const { return lightDefHandle; }
	const renderLight_t &GetRenderLight() const { return renderLight; }
	bool IsTracer() const { return projectileFlags.isTracer; }

	static axVec3 GetVelocity(const axDict *projectile);
	static axVec3 GetGravity(const axDict *projectile);
	// The impact sound on the sound entity and the impact decal of the
	// surface hit.
	static void DefaultDamageEffect(axEntity *soundEnt, const axDict &projectileDef, const axTraceResult &collision,
		const axVec3 &velocity);
	// The impact effect here and, on the server, the impact event to the clients.
	void AddDefaultDamageEffect(const axTraceResult &collision, const axVec3 &velocity);

	// The network (ProjectileNetwork.cpp): the snapshot record, a client's
	// flight, the impact event, and a client's decision on an impact (also
	// the weapon's hit scan's).
	enum { EVENT_DAMAGE_EFFECT = axEntity::EVENT_MAXEVENTS, EVENT_MAXEVENTS };
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	void ClientPredictionThink() override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	static bool ClientPredictionCollide(axEntity *soundEnt, const axDict &projectileDef, const axTraceResult &collision,
		const axVec3 &velocity, bool addDamageEffect);

	// The axis of a projectile flying along the unit direction: its third row
	// points along the flight.
	static axMat3 AxisFromDirection(const axVec3 &dir);

protected:
	axEntityPtr<axEntity> owner;
	struct projectileFlags_s {
		bool detonateOnWorld : 1;
		bool detonateOnActor : 1;
		bool randomShaderSpin : 1;
		bool isTracer : 1;
		bool noSplashDamage : 1;
	} projectileFlags = {};
	float thrust = 0.0f;
	int thrustEndTime = 0;
	float damagePower = 1.0f;
	renderLight_t renderLight = {};
	int lightDefHandle = -1;
	axVec3 lightOffset = axVec3(0.0f, 0.0f, 0.0f);
	int lightStartTime = 0;
	int lightEndTime = 0;
	axVec3 lightColor = axVec3(0.0f, 0.0f, 0.0f);
	axForce_Constant thruster;
	axPhysics_RigidBody physicsObj;
	const axDeclParticle *smokeFly = nullptr;
	int smokeFlyTime = 0;
	axProjectileState state = SPAWNED;
	bool fullPhysicsSync = false;

private:
	// A trace at the physics origin facing up, touching nothing.
	axTraceResult RecordAtOrigin() const;
	// Pieces of the named axDebris definition thrown from the origin, up to
	// one less than "debris_count"; each direction from three draws.
	void SpawnDebris(const char *defName, float spread, float rise);

	void Event_Explode();
	void Event_Fizzle();
	void Event_RadiusDamage(axEntity *ignore);
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_GetProjectileState();
};

#endif
