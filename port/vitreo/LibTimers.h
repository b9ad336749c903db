// The timer lists and frame-rate timers of both sides.
#ifndef VORN3_PORT_VITREO_LIBTIMERS_H
#define VORN3_PORT_VITREO_LIBTIMERS_H

#include "port/vitreo/LibState.h"

// The EGL side's timer list and frame-rate timers, and the list steps the
// GLUT side's timers share.

namespace vitreo {

// A node at the head of the list; false when none could be allocated.
bool pushTimer(LibTimer **list, int32_t value, int64_t due, int32_t interval, void (*callback)(int32_t),
	uint8_t repeat);
// One step of a list at the time now: the last overdue node in list order
// fires (a node without a callback sets the redraw flag), then repeats or
// goes; with no redraw pending it sleeps until the earliest due time, at
// most a second.
void runTimerList(LibTimer **list, int64_t now, int32_t *redraw);
// Frees every node.
void freeTimerList(LibTimer **list);
// Milliseconds between the frames of a rate; a rate of 0 or less gives a second.
int32_t frameInterval(int32_t rate);

void addTimer(LibContext *context, int32_t milliseconds, void (*callback)(int32_t), int32_t value);
void setRedrawInterval(int32_t milliseconds);
void processTimers();
void idleStep();
void postRedisplay();
void setEglFrameRate(int32_t rate);
void setGluFrameRate(int32_t rate);
void eglFpsTimer(int32_t value);
void gluFpsTimer(int32_t value);

}

#endif
