// The browser's scans: a broadcast query on the local network, or one query
// for each server of the master's list with at most MAX_PENDING_QUERIES
// outstanding, the answers' pings and the end of a scan.
#include "network/ServerScan.h"

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "network/AsyncNetwork.h"
#include "network/NetworkText.h"

// Runs a scan as a state machine that RunFrame advances from the millisecond clock. For an
// Internet scan, AddServer fills the query list, NetScan sends the first burst, and RunFrame drops
// late queries and sends the next ones as places fall free. InfoResponse matches each answer to
// its query through pendingReplies, which maps address text to an index into queries, so that list
// may not be reordered while a scan runs. A LAN scan has no query list and simply takes answers
// until its time is up. Each scan raises the challenge, which tells its answers from those of an
// earlier one.
axServerScan::axServerScan()
	: state(SCAN_STOPPED), incomingList(false), incomingUseTimeout(false), incomingLastTime(0), lanPingTime(-1),
	  nextQuery(0), gui(nullptr), listGUI(nullptr), sortField(SORT_PING), sortAscending(true), challenge(0),
	  portWaitEnd(0), overflowNamed(false) {
	servers.SetGranularity(16);
	queries.SetGranularity(16);
	sortedIndices.SetGranularity(16);
}

// The challenge and the sort settings survive, so the next scan still gets a number of its own. As
// sortedIndices is emptied too, the servers kept here no longer appear in the list when
// ApplyFilter rebuilds it.
void axServerScan::ResetScan() {
	state = SCAN_STOPPED;
	incomingList = false;
	incomingUseTimeout = false;
	lanPingTime = -1;
	pendingReplies.Clear();
	queries.Clear();
	nextQuery = 0;
	sortedIndices.Clear();
	overflowNamed = false;
	ClearRows();
}

void axServerScan::Clear() {
	ResetScan();
	servers.Clear();
}

void axServerScan::ClearRows() {
	if (listGUI && listGUI->IsConfigured()) {
		listGUI->Clear();
	}
}

// The list was allocated through uiManager and has to go back there, while gui is only forgotten.
// With both pointers null, a later BindGUI allocates a new list.
void axServerScan::Shutdown() {
	gui = nullptr;
	if (listGUI) {
		listGUI->Shutdown();
		uiManager->FreeListGUI(listGUI);
		listGUI = nullptr;
	}
}

void axServerScan::SetupLANScan() {
	Clear();
	ShowSelected();
	state = LAN_SCAN;
	challenge++;
	lanPingTime = Net_Milliseconds();
	axLib::common->DevPrintf("SetupLANScan with challenge %d\n", challenge);
}

// Leaves queries alone, since the list to scan has been gathered before the call or is still
// coming in. Without a port it only opens one and sets a deadline; RunFrame then calls in again,
// and if the port is still not ready another wait begins.
void axServerScan::NetScan() {
	axAsyncClient &client = axAsyncNetwork::client;
	if (!client.IsPortInitialized()) {
		client.InitPort();
		state = SCAN_WAIT_FOR_PORT;
		portWaitEnd = Net_Milliseconds() + PORT_WAIT_TIME;
		return;
	}
	client.InitPort();
	state = NET_SCAN;
	challenge++;
	servers.Clear();
	sortedIndices.Clear();
	nextQuery = 0;
	pendingReplies.Clear();
	ClearRows();
	ShowSelected();
	axLib::common->DevPrintf("NetScan with challenge %d\n", challenge);
	const int now = Net_Milliseconds();
	// Sends at most the first 32 queries at once. With 100 servers listed, the other 68 follow
	// from RunFrame as answers or timeouts free places.
	while (nextQuery < queries.Num() && nextQuery < MAX_PENDING_QUERIES) {
		SendNextQuery(now);
	}
}

void axServerScan::SendNextQuery(int now) {
	serverQuery_t &query = queries[nextQuery];
	QueryServer(query.address);
	// The send time is the base for both the ping and the timeout, so it is stamped for each query
	// as it leaves rather than when the server was listed.
	query.time = now;
	pendingReplies.SetInt(Sys_NetAdrToString(query.address), nextQuery);
	nextQuery++;
}

