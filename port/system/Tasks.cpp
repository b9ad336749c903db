// Tasks made per thread, their signals, message ports and I/O requests,
// shared by both back ends.
#include "port/system/Tasks.h"

#include <cstring>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "port/system/Ahi.h"

namespace aos {

// Gives each thread a task with a word of signals, and builds ports and requests on it.
// PutPortMessage queues a message and raises the port's bit; the owner wakes in WaitTaskSignals
// and empties the queue with TakePortMessage. Replies travel the same way to the replyPort. The
// task's lock guards its signal words, the queue's lock its messages.
struct task_t {
	std::mutex lock;
	std::condition_variable raised;
	uint32_t signals = 0;
	uint32_t allocated = 0;
};

struct portQueue_t {
	std::mutex lock;
	std::deque<message_t *> messages;
};

namespace {

// Signals below 16 are the system's (the song's end uses 0x10); ports take
// theirs from 16 up.
constexpr int FIRST_PORT_SIGNAL = 16;

// The task dies with its thread, so no port or caller may use its pointer after that.
thread_local std::unique_ptr<task_t> threadTask;

}

task_t *CurrentTask() {
	if (!threadTask) {
		threadTask = std::make_unique<task_t>();
	}
	return threadTask.get();
}

void SignalTask(task_t *task, uint32_t signals) {
	if (!task) {
		return;
	}
	{
		std::lock_guard<std::mutex> guard(task->lock);
		task->signals |= signals;
	}
	task->raised.notify_all();
}

uint32_t SetTaskSignals(uint32_t newSignals, uint32_t mask) {
	task_t *task = CurrentTask();
	std::lock_guard<std::mutex> guard(task->lock);
	const uint32_t old = task->signals;
	// A mask of 0 changes nothing and just reads the signals.
	task->signals = (old & ~mask) | (newSignals & mask);
	return old;
}

uint32_t WaitTaskSignals(uint32_t signals) {
	task_t *task = CurrentTask();
	std::unique_lock<std::mutex> guard(task->lock);
	// The condition is tested before sleeping, so a signal raised earlier still counts; a mask of
	// 0 would wait forever.
	task->raised.wait(guard, [&] { return (task->signals & signals) != 0; });
	const uint32_t came = task->signals & signals;
	// With 0x30000 pending and 0x10000 awaited, 0x20000 stays for a later wait.
	task->signals &= ~came;
	return came;
}

msgPort_t *NewPort() {
	task_t *task = CurrentTask();
	int bit = -1;
	{
		std::lock_guard<std::mutex> guard(task->lock);
		for (int candidate = FIRST_PORT_SIGNAL; candidate < 32; candidate++) {
			if (!(task->allocated & (1u << candidate))) {
				bit = candidate;
				task->allocated |= 1u << candidate;
				// Clears what a former port on this bit left pending, which would wake the new
				// owner for nothing.
				task->signals &= ~(1u << candidate);
				break;
			}
		}
	}
	if (bit < 0) {
		return nullptr;
	}
	msgPort_t *port = new msgPort_t;
	port->signalBit = static_cast<int8_t>(bit);
	port->task = task;
	port->queue = new portQueue_t;
	return port;
}

void DisposePort(msgPort_t *port) {
	if (!port) {
		return;
	}
	{
		std::lock_guard<std::mutex> guard(port->task->lock);
		port->task->allocated &= ~(1u << port->signalBit);
	}
	delete port->queue;
	delete port;
}

void PutPortMessage(msgPort_t *port, message_t *message) {
	{
		std::lock_guard<std::mutex> guard(port->queue->lock);
		port->queue->messages.push_back(message);
	}
	// Raised after queueing, so the woken task finds the message.
	SignalTask(port->task, 1u << port->signalBit);
}

message_t *TakePortMessage(msgPort_t *port) {
	std::lock_guard<std::mutex> guard(port->queue->lock);
	if (port->queue->messages.empty()) {
		return nullptr;
	}
	message_t *message = port->queue->messages.front();
	port->queue->messages.pop_front();
	return message;
}

void ReplyPortMessage(message_t *message) {
	if (message && message->replyPort) {
		PutPortMessage(message->replyPort, message);
	}
}

namespace {

union requestStorage_t {
	ioRequest_t request;
	ahiRequest_t ahi;
};

}

ioRequest_t *NewRequest(msgPort_t *replyPort, uint32_t size) {
	// The union's full size is allocated whatever size asks for; size is only recorded as the
	// message length.
	requestStorage_t *storage = new requestStorage_t;
	std::memset(storage, 0, sizeof(*storage));
	storage->request.message.replyPort = replyPort;
	storage->request.message.length = size;
	return &storage->request;
}

void DisposeRequest(ioRequest_t *request) {
	delete reinterpret_cast<requestStorage_t *>(request);
}

}
