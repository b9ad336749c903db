// The browser's list in the multiplayer menu: the filters that hide
// servers, the six sort fields, the rows and the selected server's details.
#include "framework/CVarSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/ServerScan.h"

namespace {
// The filters are archived integers that IsFiltered reads afresh for each server, so a changed
// value shows only once ApplyFilter rebuilds the rows. Zero turns a filter off, except for
// gui_filter_idle, where zero is what hides idle servers.
constexpr int FILTER_FLAGS = CVAR_INTEGER | CVAR_GUI | CVAR_STATIC | CVAR_ARCHIVE;
axCVar gui_filter_password("gui_filter_password", "0", FILTER_FLAGS, "Password filter");
axCVar gui_filter_players("gui_filter_players", "0", FILTER_FLAGS, "Players filter");
axCVar gui_filter_gameType("gui_filter_gameType", "0", FILTER_FLAGS, "Gametype filter");
axCVar gui_filter_idle("gui_filter_idle", "0", FILTER_FLAGS, "Idle servers filter");
axCVar gui_filter_game("gui_filter_game", "0", FILTER_FLAGS, "Game filter");

// The order is part of the filter's meaning: gui_filter_gameType holds the position plus one, so 3
// picks "Team DM". Reordering the names would change what an archived setting selects.
const char *const knownGameTypes[] = {"Deathmatch", "Tourney", "Team DM", "Last Man", "CTF"};
constexpr int NUM_KNOWN_GAME_TYPES = sizeof(knownGameTypes) / sizeof(knownGameTypes[0]);

// The expansion's game folder.
constexpr const char *EXPANSION_GAME = "gorb";
constexpr int LEVELSHOT_PATH_SIZE = 1024;

int Sign(int value) {
	return (value > 0) - (value < 0);
}

// Compares instead of subtracting, so that values far apart cannot overflow and turn the sign
// around.
int Order(int a, int b) {
	return (a > b) - (a < b);
}
}

// Can be called again with another GUI or name: the list object is allocated once and only
// configured anew.
void axServerScan::BindGUI(axUserInterface *boundGui, const char *name) {
	gui = boundGui;
	if (!listGUI) {
		listGUI = uiManager->AllocListGUI();
	}
	// A program without GUIs has no list to show.
	if (listGUI) {
		listGUI->Config(gui, name);
	}
}

// Returns true for a server to hide. The tests run in turn and the first that objects decides; a
// server that does not report the key of the password, players, game type or idle test passes that
// test.
bool axServerScan::IsFiltered(const networkServer_t &server) const {
	const axDict &info = server.info;
	if (const axKeyValue *usePass = info.FindKey("si_usePass")) {
		const bool open = usePass->GetValue()[0] == '0';
		const int filter = gui_filter_password.GetInteger();
		// 1 hides open servers and 2 hides those with a password. Any first character other than
		// '0' counts as a password.
		if ((filter == 1 && open) || (filter == 2 && !open)) {
			return true;
		}
	}
	if (const axKeyValue *maxPlayers = info.FindKey("si_maxPlayers")) {
		const int most = atoi(maxPlayers->GetValue().Text());
		const int filter = gui_filter_players.GetInteger();
		// 1 hides full servers, 2 hides full and empty ones. With 16 places, 16 players are hidden
		// by both, 0 players only by 2, and 4 players by neither.
		if ((filter == 1 && server.playerCount == most) ||
			(filter == 2 && (!server.playerCount || server.playerCount == most))) {
			return true;
		}
	}
	const int gameTypeFilter = gui_filter_gameType.GetInteger();
	if (const axKeyValue *gameType = info.FindKey("si_gameType"); gameType && gameTypeFilter) {
		// A game type outside the known names matches nothing in the loop and so stays visible
		// under every setting.
		for (int i = 0; i < NUM_KNOWN_GAME_TYPES; i++) {
			if (!gameType->GetValue().CompareNoCase(knownGameTypes[i])) {
				if (gameTypeFilter != i + 1) {
					return true;
				}
				break;
			}
		}
	}
	if (const axKeyValue *idle = info.FindKey("si_idleServer"); idle && !gui_filter_idle.GetInteger()) {
		if (!idle->GetValue().Compare("1")) {
			return true;
		}
	}
	const char *game = info.GetString("fs_game");
	// Stands apart from the game filter: without the expansion installed, its servers are hidden
	// whatever gui_filter_game says.
	if (!axLib::fileSystem->HasExpansion() && !axStr::CompareNoCase(game, EXPANSION_GAME)) {
		return true;
	}
	// 1 leaves only servers with an empty fs_game, 2 only those running the expansion.
	switch (gui_filter_game.GetInteger()) {
	case 1:
		return game[0] != '\0';
	case 2:
		return axStr::CompareNoCase(game, EXPANSION_GAME) != 0;
	default:
		return false;
	}
}

