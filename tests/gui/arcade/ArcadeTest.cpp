// The arcade tests' GUIs, session and recorded sounds.
#include "tests/gui/arcade/ArcadeTest.h"

#include "gui/arcade/GameBearShootWindow.h"
#include "gui/arcade/GameBustOutWindow.h"
#include "gui/arcade/SSDEntity.h"
#include "framework/services/SoundSystem.h"

namespace {

// Builds the GUI text, session and sound doubles the arcade tests run on. SetUp saves the global
// session and sound system before it swaps in the test's own, and TearDown puts them back. GameGui
// turns each name here into a desktop event that plays "event:<name>", so Raised and Played find
// events and game sounds in one recording.
const char *const arcadeEvents[] = {"GameOver", "DisableFireButton", "EnableFireButton", "levelComplete",
	"extraBall", "playerDamage", "nuke", "startSuperBlaster", "stopSuperBlaster", "rescueAll", "gameComplete"};

} // namespace

void ArcadeTest::SetUp() {
	GuiTest::SetUp();
	cvarSystem->Register(&bearTurretAngle);
	cvarSystem->Register(&bearTurretForce);
	savedSession = session;
	arcadeSession.world = &world;
	session = &arcadeSession;
	savedSoundSystem = soundSystem;
	soundSystem = &sounds;
	ssdRandom.ResetSeed();
	// The channel is static and outlives a test, so it is set back for tests that expect exact
	// channels.
	axGameBustOutWindow::bounceChannel = 1;
}

void ArcadeTest::TearDown() {
	// Dropped before the base tears down; the globals return only afterwards.
	gui = nullptr;
	GuiTest::TearDown();
	soundSystem = savedSoundSystem;
	session = savedSession;
}

std::string ArcadeTest::GameGui(const char *kind, const std::string &body, const char *rect) {
	std::string text = "windowDef Desktop {\n\trect 0, 0, 640, 480\n";
	for (const char *event : arcadeEvents) {
		text += std::string("\tonNamedEvent ") + event + " { localSound \"event:" + event + "\" ; }\n";
	}
	text += std::string("\t") + kind + " Game {\n\t\trect " + rect + "\n" + body + "\n\t}\n}\n";
	return text;
}

const char *ArcadeTest::NextPath() {
	// Each load gets a path of its own. The pointer returned lasts until the next call.
	path = "guis/arcade" + std::to_string(paths++) + ".gui";
	return path.c_str();
}

void ArcadeTest::Frame(int at) {
	// After Frame(0), a plain Frame() redraws at 16.
	time = at < 0 ? time + 16 : at;
	gui->Redraw(time);
}

void ArcadeTest::Frames(int count) {
	for (int i = 0; i < count; i++) {
		Frame();
	}
}

std::vector<std::string> ArcadeTest::Played() const {
	std::vector<std::string> out;
	for (const axRecordingSoundWorld::played_t &p : world.played) {
		out.push_back(p.shader.compare(0, 6, "event:") == 0 ? p.shader : p.shader + "@" + std::to_string(p.channel));
	}
	return out;
}

bool ArcadeTest::Raised(const char *event) const {
	const std::string name = std::string("event:") + event;
	for (const axRecordingSoundWorld::played_t &p : world.played) {
		if (p.shader == name) {
			return true;
		}
	}
	return false;
}

void ArcadeTest::Click(int key, bool down) {
	const sysEvent_t event = Key(key, down);
	gui->HandleEvent(&event, time);
}
