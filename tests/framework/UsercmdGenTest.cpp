// The user command generator: buttons, the mouse, the joystick and impulses.
#include <cstring>
#include <string>

#include "framework/EventLoop.h"
#include "network/AsyncNetwork.h"
#include "tests/support/ConnectingClient.h"
#include "tests/framework/InputTest.h"

namespace {

// Settings that the cases change, put back after each.
const char *const touchedSettings[] = {"in_freeLook", "in_alwaysRun", "in_toggleRun", "in_toggleCrouch",
	"in_toggleZoom", "m_smooth", "m_strafeSmooth", "sensitivity", "com_sensitivityJOY", "in_anglespeedkey"};

// Feeds key, mouse and joystick events to the command generator and checks the buttons, moves,
// angles and impulses of the commands that come out. A case pushes events, then Build drains them
// and builds one command; cases that must not read new events call BuildDirectUsercmd alone. Held
// keys, toggles, angles and mouse history last from one command to the next, so the order of
// builds matters. SetUp and TearDown bring settings, angles and axes back to a known state around
// each case.
class UsercmdGenTest : public axInputTest {
protected:
	// The settings are read before any is changed, in the order of touchedSettings, since TearDown
	// pairs the two lists by index.
	void SetUp() override {
		axInputTest::SetUp();
		for (const char *name : touchedSettings) {
			saved.push_back(cvarSystem->GetCVarString(name));
		}
		// One sample of mouse history, so each command sees only its own motion.
		cvarSystem->SetCVarInteger("m_smooth", 1);
		cvarSystem->SetCVarInteger("m_strafeSmooth", 1);
		FlushMouseHistory();
	}
	// Settings come back first, then whatever a case may have left behind: deflected axes, a
	// connection, an inhibit. The base fixture goes last, since the steps before it still use what
	// it set up.
	void TearDown() override {
		// Bounded by saved: had SetUp stopped early, only values really read are put back.
		for (size_t i = 0; i < saved.size(); i++) {
			cvarSystem->SetCVarString(touchedSettings[i], saved[i].c_str());
		}
		for (int axis = 0; axis < 4; axis++) {
			PushJoystickAxis(axis, 0);
		}
		Build();
		axAsyncNetwork::client.DisconnectFromServer();
		usercmdGen->InhibitUsercmd(INHIBIT_SESSION, false);
		usercmdGen->Shutdown();
		axInputTest::TearDown();
	}
	// Fills the smoothing history with motionless commands. Eight are enough, as m_smooth is held
	// to at most 8. The angles are cleared last, so nothing turned on the way remains.
	static void FlushMouseHistory() {
		for (int i = 0; i < 8; i++) {
			usercmdGen->BuildDirectUsercmd();
		}
		usercmdGen->ClearAngles();
	}
	// Drains the pushed events before building, so the command returned is the first that can
	// carry them.
	static axUsercmd Build() {
		DrainEvents();
		return usercmdGen->BuildDirectUsercmd();
	}
	// Binds the key and presses or releases it.
	static axUsercmd Key(int key, bool down) {
		// The binding must already be set with SetKeyBinding. Pushes take SDL's key numbers and
		// bindings the engine's: shift is SDLK_LSHIFT here and K_SHIFT there, while letters are
		// the same in both.
		PushKey(key, down);
		return Build();
	}
	// Degrees as the 16-bit angle of a command, 65536 to the full turn: 90 gives 16384, and 180
	// gives 32768, which wraps to -32768. The fraction is cut towards zero, one reason for the
	// tolerance of 1 in the cases.
	static int Angle(float degrees) { return static_cast<int16_t>(static_cast<int>(degrees * (65536.0f / 360.0f))); }

	std::vector<std::string> saved;
};

}

