// User commands: their buttons and impulses, and the generator's interface.
#ifndef VORN3_FRAMEWORK_USERCMDGEN_H
#define VORN3_FRAMEWORK_USERCMDGEN_H

#include <cstddef>
#include <cstdint>

// Button bits of axUsercmd::buttons.
enum {
	BUTTON_ATTACK = 0x01,
	BUTTON_RUN = 0x02,
	BUTTON_ZOOM = 0x04,
	BUTTON_SCORES = 0x08,
	BUTTON_MLOOK = 0x10,
	BUTTON_5 = 0x20,
	BUTTON_6 = 0x40,
	BUTTON_7 = 0x80,
};

// Bit 0 of axUsercmd::flags flips with every new impulse.
constexpr int UCF_IMPULSE_SEQUENCE = 0x01;

// Button numbers that bindings name ("_forward", "_impulse3"); 0 is none.
enum usercmdButton_t {
	UB_NONE = 0,
	UB_UP = 1,
	UB_DOWN = 2,
	UB_LEFT = 3,
	UB_RIGHT = 4,
	UB_FORWARD = 5,
	UB_BACK = 6,
	UB_LOOKUP = 7,
	UB_LOOKDOWN = 8,
	UB_STRAFE = 9,
	UB_MOVELEFT = 10,
	UB_MOVERIGHT = 11,
	UB_BUTTON0 = 12,
	UB_BUTTON7 = 19,
	UB_ATTACK = 20,
	UB_SPEED = 21,
	UB_ZOOM = 22,
	UB_SHOWSCORES = 23,
	UB_MLOOK = 24,
	UB_IMPULSE0 = 25,
	UB_IMPULSE19 = UB_IMPULSE0 + 19,
	// Impulses 62 and 63 hold a button but never send an impulse.
	UB_IMPULSE61 = UB_IMPULSE0 + 61,
	UB_IMPULSE63 = UB_IMPULSE0 + 63,
	UB_MAX_BUTTONS = 89,
};

// The player's input of one 16 ms tic. Its 32 bytes are also the record of
// the session's command demos, so the layout is fixed.
class axUsercmd {
public:
	int32_t gameFrame;
	int32_t gameTime;
	int32_t duplicateCount;
	uint8_t buttons;
	int8_t forwardMove;
	int8_t rightMove;
	int8_t upMove;
	// Pitch, yaw and roll: degrees times 65536/360, wrapped to 16 bits.
	int16_t angles[3];
	// Running totals of the mouse motion, wrapped to 16 bits.
	int16_t mouseX;
	int16_t mouseY;
	int8_t impulse;
	uint8_t flags;
	// The tic the command was made for; 0 for a command built directly.
	int32_t sequence;

	// Converts the angles and the sequence between little-endian and the
	// host's order; the other fields are left alone.
	void ByteSwap();
	// Compares what the player did, not when.
	bool operator==(const axUsercmd &other) const;
	bool operator!=(const axUsercmd &other) const { return !(*this == other); }
};
static_assert(sizeof(axUsercmd) == 32, "a user command is 32 bytes");
static_assert(offsetof(axUsercmd, buttons) == 12 && offsetof(axUsercmd, angles) == 16 &&
				  offsetof(axUsercmd, mouseX) == 22 && offsetof(axUsercmd, impulse) == 26 &&
				  offsetof(axUsercmd, sequence) == 28,
	"the user command's byte layout");

// Why user commands may be held back (bits of the inhibit mask).
enum {
	INHIBIT_SESSION = 0,
	INHIBIT_ASYNC = 1,
};

// Turns the player's input into one user command per tic. Every operation
// but GenerateTicUsercmd, which the asynchronous tic calls inside it, takes
// critical section 0: the held buttons are shared with the timer thread.
class axUsercmdGen {
public:
	virtual ~axUsercmdGen() = default;

	virtual void Init() = 0;
	// Forgets the carried impulse, the toggles, held buttons and the view.
	virtual void InitForNewMap() = 0;
	virtual void Shutdown() = 0;
	// Releases every held button; the key bindings call it on each change.
	virtual void Clear() = 0;
	virtual void ClearAngles() = 0;
	// Any inhibiting reason freezes movement and look.
	virtual void InhibitUsercmd(int reason, bool inhibit) = 0;
	// The command generated for the tic; a tic later than the next is an error.
	virtual axUsercmd TicCmd(int ticNumber) = 0;
	// Builds and stores the command of the coming tic; runs on the timer
	// thread inside the asynchronous tic when com_asyncInput is set.
	virtual void GenerateTicUsercmd() = 0;
	// The button number of a binding text, 0 when it names none.
	virtual int ButtonIdForCommand(const char *command) = 0;
	virtual int NumUserCommands() = 0;
	virtual const char *UserCommandName(int index) = 0;
	virtual void MouseState(int *x, int *y, int *button, bool *down) = 0;
	// 1 held, 0 not, -1 out of range.
	virtual int ButtonState(int key) = 0;
	virtual int KeyState(int key) = 0;
	// Builds a command now without storing it.
	virtual axUsercmd BuildDirectUsercmd() = 0;
};

extern axUsercmdGen *usercmdGen;

#endif
