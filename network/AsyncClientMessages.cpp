// The client in game: its user commands, the server's messages and the
// prediction that keeps the client ahead of the server.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "network/AsyncClient.h"
#include "network/AsyncNetwork.h"
#include "network/LimitedLines.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"
#include "framework/services/SoundSystem.h"

namespace {

bool Verbose() {
	return axAsyncNetwork::verbose.GetInteger() != 0;
}

// Tests for exactly 2: a value of 3 turns on the Verbose lines but not these.
bool VeryVerbose() {
	return axAsyncNetwork::verbose.GetInteger() == 2;
}

// The lower bound is tested first, so a value below it gives low even if low exceeds high.
int Clamp(int value, int low, int high) {
	return value < low ? low : (value > high ? high : value);
}

}

// Builds the command of the current frame, stores it in the ring and sends it with some earlier
// ones, so that a lost packet is made good by the next. RunInGameFrame calls it before it advances
// gameFrame.
void axAsyncClient::SendUsercmdsToServer() {
	if (VeryVerbose()) {
		axLib::common->Printf("sending usercmd to server: gameInitId = %d, gameFrame = %d, gameTime = %d\n", gameInitId,
			gameFrame, gameTime);
	}
	// The mask needs USERCMD_BACKUP to be a power of two: were it 8, frame 13 would use slot 5.
	axUsercmd &cmd = userCmds[gameFrame & (USERCMD_BACKUP - 1)][clientNum];
	cmd = axAsyncNetwork::BuildUsercmd();
	cmd.gameFrame = gameFrame;
	cmd.gameTime = gameTime;

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	WriteHeader(msg, gameInitId, CLIENT_UNRELIABLE_USERCMDS);
	msg.WriteShort(clientPrediction);
	const int backup = Clamp(axAsyncNetwork::clientUsercmdBackup.GetInteger(), 0, MAX_USERCMD_RELAY);
	msg.WriteLong(gameFrame);
	// The count includes the current command. With a backup of 2 at frame 100, three commands
	// follow: 98, 99 and 100.
	msg.WriteByte(backup + 1);
	const axUsercmd *last = nullptr;
	// Counted back from the frame, around the counter's wrap: the server
	// names the frames.
	for (int j = backup; j >= 0; j--) {
		const axUsercmd &sent = userCmds[Net_Sub(gameFrame, j) & (USERCMD_BACKUP - 1)][clientNum];
		// Oldest first, since each command is written as a difference to the one before it; the
		// first has no base and must stand alone.
		axAsyncNetwork::WriteUserCmdDelta(msg, sent, last);
		last = &sent;
	}
	SendChannelMessage(msg);
}