TEST_F(UsercmdGenTest, EachButtonSetsItsBitOrMove) {
	// Free look sets this bit with no key held, so it is expected in every row but that of _mlook.
	const int look = BUTTON_MLOOK;
	// A full move is 127 either way. _left and _strafe expect no change here, because they act on
	// the angles or on other buttons. The upper-case row shows that names match in any case.
	const struct {
		const char *binding;
		int buttons;
		int forward;
		int right;
		int up;
	} cases[] = {
		{"_attack", BUTTON_ATTACK | look, 0, 0, 0},
		{"_button0", BUTTON_ATTACK | look, 0, 0, 0},
		{"_button1", BUTTON_RUN | look, 0, 0, 0},
		{"_speed", BUTTON_RUN | look, 0, 0, 0},
		{"_button2", BUTTON_ZOOM | look, 0, 0, 0},
		{"_zoom", BUTTON_ZOOM | look, 0, 0, 0},
		{"_button3", BUTTON_SCORES | look, 0, 0, 0},
		{"_showScores", BUTTON_SCORES | look, 0, 0, 0},
		{"_impulse19", BUTTON_SCORES | look, 0, 0, 0},
		{"_button4", look, 0, 0, 0},
		// Free look is on: holding _mlook turns the look bit off.
		{"_mlook", 0, 0, 0, 0},
		{"_button5", BUTTON_5 | look, 0, 0, 0},
		{"_button6", BUTTON_6 | look, 0, 0, 0},
		{"_button7", BUTTON_7 | look, 0, 0, 0},
		{"_forward", look, 127, 0, 0},
		{"_back", look, -127, 0, 0},
		{"_moveLeft", look, 0, -127, 0},
		{"_moveRight", look, 0, 127, 0},
		{"_moveUp", look, 0, 0, 127},
		{"_moveDown", look, 0, 0, -127},
		{"_strafe", look, 0, 0, 0},
		{"_left", look, 0, 0, 0},
		{"_FORWARD", look, 127, 0, 0},
	};
	for (const auto &c : cases) {
		axKeyInput::SetKeyBinding('k', c.binding);
		const axUsercmd held = Key('k', true);
		EXPECT_EQ(held.buttons, c.buttons) << c.binding;
		EXPECT_EQ(held.forwardMove, c.forward) << c.binding;
		EXPECT_EQ(held.rightMove, c.right) << c.binding;
		EXPECT_EQ(held.upMove, c.up) << c.binding;
		// The id found by name must be the one the press counted on. It is asked before the
		// release, which takes the count back to 0.
		EXPECT_EQ(usercmdGen->ButtonState(usercmdGen->ButtonIdForCommand(c.binding)), 1) << c.binding;
		const axUsercmd released = Key('k', false);
		EXPECT_EQ(released.buttons, look) << c.binding;
		// The OR is 0 only when all three moves are 0.
		EXPECT_EQ(released.forwardMove | released.rightMove | released.upMove, 0) << c.binding;
	}
}

TEST_F(UsercmdGenTest, KeysTurnTheViewByTheirSpeed) {
	// The expected turn of one command is 0.016 * 140 = 2.24 degrees, or 407 in command units.
	// With _speed held and in_anglespeedkey at 2.5 it is 5.6 degrees, or 1019.
	const float step = 0.016f * 140.0f;
	const struct {
		const char *binding;
		int pitch;
		int yaw;
		const char *angleSpeed;
		bool speed;
	} cases[] = {
		{"_left", 0, Angle(step), "2.5", false},
		{"_right", 0, Angle(-step), "2.5", false},
		{"_lookUp", Angle(-step), 0, "2.5", false},
		{"_lookDown", Angle(step), 0, "2.5", false},
		{"_left", 0, Angle(step * 2.5f), "2.5", true},
		{"_lookDown", Angle(step * 4.0f), 0, "4", true},
	};
	axKeyInput::SetKeyBinding(K_SHIFT, "_speed");
	for (const auto &c : cases) {
		// Angles add up over commands, so without this each row would include the turns before it.
		usercmdGen->ClearAngles();
		cvarSystem->SetCVarString("in_anglespeedkey", c.angleSpeed);
		axKeyInput::SetKeyBinding('k', c.binding);
		if (c.speed) {
			// Queued without a build, so shift takes effect in the same command as the turning
			// key.
			PushKey(SDLK_LSHIFT, true);
		}
		const axUsercmd cmd = Key('k', true);
		EXPECT_NEAR(cmd.angles[0], c.pitch, 1) << c.binding;
		EXPECT_NEAR(cmd.angles[1], c.yaw, 1) << c.binding;
		EXPECT_EQ(cmd.angles[2], 0);
		Key('k', false);
		// Released in every row, though pressed only in some: a release without a press changes
		// nothing.
		PushKey(SDLK_LSHIFT, false);
		Build();
	}
}

