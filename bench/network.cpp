// The network's channel, payload compression and user-command codec beside
// the obvious alternatives in one run:
//   - reliable delivery of one mix (a 1200-byte unreliable message and three
//     100-byte reliable ones) between two sockets on 127.0.0.1, through our
//     channel, which compresses every message, and through ENet's reliable
//     packets with its range coder on (and, labelled, without it): time per
//     delivered mix, and the bytes on the wire per mix as a counter; each
//     side checks that every reliable message arrived whole;
//   - the zero-based run-length compression of the payloads the network
//     sends beside zlib at level 1 on the same payloads: time, and the size
//     after compression in percent as a counter;
//   - user commands delta-coded against the one before beside written whole:
//     time per command, and bits per command as a counter;
//   - the server browser's list of 5,000 servers sorted by each of its six
//     fields and filtered, beside std::stable_sort of the same indices by
//     the same comparison and the same filter: time per sort and filter.
#include <benchmark/benchmark.h>

#include <enet/enet.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/compressor/Compressor.h"
#include "framework/filesystem/File.h"
#include "lib/core/Dict.h"
#include "network/AsyncNetwork.h"
#include "network/MsgChannel.h"
#include "network/ServerScan.h"
#include "platform/Port.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/MsgBuffer.h"

namespace {

constexpr int UNRELIABLE_SIZE = 1200;
constexpr int RELIABLE_SIZE = 100;
constexpr int RELIABLE_COUNT = 3;

void Fill(std::vector<unsigned char> &bytes, uint32_t seed) {
	for (unsigned char &b : bytes) {
		seed = seed * 1664525u + 1013904223u;
		// Game messages are mostly small numbers: many zero bits.
		b = static_cast<unsigned char>((seed >> 24) & ((seed >> 20) & 1 ? 0x0f : 0xff));
	}
}

// A socket that counts the bytes it sends.
class axCountingPort : public axPort {
public:
	void SendPacket(const netadr_t to, const void *data, int size) override {
		sentBytes += size;
		axPort::SendPacket(to, data, size);
	}
	int64_t sentBytes = 0;
};

// What each side of the mix delivered: the pair is compared only when every
// reliable message of every mix arrived as it was sent.
struct delivery_t {
	int64_t mixes = 0;
	int64_t reliable = 0;
	int64_t whole = 0;

	void Take(const void *data, int size, const std::vector<unsigned char> &sent) {
		reliable++;
		whole += size == static_cast<int>(sent.size()) && std::memcmp(data, sent.data(), sent.size()) == 0;
	}
	std::string Missing(const char *side) const {
		if (mixes == 0 || (reliable == mixes * RELIABLE_COUNT && whole == reliable)) {
			return std::string();
		}
		return std::string(side) + " delivered " + std::to_string(whole) + " whole reliable messages of " +
			std::to_string(mixes * RELIABLE_COUNT);
	}
};
delivery_t channelDelivery;
delivery_t enetDelivery;
delivery_t enetCompressedDelivery;

std::string MixesDelivered(const delivery_t &ours, const delivery_t &theirs, const char *theirSide) {
	const std::string missing = ours.Missing("our channel");
	return missing.empty() ? theirs.Missing(theirSide) : missing;
}

// Waits for one datagram at the port and hands it to the channel.
bool ReceiveInto(axPort &port, axMsgChannel &channel, int time) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	netadr_t from;
	int size;
	for (int tries = 0; tries < 100; tries++) {
		if (!port.GetPacketBlocking(from, buffer, size, sizeof(buffer), 10)) {
			continue;
		}
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.SetSize(size);
		msg.BeginReading();
		msg.ReadShort();
		int sequence;
		return channel.Process(from, time, msg, sequence);
	}
	return false;
}

