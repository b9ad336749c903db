// The stand-in's lowlevel: the four game ports.
#ifndef VORN3_PORT_SYSTEM_LOWLEVEL_H
#define VORN3_PORT_SYSTEM_LOWLEVEL_H

#include "port/system/Tags.h"

// lowlevel: the four game ports.

namespace aos {

// A port's state: the device type in the top four bits, directions and
// buttons below.
constexpr uint32_t PORT_TYPE_MASK = 0xF0000000u;
constexpr uint32_t PORT_TYPE_GAME_CONTROLLER = 0x10000000u;
constexpr uint32_t PORT_TYPE_MOUSE = 0x20000000u;
constexpr uint32_t PORT_TYPE_JOYSTICK = 0x30000000u;
constexpr uint32_t PORT_TYPE_UNKNOWN = 0x40000000u;

constexpr uint32_t PORT_RIGHT = 1u << 0;
constexpr uint32_t PORT_LEFT = 1u << 1;
constexpr uint32_t PORT_DOWN = 1u << 2;
constexpr uint32_t PORT_UP = 1u << 3;
constexpr uint32_t PORT_PLAY = 1u << 17;
constexpr uint32_t PORT_REVERSE = 1u << 18;
constexpr uint32_t PORT_FORWARD = 1u << 19;
constexpr uint32_t PORT_GREEN = 1u << 20;
constexpr uint32_t PORT_YELLOW = 1u << 21;
constexpr uint32_t PORT_RED = 1u << 22;
constexpr uint32_t PORT_BLUE = 1u << 23;

struct lowLevelIFace_t : interface_t {
	uint32_t (*ReadJoyPort)(uint32_t port);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_LOWLEVEL_ENTRIES(ENTRY) ENTRY(ReadJoyPort)


}

#endif
