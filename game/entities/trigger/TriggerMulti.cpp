// The multi trigger and the entity-name trigger.
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/SaveGame.h"
#include "renderer/material/Material.h"

namespace {

// A spread that does not fit below its base is pulled under it.
void CorrectRandom(const axEntity *ent, const char *className, float &spread, float base, const char *keys) {
	// A zero spread is left alone, so a base of 0 without a spread gives no warning. A negative
	// base is skipped too, since a negative wait means firing once. With a wait of 3 and a random
	// of 5 the spread becomes 2, and the wait then falls between 1 and 5 seconds.
	if (spread != 0.0f && spread >= base && base >= 0.0f) {
		spread = base - 1.0f;
		gameLocal.Warning("%s '%s' at (%s) has %s", className, ent->GetName(),
			ent->GetPhysics()->GetOrigin().ToString(0), keys);
	}
}

}  // namespace

void axTriggerTiming::Spawn(const axEntity *trigger, const char *className) {
	wait = trigger->spawnArgs.GetFloat("wait", "0.5");
	random = trigger->spawnArgs.GetFloat("random", "0");
	delay = trigger->spawnArgs.GetFloat("delay", "0");
	random_delay = trigger->spawnArgs.GetFloat("random_delay", "0");
	CorrectRandom(trigger, className, random, wait, "random >= wait");
	CorrectRandom(trigger, className, random_delay, delay, "random_delay >= delay");
	// A ready time of 0 leaves the trigger open from the start of the game clock.
	readyTime = 0;
}

void axTriggerTiming::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(wait);
	savefile->WriteFloat(random);
	savefile->WriteFloat(delay);
	savefile->WriteFloat(random_delay);
	savefile->WriteInt(readyTime);
}

// The reads match Save field by field. A field added to one must be added at the same place in the
// other, or the values after it are read wrongly.
void axTriggerTiming::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(wait);
	savefile->ReadFloat(random);
	savefile->ReadFloat(delay);
	savefile->ReadFloat(random_delay);
	savefile->ReadInt(readyTime);
}

void axTriggerTiming::Rearm(axEntity *trigger) {
	if (wait >= 0.0f) {
		// With a wait of 2 and a random of 1, a firing at time 10000 opens the trigger again
		// somewhere from 11000 to 13000.
		readyTime = gameLocal.time + axTrigger::Ms(wait + random * gameLocal.random.CRandomFloat());
	} else {
		// Ready compares with the current time, so one millisecond ahead is enough to refuse
		// further touches in this frame. The removal is posted and not done here, because the
		// trigger's own method is still running.
		readyTime = gameLocal.time + 1;
		trigger->PostEventMS(&EV_Remove, 0);
	}
}

bool axTriggerTiming::LockForDelay(axEntity *trigger, axEntity *activator) {
	// This lock is set even without a delay, so that a second toucher in the same frame is refused
	// while the caller fires.
	readyTime = gameLocal.time + 1;
	if (delay <= 0.0f) {
		return false;
	}
	// The delay is added to the lock already set. With a delay of 2 and no spread, a touch at 1000
	// locks until 3001 while the firing is due at 3000. The Rearm at that firing then replaces the
	// lock with the one for the wait.
	readyTime += axTrigger::Ms(delay + random_delay * gameLocal.random.CRandomFloat());
	trigger->PostEventSec(&EV_TriggerAction, delay, activator);
	return true;
}

CLASS_DECLARATION(axTrigger, axTrigger_Multi)
	EVENT(EV_Touch, axTrigger_Multi::Event_Touch)
	EVENT(EV_Activate, axTrigger_Multi::Event_Trigger)
	EVENT(EV_TriggerAction, axTrigger_Multi::Event_TriggerAction)
END_CLASS

void axTrigger_Multi::Spawn() {
	timing.Spawn(this, "axTrigger_Multi");
	requires = spawnArgs.GetString("requires", "");
	removeItem = spawnArgs.GetInt("removeItem", "0");
	triggerFirst = spawnArgs.GetBool("triggerFirst", "0");
	triggerWithSelf = spawnArgs.GetBool("triggerWithSelf", "0");
	// The first key that is set wins: "anyTouch" goes before "noTouch", and that before
	// "noClient". With none of them only players fire the trigger by touch. Activation through
	// Event_Trigger does not look at these flags.
	if (spawnArgs.GetBool("anyTouch")) {
		touchPlayers = true;
		touchNonPlayers = true;
	} else if (spawnArgs.GetBool("noTouch")) {
		touchPlayers = false;
		touchNonPlayers = false;
	} else if (spawnArgs.GetBool("noClient")) {
		touchPlayers = false;
		touchNonPlayers = true;
	} else {
		touchPlayers = true;
		touchNonPlayers = false;
	}
	// A flashlight trigger gets its own contents in place of the usual ones, not in addition to
	// them.
	GetPhysics()->SetContents(spawnArgs.GetBool("flashlight_trigger") ? CONTENTS_FLASHLIGHT_TRIGGER : CONTENTS_TRIGGER);
}

void axTrigger_Multi::Save(axSaveGame *savefile) const {
	timing.Save(savefile);
	savefile->WriteString(requires.Text());
	savefile->WriteInt(removeItem);
	savefile->WriteBool(touchPlayers);
	savefile->WriteBool(touchNonPlayers);
	savefile->WriteBool(triggerFirst);
	savefile->WriteBool(triggerWithSelf);
}

void axTrigger_Multi::Restore(axRestoreGame *savefile) {
	timing.Restore(savefile);
	savefile->ReadString(requires);
	savefile->ReadInt(removeItem);
	savefile->ReadBool(touchPlayers);
	savefile->ReadBool(touchNonPlayers);
	savefile->ReadBool(triggerFirst);
	savefile->ReadBool(triggerWithSelf);
}