// Every column ends in a tab even when empty, so later columns keep their places. A plain server
// with 3 of 16 players and ping 45 gives its name, an empty column, mtr_vorn3Icon, 3/16, 45, the
// game type and the map.
void axServerScan::RowText(const networkServer_t &server, axStr &row) {
	const axDict &info = server.info;
	row = info.GetString("si_name", "Vorn3 1.5.6 Vitreo AmigaOS4 Server");
	row += "\t";
	if (info.GetString("sv_punkbuster")[0] == '1') {
		row += "mtr_PB";
	}
	row += "\t";
	const char *game = info.GetString("fs_game");
	// The base folder counts as well, so a mod built on the expansion gets the expansion's icon
	// and not the mod one.
	if (!axStr::CompareNoCase(game, EXPANSION_GAME) || !axStr::CompareNoCase(info.GetString("fs_game_base"), EXPANSION_GAME)) {
		row += "mtr_vorn3XPIcon";
	} else if (game[0]) {
		row += "mtr_vorn3Mod";
	} else {
		row += "mtr_vorn3Icon";
	}
	row += "\t";
	row += axStr::FormatRotating("%i/%i\t", server.playerCount, info.GetInt("si_maxPlayers"));
	row += server.ping < 0 ? axStr("na\t") : axStr(axStr::FormatRotating("%i\t", server.ping));
	row += info.GetString("si_gameType");
	row += "\t";
	row += info.GetString("si_mapName");
	row += "\t";
}

void axServerScan::AddRow(int index, const networkServer_t &server) {
	if (!listGUI) {
		return;
	}
	axStr row;
	RowText(server, row);
	// The row's id is the server's index in servers, not its place in the list; ShowSelected
	// relies on this to find the record from the selection.
	listGUI->Add(index, row.Text());
}

void axServerScan::ApplyFilter() {
	if (!listGUI || !listGUI->IsConfigured()) {
		return;
	}
	// State changes stay off while the rows are rebuilt. Any return added below must switch them
	// on again first.
	listGUI->SetStateChanges(false);
	listGUI->Clear();
	const int count = sortedIndices.Num();
	for (int i = 0; i < count; i++) {
		// Descending order reads the same ascending array from its end: indices 4, 0, 2 are shown
		// as 2, 0, 4.
		const int index = sortedIndices[sortAscending ? i : count - 1 - i];
		if (!IsFiltered(servers[index])) {
			AddRow(index, servers[index]);
		}
	}
	ShowSelected();
	listGUI->SetStateChanges(true);
}

void axServerScan::SortIndices() {
	// Only the indices move. The servers keep their places, as the row ids and the GUI's selection
	// refer to them by index.
	sortedIndices.Sort([this](const int *a, const int *b) { return Compare(*a, *b); });
}

// Choosing the current field again flips the direction, which needs no new sort because
// ApplyFilter picks the walking direction. A new field starts ascending.
void axServerScan::SetSorting(serverSort_t field) {
	if (field == sortField) {
		sortAscending = !sortAscending;
	} else {
		sortField = field;
		sortAscending = true;
		SortIndices();
	}
	ApplyFilter();
}

int axServerScan::Compare(int a, int b) const {
	return CompareBy(sortField, servers[a], servers[b]);
}

int axServerScan::CompareBy(serverSort_t field, const networkServer_t &first, const networkServer_t &second) {
	auto text = [&](const char *key) {
		return Sign(axStr::CompareNoCase(first.info.GetString(key), second.info.GetString(key)));
	};
	switch (field) {
	case SORT_PING:
		return Order(first.ping, second.ping);
	case SORT_SERVERNAME:
		// Names are compared without their colour codes, so that a coloured name sorts by the
		// letters a player sees.
		return Sign(axStr::CompareNoCaseNoColor(first.info.GetString("si_name"), second.info.GetString("si_name")));
	case SORT_PLAYERS:
		return Order(first.playerCount, second.playerCount);
	case SORT_GAMETYPE:
		return text("si_gameType");
	case SORT_MAP:
		return text("si_mapName");
	case SORT_GAME:
		return text("fs_game");
	}
	return 0;
}

void axServerScan::ShowSelected() {
	if (!gui) {
		return;
	}
	const int selected = listGUI ? listGUI->GetSelection(nullptr, 0) : -1;
	// There may be no list, no selection, or one whose server has since been cleared. All these
	// blank the details, so nothing of a former server stays on screen.
	if (selected < 0 || selected >= servers.Num()) {
		const char *const keys[] = {"server_name", "server_map", "browser_levelshot", "server_gameType", "server_IP",
			"server_passworded"};
		for (const char *key : keys) {
			gui->SetStateString(key, "");
		}
		for (int i = 0; i < 8; i++) {
			gui->SetStateString(axStr::FormatRotating("player%i", i + 1), "");
		}
		return;
	}
	const networkServer_t &server = servers[selected];
	gui->SetStateString("server_name", server.info.GetString("si_name"));
	// All eight slots are written each time: with 3 players, player4 to player8 are emptied, or
	// names from the previous selection would remain.
	for (int i = 0; i < 8; i++) {
		gui->SetStateString(axStr::FormatRotating("player%i", i + 1), i < server.playerCount ? server.playerNames[i] : "");
	}
	gui->SetStateString("server_map", server.info.GetString("si_mapName"));
	char levelshot[LEVELSHOT_PATH_SIZE];
	axLib::fileSystem->FindMapScreenshot(server.info.GetString("si_map"), levelshot, sizeof(levelshot));
	gui->SetStateString("browser_levelshot", levelshot);
	gui->SetStateString("server_gameType", server.info.GetString("si_gameType"));
	gui->SetStateString("server_IP", Sys_NetAdrToString(server.address));
	gui->SetStateString("server_passworded", server.info.GetInt("si_usePass") ? "PASSWORD REQUIRED" : "");
}
