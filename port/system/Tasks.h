// Tasks, signals and message ports as both back ends give them.
#ifndef VORN3_PORT_SYSTEM_TASKS_H
#define VORN3_PORT_SYSTEM_TASKS_H

#include "port/system/Exec.h"

// Tasks, signals and message ports as both back ends give them: every
// thread is a task of its own, made when it first asks; a port takes a
// free signal of the task that makes it.

namespace aos {

task_t *CurrentTask();
void SignalTask(task_t *task, uint32_t signals);
uint32_t SetTaskSignals(uint32_t newSignals, uint32_t mask);
uint32_t WaitTaskSignals(uint32_t signals);

// Null when the task has no free signal left.
msgPort_t *NewPort();
// Messages still queued are left to their senders.
void DisposePort(msgPort_t *port);
void PutPortMessage(msgPort_t *port, message_t *message);
message_t *TakePortMessage(msgPort_t *port);
// Back to the message's reply port; a message without one is dropped.
void ReplyPortMessage(message_t *message);

// A cleared request with room for any device's, replying to the port.
ioRequest_t *NewRequest(msgPort_t *replyPort, uint32_t size);
void DisposeRequest(ioRequest_t *request);

}

#endif
