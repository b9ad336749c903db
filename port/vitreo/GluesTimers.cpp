// The GLUT side's time base, elapsed time, redisplay and timers.
#include "port/vitreo/Glues.h"
#include "port/vitreo/LibTimers.h"

namespace vitreo {

// Keeps the GLUT side's timers in milliseconds since gluTimeBase and passes them to the list step
// shared with the EGL side. readGluTimeBase has to run before timers are added, because moving the
// base shifts what the stored due times mean.
LibTimer *gluTimerList;
uint64_t gluTimeBase;

namespace {

uint64_t SystemTimeMicros() {
	aos::timeVal_t now;
	if (ITimer) {
		ITimer->GetSysTime(&now);
	} else {
		aos::TimeOfDay(&now);
	}
	return uint64_t(now.seconds) * 1000000 + now.micros;
}

}

void readGluTimeBase() {
	gluTimeBase = SystemTimeMicros();
}

int64_t gluElapsedMillis() {
	return static_cast<int64_t>(SystemTimeMicros() - gluTimeBase) / 1000;
}

void postGluRedisplay() {
	animate = 1;
}

void addGluTimer(LibContext *, int32_t milliseconds, void (*function)(int32_t), int32_t value) {
	pushTimer(&gluTimerList, value, gluElapsedMillis() + milliseconds, 0, function, 0);
	_initGLUtimer = 1;
}

void setGluRedrawInterval(int32_t milliseconds) {
	pushTimer(&gluTimerList, 0, gluElapsedMillis() + milliseconds, milliseconds, nullptr, 1);
	_initGLUtimer = 1;
}

void processGluTimers() {
	if (!gluTimerList) {
		if (animate == 0) {
			// Ten microseconds, so that an idle loop without timers gives up some processor time.
			aos::MicroSleep(10);
		}
		return;
	}
	runTimerList(&gluTimerList, gluElapsedMillis(), &animate);
}

}
