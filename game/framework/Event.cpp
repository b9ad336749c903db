// axEvent's queue: allocating from the pool, copying arguments, scheduling,
// cancelling and servicing due events, and packing trace arguments.
#include "game/framework/Event.h"

#include "framework/decl/DeclManager.h"
#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/Class.h"
#include "game/framework/EventData.h"
#include "lib/core/BlockPool.h"
#include "renderer/material/Material.h"

// Runs delayed calls on game objects from a fixed pool of events. An event has a single list node,
// which puts it either in the free list or in the queue, and the queue is sorted by due time.
// Alloc takes a free event, checks the arguments against the event's format and packs them into a
// byte block; Schedule then inserts it. ServiceEvents unpacks the due events from the front, calls
// their objects and returns the events to the free list. Vectors, strings and traces are copied
// and entities kept as handles, so the caller's arguments need not outlive the post.
static axEvent eventPool[MAX_EVENTS];
static axLinkList<axEvent> freeEvents;
static axLinkList<axEvent> eventQueue;
static bool eventsInitialized = false;
static axBlockPool eventDataAllocator(16384, 256);

// The lists hand back a node's owner, so the node must know its event before it is linked
// anywhere.
axEvent::axEvent() {
	eventNode.SetOwner(this);
}

// Flattens a trace for storage in an event. The material pointer is reduced to a flag here; Alloc
// stores the material's name beside the record.
void PackEventTrace(const axTraceResult &trace, axPackedTrace &packed) {
	packed.fraction = trace.fraction;
	std::memcpy(packed.endpos, trace.endpos.ToFloatPtr(), sizeof(packed.endpos));
	std::memcpy(packed.endAxis, trace.endAxis.ToFloatPtr(), sizeof(packed.endAxis));
	packed.type = trace.c.type;
	std::memcpy(packed.point, trace.c.point.ToFloatPtr(), sizeof(packed.point));
	std::memcpy(packed.normal, trace.c.normal.ToFloatPtr(), sizeof(packed.normal));
	packed.dist = trace.c.dist;
	packed.contents = trace.c.contents;
	packed.material = trace.c.material ? 1 : 0;
	packed.modelFeature = trace.c.modelFeature;
	packed.trmFeature = trace.c.trmFeature;
	packed.entityNum = trace.c.entityNum;
	packed.id = trace.c.clipIdentifier;
}

// Leaves the material null, as the record holds only a flag; ServiceEvents looks it up by name
// when the flag is set.
void UnpackEventTrace(const axPackedTrace &packed, axTraceResult &trace) {
	trace.fraction = packed.fraction;
	std::memcpy(trace.endpos.ToFloatPtr(), packed.endpos, sizeof(packed.endpos));
	std::memcpy(trace.endAxis.ToFloatPtr(), packed.endAxis, sizeof(packed.endAxis));
	trace.c.type = static_cast<axContactType>(packed.type);
	std::memcpy(trace.c.point.ToFloatPtr(), packed.point, sizeof(packed.point));
	std::memcpy(trace.c.normal.ToFloatPtr(), packed.normal, sizeof(packed.normal));
	trace.c.dist = packed.dist;
	trace.c.contents = packed.contents;
	trace.c.material = nullptr;
	trace.c.modelFeature = packed.modelFeature;
	trace.c.trmFeature = packed.trmFeature;
	trace.c.entityNum = packed.entityNum;
	trace.c.clipIdentifier = packed.id;
}

// 't' and 'e' also take a 'd' of 0: no trace, no entity.
static bool ArgTypeMatches(int format, const axEventArg &arg) {
	if (arg.type == format) {
		return true;
	}
	return (format == D_EVENT_TRACE || format == D_EVENT_ENTITY) && arg.type == D_EVENT_INTEGER && arg.value == 0;
}

