// The game's network readers fed snapshots and reliable messages of a fight.
#include "tests/fuzz/engine/GameNetworkFuzzHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Exception.h"
#include "network/NetworkSystem.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/LevelSession.h"
#include "tests/game/LevelTest.h"
#include "tests/game/VornLevel.h"
#include "tests/support/NullRenderWorld.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The network game's marine: the least player.
const char *const NET_DEFS = "entityDef player_vornmarine_mp { \"inherit\" \"player_vornmarine\" }\n";
// Capacity of the stack buffer in ServerSnapshot, which must hold the largest snapshot of the
// fight, the first included, as it has no earlier one to build on.
const int SNAPSHOT_BYTES = 16384;
// The sender of the server kind's messages; client 0 plays beside it.
const int REMOTE_CLIENT = 1;

// The server's reliable messages to client 0 (its own and everyone's), in
// order, and what the local client sends the server.
class axCapturingNetwork : public axNetworkSystem {
public:
	// A recipient of -1 means everyone, so client 0 gets it too; a message for client 1 alone is
	// dropped.
	void ServerSendReliableMessage(int clientNum, const axBitMsg &msg) override {
		if (clientNum == -1 || clientNum == 0) {
			Keep(msg);
		}
	}
	// Here the number names who is left out: excluding 1 still reaches client 0 and is kept,
	// excluding 0 is not.
	void ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg) override {
		if (clientNum != 0) {
			Keep(msg);
		}
	}
	void ClientSendReliableMessage(const axBitMsg &msg) override { Keep(fromClient, msg); }

	// Both lists grow until a caller clears them; StartServer and StartClient do not, so clear the
	// list first when just one step's messages are wanted.
	std::vector<std::string> toClient;
	std::vector<std::string> fromClient;

private:
	void Keep(const axBitMsg &msg) { Keep(toClient, msg); }
	static void Keep(std::vector<std::string> &into, const axBitMsg &msg) {
		// Copies the bytes with an explicit length: the message's buffer belongs to the sender and
		// may be gone after the call, and the data can hold zero bytes.
		into.emplace_back(reinterpret_cast<const char *>(msg.GetData()), static_cast<size_t>(msg.GetSize()));
	}
};

// The role the loaded level was started in. It is not reset when a game error drops the level, so
// GameNetworkFuzzOne checks the game state beside it.
enum class side_t { NONE, SERVER, CLIENT };

// Everything that lives from GameNetworkFuzzStart to GameNetworkFuzzStop. The engine's globals
// point at session and net inside it, so they must be unhooked before it is deleted.
struct axGameNetworkFuzzWorld {
	axMemoryFileSystem *files = nullptr;
	axLevelSession session;
	axOneAreaRenderWorld renderWorld;
	axCapturingNetwork net;
	axNetworkSystem *previousNet = nullptr;
	side_t side = side_t::NONE;
	// What the server sent client 0 up to the fight, and its snapshots of
	// the fight, each against the one before.
	std::vector<std::string> initialMessages;
	// Filled with sequences 1 to 4. A delta can be read just on top of its predecessor, so they
	// must be replayed from the first, in this order.
	std::vector<std::string> snapshots;
};

// Null before the start and after the stop; both functions use that to turn a repeated call into a
// no-op.
axGameNetworkFuzzWorld *world = nullptr;

void Frames(int count) {
	for (int i = 0; i < count; i++) {
		game->RunFrame(nullptr);
	}
}

