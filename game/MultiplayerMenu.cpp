// The game's own menus in a network game: the main menu that Escape opens
// over the view and the message-mode menu in which a chat line is typed,
// their variables, the commands their scripts send back, and the three
// toggles of the player's settings.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/MultiplayerGame.h"
#include "game/entities/player/Player.h"
#include "game/framework/ChatCommands.h"
#include "game/framework/GameCVars.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "framework/services/SoundSystem.h"

namespace {

// The map declarations whose keys name a multiplayer game type are listed.
const char *const MAP_GAME_TYPES[] = {"braskDM", "Tourney", "Team DM", "Last Man"};
// The index is the value stored in com_machineSpec, so "high" is 2. The "video" command walks
// exactly four entries, so the order and the length must stay in step with it.
const char *const MACHINE_SPECS[] = {"low", "medium", "high", "ultra"};

const char *Lang(const char *key) {
	return axLib::common->GetLanguageDict()->GetString(key);
}

// CompareNoCase gives 0 for equal texts, hence the negation. Case does not matter: "ready" counts
// as "Ready".
bool SettingIs(const char *name, const char *value) {
	return !axStr::CompareNoCase(cvarSystem->GetCVarString(name), value);
}

// The command runs before this returns. The "video" command depends on that when it reads
// com_machineSpec again after setMachineSpec.
void ExecuteNow(const char *text) {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, text);
}

// A whole decimal number of the text, nothing else in it.
bool ParsePosition(const char *text, int &value) {
	// Nine digits at most keep the sum below within an int: the largest, 999999999, still fits. An
	// empty text is refused, as is a sign or a space further down.
	if (!text[0] || std::strlen(text) > 9) {
		return false;
	}
	// value is written before the text is known to be good, so "12x" fails but leaves 12 behind.
	// Callers must go by the returned bool.
	value = 0;
	for (const char *c = text; *c; c++) {
		if (*c < '0' || *c > '9') {
			return false;
		}
		value = value * 10 + (*c - '0');
	}
	return true;
}

// The menu words whose work ends with the menu closed.
struct closingWord_t {
	const char *word;
	void (*act)(axMultiplayerGame &mp);
};
// Words are matched without regard to case. "close" has no work of its own because
// HandleGuiCommands calls CloseMenu after each of these. The lambdas must capture nothing, or they
// could not become plain function pointers.
const closingWord_t CLOSING_WORDS[] = {
	{"close", [](axMultiplayerGame &) {}},
	{"spectate", [](axMultiplayerGame &mp) { mp.ToggleSpectate(); }},
	{"readytoggle", [](axMultiplayerGame &mp) { mp.ToggleReady(); }},
	{"teamtoggle", [](axMultiplayerGame &mp) { mp.ToggleTeam(); }},
	{"callVote", [](axMultiplayerGame &mp) { mp.MenuCallVote(); }},
	{"voteyes", [](axMultiplayerGame &mp) { mp.CastVote(gameLocal.localClientNum, true); }},
	{"voteno", [](axMultiplayerGame &mp) { mp.CastVote(gameLocal.localClientNum, false); }},
};

const closingWord_t *FindClosingWord(const char *token) {
	for (const closingWord_t &word : CLOSING_WORDS) {
		if (!axStr::CompareNoCase(token, word.word)) {
			return &word;
		}
	}
	return nullptr;
}

} // namespace

