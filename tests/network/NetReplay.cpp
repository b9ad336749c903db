// net_replay LOG: runs each datagram of a relay's log ("c2s" or "s2c", the
// time, the bytes in hex, one a line) through the channel of the side that
// received it, and the user commands of a client through the codec, and
// prints what each side took: connectionless names, sequence numbers,
// acknowledgements, reliable messages and commands. The output is the same
// on both byte orders.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/core/Lib.h"
#include "network/AsyncNetwork.h"
#include "network/MsgChannel.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"

namespace {

std::vector<unsigned char> FromHex(const std::string &hex) {
	std::vector<unsigned char> bytes;
	for (size_t i = 0; i + 1 < hex.size(); i += 2) {
		bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
	}
	return bytes;
}

struct side_t {
	explicit side_t(const char *name) : name(name) {}
	const char *name;
	axMsgChannel channel;
	bool open = false;
};

void PrintUsercmds(const axBitMsg &msg) {
	const int prediction = msg.ReadShort();
	const int frame = msg.ReadLong();
	const int count = msg.ReadByte();
	std::printf("  usercmds prediction %d frame %d count %d\n", prediction, frame, count);
	axUsercmd cmds[2] = {};
	for (int i = 0; i < count && i <= MAX_USERCMD_RELAY; i++) {
		axUsercmd &cmd = cmds[i & 1];
		axAsyncNetwork::ReadUserCmdDelta(msg, cmd, i ? &cmds[(i - 1) & 1] : nullptr);
		std::printf("  cmd time %d buttons %d moves %d %d %d angles %d %d %d\n", cmd.gameTime, cmd.buttons,
			cmd.forwardMove, cmd.rightMove, cmd.upMove, cmd.angles[0], cmd.angles[1], cmd.angles[2]);
	}
}


}

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s LOG\n", argv[0]);
		return 2;
	}
	axLib::common = &TestCommon();
	axLib::sys = &TestSys();
	axLib::Init();
	std::ifstream log(argv[1]);
	// The server's channel takes what the client sent, the client's what the server sent.
	side_t server("server");
	side_t client("client");
	std::string line;
	while (std::getline(log, line)) {
		std::istringstream fields(line);
		std::string direction, seconds, hex;
		if (!(fields >> direction >> seconds >> hex)) {
			continue;
		}
		side_t &side = direction == "c2s" ? server : client;
		const int time = static_cast<int>(std::stod(seconds) * 1000.0);
		std::vector<unsigned char> buffer = FromHex(hex);
		const int size = static_cast<int>(buffer.size());
		buffer.resize(MAX_MESSAGE_SIZE);
		axBitMsg msg;
		msg.Init(buffer.data(), MAX_MESSAGE_SIZE);
		msg.SetSize(size < MAX_MESSAGE_SIZE ? size : MAX_MESSAGE_SIZE);
		msg.BeginReading();
		const int id = msg.ReadShort();
		if (id == CONNECTIONLESS_MARKER) {
			char name[64];
			msg.ReadString(name, sizeof(name));
			std::printf("%s %s\n", direction.c_str(), name);
			// Each connect response starts both channels afresh.
			if (std::string(name) == "connectResponse") {
				server.open = client.open = false;
			}
			continue;
		}
		if (!side.open) {
			netadr_t peer = {};
			peer.type = NA_LOOPBACK;
			side.channel.Init(peer, id);
			side.open = true;
		}
		netadr_t from = side.channel.GetRemoteAddress();
		int sequence = -1;
		if (!side.channel.Process(from, time, msg, sequence)) {
			std::printf("%s refused by the %s\n", direction.c_str(), side.name);
			continue;
		}
		const unsigned char *payload = msg.GetData();
		const int ack = payload[0] | payload[1] << 8 | payload[2] << 16 | payload[3] << 24;
		std::printf("%s sequence %d ack %d\n", direction.c_str(), sequence, ack);
		unsigned char reliableBuffer[MAX_MESSAGE_SIZE];
		axBitMsg reliable;
		reliable.Init(reliableBuffer, sizeof(reliableBuffer));
		while (side.channel.GetReliableMessage(reliable)) {
			std::printf("  reliable %d bytes, id %d\n", reliable.GetSize(), reliable.ReadByte());
		}
		if (&side == &server) {
			msg.ReadLong();
			msg.ReadLong();
			msg.ReadLong();
			const int kind = msg.ReadByte();
			std::printf("  client message %d\n", kind);
			if (kind == CLIENT_UNRELIABLE_USERCMDS) {
				PrintUsercmds(msg);
			}
		} else {
			msg.ReadLong();
			std::printf("  server message %d\n", msg.ReadByte());
		}
	}
	axLib::Shutdown();
	return 0;
}
