// Start and stop of the media library under the platform.
#ifndef VORN3_PLATFORM_STARTUP_H
#define VORN3_PLATFORM_STARTUP_H

// Start and stop of the media library under the platform.

// Starts its timer, video and joystick parts; false on failure.
bool Sys_StartSDL();
// Opens every joystick and reports it, or reports that there is none.
void Sys_StartJoysticks();
void Sys_StopSDL();
// The media library's text for its last failure.
const char *Sys_LastErrorText();

#endif
