// Declaration indexes between the server and its clients. Both sides load
// the declaration files alike, so materials and sound shaders up to the
// first implicit one (made on demand, in whatever order a machine needed
// them) share their indexes; the server names each later one to a client
// once, the first time a message for it carries the index, and the client
// keeps a table from the server's index to its own.
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "lib/core/BitMsg.h"
#include "network/NetworkSystem.h"

namespace {

bool Remapped(int declType) {
	return declType == DECL_MATERIAL || declType == DECL_SOUND;
}

// The list grown to hold the index, the new entries unknown.
void GrowRemapList(axList<int> &list, int index) {
	const int old = list.Num();
	if (index < old) {
		return;
	}
	list.SetNum(index + 1, false);
	for (int i = old; i <= index; i++) {
		list[i] = -1;
	}
}

} // namespace

void axGameLocal::ResetClientDeclRemap(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	for (int type = 0; type < DECL_MAX_TYPES; type++) {
		if (!Remapped(type)) {
			continue;
		}
		axList<int> &list = clientDeclRemap[clientNum][type];
		const int count = declManager->GetNumDecls(static_cast<axDeclType>(type));
		list.Clear();
		if (count <= 0) {
			continue;
		}
		list.SetGranularity(1);
		list.SetNum(count);
		for (int i = 0; i < count; i++) {
			list[i] = -1;
		}
		for (int i = 0; i < count; i++) {
			const axDecl *decl = declManager->DeclByIndex(static_cast<axDeclType>(type), i, false);
			if (!decl || decl->IsImplicit()) {
				break;
			}
			list[i] = i;
		}
	}
}

int axGameLocal::ServerRemapDecl(int clientNum, int declType, int index) {
	if (!Remapped(declType)) {
		return index;
	}
	if (clientNum == -1) {
		for (int i = 0; i < MAX_CLIENTS; i++) {
			ServerSendDeclRemap(i, declType, index);
		}
	} else {
		ServerSendDeclRemap(clientNum, declType, index);
	}
	return index;
}

void axGameLocal::ServerSendDeclRemap(int clientNum, int declType, int index) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || !entities[clientNum] || index < 0) {
		return;
	}
	axList<int> &list = clientDeclRemap[clientNum][declType];
	// The server's own index: a declaration it holds, so the list stays
	// within the declaration count.
	if (index < list.Num() && list[index] != -1) {
		return;
	}
	const axDecl *decl = index < declManager->GetNumDecls(static_cast<axDeclType>(declType)) ?
		declManager->DeclByIndex(static_cast<axDeclType>(declType), index, false) :
		nullptr;
	if (!decl) {
		Error("server tried to remap bad %s decl index %d",
			declManager->GetDeclNameFromType(static_cast<axDeclType>(declType)), index);
	}
	GrowRemapList(list, index);
	list[index] = index;
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	msg.WriteByte(GM_DECL_INDEX);
	msg.WriteByte(declType);
	msg.WriteLong(index);
	msg.WriteString(decl->GetName());
	networkSystem->ServerSendReliableMessage(clientNum, msg);
}

void axGameLocal::ClientReceiveDeclRemap(const axBitMsg &msg) {
	const int type = msg.ReadByte();
	const int index = msg.ReadLong();
	char name[1024];
	msg.ReadString(name, sizeof(name));
	if (index < 0 || !Remapped(type)) {
		return;
	}
	// The list grows to the index the server names: a bound keeps one
	// message from asking for the memory of millions of entries.
	if (index >= MAX_REMAP_DECL_INDEX) {
		Error("server remapped %s decl index %d beyond %d",
			declManager->GetDeclNameFromType(static_cast<axDeclType>(type)), index, MAX_REMAP_DECL_INDEX - 1);
	}
	const axDecl *decl = declManager->FindType(static_cast<axDeclType>(type), name, false);
	if (!decl || localClientNum < 0 || localClientNum >= MAX_CLIENTS) {
		return;
	}
	axList<int> &list = clientDeclRemap[localClientNum][type];
	GrowRemapList(list, index);
	list[index] = decl->Index();
}

int axGameLocal::ClientRemapDecl(int declType, int index) {
	if (index < 0) {
		return index;
	}
	if (!Remapped(declType)) {
		// Other types travel as they are; an index this machine lacks is none.
		return index < declManager->GetNumDecls(static_cast<axDeclType>(declType)) ? index : -1;
	}
	static const axList<int> none;
	const bool local = localClientNum >= 0 && localClientNum < MAX_CLIENTS;
	const axList<int> &list = local ? clientDeclRemap[localClientNum][declType] : none;
	const char *typeName = declManager->GetDeclNameFromType(static_cast<axDeclType>(declType));
	if (list.Num() == 0) {
		Error("client received decl index %d before %s decl remap was initialized", index, typeName);
	}
	if (index >= list.Num() || list[index] == -1) {
		Error("client received unmapped %s decl index %d from server", typeName, index);
	}
	return list[index];
}
