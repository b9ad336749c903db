#ifndef VORN3_NETWORK_ASYNCNETWORK_H
#define VORN3_NETWORK_ASYNCNETWORK_H

#include "lib/core/Str.h"

constexpr int MAX_ASYNC_CLIENTS = 32;

// The asynchronous client; active while connected or connecting to a server.
class axAsyncClient {
public:
	bool IsActive() const { return active; }
	void SetActive(bool on) { active = on; }
	void Shutdown() { active = false; }
	void DisconnectFromServer() { active = false; }
	// Refreshes the clock and the pending messages during long loads; no
	// connection exists to refresh yet.
	void PacifierUpdate() {}
	// This client's number on its server.
	int GetLocalClientNum() const { return clientNum; }

	// Figures of the connection; they count only once the client is in a
	// game, which this client never is yet: rates and prediction -1, the
	// rest 0.
	int SendRate() const { return -1; }
	int ReceiveRate() const { return -1; }
	float SendCompression() const { return 0.0f; }
	float ReceiveCompression() const { return 0.0f; }
	float PacketLossPercent() const { return 0.0f; }
	int Prediction() const { return -1; }
	int PredictedFrames() const { return 0; }

private:
	bool active = false;
	int clientNum = 0;
};

// The asynchronous server; active once its port is open.
class axAsyncServer {
public:
	bool IsActive() const { return active; }
	// Opens the server's network port on a dedicated text server.
	void InitPort() { active = true; }
	// Drops every client.
	void StopServer() { active = false; }
	// No slot holds a client yet.
	bool IsClientInGame(int) const { return false; }
	// Refreshes the clock and sends pending fragments during long loads;
	// there are no clients to serve yet.
	void PacifierUpdate() {}

	// Figures over the client slots; no slot holds a client yet, so the
	// totals are 0, the per-slot rates -1 and the compressions 0.
	int GetDelay() const { return 0; }
	int TotalSendRate() const { return 0; }
	int TotalReceiveRate() const { return 0; }
	int ClientSendRate(int) const { return -1; }
	int ClientReceiveRate(int) const { return -1; }
	float ClientSendCompression(int) const { return 0.0f; }
	float ClientReceiveCompression(int) const { return 0.0f; }
	void StatsText(axStr &out) const { out = "avrg out: 0 B/s - max 0 B/s ( over 0 ms )"; }

private:
	bool active = false;
};

// The asynchronous networking's entry points and its client and server objects.
class axAsyncNetwork {
public:
	static void Init();
	static void Shutdown();
	// Once per main-loop frame, on the main thread.
	static void RunFrame();
	// Either side active: a network game is running.
	static bool IsActive() { return server.IsActive() || client.IsActive(); }

	static inline axAsyncClient client;
	static inline axAsyncServer server;
};

#endif
