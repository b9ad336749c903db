// axConnectingClient: a network client connecting to a server port in memory that never answers.
#ifndef VORN3_TESTS_SUPPORT_CONNECTINGCLIENT_H
#define VORN3_TESTS_SUPPORT_CONNECTINGCLIENT_H

#include "network/AsyncNetwork.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/QuietSession.h"

// The network client connecting for real to a server port in memory that
// never answers: a network game is under way from its first challenge on,
// until the object goes.
class axConnectingClient {
public:
	axConnectingClient() {
		if (!session) {
			session = &quiet;
		}
		axAsyncNetwork::SetPorts(&port, nullptr);
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
	}
	~axConnectingClient() {
		axAsyncNetwork::client.DisconnectFromServer();
		axAsyncNetwork::SetPorts(nullptr, nullptr);
		if (session == &quiet) {
			session = nullptr;
		}
	}
	axConnectingClient(const axConnectingClient &) = delete;
	axConnectingClient &operator=(const axConnectingClient &) = delete;

	// The network menu is looked for in a game tree of its own.
	axMemoryFileSystem files;
	axMemoryNet net;
	axMemoryPort port{net};
	axQuietSession quiet;
};

#endif
