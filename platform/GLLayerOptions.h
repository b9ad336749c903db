// The options record of the GL layer and wrapper library, and its export.
#ifndef VORN3_PLATFORM_GLLAYEROPTIONS_H
#define VORN3_PLATFORM_GLLAYEROPTIONS_H

#include <cstdint>

// The settings of the GL layer and of the GL and audio wrapper library,
// kept in one record that the settings file mirrors. Of the record only
// egldebug and the 27 LIBGL_ switches have an effect here; each switch goes
// out to an option file of its own, an environment variable and the layer.

struct eglOptions_t {
	int32_t bpp, lister, fullscreen, joystick, vsync, inputrate, buffer, fps, nostereo, player1joy, player2joy;
	int32_t pngminifying, pngmagnification, jpegminifying, jpegmagnification, bmpminifying, bmpmagnification,
		tgaminifying, tgamagnification;
	int32_t pngbuffer, jpegbuffer, bmpbuffer, tgabuffer, pngdebug, jpegdebug, bmpdebug, tgadebug;
	int32_t egldebug, gludebug, keysdebug, benchmark, envyht, audiodebug, ahirequest;
	int32_t LIBGL_ALPHAHACK, LIBGL_ES, LIBGL_FB, LIBGL_BLITFULLSCREEN, LIBGL_FORCENPOT, LIBGL_FPS, LIBGL_GL,
		LIBGL_LOGSHADERERROR, LIBGL_MIPMAP, LIBGL_NODOWNSAMPLING, LIBGL_NOLUMALPHA, LIBGL_NOVAOCACHE,
		LIBGL_RECYCLEFBO, LIBGL_SILENTSTUB, LIBGL_STACKTRACE, LIBGL_TEXCOPY, LIBGL_FBOFORCETEX, LIBGL_VABGRA,
		LIBGL_VSYNC, LIBGL_BLENDCOLOR, LIBGL_BLENDHACK, LIBGL_NOBANNER, LIBGL_NOHIGHP, LIBGL_NOPSA, LIBGL_USEVBO,
		LIBGL_NOARBPROGRAM, LIBGL_BLITFB0;
	int32_t j1buttonx, j1buttona, j1buttonb, j1buttony, j1buttonl, j1buttonr, j1buttonstart;
	int32_t j2buttonx, j2buttona, j2buttonb, j2buttony, j2buttonl, j2buttonr, j2buttonstart;
};

extern eglOptions_t options;

// One line pair of the settings file: its comment, its key and the field it
// carries. The file names inputrate a second time as "sound", buffer as
// "soundbuffer", and nostereo twice; the reader takes every key listed.
struct eglSetting_t {
	const char *comment;
	const char *key;
	int32_t eglOptions_t::*field;
	int32_t defaultValue;
};
constexpr int EGL_SETTINGS = 78;
extern const eglSetting_t eglSettings[EGL_SETTINGS];

void SetDefaultOptions();

// The 27 layer switches, in the order the apply and withdraw steps take them.
enum glLayerOption_t {
	LAYER_ALPHAHACK, LAYER_ES, LAYER_FB, LAYER_BLITFULLSCREEN, LAYER_FORCENPOT, LAYER_FPS, LAYER_GL,
	LAYER_LOGSHADERERROR, LAYER_MIPMAP, LAYER_NODOWNSAMPLING, LAYER_NOLUMALPHA, LAYER_NOVAOCACHE,
	LAYER_RECYCLEFBO, LAYER_SILENTSTUB, LAYER_STACKTRACE, LAYER_TEXCOPY, LAYER_FBOFORCETEX, LAYER_VABGRA,
	LAYER_VSYNC, LAYER_BLENDCOLOR, LAYER_BLENDHACK, LAYER_NOBANNER, LAYER_NOHIGHP, LAYER_NOPSA, LAYER_USEVBO,
	LAYER_NOARBPROGRAM, LAYER_BLITFB0,
	LAYER_OPTIONS
};
const char *LayerOptionName(int option);

enum exportMode_t {
	// Right after the settings file was made: file, then the variable set to
	// the file's number; the layer is left alone.
	EXPORT_FIRST_RUN,
	// File, variable and the layer's own setting, all with the exported number.
	EXPORT_APPLY,
	// File, then the variable removed.
	EXPORT_WITHDRAW,
};
void exportOption(int option, exportMode_t mode);
// Every option in turn; the first-run export takes LIBGL_BLITFB0 second,
// as the settings file lists it.
void exportOptions(exportMode_t mode);

// The configuration path the layer's files go below; empty for none.
void SetVitreoBase(const char *configPath);
// "<configuration path>/Vitreo/<name>"; false without a configuration path
// or when the path does not fit.
bool VitreoPath(const char *name, char *path, int size);
// Replaces the option file of that name with the text; a file that cannot
// be written is skipped.
void writeOptionFile(const char *name, const char *text);

#endif
