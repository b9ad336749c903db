// The stand-in's intuition: screens, windows, their messages and the pointer.
#ifndef VORN3_PORT_SYSTEM_INTUITION_H
#define VORN3_PORT_SYSTEM_INTUITION_H

#include "port/system/Exec.h"
#include "port/system/Graphics.h"

// intuition: screens, public-screen locks, windows, their messages and the
// mouse pointer.

namespace aos {

// Describes screens and windows, the numbers that configure them and the messages they send.
// Options go as tag lists to the open calls of intuitionIFace_t, which return the records. A
// window's events then arrive as windowMessage_t at its userPort, to be taken with GetMsg and
// handed back with ReplyMsg. A screen from LockPubScreen is given back with UnlockPubScreen, one
// from OpenScreenTagList with CloseScreen.
struct screen_t {
	int32_t width;
	int32_t height;
	viewPort_t viewPort;
	bitMap_t *bitMap;
};

struct window_t {
	int16_t left, top;
	// Outer size, borders included.
	int16_t width, height;
	int16_t borderLeft, borderTop, borderRight, borderBottom;
	// The area inside the borders: an outer width of 648 with side borders of 4 each leaves 640.
	int16_t innerWidth, innerHeight;
	// One raised signal can stand for several messages, so a reader takes messages until GetMsg
	// gives null.
	msgPort_t *userPort;
	rastPort_t *rastPort;
	screen_t *screen;
};

// Window message classes.
constexpr uint32_t WINDOW_MSG_NEW_SIZE = 0x00000002u;
// Each class is a single bit, so several fit in one mask: new size and close together are 0x202.
constexpr uint32_t WINDOW_MSG_REFRESH = 0x00000004u;
constexpr uint32_t WINDOW_MSG_MOUSE_BUTTONS = 0x00000008u;
constexpr uint32_t WINDOW_MSG_MOUSE_MOVE = 0x00000010u;
constexpr uint32_t WINDOW_MSG_CLOSE = 0x00000200u;
constexpr uint32_t WINDOW_MSG_RAW_KEY = 0x00000400u;
constexpr uint32_t WINDOW_MSG_EXTENDED_MOUSE = 0x08000000u;

// Codes of a mouse-button message.
constexpr uint16_t BUTTON_SELECT_DOWN = 1;
// Each release is its press plus one, so odd codes are presses and even codes releases.
constexpr uint16_t BUTTON_SELECT_UP = 2;
constexpr uint16_t BUTTON_MENU_DOWN = 3;
constexpr uint16_t BUTTON_MENU_UP = 4;
constexpr uint16_t BUTTON_MIDDLE_DOWN = 5;
constexpr uint16_t BUTTON_MIDDLE_UP = 6;

struct windowMessage_t {
	// Must stay first: ports carry message_t pointers, and the receiver casts them back to the
	// whole record.
	message_t message;
	uint32_t messageClass;
	uint16_t code;
	uint16_t qualifier;
	int16_t mouseX, mouseY;
	window_t *window;
};

// Window flags.
constexpr uint32_t WINDOW_FLAG_REPORT_MOUSE = 0x00000200u;
constexpr uint32_t WINDOW_FLAG_ACTIVATE = 0x00001000u;
constexpr uint32_t WINDOW_FLAG_RMB_TRAP = 0x00010000u;

// Window tags.
constexpr uint32_t WINDOW_LEFT = TAG_USER + 0x100;
// Window tags count from TAG_USER + 0x100 and screen tags from 0x200, so the two ranges stay
// apart; this one is 0x80000101.
constexpr uint32_t WINDOW_TOP = TAG_USER + 0x101;
constexpr uint32_t WINDOW_INNER_WIDTH = TAG_USER + 0x102;
constexpr uint32_t WINDOW_INNER_HEIGHT = TAG_USER + 0x103;
constexpr uint32_t WINDOW_SCREEN = TAG_USER + 0x104;
constexpr uint32_t WINDOW_TITLE = TAG_USER + 0x105;
constexpr uint32_t WINDOW_BORDERLESS = TAG_USER + 0x106;
constexpr uint32_t WINDOW_ACTIVATE = TAG_USER + 0x107;
constexpr uint32_t WINDOW_RMB_TRAP = TAG_USER + 0x108;
constexpr uint32_t WINDOW_SIMPLE_REFRESH = TAG_USER + 0x109;
constexpr uint32_t WINDOW_REPORT_MOUSE = TAG_USER + 0x10A;
constexpr uint32_t WINDOW_DRAG_BAR = TAG_USER + 0x10B;
constexpr uint32_t WINDOW_DEPTH_GADGET = TAG_USER + 0x10C;
constexpr uint32_t WINDOW_SIZE_GADGET = TAG_USER + 0x10D;
constexpr uint32_t WINDOW_CLOSE_GADGET = TAG_USER + 0x10E;
constexpr uint32_t WINDOW_MESSAGES = TAG_USER + 0x10F;
constexpr uint32_t WINDOW_FLAGS = TAG_USER + 0x110;
constexpr uint32_t WINDOW_MIN_WIDTH = TAG_USER + 0x111;
constexpr uint32_t WINDOW_MIN_HEIGHT = TAG_USER + 0x112;
constexpr uint32_t WINDOW_MAX_WIDTH = TAG_USER + 0x113;
constexpr uint32_t WINDOW_MAX_HEIGHT = TAG_USER + 0x114;
constexpr uint32_t WINDOW_BACKFILL = TAG_USER + 0x115;
// A window option the library turns on in both modes.
constexpr uint32_t WINDOW_OPTION_A8 = 0x800000A8u;

// Screen tags.
constexpr uint32_t SCREEN_DISPLAY_ID = TAG_USER + 0x200;
constexpr uint32_t SCREEN_WIDTH = TAG_USER + 0x201;
constexpr uint32_t SCREEN_HEIGHT = TAG_USER + 0x202;
constexpr uint32_t SCREEN_DEPTH = TAG_USER + 0x203;
constexpr uint32_t SCREEN_SHOW_TITLE = TAG_USER + 0x204;
constexpr uint32_t SCREEN_QUIET = TAG_USER + 0x205;

// A pointer image; SetWindowPointer with none restores the system's.
struct pointerImage_t {
	int16_t width, height;
	int16_t offsetX, offsetY;
};

// A new entry must also join AOS_INTUITION_ENTRIES, or AOS_INTERFACE leaves its pointer null.
struct intuitionIFace_t : interface_t {
	screen_t *(*LockPubScreen)(const char *name);
	void (*UnlockPubScreen)(const char *name, screen_t *screen);
	screen_t *(*OpenScreenTagList)(const tag_t *tags);
	void (*CloseScreen)(screen_t *screen);
	window_t *(*OpenWindowTagList)(const tag_t *tags);
	void (*CloseWindow)(window_t *window);
	void (*ActivateWindow)(window_t *window);
	void (*SetWindowPointer)(window_t *window, const pointerImage_t *image);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_INTUITION_ENTRIES(ENTRY) ENTRY(LockPubScreen) ENTRY(UnlockPubScreen) ENTRY(OpenScreenTagList) \
	ENTRY(CloseScreen) ENTRY(OpenWindowTagList) ENTRY(CloseWindow) ENTRY(ActivateWindow) ENTRY(SetWindowPointer)


}

#endif
