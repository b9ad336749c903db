// The user command generator: buttons from bindings, toggles, mouse and
// joystick turned into the view angles and moves of each tic.
#include "framework/UsercmdGenLocal.h"

#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "lib/core/Swap.h"
#include "platform/Input.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"

// Turns key, mouse and joystick events into one axUsercmd per tic. BuildCommand starts a fresh
// command from the carried impulse and flags, drains the event queues into held counts, latches
// and mouse deltas, then has MakeCurrent turn these into buttons, moves and view angles.
// GenerateTicUsercmd stores the result in a ring that TicCmd reads, while BuildDirectUsercmd
// returns it unstored; both use up the same pending input. The held state is shared between
// threads, so BuildCommand and its helpers, which take no lock themselves, must run with the
// critical section held.
void axUsercmd::ByteSwap() {
	for (int16_t &angle : angles) {
		angle = SwapLittleShort(angle);
	}
	sequence = SwapLittleLong(sequence);
}

// The sequence, the frame and time fields and the duplicate count are left out, so equal input
// from different tics compares equal. The mouse totals do count: motion too small to change an
// angle still makes two commands differ.
bool axUsercmd::operator==(const axUsercmd &other) const {
	return buttons == other.buttons && forwardMove == other.forwardMove && rightMove == other.rightMove &&
		   upMove == other.upMove && angles[0] == other.angles[0] && angles[1] == other.angles[1] &&
		   angles[2] == other.angles[2] && mouseX == other.mouseX && mouseY == other.mouseY &&
		   impulse == other.impulse && flags == other.flags;
}

