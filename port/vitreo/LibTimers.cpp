// The EGL side's timer list, redraw interval, idle step and frame-rate
// timers.
#include "port/vitreo/LibTimers.h"

#include "port/vitreo/Glues.h"
#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibPrint.h"

namespace vitreo {

namespace {

// Runs timers kept in doubly linked lists of allocated nodes. pushTimer adds a node, and
// runTimerList fires at most one per call and frees it unless it repeats; the EGL side uses
// timerList with the wall clock, the GLUT side its own list and time base. A list's due times and
// the now passed in must come from the same clock.
const char spinner[] = "|/-~\\";

int32_t NextValue(int32_t value) {
	// Unsigned arithmetic lets the count wrap past the largest value without signed overflow.
	return static_cast<int32_t>(static_cast<uint32_t>(value) + 1);
}

void PrintSpinner(int32_t value) {
	// Keeps the index within 0 to 4 for negative values too: -1 gives 4.
	const int32_t index = ((value % 5) + 5) % 5;
	printAndFlush("%c", spinner[index]);
}

}

bool pushTimer(LibTimer **list, int32_t value, int64_t due, int32_t interval, void (*callback)(int32_t),
	uint8_t repeat) {
	LibTimer *node = static_cast<LibTimer *>(aos::IExec->AllocVecTags(sizeof(LibTimer), nullptr));
	if (!node) {
		return false;
	}
	node->value = value;
	node->due = due;
	node->interval = interval;
	node->callback = callback;
	node->repeat = repeat;
	node->previous = nullptr;
	node->next = *list;
	if (*list) {
		(*list)->previous = node;
	}
	*list = node;
	return true;
}

void runTimerList(LibTimer **list, int64_t now, int32_t *redraw) {
	// With now at 5000 and the only timer due at 5200, this drops from 6000 to 5200 and the step
	// sleeps 200 ms.
	int64_t next = now + 1000;
	LibTimer *candidate = nullptr;
	for (LibTimer *node = *list; node; node = node->next) {
		if (node->due < now) {
			// Later matches overwrite earlier ones, and new nodes go in at the head, so the
			// overdue timer added first wins.
			candidate = node;
		}
		if (node->due < next) {
			next = node->due;
		}
	}
	if (candidate) {
		if (candidate->callback) {
			// The node is still linked here, so a callback may push new timers; the links are read
			// only afterwards.
			candidate->callback(candidate->value);
		} else {
			*redraw = 1;
		}
		if (candidate->repeat) {
			// Counted from now, not from the old due time, so missed intervals are not made up.
			candidate->due = candidate->interval + now;
		} else {
			if (candidate->previous) {
				candidate->previous->next = candidate->next;
			} else {
				*list = candidate->next;
			}
			if (candidate->next) {
				candidate->next->previous = candidate->previous;
			}
			aos::IExec->FreeVec(candidate);
		}
	}
	if (*redraw == 0 && next > now) {
		aos::MicroSleep(static_cast<uint64_t>(next - now) * 1000);
	}
}

void freeTimerList(LibTimer **list) {
	while (LibTimer *node = *list) {
		*list = node->next;
		aos::IExec->FreeVec(node);
	}
}

int32_t frameInterval(int32_t rate) {
	// Whole milliseconds: a rate of 60 gives 16, and one above 1000 gives 0.
	return rate > 0 ? 1000 / rate : 1000;
}

void addTimer(LibContext *, int32_t milliseconds, void (*callback)(int32_t), int32_t value) {
	_initEGLtimer = 1;
	pushTimer(&timerList, value, wallClockMillis() + milliseconds, 0, callback, 0);
}

void setRedrawInterval(int32_t milliseconds) {
	_initEGLtimer = 1;
	pushTimer(&timerList, 0, wallClockMillis() + milliseconds, milliseconds, nullptr, 1);
}

void processTimers() {
	runTimerList(&timerList, wallClockMillis(), &ESanimate);
}

void idleStep() {
	if (timerList) {
		processTimers();
	} else if (ESanimate == 0) {
		aos::MicroSleep(10);
	}
}

void postRedisplay() {
	ESanimate = 1;
}

void setEglFrameRate(int32_t rate) {
	eglFrameRate = rate;
}

void setGluFrameRate(int32_t rate) {
	gluFrameRate = rate;
}

void eglFpsTimer(int32_t value) {
	_initEGLtimer = 1;
	// Each frame adds the next one-shot timer, so a changed rate counts from the following frame.
	pushTimer(&timerList, NextValue(value), wallClockMillis() + frameInterval(eglFrameRate), 0, eglFpsTimer, 0);
	if (egldebug) {
		PrintSpinner(NextValue(value));
	}
	ESanimate = 1;
}

void gluFpsTimer(int32_t value) {
	addGluTimer(nullptr, frameInterval(gluFrameRate), gluFpsTimer, NextValue(value));
	if (gludebug) {
		PrintSpinner(NextValue(value));
	}
	postGluRedisplay();
}

}
