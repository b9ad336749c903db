// axNetworkSystem, the game's way to the network on either side.
#ifndef VORN3_NETWORK_NETWORKSYSTEM_H
#define VORN3_NETWORK_NETWORKSYSTEM_H

class axBitMsg;

// How the game reaches the network without knowing whether this machine is
// the server or a client: it forwards to whichever runs. With neither,
// sending does nothing and every figure is 0.
class axNetworkSystem {
public:
	virtual ~axNetworkSystem() = default;

	// To that client, or to every client with -1.
	virtual void ServerSendReliableMessage(int clientNum, const axBitMsg &msg);
	// To every client but that one.
	virtual void ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg);
	virtual int ServerGetClientPing(int clientNum);
	virtual int ServerGetClientPrediction(int clientNum);
	virtual int ServerGetClientTimeSinceLastPacket(int clientNum);
	virtual int ServerGetClientTimeSinceLastInput(int clientNum);
	virtual int ServerGetClientOutgoingRate(int clientNum);
	virtual int ServerGetClientIncomingRate(int clientNum);
	virtual float ServerGetClientIncomingPacketLoss(int clientNum);

	// On a listen server the host's own message reaches its server.
	virtual void ClientSendReliableMessage(const axBitMsg &msg);
	virtual int ClientGetPrediction();
	virtual int ClientGetTimeSinceLastPacket();
	virtual int ClientGetOutgoingRate();
	virtual int ClientGetIncomingRate();
	virtual float ClientGetIncomingPacketLoss();
};

extern axNetworkSystem *networkSystem;

#endif
