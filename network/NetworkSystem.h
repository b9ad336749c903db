#ifndef VORN3_NETWORK_NETWORKSYSTEM_H
#define VORN3_NETWORK_NETWORKSYSTEM_H

class axBitMsg;

// How the game reaches the network without knowing whether this machine is
// the server or a client. While neither runs, sending does nothing.
class axNetworkSystem {
public:
	virtual ~axNetworkSystem() = default;

	// To that client, or to every client with -1.
	virtual void ServerSendReliableMessage(int clientNum, const axBitMsg &msg);
	// To every client but that one.
	virtual void ServerSendReliableMessageExcluding(int clientNum, const axBitMsg &msg);
	virtual void ClientSendReliableMessage(const axBitMsg &msg);
};

extern axNetworkSystem *networkSystem;

#endif
