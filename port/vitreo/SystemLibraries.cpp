// The table of libraries and devices the wrapper opens, their interfaces,
// failures and the end of the program.
#include "port/vitreo/SystemLibraries.h"

#include <cstdio>
#include <cstdlib>

#include "port/vitreo/Glues.h"

namespace vitreo {

namespace {

// Both pointers lead to the library's global variables, so the same rows serve opening, a later
// retry and closing.
struct libraryRow_t {
	const char *name;
	aos::library_t **base;
	aos::interface_t **iface;
};

// The globals have interface types of their own, while the table holds one common type. The cast
// relies on all these pointers having the same representation; rows without Slot name globals
// already of the common type.
template <typename T> aos::interface_t **Slot(T **iface) {
	return reinterpret_cast<aos::interface_t **>(iface);
}

const libraryRow_t libraryRows[] = {
	{"intuition.library", &intuitionBase, Slot(&IIntuition)},
	{"graphics.library", &graphicsBase, Slot(&IGraphics)},
	{"Picasso96API.library", &picassoBase, &IPicasso},
	{"keymap.library", &keymapBase, &IKeymap},
	{"icon.library", &iconBase, &IIcon},
	{"asl.library", &aslBase, Slot(&IAsl)},
	{"layers.library", &layersBase, &ILayers},
	{"ogles2.library", &ogles2Base, Slot(&IOGLES2)},
	{"lowlevel.library", &lowLevelBase, Slot(&ILowLevel)},
};

void PrintOpenFailure(const char *name) {
	std::printf("Unable to open '%s' version %d\n", name, 0);
}

void PrintInterfaceFailure(const char *name) {
	std::printf("Unable to get the interface for '%s'\n", name);
}

// A failure is printed and returned as null, so the caller's global stays null and a later call
// asks again.
template <typename T> T *DeviceInterface(aos::device_t *device, const char *name) {
	aos::interface_t *iface = aos::IExec->GetInterface(device, "main", 1, nullptr);
	if (!iface) {
		PrintInterfaceFailure(name);
	}
	return static_cast<T *>(iface);
}

void OpenTimerDevice() {
	// Each stage tests its own global, so a repeated call takes up the work at the first piece
	// still absent: port, request, device, interface.
	if (!timerPort) {
		timerPort = aos::IExec->CreateMsgPort();
		if (!timerPort) {
			return;
		}
		// Turns the port's signal number into a mask: signal 20 gives 0x100000.
		// closeSystemLibraries needs the mask to clear that signal.
		timerSignalMask = 1u << timerPort->signalBit;
	}
	if (!timerRequest) {
		timerRequest = aos::IExec->CreateIORequest(timerPort, 40);
	}
	if (timerRequest && !timerBase) {
		// OpenDevice returns 0 on success and fills in the request's device field, which is read
		// next.
		if (aos::IExec->OpenDevice("timer.device", aos::TIMER_UNIT_ECLOCK, timerRequest, 0) == 0) {
			timerBase = timerRequest->device;
		} else {
			PrintOpenFailure("timer.device");
		}
	}
	if (timerBase && !ITimer) {
		ITimer = DeviceInterface<aos::timerIFace_t>(timerBase, "timer.device");
	}
}

void OpenConsoleDevice() {
	if (!consoleBase) {
		// This request lives inside libSettings and is not allocated, so consoleBase alone tells
		// whether the device is open.
		if (aos::IExec->OpenDevice("console.device", aos::CONSOLE_UNIT_LIBRARY, &libSettings.consoleRequest, 0) == 0) {
			consoleBase = libSettings.consoleRequest.device;
		} else {
			PrintOpenFailure("console.device");
		}
	}
	if (consoleBase && !IConsole) {
		IConsole = DeviceInterface<aos::consoleIFace_t>(consoleBase, "console.device");
	}
}

}

aos::interface_t *openLibraryInterface(aos::library_t **base, const char *name, uint32_t version,
	uint32_t interfaceVersion, const char *interfaceName) {
	*base = aos::IExec->OpenLibrary(name, version);
	if (!*base) {
		PrintOpenFailure(name);
		return nullptr;
	}
	// The base is stored before the interface is requested. If the interface fails, the library
	// stays open, and openSystemLibraries later asks for the interface alone.
	aos::interface_t *iface =
		aos::IExec->GetInterface(*base, interfaceName ? interfaceName : "main", interfaceVersion, nullptr);
	if (!iface) {
		PrintInterfaceFailure(name);
	}
	return iface;
}

void closeLibraryInterface(aos::library_t **base, aos::interface_t **iface) {
	// The interface has to be dropped before its library is closed. Both variables end as null,
	// which makes a second call do nothing.
	if (*iface) {
		aos::IExec->DropInterface(*iface);
		*iface = nullptr;
	}
	if (*base) {
		aos::IExec->CloseLibrary(*base);
		*base = nullptr;
	}
}

void openSystemLibraries() {
	for (const libraryRow_t &row : libraryRows) {
		// A library already open stays as it is; one open without its
		// interface gets the interface only.
		if (!*row.base) {
			*row.iface = openLibraryInterface(row.base, row.name, 0, 1, nullptr);
		} else if (!*row.iface) {
			*row.iface = aos::IExec->GetInterface(*row.base, "main", 1, nullptr);
			if (!*row.iface) {
				PrintInterfaceFailure(row.name);
			}
		}
	}
	OpenTimerDevice();
	// Without the timer's port the time base and the console device are left out; a timer.device
	// that failed to open with its port in place does not stop here.
	if (!timerPort) {
		return;
	}
	readGluTimeBase();
	OpenConsoleDevice();
}

void closeSystemLibraries() {
	if (ITimer) {
		// Clears a timer signal still pending, while the mask is valid; it is zeroed with the port
		// below.
		aos::IExec->SetSignal(0, timerSignalMask);
		aos::IExec->DropInterface(ITimer);
		ITimer = nullptr;
	}
	if (timerBase) {
		// Closing needs the request, and the request refers to the port, so the order is device,
		// request, port.
		aos::IExec->CloseDevice(timerRequest);
		timerBase = nullptr;
	}
	if (timerRequest) {
		aos::IExec->DeleteIORequest(timerRequest);
		timerRequest = nullptr;
	}
	if (timerPort) {
		// Takes any messages still queued off the port before it is deleted.
		while (aos::IExec->GetMsg(timerPort)) {
		}
		aos::IExec->DeleteMsgPort(timerPort);
		timerPort = nullptr;
		timerSignalMask = 0;
	}
	if (IConsole) {
		aos::IExec->DropInterface(IConsole);
		IConsole = nullptr;
	}
	if (consoleBase) {
		aos::IExec->CloseDevice(&libSettings.consoleRequest);
		consoleBase = nullptr;
	}
	// The index is signed so that the loop can end below 0; with nine rows it starts at 8.
	for (int i = sizeof(libraryRows) / sizeof(libraryRows[0]) - 1; i >= 0; i--) {
		closeLibraryInterface(libraryRows[i].base, libraryRows[i].iface);
	}
}

void endProgram(int status) {
	// std::exit still runs static destructors and atexit handlers. They find the interface globals
	// null and must not call through them.
	closeSystemLibraries();
	std::exit(status);
}

}