void BM_ChannelMix(benchmark::State &state) {
	axCountingPort portA;
	axCountingPort portB;
	portA.InitForPort(-1);
	portB.InitForPort(-1);
	netadr_t toA;
	netadr_t toB;
	Sys_StringToNetAdr("127.0.0.1", &toA, false);
	toB = toA;
	toA.port = static_cast<uint16_t>(portA.GetPort());
	toB.port = static_cast<uint16_t>(portB.GetPort());
	axMsgChannel a;
	axMsgChannel b;
	a.Init(toB, 1);
	b.Init(toA, 1);
	a.SetMaxOutgoingRate(0);
	b.SetMaxOutgoingRate(0);
	std::vector<unsigned char> unreliable(UNRELIABLE_SIZE);
	std::vector<unsigned char> reliable(RELIABLE_SIZE);
	Fill(unreliable, 1);
	Fill(reliable, 2);
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	axMsgBuffer<MAX_MESSAGE_SIZE> ack;
	axMsgBuffer<MAX_MESSAGE_SIZE> got;
	int time = 0;
	const int64_t bytesBefore = portA.sentBytes + portB.sentBytes;
	for (auto _ : state) {
		time++;
		for (int i = 0; i < RELIABLE_COUNT; i++) {
			axBitMsg r;
			r.Init(reliable.data(), RELIABLE_SIZE);
			r.SetSize(RELIABLE_SIZE);
			a.SendReliableMessage(r);
		}
		msg.BeginWriting();
		msg.WriteData(unreliable.data(), UNRELIABLE_SIZE);
		// Over 1300 bytes with its reliable part: it goes in fragments.
		a.SendMessage(portA, time, msg);
		while (a.UnsentFragmentsLeft()) {
			a.SendNextFragment(portA, time);
		}
		for (int fragments = 0; fragments < 16 && !ReceiveInto(portB, b, time); fragments++) {
		}
		while (b.GetReliableMessage(got)) {
			channelDelivery.Take(got.GetData(), got.GetSize(), reliable);
		}
		channelDelivery.mixes++;
		// The answer carries the acknowledgement.
		ack.BeginWriting();
		ack.WriteByte(0);
		b.SendMessage(portB, time, ack);
		ReceiveInto(portA, a, time);
	}
	state.counters["bytes per mix"] = benchmark::Counter(
		static_cast<double>(portA.sentBytes + portB.sentBytes - bytesBefore) / static_cast<double>(state.iterations()));
}

