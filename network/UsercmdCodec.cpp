// User commands on the wire: ten fields whole, or each against a base
// command, and the rules for a command that is missing or repeated.
#include "framework/UsercmdGen.h"
#include "lib/core/BitMsg.h"
#include "network/AsyncNetwork.h"

// Packs a user command into a message and unpacks it again, either whole or as differences from a
// base command both sides hold. Writer and reader must agree field by field in order and width,
// and must be given the same base, because the message itself does not say which form was used. A
// negative width marks a signed field. Only the time, buttons, mouse, movement and angles travel;
// the frame number and the duplicate count do not. The remaining functions fill in for a command
// that did not arrive and tell whether the player's input changed.
void axAsyncNetwork::WriteUserCmdDelta(axBitMsg &msg, const axUsercmd &cmd, const axUsercmd *base) {
	if (base) {
		msg.WriteDeltaCounter(base->gameTime, cmd.gameTime);
		msg.WriteDelta(base->buttons, cmd.buttons, 8);
		msg.WriteDelta(base->mouseX, cmd.mouseX, -16);
		msg.WriteDelta(base->mouseY, cmd.mouseY, -16);
		msg.WriteDelta(base->forwardMove, cmd.forwardMove, -8);
		msg.WriteDelta(base->rightMove, cmd.rightMove, -8);
		msg.WriteDelta(base->upMove, cmd.upMove, -8);
		msg.WriteDelta(base->angles[0], cmd.angles[0], -16);
		msg.WriteDelta(base->angles[1], cmd.angles[1], -16);
		msg.WriteDelta(base->angles[2], cmd.angles[2], -16);
		return;
	}
	// The whole form has a fixed size: 32 + 8 + 2 * 16 + 3 * 8 + 3 * 16 = 144 bits.
	msg.WriteBits(cmd.gameTime, 32);
	msg.WriteBits(cmd.buttons, 8);
	msg.WriteBits(cmd.mouseX, -16);
	msg.WriteBits(cmd.mouseY, -16);
	msg.WriteBits(cmd.forwardMove, -8);
	msg.WriteBits(cmd.rightMove, -8);
	msg.WriteBits(cmd.upMove, -8);
	msg.WriteBits(cmd.angles[0], -16);
	msg.WriteBits(cmd.angles[1], -16);
	msg.WriteBits(cmd.angles[2], -16);
}

void axAsyncNetwork::ReadUserCmdDelta(const axBitMsg &msg, axUsercmd &cmd, const axUsercmd *base) {
	// Clears the fields that are not sent, such as gameFrame and duplicateCount. It also means
	// base must not point to cmd, or the differences would be applied to the cleared values.
	cmd = {};
	if (base) {
		cmd.gameTime = msg.ReadDeltaCounter(base->gameTime);
		cmd.buttons = static_cast<uint8_t>(msg.ReadDelta(base->buttons, 8));
		cmd.mouseX = static_cast<int16_t>(msg.ReadDelta(base->mouseX, -16));
		cmd.mouseY = static_cast<int16_t>(msg.ReadDelta(base->mouseY, -16));
		cmd.forwardMove = static_cast<int8_t>(msg.ReadDelta(base->forwardMove, -8));
		cmd.rightMove = static_cast<int8_t>(msg.ReadDelta(base->rightMove, -8));
		cmd.upMove = static_cast<int8_t>(msg.ReadDelta(base->upMove, -8));
		for (int i = 0; i < 3; i++) {
			cmd.angles[i] = static_cast<int16_t>(msg.ReadDelta(base->angles[i], -16));
		}
		return;
	}
	cmd.gameTime = msg.ReadBits(32);
	cmd.buttons = static_cast<uint8_t>(msg.ReadBits(8));
	cmd.mouseX = static_cast<int16_t>(msg.ReadBits(-16));
	cmd.mouseY = static_cast<int16_t>(msg.ReadBits(-16));
	cmd.forwardMove = static_cast<int8_t>(msg.ReadBits(-8));
	cmd.rightMove = static_cast<int8_t>(msg.ReadBits(-8));
	cmd.upMove = static_cast<int8_t>(msg.ReadBits(-8));
	for (int i = 0; i < 3; i++) {
		cmd.angles[i] = static_cast<int16_t>(msg.ReadBits(-16));
	}
}

// Keeps the current command if it is newer than the previous one and returns false. Otherwise it
// overwrites it with a copy of the previous command under the given frame and time and returns
// true: with a previous time of 1600, a current one of 1584 or 1600 is replaced.
bool axAsyncNetwork::DuplicateUsercmd(const axUsercmd &previousUserCmd, axUsercmd &currentUserCmd, int frame,
	int time) {
	if (currentUserCmd.gameTime > previousUserCmd.gameTime) {
		return false;
	}
	currentUserCmd = previousUserCmd;
	currentUserCmd.gameFrame = frame;
	currentUserCmd.gameTime = time;
	currentUserCmd.duplicateCount = previousUserCmd.duplicateCount + 1;
	// The count grows by one with each copy made from a copy, so a real command, read with a count
	// of zero, ends the run. Past the limit the old input fades instead of repeating forever: the
	// lowest button bit is released and movement is halved.
	if (currentUserCmd.duplicateCount > MAX_USERCMD_DUPLICATION) {
		currentUserCmd.buttons &= ~1;
		int8_t *moves[3] = {&currentUserCmd.forwardMove, &currentUserCmd.rightMove, &currentUserCmd.upMove};
		for (int8_t *move : moves) {
			// If each result serves as the next previous command, a move of 127 goes 63, 31, 15,
			// 7, 3, 1 and then stays. The shift rounds downwards, so -127 goes -64, -32, -16, -8,
			// -4, -2.
			if (*move > 2 || *move < -2) {
				*move = static_cast<int8_t>(*move >> 1);
			}
		}
	}
	return true;
}

// Times and the mouse offsets are left out of the comparison; a turn of the view shows in the
// angles.
bool axAsyncNetwork::UsercmdInputChanged(const axUsercmd &previousUserCmd, const axUsercmd &currentUserCmd) {
	return previousUserCmd.buttons != currentUserCmd.buttons ||
		previousUserCmd.forwardMove != currentUserCmd.forwardMove ||
		previousUserCmd.rightMove != currentUserCmd.rightMove || previousUserCmd.upMove != currentUserCmd.upMove ||
		previousUserCmd.angles[0] != currentUserCmd.angles[0] ||
		previousUserCmd.angles[1] != currentUserCmd.angles[1] ||
		previousUserCmd.angles[2] != currentUserCmd.angles[2];
}
