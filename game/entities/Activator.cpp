// axActivator's think: touching the triggers its small probe overlaps.
#include "game/entities/Activator.h"

#include "game/framework/SaveGame.h"

CLASS_DECLARATION(axEntity, axActivator)
	EVENT(EV_Activate, axActivator::Event_Activate)
END_CLASS

void axActivator::Spawn() {
	stayOn = spawnArgs.GetBool("stay_on", "0");
	GetPhysics()->SetClipBox(axBounds(axVec3(-4.0f, -4.0f, -4.0f), axVec3(4.0f, 4.0f, 4.0f)), 1.0f);
	// The box has no contents of its own; it serves only for the overlap test made in Think.
	GetPhysics()->SetContents(0);
	if (!spawnArgs.GetBool("start_off", "0")) {
		BecomeActive(THINK_RUN);
	}
}

void axActivator::Save(axSaveGame *savefile) const {
	savefile->WriteBool(stayOn);
}

void axActivator::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(stayOn);
	if (stayOn) {
		BecomeActive(THINK_RUN);
	}
}

void axActivator::Think() {
	RunPhysics();
	// The flag is tested first, so a switched-off probe touches nothing. A touch clears the flag
	// unless stayOn holds; a think without a touch leaves it set to try again.
	if ((thinkFlags & THINK_RUN) && TouchTriggers() && !stayOn) {
		BecomeInactive(THINK_RUN);
	}
	Present();
}

void axActivator::Event_Activate(axEntity *) {
	// Each activation flips the flag, so a probe that stopped after its touch is armed again.
	if (thinkFlags & THINK_RUN) {
		BecomeInactive(THINK_RUN);
	} else {
		BecomeActive(THINK_RUN);
	}
}
