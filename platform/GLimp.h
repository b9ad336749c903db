// GLimp_, the window with its GL context and the services the renderer
// asks of the window.
#ifndef VORN3_PLATFORM_GLIMP_H
#define VORN3_PLATFORM_GLIMP_H

#include <cstdint>

// The one window with its GL context, and the window-side services the
// renderer needs: swap, entry-point lookup, gamma ramps, input grab, and
// the hand-over of the context between the main and the render thread.

// The window the renderer asks for.
struct glimpParms_t {
	int width;
	int height;
	bool fullScreen;
	bool stereo;
	int multiSamples;
};

// What the window's pixel format turned out to be.
struct glimpConfig_t {
	int width;
	int height;
	bool fullScreen;
	int colorBits;
	int depthBits;
	int stencilBits;
	int displayFrequency;
};

// One attempt of the fall-back through pixel formats: the mode's bits per
// pixel, the channel size asked of GL, depth and stencil, and the colour
// bits recorded on success.
struct glimpModeAttempt_t {
	int bitsPerPixel;
	int channelBits;
	int depthBits;
	int stencilBits;
	int colorBits;
};
constexpr int GLIMP_MODE_ATTEMPTS = 16;
glimpModeAttempt_t GLimp_ModeAttempt(int attempt);

// Opens the window through the fall-back sequence; on success fills config.
bool GLimp_Init(const glimpParms_t &parms, glimpConfig_t &config);
bool GLimp_SetScreenParms(const glimpParms_t &parms);
// The window itself closes with SDL's shutdown.
void GLimp_Shutdown();
void GLimp_SwapBuffers();
// Whether the last window opened covers the whole screen.
bool GLimp_IsFullScreen();
void *GLimp_ExtensionPointer(const char *name);

// 256 entries per channel; the first call saves the ramps ResetGamma restores.
void GLimp_SetGamma(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]);
void GLimp_ResetGamma();

// The GL context is current on one thread at a time: the render thread
// takes it on entry and gives it back on exit.
void GLimp_ActivateContext();
void GLimp_DeactivateContext();

// The render-thread switch, copied from r_multithread once at start-up.
extern bool glimpRenderThreadEnabled;

void GLimp_InitMultithread();

// Flags of GLimp_GrabInput: 2 cancels 1; the remembered state is not used
// on this platform.
enum {
	GRAB_ENABLE = 1,
	GRAB_REENABLE = 2,
	GRAB_HIDECURSOR = 4,
	GRAB_SETSTATE = 8,
};
// Grabs or frees the mouse and shows or hides the cursor of the window.
void GLimp_GrabInput(int flags);
// Texture memory of the video card in megabytes, guessed unless sys_videoRam sets it.
int Sys_GetVideoRam();

#endif