namespace {

axCVar in_yawspeed("in_yawspeed", "140", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"yaw change speed when holding down _left or _right button");
axCVar in_pitchspeed("in_pitchspeed", "140", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"pitch change speed when holding down look _lookUp or _lookDown button");
axCVar in_angleSpeedKey("in_anglespeedkey", "2.5", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"angle change scale when holding down _speed button");
axCVar in_freeLook("in_freeLook", "1", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"look around with mouse (reverse _mlook button)", axCmdSystem::CompleteBoolean);
axCVar in_alwaysRun("in_alwaysRun", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"always run (reverse _speed button) - only in MP", axCmdSystem::CompleteBoolean);
axCVar in_toggleRun("in_toggleRun", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"pressing _speed button toggles run on/off - only in MP", axCmdSystem::CompleteBoolean);
axCVar in_toggleCrouch("in_toggleCrouch", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"pressing _movedown button toggles player crouching/standing", axCmdSystem::CompleteBoolean);
axCVar in_toggleZoom("in_toggleZoom", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"pressing _zoom button toggles zoom on/off", axCmdSystem::CompleteBoolean);
axCVar sensitivity("sensitivity", "7.5", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"mouse view sensitivity");
axCVar m_pitch("m_pitch", "0.022", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC, "mouse pitch scale");
axCVar m_yaw("m_yaw", "0.022", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC, "mouse yaw scale");
axCVar m_strafeScale("m_strafeScale", "6.25", CVAR_FLOAT | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"mouse strafe movement scale");
// The upper limit has to stay within MOUSE_HISTORY, since no more samples are kept.
axCVar m_smooth("m_smooth", "8", CVAR_INTEGER | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"number of samples blended for mouse viewing", 1, 8, axCmdSystem::CompleteIntegerRange<1, 8>);
axCVar m_strafeSmooth("m_strafeSmooth", "8", CVAR_INTEGER | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC,
	"number of samples blended for mouse moving", 1, 8, axCmdSystem::CompleteIntegerRange<1, 8>);
axCVar m_showMouseRate("m_showMouseRate", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_STATIC, "shows mouse movement",
	axCmdSystem::CompleteBoolean);
axCVar com_sensitivityJOY("com_sensitivityJOY", "50", CVAR_INTEGER | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_NOCHEAT |
	CVAR_STATIC, "sensitivity of Joypad frames per second");

enum { PITCH = 0, YAW = 1, ROLL = 2 };

constexpr int MAX_KEY_STATES = 254;
// Must be a power of two, because tic numbers are masked with this minus one to find their slot.
constexpr int MAX_TIC_COMMANDS = 64;
constexpr int MOUSE_HISTORY = 8;

struct userCmdName_t {
	const char *name;
	int button;
};

// The names bindings use, in the order the menus list them.
const userCmdName_t userCmdNames[] = {
	{"_moveUp", UB_UP},
	{"_moveDown", UB_DOWN},
	{"_left", UB_LEFT},
	{"_right", UB_RIGHT},
	{"_forward", UB_FORWARD},
	{"_back", UB_BACK},
	{"_lookUp", UB_LOOKUP},
	{"_lookDown", UB_LOOKDOWN},
	{"_strafe", UB_STRAFE},
	{"_moveLeft", UB_MOVELEFT},
	{"_moveRight", UB_MOVERIGHT},
	{"_attack", UB_ATTACK},
	{"_speed", UB_SPEED},
	{"_zoom", UB_ZOOM},
	{"_showScores", UB_SHOWSCORES},
	{"_mlook", UB_MLOOK},
	{"_button0", UB_BUTTON0},
	{"_button1", UB_BUTTON0 + 1},
	{"_button2", UB_BUTTON0 + 2},
	{"_button3", UB_BUTTON0 + 3},
	{"_button4", UB_BUTTON0 + 4},
	{"_button5", UB_BUTTON0 + 5},
	{"_button6", UB_BUTTON0 + 6},
	{"_button7", UB_BUTTON7},
	{"_impulse0", UB_IMPULSE0},
	{"_impulse1", UB_IMPULSE0 + 1},
	{"_impulse2", UB_IMPULSE0 + 2},
	{"_impulse3", UB_IMPULSE0 + 3},
	{"_impulse4", UB_IMPULSE0 + 4},
	{"_impulse5", UB_IMPULSE0 + 5},
	{"_impulse6", UB_IMPULSE0 + 6},
	{"_impulse7", UB_IMPULSE0 + 7},
	{"_impulse8", UB_IMPULSE0 + 8},
	{"_impulse9", UB_IMPULSE0 + 9},
	{"_impulse10", UB_IMPULSE0 + 10},
	{"_impulse11", UB_IMPULSE0 + 11},
	{"_impulse12", UB_IMPULSE0 + 12},
	{"_impulse13", UB_IMPULSE0 + 13},
	{"_impulse14", UB_IMPULSE0 + 14},
	{"_impulse15", UB_IMPULSE0 + 15},
	{"_impulse16", UB_IMPULSE0 + 16},
	{"_impulse17", UB_IMPULSE0 + 17},
	{"_impulse18", UB_IMPULSE0 + 18},
	{"_impulse19", UB_IMPULSE0 + 19},
	{"_impulse20", UB_IMPULSE0 + 20},
	{"_impulse21", UB_IMPULSE0 + 21},
	{"_impulse22", UB_IMPULSE0 + 22},
	{"_impulse23", UB_IMPULSE0 + 23},
	{"_impulse24", UB_IMPULSE0 + 24},
	{"_impulse25", UB_IMPULSE0 + 25},
	{"_impulse26", UB_IMPULSE0 + 26},
	{"_impulse27", UB_IMPULSE0 + 27},
	{"_impulse28", UB_IMPULSE0 + 28},
	{"_impulse29", UB_IMPULSE0 + 29},
	{"_impulse30", UB_IMPULSE0 + 30},
	{"_impulse31", UB_IMPULSE0 + 31},
	{"_impulse32", UB_IMPULSE0 + 32},
	{"_impulse33", UB_IMPULSE0 + 33},
	{"_impulse34", UB_IMPULSE0 + 34},
	{"_impulse35", UB_IMPULSE0 + 35},
	{"_impulse36", UB_IMPULSE0 + 36},
	{"_impulse37", UB_IMPULSE0 + 37},
	{"_impulse38", UB_IMPULSE0 + 38},
	{"_impulse39", UB_IMPULSE0 + 39},
	{"_impulse40", UB_IMPULSE0 + 40},
	{"_impulse41", UB_IMPULSE0 + 41},
	{"_impulse42", UB_IMPULSE0 + 42},
	{"_impulse43", UB_IMPULSE0 + 43},
	{"_impulse44", UB_IMPULSE0 + 44},
	{"_impulse45", UB_IMPULSE0 + 45},
	{"_impulse46", UB_IMPULSE0 + 46},
	{"_impulse47", UB_IMPULSE0 + 47},
	{"_impulse48", UB_IMPULSE0 + 48},
	{"_impulse49", UB_IMPULSE0 + 49},
	{"_impulse50", UB_IMPULSE0 + 50},
	{"_impulse51", UB_IMPULSE0 + 51},
	{"_impulse52", UB_IMPULSE0 + 52},
	{"_impulse53", UB_IMPULSE0 + 53},
	{"_impulse54", UB_IMPULSE0 + 54},
	{"_impulse55", UB_IMPULSE0 + 55},
	{"_impulse56", UB_IMPULSE0 + 56},
	{"_impulse57", UB_IMPULSE0 + 57},
	{"_impulse58", UB_IMPULSE0 + 58},
	{"_impulse59", UB_IMPULSE0 + 59},
	{"_impulse60", UB_IMPULSE0 + 60},
	{"_impulse61", UB_IMPULSE61},
	{"_impulse62", UB_IMPULSE0 + 62},
	{"_impulse63", UB_IMPULSE63},
};
constexpr int NUM_USER_COMMAND_NAMES = sizeof(userCmdNames) / sizeof(userCmdNames[0]);
static_assert(NUM_USER_COMMAND_NAMES == 88, "88 named buttons");

// A button that may act as a toggle: each press flips it while toggling.
struct axToggleState {
	int32_t on = 0;
	bool held = false;