// The server's time goes back unchanged, so the server can work out the round trip on its own
// clock.
void axAsyncClient::SendPingReplyToServer(int time) {
	if (VeryVerbose()) {
		axLib::common->Printf("sending ping response to server, gameInitId = %d\n", gameInitId);
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	WriteHeader(msg, gameInitId, CLIENT_UNRELIABLE_PINGREPLY);
	msg.WriteLong(time);
	SendChannelMessage(msg);
}

// Sends the difference to the user info last stored for this client, which must therefore match
// what the server holds.
void axAsyncClient::SendUserInfoToServer() {
	if (clientState < CS_CONNECTED) {
		return;
	}
	const axDict info = *cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(CLIENT_RELIABLE_USERINFO);
	msg.WriteDeltaDict(info, &session->spawnData.userInfo[clientNum]);
	QueueReliable(msg);
	// Stored only after the difference was written: replaced earlier, the base would equal the new
	// info and the message would carry no change.
	session->spawnData.userInfo[clientNum] = info;
}

// Puts the id byte before the game's data, by which the server tells it from the client's own
// reliable messages. Outside CS_INGAME the message is dropped without notice.
void axAsyncClient::SendReliableGameMessage(const axBitMsg &gameMsg) {
	if (clientState != CS_INGAME) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(CLIENT_RELIABLE_GAME);
	msg.WriteData(gameMsg.GetData(), gameMsg.GetSize());
	QueueReliable(msg);
}

// Prepares a frame for prediction by passing on each slot's command of the frame before, as the
// other players' newest commands may not have arrived yet.
void axAsyncClient::DuplicateUsercmds(int frame, int time) {
	// The mask also holds at the wrap: with a ring of 8, the frame before 0 is -1, which gives
	// slot 7.
	const int previous = Net_Sub(frame, 1) & (USERCMD_BACKUP - 1);
	const int current = frame & (USERCMD_BACKUP - 1);
	for (int i = 0; i < MAX_ASYNC_CLIENTS; i++) {
		axAsyncNetwork::DuplicateUsercmd(userCmds[previous][i], userCmds[current][i], frame, time);
	}
}

// Runs the tics that are due. Each sends a command and moves the client one frame on, then the
// game predicts from the snapshot's frame up to the client's.
void axAsyncClient::RunInGameFrame() {
	if (cvarSystem->GetModifiedFlags() & CVAR_USERINFO) {
		game->ThrottleUserInfo();
		SendUserInfoToServer();
		game->SetUserInfo(clientNum, session->spawnData.userInfo[clientNum], true, false);
		// Cleared after sending, or the same user info would go out again every frame.
		cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
	}
	// Less than a tic has gathered, so nothing runs and predictedFrames keeps its last count.
	if (gameTimeResidual + clientPredictTime < GAME_TIC_MSEC) {
		return;
	}
	predictedFrames = 0;
	while (gameTimeResidual + clientPredictTime >= GAME_TIC_MSEC) {
		SendUsercmdsToServer();
		gameFrame = Net_Add(gameFrame, 1);
		gameTime = Net_Add(gameTime, GAME_TIC_MSEC);
		// The residual may go below zero, as clientPredictTime counts towards a tic but isn't used
		// up. With a tic of 16, a residual of 20 and a predict time of 15, two tics run and leave
		// -12, which with the 15 makes 3.
		gameTimeResidual -= GAME_TIC_MSEC;
		// A new snapshot sets snapshotGameFrame back, so the frames since then are predicted
		// again: from 100 to a client at 105 makes five. Without a new snapshot each tic predicts
		// one.
		while (snapshotGameFrame < gameFrame) {
			predictedFrames++;
			DuplicateUsercmds(snapshotGameFrame, snapshotGameTime);
			// True for the last frame of the last tic due, when neither loop has another frame to
			// run.
			const bool lastPredict =
				snapshotGameFrame + 1 >= gameFrame && gameTimeResidual + clientPredictTime < GAME_TIC_MSEC;
			const axGameFrameResult result =
				game->ClientPrediction(clientNum, userCmds[snapshotGameFrame & (USERCMD_BACKUP - 1)], lastPredict);
			axAsyncNetwork::ExecuteSessionCommand(result.sessionCommand);
			snapshotGameFrame = Net_Add(snapshotGameFrame, 1);
			snapshotGameTime = Net_Add(snapshotGameTime, GAME_TIC_MSEC);
		}
	}
}

// The game init id precedes the type. A game init message adopts it and a snapshot must match it;
// the empty and ping messages are handled whatever it is.
void axAsyncClient::ProcessUnreliableServerMessage(const axBitMsg &msg) {
	const int serverGameInitId = msg.ReadLong();
	const int id = msg.ReadByte();
	switch (id) {
	case SERVER_UNRELIABLE_GAMEINIT:
		ProcessGameInitMessage(serverGameInitId, msg);
		break;
	case SERVER_UNRELIABLE_EMPTY:
		if (Verbose()) {
			axLib::common->Printf("received empty message from server\n");
		}
		break;
	case SERVER_UNRELIABLE_PING:
		if (VeryVerbose()) {
			axLib::common->Printf("received ping message from server\n");
		}
		SendPingReplyToServer(msg.ReadLong());
		break;
	case SERVER_UNRELIABLE_SNAPSHOT:
		ProcessSnapshotMessage(serverGameInitId, msg);
		break;
	default:
		axLib::common->Printf("unknown unreliable server message %d\n", id);
		break;
	}
}

void axAsyncClient::ProcessGameInitMessage(int serverGameInitId, const axBitMsg &msg) {
	const int frame = msg.ReadLong();
	const int time = msg.ReadLong();
	axDict serverInfo;
	msg.ReadDeltaDict(serverInfo, nullptr);
	if (!MapInGame(channel.GetRemoteAddress(), serverInfo)) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
		return;
	}
	const bool pure = serverInfo.GetInt("si_pure") != 0;
	// Takes over the new id, after which ProcessSnapshotMessage ignores late snapshots of the
	// previous game.
	InitGameState(serverGameInitId, frame, time, serverInfo);
	channel.ResetRate();
	if (Verbose()) {
		axLib::common->Printf("received gameinit, gameInitId = %d, gameFrame = %d, gameTime = %d\n", gameInitId,
			gameFrame, gameTime);
	}
	soundSystem->SetMute(true);
	// An impure server's map can load at once.
	if (!pure) {
		session->SetGUI(nullptr, nullptr);
		session->ExecuteMapChange(false);
		return;
	}
	// The map follows once the server's pure list has been matched.
	guiNetMenu = uiManager->FindGui("guis/netmenu.gui", true, false, true);
	session->SetGUI(guiNetMenu, HandleGuiCommand);
	session->MessageBox(MSG_ABORT, Net_Translate("#str_04317"), Net_Translate("#str_04318"), false, "pure_abort");
}