// compressed: ENet's range coder on both hosts.
void EnetMix(benchmark::State &state, bool compressed, delivery_t &delivery) {
	enet_initialize();
	ENetAddress address;
	enet_address_set_host(&address, "127.0.0.1");
	address.port = 0;
	ENetHost *server = enet_host_create(&address, 1, 1, 0, 0);
	ENetAddress bound;
	enet_socket_get_address(server->socket, &bound);
	ENetHost *client = enet_host_create(nullptr, 1, 1, 0, 0);
	if (compressed) {
		enet_host_compress_with_range_coder(server);
		enet_host_compress_with_range_coder(client);
	}
	bound.host = address.host;
	ENetPeer *peer = enet_host_connect(client, &bound, 1, 0);
	ENetEvent event;
	bool connected = false;
	for (int i = 0; i < 200 && !connected; i++) {
		enet_host_service(client, &event, 5);
		if (enet_host_service(server, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
			connected = true;
		}
	}
	enet_host_service(client, &event, 5);
	std::vector<unsigned char> unreliable(UNRELIABLE_SIZE);
	std::vector<unsigned char> reliable(RELIABLE_SIZE);
	Fill(unreliable, 1);
	Fill(reliable, 2);
	const uint32_t sentBefore = client->totalSentData + server->totalSentData;
	for (auto _ : state) {
		for (int i = 0; i < RELIABLE_COUNT; i++) {
			enet_peer_send(peer, 0, enet_packet_create(reliable.data(), RELIABLE_SIZE, ENET_PACKET_FLAG_RELIABLE));
		}
		enet_peer_send(peer, 0, enet_packet_create(unreliable.data(), UNRELIABLE_SIZE, ENET_PACKET_FLAG_UNSEQUENCED));
		enet_host_flush(client);
		int received = 0;
		while (received < RELIABLE_COUNT + 1 && enet_host_service(server, &event, 10) >= 0) {
			if (event.type == ENET_EVENT_TYPE_RECEIVE) {
				if (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) {
					delivery.Take(event.packet->data, static_cast<int>(event.packet->dataLength), reliable);
				}
				enet_packet_destroy(event.packet);
				received++;
			}
		}
		// The acknowledgements go back and are taken.
		enet_host_flush(server);
		enet_host_service(client, &event, 0);
		delivery.mixes++;
	}
	state.counters["bytes per mix"] = benchmark::Counter(
		static_cast<double>(client->totalSentData + server->totalSentData - sentBefore) /
		static_cast<double>(state.iterations()));
	enet_host_destroy(client);
	enet_host_destroy(server);
	enet_deinitialize();
}

void BM_EnetMix(benchmark::State &state) {
	EnetMix(state, true, enetCompressedDelivery);
}

void BM_EnetMixUncompressed(benchmark::State &state) {
	EnetMix(state, false, enetDelivery);
}

// Payloads as the network sends them: a client's user commands, a server's
// snapshot header with relayed commands, and a user-info record.
std::vector<std::vector<unsigned char>> Payloads() {
	std::vector<std::vector<unsigned char>> payloads;
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	for (int n = 0; n < 64; n++) {
		msg.BeginWriting();
		msg.WriteLong(n);
		msg.WriteLong(1234);
		msg.WriteLong(n / 3);
		msg.WriteByte(n % 2 ? static_cast<int>(CLIENT_UNRELIABLE_USERCMDS) : static_cast<int>(SERVER_UNRELIABLE_SNAPSHOT));
		msg.WriteShort(16 + n % 5);
		msg.WriteLong(1000 + n);
		msg.WriteByte(6);
		axUsercmd previous = {};
		for (int i = 0; i < 6 * (1 + n % 4); i++) {
			axUsercmd cmd = previous;
			cmd.gameTime += 16;
			cmd.forwardMove = static_cast<int8_t>(i % 3 ? 127 : 0);
			cmd.angles[1] = static_cast<int16_t>(cmd.angles[1] + i * 91);
			axAsyncNetwork::WriteUserCmdDelta(msg, cmd, i ? &previous : nullptr);
			previous = cmd;
		}
		if (n % 8 == 0) {
			axDict info;
			info.Set("ui_name", "player");
			info.Set("ui_skin", "marine");
			info.Set("ui_team", "red");
			msg.WriteDeltaDict(info, nullptr);
		}
		payloads.emplace_back(msg.GetData(), msg.GetData() + msg.GetSize());
	}
	return payloads;
}

// The payloads a coder took and how many came back whole through its
// decoder: the same text from both sides only when every one did.
std::string RoundTrips(const std::vector<std::vector<unsigned char>> &payloads, int whole, const char *coder) {
	size_t bytes = 0;
	for (const auto &payload : payloads) {
		bytes += payload.size();
	}
	const std::string trips = std::to_string(payloads.size()) + " payloads of " + std::to_string(bytes) +
							  " bytes, " + std::to_string(whole) + " back whole";
	return whole == static_cast<int>(payloads.size()) ? trips : std::string(coder) + ": " + trips;
}

void BM_RunLengthPayloads(benchmark::State &state) {
	const auto payloads = Payloads();
	axCompressor *compressor = axCompressor::AllocRunLength_ZeroBased();
	axMsgBuffer<MAX_MESSAGE_SIZE * 2> out;
	const auto code = [compressor, &out](const std::vector<unsigned char> &payload) {
		out.BeginWriting();
		axFile_BitMsg file(out);
		compressor->Init(&file, true, 3);
		compressor->Write(payload.data(), static_cast<int>(payload.size()));
		compressor->FinishCompress();
	};
	size_t in = 0;
	size_t compressed = 0;
	for (auto _ : state) {
		for (const auto &payload : payloads) {
			code(payload);
			in += payload.size();
			compressed += static_cast<size_t>(out.GetSize());
		}
	}
	// What the coder wrote of each payload reads back as the payload.
	int whole = 0;
	std::vector<unsigned char> back(MAX_MESSAGE_SIZE);
	for (const auto &payload : payloads) {
		code(payload);
		out.BeginReading();
		const axBitMsg &coded = out;
		axFile_BitMsg reader(coded);
		compressor->Init(&reader, false, 3);
		const int read = compressor->Read(back.data(), static_cast<int>(payload.size()));
		whole += read == static_cast<int>(payload.size()) && std::equal(payload.begin(), payload.end(), back.begin());
	}
	axBenchRecord("BM_RunLengthPayloads", RoundTrips(payloads, whole, "run-length"));
	delete compressor;
	state.counters["percent of the payload"] = benchmark::Counter(100.0 * static_cast<double>(compressed) / static_cast<double>(in));
}

void BM_ZlibPayloads(benchmark::State &state) {
	const auto payloads = Payloads();
	std::vector<unsigned char> out(MAX_MESSAGE_SIZE * 2);
	size_t in = 0;
	size_t compressed = 0;
	for (auto _ : state) {
		for (const auto &payload : payloads) {
			uLongf length = static_cast<uLongf>(out.size());
			compress2(out.data(), &length, payload.data(), static_cast<uLong>(payload.size()), 1);
			in += payload.size();
			compressed += length;
		}
	}
	int whole = 0;
	std::vector<unsigned char> back(MAX_MESSAGE_SIZE);
	for (const auto &payload : payloads) {
		uLongf length = static_cast<uLongf>(out.size());
		compress2(out.data(), &length, payload.data(), static_cast<uLong>(payload.size()), 1);
		uLongf read = static_cast<uLongf>(back.size());
		whole += uncompress(back.data(), &read, out.data(), length) == Z_OK && read == payload.size() &&
				 std::equal(payload.begin(), payload.end(), back.begin());
	}
	axBenchRecord("BM_ZlibPayloads", RoundTrips(payloads, whole, "zlib"));
	state.counters["percent of the payload"] = benchmark::Counter(100.0 * static_cast<double>(compressed) / static_cast<double>(in));
}

// A run of commands as a client's frames make them.
std::vector<axUsercmd> Commands() {
	std::vector<axUsercmd> cmds(1024);
	for (size_t i = 0; i < cmds.size(); i++) {
		axUsercmd &cmd = cmds[i];
		cmd.gameTime = static_cast<int>(i) * 16;
		cmd.buttons = static_cast<uint8_t>(i / 40 % 2);
		cmd.forwardMove = static_cast<int8_t>(i / 25 % 3 ? 127 : 0);
		cmd.rightMove = static_cast<int8_t>(i / 60 % 2 ? -127 : 0);
		cmd.angles[0] = static_cast<int16_t>(i / 5);
		cmd.angles[1] = static_cast<int16_t>(i * 37 / 4);
		cmd.mouseX = static_cast<int16_t>(i * 3);
	}
	return cmds;
}

// How many of the commands read back equal to those written, from one
// message of them all.
template <bool DELTA> size_t CommandsReadBack(const std::vector<axUsercmd> &cmds, axBitMsg &msg) {
	msg.BeginWriting();
	for (size_t i = 0; i < cmds.size(); i++) {
		axAsyncNetwork::WriteUserCmdDelta(msg, cmds[i], DELTA && i ? &cmds[i - 1] : nullptr);
	}
	msg.BeginReading();
	axUsercmd read[2];
	size_t matched = 0;
	for (size_t i = 0; i < cmds.size(); i++) {
		axAsyncNetwork::ReadUserCmdDelta(msg, read[i & 1], DELTA && i ? &read[(i - 1) & 1] : nullptr);
		matched += std::memcmp(&read[i & 1], &cmds[i], sizeof(axUsercmd)) == 0;
	}
	return matched;
}

template <bool DELTA> void BM_Usercmds(benchmark::State &state) {
	const auto cmds = Commands();
	axMsgBuffer<MAX_MESSAGE_SIZE * 2> msg;
	int64_t bits = 0;
	for (auto _ : state) {
		msg.BeginWriting();
		for (size_t i = 0; i < cmds.size(); i++) {
			axAsyncNetwork::WriteUserCmdDelta(msg, cmds[i], DELTA && i ? &cmds[i - 1] : nullptr);
		}
		bits += msg.GetNumBitsWritten();
		msg.BeginReading();
		axUsercmd read[2];
		for (size_t i = 0; i < cmds.size(); i++) {
			axAsyncNetwork::ReadUserCmdDelta(msg, read[i & 1], DELTA && i ? &read[(i - 1) & 1] : nullptr);
		}
		benchmark::DoNotOptimize(read);
	}
	const size_t matched = CommandsReadBack<DELTA>(cmds, msg);
	axBenchRecord(DELTA ? "BM_Usercmds<true>" : "BM_Usercmds<false>",
		std::to_string(matched) + " of " + std::to_string(cmds.size()) + " commands read back equal" +
			(matched == cmds.size() ? "" : DELTA ? " (delta-coded)" : " (whole)"));
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cmds.size()));
	state.counters["bits per command"] =
		benchmark::Counter(static_cast<double>(bits) / static_cast<double>(state.iterations() * cmds.size()));
}