	// Meant to run once per command. With toggling on, press, hold, release, press gives on = 1,
	// 1, 1, 0: held blocks a second flip until the button is seen released. With toggling off, on
	// simply follows the button, which also drops a state left from toggling.
	void Update(bool pressed, bool toggle) {
		if (!toggle) {
			on = pressed;
			held = false;
		} else if (pressed && !held) {
			on = !on;
			held = true;
		} else if (!pressed) {
			held = false;
		}
	}
	void Clear() {
		on = 0;
		held = false;
	}
};

// The last mouse samples, blended into the view and the strafe motion.
struct mouseSample_t {
	int32_t x;
	int32_t y;
};
// A ring indexed by the low bits of mouseHistoryIndex, so its size must be a power of two. Clear
// empties the pending deltas but not this ring, so earlier samples still take part in later
// averages.
mouseSample_t mouseHistory[MOUSE_HISTORY];
int mouseHistoryIndex = 0;

// Limits before the cast, as a float outside the range of int8_t has no defined conversion.
// Fractions are dropped toward zero: 12.9 becomes 12, and 137 becomes 127.
int8_t ClampMove(float move) {
	if (move > 127.0f) {
		return 127;
	}
	if (move < -128.0f) {
		return -128;
	}
	return static_cast<int8_t>(move);
}

// Degrees as a 16-bit angle: truncated toward zero, then wrapped.
int16_t AngleToShort(float degrees) {
	// 90 degrees give 16384, 180 give 32768, which is stored as -32768, and 450 give 81920, which
	// wraps to 16384 again.
	const double scaled = std::trunc(static_cast<double>(degrees * (65536.0f / 360.0f)));
	// NaN and infinity have no integer value, so they become angle 0.
	if (!std::isfinite(scaled)) {
		return 0;
	}
	// The remainder lies strictly between -65536 and 65536, so it fits the int32_t cast; the
	// unsigned cast then does the final wrap for negative values.
	const double wrapped = std::fmod(scaled, 65536.0);
	return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(wrapped)));
}

// Sums that wrap as the platform's counters do, without signed overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

class axUsercmdGenLocal : public axUsercmdGen {
public:
	axUsercmdGenLocal();

	void Init() override { initialized = true; }
	void InitForNewMap() override;
	void Shutdown() override { initialized = false; }
	void Clear() override;
	void ClearAngles() override;
	void InhibitUsercmd(int reason, bool inhibit) override;
	axUsercmd TicCmd(int ticNumber) override;
	void GenerateTicUsercmd() override;
	int ButtonIdForCommand(const char *command) override;
	int NumUserCommands() override { return UB_MAX_BUTTONS; }
	const char *UserCommandName(int index) override;
	void MouseState(int *x, int *y, int *button, bool *down) override;
	int ButtonState(int key) override;
	int KeyState(int key) override;
	axUsercmd BuildDirectUsercmd() override;

private:
	void ClearHeld();
	void BuildCommand();
	void KeyTransition(int key, bool down);
	void ReadMouseEvents();
	void ReadKeyboardEvents();
	void ReadJoystickEvents();
	void MakeCurrent();
	void MouseMove();
	void JoystickMove();
	// A button pressed since the last command counts as held in the next
	// one even when it was let go before it was built: no click or tap is
	// lost, however long a frame takes.
	bool Held(int button) const { return buttonCounts[button] > 0 || pressed[button]; }
	bool AlwaysRun() const;
	// Whether the run state is the opposite of the always-run state.
	bool Running() const { return (runToggle.on != 0) != AlwaysRun(); }

