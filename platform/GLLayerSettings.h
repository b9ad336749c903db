// The GL layer's settings file and the start-up and shutdown steps over it.
#ifndef VORN3_PLATFORM_GLLAYERSETTINGS_H
#define VORN3_PLATFORM_GLLAYERSETTINGS_H

#include <cstdint>

// The GL layer's settings file "vitreo.cfg" in the "Vitreo" directory below
// the configuration path, and the layer's start-up and shutdown steps over
// it. The layer drives these from its start-up and shutdown; the engine
// never calls them.

// Set when the file's egldebug is 1 and never cleared: the traces print.
extern int16_t eglDebugFlag;
// 0: the next initialyzeENV_gl4es only loads; 1: it loads and applies.
extern int32_t envApplyPending;
// The layer prints its start-up messages only while this gate is open.
extern int32_t layerMessagesOn;

// Resets options to the defaults and reads the file; a missing file is
// made with the defaults, which then go out to the option files and the
// environment.
void load_cfg_egl();
// Replaces the file with options.
void write_cfg_egl();
// Called twice by the layer's start-up: first only loading, then loading
// and applying the 27 switches.
void initialyzeENV_gl4es();
// The layer's last shutdown step: the switches the file holds now are
// withdrawn from the environment.
void shutdownENV_gl4es();

#endif
