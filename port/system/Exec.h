// The stand-in's exec: libraries, devices, message ports, I/O requests,
// tasks, signals, memory and the processor's description.
#ifndef VORN3_PORT_SYSTEM_EXEC_H
#define VORN3_PORT_SYSTEM_EXEC_H

#include "port/system/Tags.h"

// exec: libraries, devices and their interfaces, message ports, I/O
// requests, tasks and signals, memory and the processor's description.

namespace aos {

struct task_t;
struct msgPort_t;
struct portQueue_t;

struct message_t {
	message_t *next;
	msgPort_t *replyPort;
	uint32_t length;
};

// A port belongs to the task that made it; a message put to it raises the
// port's signal in that task.
struct msgPort_t {
	int8_t signalBit;
	task_t *task;
	portQueue_t *queue;
};

struct device_t : library_t {};

// The head of every device request; a device's own request extends it.
struct ioRequest_t {
	message_t message;
	device_t *device;
	void *unit;
	uint16_t command;
	uint8_t flags;
	int8_t error;
};

struct cpuInfo_t {
	uint32_t family;
	uint32_t model;
	uint64_t speed;
	uint32_t vectorUnit;  // 1 AltiVec
	uint32_t cacheSizes[3];
	const char *modelString;
	const char *versionString;
};

// Tag of AllocVecTags: the block is filled with the tag's value.
constexpr uint32_t MEMORY_CLEAR_WITH = TAG_USER + 1;

struct execIFace_t : interface_t {
	library_t *(*OpenLibrary)(const char *name, uint32_t version);
	void (*CloseLibrary)(library_t *library);
	interface_t *(*GetInterface)(library_t *library, const char *name, uint32_t version, const tag_t *tags);
	void (*DropInterface)(interface_t *iface);

	msgPort_t *(*CreateMsgPort)();
	void (*DeleteMsgPort)(msgPort_t *port);
	message_t *(*GetMsg)(msgPort_t *port);
	void (*ReplyMsg)(message_t *message);

	ioRequest_t *(*CreateIORequest)(msgPort_t *replyPort, uint32_t size);
	void (*DeleteIORequest)(ioRequest_t *request);
	// 0 when the device opened; the request then names it.
	int8_t (*OpenDevice)(const char *name, int32_t unit, ioRequest_t *request, uint32_t flags);
	void (*CloseDevice)(ioRequest_t *request);

	// Null names the calling task.
	task_t *(*FindTask)(const char *name);
	void (*Signal)(task_t *task, uint32_t signals);
	// Sets the masked signals of the calling task to the new ones and
	// returns the signals as they were.
	uint32_t (*SetSignal)(uint32_t newSignals, uint32_t mask);
	// Waits for any of the signals, clears and returns those that came.
	uint32_t (*Wait)(uint32_t signals);

	void *(*AllocVecTags)(uint64_t size, const tag_t *tags);
	void (*FreeVec)(void *memory);

	void (*GetCPUInfo)(cpuInfo_t *info);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_EXEC_ENTRIES(ENTRY) ENTRY(OpenLibrary) ENTRY(CloseLibrary) ENTRY(GetInterface) ENTRY(DropInterface) \
	ENTRY(CreateMsgPort) ENTRY(DeleteMsgPort) ENTRY(GetMsg) ENTRY(ReplyMsg) ENTRY(CreateIORequest) \
	ENTRY(DeleteIORequest) ENTRY(OpenDevice) ENTRY(CloseDevice) ENTRY(FindTask) ENTRY(Signal) ENTRY(SetSignal) \
	ENTRY(Wait) ENTRY(AllocVecTags) ENTRY(FreeVec) ENTRY(GetCPUInfo)


extern execIFace_t *IExec;

}

#endif
