// The settings file "vitreo.cfg" as the wrapper library keeps it.
#ifndef VORN3_PORT_VITREO_SETTINGS_H
#define VORN3_PORT_VITREO_SETTINGS_H

#include "port/vitreo/LibState.h"

// The settings file "vitreo.cfg" in the preferences directory, which the
// platform layer's GL start-up reads and writes too: each writes its own
// rows, each reader takes the keys it knows.

namespace vitreo {

// One row of the file: its comment line, its key and the value it holds.
struct settingRow_t {
	const char *comment;
	const char *key;
	int32_t LibSettings::*field;
	int32_t defaultValue;
};
constexpr int SETTING_ROWS = 77;
extern const settingRow_t settingRows[SETTING_ROWS];

// Every value at its default, then the file's; a missing file is written
// with the defaults.
void loadConfigFile();
void writeConfigFile();

}

#endif