// The fight of the level as the server of a deathmatch plays it, clients 0
// and 1 in game, so that the match's rules take what the clients send.
void StartServer() {
	world->side = side_t::SERVER;
	axDict info;
	info.Set("si_gameType", "braskDM");
	info.SetInt("si_fragLimit", 10);
	game->SetServerInfo(info);
	game->InitFromNewMap("maps/test.map", &world->renderWorld, nullptr, true, false, 0);
	// Each client must be connected and begun before its initial messages are written. Those for
	// client 0 end up in net.toClient, from where GameNetworkFuzzStart saves them for StartClient.
	for (int client = 0; client <= REMOTE_CLIENT; client++) {
		game->ServerClientConnect(client, "");
		game->ServerClientBegin(client);
		game->ServerWriteInitialReliableMessages(client);
	}
	Frames(6);
	// The casts are unchecked and rely on GameNetworkFuzzStart placing both names as monster_vorn;
	// a rename or another class there must be followed here.
	axAI *vorn1 = static_cast<axAI *>(gameLocal.FindEntity("vorn1"));
	axAI *vorn2 = static_cast<axAI *>(gameLocal.FindEntity("vorn2"));
	if (!vorn1 || !vorn2) {
		std::fprintf(stderr, "the level has no vorns\n");
		std::abort();
	}
	vorn2->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_fight_kill", 1.0f, -1);
	// Players occupy the entity slots of their client numbers, so slot 0 is client 0's player.
	vorn1->SetEnemy(static_cast<axActor *>(gameLocal.entities[0]));
	// Starts the attack animation directly instead of waiting for the monster to choose it; the
	// loop below then waits for the spit it launches.
	vorn1->ProcessEvent(axEventDef::FindEvent("animState"), ANIMCHANNEL_TORSO, "Torso_RangeAttack", 4);
	// Steps one frame at a time and stops at the first with a spit in the air, so that the
	// snapshots taken next still catch it flying. After 120 frames without one the harness gives
	// up.
	for (int i = 0; i < 120 && !FlyingSpit(); i++) {
		Frames(1);
	}
	if (!FlyingSpit()) {
		std::fprintf(stderr, "vorn1 did not spit\n");
		std::abort();
	}
}