// The returned event is in no list. The caller must schedule or free it, or it stays out of use
// until ClearEventList frees the whole pool.
axEvent *axEvent::Alloc(const axEventDef *evdef, int numargs, const axEventArg **args) {
	// This relies on Error not returning: with an empty list TakeFree gives null, and the next
	// step writes through it.
	if (freeEvents.IsListEmpty()) {
		gameLocal.Error("axEvent::Alloc : No more free events");
	}
	axEvent *ev = TakeFree();
	ev->eventdef = evdef;

	if (numargs != evdef->GetNumArgs()) {
		gameLocal.Error("axEvent::Alloc : Wrong number of args for '%s' event.", evdef->GetName());
	}

	const int size = evdef->GetArgSize();
	// An event without arguments has no block, and Free skips the null pointer.
	ev->data = size ? AllocData(size) : nullptr;

	const char *format = evdef->GetArgFormat();
	for (int i = 0; i < numargs; i++) {
		const axEventArg *arg = args[i];
		if (!ArgTypeMatches(format[i], *arg)) {
			gameLocal.Error("axEvent::Alloc : Wrong type passed in for arg # %d on '%s' event.", i, evdef->GetName());
		}
		unsigned char *dataPtr = &ev->data[evdef->GetArgOffset(i)];
		switch (format[i]) {
		case D_EVENT_INTEGER:
			SetEventInt(dataPtr, static_cast<int32_t>(arg->value));
			break;
		case D_EVENT_FLOAT: {
			// The word carries the bits of the float, not a converted number, so it is turned back
			// before its 4 bytes are stored.
			const float f = EventWordToFloat(arg->value);
			std::memcpy(dataPtr, &f, 4);
			break;
		}
		case D_EVENT_VECTOR:
			// A null vector leaves the zeroes from AllocData, so a queued event delivers a zero
			// vector where direct processing would pass null.
			if (arg->value) {
				std::memcpy(dataPtr, reinterpret_cast<const axVec3 *>(arg->value)->ToFloatPtr(), 12);
			}
			break;
		case D_EVENT_STRING:
			// A null string likewise arrives as an empty one. Longer text is cut to fit
			// MAX_STRING_LEN with its terminator.
			if (arg->value) {
				axStr::Copynz(reinterpret_cast<char *>(dataPtr), reinterpret_cast<const char *>(arg->value), MAX_STRING_LEN);
			}
			break;
		case D_EVENT_ENTITY:
		case D_EVENT_ENTITY_NULL:
			// The entity may be deleted before the event is due, so a handle is stored and looked
			// up again at dispatch.
			SetEventInt(dataPtr, gameLocal.EntityHandle(reinterpret_cast<const axEntity *>(arg->value)));
			break;
		case D_EVENT_TRACE:
			// Without a trace the present byte stays 0, and the handler is given a null pointer.
			if (arg->value) {
				const axTraceResult *trace = reinterpret_cast<const axTraceResult *>(arg->value);
				axPackedTrace packed;
				PackEventTrace(*trace, packed);
				dataPtr[EVENT_TRACE_PRESENT] = 1;
				std::memcpy(dataPtr + EVENT_TRACE_RECORD, &packed, sizeof(packed));
				if (trace->c.material) {
					axStr::Copynz(reinterpret_cast<char *>(dataPtr + EVENT_TRACE_MATERIAL), trace->c.material->GetName(),
						MAX_STRING_LEN);
				}
			}
			break;
		default:
			gameLocal.Error("axEvent::Alloc : Invalid arg format '%s' string for '%s' event.", format, evdef->GetName());
		}
	}
	return ev;
}

// Copies only the words, so vectors, strings and traces still point at the caller's data. That
// suits a call made at once, not one that is queued.
void axEvent::CopyArgs(const axEventDef *evdef, int numargs, const axEventArg **args, eventWord_t data[D_EVENT_MAXARGS]) {
	if (numargs != evdef->GetNumArgs()) {
		gameLocal.Error("axEvent::CopyArgs : Wrong number of args for '%s' event.", evdef->GetName());
	}
	const char *format = evdef->GetArgFormat();
	for (int i = 0; i < numargs; i++) {
		if (!ArgTypeMatches(format[i], *args[i])) {
			gameLocal.Error("axEvent::CopyArgs : Wrong type passed in for arg # %d on '%s' event.", i, evdef->GetName());
		}
		data[i] = args[i]->value;
	}
}

// CancelEvents calls this on events that are still queued, so adding the node to the free list
// must also take it out of the queue.
void axEvent::Free() {
	if (data) {
		eventDataAllocator.Free(data);
		data = nullptr;
	}
	eventdef = nullptr;
	time = 0;
	object = nullptr;
	typeinfo = nullptr;
	eventNode.SetOwner(this);
	eventNode.AddToEnd(freeEvents);
}

// Keeps a plain pointer to the object, which must therefore cancel its events before it is gone.
// The delay counts from the current game time: at 1000, a delay of 50 is due at 1050.
void axEvent::Schedule(axClass *obj, const axTypeInfo *type, int delay) {
	if (!eventsInitialized) {
		return;
	}
	object = obj;
	typeinfo = type;
	time = gameLocal.time + delay;
	eventNode.Remove();

	// Equal times keep posting order: the event goes after the last one due
	// no later. Most posts are due after everything queued, so the search
	// runs from the end.
	axEvent *event = eventQueue.Prev();
	// With 100, 200, 200 queued, a new 200 goes last, a 150 passes both 200s and lands after 100,
	// and a 50 runs out of events and goes to the front.
	while (event && event->time > time) {
		event = event->eventNode.Prev();
	}
	if (event) {
		eventNode.InsertAfter(event->eventNode);
	} else {
		eventNode.AddToFront(eventQueue);
	}
}

// A null evdef cancels every queued event of the object; otherwise only those of that definition
// go.
void axEvent::CancelEvents(const axClass *obj, const axEventDef *evdef) {
	if (!eventsInitialized) {
		return;
	}
	axEvent *next;
	for (axEvent *event = eventQueue.Next(); event; event = next) {
		// Read before Free, which moves the node to the free list; the walk would otherwise carry
		// on there.
		next = event->eventNode.Next();
		if (event->object == obj && (!evdef || event->eventdef == evdef)) {
			event->Free();
		}
	}
}

