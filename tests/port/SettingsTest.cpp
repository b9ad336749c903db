// The wrapper library's settings file: the defaults written, lines read and values applied.
#include "tests/port/PortTest.h"

#include "port/vitreo/NativeWindow.h"
#include "port/vitreo/Settings.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;

namespace {

// The file a missing one is replaced with, as its rows stand.
const char defaultSettingsFile[] =
	"# VITREO library GUI OPTIONS (Vorn3 project) 2025\n"
	"\n"
	"# Select Bpp\n"
	"bpp 1\n"
	"# enable Fullscreen\n"
	"fullscreen 0\n"
	"# enable joystick support\n"
	"joystick 0\n"
	"# activated listmode screen requester\n"
	"lister 0\n"
	"# disable interleave\n"
	"vsync 0\n"
	"# Sound inputrate\n"
	"inputrate 1\n"
	"# Sound buffer\n"
	"buffer 0\n"
	"# show fps\n"
	"fps 0\n"
	"# player1 joypad\n"
	"player1joy 0\n"
	"# player2 joypad\n"
	"player2joy 0\n"
	"# no stereo\n"
	"nostereo 0\n"
	"# PNG image minifying\n"
	"pngminifying 5\n"
	"# PNG image magnification\n"
	"pngmagnification 1\n"
	"# JPEG image minifying\n"
	"jpegminifying 5\n"
	"# JPEG image magnification\n"
	"jpegmagnification 1\n"
	"# BMP image minifying\n"
	"bmpminifying 5\n"
	"# BMP image magnification\n"
	"bmpmagnification 1\n"
	"# TGA image minifying\n"
	"tgaminifying 5\n"
	"# TGA image magnification\n"
	"tgamagnification 1\n"
	"# Enable PNG image buffer\n"
	"pngbuffer 1\n"
	"# Enable JPEG image buffer\n"
	"jpegbuffer 1\n"
	"# Enable BMP image buffer\n"
	"bmpbuffer 1\n"
	"# Enable TGA image buffer\n"
	"tgabuffer 1\n"
	"# Enable PNG image debug\n"
	"pngdebug 0\n"
	"# Enable JPEG image debug\n"
	"jpegdebug 0\n"
	"# Enable BMP image debug\n"
	"bmpdebug 0\n"
	"# Enable TGA image debug\n"
	"tgadebug 0\n"
	"# Enable EGL library debug\n"
	"egldebug 0\n"
	"# Enable GLU library debug\n"
	"gludebug 0\n"
	"# Enable KEYS events debug\n"
	"keysdebug 0\n"
	"# Enable BenchMark mode on EGL GLUes\n"
	"benchmark 0\n"
	"# AHI inputrate option\n"
	"sound 1\n"
	"# AHI soundbuffer option\n"
	"soundbuffer 0\n"
	"# AHI patch ENVY24HT option\n"
	"envyht 0\n"
	"# AHI nostereo option\n"
	"nostereo 0\n"
	"# AUDIO AHI debug option\n"
	"audiodebug 0\n"
	"# AHI request option\n"
	"ahirequest 0\n"
	"# j1buttonx\n"
	"j1buttonx 2\n"
	"# j1buttona\n"
	"j1buttona 0\n"
	"# j1buttonb\n"
	"j1buttonb 1\n"
	"# j1buttony\n"
	"j1buttony 3\n"
	"# j1buttonl\n"
	"j1buttonl 5\n"
	"# j1buttonr\n"
	"j1buttonr 6\n"
	"# j1buttonstart\n"
	"j1buttonstart 4\n"
	"# j2buttonx\n"
	"j2buttonx 2\n"
	"# j2buttona\n"
	"j2buttona 0\n"
	"# j2buttonb\n"
	"j2buttonb 1\n"
	"# j2buttony\n"
	"j2buttony 3\n"
	"# j2buttonl\n"
	"j2buttonl 5\n"
	"# j2buttonr\n"
	"j2buttonr 6\n"
	"# j2buttonstart\n"
	"j2buttonstart 4\n"
	"# LIBGL_ALPHAHACK\n"
	"LIBGL_ALPHAHACK 0\n"
	"# LIBGL_COPY\n"
	"LIBGL_COPY 1\n"
	"# LIBGL_ES\n"
	"LIBGL_ES 1\n"
	"# LIBGL_FB\n"
	"LIBGL_FB 1\n"
	"# LIBGL_FBOMAKECURRENT\n"
	"LIBGL_FBOMAKECURRENT 1\n"
	"# LIBGL_FORCENPOT\n"
	"LIBGL_FORCENPOT 1\n"
	"# LIBGL_FPS\n"
	"LIBGL_FPS 0\n"
	"# LIBGL_GL\n"
	"LIBGL_GL 0\n"
	"# LIBGL_LOGSHADERERROR\n"
	"LIBGL_LOGSHADERERROR 0\n"
	"# LIBGL_MIPMAP\n"
	"LIBGL_MIPMAP 1\n"
	"# LIBGL_NODOWNSAMPLING\n"
	"LIBGL_NODOWNSAMPLING 1\n"
	"# LIBGL_NOLUMALPHA\n"
	"LIBGL_NOLUMALPHA 1\n"
	"# LIBGL_NOVAOCACHE\n"
	"LIBGL_NOVAOCACHE 1\n"
	"# LIBGL_RECYCLEFBO\n"
	"LIBGL_RECYCLEFBO 0\n"
	"# LIBGL_SILENTSTUB\n"
	"LIBGL_SILENTSTUB 1\n"
	"# LIBGL_STACKTRACE\n"
	"LIBGL_STACKTRACE 1\n"
	"# LIBGL_TEXCOPY\n"
	"LIBGL_TEXCOPY 0\n"
	"# LIBGL_FBOFORCETEX\n"
	"LIBGL_FBOFORCETEX 1\n"
	"# LIBGL_VABGRA\n"
	"LIBGL_VABGRA 1\n"
	"# LIBGL_VSYNC\n"
	"LIBGL_VSYNC 0\n"
	"# LIBGL_BLENDCOLOR\n"
	"LIBGL_BLENDCOLOR 1\n"
	"# LIBGL_BLENDHACK\n"
	"LIBGL_BLENDHACK 0\n"
	"# LIBGL_NOBANNER\n"
	"LIBGL_NOBANNER 1\n"
	"# LIBGL_NOHIGHP\n"
	"LIBGL_NOHIGHP 0\n"
	"# LIBGL_NOPSA\n"
	"LIBGL_NOPSA 1\n"
	"# LIBGL_USEVBO\n"
	"LIBGL_USEVBO 0\n"
	"\n";

// The settings live in the test's own preferences directory, under the Vitreo folder that SetUp
// names but does not create.
class SettingsTest : public axPortTest {
protected:
	std::string SettingsPath() const { return prefsDirectory + "/Vitreo/vitreo.cfg"; }
	void WriteSettings(const std::string &text) {
		// The first load finds no file and writes the default one, which also creates the Vitreo
		// folder. Without it WriteFile would have no folder to write into. The load changes
		// libSettings too, so callers load again to read the new text.
		Captured([&] { loadConfigFile(); });
		WriteFile(SettingsPath(), text);
	}
};

TEST_F(SettingsTest, AMissingFileIsWrittenWithTheDefaultsByteForByte) {
	// A value that differs from the default shows that the load puts defaults into memory as well
	// as into the file.
	libSettings.bpp = 2;
	loadConfigFile();
	EXPECT_EQ(ReadFile(SettingsPath()), defaultSettingsFile);
	EXPECT_EQ(libSettings.bpp, 1);
	EXPECT_EQ(libSettings.LIBGL_COPY, 1);
	EXPECT_EQ(libSettings.j2buttonl, 5);
}

// A fresh account has neither the settings folder nor the folders above it.
TEST_F(SettingsTest, AMissingFileIsWrittenBelowFoldersThatDoNotExistYet) {
	// The nested path lies inside prefsDirectory, so TearDown removes it with the rest.
	const std::string nested = prefsDirectory + "/fresh/account/Vitreo";
	aos::record::SetPrefsDirectory(nested);
	loadConfigFile();
	EXPECT_EQ(ReadFile(nested + "/vitreo.cfg"), defaultSettingsFile);
	aos::record::SetPrefsDirectory(prefsDirectory + "/Vitreo");
}

TEST_F(SettingsTest, TheWriterWritesTheRecordsValues) {
	loadConfigFile();
	// One field stands behind two rows: inputrate is written under both the inputrate and the
	// sound key, so 22050 has to appear twice.
	libSettings.inputrate = 22050;
	libSettings.LIBGL_USEVBO = 1;
	writeConfigFile();
	const std::string text = ReadFile(SettingsPath());
	EXPECT_NE(text.find("# Sound inputrate\ninputrate 22050\n"), std::string::npos);
	EXPECT_NE(text.find("# AHI inputrate option\nsound 22050\n"), std::string::npos);
	// The last row is followed by the blank line that closes the file.
	EXPECT_NE(text.find("LIBGL_USEVBO 1\n\n"), std::string::npos);
}

TEST_F(SettingsTest, LinesOfTheFileAsTheReaderTakesThem) {
	const struct {
		const char *text;
		// A pointer to member lets each row name the field it checks, so one loop serves them all.
		int32_t LibSettings::*field;
		int32_t value;
	} cases[] = {
		{"inputrate 1\nsound 44100\n", &LibSettings::inputrate, 44100},
		{"sound 22050\ninputrate 11025\n", &LibSettings::inputrate, 11025},
		{"buffer 3\nsoundbuffer 7\n", &LibSettings::buffer, 7},
		{"nostereo 1\n", &LibSettings::nostereo, 1},
		// Not a comment: a key that matches none.
		{"#bpp 2\n", &LibSettings::bpp, 1},
		{"# bpp 2\n", &LibSettings::bpp, 1},
		// A key line without a number takes the last number read.
		{"vsync 2\nbpp\n", &LibSettings::bpp, 2},
		// A line without a word repeats the last assignment.
		{"fps 1\nbpp 0\n\n", &LibSettings::bpp, 0},
		{"   \nfps 3\n", &LibSettings::fps, 3},
		{"BPP 2\n", &LibSettings::bpp, 1},
		{"bpp -4\n", &LibSettings::bpp, -4},
		{"LIBGL_NOPSA 0\n", &LibSettings::LIBGL_NOPSA, 0},
		{"j2buttonstart 9\n", &LibSettings::j2buttonstart, 9},
		{"unknownkey 5\nfps 1\n", &LibSettings::fps, 1},
	};
	// Keys that share a field follow the order of the lines: sound 22050 and then inputrate 11025
	// leaves 11025. Nothing resets libSettings between rows, so a row expecting a default also
	// shows that loading starts from the defaults: an earlier row sets bpp to 0, yet the BPP row,
	// whose capitals match no key, expects 1 again.
	for (const auto &c : cases) {
		WriteSettings(c.text);
		loadConfigFile();
		EXPECT_EQ(libSettings.*c.field, c.value) << c.text;
	}
}

TEST_F(SettingsTest, AKeyLongerThan127CharactersMatchesNone) {
	// The first line is one word of 130 characters. A reader that cut it after 127 and went on
	// from there would meet "bpp 2" and set bpp to 2, so the expected 1 shows that the rest of the
	// word is not taken for a key. The 300 letters before " 5" check that the line after an
	// overlong key is still read: fps becomes 1.
	WriteSettings(std::string(127, 'a') + "bpp 2\n" + std::string(300, 'b') + " 5\nfps 1\n");
	loadConfigFile();
	EXPECT_EQ(libSettings.bpp, 1);
	EXPECT_EQ(libSettings.fps, 1);
}

TEST_F(SettingsTest, AFileOfDefaultsReadsBackToTheDefaults) {
	WriteSettings(defaultSettingsFile);
	loadConfigFile();
	// The library's own table is the measure here, so a row added to it is checked without a
	// change to this test. A field that two rows share passes only if both carry the same default,
	// as inputrate and sound do with 1.
	for (const settingRow_t &row : settingRows) {
		EXPECT_EQ(libSettings.*row.field, row.defaultValue) << row.key;
	}
}

// The values window creation applies, and those it keeps for others.
TEST_F(SettingsTest, WindowCreationAppliesTheDisplayValues) {
	const struct {
		const char *text;
		// Stands for a full screen choice already made by a call. With it set, fullscreen 1 in the
		// file leaves FullScreenActivated at 0.
		int16_t fromCall;
		int32_t renderbpp, fullScreen, vsync;
		int16_t requester, fps;
	} cases[] = {
		{"bpp 0\n", 0, 16, 0, 0, 0, 0},
		{"bpp 2\nvsync 1\n", 0, 32, 0, 1, 0, 0},
		// Values outside the listed ones leave the state as it was.
		{"bpp 3\nvsync 2\n", 0, 0, 0, 0, 0, 0},
		{"fullscreen 1\n", 0, 24, 1, 0, 0, 0},
		{"fullscreen 1\n", 1, 24, 0, 0, 0, 0},
		{"lister 1\nfullscreen 1\n", 0, 24, 1, 0, 1, 0},
		{"lister 1\nfullscreen 0\n", 0, 24, 0, 0, 0, 0},
		{"fps 1\n", 0, 24, 0, 0, 0, 1},
		{"fps 1\nfullscreen 1\n", 0, 24, 1, 0, 0, 0},
		{"fps 2\n", 0, 24, 0, 0, 0, 0},
	};
	// The bpp values 0, 1 and 2 become 16, 24 and 32 bits, so a row without a bpp line expects 24
	// from the default 1. With bpp 3 the 0 from ResetLibrary remains. The mode requester needs
	// lister 1 and fullscreen 1 together, and the frame rate display stays off in full screen even
	// with fps 1.
	for (const auto &c : cases) {
		aos::record::Reset();
		// Clears the values the row before applied, so that a setting left alone shows as 0. It
		// has to come before fullScreenFromCall is set, because it zeroes that too.
		ResetLibrary();
		WriteSettings(c.text);
		fullScreenFromCall = c.fromCall;
		LibContext context{};
		// Without this library no rendering context can be had, yet the values still have to be
		// applied, so they must be taken over before creation gives up.
		aos::record::FailAlways("OpenLibrary ogles2.library");
		// No load stands between writing the file and this call, so the expected values appear
		// only if window creation reads the file itself.
		Captured([&] { createNativeWindow(&context, "settings", 320, 200, 0); });
		EXPECT_EQ(renderbpp, c.renderbpp) << c.text;
		EXPECT_EQ(FullScreenActivated, c.fullScreen) << c.text;
		EXPECT_EQ(vsync, c.vsync) << c.text;
		EXPECT_EQ(useModeRequester, c.requester) << c.text;
		EXPECT_EQ(showFPSopenglES, c.fps) << c.text;
		// Closes what creation opened while the pointers are still there; the next round's
		// ResetLibrary would only drop them.
		closeSystemLibraries();
	}
}

// The file asks for 1, 2 and 1. The two ones are copied, while the 2 for gludebug is ignored and
// does not count as on.
TEST_F(SettingsTest, TheDebugSwitchesAreCopiedOnlyFromZeroOrOne) {
	WriteSettings("egldebug 1\ngludebug 2\nkeysdebug 1\n");
	// Set after the load inside WriteSettings, so the 0 checked below is one that window creation
	// left alone.
	gludebug = 0;
	LibContext context{};
	aos::record::FailAlways("OpenLibrary ogles2.library");
	Captured([&] { createNativeWindow(&context, "debug", 320, 200, 0); });
	EXPECT_EQ(egldebug, 1);
	EXPECT_EQ(gludebug, 0);
	EXPECT_EQ(keysdebug, 1);
	closeSystemLibraries();
}

}
