// Reliable game messages: what the game must not lose, each in a reliable
// message of the network, dispatched by its number on the receiving side.
// A server's bad message ends the client's game; a client's never ends the
// server's: it is printed and passed over.
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "network/NetworkSystem.h"
#include "renderer/RenderWorld.h"

namespace {

// Chat names and texts keep this many characters.
constexpr int CHAT_TEXT_BYTES = 128;
// The blocking state of a portal.
constexpr int PORTAL_STATE_BITS = 3;

// Starts msg over on the caller's buffer and puts the number in its first byte, which the
// receiving side reads first to choose a case. One buffer can serve several messages in turn, as
// long as each is sent before the next InitMessage overwrites it.
void InitMessage(axBitMsg &msg, unsigned char *buffer, int number) {
	msg.Init(buffer, GAME_MESSAGE_BYTES);
	msg.BeginWriting();
	msg.WriteByte(number);
}

} // namespace

void axGameLocal::SendChatMessage(int to, const char *name, const char *text) {
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	InitMessage(msg, buffer, GM_CHAT);
	msg.WriteString(name, CHAT_TEXT_BYTES);
	msg.WriteString(text, CHAT_TEXT_BYTES, false);
	networkSystem->ServerSendReliableMessage(to, msg);
	// The sending machine prints the line itself when it is meant for everyone (-1) or for its own
	// player. With localClientNum 0, a message to client 3 is sent but not shown here.
	if (to == -1 || to == localClientNum) {
		mpGame.AddChatLine("%s^0: %s", name, text);
	}
}

// Brings a joining client up to date: the other players, then the saved entity events, the portal
// states and the multiplayer game's own messages. The players go first because a saved event may
// address one of them by spawn id.
void axGameLocal::ServerWriteInitialReliableMessages(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	for (int i = 0; i < MAX_CLIENTS; i++) {
		if (i == clientNum || !entities[i]) {
			continue;
		}
		InitMessage(msg, buffer, GM_SPAWN_PLAYER);
		msg.WriteByte(i);
		msg.WriteLong(spawnIds[i]);
		networkSystem->ServerSendReliableMessage(clientNum, msg);
	}
	for (const netEvent_t *event = savedEventQueue.Start(); event; event = event->next) {
		// The fields must keep this order: the receiver takes the spawn id in its dispatch, and
		// ReadNetEvent takes the event, time, size and parameters after it. The time is the
		// event's original one, not the time of joining.
		InitMessage(msg, buffer, GM_ENTITY_EVENT);
		msg.WriteLong(event->spawnId);
		msg.WriteByte(event->event);
		msg.WriteLong(event->time);
		msg.WriteByte(event->paramsSize);
		if (event->paramsSize) {
			msg.WriteData(event->paramsBuf, event->paramsSize);
		}
		networkSystem->ServerSendReliableMessage(clientNum, msg);
	}
	InitMessage(msg, buffer, GM_PORTAL_STATES);
	// Without a render world the count is 0, so the loop never touches the null pointer and the
	// client still gets a valid, empty message.
	const int numPortals = gameRenderWorld ? gameRenderWorld->NumPortals() : 0;
	msg.WriteLong(numPortals);
	for (int i = 0; i < numPortals; i++) {
		// Portals are numbered from 1, hence i + 1. Three portals take 9 bits after the count, and
		// the reader must use the same width.
		msg.WriteBits(gameRenderWorld->GetPortalState(i + 1), PORTAL_STATE_BITS);
	}
	networkSystem->ServerSendReliableMessage(clientNum, msg);
	mpGame.WriteInitialMessages(clientNum);
}

