// Reading and writing the library's rows of "vitreo.cfg", with the folders
// made on the way.
#include "port/vitreo/Settings.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace vitreo {

// The table built with these macros drives both directions: loadConfigFile sets each field to its
// default and then reads the file over it, and writeConfigFile prints the rows back in table
// order. Each row reaches its field in the shared libSettings through a member pointer, so a new
// setting needs a field, a row and a larger SETTING_ROWS, but no parsing code. ROW serves keys
// spelled like their field.
#define ROW(key, def) {"# " #key "\n", #key, &LibSettings::key, def}
// For rows whose comment or key differs from the field's name, such as "sound", which stores into
// inputrate.
#define NAMED_ROW(comment, key, field, def) {comment, key, &LibSettings::field, def}

// Some fields have two rows: inputrate is also "sound", and buffer is also "soundbuffer". On
// reading, the later line in the file wins: "inputrate 1" followed by "sound 3" leaves 3, and the
// next write prints 3 for both. Both rows need the same default, since the later one is applied
// last. The count must match SETTING_ROWS, as missing rows would have null keys that StoreValue
// would compare.
const settingRow_t settingRows[SETTING_ROWS] = {
	NAMED_ROW("# Select Bpp\n", "bpp", bpp, 1),
	NAMED_ROW("# enable Fullscreen\n", "fullscreen", fullscreen, 0),
	NAMED_ROW("# enable joystick support\n", "joystick", joystick, 0),
	NAMED_ROW("# activated listmode screen requester\n", "lister", lister, 0),
	NAMED_ROW("# disable interleave\n", "vsync", vsync, 0),
	NAMED_ROW("# Sound inputrate\n", "inputrate", inputrate, 1),
	NAMED_ROW("# Sound buffer\n", "buffer", buffer, 0),
	NAMED_ROW("# show fps\n", "fps", fps, 0),
	NAMED_ROW("# player1 joypad\n", "player1joy", player1joy, 0),
	NAMED_ROW("# player2 joypad\n", "player2joy", player2joy, 0),
	NAMED_ROW("# no stereo\n", "nostereo", nostereo, 0),
	NAMED_ROW("# PNG image minifying\n", "pngminifying", pngminifying, 5),
	NAMED_ROW("# PNG image magnification\n", "pngmagnification", pngmagnification, 1),
	NAMED_ROW("# JPEG image minifying\n", "jpegminifying", jpegminifying, 5),
	NAMED_ROW("# JPEG image magnification\n", "jpegmagnification", jpegmagnification, 1),
	NAMED_ROW("# BMP image minifying\n", "bmpminifying", bmpminifying, 5),
	NAMED_ROW("# BMP image magnification\n", "bmpmagnification", bmpmagnification, 1),
	NAMED_ROW("# TGA image minifying\n", "tgaminifying", tgaminifying, 5),
	NAMED_ROW("# TGA image magnification\n", "tgamagnification", tgamagnification, 1),
	NAMED_ROW("# Enable PNG image buffer\n", "pngbuffer", pngbuffer, 1),
	NAMED_ROW("# Enable JPEG image buffer\n", "jpegbuffer", jpegbuffer, 1),
	NAMED_ROW("# Enable BMP image buffer\n", "bmpbuffer", bmpbuffer, 1),
	NAMED_ROW("# Enable TGA image buffer\n", "tgabuffer", tgabuffer, 1),
	NAMED_ROW("# Enable PNG image debug\n", "pngdebug", pngdebug, 0),
	NAMED_ROW("# Enable JPEG image debug\n", "jpegdebug", jpegdebug, 0),
	NAMED_ROW("# Enable BMP image debug\n", "bmpdebug", bmpdebug, 0),
	NAMED_ROW("# Enable TGA image debug\n", "tgadebug", tgadebug, 0),
	NAMED_ROW("# Enable EGL library debug\n", "egldebug", egldebug, 0),
	NAMED_ROW("# Enable GLU library debug\n", "gludebug", gludebug, 0),
	NAMED_ROW("# Enable KEYS events debug\n", "keysdebug", keysdebug, 0),
	NAMED_ROW("# Enable BenchMark mode on EGL GLUes\n", "benchmark", benchmark, 0),
	NAMED_ROW("# AHI inputrate option\n", "sound", inputrate, 1),
	NAMED_ROW("# AHI soundbuffer option\n", "soundbuffer", buffer, 0),
	NAMED_ROW("# AHI patch ENVY24HT option\n", "envyht", envyht, 0),
	NAMED_ROW("# AHI nostereo option\n", "nostereo", nostereo, 0),
	NAMED_ROW("# AUDIO AHI debug option\n", "audiodebug", audiodebug, 0),
	NAMED_ROW("# AHI request option\n", "ahirequest", ahirequest, 0),
	ROW(j1buttonx, 2),
	ROW(j1buttona, 0),
	ROW(j1buttonb, 1),
	ROW(j1buttony, 3),
	ROW(j1buttonl, 5),
	ROW(j1buttonr, 6),
	ROW(j1buttonstart, 4),
	ROW(j2buttonx, 2),
	ROW(j2buttona, 0),
	ROW(j2buttonb, 1),
	ROW(j2buttony, 3),
	ROW(j2buttonl, 5),
	ROW(j2buttonr, 6),
	ROW(j2buttonstart, 4),
	ROW(LIBGL_ALPHAHACK, 0),
	ROW(LIBGL_COPY, 1),
	ROW(LIBGL_ES, 1),
	ROW(LIBGL_FB, 1),
	ROW(LIBGL_FBOMAKECURRENT, 1),
	ROW(LIBGL_FORCENPOT, 1),
	ROW(LIBGL_FPS, 0),
	ROW(LIBGL_GL, 0),
	ROW(LIBGL_LOGSHADERERROR, 0),
	ROW(LIBGL_MIPMAP, 1),
	ROW(LIBGL_NODOWNSAMPLING, 1),
	ROW(LIBGL_NOLUMALPHA, 1),
	ROW(LIBGL_NOVAOCACHE, 1),
	ROW(LIBGL_RECYCLEFBO, 0),
	ROW(LIBGL_SILENTSTUB, 1),
	ROW(LIBGL_STACKTRACE, 1),
	ROW(LIBGL_TEXCOPY, 0),
	ROW(LIBGL_FBOFORCETEX, 1),
	ROW(LIBGL_VABGRA, 1),
	ROW(LIBGL_VSYNC, 0),
	ROW(LIBGL_BLENDCOLOR, 1),
	ROW(LIBGL_BLENDHACK, 0),
	ROW(LIBGL_NOBANNER, 1),
	ROW(LIBGL_NOHIGHP, 0),
	ROW(LIBGL_NOPSA, 1),
	ROW(LIBGL_USEVBO, 0),
};

