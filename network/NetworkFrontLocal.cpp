// The framework's network front: the one client and the one server of axAsyncNetwork.
#include "network/NetworkFrontLocal.h"

#include "network/AsyncNetwork.h"

// Passes the framework's network calls on to axAsyncNetwork, or straight to its client, its server
// or the client's server list. The object adds no fields, so what a call returns or changes lives
// on those two sides. Init comes before the other calls, since it hands over the ports and starts
// axAsyncNetwork. Only AsyncStats has logic of its own: it picks one side and turns its figures
// into text.
axNetworkFrontLocal networkFrontLocal;

void axNetworkFrontLocal::Init(axNetPort *clientPort, axNetPort *serverPort) {
	// The ports go in first so that they are already in place when axAsyncNetwork::Init runs.
	axAsyncNetwork::SetPorts(clientPort, serverPort);
	axAsyncNetwork::Init();
}

void axNetworkFrontLocal::InitServerPort() {
	axAsyncNetwork::server.InitPort();
}

void axNetworkFrontLocal::Shutdown() {
	axAsyncNetwork::Shutdown();
}

void axNetworkFrontLocal::RunFrame() {
	axAsyncNetwork::RunFrame();
}

bool axNetworkFrontLocal::IsActive() const {
	return axAsyncNetwork::IsActive();
}

bool axNetworkFrontLocal::IsClientActive() const {
	return axAsyncNetwork::client.IsActive();
}

bool axNetworkFrontLocal::IsServerActive() const {
	return axAsyncNetwork::server.IsActive();
}

int axNetworkFrontLocal::GetLocalClientNum() const {
	return axAsyncNetwork::client.GetLocalClientNum();
}

bool axNetworkFrontLocal::IsClientInGame(int clientNum) const {
	return axAsyncNetwork::server.IsClientInGame(clientNum);
}

// Both sides are called without asking which one is active; AsyncStats, by contrast, picks one.
void axNetworkFrontLocal::PacifierUpdate() {
	axAsyncNetwork::client.PacifierUpdate();
	axAsyncNetwork::server.PacifierUpdate();
}

void axNetworkFrontLocal::ShutdownClient() {
	axAsyncNetwork::client.Shutdown();
}

void axNetworkFrontLocal::DisconnectFromServer() {
	axAsyncNetwork::client.DisconnectFromServer();
}

void axNetworkFrontLocal::StopServer() {
	axAsyncNetwork::server.StopServer();
}

void axNetworkFrontLocal::SendVersionCheck(bool fromMenu) {
	axAsyncNetwork::client.SendVersionCheck(fromMenu);
}

void axNetworkFrontLocal::RequestServerList() {
	axAsyncNetwork::RequestServerList();
}

void axNetworkFrontLocal::NetScan() {
	axAsyncNetwork::client.serverList.NetScan();
}

void axNetworkFrontLocal::ApplyFilter() {
	axAsyncNetwork::client.serverList.ApplyFilter();
}

void axNetworkFrontLocal::SetSorting(int field) {
	// The cast checks nothing, so field must already be the number of a serverSort_t value.
	axAsyncNetwork::client.serverList.SetSorting(static_cast<serverSort_t>(field));
}

void axNetworkFrontLocal::ShowSelected() {
	axAsyncNetwork::client.serverList.ShowSelected();
}

void axNetworkFrontLocal::BindServerList(axUserInterface *gui, const char *name) {
	axAsyncNetwork::client.serverList.BindGUI(gui, name);
}

// Lines are appended and whatever the list already holds stays. The server is asked first, so if
// both sides are active only the server's figures appear; with neither active nothing is added.
void axNetworkFrontLocal::AsyncStats(axList<axStr> &lines) const {
	const axAsyncServer &server = axAsyncNetwork::server;
	const axAsyncClient &client = axAsyncNetwork::client;
	if (server.IsActive()) {
		lines.Append(axStr::FormatRotating("server delay = %d msec", server.GetDelay()));
		// The shift divides by 1024 and drops the rest: 5000 B/s shows as 4 KB/s, and a rate below
		// 1024 B/s as 0.
		lines.Append(axStr::FormatRotating("total outgoing rate = %d KB/s", server.GetOutgoingRate() >> 10));
		lines.Append(axStr::FormatRotating("total incoming rate = %d KB/s", server.GetIncomingRate() >> 10));
		for (int i = 0; i < MAX_ASYNC_CLIENTS; i++) {
			const int outRate = server.GetClientOutgoingRate(i);
			const int inRate = server.GetClientIncomingRate(i);
			// A rate of -1 means the slot has no figure to show. The loop walks every slot, so
			// without this test the list would fill with lines for those slots.
			if (outRate != -1 && inRate != -1) {
				lines.Append(axStr::FormatRotating(
					"client %d: out rate = %d B/s (% -2.1f%%), in rate = %d B/s (% -2.1f%%)", i, outRate,
					server.GetClientOutgoingCompression(i), inRate, server.GetClientIncomingCompression(i)));
			}
		}
		axStr stats;
		server.GetAsyncStatsAvgMsg(stats);
		lines.Append(stats);
	} else if (client.IsActive()) {
		// Here -1 leaves out just the rate line; the packet loss and prediction lines below are
		// added either way.
		const int outRate = client.GetOutgoingRate();
		const int inRate = client.GetIncomingRate();
		if (outRate != -1 && inRate != -1) {
			lines.Append(axStr::FormatRotating("out rate = %d B/s (% -2.1f%%), in rate = %d B/s (% -2.1f%%)", outRate,
				client.GetOutgoingCompression(), inRate, client.GetIncomingCompression()));
		}
		// The cast cuts the fraction off instead of rounding, so a loss of 2.9 shows as 2%.
		lines.Append(axStr::FormatRotating("packet loss = %d%%, client prediction = %d",
			static_cast<int>(client.GetIncomingPacketLoss()), client.GetPrediction()));
		lines.Append(axStr::FormatRotating("predicted frames: %d", client.GetPredictedFrames()));
	}
}
