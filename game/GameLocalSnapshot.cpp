// Snapshots: the game's part of what the server sends each client at the
// network's pace. Every entity the client can see is coded against the last
// state of it the client confirmed, so an unchanged one costs nothing; both
// sides keep the same bases, the snapshots sent or read and not yet
// confirmed, and the set of visible entities each stands for. Reading one
// spawns, recycles and hides the client's entities after the server's.
#include <algorithm>
#include <iterator>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/entities/player/PlayerView.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "game/physics/PhysicsSnapshot.h"
#include "lib/core/BitMsgDelta.h"

namespace {

// A spawn identifier fills the bits above the entity number.
constexpr int SPAWNID_BITS = 32 - GENTITYNUM_BITS;
// The areas a snapshot's viewer stands in.
constexpr int MAX_VIEWER_AREAS = 4;
// The most one entity record takes: its number, then a delta of at most a
// whole base, each field with its change bit.
constexpr int MAX_ENTITY_RECORD_BYTES = 2 + 2 * ENTITY_STATE_BYTES;
// The most what follows the records takes: the end marker, every PVS word
// changed, and the player state block, coded as a record is.
constexpr int MAX_SNAPSHOT_TAIL_BYTES = 2 + SNAPSHOT_PVS_WORDS * 33 / 8 + 1 + 2 * ENTITY_STATE_BYTES;

bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

// Gives null for a number out of range, an empty slot or an entity that is no player, so callers
// test only the pointer.
axPlayer *PlayerIn(int slot) {
	axEntity *ent = ValidClient(slot) ? gameLocal.entities[slot] : nullptr;
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

// A delta from a base record (read from its start) into a new one.
void InitDelta(axBitMsgDelta &delta, entityNetState_t *base, entityNetState_t *newBase, axBitMsg &msg) {
	// The same base serves every snapshot until the client confirms a newer one. Without the
	// rewind a second delta would start where the last one stopped reading.
	if (base) {
		base->state.BeginReading();
	}
	delta.Init(base ? &base->state : nullptr, &newBase->state, &msg);
}

// The reading side's twin of the overload above: the message is const, and the new record may be
// null when no new base is to be kept.
void InitDelta(axBitMsgDelta &delta, entityNetState_t *base, entityNetState_t *newBase, const axBitMsg &msg) {
	if (base) {
		base->state.BeginReading();
	}
	delta.Init(base ? &base->state : nullptr, newBase ? &newBase->state : nullptr, &msg);
}

} // namespace

// ---- records

entityNetState_t *axGameLocal::NewEntityState(int number, clientSnapshot_t *snapshot) {
	// With a snapshot the record goes to the front of its list at once. With null it belongs to
	// the caller, who must link or free it, as ServerWriteEntity does.
	entityNetState_t *state = entityStateAllocator.Alloc();
	state->entityNumber = number;
	state->state.Init(state->stateBuf, sizeof(state->stateBuf));
	state->state.BeginWriting();
	state->next = nullptr;
	if (snapshot) {
		state->next = snapshot->firstEntityState;
		snapshot->firstEntityState = state;
	}
	return state;
}

// The new snapshot heads the client's list of unconfirmed ones. Its PVS words must start at zero,
// since the server only ever sets bits in them.
clientSnapshot_t *axGameLocal::NewSnapshot(int clientNum, int sequence) {
	clientSnapshot_t *snapshot = snapshotAllocator.Alloc();
	snapshot->sequence = sequence;
	snapshot->firstEntityState = nullptr;
	std::memset(snapshot->pvs, 0, sizeof(snapshot->pvs));
	snapshot->next = clientSnapshots[clientNum];
	clientSnapshots[clientNum] = snapshot;
	return snapshot;
}

void axGameLocal::FreeSnapshot(clientSnapshot_t *snapshot) {
	for (entityNetState_t *state = snapshot->firstEntityState; state;) {
		entityNetState_t *next = state->next;
		entityStateAllocator.Free(state);
		state = next;
	}
	snapshotAllocator.Free(snapshot);
}

// Walks by the address of the link, so the head and a middle node are unlinked the same way. The
// test is strict: a snapshot with exactly this sequence stays.
void axGameLocal::FreeSnapshotsOlderThan(int clientNum, int sequence) {
	clientSnapshot_t **link = &clientSnapshots[clientNum];
	while (*link) {
		clientSnapshot_t *snapshot = *link;
		if (snapshot->sequence < sequence) {
			*link = snapshot->next;
			FreeSnapshot(snapshot);
		} else {
			link = &snapshot->next;
		}
	}
}

// Makes a confirmed snapshot the new base. With 5, 6 and 7 pending, confirming 6 frees 5, moves
// the records of 6 into the base table and leaves 7 pending. An entity without a record in 6 keeps
// its older base. The result is false when the sequence is no longer held or the client number is
// out of range.
bool axGameLocal::ApplySnapshot(int clientNum, int sequence) {
	if (!ValidClient(clientNum)) {
		return false;
	}
	FreeSnapshotsOlderThan(clientNum, sequence);
	for (clientSnapshot_t **link = &clientSnapshots[clientNum]; *link; link = &(*link)->next) {
		clientSnapshot_t *snapshot = *link;
		if (snapshot->sequence != sequence) {
			continue;
		}
		for (entityNetState_t *state = snapshot->firstEntityState; state;) {
			entityNetState_t *next = state->next;
			// A reference to the table's slot, so the assignment below replaces the base in place
			// once the old record is freed.
			entityNetState_t *&base = clientEntityStates[clientNum][state->entityNumber];
			if (base) {
				entityStateAllocator.Free(base);
			}
			state->next = nullptr;
			base = state;
			state = next;
		}
		// The confirmed visibility becomes the base against which both sides code the PVS words of
		// later snapshots.
		std::memcpy(clientPVS[clientNum], snapshot->pvs, sizeof(snapshot->pvs));
		*link = snapshot->next;
		// Only the snapshot itself is freed. Its records are now the bases, and FreeSnapshot would
		// still reach them through firstEntityState.
		snapshotAllocator.Free(snapshot);
		return true;
	}
	return false;
}

bool axGameLocal::ServerApplySnapshot(int clientNum, int sequence) {
	return ApplySnapshot(clientNum, sequence);
}

bool axGameLocal::ClientApplySnapshot(int clientNum, int sequence) {
	return ApplySnapshot(clientNum, sequence);
}

void axGameLocal::FreeClientNetworkState(int clientNum) {
	// The largest int as the limit takes every pending snapshot with a lower sequence, whatever
	// its number.
	FreeSnapshotsOlderThan(clientNum, 0x7fffffff);
	for (entityNetState_t *&base : clientEntityStates[clientNum]) {
		if (base) {
			entityStateAllocator.Free(base);
			base = nullptr;
		}
	}
	std::memset(clientPVS[clientNum], 0, sizeof(clientPVS[clientNum]));
	// No entity is waiting for room, so the next snapshot starts at the head of the spawned list.
	snapshotResume[clientNum] = -1;
}

void axGameLocal::ResetNetworkState() {
	for (auto &row : clientDeclRemap) {
		for (axList<int> &list : row) {
			list.Clear();
		}
	}
	// The pointers are forgotten, not freed: records still held at this point do not go back to
	// their allocators one by one. ShutdownNetworkState is what releases them as a whole.
	std::memset(static_cast<void *>(clientEntityStates), 0, sizeof(clientEntityStates));
	std::memset(clientPVS, 0, sizeof(clientPVS));
	std::memset(static_cast<void *>(clientSnapshots), 0, sizeof(clientSnapshots));
	std::fill(std::begin(snapshotResume), std::end(snapshotResume), -1);
	eventQueue.Init();
	savedEventQueue.Init();
	// floor(log2(count)) + 2 bits, signed: -1 (no entityDef) fits beside
	// every index.
	const int count = declManager->GetNumDecls(DECL_ENTITYDEF);
	// For 1000 definitions the loop shifts nine times and gives 11 bits, which hold -1024 to 1023
	// and so every index up to 999. A count of 0 or 1 leaves 2 bits.
	int bits = 2;
	for (int n = count; n > 1; n >>= 1) {
		bits++;
	}
	// A negative width marks the field as signed for the message code, so -1 comes back as -1.
	entityDefBits = -bits;
	localClientNum = 0;
	realClientTime = 0;
	isNewFrame = true;
	clientSmoothing = net_clientSmoothing.GetFloat();
}

void axGameLocal::ShutdownNetworkState() {
	snapshotEntities.Clear();
	// The allocators release all records and snapshots at once. The tables cleared below would
	// otherwise keep pointers into that memory.
	entityStateAllocator.Shutdown();
	snapshotAllocator.Shutdown();
	eventQueue.Shutdown();
	savedEventQueue.Shutdown();
	std::memset(static_cast<void *>(clientEntityStates), 0, sizeof(clientEntityStates));
	std::memset(clientPVS, 0, sizeof(clientPVS));
	std::memset(static_cast<void *>(clientSnapshots), 0, sizeof(clientSnapshots));
}

// ---- both sides

axPlayer *axGameLocal::SnapshotViewer(int clientNum) const {
	// A spectator who follows someone sees through that player. If the followed slot holds no
	// player, the spectator's own view is used, so the result is null only when the client's own
	// slot has none. Server and client both choose by this method, because the player state block
	// must be written from and read into the same player.
	axPlayer *player = PlayerIn(clientNum);
	if (player && player->spectating && player->followedClient != clientNum) {
		if (axPlayer *followed = PlayerIn(player->followedClient)) {
			return followed;
		}
	}
	return player;
}

// The caller owns the handle and must give it back with FreeCurrentPVS. Without a render world the
// PVS is set up from no areas.
pvsHandle_t axGameLocal::SnapshotPVS(const axPlayer *viewer) {
	int areas[MAX_VIEWER_AREAS];
	int numAreas = 0;
	if (gameRenderWorld) {
		numAreas = gameRenderWorld->BoundsInAreas(
			const_cast<axPlayer *>(viewer)->GetPlayerPhysics()->GetAbsBounds(), areas, MAX_VIEWER_AREAS);
	}
	return pvs.SetupCurrentPVS(areas, numAreas, PVS_STATIC_CONNECTED);
}

// Called for each snapshot read and each predicted tic, so a change of the smoothing cvar takes
// effect at the next one.
void axGameLocal::ActAsClient(int clientNum) {
	isServer = false;
	isClient = true;
	localClientNum = clientNum;
	clientSmoothing = net_clientSmoothing.GetFloat();
}

// ---- the server

void axGameLocal::ServerWriteEntity(axEntity *ent, int clientNum, axBitMsg &msg, clientSnapshot_t *snapshot) {
	const int number = ent->entityNumber;
	// Entity 70 sets bit 6 of word 2. The bit is set before the networkSync test, so an entity
	// that sends no state still counts as seen and the client does not hide it.
	snapshot->pvs[number >> 5] |= 1 << (number & 31);
	if (!ent->flags.networkSync) {
		return;
	}
	int size, bit;
	// Taken before the entity number is written, so that an unchanged entity can be rolled back
	// without leaving its number in the message.
	msg.SaveWriteState(size, bit);
	msg.WriteBits(number, GENTITYNUM_BITS);
	// Not linked to the snapshot yet: a record that turns out unchanged is freed below and must
	// not become a base on confirmation.
	entityNetState_t *newBase = NewEntityState(number, nullptr);
	axBitMsgDelta delta;
	InitDelta(delta, clientEntityStates[clientNum][number], newBase, msg);
	// ClientReadEntity and ClientRestoreFromBase read these three fields in the same order and
	// widths before the entity's own state. A change here must be made there too.
	delta.WriteBits(spawnIds[number], SPAWNID_BITS);
	delta.WriteBits(ent->GetType()->typeNum, axClass::GetTypeNumBits());
	delta.WriteBits(ent->entityDefNumber, entityDefBits);
	ent->WriteToSnapshot(delta);
	// Only the visibility bit is left of an unchanged entity. The client finds that bit without a
	// record and restores the entity from its base.
	if (!delta.HasChanged()) {
		msg.RestoreWriteState(size, bit);
		entityStateAllocator.Free(newBase);
		return;
	}
	newBase->next = snapshot->firstEntityState;
	snapshot->firstEntityState = newBase;
}

// A snapshot holds what its message has room for. An entity in view whose
// record does not fit is marked seen all the same: the client keeps it as
// its base has it, and both sides' bases stay as they were until a later
// snapshot carries it. That one begins with the first entity left out, so
// none waits for ever; the client's own player always has room.
void axGameLocal::ServerWriteEntities(int clientNum, pvsHandle_t pvsHandle, axBitMsg &msg,
	clientSnapshot_t *snapshot) {
	axEntity *start = spawnedEntities.Next();
	const int resume = snapshotResume[clientNum];
	// The slot may have emptied since the last snapshot; the walk then starts at the head of the
	// list.
	if (resume >= 0 && resume < MAX_GENTITIES && entities[resume]) {
		start = entities[resume];
	}
	// From here on the field also serves as a flag for this walk: it stays negative until the
	// first synced entity is left out.
	snapshotResume[clientNum] = -1;
	bool ownWritten = false;
	axEntity *ent = start;
	while (ent) {
		if (ent->entityNumber == clientNum || ent->PhysicsTeamInPVS(pvsHandle)) {
			const bool own = ent->entityNumber == clientNum;
			// Room is kept for the tail and this record, and for a second record as long as the
			// client's own player is still to come.
			const int needed = MAX_SNAPSHOT_TAIL_BYTES + MAX_ENTITY_RECORD_BYTES * (own || ownWritten ? 1 : 2);
			// Once one entity is left out, all later ones but the client's own player are left out
			// too, even if a small one would fit. That keeps the order of turns for the next
			// snapshot.
			if (own || (snapshotResume[clientNum] < 0 && msg.GetRemainingWriteBits() >= needed * 8)) {
				ServerWriteEntity(ent, clientNum, msg, snapshot);
				ownWritten = ownWritten || own;
			} else {
				const int number = ent->entityNumber;
				snapshot->pvs[number >> 5] |= 1 << (number & 31);
				// Only a synced entity has a record to wait for; others are fully served by their
				// visibility bit.
				if (snapshotResume[clientNum] < 0 && ent->flags.networkSync) {
					snapshotResume[clientNum] = number;
				}
			}
		}
		ent = ent->spawnedListNode.Next();
		// A walk that began in the middle goes on at the head and ends on reaching its start
		// again, so each entity is visited once. One that began at the head simply runs out.
		if (!ent && start != spawnedEntities.Next()) {
			ent = spawnedEntities.Next();
		}
		if (ent == start) {
			break;
		}
	}
}

void axGameLocal::ServerWriteSnapshot(int clientNum, int sequence, axBitMsg &msg, unsigned char *clientsInView,
	int numClientsInView) {
	axPlayer *player = PlayerIn(clientNum);
	if (!player) {
		return;
	}
	axPlayer *viewer = SnapshotViewer(clientNum);
	// Limits what piles up for a client that confirms nothing. A confirmation for a snapshot
	// dropped here finds no match, and ApplySnapshot returns false.
	FreeSnapshotsOlderThan(clientNum, sequence - MAX_PENDING_SNAPSHOTS);

	clientSnapshot_t *snapshot = NewSnapshot(clientNum, sequence);

	const pvsHandle_t pvsHandle = SnapshotPVS(viewer);
	ServerWriteEntities(clientNum, pvsHandle, msg, snapshot);
	// ENTITYNUM_NONE ends the list of records; the client's loop reads numbers until it meets it.
	msg.WriteBits(ENTITYNUM_NONE, GENTITYNUM_BITS);
	for (int i = 0; i < SNAPSHOT_PVS_WORDS; i++) {
		msg.WriteDelta(clientPVS[clientNum][i], snapshot->pvs[i], 32);
	}
	pvs.FreeCurrentPVS(pvsHandle);

	// The player state block keeps its base in the ENTITYNUM_NONE slot, which no entity record
	// uses. Being linked to the snapshot, it becomes a base on confirmation as the entity records
	// do.
	entityNetState_t *newBase = NewEntityState(ENTITYNUM_NONE, snapshot);
	axBitMsgDelta delta;
	InitDelta(delta, clientEntityStates[clientNum][ENTITYNUM_NONE], newBase, msg);
	viewer->WritePlayerState(delta);
	for (float parm : globalShaderParms) {
		axPhysicsSnapshot::WriteFloat(delta, parm);
	}
	mpGame.WriteSnapshotState(delta);

	// Rounded up to whole bytes: 9 clients clear 2 bytes. The loop below then repacks the 32-bit
	// PVS words into these bytes.
	std::memset(clientsInView, 0, static_cast<size_t>((numClientsInView + 7) / 8));
	for (int i = 0; i < numClientsInView && i < MAX_GENTITIES; i++) {
		if (snapshot->pvs[i >> 5] & (1 << (i & 31))) {
			clientsInView[i >> 3] |= static_cast<unsigned char>(1 << (i & 7));
		}
	}
}

// ---- the client

void axGameLocal::ClientReadEntity(int number, int clientNum, int sequence, const axBitMsg &msg,
	clientSnapshot_t *snapshot) {
	entityNetState_t *newBase = NewEntityState(number, snapshot);
	axBitMsgDelta delta;
	InitDelta(delta, clientEntityStates[clientNum][number], newBase, msg);
	// Taken after the entity number was read, so snapshotBitCount covers the record's contents
	// without the number.
	const int startBits = msg.GetNumBitsRead();
	const int spawnId = delta.ReadBits(SPAWNID_BITS);
	const int typeNum = delta.ReadBits(axClass::GetTypeNumBits());
	const int entityDefNumber = delta.ReadBits(entityDefBits);
	const axTypeInfo *typeInfo = axClass::FindTypeByNumber(typeNum);
	if (!typeInfo || !typeInfo->IsType(axEntity::Type)) {
		Error("Unknown type number %d for entity %d with class number %d", typeNum, number, entityDefNumber);
	}
	// A client slot holds a player: everything that reads one takes it as such.
	if (number < MAX_CLIENTS && !typeInfo->IsType(axPlayer::Type)) {
		Error("Failed to spawn entity of type '%s'", typeInfo->classname);
	}
	axEntity *ent = entities[number];
	// The entity is kept only if type, definition and spawn identifier all agree. The identifier
	// catches a slot that was freed and filled again by another entity of the same class.
	if (!ent || ent->GetType()->typeNum != typeNum || ent->entityDefNumber != entityDefNumber ||
		spawnId != spawnIds[number]) {
		if (number < MAX_CLIENTS && ent) {
			Warning("ClientReadSnapshot: recycling client entity %d\n", number);
		}
		// The old entity must leave the slot before the new one is spawned into it by
		// spawn_entnum. Deleting null does nothing.
		delete ent;
		// The new entity takes exactly the identifier the server gave it.
		spawnCount = spawnId;
		axDict args;
		args.SetInt("spawn_entnum", number);
		args.Set("name", axStr::FormatRotating("entity%d", number));
		// A negative number means the entity has no definition, so it is spawned from its type
		// alone.
		if (entityDefNumber >= 0) {
			const int count = declManager->GetNumDecls(DECL_ENTITYDEF);
			if (entityDefNumber >= count) {
				Error("server has %d entityDefs instead of %d", entityDefNumber, count);
			}
			const char *classname = declManager->DeclByIndex(DECL_ENTITYDEF, entityDefNumber, false)->GetName();
			args.Set("classname", classname);
			// The class comes from the client's own definition, so the type is compared with the
			// one the server sent; the state that follows is laid out for that type.
			if (!SpawnEntityDef(args) || !entities[number] || entities[number]->GetType()->typeNum != typeNum) {
				Error("Failed to spawn entity with classname '%s' of type '%s'", classname, typeInfo->classname);
			}
		} else {
			SpawnEntityType(*typeInfo, &args);
			if (!entities[number] || entities[number]->GetType()->typeNum != typeNum) {
				Error("Failed to spawn entity of type '%s'", typeInfo->classname);
			}
		}
		// Keeps numClients above the highest player slot in use: a player in slot 3 raises a count
		// of 2 to 4. ClientPrediction copies user commands only for slots below it.
		if (number < MAX_CLIENTS && number >= numClients) {
			numClients = number + 1;
		}
		ent = entities[number];
	}
	// This list is what ClientPrediction runs forward, in the order built here. The sequence stamp
	// tells ClientHideStale that the entity is already dealt with.
	ent->snapshotListNode.AddToEnd(snapshotEntities);
	ent->snapshotSequence = sequence;
	ent->ReadFromSnapshot(delta);
	ent->snapshotBitCount = msg.GetNumBitsRead() - startBits;
	if (delta.IsRefused()) {
		Error("ClientReadSnapshot: the state of entity %d does not fit its base", number);
	}
}

void axGameLocal::ClientRestoreFromBase(axEntity *ent, int clientNum, int sequence) {
	ent->snapshotListNode.AddToEnd(snapshotEntities);
	ent->snapshotSequence = sequence;
	ent->snapshotBitCount = 0;
	entityNetState_t *base = clientEntityStates[clientNum][ent->entityNumber];
	// Without a base there is nothing to restore, as with an entity that is not synced. It is
	// listed and stamped all the same, so it is predicted and not hidden.
	if (!base) {
		return;
	}
	base->state.BeginReading();
	axBitMsgDelta delta;
	// With neither a message nor a new record, the delta yields the base's own values.
	delta.Init(&base->state, nullptr, static_cast<const axBitMsg *>(nullptr));
	// These must be read even though they change nothing here, as the entity's state follows them
	// in the base. The spawn identifier serves only the warning.
	const int spawnId = delta.ReadBits(SPAWNID_BITS);
	const int typeNum = delta.ReadBits(axClass::GetTypeNumBits());
	const int entityDefNumber = delta.ReadBits(entityDefBits);
	const axTypeInfo *typeInfo = axClass::FindTypeByNumber(typeNum);
	if (!typeInfo || ent->GetType()->typeNum != typeNum || ent->entityDefNumber != entityDefNumber) {
		DWarning("entity %d '%s' of class '%s' does not match its base: type %d, entityDef %d, spawn id %d, class %s",
			ent->entityNumber, ent->GetName(), ent->GetClassname(), typeNum, entityDefNumber, spawnId,
			typeInfo ? typeInfo->classname : "none");
		return;
	}
	ent->ReadFromSnapshot(delta);
}

// Deals with each spawned entity that had no record in this snapshot. One the server marked as
// seen is restored from its base. One the client's own PVS does not reach either is left alone.
// What remains is in the client's view but not in the server's, and is hidden unless it belongs to
// the map.
void axGameLocal::ClientHideStale(const clientSnapshot_t *snapshot, int sequence, pvsHandle_t pvsHandle) {
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent->snapshotSequence == sequence) {
			continue;
		}
		const int number = ent->entityNumber;
		if (snapshot->pvs[number >> 5] & (1 << (number & 31))) {
			// Seen by the server and unchanged: the base holds its state.
			ClientRestoreFromBase(ent, localClientNum, sequence);
			continue;
		}
		if (!ent->PhysicsTeamInPVS(pvsHandle)) {
			continue;
		}
		if (number >= MAX_CLIENTS && number < mapSpawnCount) {
			DWarning("client thinks map entity 0x%x (%s) is stale, sequence 0x%x", number, ent->GetName(), sequence);
			continue;
		}
		// Hidden, not deleted: the entity keeps its slot and spawn identifier, so a later record
		// with the same identifier updates it instead of spawning it anew.
		ent->FreeModelDef();
		ent->UpdateVisuals();
		if (ent->GetPhysics()) {
			ent->GetPhysics()->UnlinkClip();
		}
	}
}