// Client 0's snapshot of the server's game as it stands, confirmed at once.
std::string ServerSnapshot(int sequence) {
	unsigned char buffer[SNAPSHOT_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	// One bit a client, filled in by the call; the harness makes no use of it.
	unsigned char inView[MAX_CLIENTS / 8];
	game->ServerWriteSnapshot(0, sequence, msg, inView, MAX_CLIENTS);
	// Confirming makes this snapshot the base of the next: number 2 is written as changes from
	// number 1, which the reading client must therefore have applied.
	game->ServerApplySnapshot(0, sequence);
	return std::string(reinterpret_cast<const char *>(buffer), static_cast<size_t>(msg.GetSize()));
}

// Presents the bytes to a reader as a received message. Init gives the storage and its capacity,
// SetSize says how much of it is content, so the reader's end of message falls exactly at the end
// of the record.
void Take(const std::string &bytes, void (*reader)(const axBitMsg &)) {
	axBitMsg msg;
	msg.Init(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	msg.BeginReading();
	reader(msg);
}

// Last sequence given to ClientReads. StartClient resets it, so the first record of an input is
// sequence 1, matching the numbering the server used for its snapshots.
int snapshotSequence = 0;

// Places each snapshot one frame and USERCMD_MSEC after the client's current time. If reading
// throws, the apply and the prediction are skipped and the error goes to GameNetworkFuzzOne.
void ClientReads(const axBitMsg &msg) {
	const int sequence = ++snapshotSequence;
	gameLocalObject.ClientReadSnapshot(0, sequence, gameLocal.framenum + 1, gameLocal.time + USERCMD_MSEC, 0, 0, msg);
	gameLocalObject.ClientApplySnapshot(0, sequence);
	// The client runs on between snapshots.
	axUsercmd cmds[MAX_CLIENTS] = {};
	// Two frames with zeroed commands, the flag being true just for the second, the last of the
	// run.
	for (int i = 0; i < 2; i++) {
		gameLocalObject.ClientPrediction(0, cmds, i == 1);
	}
}

void ClientTakesMessage(const axBitMsg &msg) {
	gameLocalObject.ClientProcessReliableMessage(0, msg);
}

// The frame lets anything the message set in motion take effect before the next record; an error
// raised in it counts against the server as well.
void ServerTakesMessage(const axBitMsg &msg) {
	gameLocalObject.ServerProcessReliableMessage(REMOTE_CLIENT, msg);
	Frames(1);
}

// The level loaded anew as client 0, as the server's first messages leave it.
void StartClient() {
	world->side = side_t::CLIENT;
	snapshotSequence = 0;
	// The flags are the server and client roles, the reverse of StartServer's true, false.
	game->InitFromNewMap("maps/test.map", &world->renderWorld, nullptr, false, true, 0);
	game->SetLocalClient(0);
	// Goes through the same reader as the fuzzed messages. GameNetworkFuzzOne calls this outside
	// its try block, so an error on these genuine messages is not taken for a refusal.
	for (const std::string &message : world->initialMessages) {
		Take(message, ClientTakesMessage);
	}
}

// The records of an input, each cut to what the input holds.
std::vector<std::string> Records(const uint8_t *data, size_t size) {
	// Accepts whatever bytes come: a single byte left at the end is ignored, a zero length gives
	// an empty record, and a length beyond the end is cut. The bytes 00 03 61 62 announce three
	// bytes but give the two-byte record "ab".
	std::vector<std::string> records;
	size_t at = 0;
	while (at + 2 <= size) {
		// High byte first: 01 02 gives 1 * 256 + 2 = 258.
		size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
		at += 2;
		// Cannot wrap below zero, since the loop condition guarantees that the two length bytes
		// were there.
		length = std::min(length, size - at);
		records.emplace_back(reinterpret_cast<const char *>(data + at), length);
		at += length;
	}
	return records;
}

// A refused input leaves nothing of the level: no entity, no thread.
void CheckLevelGone() {
	for (const axEntity *ent : gameLocal.entities) {
		if (ent) {
			std::fprintf(stderr, "entity left after the game error\n");
			std::abort();
		}
	}
	// The entity table alone is not enough: script threads live outside it, and the game must also
	// have returned to its state without a map.
	if (gameLocal.GameState() != GAMESTATE_NOMAP || axThread::GetThreads().Num() != 0) {
		std::fprintf(stderr, "the level stands after the game error\n");
		std::abort();
	}
}

// In the engine's order, before the recording common object goes at the
// exit: the level, the declarations, the game, the models.
void StopAtExit() {
	// Does nothing if GameNetworkFuzzStop was already called, as the world is then null.
	GameNetworkFuzzStop();
}

// Runs the writer over a buffer of GAME_MESSAGE_BYTES and returns a copy of what it wrote, since
// the buffer ends with the call.
std::string Message(const std::function<void(axBitMsg &)> &write) {
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	write(msg);
	return std::string(reinterpret_cast<const char *>(buffer), static_cast<size_t>(msg.GetSize()));
}

// An entity's event as the server or a client writes it.
std::string Event(const axEntity *ent, int event, const std::function<void(axBitMsg &)> &params) {
	unsigned char paramsBuffer[EVENT_PARAM_BYTES];
	axBitMsg paramsMsg;
	paramsMsg.Init(paramsBuffer, sizeof(paramsBuffer));
	paramsMsg.BeginWriting();
	// An event without parameters passes nullptr; WriteNetEvent then still receives a message,
	// with nothing written in it.
	if (params) {
		params(paramsMsg);
	}
	return Message([&](axBitMsg &msg) { gameLocal.WriteNetEvent(msg, ent, event, &paramsMsg); });
}

std::string Chat(int number) {
	return Message([&](axBitMsg &msg) {
		msg.WriteByte(number);
		msg.WriteString("player1");
		msg.WriteString("over here");
	});
}

std::string Number(int number) {
	return Message([&](axBitMsg &msg) { msg.WriteByte(number); });
}

using seeds_t = std::vector<std::pair<std::string, std::string>>;

// Each message number the client takes, well formed, and what the server
// sent it.
seeds_t ClientMessageSeeds() {
	// The level has to be running first, because the seeds below take entity handles, spawn ids
	// and declaration names from it.
	StartServer();
	const axEntity *vorn1 = gameLocal.FindEntity("vorn1");
	const axEntity *player = gameLocal.entities[0];
	seeds_t seeds;
	// Wraps one message as an input of a single record. The name is copied into the seed, so the
	// rotating format buffer may be reused afterwards.
	const auto add = [&](const char *name, const std::string &message) {
		seeds.emplace_back(name, GameNetworkFuzzRecords({message}));
	};
	add("reset_decl_maps", Number(GM_RESET_DECL_MAPS));
	add("decl_index", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_DECL_INDEX);
		msg.WriteByte(DECL_SOUND);
		msg.WriteLong(3);
		// A name that exists, taken from index 0 but announced under number 3, so the sender's
		// number differs from the local one.
		msg.WriteString(declManager->DeclByIndex(DECL_SOUND, 0, false)->GetName());
	}));
	// Names client 2, who is not in the game, with a spawn id one above that of client 0's player.
	add("spawn_player", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_SPAWN_PLAYER);
		msg.WriteByte(2);
		msg.WriteLong(gameLocal.spawnIds[0] + 1);
	}));
	add("delete_entity", Message([&](axBitMsg &msg) {
		msg.WriteByte(GM_DELETE_ENTITY);
		msg.WriteLong(gameLocal.EntityHandle(gameLocal.FindEntity("vorn2")));
	}));
	add("chat", Chat(GM_CHAT));
	add("team_chat", Chat(GM_TEAM_CHAT));
	add("sound_index", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_SOUND_INDEX);
		msg.WriteLong(0);
	}));
	add("restart", Number(GM_RESTART));
	add("server_info", Message([](axBitMsg &msg) {
		axDict info;
		info.Set("si_maxPlayers", "4");
		info.Set("si_name", "fight");
		msg.WriteByte(GM_SERVER_INFO);
		// With no base dictionary to compare against, both keys are written out.
		msg.WriteDeltaDict(info, nullptr);
	}));
	add("portal_states", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_PORTAL_STATES);
		msg.WriteLong(0);
	}));
	add("portal", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_PORTAL);
		msg.WriteLong(1);
		msg.WriteBits(1, 3);
	}));
	add("event_start_sound", Event(vorn1, axEntity::EVENT_STARTSOUNDSHADER, [](axBitMsg &msg) {
		msg.WriteLong(0);
		msg.WriteByte(0);
	}));
	add("event_stop_sound", Event(vorn1, axEntity::EVENT_STOPSOUNDSHADER, [](axBitMsg &msg) { msg.WriteByte(0); }));
	add("event_powerup", Event(player, axPlayer::EVENT_POWERUP, [](axBitMsg &msg) {
		msg.WriteBits(0, -16);
		msg.WriteBits(1, 1);
	}));
	add("event_spectate", Event(player, axPlayer::EVENT_SPECTATE, [](axBitMsg &msg) { msg.WriteBits(1, 1); }));
	add("event_exit_teleporter", Event(player, axPlayer::EVENT_EXIT_TELEPORTER, nullptr));
	add("sound_event", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_SOUND_EVENT);
		msg.WriteByte(axMultiplayerGame::SND_FIGHT);
	}));
	add("message_event", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_MESSAGE_EVENT);
		msg.WriteByte(axMultiplayerGame::MSG_KILLED);
		msg.WriteByte(0);
		msg.WriteByte(255);
	}));
	add("tourney_line", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_TOURNEY_LINE);
		msg.WriteByte(2);
	}));
	add("start_state", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_START_STATE);
		msg.WriteByte(axMultiplayerGame::GAMEON);
		msg.WriteLong(1000);
		msg.WriteShort(10);
		msg.WriteShort(0);
		msg.WriteShort(1);
		msg.WriteBits(1, 1);
		msg.WriteShort(32);
	}));
	add("warmup_time", Message([](axBitMsg &msg) {
		msg.WriteByte(GM_WARMUP_TIME);
		msg.WriteLong(5000);
	}));
	// Just the number byte, with no payload behind it, so the reader finds the message already at
	// its end.
	for (int number : {GM_START_VOTE, GM_UPDATE_VOTE}) {
		add(axStr::FormatRotating("rules_%d", number), Number(number));
	}
	// Must come before the clear below. The list has been gathering since it was last emptied, so
	// it can also hold messages from before this function's StartServer.
	seeds.emplace_back("from_server", GameNetworkFuzzRecords(world->net.toClient));

	// What the match's own writers send: events, announcer, chat, a vote,
	// a countdown's start state and the match's start, each alone and all
	// in order.
	world->net.toClient.clear();
	// These calls send through networkSystem, which is the capturing network, so their messages
	// land in toClient. Order matters: the vote is called before client 0 answers it, and the
	// initial messages are written while the countdown is still on.
	axMultiplayerGame &mp = gameLocal.mpGame;
	mp.PrintMessageEvent(-1, axMultiplayerGame::MSG_KILLED, 0, REMOTE_CLIENT);
	mp.PrintMessageEvent(-1, axMultiplayerGame::MSG_SUICIDE, REMOTE_CLIENT, -1);
	mp.SendAnnouncerSound(-1, axMultiplayerGame::SND_THREE, nullptr);
	mp.SendAnnouncerSound(0, axMultiplayerGame::SND_SHADER, declManager->DeclByIndex(DECL_SOUND, 0, false)->GetName());
	mp.RouteChat(REMOTE_CLIENT, false, "player1", "over here", nullptr);
	mp.RouteChat(REMOTE_CLIENT, true, "player1", "cover me", nullptr);
	mp.CallVote(REMOTE_CLIENT, axMultiplayerGame::VOTE_FRAGLIMIT, "5");
	mp.CastVote(0, true);
	mp.EnterState(axMultiplayerGame::COUNTDOWN, nullptr);
	mp.WriteInitialMessages(0);
	mp.EnterState(axMultiplayerGame::GAMEON, nullptr);
	for (size_t i = 0; i < world->net.toClient.size(); i++) {
		const std::string &message = world->net.toClient[i];
		// The name carries the position and the first byte, the message number: the third message
		// starting with byte 20 becomes writer_2_20. The cast keeps bytes above 127 from showing
		// as negative, and -1 marks an empty message.
		add(axStr::FormatRotating("writer_%zu_%d", i, message.empty() ? -1 : static_cast<unsigned char>(message[0])),
			message);
	}
	seeds.emplace_back("writers", GameNetworkFuzzRecords(world->net.toClient));
	return seeds;
}

