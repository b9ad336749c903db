// View notes: writing them, visiting them in turn and refusing paths.
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/framework/GameCommands.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/support/RecordingGui.h"

namespace {

// A HUD that keeps the comment it was given and the events it was sent.
class axNoteHud : public axRecordingGui {
public:
	void SetStateString(const char *key, const char *value) override {
		if (std::string(key) == "viewcomments") {
			comments = value;
		}
	}
	void HandleNamedEvent(const char *name) override { events.push_back(name); }
	std::string comments;
	std::vector<std::string> events;
};

class ViewNotesTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		InitGameConsoleCommands();
	}
	void TearDown() override {
		// The parser keeps the notes it browses until they run out.
		for (int i = 0; player && player->hud == &hud && i < 100; i++) {
			hud.events.clear();
			Run("showViewNotes");
			if (hud.events.empty() || hud.events.back() == "hideViewComments") {
				break;
			}
		}
		if (player) {
			player->hud = savedHud;
		}
		ShutdownGameConsoleCommands();
		axPlayerLevelTest::TearDown();
	}
	void Start() {
		StartRoom();
		Frames(2);
		savedHud = player->hud;
		player->hud = &hud;
	}
	std::string Run(const char *line) {
		common->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
		return common->printed;
	}
	std::string NoteFile(const char *name) {
		const auto found = fs.files.find(name);
		return found == fs.files.end() ? "<none>" : found->second.bytes;
	}

	axNoteHud hud;
	axUserInterface *savedHud = nullptr;
};

} // namespace

TEST_F(ViewNotesTest, WithoutAPlayerNothingIsWrittenNorShown) {
	EXPECT_EQ(Run("recordViewNotes viewnotes/maps/test/bob t text"), "");
	EXPECT_EQ(Run("showViewNotes"), "");
	EXPECT_EQ(NoteFile("viewnotes/maps/test/bob.txt"), "<none>");
}

TEST_F(ViewNotesTest, NotesAreWrittenAsViewAndCommentAndVisitedInTurn) {
	Start();
	EXPECT_EQ(Run("showViewNotes bob"), "No view notes for maps/test.map\n");
	// Two arguments after the name are too few; the title and text may be empty.
	Run("recordViewNotes viewnotes/maps/test/bob title");
	EXPECT_EQ(NoteFile("viewnotes/maps/test/bob.txt"), "<none>");
	const char *const places[] = {"setviewpos -300 0 68 0", "setviewpos -200 40 68 90", "setviewpos -250 -40 68 180"};
	for (int i = 0; i < 3; i++) {
		Run(places[i]);
		Frames(1);
		Run(i == 0 ? "recordViewNotes viewnotes/maps/test/bob \"\" \"\"" : "recordViewNotes viewnotes/maps/test/bob title text");
	}
	const std::string notes = NoteFile("viewnotes/maps/test/bob.txt");
	EXPECT_EQ(notes.find("\"view\"\t( -300 0 "), 0u) << notes;
	EXPECT_NE(notes.find(" )\r\n\"comments\"\t\": \"\r\n\r\n\"view\"\t( -200 40 "), std::string::npos) << notes;
	EXPECT_NE(notes.find("\"comments\"\t\"title: text\"\r\n\r\n"), std::string::npos) << notes;
	// The HUD line names the file without its leading folder.
	EXPECT_EQ(hud.comments.rfind("maps/test/bob -- Loc: -250 -40 ", 0), 0u) << hud.comments;
	EXPECT_EQ(hud.comments.substr(hud.comments.size() - 5), "\ntext");

	// Three notes visited in file order, the fourth call hides, the fifth
	// starts again.
	const float xs[] = {-300.0f, -200.0f, -250.0f};
	const float eyeZ = player->GetEyePosition().z;
	for (int pass = 0; pass < 2; pass++) {
		for (float x : xs) {
			hud.events.clear();
			EXPECT_EQ(Run("showViewNotes bob"), "");
			Frames(1);
			EXPECT_NEAR(Origin().x, x, 0.5f);
			// The noted view is the eye's: the player's eye is back at it.
			EXPECT_NEAR(player->GetEyePosition().z, eyeZ, 0.5f);
			EXPECT_EQ(hud.events, std::vector<std::string>{"showViewComments"});
		}
		if (pass == 0) {
			hud.events.clear();
			Run("showViewNotes bob");
			EXPECT_EQ(hud.events, std::vector<std::string>{"hideViewComments"});
		}
	}
	EXPECT_EQ(hud.comments, "title: text");
	Run("closeViewNotes");
	EXPECT_EQ(hud.comments, "");
	EXPECT_EQ(hud.events.back(), "hideViewComments");
}

TEST_F(ViewNotesTest, ANoteFileOutsideTheGameTreeIsRefused) {
	Start();
	EXPECT_EQ(Run("recordViewNotes ../../notes t text"), "recordViewNotes: \"../../notes\" is no note file name\n");
	EXPECT_EQ(Run("recordViewNotes C:/notes t text"), "recordViewNotes: \"C:/notes\" is no note file name\n");
	EXPECT_TRUE(hud.events.empty());
}
