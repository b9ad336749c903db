// Waiting for datagrams until the next game frame is due.
#ifndef VORN3_NETWORK_FRAMEWAIT_H
#define VORN3_NETWORK_FRAMEWAIT_H

#include "platform/NetPort.h"

// The millisecond clock cannot say how much of its last millisecond is
// left, so that one is waited in short pieces: an idle side sleeps through
// it instead of polling, and its frame runs within a piece of the tick.
constexpr int NET_LAST_MSEC_WAIT_USEC = 250;

// One datagram, waiting at most msecLeft milliseconds; a negative wait
// only polls.
inline bool Net_GetPacketBeforeFrame(axNetPort &port, netadr_t &from, void *data, int &size, int maxSize,
	int msecLeft) {
	if (msecLeft == 0) {
		return port.GetPacketWithin(from, data, size, maxSize, NET_LAST_MSEC_WAIT_USEC);
	}
	return port.GetPacketBlocking(from, data, size, maxSize, msecLeft);
}

#endif
