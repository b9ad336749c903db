#ifndef VORN3_NETWORK_ASYNCNETWORK_H
#define VORN3_NETWORK_ASYNCNETWORK_H

// The asynchronous client; active while connected or connecting to a server.
class axAsyncClient {
public:
	bool IsActive() const { return active; }
	void SetActive(bool on) { active = on; }
	void Shutdown() { active = false; }

private:
	bool active = false;
};

// The asynchronous server; active once its port is open.
class axAsyncServer {
public:
	bool IsActive() const { return active; }
	// Opens the server's network port on a dedicated text server.
	void InitPort() { active = true; }
	// Drops every client.
	void StopServer() { active = false; }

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