void axServerScan::BeginServerList(bool useTimeout) {
	incomingList = true;
	incomingUseTimeout = useTimeout;
	// Despite its name this holds a deadline: called at 20000, it gives the first entry until
	// 30000. Each entry then moves it to 1500 ms after its own arrival.
	incomingLastTime = Net_Milliseconds() + REFRESH_START;
}

void axServerScan::AddServer(int entryNumber, const char *text) {
	incomingList = true;
	incomingLastTime = Net_Milliseconds() + INCOMING_TIMEOUT;
	netadr_t address;
	if (!Sys_StringToNetAdr(text, &address, false)) {
		axLib::common->DevPrintf("axServerScan::AddServer: failed to parse server %s\n", text);
		return;
	}
	// Filled in before the comparison below, so that an entry without a port and one naming
	// PORT_SERVER count as the same server.
	if (!address.port) {
		address.port = PORT_SERVER;
	}
	// Addresses must be unique here, because pendingReplies is keyed by address text and a second
	// query to one address would overwrite the first one's index.
	for (int i = 0; i < queries.Num(); i++) {
		if (Sys_CompareNetAdr(queries[i].address, address)) {
			axLib::common->DevPrintf("axServerScan::AddServer: %s listed twice\n", text);
			return;
		}
	}
	if (queries.Num() >= MAX_LISTED_SERVERS) {
		if (!overflowNamed) {
			axLib::common->Printf("server list longer than %d servers, the rest is dropped\n", MAX_LISTED_SERVERS);
			overflowNamed = true;
		}
		return;
	}
	queries.Append({address, entryNumber, 0});
}

// Fills in the ping, the entry number and si_mapName in the caller's record before storing it. An
// answer is refused when no scan runs, when its challenge is from another scan, or when the list
// is full.
int axServerScan::InfoResponse(networkServer_t &server) {
	if (state == SCAN_STOPPED) {
		return 0;
	}
	const char *addressText = Sys_NetAdrToString(server.address);
	if (server.challenge != challenge) {
		axLib::common->DevPrintf("axServerScan::InfoResponse - ignoring response from %s, wrong challenge %d.",
			addressText, server.challenge);
		return 0;
	}
	const int now = Net_Milliseconds();
	if (state == NET_SCAN) {
		const axKeyValue *pending = pendingReplies.FindKey(addressText);
		if (!pending) {
			axLib::common->DevPrintf("axServerScan::InfoResponse NET_SCAN: reply from unknown %s\n", addressText);
			return 0;
		}
		const int queryIndex = atoi(pending->GetValue().Text());
		// Removing the entry frees a place for the next query and makes a second answer from the
		// same server an unknown one. An answer after the timeout meets the same end, since
		// RunFrame has removed its entry by then.
		pendingReplies.Delete(addressText);
		server.ping = now - queries[queryIndex].time;
		server.entryNumber = queries[queryIndex].entryNumber;
	} else {
		// All LAN servers answer the one broadcast, so their pings count from the moment the scan
		// was set up: set up at 5000 and answered at 5040 gives 40.
		server.ping = now - lanPingTime;
		server.entryNumber = 0;
		for (int i = 0; i < servers.Num(); i++) {
			const netadr_t &known = servers[i].address;
			if (known.type == server.address.type && Sys_CompareNetAdrBase(known, server.address) &&
				known.port == server.address.port) {
				axLib::common->DevPrintf("axServerScan::InfoResponse LAN_SCAN: duplicate server %s\n", addressText);
				return 1;
			}
		}
	}
	if (servers.Num() >= MAX_LISTED_SERVERS) {
		if (!overflowNamed) {
			axLib::common->Printf("more than %d servers answered, the rest is dropped\n", MAX_LISTED_SERVERS);
			overflowNamed = true;
		}
		return 0;
	}

	// The map's display name is settled before the record is stored, because rows, sorting and the
	// details all read si_mapName. A map without a definition or a name shows its raw si_map.
	const axStr map = server.info.GetString("si_map");
	// A program without declarations (a test's) knows no map definitions.
	const bool mapDefs = declManager && DECL_MAPDEF < declManager->GetNumDeclTypes();
	const axDecl *decl = mapDefs ? declManager->FindType(DECL_MAPDEF, map.Text(), false) : nullptr;
	const axDeclEntityDef *mapDef = static_cast<const axDeclEntityDef *>(decl);
	if (mapDef) {
		const axKeyValue *name = mapDef->dict.FindKey("name");
		server.info.Set("si_mapName",
			name ? axLib::common->GetLanguageDict()->GetString(name->GetValue().Text()) : map.Text());
	} else {
		server.info.Set("si_mapName", map.Text());
	}

	const int index = servers.Append(server);
	// New servers go in by order of arrival; the sorted order comes only when SortIndices runs, at
	// the end of an Internet scan or on a change of sort field.
	sortedIndices.Append(index);
	if (listGUI && listGUI->IsConfigured() && !IsFiltered(server)) {
		AddRow(index, server);
		// If the list's selection already stands on this index, the details shown belong to an
		// earlier state and are refreshed.
		if (listGUI->GetSelection(nullptr, 0) == index) {
			ShowSelected();
		}
	}
	return index;
}

