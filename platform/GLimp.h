#ifndef VORN3_PLATFORM_GLIMP_H
#define VORN3_PLATFORM_GLIMP_H

// The GL window's set-up services that start-up reads.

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