// Returns the GUI to show, or null when a menu was just closed or none can be opened. openMenu and
// the ui_chat setting are changed together here, so that one does not outlive the other.
axUserInterface *axMultiplayerGame::ToggleMenu() {
	if (!mainMenuGui) {
		return nullptr;
	}
	// Drops the "game_startmenu" request that OpenMessageMode leaves here, now that it is being
	// served.
	gameLocal.sessionCommand.Empty();
	if (openMenu) {
		openMenu = 0;
		requestedMenu = 0;
		cvarSystem->SetCVarBool("ui_chat", false);
		return nullptr;
	}
	// requestedMenu holds for one opening: OpenMessageMode sets it to 2, and when it is 0 the main
	// menu opens. It is cleared at once so that the next opening gets the main menu again.
	openMenu = requestedMenu > 0 ? requestedMenu : 1;
	requestedMenu = 0;
	cvarSystem->SetCVarBool("ui_chat", true);
	if (openMenu == 2) {
		// Without a message-mode GUI the two settings made above are taken back; otherwise the
		// player would count as chatting with no menu on screen.
		if (!messageModeGui) {
			openMenu = 0;
			cvarSystem->SetCVarBool("ui_chat", false);
			return nullptr;
		}
		messageModeGui->Activate(true, gameLocal.time);
		return messageModeGui;
	}
	FillMainMenu();
	// callvote is 2 while a vote runs, 1 when at least one kind may be called and 0 when all are
	// forbidden.
	if (voteKind != VOTE_NONE) {
		mainMenuGui->SetStateInt("callvote", 2);
	} else {
		const int flags = g_voteFlags.GetInteger();
		bool any = false;
		for (int kind = 0; kind < VOTE_COUNT; kind++) {
			// A set bit forbids its kind: with flags 5, binary 101, kinds 0 and 2 are off and the
			// other six stay on.
			const bool allowed = !(flags & (1 << kind));
			mainMenuGui->SetStateInt(axStr::FormatRotating("vote%d", kind), allowed ? 1 : 0);
			any |= allowed;
		}
		mainMenuGui->SetStateInt("callvote", any ? 1 : 0);
	}
	axStr kickList;
	kickChoiceCount = 0;
	// The text list and kickChoices must grow in step, because the menu answers with a position in
	// the list. Players in slots 0 and 3 give two entries and kickChoices 0 and 3, so position 1
	// means client 3.
	for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
		if (!PlayerAt(i)) {
			continue;
		}
		if (kickChoiceCount) {
			kickList += ";";
		}
		kickList += axStr::FormatRotating("\"%d - %s\"", i, PlayerName(i));
		kickChoices[kickChoiceCount++] = i;
	}
	mainMenuGui->SetStateString("kickChoices", kickList.Text());
	mainMenuGui->SetStateString("chattext", "");
	mainMenuGui->Activate(true, gameLocal.time);
	return mainMenuGui;
}

void axMultiplayerGame::CloseMenu() {
	gameLocal.sessionCommand.Empty();
	// With no menu open gui is null and just the state is reset, so calling this twice does no
	// harm.
	if (axUserInterface *gui = openMenu == 1 ? mainMenuGui : openMenu == 2 ? messageModeGui : nullptr) {
		gui->Activate(false, gameLocal.time);
	}
	openMenu = 0;
	requestedMenu = 0;
	cvarSystem->SetCVarBool("ui_chat", false);
}

// False lets DrawOverlays go on to the spectator texts and the scoreboard. An open menu is redrawn
// here and replaces them.
bool axMultiplayerGame::DrawMenu() {
	axUserInterface *gui = openMenu == 1 ? mainMenuGui : openMenu == 2 ? messageModeGui : nullptr;
	if (!gui) {
		return false;
	}
	const axPlayer *local = PlayerAt(gameLocal.localClientNum);
	if (mainMenuGui) {
		mainMenuGui->SetStateString("spectext", Lang(local && local->spectateRequested ? "#str_04249" : "#str_04250"));
	}
	UpdateChatGui();
	// Filled anew on each frame, so a vote, a team change or the end of warm-up shows while the
	// menu stays open.
	if (openMenu == 1) {
		FillMainMenu();
	}
	gui->Redraw(gameLocal.time);
	return true;
}

void axMultiplayerGame::FillMainMenu() {
	if (!mainMenuGui) {
		return;
	}
	axUserInterface *gui = mainMenuGui;
	const bool warmup = matchState == WARMUP;
	// These variables come in pairs with opposite values, here and for team and vote below, so
	// both halves must be set together.
	gui->SetStateInt("readyon", warmup ? 1 : 0);
	gui->SetStateInt("readyoff", warmup ? 0 : 1);
	// The scoreboard uses #str_04247 for a ready player and #str_04248 for one who is not. Here
	// they are swapped, so the text names the state the toggle leads to.
	gui->SetStateString("ui_ready", Lang(SettingIs("ui_ready", "Ready") ? "#str_04248" : "#str_04247"));
	const bool teams = gameLocal.gameType == GAMETYPE_TEAM_DM;
	gui->SetStateInt("teamon", teams ? 1 : 0);
	gui->SetStateInt("teamoff", teams ? 0 : 1);
	if (teams) {
		const axPlayer *local = PlayerAt(gameLocal.localClientNum);
		gui->SetStateInt("team", local ? local->team : 0);
	}
	const bool voting = voteKind != VOTE_NONE;
	// Voting is offered while a vote runs that this client has not answered; voteoff is the exact
	// opposite.
	gui->SetStateInt("voteon", voting && !localVoted ? 1 : 0);
	gui->SetStateInt("voteoff", !voting || localVoted ? 1 : 0);
	gui->SetStateInt("isLastMan", gameLocal.gameType == GAMETYPE_LAST_MAN ? 1 : 0);
	const axDict &info = gameLocal.serverInfo;
	// Each server setting becomes a GUI variable of the same name, so the menu can show values
	// such as si_map directly. A key equal to one of the names set above would replace that value.
	for (int i = 0; i < info.GetNumKeyVals(); i++) {
		const axKeyValue *kv = info.GetKeyVal(i);
		gui->SetStateString(kv->GetKey().Text(), kv->GetValue().Text());
	}
	gui->StateChanged(gameLocal.time);
	gui->SetStateString("driver_prompt", "0");
}