void axServerScan::RunFrame() {
	const int now = Net_Milliseconds();
	switch (state) {
	case SCAN_STOPPED:
		return;
	case SCAN_WAIT_FOR_PORT:
		if (now - portWaitEnd >= 0) {
			state = SCAN_STOPPED;
			NetScan();
		}
		return;
	case LAN_SCAN:
		if (now - lanPingTime > REPLY_TIMEOUT) {
			axLib::common->Printf("Scanned for servers on the LAN\n");
			state = SCAN_STOPPED;
		}
		return;
	case NET_SCAN:
		break;
	}
	// Walks backwards so that a deletion does not shift entries still to be visited.
	for (int i = pendingReplies.GetNumKeyVals() - 1; i >= 0; i--) {
		const axKeyValue *pending = pendingReplies.GetKeyVal(i);
		const int queryIndex = atoi(pending->GetValue().Text());
		if (now - queries[queryIndex].time > REPLY_TIMEOUT) {
			axLib::common->DevPrintf("timeout %s\n", pending->GetKey().Text());
			// The key is copied first, because Delete removes the pair that the reference points
			// into.
			const axStr key = pending->GetKey();
			pendingReplies.Delete(key.Text());
		}
	}
	while (nextQuery < queries.Num() && pendingReplies.GetNumKeyVals() < MAX_PENDING_QUERIES) {
		SendNextQuery(now);
	}
	// The scan may end only when no more entries are expected and no reply is outstanding. With
	// the timeout in use, a list whose last entry came at 8000 counts as complete after 9500;
	// without it, the scan stays open while incomingList is set.
	if (incomingList && (!incomingUseTimeout || now - incomingLastTime <= 0)) {
		return;
	}
	if (pendingReplies.GetNumKeyVals()) {
		return;
	}
	incomingList = false;
	SortIndices();
	ApplyFilter();
	axLib::common->Printf("Scanned %d servers.\n", nextQuery);
	state = SCAN_STOPPED;
}

void axServerScan::QueryServer(const netadr_t address) {
	axAsyncNetwork::client.RequestServerInfo(address);
}

// On a tie the server that answered first wins, since only a strictly lower ping replaces the
// best. With no servers the caller's record is left untouched.
bool axServerScan::GetBestPing(networkServer_t &server) const {
	if (!servers.Num()) {
		return false;
	}
	int best = 0;
	for (int i = 1; i < servers.Num(); i++) {
		if (servers[i].ping < servers[best].ping) {
			best = i;
		}
	}
	server = servers[best];
	return true;
}

bool axServerScan::Expects(const netadr_t address) const {
	return state == LAN_SCAN || (state == NET_SCAN && pendingReplies.FindKey(Sys_NetAdrToString(address)));
}

// The wait for the port counts too, since entries that arrive then are kept in queries for the
// NetScan that follows.
bool axServerScan::ExpectsList() const {
	return incomingList && (state == NET_SCAN || state == SCAN_WAIT_FOR_PORT);
}