	// In degrees and never wrapped here; only the copy in the command is. Nothing here turns the
	// roll, so it stays 0.
	float viewAngles[3];
	// Flags and impulse of the last command, from which the next one starts. An impulse therefore
	// stays in every later command, and only the flipped sequence bit tells a new press from the
	// old one.
	int32_t carriedFlags;
	int32_t carriedImpulse;
	axToggleState crouchToggle;
	axToggleState runToggle;
	axToggleState zoomToggle;
	// How many keys hold each button. With two keys bound to _forward, letting go of one leaves 1,
	// so the button stays held.
	int32_t buttonCounts[UB_MAX_BUTTONS];
	// Set on a press and cleared once a command has been built from it, or by the calls that
	// discard input.
	bool pressed[UB_MAX_BUTTONS];
	bool keyDown[MAX_KEY_STATES];
	// One bit per reason; input reaches the command only while all bits are 0.
	int32_t inhibitMask;
	bool initialized;
	axUsercmd current;
	axUsercmd ticCommands[MAX_TIC_COMMANDS];
	// Running totals that ClearHeld leaves alone. They also grow while commands are inhibited,
	// unlike the deltas below, which are then thrown away.
	int32_t mouseTotalX;
	int32_t mouseTotalY;
	int32_t lastMouseButton;
	bool lastMouseDown;
	int32_t mouseDx;
	int32_t mouseDy;
	// Last position of each axis. A command without a new axis event uses the old value again, so
	// a stick held still keeps turning or moving.
	int32_t joystickAxis[MAX_JOYSTICK_AXES];
};

axUsercmdGenLocal::axUsercmdGenLocal()
	: viewAngles(), carriedFlags(0), carriedImpulse(0), buttonCounts(), pressed(), keyDown(), inhibitMask(0),
	  initialized(false), current(), ticCommands(), mouseTotalX(0), mouseTotalY(0), lastMouseButton(0),
	  lastMouseDown(false), mouseDx(0), mouseDy(0), joystickAxis() {
	runToggle.on = in_alwaysRun.GetBool();
}

// Always-run has an effect only in network play, whatever the variable says.
bool axUsercmdGenLocal::AlwaysRun() const {
	return in_alwaysRun.GetBool() && networkFront->IsActive();
}

void axUsercmdGenLocal::InitForNewMap() {
	axCriticalSectionLock lock;
	carriedFlags = 0;
	carriedImpulse = 0;
	crouchToggle.Clear();
	runToggle.Clear();
	zoomToggle.Clear();
	runToggle.on = in_alwaysRun.GetBool();
	ClearHeld();
	for (float &angle : viewAngles) {
		angle = 0.0f;
	}
}

// The caller must hold the lock. This also lifts every inhibit reason, while toggles, view,
// carried impulse and mouse totals stay. A key still down at this point counts as up: its later
// release is ignored by KeyTransition.
void axUsercmdGenLocal::ClearHeld() {
	std::memset(buttonCounts, 0, sizeof(buttonCounts));
	std::memset(pressed, 0, sizeof(pressed));
	std::memset(keyDown, 0, sizeof(keyDown));
	inhibitMask = 0;
	mouseDx = 0;
	mouseDy = 0;
	lastMouseButton = 0;
	lastMouseDown = false;
}

void axUsercmdGenLocal::Clear() {
	axCriticalSectionLock lock;
	ClearHeld();
}

void axUsercmdGenLocal::ClearAngles() {
	axCriticalSectionLock lock;
	for (float &angle : viewAngles) {
		angle = 0.0f;
	}
}

void axUsercmdGenLocal::InhibitUsercmd(int reason, bool inhibit) {
	// The reason is a bit number, not a mask; others are ignored because the shift needs 0 to 31.
	if (reason < 0 || reason > 31) {
		return;
	}
	axCriticalSectionLock lock;
	const int32_t bit = 1 << reason;
	if (inhibit) {
		inhibitMask |= bit;
		return;
	}
	// What came while the commands were held went to what held them (a menu,
	// the console): it is read now, still held, so that the click that
	// closed a menu is no press of the next command and the mouse's motion
	// over it no turn.
	if (inhibitMask == bit) {
		// The inhibit bit is still set here, so KeyTransition updates counts and key states
		// without sending an impulse. Keys still down after this keep their count and act as held
		// in the next command.
		ReadMouseEvents();
		ReadKeyboardEvents();
		std::memset(pressed, 0, sizeof(pressed));
		mouseDx = 0;
		mouseDy = 0;
	}
	inhibitMask &= ~bit;
}

