// Map models and emitters: axStaticEntity, the particle emitter, the
// decal-splatting emitter and the smoke system on the game's smoke pool.
#ifndef VORN3_GAME_ENTITIES_STATICENTITY_H
#define VORN3_GAME_ENTITIES_STATICENTITY_H

#include "game/entities/entity/Entity.h"

class axDeclParticle;

// A map model: solid or not, hidden or shown, fading its colour when
// targets ask, running its GUIs every frame when told, and toggled by
// activation (time offset, shader parms 5 and 7).
class axStaticEntity : public axEntity {
	CLASS_PROTOTYPE(axStaticEntity);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Blends the colour to the target over the time in seconds.
	void Fade(const axVec4 &to, float fadeTime);
	void Think() override;
	void Hide() override;
	void Show() override;
	// The particle editor, on the model's keys.
	void ShowEditingDialog() override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	bool IsActivated() const { return active; }

private:
	void Event_Activate(axEntity *activator);

	int spawnTime = 0;
	bool active = false;
	axVec4 fadeFrom = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
	axVec4 fadeTo = axVec4(1.0f, 1.0f, 1.0f, 1.0f);
	int fadeStart = 0;
	int fadeEnd = 0;
	bool runGui = false;
};

// A particle model that activation switches on and off through the
// particles' stop time (shader parm 8).
class axFuncEmitter : public axStaticEntity {
	CLASS_PROTOTYPE(axFuncEmitter);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool IsHidden() const { return hidden; }
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

protected:
	void Event_Activate(axEntity *activator);

private:
	bool hidden = false;
};

// An emitter that also projects random decals a little after activation.
class axFuncSplat : public axFuncEmitter {
	CLASS_PROTOTYPE(axFuncSplat);

private:
	void Event_Activate(axEntity *activator);
	void Event_Splat();
};

// A smoke system emitted through the game's smoke pool, restarted when it
// ends until activation lets it run out.
class axFuncSmoke : public axEntity {
	CLASS_PROTOTYPE(axFuncSmoke);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	bool IsRunning() const { return (thinkFlags & THINK_PARTICLES) != 0; }
	bool Restarts() const { return restart; }

private:
	void Event_Activate(axEntity *activator);

	int smokeTime = 0;
	const axDeclParticle *smoke = nullptr;
	bool restart = false;
};

#endif