// Reads a list of client number, command count and commands, ended by a number outside the slots.
// The difference chain runs on from one client to the next, so the order read must be the order
// written.
bool axAsyncClient::ReadRelayedUsercmds(const axBitMsg &msg) {
	const axUsercmd *last = nullptr;
	for (int c = msg.ReadByte(); c >= 0 && c < MAX_ASYNC_CLIENTS; c = msg.ReadByte()) {
		const int count = msg.ReadByte();
		if (count > MAX_USERCMD_RELAY) {
			axLib::common->Error("snapshot %d contains too many user commands for client %d", snapshotSequence, c);
		}
		// A negative count is refused with false, which lets the caller restore its snapshot
		// fields, while a count above the limit is an error.
		if (count < 0) {
			Net_PrintBadMessage(channel.GetRemoteAddress());
			return false;
		}
		for (int j = 0; j < count; j++) {
			// Frame numbers aren't sent but follow from the position: at snapshot frame 500 the
			// third command belongs to 502.
			const int frame = Net_Add(snapshotGameFrame, j);
			axUsercmd &cmd = userCmds[frame & (USERCMD_BACKUP - 1)][c];
			axAsyncNetwork::ReadUserCmdDelta(msg, cmd, last);
			cmd.gameFrame = frame;
			cmd.duplicateCount = 0;
			last = &cmd;
		}
		// The rest of this client's ring is marked as holding no frame, so that old commands there
		// don't pass for those of frames to come. With a ring of 8 and two commands, six slots are
		// marked.
		for (int j = count; j < USERCMD_BACKUP; j++) {
			axUsercmd &cmd = userCmds[Net_Add(snapshotGameFrame, j) & (USERCMD_BACKUP - 1)][c];
			cmd.gameFrame = 0;
			cmd.gameTime = 0;
		}
	}
	return true;
}

