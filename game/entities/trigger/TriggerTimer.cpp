// The timer trigger and the counting trigger.
#include <algorithm>

#include "game/GameWorld.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/SaveGame.h"

// Fires targets by the clock in one class and by counting activations in the other. The timer
// keeps itself going: Start posts EV_Timer, and OnTimer activates the targets and posts the next
// tick, until Stop cancels the pending one. The counter adds up activations in Event_Trigger and
// posts EV_TriggerAction when the count is reached, so the firing itself happens in a later event.
// Both keep their progress in saved fields, which Restore must read in the order Save writes them.
CLASS_DECLARATION(axTrigger, axTrigger_Timer)
	EVENT(EV_Timer, axTrigger_Timer::OnTimer)
	EVENT(EV_Activate, axTrigger_Timer::Event_Trigger)
END_CLASS

void axTrigger_Timer::Spawn() {
	random = spawnArgs.GetFloat("random", "1");
	wait = spawnArgs.GetFloat("wait", "1");
	running = spawnArgs.GetBool("start_on", "0");
	delay = spawnArgs.GetFloat("delay", "0");
	onName = spawnArgs.GetString("onName", "");
	offName = spawnArgs.GetString("offName", "");
	// The spread is kept a millisecond below the wait so that the interval stays above zero. With
	// both at their default of 1 the spread becomes 0.999, and the ticks come 0.001 to 1.999
	// seconds apart.
	if (random >= wait && wait >= 0.0f) {
		random = static_cast<float>(static_cast<double>(wait) - 0.001);
		gameLocal.Warning("axTrigger_Timer '%s' at (%s) has random >= wait", GetName(),
			GetPhysics()->GetOrigin().ToString(0));
	}
	if (running) {
		PostEventSec(&EV_Timer, delay);
	}
}

void axTrigger_Timer::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(random);
	savefile->WriteFloat(wait);
	savefile->WriteBool(running);
	savefile->WriteFloat(delay);
	savefile->WriteString(onName.Text());
	savefile->WriteString(offName.Text());
}

void axTrigger_Timer::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(random);
	savefile->ReadFloat(wait);
	savefile->ReadBool(running);
	savefile->ReadFloat(delay);
	savefile->ReadString(onName);
	savefile->ReadString(offName);
}

void axTrigger_Timer::Start() {
	running = true;
	PostEventSec(&EV_Timer, delay);
}

void axTrigger_Timer::Stop() {
	running = false;
	// OnTimer does not look at running, so a tick left in the queue would still fire and post its
	// successor. A later Start would then add a second chain of ticks.
	CancelEvents(&EV_Timer);
}

void axTrigger_Timer::Enable() {
	// Starting a running timer again would post a second tick beside the pending one, so Enable
	// does nothing then. This override switches the clock and leaves the volume's contents alone.
	if (!running) {
		Start();
	}
}

void axTrigger_Timer::Disable() {
	if (running) {
		Stop();
	}
}

void axTrigger_Timer::OnTimer() {
	// The timer passes itself as the activator. A negative wait gives one tick for each start, and
	// running stays true until the timer is stopped.
	ActivateTargets(this);
	if (wait >= 0.0f) {
		// At least 1 ms ahead: an interval of 0 or less would post the tick
		// for the time being serviced, and the service would never end.
		PostEventMS(&EV_Timer, std::max(1, Ms(wait + random * gameLocal.random.CRandomFloat())));
	}
}

void axTrigger_Timer::Event_Trigger(axEntity *activator) {
	// The name that counts depends on the state: offName to stop, onName to start. An empty name
	// lets any activation through, even one without an activator. Case is ignored.
	const axStr &needed = running ? offName : onName;
	if (needed.Length() && (!activator || axStr::CompareNoCase(activator->GetName(), needed.Text()) != 0)) {
		return;
	}
	if (running) {
		Stop();
	} else {
		Start();
	}
}

CLASS_DECLARATION(axTrigger, axTrigger_Count)
	EVENT(EV_Activate, axTrigger_Count::Event_Trigger)
	EVENT(EV_TriggerAction, axTrigger_Count::Event_TriggerAction)
END_CLASS

void axTrigger_Count::Spawn() {
	targetCount = spawnArgs.GetInt("count", "1");
	delay = spawnArgs.GetFloat("delay", "0");
	activations = 0;
}

void axTrigger_Count::Save(axSaveGame *savefile) const {
	savefile->WriteInt(targetCount);
	savefile->WriteInt(activations);
	savefile->WriteFloat(delay);
}

void axTrigger_Count::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(targetCount);
	savefile->ReadInt(activations);
	savefile->ReadFloat(delay);
}

void axTrigger_Count::Event_Trigger(axEntity *activator) {
	// Negative: finished, or never meant to fire.
	if (targetCount < 0) {
		return;
	}
	// With a count of 3, the first two activations return here and the third goes on to fire. A
	// count of 0 or 1 fires on the first.
	activations++;
	if (activations < targetCount) {
		return;
	}
	// With "repeat" the count starts over at once, so activations during the delay already count
	// towards the next firing. Otherwise -1 closes the trigger to further activations and tells
	// Event_TriggerAction to remove it.
	if (spawnArgs.GetBool("repeat")) {
		activations = 0;
	} else {
		targetCount = -1;
	}
	PostEventSec(&EV_TriggerAction, delay, activator);
}

void axTrigger_Count::Event_TriggerAction(axEntity *activator) {
	ActivateTargets(activator);
	CallScript();
	// The removal waits for this event, because removing the trigger when the count was reached
	// would lose the delayed firing.
	if (targetCount == -1) {
		PostEventMS(&EV_Remove, 0);
	}
}
