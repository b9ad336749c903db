// axTarget and its kinds: the invisible map-logic entities that each do
// one thing to their targets, the game or the players when activated.
#ifndef VORN3_GAME_ENTITIES_TARGET_TARGET_H
#define VORN3_GAME_ENTITIES_TARGET_TARGET_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Interpolate.h"
#include "lib/math/Math.h"

// The base of the invisible map-logic entities that do one thing to their
// targets, the game or the players when activated.
class axTarget : public axEntity {
	CLASS_PROTOTYPE(axTarget);

protected:
	// A think once thinking was switched off switches every other kind off too.
	static constexpr int ALL_THINK_FLAGS = THINK_RUN | THINK_PHYSICS | THINK_ANIMATE | THINK_VISUALS | THINK_PARTICLES;

	// Seconds from a key as whole milliseconds, defined for every number.
	static int SecondsToMsec(float seconds) { return axMath::TruncateToInt(seconds * axMath::SEC2MS); }
};

// Removes its targets and itself.
class axTarget_Remove : public axTarget {
	CLASS_PROTOTYPE(axTarget_Remove);

private:
	void Event_Activate(axEntity *activator);
};

// Shows its targets, once.
class axTarget_Show : public axTarget {
	CLASS_PROTOTYPE(axTarget_Show);

private:
	void Event_Activate(axEntity *activator);
};

// Damages its targets by its "def_damage".
class axTarget_Damage : public axTarget {
	CLASS_PROTOTYPE(axTarget_Damage);

private:
	void Event_Activate(axEntity *activator);
};

// Hands its "command" to the session after the frame.
class axTarget_SessionCommand : public axTarget {
	CLASS_PROTOTYPE(axTarget_SessionCommand);

private:
	void Event_Activate(axEntity *activator);
};

// Gives its targets the model of its "newmodel", loaded ahead at spawn.
class axTarget_SetModel : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetModel);

public:
	void Spawn();

private:
	void Event_Activate(axEntity *activator);
};

// Restarts the shader time (parm 4) of its targets, lights' too.
class axTarget_SetShaderTime : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetShaderTime);

private:
	void Event_Activate(axEntity *activator);
};

// Restarts the time of one of the game's global shader parms.
class axTarget_SetGlobalShaderTime : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetGlobalShaderTime);

private:
	void Event_Activate(axEntity *activator);
};

// Gives the players their stamina back, or takes it.
class axTarget_EnableStamina : public axTarget {
	CLASS_PROTOTYPE(axTarget_EnableStamina);

private:
	void Event_Activate(axEntity *activator);
};

// Locks its doors at its "locked" level, or unlocks those locked.
class axTarget_LockDoor : public axTarget {
	CLASS_PROTOTYPE(axTarget_LockDoor);

private:
	void Event_Activate(axEntity *activator);
};

// Stores a trigger to fire when a level is entered, with every player.
class axTarget_LevelTrigger : public axTarget {
	CLASS_PROTOTYPE(axTarget_LevelTrigger);

private:
	void Event_Activate(axEntity *activator);
};

// Marks the level as one without weapons or with them again, and lowers or
// raises every player's weapon.
class axTarget_EnableLevelWeapons : public axTarget {
	CLASS_PROTOTYPE(axTarget_EnableLevelWeapons);

private:
	void Event_Activate(axEntity *activator);
};

// Records its "text_security" clearance on the local player's PDA.
class axTarget_GiveSecurity : public axTarget {
	CLASS_PROTOTYPE(axTarget_GiveSecurity);

private:
	void Event_Activate(axEntity *activator);
};

// Sends its "email" to the local player's PDA, or tells the player a PDA is needed.
class axTarget_GiveEmail : public axTarget {
	CLASS_PROTOTYPE(axTarget_GiveEmail);

private:
	void Event_Activate(axEntity *activator);
};

// Writes its "text" as the mission objective the local player's PDA shows.
class axTarget_SetPrimaryObjective : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetPrimaryObjective);

private:
	void Event_Activate(axEntity *activator);
};

// Takes the weapons its "weapon" keys name from every player, who then holds the fists.
class axTarget_RemoveWeapons : public axTarget {
	CLASS_PROTOTYPE(axTarget_RemoveWeapons);

private:
	void Event_Activate(axEntity *activator);
};

// Writes its "keyval" pairs ("key;value") into its targets' spawn arguments
// and, for "gui_" keys, their GUIs' state, then refreshes them.
class axTarget_SetKeyVal : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetKeyVal);

private:
	void Event_Activate(axEntity *activator);
};

// Gives its targets its "_color" and "shaderParm" values; with "toggle" a
// parm of 0 or 1 flips for the next use.
class axTarget_SetShaderParm : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetShaderParm);

private:
	void Event_Activate(axEntity *activator);
};

