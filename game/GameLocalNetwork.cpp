// Entity events between the server and its clients: their reliable
// message, its dispatch to the entity, the store for late joiners and the
// declaration indexes they carry.
#include "framework/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/Entity.h"
#include "lib/core/BitMsg.h"

// Writes the message that ClientReceiveEntityEvent reads back field by field, so the two must
// change together. A payload that is too large is refused before the first write, which leaves out
// untouched.
bool axGameLocal::WriteEntityEvent(axBitMsg &out, const axEntity *ent, int eventId, const axBitMsg *payload) const {
	const int size = payload ? payload->GetSize() : 0;
	if (size > MAX_EVENT_PARAM_SIZE) {
		Printf("entity '%s': event %d payload of %d bytes refused (at most %d)\n", ent->GetName(), eventId,
			size, MAX_EVENT_PARAM_SIZE);
		return false;
	}
	out.BeginWriting();
	out.WriteByte(GAME_RELIABLE_MESSAGE_EVENT);
	out.WriteLong(EntityHandle(ent));
	out.WriteByte(eventId);
	out.WriteLong(time);
	out.WriteByte(size);
	if (size) {
		out.WriteData(payload->GetData(), size);
	}
	return true;
}

// Hands the event to its entity at once, without waiting for eventTime, which is only passed on.
// False means another kind of message, a missing entity or an event the entity did not take.
bool axGameLocal::ClientReceiveEntityEvent(const axBitMsg &msg) {
	msg.BeginReading();
	if (msg.ReadByte() != GAME_RELIABLE_MESSAGE_EVENT) {
		return false;
	}
	const int spawnId = msg.ReadLong();
	const int eventId = msg.ReadByte();
	const int eventTime = msg.ReadLong();
	const int size = msg.ReadByte();
	if (size < 0 || msg.GetRemainingReadBits() < size * 8) {
		return false;
	}
	unsigned char params[MAX_EVENT_PARAM_SIZE];
	msg.ReadData(params, size);
	axEntity *ent = EntityFromHandle(spawnId);
	if (!ent) {
		return false;
	}
	axBitMsg payload;
	payload.Init(static_cast<const unsigned char *>(params), size);
	payload.SetSize(size);
	payload.BeginReading();
	return ent->ClientReceiveEvent(eventId, eventTime, payload);
}

// Keeps the finished message as it was written, time included, so that a client joining later can
// be sent the same bytes.
void axGameLocal::SaveEntityNetworkEvent(const axBitMsg &msg) {
	savedEvent_t saved;
	saved.size = msg.GetSize();
	std::memcpy(saved.data, msg.GetData(), static_cast<size_t>(saved.size));
	savedEventMessages.Append(saved);
}

// Checks the range and translates nothing, so both sides must number their declarations alike.
// With 40 declarations, 39 comes back as 39, while 40 and -1 give -1.
int axGameLocal::ClientRemapDecl(int declType, int index) const {
	if (index < 0 || index >= declManager->GetNumDecls(static_cast<axDeclType>(declType))) {
		return -1;
	}
	return index;
}