bool axTrigger_Multi::FacingAllowed(const axEntity *activator) const {
	// The facing test applies to players only. Other entities, and an activation without an
	// activator, pass it.
	if (!spawnArgs.GetBool("facing") || !activator || !activator->IsType(axPlayer::Type)) {
		return true;
	}
	// The view angles, not the last drawn view: they hold the turn of this frame.
	const axVec3 viewDir = static_cast<const axPlayer *>(activator)->GetViewAngles().ToForward();
	// Both vectors have unit length, so their product is the cosine of the angle between the view
	// and the trigger's forward axis. Rounding can carry it just past 1 or -1, where acos gives no
	// number, so the ends are handled apart.
	const float dot = viewDir * GetPhysics()->GetAxis()[0];
	float angle;
	if (dot <= -1.0f) {
		angle = 180.0f;
	} else if (dot >= 1.0f) {
		angle = 0.0f;
	} else {
		angle = std::acos(dot) * 57.2957763671875f;
	}
	// With the default limit of 30 degrees, a product of 0.9 is about 26 degrees and passes, while
	// 0.8 is about 37 degrees and is refused.
	return angle <= spawnArgs.GetFloat("angleLimit", "30");
}

// Reached directly from BeginTrigger or later through the posted event. The rearming comes last,
// so with a negative wait the removal is posted after the targets are activated and the script is
// started. With triggerWithSelf the targets see this trigger as their activator.
void axTrigger_Multi::TriggerAction(axEntity *activator) {
	ActivateTargets(triggerWithSelf ? this : activator);
	CallScript();
	timing.Rearm(this);
}

void axTrigger_Multi::BeginTrigger(axEntity *activator) {
	if (!timing.LockForDelay(this, activator)) {
		TriggerAction(activator);
	}
}

void axTrigger_Multi::Event_Trigger(axEntity *activator) {
	if (!timing.Ready()) {
		return;
	}
	if (!gameLocal.RequirementMet(activator, requires, removeItem) || !FacingAllowed(activator)) {
		return;
	}
	// The first activation that passes the checks only arms the trigger: it clears the flag and
	// fires nothing. It sets no lock either, so the next activation or touch can fire at once.
	if (triggerFirst) {
		triggerFirst = false;
		return;
	}
	BeginTrigger(activator);
}

void axTrigger_Multi::Event_Touch(axEntity *other, axTraceResult *) {
	// Until an activation has cleared triggerFirst, touches are ignored. They do not clear it
	// themselves.
	if (triggerFirst || !other) {
		return;
	}
	if (other->IsType(axPlayer::Type)) {
		if (!touchPlayers || static_cast<const axPlayer *>(other)->spectating) {
			return;
		}
	} else if (!touchNonPlayers) {
		return;
	}
	if (!timing.Ready()) {
		return;
	}
	if (!gameLocal.RequirementMet(other, requires, removeItem) || !FacingAllowed(other)) {
		return;
	}
	// Setting the flag again makes every touch firing need a new activation: a touch fires, later
	// touches are refused, an activation clears the flag, and the next accepted touch fires.
	if (spawnArgs.GetBool("toggleTriggerFirst")) {
		triggerFirst = true;
	}
	BeginTrigger(other);
}

CLASS_DECLARATION(axTrigger, axTrigger_EntityName)
	EVENT(EV_Touch, axTrigger_EntityName::Event_Touch)
	EVENT(EV_Activate, axTrigger_EntityName::Event_Trigger)
	EVENT(EV_TriggerAction, axTrigger_EntityName::Event_TriggerAction)
END_CLASS

void axTrigger_EntityName::Spawn() {
	timing.Spawn(this, "axTrigger_EntityName");
	triggerFirst = spawnArgs.GetBool("triggerFirst", "0");
	activatorName = spawnArgs.GetString("entityname", "");
	// The name is required because both handlers compare their entity against it.
	if (!activatorName.Length()) {
		gameLocal.Error("axTrigger_EntityName '%s' at (%s) doesn't have 'entityname' key specified", GetName(),
			GetPhysics()->GetOrigin().ToString(0));
	}
	// "noTouch" makes the volume untouchable: only activations fire it then.
	if (spawnArgs.GetBool("noTouch")) {
		GetPhysics()->SetContents(0);
	}
}

void axTrigger_EntityName::Save(axSaveGame *savefile) const {
	timing.Save(savefile);
	savefile->WriteBool(triggerFirst);
	savefile->WriteString(activatorName.Text());
}

void axTrigger_EntityName::Restore(axRestoreGame *savefile) {
	timing.Restore(savefile);
	savefile->ReadBool(triggerFirst);
	savefile->ReadString(activatorName);
}

void axTrigger_EntityName::TriggerAction(axEntity *activator) {
	ActivateTargets(activator);
	CallScript();
	timing.Rearm(this);
}

void axTrigger_EntityName::BeginTrigger(axEntity *activator) {
	if (!timing.LockForDelay(this, activator)) {
		TriggerAction(activator);
	}
}

void axTrigger_EntityName::Event_Trigger(axEntity *activator) {
	// The name is checked before triggerFirst, so an activation by another entity does not use up
	// the arming step.
	if (!timing.Ready() || !activator || activatorName != activator->name) {
		return;
	}
	if (triggerFirst) {
		triggerFirst = false;
		return;
	}
	BeginTrigger(activator);
}

void axTrigger_EntityName::Event_Touch(axEntity *other, axTraceResult *) {
	// The same name and time checks hold for touches, but a touch never clears triggerFirst.
	if (triggerFirst || !timing.Ready() || !other || activatorName != other->name) {
		return;
	}
	BeginTrigger(other);
}
