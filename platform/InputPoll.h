// The appends to the polled input lists.
#ifndef VORN3_PLATFORM_INPUTPOLL_H
#define VORN3_PLATFORM_INPUTPOLL_H

// The appends to the polled input lists, made while the media library's
// events are turned into platform events; each takes critical section 0.

void Sys_AddKeyboardPoll(int key, bool down);
void Sys_AddMousePoll(int action, int value);
void Sys_AddJoystickPoll(int axis, int value);
// Sets the growth step of the three lists.
void Sys_SetPollGranularity(int keyboard, int mouse, int joystick);
void Sys_ClearPolls();
void Sys_FreePolls();

#endif
