// View notes: a reviewer's note tied to where it was taken. Each note is
// two lines of a text file below the save path, the view and the comment;
// browsing a map's notes moves the player to each view in turn and shows
// its comment on the HUD.
#include "game/framework/ViewNotes.h"

#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "framework/services/UserInterface.h"
#include "lib/core/SafePath.h"
#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Lexer.h"

namespace {

// Errors as warnings, no string joins, raw backslashes and path names.
constexpr int VIEW_NOTE_LEXER_FLAGS =
	LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;
static_assert(VIEW_NOTE_LEXER_FLAGS == 156, "the note parser's flags");

// The notes of the map being browsed and where browsing stands in them;
// kept until they run out, across map changes.
axLexer &NoteParser() {
	static axLexer parser(VIEW_NOTE_LEXER_FLAGS);
	return parser;
}

void ShowComments(axPlayer *player, const char *text) {
	if (player->hud) {
		player->hud->SetStateString("viewcomments", text);
		player->hud->HandleNamedEvent("showViewComments");
	}
}

void HideComments(axPlayer *player) {
	if (player->hud) {
		player->hud->HandleNamedEvent("hideViewComments");
	}
}

} // namespace

void Cmd_RecordViewNotes_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (args.Argc() <= 3 || !player) {
		return;
	}
	axVec3 origin;
	axMat3 axis;
	player->GetViewPos(origin, axis);
	axStr fileName = args.Argv(1);
	fileName.SetFileExtension(".txt");
	// The name is the caller's: it must stay below the game's folders.
	if (!IsSafeRelativePath(fileName.Text())) {
		gameLocal.Printf("recordViewNotes: \"%s\" is no note file name\n", args.Argv(1));
		return;
	}
	const axStr originText = origin.ToString();
	if (axFile *file = axLib::fileSystem->OpenFileAppend(fileName.Text(), false, "fs_savepath")) {
		file->Printf("\"view\"\t( %s )\t( %s )\n", originText.Text(), axis.ToString());
		file->Printf("\"comments\"\t\"%s: %s\"\n\n", args.Argv(2), args.Argv(3));
		axLib::fileSystem->CloseFile(file);
	}
	axStr hudText = args.Argv(1);
	hudText.StripLeadingText("viewnotes/");
	hudText += " -- Loc: ";
	hudText += originText;
	hudText += "\n";
	hudText += args.Argv(3);
	ShowComments(player, hudText.Text());
}

void Cmd_ShowViewNotes_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	axLexer &parser = NoteParser();
	if (!parser.IsLoaded()) {
		axStr path = "viewnotes/";
		axStr map = gameLocal.GetMapName();
		map.StripFileExtension();
		path += map;
		path += "/";
		path += args.Argc() > 1 ? args.Argv(1) : "comments";
		path.SetFileExtension(".txt");
		if (!IsSafeRelativePath(path.Text()) || !parser.LoadFile(path.Text())) {
			gameLocal.Printf("No view notes for %s\n", gameLocal.GetMapName());
			return;
		}
	}
	axVec3 origin;
	axMat3 axis;
	axToken note;
	if (parser.ExpectTokenString("view") && parser.Parse1DMatrix(3, origin.ToFloatPtr()) &&
		parser.Parse1DMatrix(9, axis.ToFloatPtr()) && parser.ExpectTokenString("comments") &&
		parser.ReadToken(&note)) {
		ShowComments(player, note.Text());
		// The note holds the eye's place: the player stands where his eye sees
		// from it, not with his feet there.
		const axVec3 eyeOffset = player->GetEyePosition() - player->GetPhysics()->GetOrigin();
		player->Teleport(origin - eyeOffset, axis.ToAngles(), nullptr);
		return;
	}
	parser.FreeSource();
	HideComments(player);
}

void Cmd_CloseViewNotes_f(const axCmdArgs &) {
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		if (player->hud) {
			player->hud->SetStateString("viewcomments", "");
		}
		HideComments(player);
	}
}
