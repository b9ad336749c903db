#ifndef VORN3_NETWORK_ASYNCNETWORK_H
#define VORN3_NETWORK_ASYNCNETWORK_H

// The asynchronous client; active while connected or connecting to a server.
class axAsyncClient {
public:
	bool IsActive() const { return active; }
	void SetActive(bool on) { active = on; }

private:
	bool active = false;
};

// The asynchronous networking's entry points and its client and server objects.
class axAsyncNetwork {
public:
	static inline axAsyncClient client;
};

#endif
