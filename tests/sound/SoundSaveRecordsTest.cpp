// The save records give the same bytes on little- and big-endian hosts.
#include <gtest/gtest.h>

#include <string>

#include "framework/filesystem/File.h"
#include "sound/SoundSaveRecords.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The length is passed explicitly because the records contain zero bytes; a copy that stopped at
// the first zero would cut them short.
std::string Bytes(const axFile_Memory &file) {
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

TEST(SoundSaveRecordsTest, AChannelRecordIsLittleEndianAndReadsBack) {
	axSoundChannel channel;
	channel.active = true;
	// Four different bytes make the order visible: 0x01020304 must be stored as 04 03 02 01. The
	// -2 below, stored as fe ff ff ff, covers a negative time.
	channel.startTime44k = 0x01020304;
	channel.gameStartTime44k = -2;
	channel.parms = axSoundShaderParms{ 1.0f, 2.0f, -3.0f, 0.5f, 0x41, 3 };
	channel.channelId = 7;
	channel.diversity = 0.25f;
	channel.lastGain = 1.0f;
	channel.lastSpeakerGains[5] = 2.0f;
	channel.fade.fadeStart44kHz = 100;
	channel.fade.fadeEnd44kHz = 200;
	channel.fade.fadeStartVolume = -1.0f;
	channel.fade.fadeEndVolume = -60.0f;
	axFile_Memory file("record");
	axSoundWorldLocal::WriteToSaveGameSoundChannel(&file, channel);
	const std::string bytes = Bytes(file);
	// The size pins the layout: 12 bytes for the active flag and the two times, 24 for the
	// parameters from offset 12, and a last stretch of 20 from offset 80, which holds speaker gain
	// 5 and the four fade values.
	ASSERT_EQ(bytes.size(), 100u);
	EXPECT_EQ(bytes.substr(0, 12), std::string("\x01\0\0\0\x04\x03\x02\x01\xfe\xff\xff\xff", 12));
	// Parameters: 1.0, 2.0, -3.0, 0.5, flags, class.
	EXPECT_EQ(bytes.substr(12, 24), std::string("\0\0\x80\x3f\0\0\0\x40\0\0\x40\xc0\0\0\0\x3f\x41\0\0\0\x03\0\0\0", 24));
	EXPECT_EQ(bytes.substr(36, 16), std::string("\0\0\0\0\x07\0\0\0\0\0\0\0\0\0\0\0", 16));
	EXPECT_EQ(bytes.substr(80, 20), std::string("\0\0\0\x40\x64\0\0\0\xc8\0\0\0\0\0\x80\xbf\0\0\x70\xc2", 20));

	axFile_Memory in("record", bytes.data(), static_cast<int>(bytes.size()));
	axSoundChannel back;
	axSoundWorldLocal::ReadFromSaveGameSoundChannel(&in, back);
	EXPECT_TRUE(back.active);
	EXPECT_EQ(back.startTime44k, channel.startTime44k);
	EXPECT_EQ(back.gameStartTime44k, -2);
	EXPECT_EQ(back.parms.soundShaderFlags, 0x41);
	EXPECT_EQ(back.channelId, 7);
	EXPECT_EQ(back.lastSpeakerGains[5], 2.0f);
	EXPECT_EQ(back.fade.fadeEndVolume, -60.0f);
	EXPECT_EQ(back.shader, nullptr);
	EXPECT_EQ(back.startSample, nullptr);
}

TEST(SoundSaveRecordsTest, SlowMotionSpeedIsBigEndianAndShortRecordsAreRefused) {
	axFile_Memory file("speed");
	// 1.5 is 0x3fc00000 and goes out high byte first, the reverse of the order in the channel
	// record.
	WriteBigEndianFloat(&file, 1.5f);
	const std::string bytes = Bytes(file);
	EXPECT_EQ(bytes, std::string("\x3f\xc0\0\0", 4));
	axFile_Memory in("speed", bytes.data(), 4);
	axSaveReader reader(&in);
	EXPECT_EQ(ReadBigEndianFloat(reader), 1.5f);

	axCommonRecording recording;
	// Three bytes are one short of the first float, so the read has to throw instead of returning
	// parameters made from a partial value.
	axFile_Memory shortFile("short", bytes.data(), 3);
	axSoundShaderParms parms = {};
	EXPECT_THROW(axSoundWorldLocal::ReadFromSaveGameSoundShaderParms(&shortFile, parms), axException);
}

}  // namespace
