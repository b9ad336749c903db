// The threads, critical sections and signal events over the media
// library, and the millisecond clock.
#include "platform/Threads.h"

#include <SDL.h>

#include "framework/Common.h"
#include "platform/Terminal.h"

namespace {

// Wraps SDL mutexes, condition variables and threads behind fixed slot numbers, all kept in one
// static state. Sys_InitThreads has to run first, on the main thread, since it creates the objects
// the other calls reach by index. An event is a flag plus a condition, both handled under the
// signals section, while threads enter and leave the table under section 0.
struct axThreadState {
	bool ready;
	Uint32 mainThreadId;
	SDL_mutex *sections[MAX_CRITICAL_SECTIONS];
	SDL_cond *conditions[MAX_TRIGGER_EVENTS];
	bool signalled[MAX_TRIGGER_EVENTS];
	bool waiting[MAX_TRIGGER_EVENTS];
	sysThreadInfo_t *threads[MAX_THREADS];
	uint32_t threadCount;
};

axThreadState state;

}

void Sys_InitThreads() {
	state.mainThreadId = SDL_ThreadID();
	state.ready = true;

	for (int i = 0; i < MAX_CRITICAL_SECTIONS; i++) {
		state.sections[i] = SDL_CreateMutex();
		if (!state.sections[i]) {
			Sys_Printf("ERROR: SDL_CreateMutex failed\n");
			return;
		}
	}
	for (int i = 0; i < MAX_TRIGGER_EVENTS; i++) {
		state.conditions[i] = SDL_CreateCond();
		if (!state.conditions[i]) {
			Sys_Printf("ERROR: SDL_CreateCond failed\n");
			return;
		}
		state.signalled[i] = false;
		state.waiting[i] = false;
	}
	for (int i = 0; i < MAX_THREADS; i++) {
		state.threads[i] = nullptr;
	}
	state.threadCount = 0;
}

void Sys_ShutdownThreads() {
	for (int i = 0; i < MAX_THREADS; i++) {
		// An entry is left only where Sys_DestroyThread did not take it out. Threads go before the
		// mutexes and conditions, which they could still be using.
		if (!state.threads[i]) {
			continue;
		}
		Sys_Printf("WARNING: Thread '%s' still running\n", state.threads[i]->name);
		SDL_KillThread(state.threads[i]->threadHandle);
		state.threads[i] = nullptr;
	}
	for (int i = 0; i < MAX_TRIGGER_EVENTS; i++) {
		if (state.conditions[i]) {
			SDL_DestroyCond(state.conditions[i]);
		}
		state.conditions[i] = nullptr;
		state.signalled[i] = false;
		state.waiting[i] = false;
	}
	for (int i = 0; i < MAX_CRITICAL_SECTIONS; i++) {
		if (state.sections[i]) {
			SDL_DestroyMutex(state.sections[i]);
		}
		state.sections[i] = nullptr;
	}
}

// SDL mutexes are recursive: a thread may enter a section it already holds and must leave it as
// many times. The index is used as it comes, so it has to be 0 to 4.
void Sys_EnterCriticalSection(int index) {
	if (SDL_LockMutex(state.sections[index]) != 0) {
		common->Error("ERROR: SDL_LockMutex failed\n");
	}
}

void Sys_LeaveCriticalSection(int index) {
	if (SDL_UnlockMutex(state.sections[index]) != 0) {
		common->Error("ERROR: SDL_UnlockMutex failed\n");
	}
}

void Sys_WaitForEvent(int index) {
	Sys_EnterCriticalSection(CRITICAL_SECTION_SIGNALS);
	// The flag catches a trigger that came before the wait, and the loop sends stray wake-ups back
	// to sleep. SDL_CondWait frees the section while it sleeps; otherwise no thread could trigger.
	while (!state.signalled[index]) {
		state.waiting[index] = true;
		const int result = SDL_CondWait(state.conditions[index], state.sections[CRITICAL_SECTION_SIGNALS]);
		state.waiting[index] = false;
		if (result != 0) {
			SDL_UnlockMutex(state.sections[CRITICAL_SECTION_SIGNALS]);
			common->Error("ERROR: SDL_CondWait failed\n");
		}
	}
	state.signalled[index] = false;
	Sys_LeaveCriticalSection(CRITICAL_SECTION_SIGNALS);
}

void Sys_TriggerEvent(int index) {
	Sys_EnterCriticalSection(CRITICAL_SECTION_SIGNALS);
	state.signalled[index] = true;
	if (state.waiting[index] && SDL_CondSignal(state.conditions[index]) != 0) {
		SDL_UnlockMutex(state.sections[CRITICAL_SECTION_SIGNALS]);
		common->Error("ERROR: SDL_CondSignal failed\n");
	}
	Sys_LeaveCriticalSection(CRITICAL_SECTION_SIGNALS);
}

void Sys_CreateThread(xthread_t function, void *parms, sysThreadInfo_t &info, const char *name) {
	// Held until the record is filled in and listed, so a new thread calling Sys_GetThreadName
	// waits and then finds itself.
	Sys_EnterCriticalSection(CRITICAL_SECTION_ZERO);
	SDL_Thread *thread = SDL_CreateThread(function, parms);
	if (!thread) {
		Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
		common->Error("ERROR: SDL_thread for '%s' failed\n", name);
	}
	info.threadHandle = thread;
	info.name = name;
	info.threadId = SDL_GetThreadID(thread);
	if (state.threadCount < MAX_THREADS) {
		// The table keeps the address, so info must stay in place until Sys_DestroyThread removes
		// it.
		state.threads[state.threadCount++] = &info;
	} else {
		common->DevPrintf("WARNING: MAX_THREADS reached\n");
	}
	Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
}

void Sys_DestroyThread(sysThreadInfo_t &info) {
	// Joined before section 0 is entered, since the ending thread may need that section itself.
	// This only waits; it does not ask the thread to stop.
	SDL_WaitThread(info.threadHandle, nullptr);
	info.name = nullptr;
	info.threadHandle = nullptr;
	info.threadId = 0;

	Sys_EnterCriticalSection(CRITICAL_SECTION_ZERO);
	for (uint32_t i = 0; i < state.threadCount; i++) {
		if (state.threads[i] != &info) {
			continue;
		}
		// Closing the gap keeps the entries below threadCount non-null, as Sys_GetThreadName
		// needs. Removing the first of three moves 1 to 0 and 2 to 1, then clears 2.
		for (uint32_t j = i + 1; j < state.threadCount; j++) {
			state.threads[j - 1] = state.threads[j];
		}
		state.threads[--state.threadCount] = nullptr;
		break;
	}
	Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
}

const char *Sys_GetThreadName(int *index) {
	const Uint32 id = SDL_ThreadID();
	Sys_EnterCriticalSection(CRITICAL_SECTION_ZERO);
	for (uint32_t i = 0; i < state.threadCount; i++) {
		if (state.threads[i]->threadId == id) {
			if (index) {
				*index = static_cast<int>(i);
			}
			const char *name = state.threads[i]->name;
			Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
			return name;
		}
	}
	if (index) {
		*index = -1;
	}
	Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
	return "main";
}

SDL_Thread *Sys_MainThreadHandle() {
	return nullptr;
}

bool Sys_IsMainThread() {
	if (!state.ready) {
		return true;
	}
	return SDL_ThreadID() == state.mainThreadId;
}

uint32_t Sys_Milliseconds() {
	// The 32-bit count wraps after about 49 days; unsigned differences stay right across the wrap.
	return SDL_GetTicks();
}

void Sys_Sleep(int msec) {
	SDL_Delay(msec);
}