TEST_F(UsercmdGenTest, OpposedButtonsCancelAndStrafeTurnsTurningIntoMoving) {
	axKeyInput::SetKeyBinding('w', "_forward");
	axKeyInput::SetKeyBinding('s', "_back");
	axKeyInput::SetKeyBinding('a', "_left");
	axKeyInput::SetKeyBinding('d', "_right");
	axKeyInput::SetKeyBinding('x', "_strafe");
	PushKey('w', true);
	PushKey('s', true);
	// 127 forward and 127 back add up to 0. Both keys stay down, as the rest of the case looks
	// only at the sideways move and the yaw.
	EXPECT_EQ(Build().forwardMove, 0);

	PushKey('x', true);
	PushKey('d', true);
	// With _strafe held, _right becomes a sideways move, and the yaw stays at the 0 that SetUp
	// left.
	const axUsercmd strafing = Build();
	EXPECT_EQ(strafing.rightMove, 127);
	EXPECT_EQ(strafing.angles[1], 0);
	PushKey('a', true);
	EXPECT_EQ(Build().rightMove, 0);
}

TEST_F(UsercmdGenTest, TwoKeysOnOneButtonHoldItUntilBothAreUp) {
	axKeyInput::SetKeyBinding('w', "_forward");
	axKeyInput::SetKeyBinding(K_UPARROW, "_forward");
	// A release never seen pressed leaves the count at 0.
	EXPECT_EQ(Key(SDLK_UP, false).forwardMove, 0);
	// The button counts the keys that hold it: 2 after both presses, 1 once w is up, 0 once the
	// arrow is up. The move is 127 for any count above 0, not 254 for two keys.
	PushKey('w', true);
	PushKey(SDLK_UP, true);
	EXPECT_EQ(Build().forwardMove, 127);
	EXPECT_EQ(Key('w', false).forwardMove, 127);
	EXPECT_EQ(Key(SDLK_UP, false).forwardMove, 0);
	EXPECT_EQ(usercmdGen->ButtonState(UB_FORWARD), 0);
	// One press is enough to hold it again, so the count did return to exactly 0.
	EXPECT_EQ(Key('w', true).forwardMove, 127);
	EXPECT_EQ(usercmdGen->KeyState('w'), 1);
}

// A press let go before the command is built counts in that command only:
// a click or a tap is never lost, however long the frame took.
TEST_F(UsercmdGenTest, APressLetGoBeforeTheCommandCountsInThatCommandOnly) {
	axKeyInput::SetKeyBinding(K_MOUSE1, "_attack");
	axKeyInput::SetKeyBinding('w', "_forward");
	PushMouseButton(SDL_BUTTON_LEFT, true);
	PushMouseButton(SDL_BUTTON_LEFT, false);
	PushKey('w', true);
	PushKey('w', false);
	// Both releases have been read by the time the command is built and the counts are 0 again, so
	// the presses themselves have to be remembered.
	const axUsercmd tapped = Build();
	EXPECT_TRUE(tapped.buttons & BUTTON_ATTACK);
	EXPECT_EQ(tapped.forwardMove, 127);
	EXPECT_EQ(usercmdGen->ButtonState(UB_ATTACK), 0);
	const axUsercmd next = Build();
	EXPECT_FALSE(next.buttons & BUTTON_ATTACK);
	EXPECT_EQ(next.forwardMove, 0);
	// While commands are inhibited a tap is dropped, not kept for later.
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, true);
	PushMouseButton(SDL_BUTTON_LEFT, true);
	PushMouseButton(SDL_BUTTON_LEFT, false);
	// This command, built while inhibited, uses up the tap. The next case covers a tap for which
	// no such command is built.
	Build();
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, false);
	EXPECT_FALSE(Build().buttons & BUTTON_ATTACK);
}

