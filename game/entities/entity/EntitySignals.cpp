// What scripts wait for on an entity (its signals), the entities it names
// as targets, and the triggers it touches.
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Clip.h"
#include "game/script/Script_Thread.h"
#include "framework/services/UserInterface.h"
#include "renderer/material/Material.h"

namespace {

// Tells whether an entity is gone after calls that may remove it. One
// outside the entity table cannot be followed and counts as staying.
class axRemovalWatch {
public:
	// Whether the entity can be followed is settled here, so the watch has to be made before the
	// call that may remove it.
	explicit axRemovalWatch(axEntity *watched) : ent(watched), followed(watched->InEntityTable()) {
		handle = watched;
	}
	// The plain pointer is compared and not followed, so this can be asked after the entity is
	// gone: the handle then no longer yields the same address.
	bool Removed() const { return followed && handle.GetEntity() != ent; }

private:
	const axEntity *ent;
	bool followed;
	axEntityPtr<axEntity> handle;
};

// For callers that treat a bad number as a script error; HasSignal and Signal test the range
// themselves and answer quietly.
void CheckSignal(int signalnum) {
	if (signalnum < 0 || signalnum >= NUM_SIGNALS) {
		gameLocal.Error("Signal out of range");
	}
}

}

// A thread has at most one entry per signal. Setting it again swaps the function in place, which
// works even when the list is full.
void axEntity::SetSignal(int signalnum, axThread *thread, const axScriptFunction *function) {
	CheckSignal(signalnum);
	// The table is made at the first wait, so elsewhere a null table means that nothing waits.
	if (!signals) {
		signals = new signalList_t;
	}
	axList<signal_t> &list = signals->signal[signalnum];
	const int threadnum = thread->GetThreadNum();
	for (int i = 0; i < list.Num(); i++) {
		if (list[i].threadnum == threadnum) {
			list[i].function = function;
			return;
		}
	}
	if (list.Num() >= MAX_SIGNAL_THREADS) {
		thread->Error("Exceeded maximum number of signals per object");
	}
	list.Append(signal_t{threadnum, function});
}

void axEntity::ClearSignalThread(int signalnum, axThread *thread) {
	CheckSignal(signalnum);
	if (!signals) {
		return;
	}
	axList<signal_t> &list = signals->signal[signalnum];
	const int threadnum = thread->GetThreadNum();
	// Backwards, since removing an entry moves the later ones down.
	for (int i = list.Num() - 1; i >= 0; i--) {
		if (list[i].threadnum == threadnum) {
			list.RemoveIndex(i);
		}
	}
}

bool axEntity::HasSignal(int signalnum) const {
	return signals && signalnum >= 0 && signalnum < NUM_SIGNALS && signals->signal[signalnum].Num() > 0;
}

void axEntity::ClearSignal(int signalnum) {
	CheckSignal(signalnum);
	if (signals) {
		signals->signal[signalnum].Clear();
	}
}

void axEntity::SignalEvent(int signalnum) {
	CheckSignal(signalnum);
	Signal(signalnum);
}

void axEntity::Signal(int signalnum) {
	if (!signals || signalnum < 0 || signalnum >= NUM_SIGNALS) {
		return;
	}
	// A function that waits again adds to the emptied list.
	const axList<signal_t> waiting = signals->signal[signalnum];
	signals->signal[signalnum].Clear();

	// A function may remove the entity: the rest are not run on it then. The
	// destructor's own signal runs them all, as the entity stays registered
	// until its end.
	const axRemovalWatch self(this);
	for (int i = 0; i < waiting.Num(); i++) {
		// Waiters are kept by thread number and looked up late: a thread may have ended since it
		// registered, or through a function run earlier in this loop.
		axThread *thread = axThread::GetThread(waiting[i].threadnum);
		if (!thread) {
			continue;
		}
		thread->CallFunction(this, waiting[i].function, true);
		thread->Execute();
		if (self.Removed()) {
			return;
		}
	}
}

void axEntity::FindTargets() {
	gameLocal.GetTargets(spawnArgs, targets, "target");
	for (int i = 0; i < targets.Num(); i++) {
		if (targets[i].GetEntity() == this) {
			gameLocal.Error("Entity '%s' is targeting itself", GetName());
		}
	}
}

void axEntity::RemoveNullTargets() {
	for (int i = targets.Num() - 1; i >= 0; i--) {
		if (!targets[i].GetEntity()) {
			targets.RemoveIndex(i);
		}
	}
}

// Each target gets its trigger signal, then the activate event, then the trigger of its GUIs. Any
// of these may remove it, so the watch is asked before going on. The GUIs are triggered even when
// the target has neither a handler nor a waiting thread.
void axEntity::ActivateTargets(axEntity *activator) const {
	for (int i = 0; i < targets.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		if (!ent) {
			continue;
		}
		const axRemovalWatch target(ent);
		if (ent->RespondsTo(EV_Activate) || ent->HasSignal(SIG_TRIGGER)) {
			ent->Signal(SIG_TRIGGER);
			if (!target.Removed()) {
				ent->ProcessEvent(&EV_Activate, activator);
			}
		}
		if (!target.Removed()) {
			ent->TriggerGuis();
		}
	}
}

// Runs the touch signal and event of the triggers this entity stands in, and tells whether there
// was one. The trace holds the entity's own pose throughout; just the contact fields change from
// trigger to trigger.
bool axEntity::TouchTriggers() {
	axTraceResult trace = {};
	trace.endpos = physics->GetOrigin();
	trace.endAxis = physics->GetAxis();

	axClipModel *clipModels[axClip::MAX_CANDIDATES];
	const int numClipModels = gameLocal.clip.ClipModelsTouchingBounds(physics->GetAbsBounds(), CONTENTS_TRIGGER,
		clipModels, axClip::MAX_CANDIDATES);
	const axRemovalWatch self(this);
	int numEntities = 0;
	for (int i = 0; i < numClipModels; i++) {
		axClipModel *cm = clipModels[i];
		axEntity *ent = cm->GetEntity();
		// Shapes owned by this entity are passed over, so it does not touch its own triggers.
		if (cm->GetOwner() == this || !ent) {
			continue;
		}
		if (!ent->RespondsTo(EV_Touch) && !ent->HasSignal(SIG_TOUCH)) {
			continue;
		}
		// The search went by bounds alone; this asks the physics about the shape itself.
		if (!physics->ClipContents(cm)) {
			continue;
		}
		// Counted before the signal, so a trigger that removes itself still counts as touched.
		numEntities++;
		trace.c.contents = cm->GetContents();
		trace.c.entityNum = ent->entityNumber;
		trace.c.clipIdentifier = cm->GetId();
		const axRemovalWatch touched(ent);
		ent->Signal(SIG_TOUCH);
		if (!self.Removed() && !touched.Removed()) {
			ent->ProcessEvent(&EV_Touch, this, &trace);
		}
		// Nothing of this entity may be used after its removal, so the remaining triggers are
		// dropped.
		if (self.Removed()) {
			gameLocal.Printf("entity was removed while touching triggers\n");
			return true;
		}
	}
	return numEntities != 0;
}
