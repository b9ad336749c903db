// AhiStream, one looping AHI channel its caller fills.
#ifndef VORN3_PORT_VITREO_AHISTREAM_H
#define VORN3_PORT_VITREO_AHISTREAM_H

#include <atomic>

#include "port/system/Ahi.h"

// The stream engine: one AHI channel looping over a buffer that its caller
// fills, and the position AHI plays at. Failures print one line and give 0.

namespace vitreo {

struct AhiStream {
	aos::channelInfo_t effect{};
	aos::hook_t positionHook{};
	uint32_t requestedRate = 0;
	aos::msgPort_t *port = nullptr;
	aos::ahiRequest_t *request = nullptr;
	aos::audioCtrl_t *audio = nullptr;
	uint32_t bufferSize = 0;
	void *buffer = nullptr;
	uint32_t channels = 0;
	uint32_t samples = 0;
	uint32_t one = 0;
	uint32_t bits = 0;
	uint32_t rate = 0;
	// -1 while closed.
	int32_t openResult = -1;
	// 0 while the sound is loaded.
	int32_t loadResult = -1;
	// Channel 0's offset as the position hook last heard it.
	std::atomic<uint32_t> reportedOffset{0};
	std::atomic<uint32_t> position{0};
};

extern AhiStream ahiStream;

// Takes the rate from "inputrate" (0 or 44100: 44100; 11025, 22050 and
// 48000 as they are; else 44100), 16 bits, and one channel when
// "nostereo" is 1, else two. 1 on success.
int AhiStreamInit();
uint32_t AhiStreamPosition();
// Releases, in reverse order, what is open.
void AhiStreamShutdown();

}

#endif