// A click and a motion that came while commands were inhibited, and were
// still unread when they were let go (the click closed the menu that held
// them), went to the menu: neither presses nor turns the next command.
TEST_F(UsercmdGenTest, InputThatCameWhileInhibitedStaysOutOfTheNextCommand) {
	axKeyInput::SetKeyBinding(K_MOUSE1, "_attack");
	const axUsercmd before = Build();
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, true);
	// Both motions are under the 999 counts that still turn the view in the pitch case, so
	// unchanged angles come from the inhibit and not from the limit on large jumps.
	PushMouseMotion(-400, 300);
	PushMouseButton(SDL_BUTTON_LEFT, true);
	PushMouseButton(SDL_BUTTON_LEFT, false);
	// Only drained: no command is built while inhibited, so nothing has used this input up when
	// the inhibit ends.
	DrainEvents();
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, false);
	const axUsercmd after = usercmdGen->BuildDirectUsercmd();
	EXPECT_FALSE(after.buttons & BUTTON_ATTACK);
	EXPECT_EQ(after.angles[0], before.angles[0]);
	EXPECT_EQ(after.angles[1], before.angles[1]);
	// A button held on through the release is still held.
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, true);
	PushMouseButton(SDL_BUTTON_LEFT, true);
	DrainEvents();
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, false);
	EXPECT_TRUE(usercmdGen->BuildDirectUsercmd().buttons & BUTTON_ATTACK);
	PushMouseButton(SDL_BUTTON_LEFT, false);
	Build();
}

TEST_F(UsercmdGenTest, TogglesFlipOnEachPress) {
	cvarSystem->SetCVarBool("in_toggleZoom", true);
	cvarSystem->SetCVarBool("in_toggleCrouch", true);
	axKeyInput::SetKeyBinding('z', "_zoom");
	axKeyInput::SetKeyBinding('c', "_moveDown");
	axKeyInput::SetKeyBinding(' ', "_moveUp");
	Key('z', true);
	// The press flips the toggle and the release leaves it alone, so the state is read from the
	// command after the release.
	EXPECT_TRUE(Key('z', false).buttons & BUTTON_ZOOM);
	Key('z', true);
	EXPECT_FALSE(Key('z', false).buttons & BUTTON_ZOOM);

	// Crouching stays on at -127 after the key is up, so the 127 of a held jump brings the sum to
	// 0.
	Key('c', true);
	EXPECT_EQ(Key('c', false).upMove, -127);
	// Jumping while crouched moves neither way.
	EXPECT_EQ(Key(' ', true).upMove, 0);
	Key(' ', false);
	Key('c', true);
	EXPECT_EQ(Key('c', false).upMove, 0);

	// Run toggles only in a network game, where always-run also holds.
	cvarSystem->SetCVarBool("in_toggleRun", true);
	axKeyInput::SetKeyBinding(K_SHIFT, "_speed");
	Key(SDLK_LSHIFT, true);
	EXPECT_FALSE(Key(SDLK_LSHIFT, false).buttons & BUTTON_RUN);
	// From here to the end of the case the client is active, which the run toggle needs.
	axConnectingClient connecting;
	ASSERT_TRUE(axAsyncNetwork::client.IsActive());
	Key(SDLK_LSHIFT, true);
	EXPECT_TRUE(Key(SDLK_LSHIFT, false).buttons & BUTTON_RUN);
	Key(SDLK_LSHIFT, true);
	EXPECT_FALSE(Key(SDLK_LSHIFT, false).buttons & BUTTON_RUN);

	// The last press left the toggle off, so the run bit in the next command comes from
	// in_alwaysRun alone. Holding _speed then reverses it.
	cvarSystem->SetCVarBool("in_toggleRun", false);
	cvarSystem->SetCVarBool("in_alwaysRun", true);
	EXPECT_TRUE(Build().buttons & BUTTON_RUN);
	EXPECT_FALSE(Key(SDLK_LSHIFT, true).buttons & BUTTON_RUN);
	Key(SDLK_LSHIFT, false);
}

