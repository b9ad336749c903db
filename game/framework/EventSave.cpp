// Saving the event queue and reading it back with every field checked.
#include "game/framework/Class.h"
#include "game/framework/Event.h"
#include "game/framework/EventData.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

// The queue in a save game: count, then each event's time, name, class,
// object, argument size and arguments. A trace argument goes in the form
// below; its material comes back by name when the event is serviced.

static void WriteTrace(axSaveGame *savefile, const axPackedTrace &trace) {
	savefile->WriteFloat(trace.fraction);
	savefile->WriteVec3(axVec3(trace.endpos[0], trace.endpos[1], trace.endpos[2]));
	for (float value : trace.endAxis) {
		savefile->WriteFloat(value);
	}
	savefile->WriteInt(trace.type);
	savefile->WriteVec3(axVec3(trace.point[0], trace.point[1], trace.point[2]));
	savefile->WriteVec3(axVec3(trace.normal[0], trace.normal[1], trace.normal[2]));
	savefile->WriteFloat(trace.dist);
	savefile->WriteInt(trace.contents);
	savefile->WriteInt(trace.material);
	savefile->WriteInt(trace.contents);
	savefile->WriteInt(trace.modelFeature);
	savefile->WriteInt(trace.trmFeature);
	savefile->WriteInt(trace.id);
}

static void ReadFloats(axRestoreGame *savefile, float *values, int count) {
	for (int i = 0; i < count; i++) {
		savefile->ReadFloat(values[i]);
	}
}

// The contact's entity number is not saved; it stays 0.
static void ReadTrace(axRestoreGame *savefile, axPackedTrace &trace) {
	savefile->ReadFloat(trace.fraction);
	ReadFloats(savefile, trace.endpos, 3);
	ReadFloats(savefile, trace.endAxis, 9);
	int type;
	savefile->ReadInt(type);
	if (type < CONTACT_NONE || type > CONTACT_TRMVERTEX) {
		savefile->Error("axEvent::Restore: invalid contact type %d", type);
	}
	trace.type = type;
	ReadFloats(savefile, trace.point, 3);
	ReadFloats(savefile, trace.normal, 3);
	savefile->ReadFloat(trace.dist);
	savefile->ReadInt(trace.contents);
	savefile->ReadInt(trace.material);
	// The contents come a second time; the second copy stands.
	savefile->ReadInt(trace.contents);
	savefile->ReadInt(trace.modelFeature);
	savefile->ReadInt(trace.trmFeature);
	savefile->ReadInt(trace.id);
	trace.entityNum = 0;
}

void axEvent::Save(axSaveGame *savefile) {
	savefile->WriteInt(NumQueuedEvents());
	for (axEvent *event = QueueHead().Next(); event; event = event->eventNode.Next()) {
		savefile->WriteInt(event->time);
		savefile->WriteString(event->eventdef->GetName());
		savefile->WriteString(event->typeinfo->classname);
		savefile->WriteObject(event->object);
		const axEventDef *ev = event->eventdef;
		savefile->WriteInt(ev->GetArgSize());
		const char *format = ev->GetArgFormat();
		for (int i = 0; i < ev->GetNumArgs(); i++) {
			const unsigned char *dataPtr = &event->data[ev->GetArgOffset(i)];
			switch (format[i]) {
			case D_EVENT_INTEGER:
			case D_EVENT_ENTITY:
			case D_EVENT_ENTITY_NULL:
				savefile->WriteInt(GetEventInt(dataPtr));
				break;
			case D_EVENT_FLOAT: {
				float f;
				std::memcpy(&f, dataPtr, 4);
				savefile->WriteFloat(f);
				break;
			}
			case D_EVENT_VECTOR: {
				axVec3 vec;
				std::memcpy(vec.ToFloatPtr(), dataPtr, 12);
				savefile->WriteVec3(vec);
				break;
			}
			case D_EVENT_STRING:
				savefile->WriteString(reinterpret_cast<const char *>(dataPtr));
				break;
			case D_EVENT_TRACE:
				savefile->WriteBool(dataPtr[EVENT_TRACE_PRESENT] != 0);
				if (dataPtr[EVENT_TRACE_PRESENT]) {
					axPackedTrace trace;
					std::memcpy(&trace, dataPtr + EVENT_TRACE_RECORD, sizeof(trace));
					WriteTrace(savefile, trace);
					if (trace.material) {
						savefile->Write(dataPtr + EVENT_TRACE_MATERIAL, MAX_STRING_LEN);
					}
				}
				break;
			default:
				break;
			}
		}
	}
}