// Each message number the server takes from a client, well formed.
seeds_t ServerMessageSeeds() {
	StartServer();
	const axEntity *player = gameLocal.entities[REMOTE_CLIENT];
	seeds_t seeds;
	const auto add = [&](const char *name, const std::string &message) {
		seeds.emplace_back(name, GameNetworkFuzzRecords({message}));
	};
	add("chat", Chat(GM_CHAT));
	add("team_chat", Chat(GM_TEAM_CHAT));
	// Impulse 13, the reload, as the client's player sends it.
	add("impulse", Event(player, axPlayer::EVENT_IMPULSE, [](axBitMsg &msg) { msg.WriteBits(13, 6); }));
	// Just the number byte is sent for each of these, whatever the reader expects after it.
	for (int number : {GM_KILL, GM_DROP_WEAPON, GM_CALL_VOTE, GM_CAST_VOTE, GM_VOICE_CHAT}) {
		add(axStr::FormatRotating("rules_%d", number), Number(number));
	}
	// Voice phrases by number: the first, and one past any list.
	for (int phrase : {0, 1000}) {
		add(axStr::FormatRotating("voice_%d", phrase), Message([&](axBitMsg &msg) {
			msg.WriteByte(GM_VOICE_CHAT);
			msg.WriteLong(phrase);
			msg.WriteBits(phrase ? 1 : 0, 1);
		}));
	}

	// What a client's own writers send: chat, the requests, votes of each
	// kind and the answers, each alone and all in order.
	StartClient();
	// The server's level has been replaced by now, so the player pointer taken above must not be
	// used from here on. Clearing drops anything sent while the client was loading.
	world->net.fromClient.clear();
	for (const char *command : {"say over here", "sayTeam cover me", "kill", "clientDropWeapon"}) {
		// Runs each command at once rather than queueing it, so its message is captured before the
		// list is read below.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, command);
	}
	axMultiplayerGame &mp = gameLocal.mpGame;
	const struct {
		int kind;
		const char *argument;
	} votes[] = {{axMultiplayerGame::VOTE_RESTART, ""}, {axMultiplayerGame::VOTE_TIMELIMIT, "20"},
		{axMultiplayerGame::VOTE_FRAGLIMIT, "5"}, {axMultiplayerGame::VOTE_GAMETYPE, "Tourney"},
		{axMultiplayerGame::VOTE_KICK, "0"}, {axMultiplayerGame::VOTE_MAP, "maps/test.map"},
		{axMultiplayerGame::VOTE_SPECTATORS, "1"}, {axMultiplayerGame::VOTE_NEXTMAP, ""}};
	for (const auto &vote : votes) {
		mp.RequestVote(vote.kind, vote.argument);
	}
	mp.CastVote(0, true);
	mp.CastVote(0, false);
	for (size_t i = 0; i < world->net.fromClient.size(); i++) {
		const std::string &message = world->net.fromClient[i];
		add(axStr::FormatRotating("writer_%zu_%d", i, message.empty() ? -1 : static_cast<unsigned char>(message[0])),
			message);
	}
	seeds.emplace_back("writers", GameNetworkFuzzRecords(world->net.fromClient));
	return seeds;
}

}  // namespace

