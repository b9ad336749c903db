// Entity network events: the one-off happenings that travel as reliable
// message 24, queued until the receiver's game time reaches theirs and then
// handed to the entity they address; on the server also kept for the
// clients that join later.
#include <cstdarg>

#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/entities/entity/Entity.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Str.h"

// ---- the queue

netEvent_t *axNetEventQueue::Alloc() {
	netEvent_t *event = eventAllocator.Alloc();
	event->next = event->prev = nullptr;
	return event;
}

void axNetEventQueue::Free(netEvent_t *event) {
	eventAllocator.Free(event);
}

void axNetEventQueue::Enqueue(netEvent_t *event, eventOrder_t order) {
	if (order == EVENT_DROP_LATER) {
		while (end && end->time > event->time) {
			netEvent_t *later = RemoveLast();
			gameLocal.DPrintf("WARNING: new event with id %d ( time %d ) caused removal of event with id %d ( time %d "
							  "), game time = %d.\n",
				event->event, event->time, later->event, later->time, gameLocal.time);
			Free(later);
		}
	}
	event->next = nullptr;
	event->prev = end;
	if (end) {
		end->next = event;
	} else {
		start = event;
	}
	end = event;
}

netEvent_t *axNetEventQueue::Dequeue() {
	netEvent_t *event = start;
	if (!event) {
		return nullptr;
	}
	start = event->next;
	if (start) {
		start->prev = nullptr;
	} else {
		end = nullptr;
	}
	event->next = event->prev = nullptr;
	return event;
}

netEvent_t *axNetEventQueue::RemoveLast() {
	netEvent_t *event = end;
	if (!event) {
		return nullptr;
	}
	end = event->prev;
	if (end) {
		end->next = nullptr;
	} else {
		start = nullptr;
	}
	event->next = event->prev = nullptr;
	return event;
}

void axNetEventQueue::Init() {
	start = end = nullptr;
}

void axNetEventQueue::Shutdown() {
	eventAllocator.Shutdown();
	Init();
}

// ---- the game's events

bool axGameWorld::WriteNetEvent(axBitMsg &out, const axEntity *ent, int eventNumber, const axBitMsg *params) const {
	const int size = params ? params->GetSize() : 0;
	if (size > EVENT_PARAM_BYTES) {
		Printf("entity '%s': event %d parameters of %d bytes refused (at most %d)\n", ent->GetName(), eventNumber,
			size, EVENT_PARAM_BYTES);
		return false;
	}
	out.BeginWriting();
	out.WriteByte(GM_ENTITY_EVENT);
	out.WriteLong(EntityHandle(ent));
	out.WriteByte(eventNumber);
	out.WriteLong(time);
	out.WriteByte(size);
	if (size) {
		out.WriteData(params->GetData(), size);
	}
	return true;
}

void axGameLocal::ReadNetEvent(const axBitMsg &msg, eventOrder_t order, int spawnId) {
	netEvent_t *event = eventQueue.Alloc();
	event->spawnId = spawnId;
	event->event = msg.ReadByte();
	event->time = msg.ReadLong();
	event->paramsSize = msg.ReadByte();
	// A size beyond the buffer, or one the message does not hold, is no
	// event: it is reported and never queued. A client's is refused aloud
	// on the server, as its other refused events are.
	const auto refuseSize = [&]() {
		if (order == EVENT_DROP_LATER) {
			Printf("entity event %d with a parameter size of %d refused\n", event->event, event->paramsSize);
		} else {
			NetEventWarning(event, "invalid param size");
		}
		eventQueue.Free(event);
	};
	if (event->paramsSize < 0 || event->paramsSize > EVENT_PARAM_BYTES) {
		refuseSize();
		return;
	}
	if (event->paramsSize) {
		msg.ReadByteAlign();
		if (msg.ReadData(event->paramsBuf, event->paramsSize) != event->paramsSize) {
			refuseSize();
			return;
		}
	}
	// A client's event waits in the server's queue until its time: one due
	// far ahead of any prediction would hold its memory for as long as the
	// sender likes.
	const int lead = static_cast<int>(static_cast<uint32_t>(event->time) - static_cast<uint32_t>(time));
	if (order == EVENT_DROP_LATER && lead > MAX_CLIENT_EVENT_LEAD_MSEC) {
		Printf("entity event %d due %d ms ahead refused\n", event->event, lead);
		eventQueue.Free(event);
		return;
	}
	eventQueue.Enqueue(event, order);
}

void axGameLocal::SaveNetEvent(const axEntity *ent, int eventNumber, const axBitMsg *params) {
	netEvent_t *event = savedEventQueue.Alloc();
	event->spawnId = EntityHandle(ent);
	event->event = eventNumber;
	event->time = time;
	event->paramsSize = 0;
	if (params && params->GetSize() > 0) {
		event->paramsSize = params->GetSize() < EVENT_PARAM_BYTES ? params->GetSize() : EVENT_PARAM_BYTES;
		std::memcpy(event->paramsBuf, params->GetData(), static_cast<size_t>(event->paramsSize));
	}
	savedEventQueue.Enqueue(event, EVENT_APPEND);
}

namespace {

// Delivers the due events of the queue; server and client differ in the
// entity's handler and in which missing entity they report.
template <class Deliver> void RunNetEvents(axNetEventQueue &queue, bool server, Deliver deliver) {
	while (queue.Start() && queue.Start()->time <= gameLocal.time) {
		netEvent_t *event = queue.Dequeue();
		axEntity *ent = gameLocal.EntityFromHandle(event->spawnId);
		if (ent) {
			axBitMsg params;
			params.Init(static_cast<const unsigned char *>(event->paramsBuf), sizeof(event->paramsBuf));
			params.SetSize(event->paramsSize);
			params.BeginReading();
			if (!deliver(ent, event, params)) {
				gameLocalObject.NetEventWarning(event, "unknown event");
			}
		} else if (server || !gameLocal.entities[event->spawnId & (MAX_GENTITIES - 1)]) {
			// A client passes over an event of a slot a newer entity took.
			gameLocalObject.NetEventWarning(event, "Entity does not exist any longer, or has not been spawned yet.");
		}
		queue.Free(event);
	}
}

} // namespace

void axGameLocal::ServerRunNetEvents() {
	RunNetEvents(eventQueue, true, [](axEntity *ent, const netEvent_t *event, const axBitMsg &params) {
		return ent->ServerReceiveEvent(event->event, event->time, params);
	});
}

void axGameLocal::ClientRunNetEvents() {
	RunNetEvents(eventQueue, false, [](axEntity *ent, const netEvent_t *event, const axBitMsg &params) {
		return ent->ClientReceiveEvent(event->event, event->time, params);
	});
}

void axGameLocal::NetEventWarning(const netEvent_t *event, const char *fmt, ...) const {
	char text[1024];
	int length = axStr::snPrintf(text, sizeof(text), "event %d for entity %d %d: ", event->event,
		event->spawnId & (MAX_GENTITIES - 1), static_cast<int>(static_cast<uint32_t>(event->spawnId) >> GENTITYNUM_BITS));
	if (length < 0 || length >= static_cast<int>(sizeof(text))) {
		length = 0;
	}
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text + length, static_cast<int>(sizeof(text)) - length, fmt, args);
	va_end(args);
	axLib::common->DevWarning("%s\n", text);
}
