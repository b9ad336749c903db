// axNetworkFrontLocal, the framework's network front over the client and the server.
#ifndef VORN3_NETWORK_NETWORKFRONTLOCAL_H
#define VORN3_NETWORK_NETWORKFRONTLOCAL_H

#include "framework/services/NetworkFront.h"

// Implements the axNetworkFront interface by forwarding to axAsyncNetwork, so code that holds just
// the interface can drive both the client and the server. It adds no fields of its own.
class axNetworkFrontLocal : public axNetworkFront {
public:
	void Init(axNetPort *clientPort, axNetPort *serverPort) override;
	void InitServerPort() override;
	void Shutdown() override;
	void RunFrame() override;
	bool IsActive() const override;
	bool IsClientActive() const override;
	bool IsServerActive() const override;
	int GetLocalClientNum() const override;
	bool IsClientInGame(int clientNum) const override;
	void PacifierUpdate() override;
	void ShutdownClient() override;
	void DisconnectFromServer() override;
	void StopServer() override;
	void SendVersionCheck(bool fromMenu) override;
	void RequestServerList() override;
	void NetScan() override;
	void ApplyFilter() override;
	// field travels as a plain int and is turned into a serverSort_t by the implementation.
	void SetSorting(int field) override;
	void ShowSelected() override;
	void BindServerList(axUserInterface *gui, const char *name) override;
	// Adds to lines without clearing them first.
	void AsyncStats(axList<axStr> &lines) const override;
};

extern axNetworkFrontLocal networkFrontLocal;

#endif
