// The user command codec: whole commands, deltas, repeats and what counts as an input change.
#include <gtest/gtest.h>

#include "network/AsyncNetwork.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks the user command codec by round trips and exact bit counts. Command() supplies one sample
// whose set fields are non-zero, several at the ends of their signed ranges, so a lost, narrowed
// or wrongly signed field shows up. A command is written to a message buffer, the buffer is
// rewound with BeginReading, and the reader gets the same base as the writer, null or a command.
// The tests of repeats and input changes work on commands directly, without a buffer.
axUsercmd Command() {
	axUsercmd cmd = {};
	cmd.gameFrame = 12;
	cmd.gameTime = 123456;
	cmd.duplicateCount = 3;
	cmd.buttons = 0x85;
	cmd.mouseX = -300;
	cmd.mouseY = 2000;
	cmd.forwardMove = 127;
	cmd.rightMove = -128;
	cmd.upMove = -1;
	cmd.angles[0] = -32768;
	cmd.angles[1] = 32767;
	cmd.angles[2] = 5;
	cmd.impulse = 9;
	cmd.flags = 0xff;
	cmd.sequence = 77;
	return cmd;
}

// Written whole, the ten fields come back; what does not travel reads 0.
TEST(UsercmdCodec, AWholeCommandKeepsItsTenFieldsIn144Bits) {
	axCommonRecording common;
	axMsgBuffer<64> msg;
	const axUsercmd cmd = Command();
	axAsyncNetwork::WriteUserCmdDelta(msg, cmd, nullptr);
	// 32 bits of time, 8 of buttons, 2 x 16 of mouse, 3 x 8 of moves and 3 x 16 of angles add up
	// to 144.
	EXPECT_EQ(msg.GetNumBitsWritten(), 144);
	axUsercmd read;
	msg.BeginReading();
	axAsyncNetwork::ReadUserCmdDelta(msg, read, nullptr);
	EXPECT_EQ(read.gameTime, cmd.gameTime);
	EXPECT_EQ(read.buttons, cmd.buttons);
	EXPECT_EQ(read.mouseX, cmd.mouseX);
	EXPECT_EQ(read.mouseY, cmd.mouseY);
	EXPECT_EQ(read.forwardMove, cmd.forwardMove);
	EXPECT_EQ(read.rightMove, cmd.rightMove);
	EXPECT_EQ(read.upMove, cmd.upMove);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(read.angles[i], cmd.angles[i]);
	}
	EXPECT_EQ(read.gameFrame, 0);
	EXPECT_EQ(read.duplicateCount, 0);
	EXPECT_EQ(read.impulse, 0);
	EXPECT_EQ(read.flags, 0);
	EXPECT_EQ(read.sequence, 0);
}

TEST(UsercmdCodec, ADeltaCostsFiveBitsOfTimeAndOneBitAField) {
	const axUsercmd base = Command();
	// An unchanged command costs 5 bits for the time and one for each of the nine other fields, 14
	// in all. A changed field adds its full width: new buttons make 14 + 8 = 22, a new yaw 14 + 16
	// = 30.
	struct {
		const char *change;
		void (*apply)(axUsercmd &);
		int bits;
	} cases[] = {
		{"nothing", [](axUsercmd &) {}, 14},
		{"the time's bit 0", [](axUsercmd &c) { c.gameTime ^= 1; }, 5 + 1 + 9},
		{"the buttons", [](axUsercmd &c) { c.buttons = 1; }, 14 + 8},
		{"yaw", [](axUsercmd &c) { c.angles[1] = 0; }, 14 + 16},
	};
	for (const auto &c : cases) {
		axCommonRecording common;
		axUsercmd cmd = base;
		c.apply(cmd);
		axMsgBuffer<64> msg;
		axAsyncNetwork::WriteUserCmdDelta(msg, cmd, &base);
		EXPECT_EQ(msg.GetNumBitsWritten(), c.bits) << c.change;
		axUsercmd read;
		msg.BeginReading();
		axAsyncNetwork::ReadUserCmdDelta(msg, read, &base);
		EXPECT_EQ(read.gameTime, cmd.gameTime) << c.change;
		EXPECT_EQ(read.buttons, cmd.buttons) << c.change;
		EXPECT_EQ(read.angles[1], cmd.angles[1]) << c.change;
		EXPECT_EQ(read.mouseX, cmd.mouseX) << c.change;
	}
}

// Past 25 repeats a repeated command loses its attack and half its moves.
TEST(UsercmdCodec, TheTwentySixthRepeatWeakensTheCommand) {
	// A count going from 24 to 25 leaves the command whole; 25 to 26 clears the attack bit and
	// halves the move. Halving rounds down, so -5 becomes -3, while 2 and -2 stay as they are.
	struct {
		int previousRepeats;
		int8_t move;
		bool attack;
		int8_t moveAfter;
	} cases[] = {
		{24, 100, true, 100},
		{25, 100, false, 50},
		{25, 2, false, 2},
		{25, -2, false, -2},
		{25, -5, false, -3},
		{25, -128, false, -64},
	};
	for (const auto &c : cases) {
		axUsercmd previous = {};
		previous.gameTime = 1600;
		previous.buttons = 1;
		previous.forwardMove = c.move;
		previous.duplicateCount = c.previousRepeats;
		axUsercmd current = {};
		// The same time as the previous command marks this one as not newer, so it is filled in as
		// a repeat for frame 101.
		current.gameTime = 1600;
		ASSERT_TRUE(axAsyncNetwork::DuplicateUsercmd(previous, current, 101, 1616));
		EXPECT_EQ(current.duplicateCount, c.previousRepeats + 1);
		EXPECT_EQ(current.gameFrame, 101);
		EXPECT_EQ(current.gameTime, 1616);
		EXPECT_EQ((current.buttons & 1) != 0, c.attack) << c.previousRepeats << " " << int(c.move);
		EXPECT_EQ(current.forwardMove, c.moveAfter) << int(c.move);
	}
	// A newer command stands.
	axUsercmd previous = {};
	previous.gameTime = 1600;
	axUsercmd current = {};
	current.gameTime = 1616;
	current.upMove = 9;
	EXPECT_FALSE(axAsyncNetwork::DuplicateUsercmd(previous, current, 101, 1616));
	EXPECT_EQ(current.upMove, 9);
}

TEST(UsercmdCodec, InputChangesAreButtonsMovesAndAnglesOnly) {
	const axUsercmd base = Command();
	axUsercmd other = base;
	other.gameTime++;
	other.gameFrame++;
	other.mouseX++;
	other.impulse++;
	other.flags = 0;
	// Time, frame, mouse, impulse and flags all differ by now, yet none counts as input; one step
	// of one angle does.
	EXPECT_FALSE(axAsyncNetwork::UsercmdInputChanged(base, other));
	other.angles[2]++;
	EXPECT_TRUE(axAsyncNetwork::UsercmdInputChanged(base, other));
}

}
