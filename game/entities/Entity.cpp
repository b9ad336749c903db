/*
 * Binds script functions to an entity's signals and runs them when a signal is raised. SetSignal
 * keeps one binding per thread number in a signal's list, ClearSignalThread removes by that same
 * number, and Signal starts a new thread for each binding found.
 */
#include "game/entities/Entity.h"

#include "game/script/Script_Thread.h"

const axEventDef EV_Activate("activate", "e");

CLASS_DECLARATION(axClass, axEntity)
END_CLASS

axEntity::axEntity() : physics(&defaultPhysicsObj) {
	defaultPhysicsObj.SetSelf(this);
}

// The default physics goes with the entity, and no physics object switches
// back to it on the way.
axEntity::~axEntity() {
	physics = nullptr;
	defaultPhysicsObj.SetSelf(nullptr);
}

CLASS_DECLARATION(axEntity, axCamera)
END_CLASS

void axEntity::SetSignal(int signalnum, const axThread *thread, const axScriptFunction *function) {
	if (signalnum < 0 || signalnum >= NUM_SIGNALS) {
		return;
	}
	// Without a thread the binding goes under number 0, so a second such call replaces the first
	// one's function.
	const int threadnum = thread ? thread->GetThreadNum() : 0;
	for (int i = 0; i < signals[signalnum].Num(); i++) {
		if (signals[signalnum][i].threadnum == threadnum) {
			signals[signalnum][i].function = function;
			return;
		}
	}
	signals[signalnum].Append(signal_t{threadnum, function});
}

void axEntity::ClearSignalThread(int signalnum, const axThread *thread) {
	if (signalnum < 0 || signalnum >= NUM_SIGNALS) {
		return;
	}
	const int threadnum = thread ? thread->GetThreadNum() : 0;
	// Backwards, so that a removal does not shift an entry still to be checked.
	for (int i = signals[signalnum].Num() - 1; i >= 0; i--) {
		if (signals[signalnum][i].threadnum == threadnum) {
			signals[signalnum].RemoveIndex(i);
		}
	}
}

void axEntity::Signal(int signalnum) {
	if (signalnum < 0 || signalnum >= NUM_SIGNALS) {
		return;
	}
	// The bindings are copied: a bound function may change them.
	const axList<signal_t> bound = signals[signalnum];
	for (int i = 0; i < bound.Num(); i++) {
		axThread *thread = new axThread(bound[i].function);
		thread->DelayedStart(0);
	}
}
