// The recording exec and dos: libraries, ports, signals, memory with its
// refusals, printing, the preferences folder and the clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "port/system/Tasks.h"
#include "port/system/record/RecordState.h"

namespace aos {

namespace record {

namespace {

// A name is matched together with its device flag, and iface is what GetInterface hands out for
// that entry.
struct libraryEntry_t {
	const char *name;
	bool device;
	interface_t *iface;
};

// The libraries the wrapper only opens and closes.
interface_t picassoInterface, keymapInterface, iconInterface, layersInterface;

// The position in this table is also the index into both arrays of baseSet_t, which size
// themselves from it. A name without a row here cannot be opened.
libraryEntry_t entries[] = {
	{"intuition.library", false, &intuitionInterface},
	{"graphics.library", false, &graphicsInterface},
	{"Picasso96API.library", false, &picassoInterface},
	{"keymap.library", false, &keymapInterface},
	{"icon.library", false, &iconInterface},
	{"asl.library", false, &aslInterface},
	{"layers.library", false, &layersInterface},
	{"ogles2.library", false, &gles2Interface},
	{"lowlevel.library", false, &lowLevelInterface},
	{"timer.device", true, &timerInterface},
	{"console.device", true, &consoleInterface},
	{"ahi.device", true, &ahiInterface},
};

// Both arrays have a slot for every row, though a row uses only one of them; this way one index
// serves for libraries and devices alike.
struct baseSet_t {
	library_t libraries[sizeof(entries) / sizeof(entries[0])];
	device_t devices[sizeof(entries) / sizeof(entries[0])];
	baseSet_t() {
		for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); i++) {
			libraries[i] = library_t{entries[i].name, 1};
			devices[i].name = entries[i].name;
			devices[i].version = 1;
		}
	}
};

// The set is built on first use and never moves, which matters because LibraryInterface recognises
// a base by its address.
baseSet_t &Bases() {
	static baseSet_t bases;
	return bases;
}

int EntryIndex(const char *name, bool device) {
	for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); i++) {
		// The kind must match too: "timer.device" looked up as a library gives -1, and so does a
		// null name.
		if (entries[i].device == device && name && std::strcmp(entries[i].name, name) == 0) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

std::string NameOf(const library_t *base) {
	return base && base->name ? base->name : "";
}

library_t *OpenLibrary(const char *name, uint32_t version) {
	const bool fails = Note("OpenLibrary", {version}, nullptr, name ? name : "");
	const int index = EntryIndex(name, false);
	// A test can fail the function as a whole, which Note reports, or the function with one name,
	// such as "OpenLibrary graphics.library", which Fails reports. The version is recorded but not
	// compared.
	if (fails || Fails(std::string("OpenLibrary ") + (name ? name : "")) || index < 0) {
		return nullptr;
	}
	Opened(name, 1);
	return &Bases().libraries[index];
}

void CloseLibrary(library_t *library) {
	Note("CloseLibrary", {}, nullptr, NameOf(library));
	if (library) {
		Opened(NameOf(library), -1);
	}
}

interface_t *GetInterface(library_t *library, const char *name, uint32_t version, const tag_t *tags) {
	const bool fails = Note("GetInterface", {version}, tags, NameOf(library) + " " + (name ? name : ""));
	// Only the interface called "main" exists; any other name is refused after being noted.
	if (fails || Fails("GetInterface " + NameOf(library)) || !library || !name || std::strcmp(name, "main") != 0) {
		return nullptr;
	}
	interface_t *iface = LibraryInterface(library);
	if (iface) {
		// DropInterface receives only the interface, so the library is stored here for it to find
		// the name whose count it lowers.
		iface->library = library;
		Opened(NameOf(library) + " interface", 1);
	}
	return iface;
}

void DropInterface(interface_t *iface) {
	Note("DropInterface", {}, nullptr, iface ? NameOf(iface->library) : "");
	if (iface) {
		Opened(NameOf(iface->library) + " interface", -1);
	}
}

msgPort_t *CreateMsgPort() {
	if (Note("CreateMsgPort")) {
		return nullptr;
	}
	msgPort_t *port = NewPort();
	if (port) {
		Opened("message port", 1);
	}
	return port;
}

void DeleteMsgPort(msgPort_t *port) {
	Note("DeleteMsgPort", {Address(port)});
	if (port) {
		Opened("message port", -1);
		DisposePort(port);
	}
}

message_t *GetMsg(msgPort_t *port) {
	// The message is taken before the note so that the record can tell a message (1) from an empty
	// or null port (0).
	message_t *message = port ? TakePortMessage(port) : nullptr;
	Note("GetMsg", {Address(port), message ? 1 : 0});
	return message;
}

void ReplyMsg(message_t *message) {
	Note("ReplyMsg", {Address(message)});
	// Window messages are offered to their own queue first; only what it does not claim is
	// answered through the message's port.
	if (!ReplyWindowMessage(message)) {
		ReplyPortMessage(message);
	}
}

ioRequest_t *CreateIORequest(msgPort_t *replyPort, uint32_t size) {
	if (Note("CreateIORequest", {size}) || !replyPort) {
		return nullptr;
	}
	Opened("I/O request", 1);
	return NewRequest(replyPort, size);
}

void DeleteIORequest(ioRequest_t *request) {
	Note("DeleteIORequest", {Address(request)});
	if (request) {
		Opened("I/O request", -1);
		DisposeRequest(request);
	}
}

int8_t OpenDevice(const char *name, int32_t unit, ioRequest_t *request, uint32_t flags) {
	const bool fails = Note("OpenDevice", {unit, flags}, nullptr, name ? name : "");
	const int index = EntryIndex(name, true);
	if (fails || Fails(std::string("OpenDevice ") + (name ? name : "")) || index < 0 || !request) {
		// The failure is reported twice, in the request and as the result, so callers may check
		// either.
		if (request) {
			request->error = -1;
		}
		return -1;
	}
	request->device = &Bases().devices[index];
	request->error = 0;
	Opened(name, 1);
	return 0;
}

void CloseDevice(ioRequest_t *request) {
	Note("CloseDevice", {}, nullptr, request ? NameOf(request->device) : "");
	if (request && request->device) {
		Opened(NameOf(request->device), -1);
	}
}

task_t *FindTask(const char *name) {
	Note("FindTask", {}, nullptr, name ? name : "");
	// A null name asks for the calling task, as in exec; no task is ever found by name.
	return name ? nullptr : CurrentTask();
}

void Signal(task_t *task, uint32_t signals) {
	Note("Signal", {Address(task), signals});
	SignalTask(task, signals);
}

uint32_t SetSignal(uint32_t newSignals, uint32_t mask) {
	Note("SetSignal", {newSignals, mask});
	return SetTaskSignals(newSignals, mask);
}

uint32_t Wait(uint32_t signals) {
	Note("Wait", {signals});
	return WaitTaskSignals(signals);
}

// Blocks larger than this are refused as a machine of the target's size would.
constexpr uint64_t LARGEST_BLOCK = uint64_t(1) << 30;

void *AllocVecTags(uint64_t size, const tag_t *tags) {
	// The note comes first, so oversized requests are recorded too. A block of exactly 1 << 30
	// bytes is still allowed; one byte more is refused.
	if (Note("AllocVecTags", {static_cast<int64_t>(size)}, tags) || size > LARGEST_BLOCK) {
		return nullptr;
	}
	// malloc(0) may return null, which a caller would take for a failed allocation, so an empty
	// block gets one byte.
	void *memory = std::malloc(size ? size : 1);
	if (memory) {
		// Without this tag the contents are whatever malloc left there, not zeros.
		if (const tag_t *clear = FindTag(tags, MEMORY_CLEAR_WITH)) {
			std::memset(memory, static_cast<int>(clear->data), size);
		}
		Opened("memory block", 1);
	}
	return memory;
}

void FreeVec(void *memory) {
	Note("FreeVec", {Address(memory)});
	if (memory) {
		Opened("memory block", -1);
		std::free(memory);
	}
}

void GetCPUInfo(cpuInfo_t *info) {
	Note("GetCPUInfo");
	*info = CpuInfo();
}

execIFace_t execInterface = AOS_INTERFACE(execIFace_t, AOS_EXEC_ENTRIES);

// Starts at 0 and changes only through SetIoErr; reading it with IoErr does not clear it.
int32_t lastIoErr;

void PutStr(const char *text) {
	Note("PutStr", {}, nullptr, text ? text : "");
	std::fputs(text ? text : "", stdout);
}

void VPrintf(const char *format, va_list args) {
	// Longer output is cut to 4095 characters, and the record and stdout get the same cut text.
	char text[4096];
	std::vsnprintf(text, sizeof(text), format, args);
	Note("VPrintf", {}, nullptr, text);
	std::fputs(text, stdout);
}

int32_t IoErr() {
	Note("IoErr", {lastIoErr});
	return lastIoErr;
}

bool PrefsPath(const char *name, char *path, int32_t size) {
	const std::string full = PrefsDirectory() + (name && name[0] ? std::string("/") + name : std::string());
	// The comparison leaves room for the terminator: "prefs" and "a.cfg" make "prefs/a.cfg", 11
	// characters, which needs a size of at least 12. On refusal path is not written. A null or
	// empty name gives the folder itself.
	if (size <= 0 || full.size() >= static_cast<size_t>(size)) {
		return false;
	}
	std::memcpy(path, full.c_str(), full.size() + 1);
	return true;
}

dosIFace_t dosInterface = AOS_INTERFACE(dosIFace_t, AOS_DOS_ENTRIES);

}

