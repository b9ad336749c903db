// The cinematic base class that plays nothing, and the sound meter window.
#include "renderer/cinematic/Cinematic.h"

#include "lib/core/Str.h"
#include "renderer/cinematic/CinematicLocal.h"
#include "framework/services/SoundSystem.h"

// Gives the base class defaults that show no picture, so a player overrides only what it supports,
// and a sound meter that holds no pixels: its name picks the drawing, and each request goes to the
// sound system.
axCinematic *axCinematic::Create() {
	return new axCinematicLocal;
}

bool axCinematic::InitFromFile(const char *, bool) {
	return false;
}

int axCinematic::AnimationLength() {
	return 0;
}

cinFrame_t axCinematic::ImageForTime(int) {
	return cinFrame_t{};
}

bool axSndWindow::InitFromFile(const char *name, bool) {
	showWaveform = axStr::CompareNoCase(name, "waveform") == 0;
	return true;
}

cinFrame_t axSndWindow::ImageForTime(int milliseconds) {
	return soundSystem->MeterImage(milliseconds, showWaveform);
}