axUsercmd axUsercmdGenLocal::TicCmd(int ticNumber) {
	// The coming tic is allowed because GenerateTicUsercmd stores its command one tic ahead.
	if (ticNumber > com_ticNumber + 1) {
		common->Error("axUsercmdGenLocal::TicCmd ticNumber > com_ticNumber");
	}
	axCriticalSectionLock lock;
	// The ring holds the last 64 tics: tic 130 lies in slot 2, where it has replaced tic 66. An
	// older tic number gets whatever newer command took its slot.
	return ticCommands[ticNumber & (MAX_TIC_COMMANDS - 1)];
}

int axUsercmdGenLocal::ButtonIdForCommand(const char *command) {
	if (!command) {
		return UB_NONE;
	}
	for (const userCmdName_t &row : userCmdNames) {
		if (!axStr::CompareNoCase(command, row.name)) {
			return row.button;
		}
	}
	return UB_NONE;
}

const char *axUsercmdGenLocal::UserCommandName(int index) {
	// The index is a row of the name table, not a button number: row 0 is _moveUp, whose button
	// number is 1.
	return index >= 0 && index < NUM_USER_COMMAND_NAMES ? userCmdNames[index].name : "";
}

void axUsercmdGenLocal::MouseState(int *x, int *y, int *button, bool *down) {
	axCriticalSectionLock lock;
	*x = mouseTotalX;
	*y = mouseTotalY;
	*button = lastMouseButton;
	*down = lastMouseDown;
}

int axUsercmdGenLocal::ButtonState(int key) {
	// The argument is a button number, not a key. Only the held count is looked at, so a tap that
	// has already ended reads as 0 even if the next command will still use it.
	if (key < 0 || key >= UB_MAX_BUTTONS) {
		return -1;
	}
	axCriticalSectionLock lock;
	return buttonCounts[key] > 0 ? 1 : 0;
}

int axUsercmdGenLocal::KeyState(int key) {
	if (key < 0 || key >= MAX_KEY_STATES) {
		return -1;
	}
	axCriticalSectionLock lock;
	return keyDown[key] ? 1 : 0;
}

void axUsercmdGenLocal::GenerateTicUsercmd() {
	if (!initialized) {
		return;
	}
	BuildCommand();
	// Set after BuildCommand, which resets the whole command; a directly built one keeps 0.
	current.sequence = com_ticNumber + 1;
	ticCommands[(com_ticNumber + 1) & (MAX_TIC_COMMANDS - 1)] = current;
}

axUsercmd axUsercmdGenLocal::BuildDirectUsercmd() {
	axCriticalSectionLock lock;
	// This consumes pending mouse motion and taps and advances toggles and the carried impulse, so
	// the next tic's command no longer sees that input.
	BuildCommand();
	return current;
}

void axUsercmdGenLocal::BuildCommand() {
	current = axUsercmd();
	// Must come before the events are read, as KeyTransition writes new impulses into current and
	// flips this sequence bit.
	current.flags = static_cast<uint8_t>(carriedFlags);
	current.impulse = static_cast<int8_t>(carriedImpulse);
	// What an inhibited command carries.
	current.buttons = (AlwaysRun() ? BUTTON_RUN : 0) | (in_freeLook.GetBool() ? BUTTON_MLOOK : 0);

	ReadMouseEvents();
	ReadKeyboardEvents();
	ReadJoystickEvents();
	MakeCurrent();
	// Only after MakeCurrent has read the latches; cleared earlier, a tap shorter than a command
	// would be lost.
	std::memset(pressed, 0, sizeof(pressed));
}

