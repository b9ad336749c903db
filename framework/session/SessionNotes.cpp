// Note taking: a reviewer opens the note screen over the running game, types
// a note, and the note is recorded once per addressee: the view where it was
// taken and its text through the game, a numbered screenshot beside it.
// Everything goes below the save path; the note counter is
// "viewnotes/notenumber.dat" there, little-endian.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/core/SafePath.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/RenderSystem.h"

namespace {

const char *const NOTE_COUNTER_FILE = "viewnotes/notenumber.dat";
// Used when the counter file is absent or too short. The first screenshot number tried is then
// 1001, because the search starts one above the counter.
constexpr int NOTE_COUNTER_DEFAULT = 1000;
// The largest number that fits the five digits of the screenshot name.
constexpr int MAX_NOTE_NUMBER = 99999;

// The reviewing team: whom an extended note may concern.
const char *const NOTE_PEOPLE[] = {"Ada", "Bela", "Cato", "Dara", "Eli", "Fenn", "Gus", "Hana", "Ivo", "Jana",
	"Kai", "Lena", "Milo", "Nia", "Otto", "Pia", "Quin", "Rosa", "Sven", "Tilde", "Uwe", "Vera", "Nobody"};
static_assert(sizeof(NOTE_PEOPLE) / sizeof(NOTE_PEOPLE[0]) == 23, "22 people, then Nobody");

int ReadNoteCounter() {
	axFile *f = fileSystem->OpenFileRead(NOTE_COUNTER_FILE);
	int counter = NOTE_COUNTER_DEFAULT;
	if (f) {
		// A short read may have touched the variable, so the default is set again.
		if (f->ReadInt(counter) != 4) {
			counter = NOTE_COUNTER_DEFAULT;
		}
		fileSystem->CloseFile(f);
	}
	return counter;
}

void WriteNoteCounter(int counter) {
	// If the file cannot be opened the counter keeps its old value; the next note then searches
	// from there and steps past screenshots already present.
	if (axFile *f = fileSystem->OpenFileWrite(NOTE_COUNTER_FILE, "fs_savepath")) {
		f->WriteInt(counter);
		fileSystem->CloseFile(f);
	}
}

// A name the GUI or the declarations give for one folder or file: one path
// component that stays below the game's folders.
bool IsNoteName(const char *name) {
	// The separator tests narrow the path check to a single component: "a/b" is refused although
	// it stays below the folder.
	return IsSafeRelativePath(name) && !std::strchr(name, '/') && !std::strchr(name, '\\');
}

// The first free "<work name><five digits>.tga" counting up from the counter.
axStr NextNoteScreenshot(const axStr &workName, int counter) {
	axStr name;
	for (int n = counter + 1; n <= MAX_NOTE_NUMBER; n++) {
		axStr::Format(name, "%s%05i.tga", workName.Text(), n);
		// Null buffers ask for the length alone, and zero or less counts as free. With counter
		// 1000 and number 01001 taken, the name ends in 01002.tga.
		if (fileSystem->ReadFile(name.Text(), nullptr, nullptr) <= 0) {
			break;
		}
	}
	return name;
}

// The note's text as one quoted argument of a console line: it cannot end
// the quotes nor the line.
axStr QuotedArgument(const char *text) {
	axStr quoted = "\"";
	for (const char *c = text; *c; c++) {
		// Double quotes become single ones and line breaks become spaces, so a note of two lines
		// reaches the command as one.
		quoted += *c == '"' ? '\'' : (*c == '\n' || *c == '\r') ? ' ' : *c;
	}
	quoted += "\"";
	return quoted;
}

} // namespace

// Fills targets with one folder per addressee. severity is set only for an extended note, and its
// being empty is how HandleNoteCommands recognises a plain one. On false the list may be partly
// filled and must not be used.
bool axSessionLocal::NoteTargets(axStrList &targets, axStr &severity) {
	axStr map = spawnData.serverInfo.GetString("si_map");
	map.StripFileExtension();
	axStr folder = "viewnotes/";
	if (!takeNotesGui->State().GetInt("extended")) {
		folder += "maps/";
		folder += map;
		targets.Append(folder);
		return IsSafeRelativePath(folder.Text());
	}
	severity = takeNotesGui->State().GetInt("severity") == 1 ? "WishList_Viewnotes/" : "MustFix_Viewnotes/";
	folder += severity;
	const axDeclEntityDef *mapDef =
		static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, map.Text(), false));
	if (mapDef) {
		const char *devName = mapDef->dict.GetString("devname");
		if (devName[0] && !IsNoteName(devName)) {
			common->Printf("takeNotes: the map's devname \"%s\" is no folder name\n", devName);
			return false;
		}
		folder += devName;
	} else {
		folder += map;
	}
	const int selected = takeNotesGui->State().GetInt("person_numsel");
	// With nobody selected the note still gets one target.
	if (selected == 0) {
		targets.Append(folder + "/Nobody");
	}
	for (int i = 0; i < selected; i++) {
		// The selection gives a row number, and that row's item gives the name: if person_sel_0 is
		// 4, the name is in person_item_4.
		const int person = takeNotesGui->State().GetInt(axStr::FormatRotating("person_sel_%i", i));
		const char *name = takeNotesGui->State().GetString(axStr::FormatRotating("person_item_%i", person), "Nobody");
		if (name[0] && !IsNoteName(name)) {
			common->Printf("takeNotes: \"%s\" is no folder name\n", name);
			return false;
		}
		targets.Append(folder + "/" + name);
	}
	// The devname and the people were checked one by one, but a map name may contain separators,
	// so the joined folder is checked as a whole.
	return IsSafeRelativePath(folder.Text());
}

