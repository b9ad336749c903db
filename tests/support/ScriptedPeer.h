// axScriptedPeer: a client written by hand that takes a slot and sends what a client sends.
#ifndef VORN3_TESTS_SUPPORT_SCRIPTEDPEER_H
#define VORN3_TESTS_SUPPORT_SCRIPTEDPEER_H

#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "network/AsyncNetwork.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/MsgBuffer.h"

// A client written by hand: it takes a slot through the handshake, then
// sends through a channel of its own what a client sends.
class axScriptedPeer {
public:
	axScriptedPeer(axMemoryNet &net, int clientId) : port(net), clientId(clientId) { port.InitForPort(-1); }

	void Send(const axBitMsg &msg) { port.SendPacket(axMemoryNet::Address(PORT_SERVER), msg.GetData(), msg.GetSize()); }
	void Challenge() {
		axMsgBuffer<64> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("challenge");
		msg.WriteLong(clientId);
		Send(msg);
	}
	void Connect(int checksum = static_cast<int>(declManager->GetChecksum())) {
		axMsgBuffer<128> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("connect");
		msg.WriteLong(NETWORK_PROTOCOL_VERSION);
		msg.WriteLong(checksum);
		msg.WriteLong(challenge);
		msg.WriteShort(clientId);
		msg.WriteLong(0);
		msg.WriteString("");
		msg.WriteString("");
		msg.WriteShort(0);
		Send(msg);
	}
	// The connectionless answers and channel messages that arrived, by
	// their first text or identifier.
	std::vector<std::string> Receive(int time) {
		std::vector<std::string> got;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axBitMsg msg;
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			if (msg.ReadShort() == CONNECTIONLESS_MARKER) {
				char text[64];
				msg.ReadString(text, sizeof(text));
				got.push_back(text);
				if (got.back() == "challengeResponse") {
					challenge = msg.ReadLong();
					serverChannelId = msg.ReadShort();
				} else if (got.back() == "connectResponse") {
					slot = msg.ReadLong();
					gameInitId = msg.ReadLong();
					channel.Init(from, clientId);
				} else if (got.back() == "print") {
					msg.ReadLong();
					msg.ReadString(text, sizeof(text));
					got.back() += std::string(" ") + text;
				}
				continue;
			}
			int sequence;
			if (channel.Process(from, time, msg, sequence)) {
				msg.ReadLong();
				got.push_back("unreliable " + std::to_string(msg.ReadByte()));
				lastSequence = sequence;
			}
		}
		return got;
	}
	// An empty message under the current game instance.
	void SendEmpty(int time) {
		axMsgBuffer<64> msg;
		msg.WriteLong(lastSequence);
		msg.WriteLong(gameInitId);
		msg.WriteLong(0);
		msg.WriteByte(CLIENT_UNRELIABLE_EMPTY);
		channel.SendMessage(port, time, msg);
	}

	axMemoryPort port;
	axMsgChannel channel;
	int clientId;
	int challenge = 0;
	// The identifier the server's channel datagrams to this peer carry.
	int serverChannelId = -1;
	int slot = -1;
	int gameInitId = 0;
	int lastSequence = 0;
};

#endif