// 5,000 answers of a LAN scan with names, map names, game types, player
// counts and pings drawn from a fixed seed.
std::unique_ptr<axMemoryFileSystem> browserFiles;
std::unique_ptr<axServerScan> browser;

axServerScan &BrowserOf5000() {
	if (!browser) {
		browserFiles = std::make_unique<axMemoryFileSystem>();
		axLib::common = &TestCommon();
		browser = std::make_unique<axServerScan>();
		browser->SetupLANScan();
		uint32_t seed = 5;
		auto next = [&seed](uint32_t range) {
			seed = seed * 1664525u + 1013904223u;
			return (seed >> 8) % range;
		};
		static const char *const gameTypes[] = {"Deathmatch", "Tourney", "Team DM", "Last Man", "CTF"};
		for (int i = 0; i < 5000; i++) {
			auto server = std::make_unique<networkServer_t>();
			server->address = {NA_IP, {10, static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i), 1},
				27666};
			server->challenge = browser->GetChallenge();
			server->info.Set("si_name", axStr::FormatRotating("^%dServer %u", i % 8, next(100000)));
			server->info.Set("si_mapName", axStr::FormatRotating("map%u", next(40)));
			server->info.Set("si_gameType", gameTypes[next(5)]);
			server->info.Set("si_maxPlayers", "8");
			server->info.Set("si_usePass", next(4) ? "0" : "1");
			server->playerCount = static_cast<int>(next(9));
			browser->InfoResponse(*server);
			// The scan's clock stands still here: the pings are drawn after.
			const_cast<networkServer_t &>((*browser)[browser->Num() - 1]).ping = static_cast<int>(next(400));
		}
	}
	return *browser;
}