void axAsyncClient::ProcessSnapshotMessage(int serverGameInitId, const axBitMsg &msg) {
	if (serverGameInitId != gameInitId) {
		if (Verbose()) {
			axLib::common->Printf("ignoring snapshot with != gameInitId\n");
		}
		return;
	}
	// Saved because the fields must already hold the new values while the commands are read:
	// ReadRelayedUsercmds counts its frames from snapshotGameFrame.
	const int previousSequence = snapshotSequence;
	const int previousFrame = snapshotGameFrame;
	const int previousTime = snapshotGameTime;
	snapshotSequence = msg.ReadLong();
	snapshotGameFrame = msg.ReadLong();
	snapshotGameTime = msg.ReadLong();
	const int duplicated = msg.ReadByte();
	const int ahead = msg.ReadShort();
	// The game reads its part from the same message first; the relayed commands come after it, so
	// the two calls can't change places.
	game->ClientReadSnapshot(clientNum, snapshotSequence, snapshotGameFrame, snapshotGameTime, duplicated, ahead, msg);
	if (!ReadRelayedUsercmds(msg)) {
		// A refused snapshot leaves the prediction where it was: its frame,
		// unchecked against the client's, would be predicted from.
		snapshotSequence = previousSequence;
		snapshotGameFrame = previousFrame;
		snapshotGameTime = previousTime;
		return;
	}
	// The first snapshot completes the connection. Time gathered until then is dropped, and
	// SendReliableGameMessage starts to send.
	if (clientState == CS_CONNECTED) {
		gameTimeResidual = 0;
		clientState = CS_INGAME;
		if (Verbose()) {
			axLib::common->Printf("received first snapshot, gameInitId = %d, gameFrame %d gameTime %d\n", gameInitId,
				snapshotGameFrame, snapshotGameTime);
		}
	}
	const int maxPrediction = axAsyncNetwork::clientMaxPrediction.GetInteger();
	const int64_t snapshotTime = snapshotGameTime;
	// The frame is the server's word as the time is: a client more frames
	// ahead than its prediction allows would predict without end.
	const int64_t framesAhead = static_cast<int64_t>(gameFrame) - snapshotGameFrame;
	// Outside the window the client restarts from the snapshot. With a maximum of 1000 and a tic
	// of 16, up to 63 frames ahead are accepted. The sums are in 64 bits so that times near the
	// int limit don't overflow.
	if (gameTime < snapshotTime || gameTime > snapshotTime + maxPrediction || framesAhead < 0 ||
		framesAhead > maxPrediction / GAME_TIC_MSEC + 1) {
		gameTime = snapshotGameTime;
		gameFrame = snapshotGameFrame;
		// The gathered times outlive the restart but are bounded, so that a long stall doesn't
		// make RunInGameFrame run a flood of tics.
		gameTimeResidual = Clamp(gameTimeResidual, -maxPrediction, maxPrediction);
		clientPredictTime = Clamp(clientPredictTime, -maxPrediction, maxPrediction);
	}
	// Each command the server had to repeat is a frame the client fell
	// short by: creeping a millisecond a snapshot, a client drawn slowly,
	// its commands leaving in bursts, would stay short for good.
	if (duplicated > 0) {
		clientPrediction = Net_Add(clientPrediction, duplicated * GAME_TIC_MSEC);
	} else if (ahead < axAsyncNetwork::clientPrediction.GetInteger()) {
		// Without repeats the prediction moves by one millisecond a snapshot: up while the
		// commands arrive with less lead than the configured minimum, otherwise down, towards the
		// smallest delay that still works.
		clientPrediction++;
	} else {
		clientPrediction--;
	}
	clientPrediction = Clamp(clientPrediction, axAsyncNetwork::clientPrediction.GetInteger(), maxPrediction);
	// The client's clock is its game time and the time gathered for frames
	// not yet run: a frame drawn slowly takes several snapshots before its
	// frames run, and each would otherwise correct again what the one
	// before it corrected, the client swinging ever wider about its aim.
	const int clock = Net_Add(gameTime, gameTimeResidual + clientPredictTime);
	const int delta = Net_Sub(clock, Net_Add(snapshotGameTime, clientPrediction));
	// Corrects a quarter of the error plus one millisecond. With a snapshot time of 10000, a
	// prediction of 50 and a clock of 10090, delta is 40 and the predict time changes by -11; at
	// -40 it is +11. The extra one moves errors below 4, which the division turns to 0.
	clientPredictTime = Net_Add(clientPredictTime, (delta < 0 ? 1 : -1) - delta / 4);
	if (VeryVerbose()) {
		axLib::common->Printf("received snapshot, gameInitId = %d, gameFrame = %d, gameTime = %d\n", gameInitId,
			gameFrame, gameTime);
		if (duplicated) {
			axLib::common->Printf("server duplicated %d user commands before snapshot %d\n", duplicated,
				snapshotGameFrame);
		}
	}
}

