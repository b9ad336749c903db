// The small AHI device, its requests and the record of what it played.
#ifndef VORN3_PLATFORM_AHIDEVICE_H
#define VORN3_PLATFORM_AHIDEVICE_H

#include <cstdint>
#include <vector>

// A small AHI of our own: "ahi.device" unit 0 with reply ports and I/O
// requests. Unit 0 plays write requests at their frequency, one after the
// other; a write linked to the one before it follows it without a gap. What
// it played is kept for whoever wants to hear it (the tests).

constexpr uint16_t CMD_WRITE = 3;

// Sample types of a write.
enum {
	AHIST_M8S = 0,
	AHIST_M16S = 1,
	AHIST_S8S = 2,
	AHIST_S16S = 3,
	AHIST_M32S = 8,
	AHIST_S32S = 10,
};

// Fixed-point 1.0 and the centre position.
constexpr int32_t AHI_UNITY_VOLUME = 0x10000;
constexpr int32_t AHI_CENTRE_POSITION = 0x8000;

struct axAHIPort;
struct axAHIUnit;

struct AHIRequest {
	axAHIPort *replyPort;
	axAHIUnit *unit;
	uint16_t version;
	uint16_t command;
	int8_t error;
	void *data;
	uint32_t length;
	uint32_t frequency;
	int32_t type;
	int32_t volume;
	int32_t position;
	// The write this one follows without a gap, or null.
	AHIRequest *link;
	// Sent and not yet replied.
	bool pending;
};

axAHIPort *AHI_CreatePort();
void AHI_DeletePort(axAHIPort *port);
AHIRequest *AHI_CreateRequest(axAHIPort *replyPort);
AHIRequest *AHI_DuplicateRequest(const AHIRequest *request);
void AHI_DeleteRequest(AHIRequest *request);

// 0 on success; only "ahi.device" unit 0 exists.
int AHI_OpenDevice(const char *name, uint32_t unit, AHIRequest *request, uint32_t flags);
void AHI_CloseDevice(AHIRequest *request);
// Sends without waiting; WaitIO returns once the request is replied.
void AHI_SendIO(AHIRequest *request);
void AHI_WaitIO(AHIRequest *request);

// What unit 0 has played since it was opened.
struct ahiPlayed_t {
	std::vector<uint8_t> samples;
	int writes;
	// Writes that did not follow the previous write without a gap.
	int gaps;
	int32_t type;
	uint32_t frequency;
	int32_t volume;
	int32_t position;
};
ahiPlayed_t AHI_Played();

#endif