void axEvent::Restore(axRestoreGame *savefile) {
	int num;
	savefile->ReadInt(num);
	// An event takes at least its time, two names, object and size.
	savefile->CheckCount(num, 20, "axEvent::Restore");
	for (int n = 0; n < num; n++) {
		axEvent *event = TakeFree();
		if (!event) {
			savefile->Error("axEvent::Restore : No more free events");
		}
		// Queued only when whole: a damaged event goes back to the free list.
		try {
			event->ReadFrom(savefile);
		} catch (...) {
			event->Free();
			throw;
		}
		event->eventNode.AddToEnd(QueueHead());
	}
}

void axEvent::ReadFrom(axRestoreGame *savefile) {
	savefile->ReadInt(time);

	axStr name;
	savefile->ReadString(name);
	const axEventDef *ev = axEventDef::FindEvent(name.Text());
	if (!ev) {
		savefile->Error("axEvent::Restore: unknown event '%s'", name.Text());
	}
	eventdef = ev;

	axStr classname;
	savefile->ReadString(classname);
	typeinfo = axClass::FindType(classname.Text());
	if (!typeinfo) {
		savefile->Error("axEvent::Restore: unknown class '%s' on event '%s'", classname.Text(), name.Text());
	}
	savefile->ReadObject(object);
	// A queued event needs an object to be dispatched to.
	if (!object) {
		savefile->Error("axEvent::Restore: no object for event '%s'", name.Text());
	}

	int argsize;
	savefile->ReadInt(argsize);
	if (argsize != ev->GetArgSize()) {
		savefile->Error("axEvent::Restore: arg size (%zd) doesn't match saved arg size(%d) on event '%s'",
			static_cast<size_t>(ev->GetArgSize()), argsize, name.Text());
	}
	if (!argsize) {
		data = nullptr;
		return;
	}
	data = AllocData(argsize);
	const char *format = ev->GetArgFormat();
	for (int i = 0; i < ev->GetNumArgs(); i++) {
		unsigned char *dataPtr = &data[ev->GetArgOffset(i)];
		switch (format[i]) {
		case D_EVENT_INTEGER:
		case D_EVENT_ENTITY:
		case D_EVENT_ENTITY_NULL: {
			int value;
			savefile->ReadInt(value);
			SetEventInt(dataPtr, value);
			break;
		}
		case D_EVENT_FLOAT: {
			float f;
			savefile->ReadFloat(f);
			std::memcpy(dataPtr, &f, 4);
			break;
		}
		case D_EVENT_VECTOR: {
			axVec3 vec;
			savefile->ReadVec3(vec);
			std::memcpy(dataPtr, vec.ToFloatPtr(), 12);
			break;
		}
		case D_EVENT_STRING: {
			axStr text;
			savefile->ReadString(text);
			axStr::Copynz(reinterpret_cast<char *>(dataPtr), text.Text(), MAX_STRING_LEN);
			break;
		}
		case D_EVENT_TRACE: {
			bool present;
			savefile->ReadBool(present);
			dataPtr[EVENT_TRACE_PRESENT] = present ? 1 : 0;
			if (present) {
				axPackedTrace trace;
				ReadTrace(savefile, trace);
				std::memcpy(dataPtr + EVENT_TRACE_RECORD, &trace, sizeof(trace));
				if (trace.material) {
					savefile->Read(dataPtr + EVENT_TRACE_MATERIAL, MAX_STRING_LEN);
					// The name is found again by lookup: it must end inside its slot.
					dataPtr[EVENT_TRACE_MATERIAL + MAX_STRING_LEN - 1] = '\0';
				}
			}
			break;
		}
		default:
			break;
		}
	}
}