void axGameLocal::ClientReadSnapshot(int clientNum, int sequence, int gameFrame, int gameTime,
	int duplicatedUsercmds, int aheadOfServer, const axBitMsg &msg) {
	if (!ValidClient(clientNum) || gamestate != GAMESTATE_ACTIVE) {
		return;
	}
	if (net_clientLagOMeter.GetBool()) {
		UpdateLagometer(aheadOfServer, duplicatedUsercmds);
		if (!PlayerView_UploadImage("textures/sfx/lagometer.tga", &lagometer[0][0][0], LAGOMETER_SIZE,
				LAGOMETER_SIZE)) {
			// Switching the cvar off keeps the message from repeating with every snapshot.
			Printf("lagometer: UploadImage failed. turning off net_clientLagOMeter\n");
			net_clientLagOMeter.SetBool(false);
		}
	}
	ActAsClient(clientNum);
	if (gameRenderWorld) {
		gameRenderWorld->DebugClearLines(time);
		gameRenderWorld->DebugClearPolygons(time);
	}
	// realClientTime is left as it is, which is how ClientPrediction knows repeated tics. If it
	// stands at 1064 and the snapshot's time is 1016, the tics 1032, 1048 and 1064 are not new,
	// and 1080 is.
	framenum = gameFrame;
	time = gameTime;
	previousTime = gameTime - USERCMD_MSEC;
	isNewFrame = true;
	// Filled again below, by ClientReadEntity for entities with a record and by
	// ClientRestoreFromBase for unchanged ones.
	snapshotEntities.Clear();

	clientSnapshot_t *snapshot = NewSnapshot(clientNum, sequence);

	for (int number = msg.ReadBits(GENTITYNUM_BITS); number != ENTITYNUM_NONE;
		 number = msg.ReadBits(GENTITYNUM_BITS)) {
		// The world's slot is the client's own, and a cut message reads -1.
		if (number < 0 || number >= ENTITYNUM_WORLD) {
			Error("ClientReadSnapshot: bad entity number %d in snapshot %d", number, sequence);
		}
		ClientReadEntity(number, clientNum, sequence, msg, snapshot);
	}

	// Looked up only after the records, since this very snapshot may have spawned the player or
	// the one being followed.
	axPlayer *player = PlayerIn(clientNum);
	if (!player) {
		return;
	}
	player->selfSmoothing = duplicatedUsercmds > 2;
	axPlayer *viewer = SnapshotViewer(clientNum);
	const pvsHandle_t pvsHandle = SnapshotPVS(viewer);
	// Read in the order the server wrote them, after the end marker, and before ClientHideStale,
	// which tests these bits.
	for (int i = 0; i < SNAPSHOT_PVS_WORDS; i++) {
		snapshot->pvs[i] = msg.ReadDelta(clientPVS[clientNum][i], 32);
	}
	ClientHideStale(snapshot, sequence, pvsHandle);
	pvs.FreeCurrentPVS(pvsHandle);

	entityNetState_t *newBase = NewEntityState(ENTITYNUM_NONE, snapshot);
	axBitMsgDelta delta;
	InitDelta(delta, clientEntityStates[clientNum][ENTITYNUM_NONE], newBase, msg);
	viewer->ReadPlayerState(delta);
	if (viewer != player) {
		// A followed player's weapon has bounds once its model is posed.
		axWeapon *weapon = viewer->GetWeapon();
		renderEntity_t *render = weapon ? weapon->GetRenderEntity() : nullptr;
		// Equal corners mean the bounds are still empty.
		if (render && render->bounds[0] == render->bounds[1] && weapon->GetAnimator()) {
			weapon->GetAnimator()->GetBounds(time, render->bounds);
			weapon->UpdateVisuals();
		}
	}
	for (float &parm : globalShaderParms) {
		parm = axPhysicsSnapshot::ReadFloat(delta);
	}
	mpGame.ReadSnapshotState(delta);
	// One test after the last read covers the player state, the shader parameters and the
	// multiplayer state, which share this delta.
	if (delta.IsRefused()) {
		Error("ClientReadSnapshot: the player state of snapshot %d does not fit its base", sequence);
	}
	DrawSnapshotDebug(clientNum);
	// Runs last, when the entities of this snapshot exist and hold their new state.
	ClientRunNetEvents();
}
