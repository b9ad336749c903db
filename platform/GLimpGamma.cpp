// The window's gamma ramps, set and put back as they were found.
#include <SDL.h>

#include "framework/Common.h"
#include "platform/GLimp.h"

namespace {

// The ramps found at the first change, which ResetGamma puts back.
struct savedGamma_t {
	// Set at the first change made with a window, even if reading the ramps fails, so the read is
	// never retried.
	bool saved;
	bool readFailed;
	Uint16 red[256];
	Uint16 green[256];
	Uint16 blue[256];
};
savedGamma_t savedGamma;

}

void GLimp_SetGamma(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]) {
	if (!SDL_GetVideoSurface()) {
		common->Warning("GLimp_SetGamma called without window");
		return;
	}
	// The read must come before SDL_SetGammaRamp, or the saved ramps would already hold the
	// changed gamma.
	if (!savedGamma.saved) {
		savedGamma.saved = true;
		if (SDL_GetGammaRamp(savedGamma.red, savedGamma.green, savedGamma.blue) < 0) {
			savedGamma.readFailed = true;
			common->Warning("Failed to get Gamma Ramp: %s\n", SDL_GetError());
		}
	}
	if (SDL_SetGammaRamp(red, green, blue) < 0) {
		common->Warning("Couldn't set gamma ramp: %s", SDL_GetError());
	}
}

void GLimp_ResetGamma() {
	// Tested first because saved is also true after a failed read, and the arrays then hold no
	// ramps worth restoring.
	if (savedGamma.readFailed) {
		common->Warning("Can't reset hardware gamma because getting the Gamma Ramp at startup failed!\n");
		common->Warning("You might have to restart the game for gamma/brightness in shaders to work properly.\n");
		return;
	}
	if (savedGamma.saved) {
		SDL_SetGammaRamp(savedGamma.red, savedGamma.green, savedGamma.blue);
	}
}
