#include "platform/Input.h"

#include <SDL.h>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "platform/Terminal.h"

namespace {

// Console lines travel as user events with this code.
constexpr int USER_EVENT_CONSOLE = SE_CONSOLE;

}

void Sys_QueueConsoleCommand(const char *text) {
	const int length = static_cast<int>(std::strlen(text)) + 1;
	char *copy = static_cast<char *>(Mem_Alloc(length));
	std::memcpy(copy, text, length);
	SDL_Event event;
	event.type = SDL_USEREVENT;
	event.user.code = USER_EVENT_CONSOLE;
	event.user.data1 = reinterpret_cast<void *>(static_cast<intptr_t>(length));
	event.user.data2 = copy;
	if (SDL_PushEvent(&event) != 0) {
		Mem_Free(copy);
	}
}

void Sys_GenerateEvents() {
	if (const char *line = Sys_ConsoleInput()) {
		Sys_QueueConsoleCommand(line);
	}
	SDL_PumpEvents();
}

sysEvent_t Sys_GetEvent() {
	sysEvent_t none = {SE_NONE, 0, 0, 0, nullptr};
	SDL_Event event;
	while (SDL_PollEvent(&event)) {
		switch (event.type) {
		case SDL_QUIT:
			Sys_QueueConsoleCommand("quit");
			return none;
		case SDL_USEREVENT:
			if (event.user.code == USER_EVENT_CONSOLE) {
				sysEvent_t console = {SE_CONSOLE, 0, 0,
					static_cast<int32_t>(reinterpret_cast<intptr_t>(event.user.data1)), event.user.data2};
				return console;
			}
			common->Warning("unknown user event %u", event.user.code);
			continue;
		default:
			// Keys, mouse and joystick come with the input of the window.
			continue;
		}
	}
	return none;
}

void Sys_ClearEvents() {
	SDL_Event event;
	while (SDL_PollEvent(&event)) {
		if (event.type == SDL_USEREVENT && event.user.code == USER_EVENT_CONSOLE) {
			Mem_Free(event.user.data2);
		}
	}
}

void Sys_InitScanTable() {}