void axMultiplayerGame::FillSkinChoices() {
	if (!mainMenuGui) {
		return;
	}
	const char *current = cvarSystem->GetCVarString("ui_skin");
	int count = 0;
	int selected = 0;
	axStr skin;
	for (const char *c = cvarSystem->GetCVarString("mod_validSkins");; c++) {
		// The end of the text counts as a separator too, so the last skin is compared before the
		// loop ends: "a;b" gives count 2, and an empty list gives 1.
		if (*c == ';' || !*c) {
			count++;
			// Positions count from 1, so 0 means not found yet, and the first match is kept if a
			// skin is listed twice.
			if (!selected && !skin.CompareNoCase(current)) {
				selected = count;
			}
			skin.Empty();
			if (!*c) {
				break;
			}
		} else {
			skin.Append(*c);
		}
	}
	for (int i = 1; i <= count + 1; i++) {
		mainMenuGui->SetStateInt(axStr::FormatRotating("skin%i", i), 0);
	}
	// A skin that is not in the list marks the first entry, so one choice is marked in any case.
	mainMenuGui->SetStateInt(axStr::FormatRotating("skin%i", selected ? selected : 1), 1);
}

// ScanMaps adds each row under the index of its map declaration, and that index is what GetMapDecl
// needs. A row number would not do, since skipped maps make the two differ.
const axDict *axMultiplayerGame::SelectedMap() const {
	const int map = mapList ? mapList->GetSelection(nullptr, 0) : -1;
	return map >= 0 ? axLib::fileSystem->GetMapDecl(map) : nullptr;
}

void axMultiplayerGame::ShowMapShot() {
	const axDict *decl = SelectedMap();
	char shot[1024] = "";
	// With nothing selected the search is made with an empty path, and the result still replaces
	// the picture of the map selected before.
	axLib::fileSystem->FindMapScreenshot(decl ? decl->GetString("path") : "", shot, sizeof(shot));
	if (mainMenuGui) {
		mainMenuGui->SetStateString("current_levelshot", shot);
	}
}

void axMultiplayerGame::ScanMaps() {
	if (!mapList) {
		return;
	}
	const char *current = gameLocal.serverInfo.GetString("si_map");
	mapList->Clear();
	// No row is selected unless the server's map turns up below; a map vote without a selection is
	// then dropped by MenuCallVote.
	mapList->SetSelection(-1);
	for (int i = 0; i < axLib::fileSystem->GetNumMaps(); i++) {
		const axDict *decl = axLib::fileSystem->GetMapDecl(i);
		if (!decl) {
			continue;
		}
		// One nonzero game type key is enough to list the map.
		bool multiplayer = false;
		for (const char *type : MAP_GAME_TYPES) {
			multiplayer |= decl->GetInt(type) != 0;
		}
		if (!multiplayer) {
			continue;
		}
		const char *name = decl->GetString("name");
		// A map without a name is listed by its path. Either text goes through the language
		// dictionary.
		mapList->Add(i, Lang(name[0] ? name : decl->GetString("path")));
		if (!axStr::CompareNoCase(decl->GetString("path"), current)) {
			// The selection is a row number, not the map index: if map 5 is the third one listed,
			// row 2 is selected.
			mapList->SetSelection(mapList->Num() - 1);
		}
	}
	ShowMapShot();
}

