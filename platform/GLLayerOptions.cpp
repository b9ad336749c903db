// The options record's defaults, the settings file's names for its fields,
// writing the file and exporting each switch to the layer.
#include "platform/GLLayerOptions.h"

#include <cstdio>
#include <cstdlib>

#include "lib/core/Str.h"
#include "platform/GLLayer.h"

// Holds the settings record and carries its GL switches out to files, environment variables and
// the running layer. SetDefaultOptions fills the record through the eglSettings table, whose rows
// tie a settings key to a field. For each switch, exportOption has ChooseValue turn the field into
// a file text and a number, writes the text below the base path, then sets or removes the variable
// according to the mode. SetVitreoBase must come before the exports if files are wanted; without a
// base the variables are still handled.
eglOptions_t options;

// The key serves as both the text in the file and the field's name, so renaming a field also
// renames its setting.
#define EGL_ENTRY(comment, key, def) {comment, #key, &eglOptions_t::key, def}
// For keys that differ from their field, such as "sound", which sets inputrate.
#define EGL_NAMED(comment, key, field, def) {comment, key, &eglOptions_t::field, def}
#define EGL_PLAIN(key, def) {"# " #key "\n", #key, &eglOptions_t::key, def}

// The fields inputrate, buffer and nostereo each have two rows. The defaults in both rows must
// agree, since SetDefaultOptions writes them in table order and the later row wins.
const eglSetting_t eglSettings[EGL_SETTINGS] = {
	EGL_ENTRY("# Select Bpp\n", bpp, 1),
	EGL_ENTRY("# enable Fullscreen\n", fullscreen, 0),
	EGL_ENTRY("# enable joystick support\n", joystick, 0),
	EGL_ENTRY("# activated listmode screen requester\n", lister, 0),
	EGL_ENTRY("# disable interleave\n", vsync, 0),
	EGL_ENTRY("# Sound inputrate\n", inputrate, 1),
	EGL_ENTRY("# Sound buffer\n", buffer, 0),
	EGL_ENTRY("# show fps\n", fps, 0),
	EGL_ENTRY("# player1 joypad\n", player1joy, 0),
	EGL_ENTRY("# player2 joypad\n", player2joy, 0),
	EGL_ENTRY("# no stereo\n", nostereo, 0),
	EGL_ENTRY("# PNG image minifying\n", pngminifying, 5),
	EGL_ENTRY("# PNG image magnification\n", pngmagnification, 1),
	EGL_ENTRY("# JPEG image minifying\n", jpegminifying, 5),
	EGL_ENTRY("# JPEG image magnification\n", jpegmagnification, 1),
	EGL_ENTRY("# BMP image minifying\n", bmpminifying, 5),
	EGL_ENTRY("# BMP image magnification\n", bmpmagnification, 1),
	EGL_ENTRY("# TGA image minifying\n", tgaminifying, 5),
	EGL_ENTRY("# TGA image magnification\n", tgamagnification, 1),
	EGL_ENTRY("# Enable PNG image buffer\n", pngbuffer, 1),
	EGL_ENTRY("# Enable JPEG image buffer\n", jpegbuffer, 1),
	EGL_ENTRY("# Enable BMP image buffer\n", bmpbuffer, 1),
	EGL_ENTRY("# Enable TGA image buffer\n", tgabuffer, 1),
	EGL_ENTRY("# Enable PNG image debug\n", pngdebug, 0),
	EGL_ENTRY("# Enable JPEG image debug\n", jpegdebug, 0),
	EGL_ENTRY("# Enable BMP image debug\n", bmpdebug, 0),
	EGL_ENTRY("# Enable TGA image debug\n", tgadebug, 0),
	EGL_ENTRY("# Enable EGL library debug\n", egldebug, 0),
	EGL_ENTRY("# Enable GLU library debug\n", gludebug, 0),
	EGL_ENTRY("# Enable KEYS events debug\n", keysdebug, 0),
	EGL_ENTRY("# Enable BenchMark mode on EGL GLUes\n", benchmark, 0),
	EGL_NAMED("# AHI inputrate option\n", "sound", inputrate, 1),
	EGL_NAMED("# AHI soundbuffer option\n", "soundbuffer", buffer, 0),
	EGL_ENTRY("# AHI patch ENVY24HT option\n", envyht, 0),
	EGL_ENTRY("# AHI nostereo option\n", nostereo, 0),
	EGL_ENTRY("# AUDIO AHI debug option\n", audiodebug, 0),
	EGL_ENTRY("# AHI request option\n", ahirequest, 0),
	EGL_PLAIN(j1buttonx, 2), EGL_PLAIN(j1buttona, 0), EGL_PLAIN(j1buttonb, 1), EGL_PLAIN(j1buttony, 3),
	EGL_PLAIN(j1buttonl, 5), EGL_PLAIN(j1buttonr, 6), EGL_PLAIN(j1buttonstart, 4),
	EGL_PLAIN(j2buttonx, 2), EGL_PLAIN(j2buttona, 0), EGL_PLAIN(j2buttonb, 1), EGL_PLAIN(j2buttony, 3),
	EGL_PLAIN(j2buttonl, 5), EGL_PLAIN(j2buttonr, 6), EGL_PLAIN(j2buttonstart, 4),
	EGL_PLAIN(LIBGL_ALPHAHACK, 0), EGL_PLAIN(LIBGL_BLITFB0, 0), EGL_PLAIN(LIBGL_ES, 1), EGL_PLAIN(LIBGL_FB, 0),
	EGL_PLAIN(LIBGL_BLITFULLSCREEN, 1), EGL_PLAIN(LIBGL_FORCENPOT, 1), EGL_PLAIN(LIBGL_FPS, 0),
	EGL_PLAIN(LIBGL_GL, 0), EGL_PLAIN(LIBGL_LOGSHADERERROR, 0), EGL_PLAIN(LIBGL_MIPMAP, 1),
	EGL_PLAIN(LIBGL_NODOWNSAMPLING, 1), EGL_PLAIN(LIBGL_NOLUMALPHA, 1), EGL_PLAIN(LIBGL_NOVAOCACHE, 1),
	EGL_PLAIN(LIBGL_RECYCLEFBO, 0), EGL_PLAIN(LIBGL_SILENTSTUB, 1), EGL_PLAIN(LIBGL_STACKTRACE, 1),
	EGL_PLAIN(LIBGL_TEXCOPY, 0), EGL_PLAIN(LIBGL_FBOFORCETEX, 1), EGL_PLAIN(LIBGL_VABGRA, 1),
	EGL_PLAIN(LIBGL_VSYNC, 0), EGL_PLAIN(LIBGL_BLENDCOLOR, 1), EGL_PLAIN(LIBGL_BLENDHACK, 0),
	EGL_PLAIN(LIBGL_NOBANNER, 1), EGL_PLAIN(LIBGL_NOHIGHP, 0), EGL_PLAIN(LIBGL_NOPSA, 1),
	EGL_PLAIN(LIBGL_USEVBO, 0), EGL_PLAIN(LIBGL_NOARBPROGRAM, 0),
};

