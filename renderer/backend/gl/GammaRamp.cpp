// Brightness and gamma: the hardware ramp, or the shaders' gamma, and
// their settings checked each frame.
#include "renderer/backend/gl/GammaRamp.h"

#include <cmath>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "renderer/ARBPrograms.h"
#include "renderer/image/ImageManager.h"

// Applies brightness and gamma in one of two places, chosen by r_gammaInShader: a 256-entry ramp
// given to the window, or four values for the shaders. R_StartGammaSettings sets up the chosen
// path once, and R_CheckGammaSettings then watches the modified flags of these variables and
// redoes only what a change affects. Switching paths also reloads the ARB programs.
static axCVar r_brightness("r_brightness", "0.942864", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC | CVAR_ARCHIVE,
	"changes gamma tables", 0.5f, 2.0f);
static axCVar r_gamma("r_gamma", "1.2", CVAR_RENDERER | CVAR_FLOAT | CVAR_STATIC | CVAR_ARCHIVE,
	"changes gamma tables", 0.5f, 3.0f);
static axCVar r_gammaInShader("r_gammaInShader", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC | CVAR_ARCHIVE,
	"Set gamma and brightness in shaders instead using hardware gamma", axCmdSystem::CompleteBoolean);

// Brightness scales the index first, capped at 255, and gamma then bends it. With brightness 2 and
// gamma 1, entry 100 becomes 200 * 257 = 51400, and entries from 128 up all reach 65535.
void R_GammaRamp(float brightness, float gamma, uint16_t ramp[256]) {
	for (int i = 0; i < 256; i++) {
		int j = static_cast<int>(i * brightness);
		if (j > 255) {
			j = 255;
		}
		int value;
		if (gamma == 1.0f) {
			// 257 is 65535 / 255, so 0 to 255 spreads exactly over the 16-bit range.
			value = j * 257;
		} else {
			// Adding 0.5 rounds to nearest. For j = 64 and gamma 2, the square root of 64 / 255 is
			// about 0.501, giving 32832.
			value = static_cast<int>(std::pow(j * (1.0f / 255.0f), 1.0f / gamma) * 65535.0f + 0.5f);
		}
		ramp[i] = static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value);
	}
}

bool R_ShaderGamma(float parm[4]) {
	const bool inShader = r_gammaInShader.GetBool();
	const float brightness = inShader ? r_brightness.GetFloat() : 1.0f;
	parm[0] = parm[1] = parm[2] = brightness;
	// r_gamma is bounded to [0.5, 3].
	parm[3] = inShader ? 1.0f / r_gamma.GetFloat() : 1.0f;
	return inShader;
}

void R_BuildGammaRamp() {
	uint16_t ramp[256];
	R_GammaRamp(r_brightness.GetFloat(), r_gamma.GetFloat(), ramp);
	GLimp_SetGamma(ramp, ramp, ramp);
}

// Does nothing while the shaders apply gamma, as R_ShaderGamma reads the current values whenever
// it is called.
void R_ApplyHardwareGamma() {
	if (!r_gammaInShader.GetBool()) {
		R_BuildGammaRamp();
	}
}

void R_CheckGammaSettings() {
	imageManager->CheckCvars();
	if (r_gamma.IsModified() || r_brightness.IsModified()) {
		// Cleared so that one change triggers one update rather than one a frame.
		r_gamma.ClearModified();
		r_brightness.ClearModified();
		R_ApplyHardwareGamma();
	}
	if (r_gammaInShader.IsModified()) {
		r_gammaInShader.ClearModified();
		if (r_gammaInShader.GetBool()) {
			common->Printf("Will apply r_gamma and r_brightness in shaders\n");
			// A hardware ramp left in place would be applied on top of the shaders' gamma.
			GLimp_ResetGamma();
		} else {
			common->Printf("Will apply r_gamma and r_brightness in hardware (possibly on all screens)\n");
			R_BuildGammaRamp();
		}
		// The fragment programs gain or lose their gamma block.
		R_ReloadARBPrograms();
	}
}

void R_StartGammaSettings() {
	// Clearing the flag here keeps the first R_CheckGammaSettings from repeating the message and
	// reloading the programs for the initial value.
	r_gammaInShader.ClearModified();
	if (r_gammaInShader.GetBool()) {
		common->Printf("Will apply r_gamma and r_brightness in shaders (r_gammaInShader 1)\n");
	} else {
		common->Printf("Will apply r_gamma and r_brightness in hardware (possibly on all screens; r_gammaInShader 0)\n");
		R_BuildGammaRamp();
	}
}
