// An entity's snapshot record written and read without a base.
#ifndef VORN3_TESTS_GAME_ENTITIES_SNAPSHOTRECORD_H
#define VORN3_TESTS_GAME_ENTITIES_SNAPSHOTRECORD_H

#include <vector>

#include "game/entities/entity/Entity.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/support/MsgBuffer.h"

// What the writer puts through a delta message without a base, as a server
// sends it to a client that holds none.
template <class WRITE> std::vector<unsigned char> DeltaRecord(WRITE write) {
	axMsgBuffer<1024> msg;
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, &msg);
	write(delta);
	return msg.Bytes();
}

// The record given to the reader; the bits left unread, fewer than 8 when
// the reader took the whole record.
template <class READ> int ReadDeltaRecord(const std::vector<unsigned char> &bytes, READ read) {
	axBitMsg msg;
	msg.Init(bytes.data(), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	msg.BeginReading();
	axBitMsgDelta delta;
	delta.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&msg));
	read(delta);
	return msg.GetRemainingReadBits();
}

// An entity's snapshot record, and the same read into an entity of the client.
inline std::vector<unsigned char> SnapshotRecord(const axEntity *ent) {
	return DeltaRecord([ent](axBitMsgDelta &delta) { ent->WriteToSnapshot(delta); });
}

inline int ReadSnapshotRecord(axEntity *ent, const std::vector<unsigned char> &bytes) {
	return ReadDeltaRecord(bytes, [ent](const axBitMsgDelta &delta) { ent->ReadFromSnapshot(delta); });
}

#endif
