// The GL layer's switches: their defaults, the LIBGL_ environment, the
// settings file's overrides and the shader archive beside the program.
#include "platform/GLLayer.h"

#include <cstdio>
#include <cstdlib>

#include "lib/core/Str.h"
#include "platform/GLLayerOptions.h"
#include "platform/GLLayerSettings.h"
#include "platform/Paths.h"

glLayerState_t glLayer;

static_assert(sizeof(glLayer.value) / sizeof(glLayer.value[0]) == LAYER_OPTIONS, "one value per switch");

namespace {

// The layer's switches before it reads its environment.
void ResetLayer() {
	glLayer = {};
	glLayer.value[LAYER_ES] = 1;
	glLayer.value[LAYER_NOBANNER] = 0;
}

// The precompiled shader archive beside the program.
void RemoveShaderArchive() {
	axStr path;
	if (!Sys_GetPath(SYS_PATH_EXECUTABLE, path)) {
		return;
	}
	path.StripFilename();
	path += "/.gl4es.psa";
	std::remove(path.Text());
}

// LIBGL_VSYNC is not one the layer reads; only the settings module sets it.
void ReadEnvironment() {
	for (int option = 0; option < LAYER_OPTIONS; option++) {
		if (option == LAYER_VSYNC) {
			continue;
		}
		if (const char *text = std::getenv(LayerOptionName(option))) {
			GLLayer_SetOption(option, std::atoi(text));
		}
	}
}

}

void GLLayer_SetOption(int option, int value) {
	glLayer.value[option] = value;
	if (option == LAYER_FB) {
		if (value == 2) {
			glLayer.framebuffer = 1;
			glLayer.fbo = 1;
		} else if (value == 1) {
			glLayer.framebuffer = 1;
		}
	}
}

void GLLayer_Init(const char *configPath) {
	SetVitreoBase(configPath);
	ResetLayer();
	initialyzeENV_gl4es();
	if (options.LIBGL_NOPSA == 1) {
		RemoveShaderArchive();
	}
	if (options.LIBGL_NOBANNER == 0) {
		layerMessagesOn = 1;
	}
	ReadEnvironment();
	if (layerMessagesOn && glLayer.value[LAYER_NOBANNER] == 0) {
		std::printf("LIBGL: Initialising Vitreo GL layer\n");
	}
	initialyzeENV_gl4es();
}

void GLLayer_Shutdown() {
	shutdownENV_gl4es();
}

void GLLayer_Start(const char *configPath) {
	static bool started = false;
	if (started) {
		return;
	}
	started = true;
	GLLayer_Init(configPath);
	std::atexit(GLLayer_Shutdown);
}