int CountShown(const axServerScan &browser, const std::vector<int> &order) {
	int shown = 0;
	for (int index : order) {
		shown += !browser.IsFiltered(browser[index]);
	}
	return shown;
}

// The order each side makes by each field, sorted once more by every field
// after the timed loop (a short run may not reach all six), and what they
// show.
std::vector<int> browserOrders[6];
std::vector<int> stableOrders[6];

std::string OrdersDigest(const axServerScan &browser, const std::vector<int> (&orders)[6]) {
	std::string digest;
	for (int field = 0; field < 6; field++) {
		const serverSort_t by = static_cast<serverSort_t>(field);
		const std::vector<int> &order = orders[field];
		std::vector<bool> seen(static_cast<size_t>(browser.Num()));
		bool sorted = static_cast<int>(order.size()) == browser.Num();
		for (size_t i = 0; sorted && i < order.size(); i++) {
			sorted = order[i] >= 0 && order[i] < browser.Num() && !seen[static_cast<size_t>(order[i])] &&
					 (i == 0 || axServerScan::CompareBy(by, browser[order[i - 1]], browser[order[i]]) <= 0);
			if (sorted) {
				seen[static_cast<size_t>(order[i])] = true;
			}
		}
		digest += std::to_string(CountShown(browser, order)) + (sorted ? " shown, sorted; " : " shown, not sorted; ");
	}
	return digest;
}

