// The browser's Internet scan over sockets of 127.0.0.1 against
// tests/support/master_stand_in.py, a process of its own, with servers
// written by hand.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/network/NetworkTest.h"
#include "tests/support/UdpPort.h"

extern char **environ;

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axNetworkEnvironment);

// The stand-in started with its list; its first line is its port.
class axMasterStandIn {
public:
	explicit axMasterStandIn(const std::string &servers) {
		int out[2];
		if (pipe(out) != 0) {
			return;
		}
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, out[1], 1);
		posix_spawn_file_actions_addclose(&actions, out[0]);
		const std::string script = std::string(VORN3_SOURCE_DIR) + "/tests/support/master_stand_in.py";
		std::vector<std::string> args = {"python3", script, "--servers", servers};
		std::vector<char *> argv;
		for (std::string &arg : args) {
			argv.push_back(arg.data());
		}
		argv.push_back(nullptr);
		if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) != 0) {
			pid = -1;
		}
		posix_spawn_file_actions_destroy(&actions);
		close(out[1]);
		output = fdopen(out[0], "r");
		char line[64];
		if (output && fgets(line, sizeof(line), output)) {
			port = atoi(line);
		}
	}
	~axMasterStandIn() {
		if (pid > 0) {
			kill(pid, SIGTERM);
			waitpid(pid, nullptr, 0);
		}
		if (output) {
			fclose(output);
		}
	}
	// The next line it printed.
	std::string Line() {
		char line[256];
		return output && fgets(line, sizeof(line), output) ? line : "";
	}
	pid_t pid = -1;
	int port = 0;

private:
	FILE *output = nullptr;
};

class axMasterScanTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		axAsyncNetwork::SetPorts(&udp, &serverPort);
		udp.afterWait = [](int msec) { TestSys().milliseconds += static_cast<uint32_t>(msec > 1 ? msec : 1); };
		axAsyncNetwork::client.ClearServerList();
	}
	void TearDown() override {
		cvarSystem->SetCVarString("net_master0", "");
		axAsyncNetwork::client.ClearServerList();
		axAsyncNetwork::client.ClosePort();
		axNetworkTest::TearDown();
	}
	// Its clock passes only the waits for datagrams, so a busy machine
	// changes no time-out: each answer is at the client before its next frame.
	axUdpPort udp;
};

// 40 listed servers, five of them twice: at most 32 queries outstanding,
// each server queried once, the silent ones timed out after REPLY_TIMEOUT,
// and the answers listed with their pings.
TEST_F(axMasterScanTest, FortyListedServersKeepAtMost32QueriesOutstanding) {
	std::vector<std::unique_ptr<axUdpPort>> servers;
	std::string list;
	for (int i = 0; i < 40; i++) {
		servers.push_back(std::make_unique<axUdpPort>());
		ASSERT_TRUE(servers.back()->InitForPort(-1));
		list += "127.0.0.1:" + std::to_string(servers.back()->GetPort()) + ",";
	}
	for (int i = 0; i < 5; i++) {
		list += "127.0.0.1:" + std::to_string(servers[i * 7]->GetPort()) + ",";
	}
	axMasterStandIn master(list);
	ASSERT_GT(master.port, 0) << "the stand-in did not start";
	cvarSystem->SetCVarString("net_master0", ("127.0.0.1:" + std::to_string(master.port)).c_str());

	axAsyncNetwork::RequestServerList();
	// The stand-in prints once its list is sent.
	EXPECT_NE(master.Line().find("getServers 127.0.0.1:"), std::string::npos);
	std::vector<int> queries(40, 0);
	int maxPending = 0;
	int answered = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	axServerScan &browser = axAsyncNetwork::client.serverList;
	while (browser.GetState() != SCAN_STOPPED && std::chrono::steady_clock::now() < deadline) {
		axAsyncNetwork::client.RunFrame();
		maxPending = std::max(maxPending, browser.NumPendingReplies());
		for (int i = 0; i < 40; i++) {
			netadr_t from;
			int size;
			unsigned char buffer[MAX_MESSAGE_SIZE];
			while (servers[i]->GetPacket(from, buffer, size, sizeof(buffer))) {
				axReceivedMsg query(buffer, size);
				char text[16];
				if (query.ReadShort() != CONNECTIONLESS_MARKER || (query.ReadString(text, sizeof(text)), std::string(text) != "getInfo")) {
					continue;
				}
				queries[i]++;
				// Every third server is silent.
				if (i % 3 == 0) {
					continue;
				}
				axMsgBuffer<512> reply;
				reply.WriteShort(CONNECTIONLESS_MARKER);
				reply.WriteString("infoResponse");
				reply.WriteLong(query.ReadLong());
				reply.WriteLong(NETWORK_PROTOCOL_VERSION);
				axDict info;
				info.Set("si_name", ("server " + std::to_string(i)).c_str());
				reply.WriteDeltaDict(info, nullptr);
				reply.WriteByte(MAX_ASYNC_CLIENTS);
				servers[i]->SendPacket(from, reply.GetData(), reply.GetSize());
				answered++;
			}
		}
	}
	ASSERT_EQ(browser.GetState(), SCAN_STOPPED) << common->printed;
	EXPECT_EQ(browser.NumQueries(), 40);
	EXPECT_EQ(queries, std::vector<int>(40, 1));
	EXPECT_LE(maxPending, axServerScan::MAX_PENDING_QUERIES);
	EXPECT_GT(maxPending, 0);
	EXPECT_EQ(answered, 26);
	EXPECT_EQ(browser.Num(), 26);
	EXPECT_NE(common->printed.find("Scanned 40 servers.\n"), std::string::npos);
	for (int i = 0; i < browser.Num(); i++) {
		EXPECT_LE(browser[i].ping, axServerScan::REPLY_TIMEOUT);
		EXPECT_NE(std::string(browser[i].info.GetString("si_name")).find("server "), std::string::npos);
	}
}

}