// Handles the queued messages in order, all through one buffer, so a message must be finished with
// before the next is fetched. Ids unknown here belong to the game.
void axAsyncClient::ProcessReliableServerMessages() {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	while (channel.GetReliableMessage(msg)) {
		const int id = msg.ReadByte();
		switch (id) {
		case SERVER_RELIABLE_PURE:
			ProcessReliablePure(msg);
			break;
		case SERVER_RELIABLE_RELOAD:
			if (Verbose()) {
				axLib::common->Printf("got MESSAGE_RELOAD from server\n");
			}
			// Appended, so the reconnect doesn't tear down the channel while this loop still reads
			// from it.
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "reconnect\n");
			break;
		case SERVER_RELIABLE_CLIENTINFO:
			ProcessClientInfoMessage(msg);
			break;
		case SERVER_RELIABLE_SYNCEDCVARS: {
			axDict &synced = session->spawnData.syncedVars;
			axDict received;
			// Read into a second dictionary because the stored one is the base of the difference.
			// The result then becomes the base of the next message.
			msg.ReadDeltaDict(received, &synced);
			synced = received;
			Net_SetFlaggedCVarsFromDict(synced, CVAR_NETWORKSYNC);
			// Tested after the synced values are set, so if they change allowCheats the new value
			// decides.
			if (!axAsyncNetwork::allowCheats.GetBool()) {
				cvarSystem->ResetFlaggedVariables(CVAR_CHEAT);
			}
			break;
		}
		case SERVER_RELIABLE_PRINT: {
			char text[1024];
			msg.ReadString(text, sizeof(text));
			axLib::common->Printf("%s\n", text);
			break;
		}
		case SERVER_RELIABLE_DISCONNECT:
			ProcessDropMessage(msg);
			// When the dropped client is this one, the session has been stopped and the loop must
			// not go on reading from its channel.
			if (clientState < CS_CONNECTED) {
				return;
			}
			break;
		case SERVER_RELIABLE_APPLYSNAPSHOT: {
			const int sequence = msg.ReadLong();
			if (!game->ClientApplySnapshot(clientNum, sequence)) {
				session->Stop();
				axLib::common->Error("couldn't apply snapshot %d", sequence);
			}
			break;
		}
		case SERVER_RELIABLE_ENTERGAME:
			SendUserInfoToServer();
			game->SetUserInfo(clientNum, session->spawnData.userInfo[clientNum], true, false);
			// The info has just been sent, so RunInGameFrame needn't send it again.
			cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
			break;
		default:
			game->ClientProcessReliableMessage(clientNum, msg);
			break;
		}
	}
}

void axAsyncClient::ProcessClientInfoMessage(const axBitMsg &msg) {
	const int n = msg.ReadByte();
	const bool delta = msg.ReadBits(1) == 1;
	// The session holds the user infos of the 32 slots and no others.
	if (n < 0 || n >= MAX_ASYNC_CLIENTS) {
		Net_PrintBadMessage(channel.GetRemoteAddress());
		return;
	}
	axDict &info = session->spawnData.userInfo[n];
	axDict received;
	// The bit tells whether the dictionary is a difference to the stored info or complete; a wrong
	// base would mix old and new values.
	msg.ReadDeltaDict(received, delta ? &info : nullptr);
	info = received;
	if (Verbose()) {
		axLib::common->Printf("received CLIENTINFO for client %d: %s\n", n, Net_PlayerName(info));
	}
	if (n == clientNum) {
		axLib::common->DevPrintf("local user info modified by server\n");
		Net_SetFlaggedCVarsFromDict(info, CVAR_USERINFO);
		// Setting the variables marks them as modified, and RunInGameFrame would send the server's
		// own change back to it.
		cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
	}
	game->SetUserInfo(n, info, true, false);
}

// Tells of a client leaving. If it is this one, the session ends with the reason in a box and then
// the menu; another's slot is announced and emptied.
void axAsyncClient::ProcessDropMessage(const axBitMsg &msg) {
	const int n = msg.ReadLong();
	char text[1024];
	ReadServerText(msg, text, sizeof(text));
	if (n == clientNum) {
		session->Stop();
		session->MessageBox(MSG_OK, text, Net_Translate("#str_04319"), true);
		session->StartMenu(false);
		return;
	}
	if (n < 0 || n >= MAX_ASYNC_CLIENTS) {
		Net_PrintBadMessage(channel.GetRemoteAddress());
		return;
	}
	axLib::common->Printf("client %d %s\n", n, text);
	// The name comes from the user info, so the line must be added before that is cleared.
	Net_AddChatLine(Net_PlayerName(session->spawnData.userInfo[n]), text);
	session->spawnData.userInfo[n].Clear();
}
