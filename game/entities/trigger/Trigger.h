// axTrigger and its kinds: multiple, entity name, timer, counter, hurt,
// fade and touch triggers, and the timing they share.
#ifndef VORN3_GAME_ENTITIES_TRIGGER_TRIGGER_H
#define VORN3_GAME_ENTITIES_TRIGGER_TRIGGER_H

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"

class axClipModel;
class axScriptFunction;

extern const axEventDef EV_Enable;
extern const axEventDef EV_Disable;
extern const axEventDef EV_TriggerAction;
extern const axEventDef EV_Timer;

// An invisible volume that fires its targets and its "call" script when
// touched, activated or timed. The volume is found by the touch scan while
// it has the trigger contents.
class axTrigger : public axEntity {
	CLASS_PROTOTYPE(axTrigger);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	virtual void Enable();
	virtual void Disable();
	const axScriptFunction *GetScriptFunction() const { return callFunction; }

	// Draws the trigger volumes near the local player and their targets for
	// one frame.
	static void ShowTriggers();
	// Seconds as whole milliseconds, truncated.
	static int Ms(float seconds) { return static_cast<int>(1000.0f * seconds); }

protected:
	// Starts the "call" function on a thread of its own.
	void CallScript() const;

private:
	void Event_Enable() { Enable(); }
	void Event_Disable() { Disable(); }

	const axScriptFunction *callFunction = nullptr;
};

// The timing the multi and entity-name triggers share: the wait between
// firings and its random spread, the delay before a firing and its spread,
// and the game time from which the trigger accepts again. Saved in this order.
class axTriggerTiming {
public:
	// Reads "wait", "random", "delay" and "random_delay"; a spread that does
	// not fit below its base is pulled under it, with a warning naming the class.
	void Spawn(const axEntity *trigger, const char *className);
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool Ready() const { return readyTime <= gameLocal.time; }
	// After a firing: locked for the wait, give or take random; a negative
	// wait locks for the frame and removes the trigger.
	void Rearm(axEntity *trigger);
	// After an accepted touch or activation: locked until the next frame, and
	// with a delay also for it (give or take its spread) while the firing
	// waits in a "<triggerAction>". False when there is no delay and the
	// caller fires now.
	bool LockForDelay(axEntity *trigger, axEntity *activator);

	float wait = 0.0f;
	float random = 0.0f;
	float delay = 0.0f;
	float random_delay = 0.0f;
	int readyTime = 0;
};

// Fires on touch or activation at most once a wait, after an optional delay,
// for the toucher kinds it accepts; a negative wait fires once.
class axTrigger_Multi : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Multi);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int ReadyTime() const { return timing.readyTime; }
	float Random() const { return timing.random; }
	bool TriggerFirst() const { return triggerFirst; }

private:
	bool FacingAllowed(const axEntity *activator) const;
	void TriggerAction(axEntity *activator);
	// Locks the trigger and fires it now or after the delay.
	void BeginTrigger(axEntity *activator);
	void Event_TriggerAction(axEntity *activator) { TriggerAction(activator); }
	void Event_Trigger(axEntity *activator);
	void Event_Touch(axEntity *other, axTraceResult *trace);

	axTriggerTiming timing;
	axStr requires;
	int removeItem = 0;
	bool touchPlayers = false;
	bool touchNonPlayers = false;
	bool triggerFirst = false;
	bool triggerWithSelf = false;
};

// Fires only for the entity of one name.
class axTrigger_EntityName : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_EntityName);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int ReadyTime() const { return timing.readyTime; }

private:
	void TriggerAction(axEntity *activator);
	void BeginTrigger(axEntity *activator);
	void Event_TriggerAction(axEntity *activator) { TriggerAction(activator); }
	void Event_Trigger(axEntity *activator);
	void Event_Touch(axEntity *other, axTraceResult *trace);

	axTriggerTiming timing;
	bool triggerFirst = false;
	axStr activatorName;
};

// Activates its targets every wait, give or take random, while it runs;
// activation switches it, for the named activators when names are given.
class axTrigger_Timer : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Timer);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Enable() override;
	void Disable() override;
	bool IsRunning() const { return running; }
	float Random() const { return random; }

private:
	void Start();
	void Stop();
	void OnTimer();
	void Event_Trigger(axEntity *activator);

	float random = 0.0f;
	float wait = 0.0f;
	bool running = false;
	float delay = 0.0f;
	axStr onName;
	axStr offName;
};

// Fires after a number of activations, once or every time the count is reached.
class axTrigger_Count : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Count);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	void Event_Trigger(axEntity *activator);
	void Event_TriggerAction(axEntity *activator);

	int targetCount = 0;
	int activations = 0;
	float delay = 0.0f;
};

// Damages one toucher a delay while on; activation switches it.
class axTrigger_Hurt : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Hurt);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool IsOn() const { return on; }

private:
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_Toggle(axEntity *activator);

	bool on = false;
	float delay = 0.0f;
	int readyTime = 0;
};

// Fades the local player's view and activates the targets when the fade ends.
class axTrigger_Fade : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Fade);

private:
	void Event_Trigger(axEntity *activator);
};

// Takes its volume out of the clip world and, every frame while it runs,
// calls its function once for each entity inside.
class axTrigger_Touch : public axTrigger {
	CLASS_PROTOTYPE(axTrigger_Touch);

public:
	~axTrigger_Touch() override;
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Enable() override;
	void Disable() override;
	bool IsRunning() const { return (thinkFlags & THINK_RUN) != 0; }

private:
	void ScanVolume();
	void Event_Trigger(axEntity *activator);

	axClipModel *touchModel = nullptr;
};

#endif