void BM_BrowserSortAndFilter(benchmark::State &state) {
	axServerScan &browser = BrowserOf5000();
	int field = 0;
	auto sortBy = [&browser](int by) {
		// A new field each time: every call sorts.
		browser.SetSorting(static_cast<serverSort_t>(by));
		const axList<int> &sorted = browser.SortedIndices();
		return std::vector<int>(&sorted[0], &sorted[0] + sorted.Num());
	};
	for (auto _ : state) {
		const std::vector<int> order = sortBy(field);
		field = (field + 1) % 6;
		benchmark::DoNotOptimize(CountShown(browser, order));
	}
	for (int by = 0; by < 6; by++) {
		browserOrders[by] = sortBy(by);
	}
	axBenchRecord("BM_BrowserSortAndFilter", OrdersDigest(browser, browserOrders));
	state.SetItemsProcessed(state.iterations() * browser.Num());
}

void BM_StableSortAndFilter(benchmark::State &state) {
	axServerScan &browser = BrowserOf5000();
	std::vector<int> order(static_cast<size_t>(browser.Num()));
	for (size_t i = 0; i < order.size(); i++) {
		order[i] = static_cast<int>(i);
	}
	int field = 0;
	auto sortBy = [&browser, &order](int field) {
		// The browser's comparison of the same field, through std::stable_sort.
		const serverSort_t by = static_cast<serverSort_t>(field);
		std::stable_sort(order.begin(), order.end(),
			[&browser, by](int a, int b) { return axServerScan::CompareBy(by, browser[a], browser[b]) < 0; });
	};
	for (auto _ : state) {
		sortBy(field);
		field = (field + 1) % 6;
		benchmark::DoNotOptimize(CountShown(browser, order));
	}
	for (int by = 0; by < 6; by++) {
		sortBy(by);
		stableOrders[by] = order;
	}
	axBenchRecord("BM_StableSortAndFilter", OrdersDigest(browser, stableOrders));
	state.SetItemsProcessed(state.iterations() * browser.Num());
}

BENCHMARK(BM_ChannelMix)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EnetMix)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EnetMixUncompressed)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RunLengthPayloads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibPayloads)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Usercmds, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Usercmds, false)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserSortAndFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortAndFilter)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv,
		{{"BM_ChannelMix", "BM_EnetMix",
			 "a 1200-byte unreliable and three 100-byte reliable messages delivered over 127.0.0.1, compressed, "
			 "every reliable one checked whole",
			 [] { return MixesDelivered(channelDelivery, enetCompressedDelivery, "ENet with its range coder"); }},
			{"BM_ChannelMix", "BM_EnetMixUncompressed",
				"the same mix delivered and checked; unfair, labelled: ours compresses every message, this ENet "
				"does not",
				[] { return MixesDelivered(channelDelivery, enetDelivery, "ENet without compression"); }},
			axRecordedPair("BM_RunLengthPayloads", "BM_ZlibPayloads", "compress the same 64 network payloads; each side's output checked to decode back whole"),
			axRecordedPair("BM_Usercmds<true>", "BM_Usercmds<false>", "write and read back the same 1024 user commands, each checked equal (delta-coded / whole)"),
			axRecordedPair("BM_BrowserSortAndFilter", "BM_StableSortAndFilter", "sort 5,000 servers by each of six fields with one comparison and filter them; each order "
				"checked whole and sorted, the shown counts equal")},
		nullptr, [] {
			// Its texts live in the library's pool, which ends after this.
			browser.reset();
			browserFiles.reset();
		});
}