library_t *LibraryBase(const std::string &name) {
	// Libraries are searched before devices; an unknown name gives null.
	int index = EntryIndex(name.c_str(), false);
	if (index >= 0) {
		return &Bases().libraries[index];
	}
	index = EntryIndex(name.c_str(), true);
	return index >= 0 ? &Bases().devices[index] : nullptr;
}

interface_t *LibraryInterface(library_t *base) {
	baseSet_t &bases = Bases();
	for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); i++) {
		// The base is compared by address against both arrays, so a null or foreign pointer
		// matches nothing and gives null.
		if (base == &bases.libraries[i] || base == &bases.devices[i]) {
			return entries[i].iface;
		}
	}
	return nullptr;
}

void SetIoErr(int32_t code) {
	lastIoErr = code;
}

}

execIFace_t *IExec = &record::execInterface;
dosIFace_t *IDOS = &record::dosInterface;

void TimeOfDay(timeVal_t *time) {
	// Splits the test's clock, not the real one: 1000500000 microseconds become 1000 seconds and
	// 500000 micros.
	const uint64_t now = record::ClockMicros();
	time->seconds = static_cast<uint32_t>(now / 1000000);
	time->micros = static_cast<uint32_t>(now % 1000000);
}

void MicroSleep(uint64_t micros) {
	record::Note("MicroSleep", {static_cast<int64_t>(micros)});
	// No real time passes: the call returns at once with the clock moved on, so code that waits
	// for a time runs at full speed.
	record::AdvanceClock(micros);
}

}
