// Threads, critical sections, signal events and the clock.
#ifndef VORN3_PLATFORM_THREADS_H
#define VORN3_PLATFORM_THREADS_H

#include <cstdint>

// Threads, critical sections, signal events and the clock. Everything that
// runs off the main thread synchronises only through these.

constexpr int MAX_CRITICAL_SECTIONS = 5;
constexpr int MAX_TRIGGER_EVENTS = 10;
constexpr int MAX_THREADS = 10;

// Critical section 0 guards the asynchronous tic, the thread table and the
// shared state the tic reads; 4 is the signal events' own lock.
constexpr int CRITICAL_SECTION_ZERO = 0;
constexpr int CRITICAL_SECTION_SIGNALS = 4;

// Signal event 1: an asynchronous tic has run; 4: raised once at shutdown.
constexpr int TRIGGER_EVENT_TIC = 1;
constexpr int TRIGGER_EVENT_QUIT = 4;
// 6 to 9: the render thread's frame hand-off (frame ready, back end done,
// frame taken, thread finished).
constexpr int TRIGGER_EVENT_FRAME_READY = 6;
constexpr int TRIGGER_EVENT_BACKEND_DONE = 7;
constexpr int TRIGGER_EVENT_FRAME_TAKEN = 8;
constexpr int TRIGGER_EVENT_RENDER_FINISHED = 9;

struct SDL_Thread;

// A thread started through the platform; owned by the subsystem that
// starts it, the thread table only points to it.
struct sysThreadInfo_t {
	const char *name;
	SDL_Thread *threadHandle;
	uint32_t threadId;
};

typedef int (*xthread_t)(void *);

void Sys_InitThreads();
void Sys_ShutdownThreads();

void Sys_EnterCriticalSection(int index = CRITICAL_SECTION_ZERO);
void Sys_LeaveCriticalSection(int index = CRITICAL_SECTION_ZERO);

// Holds a critical section for the rest of the scope.
class axCriticalSectionLock {
public:
	explicit axCriticalSectionLock(int index = CRITICAL_SECTION_ZERO) : index(index) {
		Sys_EnterCriticalSection(index);
	}
	~axCriticalSectionLock() { Sys_LeaveCriticalSection(index); }
	axCriticalSectionLock(const axCriticalSectionLock &) = delete;
	axCriticalSectionLock &operator=(const axCriticalSectionLock &) = delete;

private:
	int index;
};

// Each event holds at most one trigger that nobody has waited for yet.
void Sys_WaitForEvent(int index);
void Sys_TriggerEvent(int index);

void Sys_CreateThread(xthread_t function, void *parms, sysThreadInfo_t &info, const char *name);
void Sys_DestroyThread(sysThreadInfo_t &info);
// Name of the calling thread ("main" when it is not in the table); its
// table position, or -1, goes through index when given.
const char *Sys_GetThreadName(int *index = nullptr);
bool Sys_IsMainThread();
// The handle of an engine main thread started apart from the program's
// first thread: none, as the engine runs on the first thread.
SDL_Thread *Sys_MainThreadHandle();

uint32_t Sys_Milliseconds();
void Sys_Sleep(int msec);

#endif
