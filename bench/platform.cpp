// The platform's UDP ports against the bare socket calls, side by side:
// round trips of one small datagram on the loopback interface.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "platform/Port.h"

namespace {

constexpr int PACKET_SIZE = 64;

// The datagram both sides send: bytes that differ, so a check sees them all.
void FillPacket(char (&packet)[PACKET_SIZE]) {
	for (int i = 0; i < PACKET_SIZE; i++) {
		packet[i] = static_cast<char>(i * 37 + 11);
	}
}

// What came back: how many round trips brought back less than the datagram, and its last bytes.
void RecordReturned(const char *benchmark, int64_t shortTrips, const char *received, int size) {
	axBenchRecord(benchmark, std::to_string(shortTrips) + " short, last " + axBenchDigest(received, size > 0 ? size : 0));
}

netadr_t LoopbackPort(int port) {
	netadr_t address = {};
	address.type = NA_LOOPBACK;
	address.ip[0] = 127;
	address.ip[3] = 1;
	address.port = static_cast<uint16_t>(port);
	return address;
}

// A client's datagram to the server and the server's answer, each waited for.
void BM_PortRoundTrip(benchmark::State &state) {
	axPort server, client;
	if (!server.InitForPort(-1) || !client.InitForPort(-1)) {
		state.SkipWithError("no loopback sockets");
		return;
	}
	const netadr_t serverAddress = LoopbackPort(server.GetPort());
	char packet[PACKET_SIZE];
	FillPacket(packet);
	char received[PACKET_SIZE];
	netadr_t from;
	int size = 0;
	int64_t shortTrips = 0;
	for (auto _ : state) {
		client.SendPacket(serverAddress, packet, sizeof(packet));
		server.GetPacketBlocking(from, received, size, sizeof(received), 1000);
		server.SendPacket(from, received, size);
		client.GetPacketBlocking(from, received, size, sizeof(received), 1000);
		shortTrips += size != PACKET_SIZE;
	}
	RecordReturned("BM_PortRoundTrip", shortTrips, received, size);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PortRoundTrip);

int BoundSocket(sockaddr_in &address) {
	const int fd = socket(AF_INET, SOCK_DGRAM, 0);
	address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
	socklen_t length = sizeof(address);
	getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	return fd;
}

// The obvious alternative: blocking sockets and sendto/recvfrom alone.
void BM_BareSocketRoundTrip(benchmark::State &state) {
	sockaddr_in serverAddress, clientAddress;
	const int server = BoundSocket(serverAddress);
	const int client = BoundSocket(clientAddress);
	char packet[PACKET_SIZE];
	FillPacket(packet);
	char received[PACKET_SIZE];
	ssize_t size = 0;
	int64_t shortTrips = 0;
	for (auto _ : state) {
		sendto(client, packet, sizeof(packet), 0, reinterpret_cast<sockaddr *>(&serverAddress), sizeof(serverAddress));
		sockaddr_in from;
		socklen_t length = sizeof(from);
		size = recvfrom(server, received, sizeof(received), 0, reinterpret_cast<sockaddr *>(&from), &length);
		sendto(server, received, size, 0, reinterpret_cast<sockaddr *>(&from), length);
		size = recvfrom(client, received, sizeof(received), 0, nullptr, nullptr);
		shortTrips += size != PACKET_SIZE;
	}
	RecordReturned("BM_BareSocketRoundTrip", shortTrips, received, static_cast<int>(size));
	state.SetItemsProcessed(state.iterations());
	close(server);
	close(client);
}
BENCHMARK(BM_BareSocketRoundTrip);

void StartVariables() {
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_PortRoundTrip", "BM_BareSocketRoundTrip",
		"a datagram's round trip over 127.0.0.1; every trip brought back the whole datagram, the same bytes")}, StartVariables);
}