TEST_F(UsercmdGenTest, ImpulsesAreCarriedAndEachNewOneFlipsTheSequenceBit) {
	axKeyInput::SetKeyBinding('3', "_impulse3");
	const axUsercmd first = Key('3', true);
	EXPECT_EQ(first.impulse, 3);
	EXPECT_EQ(first.flags & UCF_IMPULSE_SEQUENCE, 1);
	// A release sends nothing: the number and the bit are carried on unchanged.
	const axUsercmd carried = Key('3', false);
	EXPECT_EQ(carried.impulse, 3);
	EXPECT_EQ(carried.flags, first.flags);
	// The number is 3 again, so only the bit going from 1 to 0 tells this press from the last.
	const axUsercmd again = Key('3', true);
	EXPECT_EQ(again.impulse, 3);
	EXPECT_EQ(again.flags & UCF_IMPULSE_SEQUENCE, 0);
	Key('3', false);

	// The last two impulses hold their button and never send.
	axKeyInput::SetKeyBinding('8', "_impulse62");
	axKeyInput::SetKeyBinding('9', "_impulse63");
	PushKey('8', true);
	PushKey('9', true);
	const axUsercmd high = Build();
	EXPECT_EQ(high.impulse, 3);
	EXPECT_EQ(high.flags, again.flags);
	EXPECT_EQ(usercmdGen->ButtonState(UB_IMPULSE0 + 62), 1);
	EXPECT_EQ(usercmdGen->ButtonState(UB_IMPULSE63), 1);
	PushKey('8', false);
	PushKey('9', false);

	// Two wheel notches in one tic: two new impulses, and nothing stays held.
	axKeyInput::SetKeyBinding(K_MWHEELUP, "_impulse14");
	for (int i = 0; i < 2; i++) {
		PushMouseButton(SDL_BUTTON_WHEELUP, true);
		PushMouseButton(SDL_BUTTON_WHEELUP, false);
	}
	// The bit flips once per notch, 0 to 1 to 0, and ends as it was before. Impulse 14 in place of
	// 3 shows that the notches were sent at all.
	const axUsercmd wheel = Build();
	EXPECT_EQ(wheel.impulse, 14);
	EXPECT_EQ(wheel.flags, again.flags);
	EXPECT_EQ(usercmdGen->ButtonState(UB_IMPULSE0 + 14), 0);
	int x, y, button;
	bool down;
	usercmdGen->MouseState(&x, &y, &button, &down);
	EXPECT_EQ(button, K_MWHEELUP);
	EXPECT_TRUE(down);
}

TEST_F(UsercmdGenTest, TheMouseLooksOrMovesBySettings) {
	// Degrees per count of motion, 0.165. Ten counts in x turn the yaw by -1.65 degrees, or -300
	// in command units, and 20 in y turn the pitch by 3.3, or 600.
	const float scale = 7.5f * 0.022f;
	int x0, y0, button;
	bool down;
	// The position need not start at 0, so the expected mouseX and mouseY are counted from where
	// it stands now.
	usercmdGen->MouseState(&x0, &y0, &button, &down);
	PushMouseMotion(10, 20);
	const axUsercmd look = Build();
	EXPECT_NEAR(look.angles[1], Angle(-10 * scale), 1);
	EXPECT_NEAR(look.angles[0], Angle(20 * scale), 1);
	EXPECT_EQ(look.forwardMove, 0);
	EXPECT_EQ(look.mouseX, static_cast<int16_t>(x0 + 10));
	EXPECT_EQ(look.mouseY, static_cast<int16_t>(y0 + 20));

	// Without free look the vertical motion moves, scaled for strafing.
	cvarSystem->SetCVarBool("in_freeLook", false);
	// Drops the 3.3 degrees of pitch from above, so that 0 means this motion did not turn the
	// view. The mouse position is not reset: 20 and 10 counts make the 30 expected below.
	usercmdGen->ClearAngles();
	PushMouseMotion(0, 10);
	const axUsercmd walk = Build();
	EXPECT_EQ(walk.angles[0], 0);
	EXPECT_EQ(walk.forwardMove, -62);
	EXPECT_EQ(walk.mouseY, static_cast<int16_t>(y0 + 30));

	// Strafing sideways, limited to a length of 127.
	axKeyInput::SetKeyBinding('x', "_strafe");
	PushKey('x', true);
	PushMouseMotion(100, 0);
	const axUsercmd strafe = Build();
	EXPECT_EQ(strafe.rightMove, 127);
	EXPECT_EQ(strafe.angles[1], 0);
	Key('x', false);

	// A jump beyond reason turns nothing, but may still strafe.
	cvarSystem->SetCVarBool("in_freeLook", true);
	PushMouseMotion(1500, 0);
	// The yaw is still 0 from ClearAngles, since the sideways motion in between went into
	// strafing.
	EXPECT_EQ(Build().angles[1], 0);
	PushKey('x', true);
	PushMouseMotion(1500, 0);
	EXPECT_EQ(Build().rightMove, 127);
	Key('x', false);
}