// Freeing every pool entry, queued or not, gives back its argument block and fills the free list
// again.
void axEvent::ClearEventList() {
	freeEvents.Clear();
	eventQueue.Clear();
	for (axEvent &event : eventPool) {
		event.Free();
	}
}

void axEvent::ServiceEvents() {
	int num = 0;
	while (!eventQueue.IsListEmpty()) {
		axEvent *event = eventQueue.Next();
		// The queue is sorted, so the first event not yet due ends the pass.
		if (event->time > gameLocal.time) {
			break;
		}

		const axEventDef *ev = event->eventdef;
		const char *format = ev->GetArgFormat();
		eventWord_t args[D_EVENT_MAXARGS] = {};
		// Unpacked traces live here because the handler gets pointers to them, which hold only
		// until it returns.
		axTraceResult traces[D_EVENT_MAXARGS];
		for (int i = 0; i < ev->GetNumArgs(); i++) {
			unsigned char *dataPtr = &event->data[ev->GetArgOffset(i)];
			switch (format[i]) {
			case D_EVENT_INTEGER:
				args[i] = GetEventInt(dataPtr);
				break;
			case D_EVENT_FLOAT: {
				float f;
				std::memcpy(&f, dataPtr, 4);
				args[i] = EventWordFromFloat(f);
				break;
			}
			case D_EVENT_VECTOR:
			case D_EVENT_STRING:
				// Points into the event's own block, so the event must not be freed before the
				// handler returns, and the handler must copy what it wants to keep.
				args[i] = reinterpret_cast<eventWord_t>(dataPtr);
				break;
			case D_EVENT_ENTITY:
			case D_EVENT_ENTITY_NULL:
				args[i] = reinterpret_cast<eventWord_t>(gameLocal.EntityFromHandle(GetEventInt(dataPtr)));
				break;
			case D_EVENT_TRACE:
				if (dataPtr[EVENT_TRACE_PRESENT]) {
					axPackedTrace packed;
					std::memcpy(&packed, dataPtr + EVENT_TRACE_RECORD, sizeof(packed));
					UnpackEventTrace(packed, traces[i]);
					if (packed.material) {
						traces[i].c.material =
							declManager->FindMaterial(reinterpret_cast<const char *>(dataPtr + EVENT_TRACE_MATERIAL));
					}
					args[i] = reinterpret_cast<eventWord_t>(&traces[i]);
				}
				break;
			default:
				gameLocal.Error("axEvent::ServiceEvents : Invalid arg format '%s' string for '%s' event.", format,
					ev->GetName());
			}
		}

		// Out of the queue before dispatch: a handler that deletes the object
		// cancels its other events, and this one is freed once, below.
		event->eventNode.Remove();
		event->object->ProcessEventArgPtr(ev, args);
		event->Free();

		// A handler that posts with no delay adds an event that is due in this same pass. Without
		// the limit, one that keeps doing so would hold the loop forever.
		if (++num > MAX_EVENTSPERFRAME) {
			gameLocal.Error("Event overflow.  Possible infinite loop in script.");
		}
	}
}

void axEvent::Init() {
	gameLocal.Printf("Initializing event system\n");
	if (const char *error = axEventDef::DefinitionError()) {
		gameLocal.Error("%s", error);
	}
	// A second Init only empties the queue; the allocator is already running and is left alone.
	if (eventsInitialized) {
		gameLocal.Printf("...already initialized\n");
		ClearEventList();
		return;
	}
	ClearEventList();
	eventDataAllocator.Init();
	gameLocal.Printf("...%i event definitions\n", axEventDef::NumEventCommands());
	eventsInitialized = true;
}

void axEvent::Shutdown() {
	gameLocal.Printf("Shutdown event system\n");
	if (!eventsInitialized) {
		gameLocal.Printf("...not started\n");
		return;
	}
	// The events must give back their blocks while the allocator still runs. Once the flag is
	// cleared, Schedule and CancelEvents return without touching the lists.
	ClearEventList();
	eventDataAllocator.Shutdown();
	eventsInitialized = false;
}

bool axEvent::IsInitialized() {
	return eventsInitialized;
}

int axEvent::NumQueuedEvents() {
	return eventQueue.Num();
}

// Whoever changes this list must keep it sorted by due time, as Schedule and ServiceEvents depend
// on it.
axLinkList<axEvent> &axEvent::QueueHead() {
	return eventQueue;
}

// Returns null when the pool is used up; otherwise the event is already unlinked.
axEvent *axEvent::TakeFree() {
	axEvent *event = freeEvents.Next();
	if (event) {
		event->eventNode.Remove();
	}
	return event;
}

// The zeroes matter: Alloc writes nothing for a null vector, string or trace, and the cleared
// bytes then stand for it.
unsigned char *axEvent::AllocData(int size) {
	unsigned char *data = static_cast<unsigned char *>(eventDataAllocator.Alloc(size));
	std::memset(data, 0, size);
	return data;
}
