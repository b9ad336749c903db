#ifndef VORN3_TESTS_GAME_ENTITIES_SNAPSHOTRECORD_H
#define VORN3_TESTS_GAME_ENTITIES_SNAPSHOTRECORD_H

#include <vector>

#include "game/entities/Entity.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/support/MsgBuffer.h"

// An entity's snapshot record written without a base, as a server sends it
// to a client that holds none, and read back into an entity of the client.
inline std::vector<unsigned char> SnapshotRecord(const axEntity *ent) {
	axMsgBuffer<1024> msg;
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, &msg);
	ent->WriteToSnapshot(delta);
	return msg.Bytes();
}

// The bits left unread: fewer than 8 when the reader took the whole record.
inline int ReadSnapshotRecord(axEntity *ent, const std::vector<unsigned char> &bytes) {
	axBitMsg msg;
	msg.Init(bytes.data(), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	msg.BeginReading();
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&msg));
	ent->ReadFromSnapshot(delta);
	return msg.GetRemainingReadBits();
}

#endif