TEST_F(UsercmdGenTest, SmoothingBlendsTheNewestSamples) {
	for (const char *samples : {"2", "8", "20"}) {
		cvarSystem->SetCVarString("m_smooth", samples);
		// Read back because the setting has limits: 20 becomes 8.
		const int n = cvarSystem->GetCVarInteger("m_smooth");
		FlushMouseHistory();
		// One sample of 80 counts among n - 1 motionless ones turns the view by 80 / n counts: 40
		// for n = 2, 10 for n = 8.
		PushMouseMotion(80, 0);
		const axUsercmd first = Build();
		EXPECT_NEAR(first.angles[1], Angle(-80.0f / n * 7.5f * 0.022f), 1) << samples;
	}
	EXPECT_EQ(cvarSystem->GetCVarInteger("m_smooth"), 8);
	cvarSystem->SetCVarString("m_smooth", "0");
	EXPECT_EQ(cvarSystem->GetCVarInteger("m_smooth"), 1);
}

TEST_F(UsercmdGenTest, PitchChangesAtMostAQuarterTurnPerCommand) {
	// 999 counts at 0.165 would be about 165 degrees, but the command stops at 90, or 16384. The
	// same motion the other way takes off 90 again and ends at 0.
	PushMouseMotion(0, 999);
	EXPECT_EQ(Build().angles[0], Angle(90.0f));
	PushMouseMotion(0, -999);
	EXPECT_EQ(Build().angles[0], 0);
}

TEST_F(UsercmdGenTest, JoystickAxesMoveAndTurn) {
	// The full 32767 gives 127 to the right. The forward axis is reversed: -25600 gives 100, as
	// 25600 / 256 = 100.
	PushJoystickAxis(0, 32767);
	PushJoystickAxis(1, -25600);
	const axUsercmd move = Build();
	EXPECT_EQ(move.rightMove, 127);
	EXPECT_EQ(move.forwardMove, 100);

	// The steps are whole fifties of the sensitivity: 49 gives none, 50 and 75 give one, 100 gives
	// two.
	const struct {
		const char *sensitivity;
		int steps;
	} cases[] = {{"50", 1}, {"75", 1}, {"100", 2}, {"49", 0}};
	// Half deflection on the squared curve: trunc(256 * 0.25) = 64.
	const float turn = 0.001f * 140.0f / 3.0f * 64.0f;
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("com_sensitivityJOY", c.sensitivity);
		usercmdGen->ClearAngles();
		// 35565 / 2 + 1 = 17783 is just over half of 35565, so its squared share times 256 lands
		// just above 64. One less would land just below and be cut to 63.
		PushJoystickAxis(2, 35565 / 2 + 1);
		PushJoystickAxis(3, -(35565 / 2 + 1));
		const axUsercmd cmd = Build();
		EXPECT_NEAR(cmd.angles[1], Angle(-turn * c.steps), 1) << c.sensitivity;
		EXPECT_NEAR(cmd.angles[0], Angle(-turn * c.steps), 1) << c.sensitivity;
	}
}

TEST_F(UsercmdGenTest, AnInhibitedCommandKeepsOnlyItsPresetBits) {
	axKeyInput::SetKeyBinding('w', "_forward");
	axKeyInput::SetKeyBinding('1', "_impulse1");
	PushMouseMotion(10, 0);
	// This command takes the 10 counts and the next has no motion, so before holds a yaw other
	// than 0 that has come to rest.
	Build();
	const axUsercmd before = usercmdGen->BuildDirectUsercmd();

	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, true);
	PushKey('w', true);
	PushKey('1', true);
	PushMouseMotion(50, 50);
	const axUsercmd inhibited = Build();
	EXPECT_EQ(inhibited.buttons, BUTTON_MLOOK);
	EXPECT_EQ(inhibited.forwardMove, 0);
	EXPECT_EQ(inhibited.impulse, 0);
	EXPECT_EQ(inhibited.angles[1], before.angles[1]);

	// Inhibiting does not release: the key still drives its button after.
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, false);
	const axUsercmd after = Build();
	EXPECT_EQ(after.forwardMove, 127);
	// The 50 counts made while inhibited are dropped, not saved for this command.
	EXPECT_EQ(after.angles[1], before.angles[1]);
}

