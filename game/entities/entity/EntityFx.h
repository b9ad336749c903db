// axEntityFx, which plays an FX declaration's timed actions, and the
// axTeleporter built on it.
#ifndef VORN3_GAME_ENTITIES_ENTITY_ENTITYFX_H
#define VORN3_GAME_ENTITIES_ENTITY_ENTITYFX_H

#include "game/entities/entity/Entity.h"

class axDeclFX;
struct axFXSingleAction;

extern const axEventDef EV_Fx_KillFx;
extern const axEventDef EV_Fx_Action;

// The run-time state of one action of an effect.
struct axFXLocalAction {
	renderLight_t renderLight;
	int lightDefHandle;
	renderEntity_t renderEntity;
	int modelDefHandle;
	float delay;
	int particleHandle;
	int startTime;
	bool soundStarted;
	bool shakeStarted;
	bool decalDropped;
	bool launched;
};

// Plays one FX declaration at its position: timed lights, particles, models,
// sounds, decals, shakes and launches. Started by activation (or at spawn),
// it kills itself when its longest action is over, then replays, waits or
// goes away as its spawn keys say.
class axEntityFx : public axEntity {
	CLASS_PROTOTYPE(axEntityFx);

public:
	axEntityFx();
	~axEntityFx() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void ClientPredictionThink() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	void Setup(const char *fx);
	void Start(int time);
	void Stop();
	void CleanUp();
	void CleanUpSingleAction(const axFXSingleAction &fxaction, axFXLocalAction &laction);
	// The longest delay plus duration of the actions, in milliseconds.
	int Duration() const;
	bool Done() const;
	const char *EffectName() const;
	const char *Joint() const;
	const axDeclFX *Effect() const { return effect; }
	int StartTime() const { return startTime; }
	const axList<axFXLocalAction> &Actions() const { return actions; }

	// Spawns an effect that starts at once: at the origin (or the entity's),
	// with the axis (or the entity's), bound to the entity when asked, or to
	// the declaration's joint of it. Null while effects are skipped.
	static axEntityFx *StartFx(const char *fx, const axVec3 *useOrigin, const axMat3 *useAxis, axEntity *ent,
		bool bind);

protected:
	void Run(int time);

private:
	void ApplyFade(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time, int actualStart);
	void SetupDelays();
	float ActionDelay(const axFXSingleAction &fxaction);
	void RunLight(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time);
	void RunModel(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time);
	void RunSound(const axFXSingleAction &fxaction, axFXLocalAction &laction);
	void RunShake(const axFXSingleAction &fxaction, axFXLocalAction &laction);
	void RunLaunch(const axFXSingleAction &fxaction, axFXLocalAction &laction);
	void ModelTransform(const axFXSingleAction &fxaction, renderEntity_t &re) const;
	void OnActivate(axEntity *activator);
	void OnKillFx();

	int startTime = -1;
	int nextActivateTime = -1;
	const axDeclFX *effect = nullptr;
	axList<axFXLocalAction> actions;
	axStr effectName;
};

// An effect that, after "fxActionDelay" seconds, teleports whoever
// activated it to its own origin.
class axTeleporter : public axEntityFx {
	CLASS_PROTOTYPE(axTeleporter);

private:
	void OnFxAction(axEntity *activator);
};

#endif