void axUsercmdGenLocal::KeyTransition(int key, bool down) {
	// A repeated down or up for a key in that state is dropped, otherwise key repeat would raise
	// the count with no matching release.
	if (key < 0 || key >= MAX_KEY_STATES || keyDown[key] == down) {
		return;
	}
	keyDown[key] = down;
	// Looked up again on release, so a binding changed while its key is down would lower the wrong
	// button's count unless Clear runs on the change.
	int button = axKeyInput::UsercmdAction(key);
	if (button < 0 || button >= UB_MAX_BUTTONS) {
		// Keys without a button share slot 0, which keeps the index in range.
		button = UB_NONE;
	}
	if (down) {
		buttonCounts[button]++;
		pressed[button] = true;
		// Inhibited presses still count as held but send no impulse. _impulse3 is button 28, and
		// 28 - 25 gives impulse 3.
		if (inhibitMask == 0 && button >= UB_IMPULSE0 && button <= UB_IMPULSE61) {
			current.impulse = static_cast<int8_t>(button - UB_IMPULSE0);
			current.flags ^= UCF_IMPULSE_SEQUENCE;
		}
	} else if (buttonCounts[button] > 0) {
		buttonCounts[button]--;
	}
}

void axUsercmdGenLocal::ReadMouseEvents() {
	const int count = Sys_PollMouseInputEvents();
	for (int i = 0; i < count; i++) {
		int action;
		int value;
		if (!Sys_ReturnMouseInputEvent(i, action, value)) {
			// Leaves the loop rather than the method, so that the matching end call below still
			// runs.
			break;
		}
		if (action >= M_ACTION1 && action <= M_ACTION8) {
			const int key = K_MOUSE1 + action;
			lastMouseButton = key;
			lastMouseDown = value != 0;
			KeyTransition(key, value != 0);
		} else if (action == M_DELTAX) {
			mouseDx = WrappingAdd(mouseDx, value);
			mouseTotalX = WrappingAdd(mouseTotalX, value);
		} else if (action == M_DELTAY) {
			mouseDy = WrappingAdd(mouseDy, value);
			mouseTotalY = WrappingAdd(mouseTotalY, value);
		} else if (action == M_DELTAZ && value != 0) {
			// Every notch fires the binding's impulse and leaves the count as it was.
			const int key = value > 0 ? K_MWHEELUP : K_MWHEELDOWN;
			// Widened first, because the lowest int32_t has no positive counterpart in 32 bits.
			const int64_t notches = value > 0 ? value : -static_cast<int64_t>(value);
			for (int64_t n = 0; n < notches; n++) {
				if (!keyDown[key]) {
					KeyTransition(key, true);
				}
				// The release follows at once, but the latch from the press remains, so a button
				// on the wheel counts as held for one command.
				KeyTransition(key, false);
				lastMouseButton = key;
				lastMouseDown = true;
			}
		}
	}
	Sys_EndMouseInputEvents();
}

void axUsercmdGenLocal::ReadKeyboardEvents() {
	const int count = Sys_PollKeyboardInputEvents();
	for (int i = 0; i < count; i++) {
		int key;
		bool down;
		if (!Sys_ReturnKeyboardInputEvent(i, key, down)) {
			break;
		}
		KeyTransition(key, down);
	}
	Sys_EndKeyboardInputEvents();
}

void axUsercmdGenLocal::ReadJoystickEvents() {
	const int count = Sys_PollJoystickAxisEvents();
	for (int i = 0; i < count; i++) {
		int axis;
		int value;
		if (!Sys_ReturnJoystickAxisEvent(i, axis, value)) {
			break;
		}
		if (axis < 0 || axis >= MAX_JOYSTICK_AXES) {
			continue;
		}
		if (axis < 2) {
			// Scales 16-bit positions to the range of a move: 32767 gives 127 and -32768 gives
			// -128.
			joystickAxis[axis] = value / 256;
		} else {
			// The turning axes follow a squared curve for finer aim near the centre.
			const double x = value * (1.0 / 35565.0);
			const int32_t magnitude = static_cast<int32_t>(std::trunc(256.0 * x * x));
			// Squaring loses the sign, so it is put back here.
			joystickAxis[axis] = x < 0 ? -magnitude : magnitude;
		}
	}
	Sys_EndJoystickAxisEvents();
}

