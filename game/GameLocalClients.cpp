// The clients' user info and persistent info, and the lookups by which
// commands and the rules find a client's player.
#include <cstring>

#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "lib/core/ControlChars.h"
#include "lib/text/CmdArgs.h"

namespace {

// A client number the session passes, kept inside the client slots.
bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

// What a client's user info may hold: every other player is sent a copy
// whole as it enters the game, and all of them together must fit one
// reliable message ring beside the rest of the greeting.
constexpr int MAX_USERINFO_KEYS = 32;
constexpr int MAX_USERINFO_KEY_LENGTH = 32;
constexpr int MAX_USERINFO_VALUE_LENGTH = 128;
// Keys and values with their terminators.
constexpr int MAX_USERINFO_BYTES = 512;

// The client's user info kept within those bounds, the game's own keys
// (ui_) first, without control characters; true when anything changed.
bool BoundUserInfo(int clientNum, axDict &info) {
	axDict bounded;
	int bytes = 0;
	bool changed = false;
	for (int pass = 0; pass < 2; pass++) {
		for (int i = 0; i < info.GetNumKeyVals(); i++) {
			const axKeyValue *kv = info.GetKeyVal(i);
			const char *key = kv->GetKey().Text();
			if ((axStr::CompareNoCaseN(key, "ui_", 3) == 0) != (pass == 0)) {
				continue;
			}
			char value[MAX_USERINFO_VALUE_LENGTH + 1];
			axStr::Copynz(value, kv->GetValue().Text(), sizeof(value));
			axControlChars::Remove(value);
			const int length = kv->GetKey().Length();
			const int size = length + 1 + static_cast<int>(std::strlen(value)) + 1;
			if (length > MAX_USERINFO_KEY_LENGTH || axControlChars::Present(key) || bounded.GetNumKeyVals() >= MAX_USERINFO_KEYS ||
				bytes + size > MAX_USERINFO_BYTES) {
				changed = true;
				continue;
			}
			changed |= std::strcmp(value, kv->GetValue().Text()) != 0;
			bounded.Set(key, value);
			bytes += size;
		}
	}
	if (changed) {
		axLib::common->Printf("client %d: user info of %d keys kept to %d keys of %d bytes, without control characters\n",
			clientNum, info.GetNumKeyVals(), bounded.GetNumKeyVals(), bytes);
		info = bounded;
	}
	return changed;
}

}

axPlayer *axGameWorld::ClientPlayer(int clientNum) const {
	if (!ValidClient(clientNum) || !entities[clientNum] || !entities[clientNum]->IsType(axPlayer::Type)) {
		return nullptr;
	}
	return static_cast<axPlayer *>(entities[clientNum]);
}

const axDict *axGameLocal::SetUserInfo(int clientNum, const axDict &info, bool isClient, bool canModify) {
	this->isClient = isClient;
	if (!ValidClient(clientNum)) {
		return nullptr;
	}
	userInfo[clientNum] = info;
	bool changed = false;
	if (canModify) {
		// A client's own texts are kept to their lengths.
		const struct {
			const char *key;
			int length;
		} limits[] = {{"ui_name", axMultiplayerGame::MAX_NAME_LENGTH}, {"ui_skin", axMultiplayerGame::MAX_SKIN_LENGTH},
			{"ui_team", axMultiplayerGame::MAX_TEAM_LENGTH}};
		for (const auto &limit : limits) {
			axStr value = userInfo[clientNum].GetString(limit.key);
			if (value.Length() > limit.length) {
				Printf("client %d: %s of %d characters cut to %d\n", clientNum, limit.key, value.Length(), limit.length);
				value.CapLength(limit.length);
				userInfo[clientNum].Set(limit.key, value.Text());
				changed = true;
			}
		}
		changed |= BoundUserInfo(clientNum, userInfo[clientNum]);
		// A name of digits would read as a client number.
		axStr name = userInfo[clientNum].GetString("ui_name");
		if (axStr::IsNumeric(name.Text())) {
			name += "_";
			changed = true;
		}
		// Every player's name differs from the others' ignoring case.
		for (int i = 0; i < numClients; i++) {
			if (i == clientNum || !ClientPlayer(i)) {
				continue;
			}
			if (!name.CompareNoCase(userInfo[i].GetString("ui_name"))) {
				name += "_";
				changed = true;
				i = -1;
			}
		}
		if (changed) {
			userInfo[clientNum].Set("ui_name", name.Text());
		}
	}
	if (axPlayer *player = ClientPlayer(clientNum)) {
		changed |= player->ApplyUserInfo(canModify);
	}
	if (!isClient) {
		mpGame.JoinGame(clientNum);
	}
	if (!changed) {
		return nullptr;
	}
	newInfo = userInfo[clientNum];
	return &newInfo;
}

const axDict *axGameLocal::GetUserInfo(int clientNum) {
	return ClientPlayer(clientNum) ? &userInfo[clientNum] : nullptr;
}

const axDict &axGameLocal::GetPersistentPlayerInfo(int clientNum) {
	static const axDict none;
	if (!ValidClient(clientNum)) {
		return none;
	}
	persistentPlayerInfo[clientNum].Clear();
	if (axPlayer *player = ClientPlayer(clientNum)) {
		player->SavePersistentInfo();
	}
	return persistentPlayerInfo[clientNum];
}

void axGameLocal::SetPersistentPlayerInfo(int clientNum, const axDict &playerInfo) {
	if (ValidClient(clientNum)) {
		persistentPlayerInfo[clientNum] = playerInfo;
	}
}

axPlayer *axGameWorld::GetClientByName(const char *name) const {
	for (int i = 0; i < numClients; i++) {
		if (ClientPlayer(i) && !axStr::CompareNoCaseNoColor(userInfo[i].GetString("ui_name"), name)) {
			return ClientPlayer(i);
		}
	}
	return nullptr;
}

axPlayer *axGameWorld::GetClientByCmdArgs(const axCmdArgs &args) const {
	if (args.Argc() < 2 || !args.Argv(1)[0]) {
		return nullptr;
	}
	const char *arg = args.Argv(1);
	axPlayer *player;
	if (axStr::IsNumeric(arg)) {
		int num = atoi(arg);
		if (num < 0 || num >= numClients) {
			num = 0;
		}
		player = ClientPlayer(num);
	} else {
		player = GetClientByName(arg);
	}
	if (!player) {
		axLib::common->Printf("Player '%s' not found\n", arg);
	}
	return player;
}

int axGameWorld::GetNextClientNum(int clientNum) const {
	if (numClients <= 0) {
		return 0;
	}
	int slot = clientNum;
	for (int k = 1; k <= numClients; k++) {
		slot = ((clientNum + k) % numClients + numClients) % numClients;
		if (ClientPlayer(slot)) {
			return slot;
		}
	}
	return slot;
}
