// Posting and processing events on a game object, and the dispatch of an
// argument block to a handler by its call shape.
#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/Class.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

bool axClass::PostEventArgs(const axEventDef *ev, int time, int numargs, const axEventArg **args) {
	if (!axEvent::IsInitialized()) {
		return false;
	}
	if (!RespondsTo(*ev)) {
		return false;
	}
	// A client predicts only what it loads and what its scripts do; the
	// server sends it everything else.
	if (gameLocal.isClient && gameLocal.GameState() != GAMESTATE_STARTUP && !IsType(axThread::Type)) {
		return true;
	}
	axEvent *event = axEvent::Alloc(ev, numargs, args);
	event->Schedule(this, GetType(), time);
	return true;
}

bool axClass::ProcessEventArgs(const axEventDef *ev, int numargs, const axEventArg **args) {
	if (!RespondsTo(*ev)) {
		return false;
	}
	eventWord_t data[D_EVENT_MAXARGS] = {};
	axEvent::CopyArgs(ev, numargs, args, data);
	ProcessEventArgPtr(ev, data);
	return true;
}

// Every shape of 0 to 8 arguments: bit 8 + n and any pattern of the n float bits.
static bool IsValidShape(unsigned int shape) {
	for (int n = 0; n <= D_EVENT_MAXARGS; n++) {
		const unsigned int countBit = 1u << (8 + n);
		if ((shape & ~((1u << n) - 1)) == countBit) {
			return true;
		}
	}
	return false;
}

bool axClass::ProcessEventArgPtr(const axEventDef *ev, const eventWord_t *data) {
	if (g_debugTriggers.GetBool() && ev == &EV_Activate && IsType(axEntity::Type)) {
		const axEntity *activator = reinterpret_cast<const axEntity *>(data[0]);
		gameLocal.Printf("%d: '%s' activated by '%s'\n", gameLocal.framenum, static_cast<axEntity *>(this)->GetName(),
			activator ? activator->GetName() : "NULL");
	}

	const axEventFunc &func = GetType()->eventMap[ev->GetEventNum()];
	if (func.IsNull()) {
		return false;
	}
	// The handler's parameter list must be the shape the event promises, or
	// its floats and words would land in the wrong places.
	if (!IsValidShape(ev->GetFormatspecIndex()) || static_cast<unsigned int>(func.shape) != ev->GetFormatspecIndex()) {
		gameLocal.Warning("Invalid formatspec on event '%s'", ev->GetName());
		return true;
	}
	func.invoke(this, func.function, data);
	return true;
}