// Each case must read its fields in the order and widths the server wrote them, since nothing in a
// message marks where a field begins.
void axGameLocal::ClientProcessReliableMessage(int clientNum, const axBitMsg &msg) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	ActAsClient(clientNum);
	const int number = msg.ReadByte();
	switch (number) {
	case GM_RESET_DECL_MAPS:
		ResetClientDeclRemap(clientNum);
		break;
	case GM_DECL_INDEX:
		ClientReceiveDeclRemap(msg);
		break;
	case GM_SPAWN_PLAYER: {
		const int client = msg.ReadByte();
		const int spawnId = msg.ReadLong();
		// Both values are checked before client serves as an index into entities and spawnIds.
		if (client < 0 || client >= MAX_CLIENTS || spawnId < 0 || spawnId >= MAX_SPAWN_COUNT) {
			Error("server spawned player %d with spawn id %d", client, spawnId);
		}
		// A player already in the slot is kept and only takes the new spawn id.
		if (!entities[client]) {
			SpawnPlayer(client);
			entities[client]->FreeModelDef();
		}
		// The first snapshot then finds the player it names.
		spawnIds[client] = spawnId;
		break;
	}
	case GM_DELETE_ENTITY: {
		// A handle that finds no entity deletes nothing.
		axEntity *ent = EntityFromHandle(msg.ReadLong());
		// The world is this machine's own.
		if (ent && ent != world) {
			delete ent;
		}
		break;
	}
	case GM_CHAT:
	case GM_TEAM_CHAT: {
		char name[CHAT_TEXT_BYTES];
		char text[CHAT_TEXT_BYTES];
		msg.ReadString(name, sizeof(name));
		msg.ReadString(text, sizeof(text));
		mpGame.AddChatLine("%s^0: %s", name, text);
		break;
	}
	case GM_SOUND_EVENT:
		mpGame.ReadSoundEvent(msg);
		break;
	case GM_SOUND_INDEX:
		mpGame.ReadSoundIndex(msg);
		break;
	case GM_MESSAGE_EVENT:
		mpGame.ReadMessageEvent(msg);
		break;
	case GM_TOURNEY_LINE:
		mpGame.ReadTourneyLine(msg);
		break;
	case GM_START_STATE:
		mpGame.ReadStartState(msg);
		break;
	case GM_WARMUP_TIME:
		mpGame.ReadCountdownEnd(msg);
		break;
	case GM_RESTART:
		MapRestart();
		break;
	case GM_SERVER_INFO: {
		axDict info;
		msg.ReadDeltaDict(info, nullptr);
		SetServerInfo(info);
		break;
	}
	case GM_PORTAL_STATES: {
		const int count = msg.ReadLong();
		const int numPortals = gameRenderWorld ? gameRenderWorld->NumPortals() : 0;
		// Fewer states than portals are accepted: with 10 portals, 8 states set portals 1 to 8 and
		// leave 9 and 10 alone, while 12 are an error. Without a render world only a count of 0
		// passes.
		if (count < 0 || count > numPortals) {
			Error("server sent %d portal states for %d portals", count, numPortals);
		}
		for (int i = 0; i < count; i++) {
			gameRenderWorld->SetPortalState(i + 1, msg.ReadBits(PORTAL_STATE_BITS));
		}
		break;
	}
	case GM_PORTAL: {
		const int portal = msg.ReadLong();
		const int state = msg.ReadBits(PORTAL_STATE_BITS);
		// A single portal out of range is passed over quietly, unlike a wrong count in
		// GM_PORTAL_STATES.
		if (gameRenderWorld && portal >= 1 && portal <= gameRenderWorld->NumPortals()) {
			gameRenderWorld->SetPortalState(portal, state);
		}
		break;
	}
	case GM_ENTITY_EVENT:
		// The spawn id is read here because ReadNetEvent expects it already taken from the
		// message; the server's path has to inspect it first.
		ReadNetEvent(msg, EVENT_APPEND, msg.ReadLong());
		break;
	case GM_START_VOTE:
		mpGame.ReadStartVote(msg);
		break;
	case GM_UPDATE_VOTE:
		mpGame.ReadUpdateVote(msg);
		break;
	default:
		Error("Unknown server->client reliable message: %d", number);
	}
}

void axGameLocal::ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	const int number = msg.ReadByte();
	switch (number) {
	case GM_CHAT:
	case GM_TEAM_CHAT:
		mpGame.ReceiveClientChat(clientNum, number == GM_TEAM_CHAT, msg);
		break;
	case GM_CALL_VOTE:
		mpGame.HandleVoteCall(clientNum, msg);
		break;
	case GM_CAST_VOTE:
		mpGame.ReadCastVote(clientNum, msg);
		break;
	case GM_VOICE_CHAT: {
		// Read in a statement of its own: C++ does not fix the order in which arguments are
		// evaluated, so two reads inside the call could swap the fields.
		const int index = msg.ReadLong();
		mpGame.ProcessVoiceChat(clientNum, msg.ReadBits(1) != 0, index);
		break;
	}
	case GM_ENTITY_EVENT:
		ReadClientNetEvent(clientNum, msg);
		break;
	case GM_KILL:
		mpGame.KillRequest(clientNum);
		break;
	case GM_DROP_WEAPON:
		mpGame.DropClientWeapon(clientNum);
		break;
	default:
		Printf("Unknown client->server reliable message: %d\n", number);
		break;
	}
}

void axGameLocal::ReadClientNetEvent(int clientNum, const axBitMsg &msg) {
	// A client speaks for its own player and the weapon it holds: the
	// player's impulses are the only events clients send.
	const int handle = msg.ReadLong();
	// The low bits of a handle are the entity's number, the bits above them its spawn count. A
	// handle of 5 * MAX_GENTITIES + 3 names entity 3.
	const int number = handle & (MAX_GENTITIES - 1);
	axEntity *ent = entities[clientNum];
	const axPlayer *player = ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
	const axEntity *weapon = player ? player->weapon.GetEntity() : nullptr;
	// Only the entity number is compared. Whether the spawn count still fits is found out when the
	// event runs and its handle is resolved.
	if (number != clientNum && !(weapon && number == weapon->entityNumber)) {
		Printf("client %d: entity event for entity %d refused\n", clientNum, number);
		return;
	}
	// EVENT_DROP_LATER removes queued events with a later time than this one and also limits how
	// far ahead the event may be due.
	ReadNetEvent(msg, EVENT_DROP_LATER, handle);
}
