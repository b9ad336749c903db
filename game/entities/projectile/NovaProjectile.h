// axNovaProjectile, the energy ball that lashes nearby actors with beams.
#ifndef VORN3_GAME_ENTITIES_PROJECTILE_NOVAPROJECTILE_H
#define VORN3_GAME_ENTITIES_PROJECTILE_NOVAPROJECTILE_H

#include "game/entities/projectile/Projectile.h"

// One beam of a Nova to the actor it lashes.
struct beamTarget_t {
	axEntityPtr<axEntity> target;
	renderEntity_t renderEntity;
	int modelDefHandle;
};

// A slow energy ball that lashes every living actor about it with beams:
// they follow the ball and their targets, hurt them every 333 ms in flight
// and flare at the explosion, hurting them once more. A second model spins
// with the ball; a player a beam holds sees the Nova's tint.
class axNovaProjectile : public axProjectile {
	CLASS_PROTOTYPE(axNovaProjectile);

public:
	axNovaProjectile();
	~axNovaProjectile() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float timeSinceFire = 0.0f,
		float launchPower = 1.0f, float dmgPower = 1.0f) override;
	void Explode(const axTraceResult &collision, axEntity *ignore) override;

	int NumBeams() const { return beamTargets.Num(); }
	const beamTarget_t &Beam(int i) const { return beamTargets[i]; }
	int GetSecondModelDefHandle() const { return secondModelDefHandle; }
	const renderEntity_t &GetSecondModel() const { return secondModel; }
	int GetNextDamageTime() const { return nextDamageTime; }

private:
	axList<beamTarget_t> beamTargets;
	renderEntity_t secondModel = {};
	int secondModelDefHandle = -1;
	int nextDamageTime = 0;
	axStr damageFreq;

	// The spinning model from "model_two", not yet in the render world.
	void SetUpSecondModel();
	void FreeSecondModel();
	// Every beam out of the render world; the local player's tint off.
	void FreeBeams();
	void Event_RemoveBeams();
};

#endif
