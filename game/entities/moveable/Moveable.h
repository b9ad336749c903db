// axMoveable, the loose prop on a rigid body.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_MOVEABLE_H
#define VORN3_GAME_ENTITIES_MOVEABLE_MOVEABLE_H

#include <memory>

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/geometry/Curve_Spline.h"

// Takes the object out of the way of movement: no longer solid.
extern const axEventDef EV_BecomeNonSolid;
extern const axEventDef EV_IsAtRest;
extern const axEventDef EV_EnableDamage;

// A loose prop on a rigid body: it falls, bounces, slides and is pushed,
// thrown and shot; impacts sound by their speed and may damage what they
// hit; at death it may break into another model or go. The only kind the
// player's movement pushes.
class axMoveable : public axEntity {
	CLASS_PROTOTYPE(axMoveable);

public:
	axMoveable();
	~axMoveable() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Hide() override;
	void Show() override;
	bool Collide(const axTraceResult &collision, const axVec3 &velocity) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	// Lets a thrown prop damage what it hits for the seconds (for good when
	// the duration is 0), then no longer.
	void EnableDamage(bool enable, float duration);
	void BecomeNonSolid();
	// The bounce volume of an impact at the speed into the surface; 0 for
	// none (80 units/s or slower).
	static float BounceVolume(float speed);

	axPhysics_RigidBody &GetRigidBody() { return physics; }
	bool DamageEnabled() const { return damageEnabled; }
	const axCurve_Spline<axVec3> *GetStartSpline() const { return startSpline.get(); }
	const axVec3 &GetStartSplineDir() const { return startSplineDir; }

protected:
	axPhysics_RigidBody physics;
	axStr brokenModelName;
	axStr collisionDamageDef;
	axStr collideFx;
	int collideFxReadyTime = 0;
	float minDamageVelocity = 100.0f;
	float maxDamageVelocity = 200.0f;
	std::unique_ptr<axCurve_Spline<axVec3>> startSpline;
	axVec3 startSplineDir = axVec3(0.0f, 0.0f, 0.0f);
	bool explode = false;
	bool unbindOnDeath = false;
	bool allowStep = false;
	bool damageEnabled = false;
	int damageReadyTime = 0;
	int bounceSoundReadyTime = 0;

	// Builds the start-up path from the "curve_" keys, its knots spread over
	// "initialSplineTime" from the start time; false without one.
	bool BuildStartSpline(int startTime);
	void StartSpline(int startTime);
	// Steers the body along the start-up path; false once it is over.
	bool FollowStartSpline();

private:
	void Event_Activate(axEntity *activator);
	void Event_SetOwnerFromSpawnArgs();
	void Event_IsAtRest();
	void Event_EnableDamage(float enable);
};

#endif