void axSessionLocal::HandleNoteCommands(const char *menuCommand) {
	// The note screen closes on whatever command it sends, before it is known whether a note
	// follows. The redraw before each screenshot therefore does not show it.
	activeGui = nullptr;
	if (axStr::CompareNoCase(menuCommand, "note") || !mapRunning) {
		return;
	}
	const char *noteFile = takeNotesGui->State().GetString("notefile");
	if (!noteFile[0]) {
		noteFile = cvarSystem->GetCVarString("ui_name");
	}
	if (!IsNoteName(noteFile)) {
		common->Printf("takeNotes: \"%s\" is no file name; the note is not written\n", noteFile);
		return;
	}
	axStrList targets;
	axStr severity;
	if (!NoteTargets(targets, severity)) {
		common->Printf("takeNotes: the note is not written\n");
		return;
	}
	// Read once for all targets. With counter 1000, two addressees may both get 01001, since their
	// screenshots lie in different folders.
	const int counter = ReadNoteCounter();
	// The console setting is saved here and put back at the end. The refusals above return before
	// it changes, so their messages are printed and nothing needs restoring.
	const bool noPrint = cvarSystem->GetCVarBool("con_noPrint");
	cvarSystem->SetCVarBool("con_noPrint", true);
	const axStr note = QuotedArgument(takeNotesGui->State().GetString("note"));
	for (int i = 0; i < targets.Num(); i++) {
		axStr workName = targets[i] + "/" + noteFile;
		// Must come before workName is replaced below: the screenshot belongs in the addressee's
		// folder even when the text goes to the file shared by a severity.
		const axStr shot = NextNoteScreenshot(workName, counter);
		axStr noteNumber = shot;
		noteNumber.StripPath();
		noteNumber.StripFileExtension();
		if (severity.Length() > 0) {
			workName = severity + "viewNotes";
		}
		axStr line;
		axStr::Format(line, "recordViewNotes \"%s\" \"%s\" %s\n", workName.Text(), noteNumber.Text(), note.Text());
		// The command runs at once and the buffer is emptied before the redraw, so the record is
		// made before its screenshot.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line.Text());
		cmdSystem->ExecuteCommandBuffer();
		UpdateScreen();
		renderSystem->TakeScreenshot(renderSystem->GetScreenWidth(), renderSystem->GetScreenHeight(), shot.Text(), 1,
			nullptr);
	}
	WriteNoteCounter(counter + 1);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "closeViewNotes\n");
	cvarSystem->SetCVarBool("con_noPrint", noPrint);
}

void axSessionLocal::TakeViewNotes(const char *noteFile, bool extended) {
	if (!mapRunning) {
		common->Printf("No map loaded!\n");
		return;
	}
	if (extended) {
		takeNotesGui = uiManager->FindGui("guis/takeNotes2.gui", true, false, true);
		axListGUI *people = uiManager->AllocListGUI();
		// "person" is the prefix of the person_ keys that NoteTargets reads, so the two must
		// change together.
		people->Config(takeNotesGui, "person");
		for (const char *name : NOTE_PEOPLE) {
			people->Push(name);
		}
		uiManager->FreeListGUI(people);
	} else {
		takeNotesGui = uiManager->FindGui("guis/takeNotes.gui", true, false, true);
	}
	SetGUI(takeNotesGui, nullptr);
	if (activeGui) {
		// Emptied so that the text of an earlier note is not recorded again.
		activeGui->SetStateString("note", "");
		// An empty name is allowed here; HandleNoteCommands then uses ui_name.
		activeGui->SetStateString("notefile", noteFile);
		// NoteTargets reads this flag back to choose between the map's folder and the folders of
		// the selected people.
		activeGui->SetStateBool("extended", extended);
		activeGui->Activate(true, com_frameTime);
	}
}

void Session_TakeViewNotes_f(const axCmdArgs &args) {
	sessLocal.TakeViewNotes(args.Argv(1), false);
}

void Session_TakeViewNotes2_f(const axCmdArgs &args) {
	sessLocal.TakeViewNotes(args.Argv(1), true);
}