// The inverse of Records, as long as no record exceeds 65535 bytes; a longer one is cut so that
// its length fits two bytes. A record of 300 bytes is preceded by 01 2C.
std::string GameNetworkFuzzRecords(const std::vector<std::string> &records) {
	std::string input;
	for (const std::string &record : records) {
		const size_t length = std::min<size_t>(record.size(), 0xffff);
		input += static_cast<char>(length >> 8);
		input += static_cast<char>(length & 0xff);
		input.append(record, 0, length);
	}
	return input;
}

void GameNetworkFuzzStart() {
	if (world) {
		return;
	}
	world = new axGameNetworkFuzzWorld;
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	// The files must be in place before declManager->Init, so that the level's and the vorn's
	// definitions are there to be read.
	world->files = new axMemoryFileSystem;
	AddLevelFiles(*world->files);
	AddVornFiles(*world->files);
	world->files->AddFile("def/net.def", NET_DEFS);
	declManager->Init();
	game->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	developer.SetBool(true);
	// Makes a game error shut the level down before it throws, which CheckLevelGone relies on.
	TestCommon().errorSession = &world->session;
	world->previousNet = networkSystem;
	// Has to precede StartServer, or the initial messages would not be captured.
	networkSystem = &world->net;
	if (!WriteVornLevel(*world->files, "maps/test",
			{{"monster_vorn", "vorn1", "100 -150 0", "180"}, {"monster_vorn", "vorn2", "100 150 0", "180"},
				{"vorn_ragdoll", "corpse", "-100 150 0", "0"}})) {
		std::fprintf(stderr, "the level was not written\n");
		std::abort();
	}
	// Exit handlers run in reverse order of registration, so registering after TestCommon() was
	// first used makes the shutdown run while that object still exists.
	std::atexit(StopAtExit);
	// The server's side of the game the client kinds read.
	StartServer();
	// Copied before the snapshot frames run, which may add messages of their own to the list.
	world->initialMessages = world->net.toClient;
	for (int sequence = 1; sequence <= 4; sequence++) {
		world->snapshots.push_back(ServerSnapshot(sequence));
		// Lets the fight move on, so that the next snapshot has changes to carry.
		Frames(3);
	}
	// The recordings are plain bytes and outlive the level; each kind then loads the level in the
	// role it needs.
	game->MapShutdown();
	world->side = side_t::NONE;
}

