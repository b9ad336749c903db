#ifndef VORN3_PLATFORM_GLIMP_H
#define VORN3_PLATFORM_GLIMP_H

// The GL window's set-up services that start-up reads.

// The render-thread switch, copied from r_multithread once at start-up.
extern bool glimpRenderThreadEnabled;

void GLimp_InitMultithread();
// Texture memory of the video card in megabytes, guessed unless sys_videoRam sets it.
int Sys_GetVideoRam();

#endif