namespace {

// 49 characters and the newline.
const char banner[] = "# VITREO library GUI OPTIONS (Vorn3 project) 2025\n";
// The - 1 leaves out the terminating null, which fputs does not write.
static_assert(sizeof(banner) - 1 == 50, "the banner line is 50 bytes");

// fgets stores at most 254 characters and the null. A longer line arrives in pieces, each parsed
// as a line of its own.
constexpr int LINE_LIMIT = 255;

// The number a key line stores; a line without one stores the last number read.
int32_t readValue;

bool SettingsPath(const char *name, char *path, int size) {
	return aos::IDOS->PrefsPath(name, path, size);
}

// Every directory of the path, parents first, so a fresh account's settings
// are stored too; a directory that is already there is left as it is.
void MakeDirectories(char *directory) {
	if (!directory[0]) {
		return;
	}
	// The path is cut at each slash in turn and then restored, so the buffer must be writable. The
	// search starts at the second character so that a leading slash never leaves an empty path.
	// For "/a/b/c" this makes "/a" and "/a/b", and the call after the loop makes the whole path.
	for (char *slash = std::strchr(directory + 1, '/'); slash; slash = std::strchr(slash + 1, '/')) {
		*slash = '\0';
		mkdir(directory, 0777);
		*slash = '/';
	}
	mkdir(directory, 0777);
}

// The first row with the key: "nostereo" is found at its first row, which
// holds the same value as its second.
void StoreValue(const char *key, int32_t value) {
	// The comment lines start with "# ", so their first word is "#" and they end here.
	if (std::strcmp(key, "#") == 0) {
		return;
	}
	// A key that matches no row is ignored.
	for (const settingRow_t &row : settingRows) {
		if (std::strcmp(key, row.key) == 0) {
			libSettings.*row.field = value;
			return;
		}
	}
}

void ReadLines(FILE *file) {
	char *line = libSettings.readLine;
	char *key = libSettings.readKey;
	while (std::fgets(line, LINE_LIMIT, file)) {
		// A line without a word leaves the key as it was.
		std::sscanf(line, "%127s %d", key, &readValue);
		// A comment line such as "# Select Bpp" sets the key to "#" and leaves readValue alone. A
		// blank line after "bpp 2" stores 2 in bpp again, which changes nothing.
		StoreValue(key, readValue);
	}
}

}

void loadConfigFile() {
	// Defaults come first, so a key absent from the file, or a file that can't be read, still
	// leaves a known value.
	for (const settingRow_t &row : settingRows) {
		libSettings.*row.field = row.defaultValue;
	}
	char path[1024];
	if (!SettingsPath("vitreo.cfg", path, sizeof(path))) {
		return;
	}
	FILE *file = std::fopen(path, "r");
	if (!file) {
		char directory[1024];
		if (SettingsPath("", directory, sizeof(directory))) {
			MakeDirectories(directory);
		}
		// The fields still hold the defaults here, so the new file lists every setting with its
		// default. The directories must exist by now, because fopen doesn't create them.
		writeConfigFile();
		return;
	}
	ReadLines(file);
	std::fclose(file);
}

void writeConfigFile() {
	char path[1024];
	if (!SettingsPath("vitreo.cfg", path, sizeof(path))) {
		return;
	}
	// Opening with "w" empties the file, so lines that belong to no row are lost on each write.
	FILE *file = std::fopen(path, "w");
	// A file that can't be opened is passed over silently; the settings in memory stay in force.
	if (!file) {
		return;
	}
	std::fputs(banner, file);
	std::fputs("\n", file);
	for (const settingRow_t &row : settingRows) {
		std::fputs(row.comment, file);
		// Key, space and number are the form that ReadLines parses, so what is written here reads
		// back to the same value.
		std::snprintf(libSettings.writeLine, sizeof(libSettings.writeLine), "%s %d\n", row.key,
			libSettings.*row.field);
		std::fputs(libSettings.writeLine, file);
	}
	std::fputs("\n", file);
	std::fclose(file);
}

}