void GameNetworkFuzzStop() {
	if (!world) {
		return;
	}
	game->MapShutdown();
	declManager->Shutdown();
	game->Shutdown();
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	// Both globals point into the world, so they are put back before it is deleted.
	networkSystem = world->previousNet;
	TestCommon().errorSession = nullptr;
	delete world->files;
	delete world;
	world = nullptr;
}

// GameNetworkFuzzStart must have run. A kind that matches neither name tested here is treated as
// the client's message reader.
void GameNetworkFuzzOne(const char *kind, const uint8_t *data, size_t size) {
	TestCommon().Clear();
	const std::vector<std::string> records = Records(data, size);
	if (!std::strcmp(kind, "ServerProcessReliableMessage")) {
		// The server's level is kept from one input to the next and rebuilt just when it is not
		// running, so a failure can depend on inputs that came before.
		if (world->side != side_t::SERVER || gameLocal.GameState() != GAMESTATE_ACTIVE) {
			StartServer();
		}
		// Keeps the captured replies from piling up over a long run.
		world->net.toClient.clear();
		try {
			for (const std::string &record : records) {
				Take(record, ServerTakesMessage);
			}
		} catch (const axException &err) {
			// A client's message never ends the server's game.
			std::fprintf(stderr, "the server's game ended: %s\n", err.GetError());
			std::abort();
		}
		// Fatal errors are recorded rather than caught above, so they are checked separately; the
		// Clear at the top limits them to this input.
		if (!TestCommon().fatalErrors.empty()) {
			std::abort();
		}
		return;
	}
	// Unlike the server, the client gets a fresh level for each input, so inputs do not affect one
	// another through it.
	StartClient();
	try {
		if (!std::strcmp(kind, "ClientReadSnapshot")) {
			for (const std::string &record : records) {
				Take(record, ClientReads);
			}
		} else {
			Take(world->snapshots[0], ClientReads);
			for (const std::string &record : records) {
				Take(record, ClientTakesMessage);
			}
			// Reads the server's second snapshot over whatever state the messages left, which
			// brings out damage they did without an error. It is sequence 2 here as it was when
			// written; a refused message skips it.
			Take(world->snapshots[1], ClientReads);
		}
	} catch (const axException &) {
		// Refused: the error dropped the level with all it held.
		CheckLevelGone();
	}
	if (!TestCommon().fatalErrors.empty()) {
		std::abort();
	}
}

std::vector<std::pair<std::string, std::string>> GameNetworkFuzzSeeds(const char *kind) {
	GameNetworkFuzzStart();
	seeds_t seeds;
	if (!std::strcmp(kind, "ClientReadSnapshot")) {
		const std::vector<std::string> &s = world->snapshots;
		seeds.emplace_back("first", GameNetworkFuzzRecords({s[0]}));
		// All four snapshots in one input, so the deltas after the first find their base.
		seeds.emplace_back("run", GameNetworkFuzzRecords(s));
	} else if (!std::strcmp(kind, "ClientProcessReliableMessage")) {
		seeds = ClientMessageSeeds();
	} else {
		// Reached for any other name too; the caller is expected to pass one of the three kinds.
		seeds = ServerMessageSeeds();
	}
	// The seeds are copies and need no level. Resetting the side makes a later server input start
	// its own.
	game->MapShutdown();
	world->side = side_t::NONE;
	return seeds;
}
