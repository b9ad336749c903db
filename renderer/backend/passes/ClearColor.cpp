// The colour a set-buffer command clears to, by debug mode.
#include "renderer/backend/passes/ClearColor.h"

#include <cstdio>
#include <cstring>

#include "renderer/RenderCVars.h"
#include "renderer/backend/BackEndCVars.h"

bool RB_SetBufferClearColor(float rgba[4]) {
	const char *text = r_clear.GetString();
	const size_t length = std::strlen(text);
	// "2" (black) clears only for the debug modes below: by itself it is
	// the default, which leaves the clearing to the views.
	const bool asked = (r_clear.GetFloat() != 0.0f && r_clear.GetInteger() != 2) || length != 1;
	if (!asked && !r_lockSurfaces.GetBool() && !r_singleArea.GetBool() && r_showOverDraw.GetInteger() == 0) {
		return false;
	}
	rgba[3] = 1.0f;
	if (std::sscanf(text, "%f %f %f", &rgba[0], &rgba[1], &rgba[2]) == 3) {
		return true;
	}
	static const float black[3] = {0.0f, 0.0f, 0.0f};
	static const float white[3] = {1.0f, 1.0f, 1.0f};
	static const float purple[3] = {0.4f, 0.0f, 0.25f};
	const float *colour = purple;
	if (r_clear.GetInteger() == 2) {
		colour = black;
	} else if (r_showOverDraw.GetInteger() != 0) {
		colour = white;
	}
	std::memcpy(rgba, colour, sizeof(float) * 3);
	return true;
}
