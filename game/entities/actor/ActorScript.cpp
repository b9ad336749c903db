// Running an actor's script object: state functions, waits and the state
// switches one update may make.
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

namespace {

// State switches one update may make before it gives up for the frame.
const int MAX_STATE_PASSES = 20;

}  // namespace

axThread *axActor::ConstructScriptObject() {
	if (!scriptObject.HasObject()) {
		gameLocal.Error("No scriptobject set on '%s'.  Check the '%s' entityDef.", GetName(), GetEntityDefName());
	}
	// The thread is made once and used again: a later call ends what it was running and starts the
	// constructor on the same thread.
	if (!scriptThread) {
		scriptThread = new axThread();
		scriptThread->ManualDelete();
		scriptThread->ManualControl();
		scriptThread->SetThreadName(GetName());
	} else {
		scriptThread->End();
	}
	const axScriptFunction *constructor = scriptObject.GetConstructor();
	if (!constructor) {
		gameLocal.Error("Missing constructor on '%s' for entity '%s'", scriptObject.GetTypeName(), GetName());
	}
	// The object is cleared before the constructor is called, so that what the constructor sets is
	// kept.
	scriptObject.ClearObject();
	scriptThread->CallFunction(this, constructor, true);
	return scriptThread;
}

const axScriptFunction *axActor::GetScriptFunction(const char *funcname) {
	const axScriptFunction *func = scriptObject.GetFunction(funcname);
	if (!func) {
		if (scriptThread) {
			scriptThread->Error("Unknown function '%s' in '%s'", funcname, scriptObject.GetTypeName());
		}
		gameLocal.Error("Unknown function '%s' in '%s'", funcname, scriptObject.GetTypeName());
	}
	return func;
}

// Both checks rely on Error not returning, as newState and scriptThread are used right after them.
void axActor::SetState(const axScriptFunction *newState) {
	if (!newState) {
		gameLocal.Error("axActor::SetState: Null state");
	}
	if (!scriptThread) {
		gameLocal.Error("No scriptobject set on '%s'.  Check the '%s' entityDef.", GetName(), GetEntityDefName());
	}
	if (ai_debugScript.GetInteger() == entityNumber) {
		gameLocal.Printf("%d: %s: State: %s\n", gameLocal.time, GetName(), newState->Name());
	}
	state = newState;
	// Keeping both equal tells UpdateScript that no switch is pending.
	idealState = newState;
	scriptThread->CallFunction(this, state, true);
}

void axActor::SetState(const char *statename) {
	SetState(GetScriptFunction(statename));
}

void axActor::UpdateScript() {
	if (!scriptThread) {
		return;
	}
	if (ai_debugScript.GetInteger() == entityNumber) {
		scriptThread->EnableDebugInfo();
	} else {
		scriptThread->DisableDebugInfo();
	}
	int pass = 0;
	// A state that asks for another one while it executes gets it in the same update. If A asks
	// for B, the first pass ends with idealState B and state A, and the second enters B and
	// executes it. The loop ends when the thread waits or no switch is pending.
	for (; pass < MAX_STATE_PASSES; pass++) {
		if (idealState != state) {
			SetState(idealState);
		}
		if (scriptThread->IsWaiting()) {
			break;
		}
		scriptThread->Execute();
		if (idealState == state) {
			break;
		}
	}
	// A break leaves pass below the limit, so this is true only when the passes ran out with a
	// switch still pending.
	if (pass == MAX_STATE_PASSES) {
		scriptThread->Warning("axActor::UpdateScript: exited loop to prevent lockup");
	}
}

const char *axActor::WaitState() const {
	// An empty wait state is reported as null, so callers can test the pointer.
	return waitState.Length() ? waitState.Text() : nullptr;
}

void axActor::SetWaitState(const char *_waitstate) {
	waitState = _waitstate;
}

void axActor::ShutdownThreads() {
	headAnim.Shutdown();
	torsoAnim.Shutdown();
	legsAnim.Shutdown();
	if (scriptThread) {
		scriptThread->End();
		scriptThread->PostEventMS(&EV_Remove, 0);
		delete scriptThread;
		// The null makes UpdateScript return early and lets ConstructScriptObject make a new
		// thread.
		scriptThread = nullptr;
	}
}

void axActor::Event_SetNextState(const char *name) {
	idealState = GetScriptFunction(name);
	if (idealState == state) {
		// Asking for the current state means entering it again. UpdateScript acts only on a
		// difference, so state is cleared to make one; until the switch, Event_GetState returns an
		// empty string.
		state = nullptr;
	}
}

void axActor::Event_SetState(const char *name) {
	Event_SetNextState(name);
	if (scriptThread) {
		// Beyond naming the next state, this tells the thread to stop, so that the switch need not
		// wait for the running function to finish.
		scriptThread->DoneProcessing();
	}
}

void axActor::Event_GetState() {
	axThread::ReturnString(state ? state->Name() : "");
}

void axActor::Event_FinishAction(const char *name) {
	// The name must match, so a late finish of an earlier action does not end the wait for a newer
	// one.
	if (waitState == name) {
		SetWaitState("");
	}
}