// Calls its "call" function of each target's script object on a new thread.
class axTarget_CallObjectFunction : public axTarget {
	CLASS_PROTOTYPE(axTarget_CallObjectFunction);

private:
	void Event_Activate(axEntity *activator);
};

// Spawns the items its "item" keys name and gives them to the local player.
class axTarget_Give : public axTarget {
	CLASS_PROTOTYPE(axTarget_Give);

public:
	void Spawn();

private:
	void Event_Activate(axEntity *activator);
};

// Fades its targets' colour towards its own over its "fadetime".
class axTarget_FadeEntity : public axTarget {
	CLASS_PROTOTYPE(axTarget_FadeEntity);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void Think() override;

private:
	axVec4 fadeFrom = axVec4(0.0f, 0.0f, 0.0f, 0.0f);
	int fadeStart = 0;
	int fadeEnd = 0;

	void Event_Activate(axEntity *activator);
};

// Fades its lights on to their "_color".
class axTarget_LightFadeIn : public axTarget {
	CLASS_PROTOTYPE(axTarget_LightFadeIn);

private:
	void Event_Activate(axEntity *activator);
};

// Fades its lights off to black.
class axTarget_LightFadeOut : public axTarget {
	CLASS_PROTOTYPE(axTarget_LightFadeOut);

private:
	void Event_Activate(axEntity *activator);
};

// Fades a class of the game's sounds, and class 0 back after "fadeDuration".
class axTarget_FadeSoundClass : public axTarget {
	CLASS_PROTOTYPE(axTarget_FadeSoundClass);

private:
	void Event_Activate(axEntity *activator);
	void Event_RestoreVolume();
};

// Moves the local player's field of view from the default to its "fov" over
// its "time", then lets it go back.
class axTarget_SetFov : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetFov);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void Think() override;

	const axInterpolate<int> &FovLerp() const { return fovLerp; }

private:
	axInterpolate<int> fovLerp;

	void Event_Activate(axEntity *activator);
};

// Shows a hint in the player's tip window until the player walks away.
class axTarget_Tip : public axTarget {
	CLASS_PROTOTYPE(axTarget_Tip);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	axVec3 playerPos = axVec3(0.0f, 0.0f, 0.0f);

	void Event_Activate(axEntity *activator);
	void GetPlayerPos();
	void TipOff();
};

// Holds until the player presses attack afresh, swallows the press and
// fires its targets.
class axTarget_WaitForButton : public axTarget {
	CLASS_PROTOTYPE(axTarget_WaitForButton);

public:
	void Think() override;

private:
	void Event_Activate(axEntity *activator);
};

// Hands the session the command that loads its "nextMap", or ends the game.
class axTarget_EndLevel : public axTarget {
	CLASS_PROTOTYPE(axTarget_EndLevel);

private:
	void Event_Activate(axEntity *activator);
};

// Opens the player's end-of-level statistics, which load "nextMap" when the
// player goes on.
class axTarget_EndLevelBrask : public axEntity {
	CLASS_PROTOTYPE(axTarget_EndLevelBrask);

public:
	void Spawn() {}

private:
	void Event_Activate(axEntity *activator);
};

// Puts the level under a spell for a while: lights, models, speakers and
// GUIs near it or among its targets change, the world sounds fade, the
// player's view changes; then everything is put back.
class axTarget_SetInfluence : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetInfluence);

public:
	~axTarget_SetInfluence() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void Think() override;

	const axList<axEntityPtr<axEntity>> &LightList() const { return lightList; }
	const axList<axEntityPtr<axEntity>> &GuiList() const { return guiList; }
	const axList<axEntityPtr<axEntity>> &SoundList() const { return soundList; }
	const axList<axEntityPtr<axEntity>> &GenericList() const { return genericList; }
	bool RestorePending() const { return restorePending; }
	bool WorldSoundsFaded() const { return worldSoundsFaded; }

private:
	// Handles, not numbers: a slot taken over by a newcomer is not touched.
	axList<axEntityPtr<axEntity>> lightList;
	axList<axEntityPtr<axEntity>> guiList;
	axList<axEntityPtr<axEntity>> soundList;
	axList<axEntityPtr<axEntity>> genericList;
	float flashIn = 0.0f;
	float flashOut = 0.0f;
	float delay = 0.0f;
	axStr flashInSound;
	axStr flashOutSound;
	axEntityPtr<axEntity> switchToView;
	axInterpolate<float> fovLerp;
	bool worldSoundsFaded = false;
	bool restorePending = false;
	// Applied and not yet put back: removing the target puts it back.
	bool applied = false;

	void Event_Activate(axEntity *activator);
	void GatherEntities();
	void Flash(float time, int out);
	void ClearFlash(float time);
	void RestoreInfluence();
	// Puts back what the spell changed, without the flash and the view.
	void PutBack();
};

#endif