// Opens nothing itself. It prepares the message-mode GUI and leaves a request in requestedMenu and
// sessionCommand, which ToggleMenu takes up when it is called.
void axMultiplayerGame::OpenMessageMode(const axCmdArgs &args) {
	if (!gameLocal.isMultiplayer) {
		gameLocal.Printf("clientMessageMode: only valid in multiplayer\n");
		return;
	}
	// The main menu GUI stands for a local client here; ToggleMenu also refuses to open anything
	// without it.
	if (!mainMenuGui) {
		gameLocal.Printf("no local client\n");
		return;
	}
	if (messageModeGui) {
		// "1" marks a team message. HandleGuiCommands reads the variable back when the line is
		// sent; a missing or zero argument means a message to everyone.
		messageModeGui->SetStateString("messagemode", args.Argc() > 1 && atoi(args.Argv(1)) ? "1" : "0");
		messageModeGui->SetStateString("chattext", "");
	}
	requestedMenu = 2;
	gameLocal.sessionCommand = "game_startmenu";
}

void axMultiplayerGame::MessageMode_f(const axCmdArgs &args) {
	gameLocal.mpGame.OpenMessageMode(args);
}

// Going back to play is not tied to a server setting, but becoming a spectator needs
// si_spectators. The choice goes into ui_spectate, and a refusal leaves that setting as it was and
// adds a chat line.
void axMultiplayerGame::ToggleSpectate() {
	if (SettingIs("ui_spectate", "Spectate")) {
		cvarSystem->SetCVarString("ui_spectate", "Play");
	} else if (gameLocal.serverInfo.GetInt("si_spectators")) {
		cvarSystem->SetCVarString("ui_spectate", "Spectate");
	} else {
		AddChatLine("%s", Lang("#str_06747"));
	}
}

void axMultiplayerGame::ToggleReady() {
	// Any value other than "Ready", an empty one included, turns into "Ready".
	cvarSystem->SetCVarString("ui_ready", SettingIs("ui_ready", "Ready") ? "Not Ready" : "Ready");
}

void axMultiplayerGame::ToggleTeam() {
	// Any value other than "Red" turns into "Red", so the first toggle from an unset team picks
	// that one.
	cvarSystem->SetCVarString("ui_team", SettingIs("ui_team", "Red") ? "Blue" : "Red");
}

void axMultiplayerGame::MenuCallVote() {
	const int kind = mainMenuGui ? mainMenuGui->GetStateInt("voteIndex") : VOTE_NONE;
	axStr argument;
	// A map vote takes its argument from the selected row of the map list, not from str_voteValue,
	// and without a selection no vote is asked for.
	if (kind == VOTE_MAP) {
		const axDict *decl = SelectedMap();
		if (!decl) {
			return;
		}
		argument = decl->GetString("path");
	} else {
		argument = mainMenuGui ? mainMenuGui->GetStateString("str_voteValue") : "";
		if (kind == VOTE_KICK) {
			int position = -1;
			// The value is a position in the kick list as ToggleMenu built it, and must be turned
			// into a client number: with players 0 and 3 listed, "1" becomes "3". A text that is
			// no number or lies past the end asks for no vote.
			if (!ParsePosition(argument.Text(), position) || position >= kickChoiceCount) {
				gameLocal.Printf("callVote: no entry %s in the kick list\n", argument.Text());
				return;
			}
			argument = axStr::FormatRotating("%d", kickChoices[position]);
		}
	}
	RequestVote(kind, argument.Text());
}

