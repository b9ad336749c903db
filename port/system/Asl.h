// The stand-in's asl: the screen-mode requester.
#ifndef VORN3_PORT_SYSTEM_ASL_H
#define VORN3_PORT_SYSTEM_ASL_H

#include "port/system/Tags.h"

// asl: the screen-mode requester.

namespace aos {

constexpr uint32_t ASL_SCREEN_MODE_REQUEST = 2;

constexpr uint32_t ASL_TITLE = TAG_USER + 0x300;
constexpr uint32_t ASL_MIN_WIDTH = TAG_USER + 0x301;
constexpr uint32_t ASL_MIN_HEIGHT = TAG_USER + 0x302;
constexpr uint32_t ASL_MIN_DEPTH = TAG_USER + 0x303;
constexpr uint32_t ASL_INITIAL_MODE = TAG_USER + 0x304;
constexpr uint32_t ASL_DEPTH_CHOICE = TAG_USER + 0x305;

struct screenModeRequester_t {
	uint32_t modeId;
	uint32_t width;
	uint32_t height;
	uint16_t depth;
};

struct aslIFace_t : interface_t {
	screenModeRequester_t *(*AllocAslRequest)(uint32_t type, const tag_t *tags);
	// False when the user cancels or the requester fails (IoErr says which).
	bool (*AslRequest)(screenModeRequester_t *request, const tag_t *tags);
	void (*FreeAslRequest)(screenModeRequester_t *request);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_ASL_ENTRIES(ENTRY) ENTRY(AllocAslRequest) ENTRY(AslRequest) ENTRY(FreeAslRequest)


}

#endif
