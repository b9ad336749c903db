// axNetworkSystem's calls, forwarded to the server or the client that runs.
#include "network/NetworkSystem.h"

#include "network/AsyncNetwork.h"

namespace {
// Forwards the game's calls to the server or the client of axAsyncNetwork after asking whether
// that side is active. The two references are other names for axAsyncNetwork's own objects and
// hold no copy, so each IsActive test sees the current state. A call whose side is not active is
// dropped or answered with 0.
axAsyncServer &server = axAsyncNetwork::server;
axAsyncClient &client = axAsyncNetwork::client;
}

void axNetworkSystem::ServerSendReliableMessage(int clientNum, const axBitMsg &msg) {
	if (server.IsActive()) {
		server.SendReliableGameMessage(clientNum, msg);
	}
}

void axNetworkSystem::ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg) {
	if (server.IsActive()) {
		server.SendReliableGameMessageExcluding(clientNum, msg);
	}
}

int axNetworkSystem::ServerGetClientPing(int clientNum) {
	// A 0 can be a real figure or mean that no server is active; the caller cannot tell them
	// apart.
	return server.IsActive() ? server.GetClientPing(clientNum) : 0;
}

int axNetworkSystem::ServerGetClientPrediction(int clientNum) {
	return server.IsActive() ? server.GetClientPrediction(clientNum) : 0;
}

int axNetworkSystem::ServerGetClientTimeSinceLastPacket(int clientNum) {
	return server.IsActive() ? server.GetClientTimeSinceLastPacket(clientNum) : 0;
}

int axNetworkSystem::ServerGetClientTimeSinceLastInput(int clientNum) {
	return server.IsActive() ? server.GetClientTimeSinceLastInput(clientNum) : 0;
}

int axNetworkSystem::ServerGetClientOutgoingRate(int clientNum) {
	// With an active server its answer passes through unchanged, including the -1 that
	// axNetworkFrontLocal::AsyncStats treats as no rate.
	return server.IsActive() ? server.GetClientOutgoingRate(clientNum) : 0;
}

int axNetworkSystem::ServerGetClientIncomingRate(int clientNum) {
	return server.IsActive() ? server.GetClientIncomingRate(clientNum) : 0;
}

float axNetworkSystem::ServerGetClientIncomingPacketLoss(int clientNum) {
	return server.IsActive() ? server.GetClientIncomingPacketLoss(clientNum) : 0.0f;
}

void axNetworkSystem::ClientSendReliableMessage(const axBitMsg &msg) {
	if (client.IsActive()) {
		// The client is asked first, so the message takes one path even if both sides were active.
		client.SendReliableGameMessage(msg);
	} else if (server.IsActive()) {
		server.LocalClientSendReliableMessage(msg);
	}
}

int axNetworkSystem::ClientGetPrediction() {
	// The figures have no fallback to the server as ClientSendReliableMessage does: where only the
	// server is active they are 0.
	return client.IsActive() ? client.GetPrediction() : 0;
}

int axNetworkSystem::ClientGetTimeSinceLastPacket() {
	return client.IsActive() ? client.GetTimeSinceLastPacket() : 0;
}

int axNetworkSystem::ClientGetOutgoingRate() {
	return client.IsActive() ? client.GetOutgoingRate() : 0;
}

int axNetworkSystem::ClientGetIncomingRate() {
	return client.IsActive() ? client.GetIncomingRate() : 0;
}

float axNetworkSystem::ClientGetIncomingPacketLoss() {
	return client.IsActive() ? client.GetIncomingPacketLoss() : 0.0f;
}

namespace {
axNetworkSystem networkSystemLocal;
}

// The address of a static object is a constant, so the pointer is set before any constructor runs.
// Nothing may delete what it points to.
axNetworkSystem *networkSystem = &networkSystemLocal;
