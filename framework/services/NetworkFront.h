// axNetworkFront, the asynchronous network as the common object, the
// session and the console drive it.
#ifndef VORN3_FRAMEWORK_SERVICES_NETWORKFRONT_H
#define VORN3_FRAMEWORK_SERVICES_NETWORKFRONT_H

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axNetPort;
class axUserInterface;

// The network's one client and one server seen from below them: a program
// made with the network installs its own; without it no network game runs.
class axNetworkFront {
public:
	virtual ~axNetworkFront() = default;

	// The sockets of the client and the server, then the start.
	virtual void Init(axNetPort *clientPort, axNetPort *serverPort) = 0;
	// A dedicated server opens its port at start-up.
	virtual void InitServerPort() = 0;
	virtual void Shutdown() = 0;
	// Once per main-loop frame: the client's frame, then the server's.
	virtual void RunFrame() = 0;
	// Either side active: a network game is running.
	virtual bool IsActive() const = 0;
	virtual bool IsClientActive() const = 0;
	virtual bool IsServerActive() const = 0;
	virtual int GetLocalClientNum() const = 0;
	virtual bool IsClientInGame(int clientNum) const = 0;
	// Keeps both sides answering through a long load.
	virtual void PacifierUpdate() = 0;
	virtual void ShutdownClient() = 0;
	virtual void DisconnectFromServer() = 0;
	virtual void StopServer() = 0;
	virtual void SendVersionCheck(bool fromMenu) = 0;

	// The multiplayer menu's server list.
	virtual void RequestServerList() = 0;
	virtual void NetScan() = 0;
	virtual void ApplyFilter() = 0;
	virtual void SetSorting(int field) = 0;
	virtual void ShowSelected() = 0;
	virtual void BindServerList(axUserInterface *gui, const char *name) = 0;

	// The lines of the asynchronous statistics, top to bottom.
	virtual void AsyncStats(axList<axStr> &lines) const = 0;
};

// No network linked: no game ever runs over it, and the browser has no
// servers to list.
class axNetworkFrontNone : public axNetworkFront {
public:
	void Init(axNetPort *, axNetPort *) override {}
	void InitServerPort() override {}
	void Shutdown() override {}
	void RunFrame() override {}
	bool IsActive() const override { return false; }
	bool IsClientActive() const override { return false; }
	bool IsServerActive() const override { return false; }
	int GetLocalClientNum() const override { return 0; }
	bool IsClientInGame(int) const override { return false; }
	void PacifierUpdate() override {}
	void ShutdownClient() override {}
	void DisconnectFromServer() override {}
	void StopServer() override {}
	void SendVersionCheck(bool) override {}
	void RequestServerList() override {}
	void NetScan() override {}
	void ApplyFilter() override {}
	void SetSorting(int) override {}
	void ShowSelected() override {}
	void BindServerList(axUserInterface *, const char *) override {}
	void AsyncStats(axList<axStr> &) const override {}
};

extern axNetworkFront *networkFront;

#endif
