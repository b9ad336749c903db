// axServerScan, the server browser's scans and list, with the servers and
// queries it keeps.
#ifndef VORN3_NETWORK_SERVERSCAN_H
#define VORN3_NETWORK_SERVERSCAN_H

#include <cstdint>

#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "network/NetworkMessages.h"
#include "platform/NetAdr.h"

class axListGUI;
class axUserInterface;

// A player name as the browser keeps it, terminator included.
constexpr int SERVER_PLAYER_NAME_SIZE = 32;

// One server that answered an information query.
struct networkServer_t {
	netadr_t address;
	axDict info;
	int32_t ping;
	// The number given with its master-list entry; 0 on the LAN.
	int32_t entryNumber;
	int32_t playerCount;
	char playerNames[MAX_ASYNC_CLIENTS][SERVER_PLAYER_NAME_SIZE];
	int16_t playerPings[MAX_ASYNC_CLIENTS];
	int32_t playerRates[MAX_ASYNC_CLIENTS];
	// The challenge the server echoed.
	int32_t challenge;
};

// One server of the master's list; time is when its query went out.
struct serverQuery_t {
	netadr_t address;
	int32_t entryNumber;
	int32_t time;
};

enum scanState_t : int32_t {
	SCAN_STOPPED = 0,
	SCAN_WAIT_FOR_PORT = 1,
	LAN_SCAN = 2,
	NET_SCAN = 3,
};

enum serverSort_t : int32_t {
	SORT_PING = 0,
	SORT_SERVERNAME = 1,
	SORT_PLAYERS = 2,
	SORT_GAMETYPE = 3,
	SORT_MAP = 4,
	SORT_GAME = 5,
};

// The server browser: the servers that answer the client's information
// queries, from one broadcast on the local network or one query for each
// server of master server 0's list, with their pings, shown as the rows of
// the multiplayer menu's list through its filters and sort.
class axServerScan {
public:
	static constexpr int MAX_PENDING_QUERIES = 32;
	static constexpr int REPLY_TIMEOUT = 999;
	static constexpr int INCOMING_TIMEOUT = 1500;
	static constexpr int REFRESH_START = 10000;
	static constexpr int PORT_WAIT_TIME = 1000;
	// A master's list and the answers kept stop here: a peer that sends
	// without end grows neither past it.
	static constexpr int MAX_LISTED_SERVERS = 4096;

	axServerScan();
	axServerScan(const axServerScan &) = delete;
	axServerScan &operator=(const axServerScan &) = delete;

	void Clear();
	// As Clear, the answering servers kept.
	void ResetScan();
	void Shutdown();

	void SetupLANScan();
	void NetScan();
	void BeginServerList(bool useTimeout);
	void AddServer(int entryNumber, const char *address);
	// Takes one server's answer in; its index, 0 when refused, 1 for a LAN
	// server already listed.
	int InfoResponse(networkServer_t &server);
	void RunFrame();
	int GetChallenge() const { return challenge; }
	void QueryServer(const netadr_t address);
	bool GetBestPing(networkServer_t &server) const;
	// Whether an information answer from the address belongs to the scan:
	// anyone's on the LAN, only a queried server's on the Internet.
	bool Expects(const netadr_t address) const;
	// Whether a master's list is awaited.
	bool ExpectsList() const;

	// The list in the GUI (ServerScanList.cpp).
	void BindGUI(axUserInterface *gui, const char *name);
	bool IsFiltered(const networkServer_t &server) const;
	void AddRow(int index, const networkServer_t &server);
	void ApplyFilter();
	void SetSorting(serverSort_t field);
	void ShowSelected();
	int Compare(int a, int b) const;
	// The comparison of two records by a field: -1, 0 or 1.
	static int CompareBy(serverSort_t field, const networkServer_t &first, const networkServer_t &second);
	// The row's text of a server, tab-separated columns.
	static void RowText(const networkServer_t &server, axStr &row);

	int Num() const { return servers.Num(); }
	const networkServer_t &operator[](int index) const { return servers[index]; }
	scanState_t GetState() const { return state; }
	int NumPendingReplies() const { return pendingReplies.GetNumKeyVals(); }
	int NumQueries() const { return queries.Num(); }
	// The indices in list order: walked forward when ascending.
	const axList<int> &SortedIndices() const { return sortedIndices; }
	bool SortAscending() const { return sortAscending; }

private:
	void SendNextQuery(int now);
	void SortIndices();
	void ClearRows();

	axList<networkServer_t> servers;
	scanState_t state;
	bool incomingList;
	bool incomingUseTimeout;
	int32_t incomingLastTime;
	int32_t lanPingTime;
	// Outstanding queries: the address text and the query's index.
	axDict pendingReplies;
	axList<serverQuery_t> queries;
	int32_t nextQuery;
	axUserInterface *gui;
	axListGUI *listGUI;
	serverSort_t sortField;
	bool sortAscending;
	axList<int> sortedIndices;
	int32_t challenge;
	int32_t portWaitEnd;
	// A list or answers past MAX_LISTED_SERVERS has been named.
	bool overflowNamed;
};

#endif
