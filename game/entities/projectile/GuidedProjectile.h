// axGuidedProjectile, the homing missile, and the spirit orb that flies
// through everything to its enemy and back to its owner.
#ifndef VORN3_GAME_ENTITIES_PROJECTILE_GUIDEDPROJECTILE_H
#define VORN3_GAME_ENTITIES_PROJECTILE_GUIDEDPROJECTILE_H

#include "game/entities/projectile/Projectile.h"

class axDeclParticle;
class axPlayer;

// A homing missile: each tic it turns toward its seek point by at most
// "turn_max" a second, wobbling less as it closes in; with "burstMode" it
// flies the last stretch straight and faster.
class axGuidedProjectile : public axProjectile {
	CLASS_PROTOTYPE(axGuidedProjectile);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float timeSinceFire = 0.0f,
		float launchPower = 1.0f, float dmgPower = 1.0f) override;
	// Where the missile steers: its enemy's eyes a little lowered, another
	// entity's origin, or two seconds ahead without one.
	virtual axVec3 GetSeekPos() const;

	axEntity *GetEnemy() const { return enemy.GetEntity(); }
	void SetEnemy(axEntity *ent) { enemy = ent; }
	const axAngles &GetFlightAngles() const { return angles; }
	const axAngles &GetWobble() const { return rndAng; }
	bool IsUnGuided() const { return unGuided; }

protected:
	float speed = 0.0f;
	axEntityPtr<axEntity> enemy;
	axAngles rndScale = axAngles(0.0f, 0.0f, 0.0f);
	axAngles rndAng = axAngles(0.0f, 0.0f, 0.0f);
	axAngles angles = axAngles(0.0f, 0.0f, 0.0f);
	int rndUpdateTime = 0;
	float turn_max = 0.0f;
	float clamp_dist = 0.0f;
	bool burstMode = false;
	bool unGuided = false;
	float burstDist = 0.0f;
	float burstVelocity = 0.0f;

private:
	// The target a firing player means: what it aims at, else the healthiest
	// visible actor among its enemies.
	axEntity *PlayerTarget(axPlayer *player) const;
	// An enemy removed or dead is no target any more.
	axEntity *LivingEnemy() const;
};

// The spirit orb: it leaves slowly, speeds up, passes through everything to
// its enemy, kills it on arrival and circles there, then flies back to its
// owner and goes.
class axSpiritOrbMissile : public axGuidedProjectile {
	CLASS_PROTOTYPE(axSpiritOrbMissile);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float timeSinceFire = 0.0f,
		float launchPower = 1.0f, float dmgPower = 1.0f) override;
	axVec3 GetSeekPos() const override;

	bool InKillPhase() const { return killPhase; }
	bool InReturnPhase() const { return returnPhase; }
	float GetSpeed() const { return speed; }

private:
	axVec3 startingVelocity = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 endingVelocity = axVec3(0.0f, 0.0f, 0.0f);
	float accelTime = 0.0f;
	int launchTime = 0;
	bool killPhase = false;
	bool returnPhase = false;
	axVec3 destOrg = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 orbitOrg = axVec3(0.0f, 0.0f, 0.0f);
	int orbitTime = 0;
	int smokeKillTime = 0;
	const axDeclParticle *smokeKill = nullptr;

	void KillTarget(const axVec3 &dir);
	void ReturnToOwner();
	// Back at the owner (the sound played), or its owner gone: hidden and
	// removed, the owner's orb in hand again.
	void Vanish(const char *sound);
};

#endif