#undef EGL_ENTRY
#undef EGL_NAMED
#undef EGL_PLAIN

void SetDefaultOptions() {
	for (const eglSetting_t &setting : eglSettings) {
		options.*setting.field = setting.defaultValue;
	}
}

namespace {

// A switch tested against 1: the first text and number when the field is 1,
// the second otherwise. LIBGL_USEVBO instead picks by 0, 1 or 2.
struct layerOption_t {
	const char *name;
	int32_t eglOptions_t::*field;
	// Index 0 belongs to a field of 1 and index 1 to any other value; the same goes for the
	// exported numbers.
	const char *fileText[2];
	int exported[2];
};

#define LAYER_SWITCH(name, on, off, exportOn, exportOff) \
	{#name, &eglOptions_t::name, {on, off}, {exportOn, exportOff}}
#define LAYER_FLAG(name) LAYER_SWITCH(name, "1\n", "0\n", 1, 0)

// Indexed directly by the LAYER_ constants, so the rows must keep the order of those constants.
constexpr layerOption_t layerOptions[LAYER_OPTIONS] = {
	LAYER_FLAG(LIBGL_ALPHAHACK),
	LAYER_SWITCH(LIBGL_ES, "2\n", "1\n", 2, 1),
	LAYER_SWITCH(LIBGL_FB, "3\n", "2\n", 2, 1),
	LAYER_FLAG(LIBGL_BLITFULLSCREEN),
	LAYER_FLAG(LIBGL_FORCENPOT),
	LAYER_FLAG(LIBGL_FPS),
	LAYER_SWITCH(LIBGL_GL, "21\n", "20\n", 21, 20),
	LAYER_FLAG(LIBGL_LOGSHADERERROR),
	LAYER_SWITCH(LIBGL_MIPMAP, "3\n", "1\n", 3, 1),
	LAYER_FLAG(LIBGL_NODOWNSAMPLING),
	LAYER_FLAG(LIBGL_NOLUMALPHA),
	LAYER_FLAG(LIBGL_NOVAOCACHE),
	LAYER_FLAG(LIBGL_RECYCLEFBO),
	LAYER_FLAG(LIBGL_SILENTSTUB),
	LAYER_FLAG(LIBGL_STACKTRACE),
	LAYER_FLAG(LIBGL_TEXCOPY),
	LAYER_FLAG(LIBGL_FBOFORCETEX),
	LAYER_FLAG(LIBGL_VABGRA),
	LAYER_FLAG(LIBGL_VSYNC),
	LAYER_FLAG(LIBGL_BLENDCOLOR),
	LAYER_FLAG(LIBGL_BLENDHACK),
	LAYER_FLAG(LIBGL_NOBANNER),
	LAYER_FLAG(LIBGL_NOHIGHP),
	LAYER_FLAG(LIBGL_NOPSA),
	{"LIBGL_USEVBO", &eglOptions_t::LIBGL_USEVBO, {nullptr, nullptr}, {0, 0}},
	LAYER_FLAG(LIBGL_NOARBPROGRAM),
	LAYER_FLAG(LIBGL_BLITFB0),
};

#undef LAYER_SWITCH
#undef LAYER_FLAG

// Indexed by the field itself, with each text one higher: a field of 1 writes "2" and exports 2.
const char *const useVBOFileText[3] = {"1\n", "2\n", "3\n"};

// The option's file text and exported number for its field's value; false
// when the value selects nothing (LIBGL_USEVBO outside 0 to 2).
bool ChooseValue(int option, const char **fileText, int *exported) {
	const layerOption_t &layer = layerOptions[option];
	const int32_t value = options.*layer.field;
	if (option == LAYER_USEVBO) {
		if (value < 0 || value > 2) {
			return false;
		}
		*fileText = useVBOFileText[value];
		*exported = value + 1;
		return true;
	}
	// Any value but 1 counts as off, so a LIBGL_MIPMAP of 5 gives the text "1" and the number 1,
	// just as 0 does.
	const int pick = value == 1 ? 0 : 1;
	*fileText = layer.fileText[pick];
	*exported = layer.exported[pick];
	return true;
}

// The variable holds the number for the layer and for programs started
// afterwards; it is set in the process itself, never through a shell.
void SetOptionVariable(const char *name, int number) {
	// The longest 32-bit number, -2147483648, takes 11 characters and a null, so it fits.
	char text[16];
	std::snprintf(text, sizeof(text), "%d", number);
	setenv(name, text, 1);
}

}

// The index is not checked; it must lie from 0 to LAYER_OPTIONS - 1.
const char *LayerOptionName(int option) {
	return layerOptions[option].name;
}

namespace {

// Empty until SetVitreoBase is called, and an empty base turns the option files off.
char vitreoBase[1024];

}

void SetVitreoBase(const char *configPath) {
	axStr::Copynz(vitreoBase, configPath ? configPath : "", sizeof(vitreoBase));
}

bool VitreoPath(const char *name, char *path, int size) {
	if (!vitreoBase[0]) {
		return false;
	}
	// With the base "/home/cfg", an empty name gives "/home/cfg/Vitreo", and "LIBGL_ES" gives
	// "/home/cfg/Vitreo/LIBGL_ES".
	const int length = std::snprintf(path, size, "%s/Vitreo%s%s", vitreoBase, name[0] ? "/" : "", name);
	// snprintf returns the length the whole path needs, so a result of size or more means it was
	// cut short.
	return length >= 0 && length < size;
}

// Replaces the file's old content. It does not create the Vitreo directory; if that is absent, the
// open fails and the option simply gets no file.
void writeOptionFile(const char *name, const char *text) {
	char path[1024];
	if (!VitreoPath(name, path, sizeof(path))) {
		return;
	}
	FILE *file = std::fopen(path, "w");
	if (!file) {
		return;
	}
	std::fputs(text, file);
	std::fclose(file);
}

void exportOption(int option, exportMode_t mode) {
	const char *fileText;
	int exported;
	// A LIBGL_USEVBO outside 0 to 2 stops here, leaving its file, variable and layer switch as
	// they were.
	if (!ChooseValue(option, &fileText, &exported)) {
		return;
	}
	const char *name = layerOptions[option].name;
	// The file is written in all modes, EXPORT_WITHDRAW included.
	writeOptionFile(name, fileText);
	switch (mode) {
	case EXPORT_FIRST_RUN:
		// Exports the file's number, which can differ from the applied one: a LIBGL_FB field of 1
		// sets 3 here but 2 under EXPORT_APPLY.
		SetOptionVariable(name, std::atoi(fileText));
		break;
	case EXPORT_APPLY:
		SetOptionVariable(name, exported);
		// A changed variable does not reach switches the layer has already read, so the number is
		// handed over directly as well.
		GLLayer_SetOption(option, exported);
		break;
	case EXPORT_WITHDRAW:
		// Removes only the variable; the number held in glLayer stays.
		unsetenv(name);
		break;
	}
}

void exportOptions(exportMode_t mode) {
	if (mode == EXPORT_FIRST_RUN) {
		// LIBGL_BLITFB0 is the last row but goes second here. The loop then runs from LAYER_ES up
		// to the row before it, so no switch is exported twice.
		exportOption(LAYER_ALPHAHACK, mode);
		exportOption(LAYER_BLITFB0, mode);
		for (int option = LAYER_ES; option < LAYER_BLITFB0; option++) {
			exportOption(option, mode);
		}
		return;
	}
	for (int option = 0; option < LAYER_OPTIONS; option++) {
		exportOption(option, mode);
	}
}
