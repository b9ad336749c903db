// The live exec and dos: libraries and interfaces, ports and signals that
// pump the X events, memory, printing, the preferences folder and the clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/CPUInfo.h"
#include "platform/GLLayerOptions.h"
#include "platform/Paths.h"
#include "port/system/Tasks.h"
#include "port/system/live/LiveState.h"

namespace aos {

namespace live {

namespace {

// A service that can be opened by name. The address of its base is what the program holds, and
// GetInterface finds the entry again by that address.
struct libraryEntry_t {
	const char *name;
	bool device;
	interface_t *iface;
	device_t base;
};

// These carry no functions of their own: their libraries can be opened and give an interface, but
// offer nothing to call.
interface_t picassoInterface, keymapInterface, iconInterface, layersInterface;

libraryEntry_t entries[] = {
	{"intuition.library", false, &intuitionInterface, {}},
	{"graphics.library", false, &graphicsInterface, {}},
	{"Picasso96API.library", false, &picassoInterface, {}},
	{"keymap.library", false, &keymapInterface, {}},
	{"icon.library", false, &iconInterface, {}},
	{"asl.library", false, &aslInterface, {}},
	{"layers.library", false, &layersInterface, {}},
	{"ogles2.library", false, &gles2Interface, {}},
	{"lowlevel.library", false, &lowLevelInterface, {}},
	{"timer.device", true, &timerInterface, {}},
	{"console.device", true, &consoleInterface, {}},
	{"ahi.device", true, &ahiInterface, {}},
};

// Both the name and the kind must match, so OpenLibrary does not find "timer.device". The base is
// filled in at each find, as the table leaves it empty.
libraryEntry_t *Find(const char *name, bool device) {
	for (libraryEntry_t &entry : entries) {
		if (entry.device == device && name && std::strcmp(entry.name, name) == 0) {
			entry.base.name = entry.name;
			entry.base.version = 1;
			return &entry;
		}
	}
	return nullptr;
}

// The version asked for is not compared, so a known name is enough to succeed.
library_t *OpenLibrary(const char *name, uint32_t) {
	libraryEntry_t *entry = Find(name, false);
	return entry ? &entry->base : nullptr;
}

// The entries are static and are not counted, so closing has nothing to free.
void CloseLibrary(library_t *) {}

interface_t *GetInterface(library_t *library, const char *name, uint32_t, const tag_t *) {
	// Each library has one interface, called "main"; other names get null.
	if (!library || !name || std::strcmp(name, "main") != 0) {
		return nullptr;
	}
	// The library is recognised by its address, so only a pointer that OpenLibrary or OpenDevice
	// gave out finds its interface.
	for (libraryEntry_t &entry : entries) {
		if (&entry.base == library) {
			entry.iface->library = library;
			return entry.iface;
		}
	}
	return nullptr;
}

void DropInterface(interface_t *) {}

msgPort_t *CreateMsgPort() {
	return NewPort();
}

void DeleteMsgPort(msgPort_t *port) {
	DisposePort(port);
}

message_t *GetMsg(msgPort_t *port) {
	return port ? TakePortMessage(port) : nullptr;
}

void ReplyMsg(message_t *message) {
	// A window's messages are made by this back end and are deleted when they come back. Only a
	// message that ReplyWindowMessage does not know goes on to its reply port.
	if (!ReplyWindowMessage(message)) {
		ReplyPortMessage(message);
	}
}

ioRequest_t *CreateIORequest(msgPort_t *replyPort, uint32_t size) {
	if (!replyPort) {
		return nullptr;
	}
	return NewRequest(replyPort, size);
}

void DeleteIORequest(ioRequest_t *request) {
	DisposeRequest(request);
}

int8_t OpenDevice(const char *name, int32_t, ioRequest_t *request, uint32_t) {
	libraryEntry_t *entry = Find(name, true);
	// A failed open returns -1 and leaves the request as it was.
	if (!entry || !request) {
		return -1;
	}
	// The device's base doubles as the library pointer that GetInterface expects.
	request->device = &entry->base;
	request->error = 0;
	return 0;
}

void CloseDevice(ioRequest_t *) {}

task_t *FindTask(const char *name) {
	// Only the calling task can be found, by passing null; a search by name gives null.
	return name ? nullptr : CurrentTask();
}

void Signal(task_t *task, uint32_t signals) {
	SignalTask(task, signals);
}

// A look at the signals is when the X server's events become messages.
uint32_t SetSignal(uint32_t newSignals, uint32_t mask) {
	// Must come before the signals are read, so that messages made from events already waiting are
	// counted in the answer.
	PumpWindowEvents();
	return SetTaskSignals(newSignals, mask);
}

uint32_t Wait(uint32_t signals) {
	return WaitTaskSignals(signals);
}

void *AllocVecTags(uint64_t size, const tag_t *tags) {
	if (size > 0x7FFFFFFF) {
		return nullptr;
	}
	// malloc may return null for zero bytes, which a caller would take for a lack of memory, so at
	// least one byte is asked for.
	void *memory = std::malloc(size ? size : 1);
	if (memory) {
		// Without the tag the memory keeps whatever it held. The value is the byte to fill with,
		// not a yes or no.
		if (const tag_t *clear = FindTag(tags, MEMORY_CLEAR_WITH)) {
			std::memset(memory, static_cast<int>(clear->data), size);
		}
	}
	return memory;
}

void FreeVec(void *memory) {
	std::free(memory);
}

void GetCPUInfo(cpuInfo_t *info) {
	// Static because the two strings handed out below point into it. They must outlive the call,
	// and another query may change them.
	static sysCPUInfo_t host;
	Sys_QueryCPU(host);
	*info = cpuInfo_t{};
	info->family = static_cast<uint32_t>(host.family);
	info->model = static_cast<uint32_t>(host.model);
	info->speed = static_cast<uint64_t>(host.clock);
	info->vectorUnit = host.altivec ? 1 : 0;
	for (int level = 0; level < 3; level++) {
		info->cacheSizes[level] = static_cast<uint32_t>(host.cacheBytes[level]);
	}
	info->modelString = host.modelName.c_str();
	info->versionString = host.version.c_str();
}

execIFace_t execInterface = AOS_INTERFACE(execIFace_t, AOS_EXEC_ENTRIES);

void PutStr(const char *text) {
	std::fputs(text ? text : "", stdout);
}

void VPrintf(const char *format, va_list args) {
	std::vprintf(format, args);
}

// The requesters answer without the user, so nothing is ever refused.
int32_t IoErr() {
	return 0;
}

// The platform layer's directory of the GL layer's settings, below the
// configuration path the engine starts with when nothing has set one.
bool PrefsPath(const char *name, char *path, int32_t size) {
	// This first call only finds out whether a path can be made yet; its result is overwritten by
	// the one at the end.
	if (!VitreoPath("", path, size)) {
		axStr configuration;
		if (!Sys_GetPath(SYS_PATH_CONFIG, configuration)) {
			return false;
		}
		// A base set earlier is kept, since this is reached only when the first try failed.
		SetVitreoBase(configuration.Text());
	}
	return VitreoPath(name ? name : "", path, size);
}

dosIFace_t dosInterface = AOS_INTERFACE(dosIFace_t, AOS_DOS_ENTRIES);

}

uint64_t MonotonicMicros() {
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	// Whole microseconds, rounded down: 5 s and 2500 ns give 5000002.
	return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

}

// Programs reach exec and dos through these two pointers; neither has an entry in the table of
// libraries.
execIFace_t *IExec = &live::execInterface;
dosIFace_t *IDOS = &live::dosInterface;

void TimeOfDay(timeVal_t *time) {
	const uint64_t now = live::MonotonicMicros();
	// 5000002 microseconds become 5 seconds and 2 micros, so micros stays below one million.
	time->seconds = static_cast<uint32_t>(now / 1000000);
	time->micros = static_cast<uint32_t>(now % 1000000);
}

void MicroSleep(uint64_t micros) {
	timespec wait;
	wait.tv_sec = static_cast<time_t>(micros / 1000000);
	// The remainder keeps the nanoseconds below one second. nanosleep refuses a larger value, and
	// the loop below would then never end.
	wait.tv_nsec = static_cast<long>(micros % 1000000) * 1000;
	// When a signal interrupts the sleep, nanosleep writes the time left into wait, so the next
	// round sleeps only the rest.
	while (nanosleep(&wait, &wait) != 0) {
	}
}

}
