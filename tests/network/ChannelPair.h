// axChannelPair: two message channels joined through ports in memory.
#ifndef VORN3_TESTS_NETWORK_CHANNELPAIR_H
#define VORN3_TESTS_NETWORK_CHANNELPAIR_H

#include <vector>

#include "network/MsgChannel.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/MsgBuffer.h"

// Two channels joined through ports in memory, as a client's and its
// server's slot are: a sends to b and b to a.
struct axChannelPair {
	axChannelPair() {
		portA.InitForPort(27001);
		portB.InitForPort(27002);
		a.Init(portB.GetAdr(), 7);
		b.Init(portA.GetAdr(), 7);
	}

	// Writes size bytes stepping from seed.
	static void Fill(axBitMsg &msg, int size, int seed = 1) {
		msg.BeginWriting();
		for (int i = 0; i < size; i++) {
			msg.WriteByte((seed + i * 7) & 0xff);
		}
	}

	// a's first message of four bytes, sent at time 0 and taken by b;
	// whether b took it.
	bool Started() {
		axMsgBuffer<64> msg;
		Fill(msg, 4);
		a.SendMessage(portA, 0, msg);
		return Receive(portB, b, 0).size() == 1;
	}

	// Hands every datagram waiting at the port to the channel as its owner
	// does; the payloads of the messages it accepted, and each sequence.
	std::vector<std::vector<unsigned char>> Receive(axMemoryPort &port, axMsgChannel &channel, int time,
		std::vector<int> *sequences = nullptr) {
		std::vector<std::vector<unsigned char>> payloads;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axBitMsg msg;
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			msg.ReadShort();
			int sequence = -1;
			if (channel.Process(from, time, msg, sequence)) {
				payloads.emplace_back(msg.GetData() + msg.GetReadCount(), msg.GetData() + msg.GetSize());
				if (sequences) {
					sequences->push_back(sequence);
				}
			}
		}
		return payloads;
	}

	axMemoryNet net;
	axMemoryPort portA{net};
	axMemoryPort portB{net};
	axMsgChannel a;
	axMsgChannel b;
};

#endif
