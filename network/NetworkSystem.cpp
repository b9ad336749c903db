// The game's way to the network; no server or client runs behind it yet.
#include "network/NetworkSystem.h"

void axNetworkSystem::ServerSendReliableMessage(int, const axBitMsg &) {}

void axNetworkSystem::ServerSendReliableMessageExcluding(int, const axBitMsg &) {}

void axNetworkSystem::ClientSendReliableMessage(const axBitMsg &) {}

namespace {
axNetworkSystem networkSystemLocal;
}

axNetworkSystem *networkSystem = &networkSystemLocal;
