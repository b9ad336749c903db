// Datagrams as bytes: what both byte orders must write, and read back.
#include <gtest/gtest.h>

#include <string>

#include "framework/filesystem/FileSystem.h"
#include "network/AsyncNetwork.h"
#include "network/PakChecksums.h"
#include "tests/network/ChannelPair.h"
#include "tests/network/FixedDatagrams.h"
#include "tests/support/RecordingCommon.h"

namespace {

std::string Hex(const std::vector<unsigned char> &bytes) {
	return FixedHex(bytes);
}

// Nearly every field follows the frame number, so neighbouring commands differ, while forwardMove
// stays at 127. Frame 100 gives gameTime 1600, buttons 0, rightMove -100 and mouseX -700; 1000 *
// 100 does not fit 16 bits and wraps to -31072, bytes a0 86.
axUsercmd Command(int frame) {
	axUsercmd cmd = {};
	cmd.gameFrame = frame;
	cmd.gameTime = frame * 16;
	cmd.buttons = static_cast<uint8_t>(frame & 3);
	cmd.forwardMove = 127;
	cmd.rightMove = static_cast<int8_t>(-frame);
	cmd.angles[1] = static_cast<int16_t>(1000 * frame);
	cmd.mouseX = static_cast<int16_t>(-7 * frame);
	return cmd;
}

TEST(FixedBytes, AUserCommandRun) {
	axCommonRecording common;
	axMsgBuffer<256> msg;
	const axUsercmd cmds[3] = {Command(100), Command(101), Command(102)};
	for (int i = 0; i < 3; i++) {
		axAsyncNetwork::WriteUserCmdDelta(msg, cmds[i], i ? &cmds[i - 1] : nullptr);
	}
	EXPECT_EQ(FixedHex(msg.Bytes()), FIXED_USERCMD_RUN);
	msg.BeginReading();
	axUsercmd read[3];
	for (int i = 0; i < 3; i++) {
		// The base is the command just read, not the one written, as on a receiver: a field
		// misread in one command carries into the next.
		axAsyncNetwork::ReadUserCmdDelta(msg, read[i], i ? &read[i - 1] : nullptr);
		EXPECT_EQ(read[i].gameTime, cmds[i].gameTime);
		EXPECT_EQ(read[i].buttons, cmds[i].buttons);
		EXPECT_EQ(read[i].rightMove, cmds[i].rightMove);
		EXPECT_EQ(read[i].angles[1], cmds[i].angles[1]);
		EXPECT_EQ(read[i].mouseX, cmds[i].mouseX);
	}
}

// Reliable messages wait in the channel until SendMessage takes them along, so one datagram holds
// everything. Its size field 23 00 is 35: 4 bytes of acknowledgement, records of 6 + 5 and 6 + 3,
// the end mark's 2 and 9 unreliable bytes.
TEST(FixedBytes, ASequencedDatagramWithTwoReliableRecords) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<64> first;
	axChannelPair::Fill(first, 5, 1);
	axMsgBuffer<64> second;
	axChannelPair::Fill(second, 3, 100);
	ASSERT_TRUE(pair.a.SendReliableMessage(first));
	ASSERT_TRUE(pair.a.SendReliableMessage(second));
	axMsgBuffer<64> unreliable;
	axChannelPair::Fill(unreliable, 9, 50);
	ASSERT_EQ(pair.a.SendMessage(pair.portA, 0, unreliable), 1);
	ASSERT_EQ(pair.net.sent.size(), 1u);
	EXPECT_EQ(FixedHex(pair.net.sent[0].bytes), FIXED_SEQUENCED);

	const auto payloads = pair.Receive(pair.portB, pair.b, 0);
	ASSERT_EQ(payloads.size(), 1u);
	EXPECT_EQ(payloads[0], unreliable.Bytes());
	// Receive returned the unreliable part alone; the records come out here in the order they were
	// queued.
	axMsgBuffer<MAX_MESSAGE_SIZE> got;
	ASSERT_TRUE(pair.b.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), first.Bytes());
	ASSERT_TRUE(pair.b.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), second.Bytes());
}

TEST(FixedBytes, AFragment) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	msg.BeginWriting();
	// The values run from 1 to 255, never 0. The body comes to 1535 bytes, so the last fragment
	// stands at offset 1300 (14 05) with 235 bytes (eb 00).
	for (int i = 0; i < 1400; i++) {
		msg.WriteByte(1 + (i * 37) % 255);
	}
	pair.a.SendMessage(pair.portA, 0, msg);
	while (pair.a.UnsentFragmentsLeft()) {
		pair.a.SendNextFragment(pair.portA, 0);
	}
	ASSERT_GE(pair.net.sent.size(), 2u);
	EXPECT_EQ(FixedHex(pair.net.sent.back().bytes), FIXED_FRAGMENT);
	const auto payloads = pair.Receive(pair.portB, pair.b, 0);
	ASSERT_EQ(payloads.size(), 1u);
	EXPECT_EQ(payloads[0], msg.Bytes());
}

}

namespace {

// A pak list as the server writes it, read back to the same checksums.
TEST(FixedBytes, APurePakList) {
	axCommonRecording common;
	axMsgBuffer<64> msg;
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("pureServer");
	const int32_t list[] = {0x11, 0x22, 0};
	Net_WritePakChecksums(msg, list);
	EXPECT_EQ(Hex(msg.Bytes()), FIXED_PURE_SERVER);
	// The checksums start behind the marker and the name, so both are read first. The closing 0 is
	// stored but not counted.
	msg.BeginReading();
	msg.ReadShort();
	char name[16];
	msg.ReadString(name, sizeof(name));
	int32_t read[MAX_PURE_PAKS];
	int count;
	EXPECT_EQ(Net_ReadPakChecksums(msg, read, MAX_PURE_PAKS, count), PAK_LIST_OK);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(read[0], 0x11);
	EXPECT_EQ(read[1], 0x22);
	EXPECT_EQ(read[2], 0);
}

}