void axUsercmdGenLocal::MakeCurrent() {
	const float oldPitch = viewAngles[PITCH];

	if (inhibitMask) {
		// Motion made while inhibited is dropped so that it cannot turn the view later. The moves
		// stay 0, the toggles keep their state and the view angles are repeated.
		mouseDx = 0;
		mouseDy = 0;
	} else {
		// The toggles come first, because Running() and the crouch and zoom tests below read their
		// new state.
		crouchToggle.Update(Held(UB_DOWN), in_toggleCrouch.GetBool());
		runToggle.Update(Held(UB_SPEED), in_toggleRun.GetBool() && networkFront->IsActive());
		zoomToggle.Update(Held(UB_ZOOM), in_toggleZoom.GetBool());

		// Turning from keys, per 16 ms tic.
		float speed = 0.016f;
		if (Running()) {
			speed *= in_angleSpeedKey.GetFloat();
		}
		// While _strafe is held, _left and _right move sideways further down instead of turning.
		if (!Held(UB_STRAFE)) {
			viewAngles[YAW] -= speed * in_yawspeed.GetFloat() * Held(UB_RIGHT);
			viewAngles[YAW] += speed * in_yawspeed.GetFloat() * Held(UB_LEFT);
		}
		viewAngles[PITCH] -= speed * in_pitchspeed.GetFloat() * Held(UB_LOOKUP);
		viewAngles[PITCH] += speed * in_pitchspeed.GetFloat() * Held(UB_LOOKDOWN);

		int buttons = 0;
		if (Held(UB_ATTACK) || Held(UB_BUTTON0)) {
			buttons |= BUTTON_ATTACK;
		}
		if (Held(UB_BUTTON0 + 1) || Running()) {
			buttons |= BUTTON_RUN;
		}
		if (Held(UB_BUTTON0 + 2) || zoomToggle.on) {
			buttons |= BUTTON_ZOOM;
		}
		if (Held(UB_BUTTON0 + 3) || Held(UB_SHOWSCORES) || Held(UB_IMPULSE19)) {
			buttons |= BUTTON_SCORES;
		}
		// Holding _mlook reverses free look: with in_freeLook at 1 the bit is set until the button
		// is held.
		if (Held(UB_BUTTON0 + 4) || Held(UB_MLOOK) != in_freeLook.GetBool()) {
			buttons |= BUTTON_MLOOK;
		}
		for (int i = 5; i <= 7; i++) {
			if (Held(UB_BUTTON0 + i)) {
				buttons |= 1 << i;
			}
		}
		current.buttons = static_cast<uint8_t>(buttons);

		// Movement from keys: each held button counts fully.
		int side = Held(UB_STRAFE) ? 127 * (Held(UB_RIGHT) - Held(UB_LEFT)) : 0;
		// _strafe with _right plus _moveRight adds up to 254; the sum stays an int until ClampMove
		// brings it to 127.
		side += 127 * Held(UB_MOVERIGHT) - 127 * Held(UB_MOVELEFT);
		// Crouching reads the toggle rather than the button; with _moveUp held as well, the two
		// cancel to 0.
		const int up = 127 * Held(UB_UP) - 127 * (crouchToggle.on != 0);
		const int forward = 127 * Held(UB_FORWARD) - 127 * Held(UB_BACK);
		current.rightMove = ClampMove(static_cast<float>(side));
		current.upMove = ClampMove(static_cast<float>(up));
		current.forwardMove = ClampMove(static_cast<float>(forward));

		// Runs after the buttons and key moves are set: it tests BUTTON_MLOOK and adds its motion
		// to those moves.
		MouseMove();
		JoystickMove();

		// At most a quarter turn of pitch within one command.
		if (viewAngles[PITCH] - oldPitch > 90.0f) {
			// From a pitch of 10, a result of 130 is cut to 100.
			viewAngles[PITCH] = oldPitch + 90.0f;
		} else if (oldPitch - viewAngles[PITCH] > 90.0f) {
			viewAngles[PITCH] = oldPitch - 90.0f;
		}
	}

	for (int i = 0; i < 3; i++) {
		// Only the copy is rounded; viewAngles keeps its fractions, so slow turns add up over many
		// commands.
		current.angles[i] = AngleToShort(viewAngles[i]);
	}
	carriedImpulse = current.impulse;
	// Keeps the low 16 bits: a total of 70000 is sent as 4464.
	current.mouseX = static_cast<int16_t>(static_cast<uint16_t>(mouseTotalX));
	current.mouseY = static_cast<int16_t>(static_cast<uint16_t>(mouseTotalY));
	carriedFlags = current.flags;
}