// One string may hold several commands, worked through from left to right. "continue" keeps the
// menu up and null means it was closed or the game is being left. A branch that returns drops the
// tokens after it.
const char *axMultiplayerGame::HandleGuiCommands(const char *command) {
	if (!command || !command[0]) {
		gameLocal.Printf("axMultiplayerGame::HandleGuiCommands: empty command\n");
		return "continue";
	}
	// With no menu open this picks the message-mode GUI as well, and either GUI may be missing,
	// hence the tests for null below.
	axUserInterface *current = openMenu == 1 ? mainMenuGui : messageModeGui;
	axCmdArgs args;
	args.TokenizeString(command, false, false);
	int i = 0;
	// The next token as an argument; "" past the end.
	auto next = [&args, &i]() { return i < args.Argc() ? args.Argv(i++) : ""; };
	while (i < args.Argc()) {
		const char *token = args.Argv(i++);
		auto is = [token](const char *name) { return !axStr::CompareNoCase(token, name); };
		if (is(";")) {
			continue;
		}
		if (is("video")) {
			if (i >= args.Argc()) {
				continue;
			}
			const char *level = next();
			// The setting is compared before and after, so execMachineSpec runs for a real change
			// and not when the same level is picked again.
			const int before = cvarSystem->GetCVarInteger("com_machineSpec");
			for (int spec = 0; spec < 4; spec++) {
				if (!axStr::CompareNoCase(level, MACHINE_SPECS[spec])) {
					cvarSystem->SetCVarInteger("com_machineSpec", spec);
				}
			}
			if (!axStr::CompareNoCase(level, "recommended")) {
				ExecuteNow("setMachineSpec\n");
			}
			const int after = cvarSystem->GetCVarInteger("com_machineSpec");
			if (after != before) {
				if (current) {
					current->SetStateInt("com_machineSpec", after);
					current->StateChanged(gameLocal.realClientTime);
				}
				ExecuteNow("execMachineSpec\n");
			}
			if (!axStr::CompareNoCase(level, "restart")) {
				// Queued rather than run at once, so the video restart does not happen in the
				// middle of handling this GUI's command.
				cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "vid_restart\n");
			}
		} else if (is("play")) {
			if (i >= args.Argc()) {
				continue;
			}
			const char *sound = next();
			int channel = 1;
			// A single character is taken as the channel and the sound follows it: "play 2 name"
			// uses channel 2, "play name" uses channel 1. If the sound is missing, next gives an
			// empty text and nothing is played.
			if (std::strlen(sound) == 1) {
				channel = atoi(sound);
				sound = next();
			}
			if (gameLocal.gameSoundWorld && sound[0]) {
				gameLocal.gameSoundWorld->PlayShaderDirectly(sound, channel);
			}
		} else if (is("mpSkin")) {
			// Without a skin name the setting is kept and just the marks in the menu are
			// refreshed.
			if (i < args.Argc()) {
				cvarSystem->SetCVarString("ui_skin", next());
			}
			FillSkinChoices();
		} else if (is("quit")) {
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
			return nullptr;
		} else if (is("disconnect")) {
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
			return nullptr;
		} else if (const closingWord_t *word = FindClosingWord(token)) {
			// The work is done while the menu still counts as open, and CloseMenu follows for all
			// of these words.
			word->act(*this);
			CloseMenu();
			return nullptr;
		} else if (is("chatmessage")) {
			const bool mainMenu = openMenu == 1;
			if (current) {
				const axStr text = current->GetStateString("chattext");
				const bool team = current->GetStateInt("messagemode") != 0;
				if (text.Length()) {
					// The text is the one argument as typed: nothing in it can
					// end the command or start another.
					axCmdArgs say;
					say.AppendArg(team ? "sayTeam" : "say");
					say.AppendArg(text.Text());
					team ? Cmd_SayTeam_f(say) : Cmd_Say_f(say);
				}
				// Emptied after sending so that the next "chatmessage" does not repeat the line.
				current->SetStateString("chattext", "");
			}
			// The main menu stays open for more chat, while the message-mode menu closes after
			// each line, even an empty one.
			if (mainMenu) {
				return "continue";
			}
			CloseMenu();
			return nullptr;
		} else if (is("bind")) {
			// Two more tokens are needed, the binding and then the key. If one is lacking, the
			// rest of the command is skipped instead of being read as new commands.
			if (i + 1 < args.Argc()) {
				const axStr binding = next();
				const axStr key = next();
				ExecuteNow(axStr::FormatRotating("bindunbindtwo \"%s\" \"%s\"", binding.Text(), key.Text()));
				if (mainMenuGui) {
					mainMenuGui->SetKeyBindingNames();
				}
			} else {
				i = args.Argc();
			}
		} else if (is("clearbind")) {
			if (i < args.Argc()) {
				ExecuteNow(axStr::FormatRotating("unbind \"%s\"", next()));
				if (mainMenuGui) {
					mainMenuGui->SetKeyBindingNames();
				}
			}
		} else if (is("MAPScan")) {
			ScanMaps();
			return "continue";
		} else if (is("click_maplist")) {
			ShowMapShot();
			return "continue";
		} else if (!axStr::CompareNoCaseN(token, "sound", 5)) {
			return command;
		} else {
			// Just this token is skipped; whatever follows it is tried as a command in its turn.
			gameLocal.Printf("axMultiplayerGame::HandleGuiCommands: '%s'\tunknown\n", token);
		}
	}
	return "continue";
}