TEST_F(UsercmdGenTest, TicCommandsAreStoredByTicNumber) {
	axKeyInput::SetKeyBinding('w', "_forward");
	PushKey('w', true);
	DrainEvents();
	// Until Init has run no tic command is stored, so the slot shows no move although w is down.
	usercmdGen->GenerateTicUsercmd();
	EXPECT_EQ(usercmdGen->TicCmd(com_ticNumber + 1).forwardMove, 0);

	usercmdGen->Init();
	usercmdGen->GenerateTicUsercmd();
	const axUsercmd cmd = usercmdGen->TicCmd(com_ticNumber + 1);
	EXPECT_EQ(cmd.sequence, com_ticNumber + 1);
	EXPECT_EQ(cmd.forwardMove, 127);
	// The commands sit in a ring of 64: tics 101 and 37, for example, share a slot, so the older
	// number reads back the newer command.
	EXPECT_EQ(usercmdGen->TicCmd(com_ticNumber + 1 - 64).sequence, cmd.sequence);
	EXPECT_EQ(usercmdGen->BuildDirectUsercmd().sequence, 0);
	// Asking past the newest tic ends the program with code 1. EXPECT_EXIT runs the call in a
	// child process, so the test itself goes on.
	EXPECT_EXIT(usercmdGen->TicCmd(com_ticNumber + 2), testing::ExitedWithCode(1), "");
}

TEST_F(UsercmdGenTest, AButtonBoundKeyPressedInTheWindowDrivesTheNextCommand) {
	// CMD_EXEC_NOW runs the bind at once, so the binding exists before the key event is read.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "bind w _forward");
	PushKey('w', true);
	// Through the engine's own event loop: the key table sees it, the
	// binding is no command, and the next command carries the button.
	eventLoop->RunEventLoop(true);
	EXPECT_TRUE(axKeyInput::IsDown('w'));
	EXPECT_EQ(usercmdGen->BuildDirectUsercmd().forwardMove, 127);
}

TEST(Usercmd, EqualityIgnoresTimingAndSwappingTwiceRestores) {
	axUsercmd a = {};
	a.buttons = BUTTON_ATTACK;
	a.angles[1] = 1234;
	// Four different bytes, so a swap changes the value: 0x01020304 becomes 0x04030201 and then
	// returns.
	a.sequence = 0x01020304;
	axUsercmd b = a;
	b.gameFrame = 7;
	b.gameTime = 8;
	b.duplicateCount = 9;
	b.sequence = 10;
	EXPECT_TRUE(a == b);
	b.mouseY = 1;
	EXPECT_TRUE(a != b);
	axUsercmd swapped = a;
	swapped.ByteSwap();
	swapped.ByteSwap();
	EXPECT_EQ(std::memcmp(&swapped, &a, sizeof(a)), 0);
}

TEST_F(UsercmdGenTest, ButtonNamesAndRanges) {
	// Button ids run from 0, the answer for an unknown name, to 88. Names are indexed one lower,
	// so _impulse63 is name 87 and id 88.
	EXPECT_EQ(usercmdGen->NumUserCommands(), 89);
	EXPECT_STREQ(usercmdGen->UserCommandName(0), "_moveUp");
	EXPECT_STREQ(usercmdGen->UserCommandName(11), "_attack");
	EXPECT_STREQ(usercmdGen->UserCommandName(87), "_impulse63");
	EXPECT_STREQ(usercmdGen->UserCommandName(88), "");
	EXPECT_EQ(usercmdGen->ButtonIdForCommand("_BUTTON3"), UB_BUTTON0 + 3);
	EXPECT_EQ(usercmdGen->ButtonIdForCommand("_impulse63"), 88);
	EXPECT_EQ(usercmdGen->ButtonIdForCommand("echo"), 0);
	// One past the last id: a number out of range gives -1, for buttons as for keys.
	EXPECT_EQ(usercmdGen->ButtonState(89), -1);
	EXPECT_EQ(usercmdGen->KeyState(254), -1);
}
