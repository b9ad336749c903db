// axExplodingBarrel and its burn, explosion and respawn states.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_EXPLODINGBARREL_H
#define VORN3_GAME_ENTITIES_MOVEABLE_EXPLODINGBARREL_H

#include "game/entities/moveable/Barrel.h"
#include "renderer/RenderParms.h"

enum axBarrelState {
	BARREL_INTACT = 0,
	BARREL_BURNING = 1,
	BARREL_FUSE_DONE = 2,
	BARREL_EXPLODED = 3,
};

// A barrel that burns and explodes: killed, activated or caught in a
// splash it burns for its "burn" time or explodes at once, hides, deals its
// radius damage, shows its explosion and throws its debris; then it goes,
// or comes back at its spawn point once no player is near.
class axExplodingBarrel : public axBarrel {
	CLASS_PROTOTYPE(axExplodingBarrel);

public:
	enum { BARREL_EVENT_EXPLODE = EVENT_MAXEVENTS, BARREL_EVENT_MAXEVENTS };

	axExplodingBarrel();
	~axExplodingBarrel() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;

	int GetBarrelState() const { return barrelState; }
	int GetParticleHandle() const { return particleHandle; }
	int GetLightHandle() const { return lightHandle; }
	const renderLight_t &GetBurnLight() const { return burnLight; }

private:
	int barrelState = BARREL_INTACT;
	axVec3 homeOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 homeAxis;
	int particleHandle = -1;
	int lightHandle = -1;
	renderEntity_t particleEntity = {};
	renderLight_t burnLight = {};
	int particleStartTime = 0;
	int lightStartTime = 0;
	float timeKey = 0.0f;

	void PlayExplosionEffects();
	void StartParticles(const char *modelDefName, bool burning);
	void StartLight(const char *materialName);
	void FreeParticles();
	void FreeLight();
	void ThrowDebris();

	void Event_Activate(axEntity *activator);
	void Event_Explode();
	void Event_Respawn();
	void Event_TriggerTargets();
};

#endif
