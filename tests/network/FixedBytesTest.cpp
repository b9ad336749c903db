// Datagrams as bytes: what both byte orders must write, and read back.
#include <gtest/gtest.h>

#include <string>

#include "network/AsyncNetwork.h"
#include "tests/network/ChannelPair.h"
#include "tests/support/RecordingCommon.h"

namespace {

std::string Hex(const std::vector<unsigned char> &bytes) {
	static const char digits[] = "0123456789abcdef";
	std::string text;
	for (unsigned char b : bytes) {
		text += digits[b >> 4];
		text += digits[b & 15];
	}
	return text;
}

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

// Three commands as a client sends them: the first whole, each next
// against the one before.
const char *const USERCMD_RUN = "400600000044fd00007f9c000000a0860000050ed8d3cf4d222a32608136fdd4249c23";

TEST(FixedBytes, AUserCommandRun) {
	axCommonRecording common;
	axMsgBuffer<256> msg;
	const axUsercmd cmds[3] = {Command(100), Command(101), Command(102)};
	for (int i = 0; i < 3; i++) {
		axAsyncNetwork::WriteUserCmdDelta(msg, cmds[i], i ? &cmds[i - 1] : nullptr);
	}
	EXPECT_EQ(Hex(msg.Bytes()), USERCMD_RUN);
	msg.BeginReading();
	axUsercmd read[3];
	for (int i = 0; i < 3; i++) {
		axAsyncNetwork::ReadUserCmdDelta(msg, read[i], i ? &read[i - 1] : nullptr);
		EXPECT_EQ(read[i].gameTime, cmds[i].gameTime);
		EXPECT_EQ(read[i].buttons, cmds[i].buttons);
		EXPECT_EQ(read[i].rightMove, cmds[i].rightMove);
		EXPECT_EQ(read[i].angles[1], cmds[i].angles[1]);
		EXPECT_EQ(read[i].mouseX, cmds[i].mouseX);
	}
}

// Channel 7's first datagram: two reliable records ahead of the unreliable part.
const char *const SEQUENCED = "0700010000002300384261c10142021e60d18161c411b23539904c8ed0915315b8c6d438";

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
	EXPECT_EQ(Hex(pair.net.sent[0].bytes), SEQUENCED);

	const auto payloads = pair.Receive(pair.portB, pair.b, 0);
	ASSERT_EQ(payloads.size(), 1u);
	EXPECT_EQ(payloads[0], unreliable.Bytes());
	axMsgBuffer<MAX_MESSAGE_SIZE> got;
	ASSERT_TRUE(pair.b.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), first.Bytes());
	ASSERT_TRUE(pair.b.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), second.Bytes());
}

// The last fragment of a message of 1400 bytes.
const char *const FRAGMENT =
	"0700010000801405eb00e00933e02aa0eb375499e22b75fe0788d21c67b1fb4780d42679cb2d8013a6c059ee02dc002b5275"
	"9abfe40a2fa0caf31c30d01d3003ac3e811e985d0237e00aa0e932bcc50e5901559fe9357ec812e83a8def8101a135ca5ef3"
	"8b1c812dd2763bc864097095badf055079a2cbf41d4f80cb14f03a85cf1b2073c51750e3f540d86c41962abf5740e70b84a9"
	"cef319f01918105ba5ef3b0474c6c058ebfd8018680d90b5daff25507aa3ccf526408ad31c66af38025aa4eec019607306c4"
	"c06a0fa0c5ea80a8d1fa234d76a7c8f11a206ab33c067a2076c81a687b8e00992d02b65a1f20456a0fa4cdf607";

TEST(FixedBytes, AFragment) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	msg.BeginWriting();
	for (int i = 0; i < 1400; i++) {
		msg.WriteByte(1 + (i * 37) % 255);
	}
	pair.a.SendMessage(pair.portA, 0, msg);
	while (pair.a.UnsentFragmentsLeft()) {
		pair.a.SendNextFragment(pair.portA, 0);
	}
	ASSERT_GE(pair.net.sent.size(), 2u);
	EXPECT_EQ(Hex(pair.net.sent.back().bytes), FRAGMENT);
	const auto payloads = pair.Receive(pair.portB, pair.b, 0);
	ASSERT_EQ(payloads.size(), 1u);
	EXPECT_EQ(payloads[0], msg.Bytes());
}

}
