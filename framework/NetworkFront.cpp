// The network front's pointer and its form without a network.
#include "framework/NetworkFront.h"

namespace {

// No network linked: no game ever runs over it.
class axNetworkFrontNone : public axNetworkFront {
public:
	void Init(axNetPort *, axNetPort *, const axNetworkServices &) override {}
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

axNetworkFrontNone networkFrontNone;

}

axNetworkFront *networkFront = &networkFrontNone;