void axUsercmdGenLocal::MouseMove() {
	// Still commands are stored as zeros too. With 8 samples, a single motion of 80 therefore
	// spreads over eight commands as 10 each.
	mouseSample_t &sample = mouseHistory[mouseHistoryIndex & (MOUSE_HISTORY - 1)];
	sample.x = mouseDx;
	sample.y = mouseDy;

	auto average = [](int samples, float &x, float &y) {
		if (samples < 1) {
			samples = 1;
		} else if (samples > MOUSE_HISTORY) {
			samples = MOUSE_HISTORY;
		}
		x = 0.0f;
		y = 0.0f;
		for (int i = 0; i < samples; i++) {
			// Walks back from the newest sample; the mask also wraps negative positions, so one
			// step before 0 is slot 7.
			const mouseSample_t &s = mouseHistory[(mouseHistoryIndex - i) & (MOUSE_HISTORY - 1)];
			x += static_cast<float>(s.x);
			y += static_cast<float>(s.y);
		}
		x /= static_cast<float>(samples);
		y /= static_cast<float>(samples);
	};
	float viewX;
	float viewY;
	float strafeX;
	float strafeY;
	average(m_smooth.GetInteger(), viewX, viewY);
	average(m_strafeSmooth.GetInteger(), strafeX, strafeY);
	// Advanced only after both averages, which expect the newest sample at the current index.
	mouseHistoryIndex++;

	// Tested on the average before sensitivity is applied. Only the view motion is dropped; the
	// strafe motion goes on.
	if (std::fabs(viewX) > 1000.0f || std::fabs(viewY) > 1000.0f) {
		Sys_Printf("axUsercmdGenLocal::MouseMove: Ignoring ridiculous mouse delta.\n");
		viewX = 0.0f;
		viewY = 0.0f;
	} else {
		viewX *= sensitivity.GetFloat();
		viewY *= sensitivity.GetFloat();
	}
	if (m_showMouseRate.GetBool()) {
		Sys_Printf("[%3i %3i  = %5.1f %5.1f = %5.1f %5.1f] ", mouseDx, mouseDy, viewX, viewY, strafeX, strafeY);
	}
	mouseDx = 0;
	mouseDy = 0;
	if (strafeX == 0.0f && strafeY == 0.0f) {
		return;
	}

	const bool strafing = Held(UB_STRAFE);
	if (strafing || !(current.buttons & BUTTON_MLOOK)) {
		strafeX *= m_strafeScale.GetFloat();
		strafeY *= m_strafeScale.GetFloat();
		const float lengthSquared = strafeX * strafeX + strafeY * strafeY;
		// Shortens the vector to length 127 and keeps its direction. Averages of 30 and 40 scale
		// to 187.5 and 250, length 312.5, and end as 76.2 and 101.6.
		if (lengthSquared > 127.0f * 127.0f) {
			const float scale = 127.0f / std::sqrt(lengthSquared);
			strafeX *= scale;
			strafeY *= scale;
		}
	}
	if (strafing) {
		current.rightMove = ClampMove(current.rightMove + strafeX);
	} else {
		// With the defaults an average of 10 turns 10 * 7.5 * 0.022 = 1.65 degrees.
		viewAngles[YAW] -= viewX * m_yaw.GetFloat();
	}
	if (strafing) {
		current.forwardMove = ClampMove(current.forwardMove - strafeY);
	} else if (current.buttons & BUTTON_MLOOK) {
		viewAngles[PITCH] += viewY * m_pitch.GetFloat();
	} else {
		current.forwardMove = ClampMove(current.forwardMove - strafeY);
	}
}

void axUsercmdGenLocal::JoystickMove() {
	// Whole steps of 50: 50 to 99 count as 1, below 50 as 0.
	const int scale = com_sensitivityJOY.GetInteger() / 50;
	float speed = 0.001f * static_cast<float>(scale);
	if (Running()) {
		speed *= in_angleSpeedKey.GetFloat();
	}
	// At the default settings and without running, an axis value of 100 turns 0.001 * 140 / 3 *
	// 100, about 4.7 degrees per command.
	viewAngles[YAW] -= speed * in_yawspeed.GetFloat() / 3.0f * static_cast<float>(joystickAxis[2]);
	viewAngles[PITCH] += speed * in_pitchspeed.GetFloat() / 3.0f * static_cast<float>(joystickAxis[3]);
	current.rightMove = ClampMove(static_cast<float>(current.rightMove + joystickAxis[0]));
	current.forwardMove = ClampMove(static_cast<float>(current.forwardMove - joystickAxis[1]));
}

// Must stay below the variables: objects of one source file are constructed in order, and this
// constructor reads in_alwaysRun.
axUsercmdGenLocal usercmdGenObject;

}

axUsercmdGen &usercmdGenLocal = usercmdGenObject;
