// The records of a sound world's save that do not depend on the device: the
// same bytes on every host.
#include "sound/SoundSaveRecords.h"

#include <cstring>

// Reads and writes the save records of a channel and its shader parameters one field at a time,
// and converts floats to and from big-endian bytes. The records carry no tags, so reader and
// writer must go through the same fields in the same order, and a change to one needs the same
// change in the other. The world's read methods wrap the file in an axSaveReader, which reports an
// error on a short read, and leave the work to ReadParms and ReadChannel.
void ReadParms(axSaveReader &in, axSoundShaderParms &parms) {
	parms.minDistance = in.Float();
	parms.maxDistance = in.Float();
	parms.volume = in.Float();
	parms.shakes = in.Float();
	parms.soundShaderFlags = in.Int();
	parms.soundClass = in.Int();
}

void ReadChannel(axSaveReader &in, axSoundChannel &channel) {
	channel.active = in.Bool();
	uint8_t pad[3];
	// The writer puts three zero bytes after the one-byte flag, which makes four in all.
	in.Raw(pad, 3);
	channel.startTime44k = in.Int();
	channel.gameStartTime44k = in.Int();
	ReadParms(in, channel.parms);
	// This value and the two after channelId are written as 0 and dropped here, but must be read
	// to keep the place in the file.
	in.Int();
	channel.channelId = in.Int();
	in.Int();
	in.Int();
	// Pointers are not part of the record. OutputChannel passes over the channel until both are
	// set again.
	channel.startSample = nullptr;
	channel.shader = nullptr;
	channel.diversity = in.Float();
	channel.lastGain = in.Float();
	for (float &gain : channel.lastSpeakerGains) {
		gain = in.Float();
	}
	channel.fade.fadeStart44kHz = in.Int();
	channel.fade.fadeEnd44kHz = in.Int();
	channel.fade.fadeStartVolume = in.Float();
	channel.fade.fadeEndVolume = in.Float();
}

void WriteBigEndianFloat(axFile *file, float value) {
	uint32_t bits;
	std::memcpy(&bits, &value, 4);
	// Shifts give the same order on every host: 1.0f, with the bits 0x3F800000, is written as 3F
	// 80 00 00.
	const uint8_t bytes[4] = { static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
		static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits) };
	file->Write(bytes, 4);
}

float ReadBigEndianFloat(axSaveReader &in) {
	uint8_t bytes[4];
	in.Raw(bytes, 4);
	// The casts come first, since a byte of 0x80 or more shifted by 24 would overflow an int.
	const uint32_t bits = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
		static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
	float value;
	std::memcpy(&value, &bits, 4);
	return value;
}


void axSoundWorldLocal::WriteToSaveGameSoundShaderParms(axFile *file, const axSoundShaderParms &parms) {
	file->WriteFloat(parms.minDistance);
	file->WriteFloat(parms.maxDistance);
	file->WriteFloat(parms.volume);
	file->WriteFloat(parms.shakes);
	file->WriteInt(parms.soundShaderFlags);
	file->WriteInt(parms.soundClass);
}

void axSoundWorldLocal::ReadFromSaveGameSoundShaderParms(axFile *file, axSoundShaderParms &parms) {
	axSaveReader in(file);
	ReadParms(in, parms);
}

// A record takes 76 bytes plus 4 for each speaker gain, so the length of lastSpeakerGains is part
// of the format. The OpenAL source, its buffers and the stream position are not saved.
void axSoundWorldLocal::WriteToSaveGameSoundChannel(axFile *file, const axSoundChannel &channel) {
	file->WriteBool(channel.active);
	file->WriteUnsignedChar(0);
	file->WriteUnsignedChar(0);
	file->WriteUnsignedChar(0);
	file->WriteInt(channel.startTime44k);
	file->WriteInt(channel.gameStartTime44k);
	WriteToSaveGameSoundShaderParms(file, channel.parms);
	file->WriteInt(0);
	file->WriteInt(channel.channelId);
	file->WriteInt(0);
	file->WriteInt(0);
	file->WriteFloat(channel.diversity);
	file->WriteFloat(channel.lastGain);
	for (float gain : channel.lastSpeakerGains) {
		file->WriteFloat(gain);
	}
	file->WriteInt(channel.fade.fadeStart44kHz);
	file->WriteInt(channel.fade.fadeEnd44kHz);
	file->WriteFloat(channel.fade.fadeStartVolume);
	file->WriteFloat(channel.fade.fadeEndVolume);
}

void axSoundWorldLocal::ReadFromSaveGameSoundChannel(axFile *file, axSoundChannel &channel) {
	axSaveReader in(file);
	ReadChannel(in, channel);
}

