// The arcade tests' fixture: a game window in a GUI the test writes.
#ifndef VORN3_TESTS_GUI_ARCADE_ARCADETEST_H
#define VORN3_TESTS_GUI_ARCADE_ARCADETEST_H

#include <string>
#include <vector>

#include "tests/gui/GuiTest.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingSoundWorld.h"

class axSoundSystem;

// A session whose primary and menu sound worlds are the test's.
class axArcadeSession : public axQuietSession {
public:
	axSoundWorld *PrimarySoundWorld() override { return world; }
	axSoundWorld *MenuSoundWorld() override { return world; }
	axSoundWorld *world = nullptr;
};

// The arcade windows in GUIs the tests write: the game window "Game" over
// the desktop, whose named events play "event:<name>" into the same
// recording world as the games' sounds, so that one list holds both in
// order. Each Frame redraws the GUI at a time the test chooses, one step of
// the game.
class ArcadeTest : public GuiTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// The GUI of a game window of the kind ("gameBustOutDef" ...) with the
	// body and rectangle; the game window, null when the load failed.
	template <class W> W *LoadGame(const char *kind, const std::string &body = "", const char *rect = "0, 0, 640, 480") {
		gui = Load(GameGui(kind, body, rect).c_str(), NextPath());
		return gui ? dynamic_cast<W *>(Win(gui, "Game")) : nullptr;
	}
	static std::string GameGui(const char *kind, const std::string &body, const char *rect);
	const char *NextPath();
	// Redraws at the time (the last time plus 16 ms without one).
	void Frame(int time = -1);
	void Frames(int count);
	// The sounds and events since the last Clear, as "shader@channel" and
	// "event:name".
	std::vector<std::string> Played() const;
	void ClearPlayed() { world.played.clear(); }
	bool Raised(const char *event) const;
	// The GUI's cursor at the point (the games read it on their next step).
	void Cursor(float x, float y) { gui->SetCursor(x, y); }
	// A mouse button event sent to the GUI at the current time.
	void Click(int key = 187, bool down = true);

	axUserInterfaceLocal *gui = nullptr;
	int time = 0;
	axRecordingSoundWorld world;
	axArcadeSession arcadeSession;
	axRecordingSoundSystem sounds{&world};
	axSession *savedSession = nullptr;
	axSoundSystem *savedSoundSystem = nullptr;
	int paths = 0;
	std::string path;
};

#endif
