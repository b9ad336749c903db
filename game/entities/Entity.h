#ifndef VORN3_GAME_ENTITIES_ENTITY_H
#define VORN3_GAME_ENTITIES_ENTITY_H

#include "game/framework/Class.h"
#include "game/script/Script_ScriptObject.h"
#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axThread;
class axScriptFunction;

extern const axEventDef EV_Activate;

const int NUM_SIGNALS = 10;
const int SIG_TRIGGER = 2;

// A script function bound to an entity's signal, with the thread that bound it.
struct signal_t {
	int threadnum;
	const axScriptFunction *function;
};

// The base class of all entities: its slot number, name, spawn arguments and
// health, its script object and signal bindings, and the two steps that
// rebuild its visuals after a load.
class axEntity : public axClass {
	CLASS_PROTOTYPE(axEntity);

public:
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

private:
	axList<signal_t> signals[NUM_SIGNALS];
};

// The entity class whose view a cinematic shows.
class axCamera : public axEntity {
	CLASS_PROTOTYPE(axCamera);
};

#endif
